#include "reduce_stream.h"

#include "line_skipper.h"

#include <optional>
#include <string>

namespace {

// Notepad's "UTF-8 with BOM" puts it before the first line's text; the
// line's test looks past it, and the output keeps it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first bytes of blank and empty lines, and of a line cut at its first
// byte by a NUL: with comment lines, the lines that may be no flight plan,
// which a run counts apart and so never steps over.
constexpr std::string_view kBlankStarts{" \t\0\r\n", 5};

}  // namespace

StreamCounts ReduceStream(ByteSource& input, const LineRule& rule, DroppedLines dropped,
                          const std::function<bool(std::string_view)>& keep, std::size_t maxLineLength,
                          std::size_t bufferSize, const LineScanner& scanner)
{
    StreamCounts counts;
    TextModeReader reader(input, maxLineLength, bufferSize, scanner);
    // Lines stepped over are dropped untested, so none can be commented out.
    const std::string_view required = dropped == DroppedLines::Left ? rule.RequiredText() : std::string_view();
    std::optional<LineSkipper> skipper;
    if (!required.empty())
        skipper.emplace(reader, required, std::string(kBlankStarts).append(1, COMMENT_MARK.front()));
    std::string commented;
    std::string_view line;
    for (bool first = true; reader.ReadLine(line); first = false) {
        ++counts.linesRead;
        const std::string_view mark = first && line.starts_with(kUtf8Mark) ? kUtf8Mark : std::string_view();
        const std::string_view tested = line.substr(mark.size());
        const bool kept = rule.Keeps(tested, counts.linesRead);
        if (IsFlightPlanLine(tested)) {
            ++counts.plansRead;
            counts.plansKept += kept ? 1 : 0;
        }
        if (kept || dropped == DroppedLines::CommentedOut) {
            if (!kept)
                commented.assign(mark).append(COMMENT_MARK).append(tested);
            if (!keep(kept ? line : std::string_view(commented))) {
                counts.failure = ReduceFailure::CannotWriteOutput;
                return counts;
            }
            ++(kept ? counts.linesKept : counts.linesCommentedOut);
        }
        // Lines that cannot be kept are stepped over without being cut out
        // and tested; that is most lines of a selective run.
        if (skipper) {
            const std::uint64_t skipped = skipper->SkipLinesWithout();
            counts.linesRead += skipped;
            counts.plansRead += skipped;
        }
    }
    if (reader.LineTooLong())
        counts.failure = ReduceFailure::LineTooLong;
    else if (reader.Failed())
        counts.failure = ReduceFailure::CannotReadInput;
    return counts;
}
