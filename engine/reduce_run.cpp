#include "file_access.h"
#include "flight_plan_reduction.h"
#include "reduce_stream.h"

#include <algorithm>

namespace {

// The typed texts that go into the output's name must not lead it into
// another folder or give it a meaning beyond a plain name.
bool NameTextsAreSafe(const ReduceParameters& parameters)
{
    const auto safe = [](std::string_view text) { return std::all_of(text.begin(), text.end(), IsFileNameByte); };
    return safe(parameters.percentageText) && (parameters.airport == WILDCARD || safe(parameters.airport))
        && (parameters.flightType == WILDCARD || safe(parameters.flightType));
}

// The input, read until the run is told to stop; then every read fails, so
// that the run ends as after a read error, without its output.
class InterruptibleInput : public ByteSource {
public:
    InterruptibleInput(ByteSource& input, const std::atomic<bool>* interrupt) : m_input(input), m_interrupt(interrupt) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        return Interrupted() ? -1 : m_input.Read(buffer, size);
    }
    std::ptrdiff_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override
    {
        return Interrupted() ? -1 : m_input.ReadAt(offset, buffer, size);
    }
    bool Interrupted() const { return m_interrupt && m_interrupt->load(std::memory_order_relaxed); }

private:
    ByteSource& m_input;
    const std::atomic<bool>* m_interrupt;
};

}  // namespace

ReduceResult ReduceFlightPlanFile(const std::string& inputPath, const ReduceParameters& parameters,
                                  const std::atomic<bool>* interrupt)
{
    ReduceResult result{MakeOutputFileName(inputPath, parameters)};
    const auto fail = [&result](ReduceFailure failure) {
        result.failure = failure;
        return result;
    };
    if (!NameTextsAreSafe(parameters))
        return fail(ReduceFailure::NameNotAllowed);

    NativeFile input = OpenInputFile(inputPath);
    if (!input.IsOpen())
        return fail(ReduceFailure::CannotReadInput);
    // Refused before the output is touched, so that nothing is written.
    char first[2];
    const std::ptrdiff_t firstCount = input.ReadAt(0, first, sizeof first);
    if (firstCount < 0)
        return fail(ReduceFailure::CannotReadInput);
    if (BeginsWithUtf16Mark({first, static_cast<std::size_t>(firstCount)}))
        return fail(ReduceFailure::InputIsUtf16);
    // Opened without truncation first: the output must be known not to be the
    // input itself before anything in it is destroyed.
    NativeFile output = OpenOutputFile(result.outputFileName);
    if (!output.IsOpen())
        return fail(ReduceFailure::CannotWriteOutput);
    if (output.Identity() == input.Identity())
        return fail(ReduceFailure::OutputIsInput);
    if (!output.Truncate())
        return fail(ReduceFailure::CannotWriteOutput);

    InterruptibleInput interruptible(input, interrupt);
    const StreamCounts counts = ReduceStream(interruptible, parameters, [&output](std::string_view record) {
        return output.WriteAll(record);
    });
    result.linesRead = counts.linesRead;
    result.linesKept = counts.linesKept;
    input.Close();
    if (interruptible.Interrupted() || counts.readFailed || counts.writeFailed) {
        result.failure = interruptible.Interrupted() ? ReduceFailure::Interrupted
                       : counts.readFailed          ? ReduceFailure::CannotReadInput
                                                    : ReduceFailure::CannotWriteOutput;
        output.CloseAndRemove(result.outputFileName);
        return result;
    }
    const FileIdentity outputIdentity = output.Identity();
    if (!output.Close()) {
        result.failure = ReduceFailure::CannotWriteOutput;
        RemoveFileIfSame(result.outputFileName, outputIdentity);
    }
    return result;
}
