#include "reduce_stream.h"

#include "long_line_test.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A text that every flight plan that passes must hold: the airport, else the
// flight type. The wildcard stands in nearly every line and is no help; an
// empty text finds nothing to step over.
std::string_view RequiredText(const ReduceParameters& parameters)
{
    if (parameters.airport != WILDCARD)
        return parameters.airport;
    if (parameters.flightType != WILDCARD)
        return parameters.flightType;
    return {};
}

// Whether the line just read, whose text is `empty` or not, is a line of the
// input: the empty one that meets the end of the input is none.
bool IsLineOfInput(bool empty, const TextModeReader& reader)
{
    return !(empty && reader.AtEnd());
}

// Tests a line too long to hold part by part, and copies its text from the
// input once it is known to be kept. Returns false when the copy could not
// be read or written, with `counts` saying which.
bool ReduceLongLine(TextModeReader& reader, LinePart part, ByteSource& input, const ReduceParameters& parameters,
                    const std::function<bool(std::string_view)>& write, StreamCounts& counts)
{
    const std::uint64_t start = reader.LineStart();
    LongLineTest test(parameters);
    std::uint64_t length = 0;
    for (;; part = reader.ReadLine()) {
        test.Add(part.text);
        length += part.text.size();
        if (part.endsLine)
            break;
    }
    if (IsLineOfInput(length == 0, reader))
        ++counts.linesRead;
    if (!test.Keep())
        return true;
    std::vector<char> chunk(std::min<std::uint64_t>(length, 64 * 1024) + 2);
    for (std::uint64_t copied = 0; copied < length;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, chunk.size() - 2));
        const std::ptrdiff_t got = input.ReadAt(start + copied, chunk.data(), wanted);
        if (got <= 0) {
            counts.readFailed = true;
            return false;
        }
        copied += static_cast<std::uint64_t>(got);
        std::size_t size = static_cast<std::size_t>(got);
        if (copied == length) {
            chunk[size++] = '\r';
            chunk[size++] = '\n';
        }
        if (!write({chunk.data(), size})) {
            counts.writeFailed = true;
            return false;
        }
    }
    ++counts.linesKept;
    return true;
}

}  // namespace

StreamCounts ReduceStream(ByteSource& input, const ReduceParameters& parameters,
                          const std::function<bool(std::string_view)>& write, std::size_t bufferSize)
{
    StreamCounts counts;
    TextModeReader reader(input, bufferSize);
    const std::string_view required = RequiredText(parameters);
    std::string record;
    while (!reader.AtEnd()) {
        // Lines that cannot be kept are stepped over without being cut out and
        // tested; that is most lines of a selective run.
        if (!required.empty())
            counts.linesRead += reader.SkipLinesWithout(required);
        const LinePart part = reader.ReadLine();
        if (!part.endsLine) {
            if (!ReduceLongLine(reader, part, input, parameters, write, counts))
                break;
            continue;
        }
        if (IsLineOfInput(part.text.empty(), reader))
            ++counts.linesRead;
        if (KeepFlightPlanLine(part.text, parameters)) {
            record.assign(part.text);
            record += "\r\n";
            if (!write(record)) {
                counts.writeFailed = true;
                break;
            }
            ++counts.linesKept;
        }
    }
    counts.readFailed = counts.readFailed || reader.Failed();
    return counts;
}
