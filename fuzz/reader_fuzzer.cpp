// Fuzzes reading and testing over memory, without files, so that a run
// reaches more inputs than one through real files: a small buffer and uneven
// reads put the refills, and the parts of long lines, everywhere. Every line
// and every verdict must match the reference, and so must the whole run's
// output and counts, lines stepped over included.
#include "flight_plan_reduction.h"
#include "long_line_test.h"
#include "memory_source.h"
#include "reduce_stream.h"
#include "reference_reduce.h"
#include "require.h"
#include "text_mode_reader.h"

#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t bufferSize = 2 + data[0] % 64 * (data[0] % 2 ? 1 : 67);
    const std::size_t step = 1 + data[1] * 23u;
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

    static const ReduceParameters kSettings[] = {
        MakeReduceParameters("30", "#", "#"),
        MakeReduceParameters("100", "EDDF", "IFR"),
        MakeReduceParameters("0", "", "VFR"),
        MakeReduceParameters("50", "#", "IFR"),
        MakeReduceParameters("100", "F", "#"),
    };
    const ReduceParameters& parameters = kSettings[(data[0] / 64 + data[1]) % std::size(kSettings)];

    // The reference is worked out once: its pieces and verdicts give the
    // whole run's output and counts too.
    const std::vector<std::string> expected = ReferenceLines(input);
    std::string expectedOutput;
    MemorySource source(input, step);
    TextModeReader reader(source, bufferSize);
    std::size_t next = 0;
    std::string line;
    std::optional<LongLineTest> inParts(parameters);
    while (!reader.AtEnd()) {
        const LinePart part = reader.ReadLine();
        Require(part.text.size() <= bufferSize);
        line += part.text;
        inParts->Add(part.text);
        if (!part.endsLine)
            continue;
        Require(next < expected.size() && line == expected[next++]);
        const bool keep = ReferenceKeep(line, parameters);
        Require(KeepFlightPlanLine(line, parameters) == keep && inParts->Keep() == keep);
        if (keep)
            expectedOutput.append(line).append("\r\n");
        line.clear();
        inParts.emplace(parameters);
    }
    Require(next == expected.size() && !reader.Failed());

    MemorySource again(input, step);
    std::string output;
    const StreamCounts counts = ReduceStream(
        again, parameters,
        [&output](std::string_view record) {
            output += record;
            return true;
        },
        bufferSize);
    Require(output == expectedOutput);
    Require(counts.linesRead == ReferenceLinesRead(expected) && !counts.readFailed && !counts.writeFailed);
    return 0;
}
