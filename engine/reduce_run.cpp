#include "reduce_run.h"

#include "file_access.h"
#include "reduce_stream.h"
#include "wide_encoding.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// Kept lines are written in blocks of this size: the result is published
// only when whole, so a line written sooner would buy nothing.
constexpr std::size_t kWriteBlockSize = 1024 * 1024;

// The typed texts that go into the output's name must not lead it into
// another folder or give it a meaning beyond a plain name.
bool NameTextsAreSafe(const ReduceParameters& parameters)
{
    const auto safe = [](std::string_view text) { return std::all_of(text.begin(), text.end(), IsFileNameByte); };
    return safe(parameters.percentageText) && (parameters.airport == WILDCARD || safe(parameters.airport))
        && (parameters.flightType == WILDCARD || safe(parameters.flightType));
}

// The input, read until the run is told to stop; then every read fails, so
// that the run ends as after a read error. Each block read is reported.
class InterruptibleInput : public ByteSource {
public:
    InterruptibleInput(NativeFile& input, const std::atomic<bool>* interrupt, const ReduceProgress& progress)
        : m_input(input), m_interrupt(interrupt), m_progress(progress)
    {
    }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        if (Interrupted())
            return -1;
        const std::ptrdiff_t count = m_input.Read(buffer, size);
        if (count > 0 && m_progress) {
            m_read += static_cast<std::uint64_t>(count);
            m_progress(m_read, m_input.Size());
        }
        return count;
    }
    bool Interrupted() const { return m_interrupt && m_interrupt->load(std::memory_order_relaxed); }

private:
    NativeFile& m_input;
    const std::atomic<bool>* m_interrupt;
    const ReduceProgress& m_progress;
    std::uint64_t m_read = 0;
};

// Gathers the kept lines, each with its CR LF, and writes them in blocks.
class BlockWriter {
public:
    explicit BlockWriter(ResultFile& file) : m_file(file) { m_block.reserve(kWriteBlockSize); }

    bool Add(std::string_view line)
    {
        if (m_block.size() + line.size() + 2 > kWriteBlockSize && !Flush())
            return false;
        // A line longer than a block goes straight through.
        if (line.size() + 2 > kWriteBlockSize)
            return m_file.WriteAll(line) && m_file.WriteAll("\r\n");
        m_block.append(line).append("\r\n");
        return true;
    }

    bool Flush()
    {
        const bool written = m_file.WriteAll(m_block);
        m_block.clear();
        return written;
    }

private:
    ResultFile& m_file;
    std::string m_block;
};

FileFailure RefusedEncoding(NativeFile& input)
{
    char first[WIDE_ENCODING_SAMPLE];
    const std::ptrdiff_t count = input.ReadAt(0, first, sizeof first);
    if (count < 0)
        return {ReduceFailure::CannotReadInput, input.Error()};
    switch (DetectWideEncoding({first, static_cast<std::size_t>(count)})) {
    case WideEncoding::Utf16:
        return {ReduceFailure::InputIsUtf16};
    case WideEncoding::Utf32:
        return {ReduceFailure::InputIsUtf32};
    case WideEncoding::None:
        break;
    }
    return {};
}

ReduceResult Reduce(ReduceResult& result, const std::string& inputPath, const LineRule& rule, DroppedLines dropped,
                    const std::atomic<bool>* interrupt, RunMode mode, const ReduceProgress& progress)
{
    const auto fail = [&result](const FileFailure& failure) {
        result.failure = failure.failure;
        result.cause = failure.cause;
        return result;
    };
    FileFailure failure;
    NativeFile input = OpenInputFile(inputPath, failure);
    if (!input.IsOpen())
        return fail(failure);
    if (const FileFailure refused = RefusedEncoding(input))
        return fail(refused);
    // What would be refused at the end is refused before the input is read.
    if (!result.outputFileName.empty() || mode == RunMode::Write) {
        if (const FileFailure refused = CheckOutputName(result.outputFileName, input.Identity()))
            return fail(refused);
    }
    std::error_code error;
    ResultFile output = mode == RunMode::Write ? CreateResultFile(result.outputFileName, error) : ResultFile();
    if (mode == RunMode::Write && !output.IsOpen())
        return fail({ReduceFailure::CannotWriteOutput, error});

    InterruptibleInput interruptible(input, interrupt, progress);
    BlockWriter writer(output);
    const StreamCounts counts = ReduceStream(interruptible, rule, dropped, [&writer, mode](std::string_view line) {
        return mode == RunMode::DryRun || writer.Add(line);
    });
    result.linesRead = counts.linesRead;
    result.linesKept = counts.linesKept;
    result.linesCommentedOut = counts.linesCommentedOut;
    result.plansRead = counts.plansRead;
    result.plansKept = counts.plansKept;
    if (interruptible.Interrupted())
        return fail({ReduceFailure::Interrupted});
    if (counts.failure == ReduceFailure::CannotReadInput)
        return fail({counts.failure, input.Error()});
    if (counts.failure == ReduceFailure::CannotWriteOutput || (mode == RunMode::Write && !writer.Flush()))
        return fail({ReduceFailure::CannotWriteOutput, output.Error()});
    if (counts.failure != ReduceFailure::None)
        return fail({counts.failure});
    input.Close();
    if (mode == RunMode::DryRun)
        return result;
    if (const FileFailure published = output.Publish(input.Identity()))
        return fail(published);
    result.removedLeftovers = RemoveUnfinishedLeftovers(result.outputFileName);
    return result;
}

// A line near the limit, on a machine short of memory: the run's files have
// been closed and its unfinished result removed on the way here, and the
// caller may go on with other files.
template <typename Run>
ReduceResult FailingOutOfMemory(ReduceResult& result, Run run)
{
    try {
        return run();
    } catch (const std::bad_alloc&) {
        result.failure = ReduceFailure::OutOfMemory;
        return result;
    }
}

}  // namespace

ReduceResult ReduceFile(const std::string& inputPath, const std::string& outputFileName, const LineRule& rule,
                        DroppedLines dropped, const std::atomic<bool>* interrupt, RunMode mode,
                        const ReduceProgress& progress)
{
    ReduceResult result;
    result.outputFileName = outputFileName;
    return FailingOutOfMemory(result, [&] { return Reduce(result, inputPath, rule, dropped, interrupt, mode, progress); });
}

ReduceResult ReduceFlightPlanFile(const std::string& inputPath, const ReduceParameters& parameters,
                                  const std::atomic<bool>* interrupt, RunMode mode, const ReduceProgress& progress,
                                  DroppedLines dropped)
{
    ReduceResult result;
    return FailingOutOfMemory(result, [&] {
        result.outputFileName = MakeOutputFileName(inputPath, parameters, dropped);
        if (!NameTextsAreSafe(parameters)) {
            result.failure = ReduceFailure::NameNotAllowed;
            return result;
        }
        return Reduce(result, inputPath, SettingsLineRule(parameters), dropped, interrupt, mode, progress);
    });
}
