// Fuzzes reading and testing over memory, without files, so that a run
// reaches more inputs than one through real files: a small buffer and uneven
// reads put the refills everywhere, and a small maximum the lines too long.
// Every line and every verdict must match the reference, and so must the
// whole run's output and counts, lines stepped over included, with every
// scanner.
#include "orvanta_engine.h"
#include "memory_source.h"
#include "reduce_stream.h"
#include "reference_reduce.h"
#include "require.h"
#include "text_mode_reader.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t bufferSize = 2 + data[0] % 64 * (data[0] % 2 ? 1 : 67);
    const std::size_t step = 1 + data[1] * 23u;
    // Mostly the real maximum; now and then one a few lines reach.
    const std::size_t maxLength = data[1] % 4 == 0 ? data[0] % 80 : MAX_LINE_LENGTH;
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

    static const ReduceParameters kSettings[] = {
        MakeReduceParameters("30", "#", "#"),
        MakeReduceParameters("100", "EDDF", "IFR"),
        MakeReduceParameters("0", "", "VFR"),
        MakeReduceParameters("50", "#", "IFR"),
        MakeReduceParameters("100", "F", "#"),
    };
    const ReduceParameters& parameters = kSettings[(data[0] / 64 + data[1]) % std::size(kSettings)];
    const LineScanner& scanner = LineScanners()[(data[0] + data[1] / 8) % LineScanners().size()];

    bool tooLong = false;
    const std::vector<std::string> expected = ReferenceLines(input, maxLength, &tooLong);
    MemorySource source(input, step);
    TextModeReader reader(source, maxLength, bufferSize, scanner);
    std::size_t next = 0;
    for (std::string_view line; reader.ReadLine(line);) {
        Require(next < expected.size() && line == expected[next++]);
        Require(KeepFlightPlanLine(line, parameters) == ReferenceKeep(line, parameters));
    }
    Require(next == expected.size() && !reader.Failed() && reader.LineTooLong() == tooLong);

    MemorySource again(input, step);
    std::string output;
    const StreamCounts counts = ReduceStream(again, SettingsLineRule(parameters), DroppedLines::Left,
        [&output](std::string_view line) {
            output.append(line).append("\r\n");
            return true;
        },
        maxLength, bufferSize, scanner);
    Require(output == ReferenceOutput(expected, parameters));
    Require(counts.linesRead == expected.size()
            && counts.failure == (tooLong ? ReduceFailure::LineTooLong : ReduceFailure::None));
    return 0;
}
