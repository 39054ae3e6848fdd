#include "reduce_stream.h"

namespace {

// Notepad's "UTF-8 with BOM" puts it before the first line's text; the
// line's test looks past it, and the output keeps it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

StreamCounts ReduceStream(ByteSource& input, const ReduceParameters& parameters,
                          const std::function<bool(std::string_view)>& keep, std::size_t maxLineLength,
                          std::size_t bufferSize, const LineScanner& scanner)
{
    StreamCounts counts;
    TextModeReader reader(input, maxLineLength, bufferSize, scanner);
    const std::string_view required = RequiredText(parameters);
    std::string_view line;
    for (bool first = true; reader.ReadLine(line); first = false) {
        ++counts.linesRead;
        const std::string_view tested = first && line.starts_with(kUtf8Mark) ? line.substr(kUtf8Mark.size()) : line;
        if (KeepFlightPlanLine(tested, parameters)) {
            if (!keep(line)) {
                counts.failure = ReduceFailure::CannotWriteOutput;
                return counts;
            }
            ++counts.linesKept;
        }
        // Lines that cannot be kept are stepped over without being cut out
        // and tested; that is most lines of a selective run.
        if (!required.empty())
            counts.linesRead += reader.SkipLinesWithout(required);
    }
    if (reader.LineTooLong())
        counts.failure = ReduceFailure::LineTooLong;
    else if (reader.Failed())
        counts.failure = ReduceFailure::CannotReadInput;
    return counts;
}
