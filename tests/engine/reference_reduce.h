// What a reduce must write, computed the slow and obvious way: Windows text
// translation of the whole input first, then the input cut into lines at each
// LF, then the line test, written from its description by fields and without
// the engine's code.
#pragma once

#include "orvanta_engine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The lines of the input after text translation, in order, whole; the bytes
// after the last LF are a last line when there are any.
inline std::vector<std::string> ReferenceWholeLines(std::string_view input)
{
    // Text translation: the first Ctrl-Z ends the input, and CR LF becomes LF.
    const std::string_view raw = input.substr(0, input.find('\x1A'));
    std::string text;
    for (std::size_t from = 0;;) {
        const std::size_t crlf = raw.find("\r\n", from);
        text.append(raw.substr(from, crlf == std::string_view::npos ? crlf : crlf - from));
        if (crlf == std::string_view::npos)
            break;
        from = crlf + 1;
    }
    std::vector<std::string> lines;
    for (std::size_t position = 0;;) {
        const std::size_t lf = text.find('\n', position);
        const std::string line = text.substr(position, lf == std::string::npos ? lf : lf - position);
        if (lf == std::string::npos && line.empty())
            return lines;
        lines.push_back(line);
        if (lf == std::string::npos)
            return lines;
        position = lf + 1;
    }
}

// The lines a text-mode reader delivers, in order, each cut at its first
// NUL. A line longer than `maxLength` ends the input before it, and sets
// `tooLong` when given.
inline std::vector<std::string> ReferenceLines(std::string_view input, std::size_t maxLength = MAX_LINE_LENGTH,
                                               bool* tooLong = nullptr)
{
    std::vector<std::string> lines;
    for (std::string& line : ReferenceWholeLines(input)) {
        if (line.size() > maxLength) {
            if (tooLong)
                *tooLong = true;
            break;
        }
        lines.push_back(line.substr(0, line.find('\0')));
    }
    return lines;
}

// atoi of the C runtime, with 32-bit wrap-around instead of overflow.
inline std::int32_t ReferenceAtoi(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos)
        ++i;
    std::uint64_t sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        sign = text[i++] == '-' ? ~std::uint64_t{0} : 1;
    std::uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = (value * 10 + static_cast<std::uint64_t>(text[i++] - '0')) & 0xFFFFFFFFu;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign * value));
}

// The percentage field: the third comma-separated field; with one comma the
// text before it, with none or two the empty text.
inline std::int32_t ReferencePercentage(std::string_view line)
{
    std::vector<std::size_t> commas;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',')
            commas.push_back(i);
    }
    if (commas.size() == 1)
        return ReferenceAtoi(line.substr(0, commas[0]));
    if (commas.size() < 3)
        return 0;
    return ReferenceAtoi(line.substr(commas[1] + 1, commas[2] - commas[1] - 1));
}

// Where `text` first occurs in `line`, compared byte by byte at each position.
inline std::size_t ReferenceFirstOccurrence(std::string_view line, std::string_view text)
{
    for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = line[at + i] == text[i];
        if (same)
            return at;
    }
    return std::string_view::npos;
}

// Kept: a comment line, or shown at the maximum or below, with airport and
// type first found somewhere after the line's first byte.
inline bool ReferenceKeep(std::string_view line, const ReduceParameters& parameters)
{
    if (line.size() >= 2 && line[0] == '/' && line[1] == '/')
        return true;
    const auto foundAfterStart = [&](std::string_view text) {
        const std::size_t at = ReferenceFirstOccurrence(line, text);
        return at != std::string_view::npos && at > 0;
    };
    return ReferencePercentage(line) <= parameters.maxPercentage && foundAfterStart(parameters.airport)
        && foundAfterStart(parameters.flightType);
}

// The first line is tested without a UTF-8 byte-order mark, and kept with it.
inline std::string ReferenceOutput(const std::vector<std::string>& lines, const ReduceParameters& parameters)
{
    std::string output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool marked = i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF";
        if (ReferenceKeep(marked ? line.substr(3) : line, parameters))
            output.append(line).append("\r\n");
    }
    return output;
}

inline std::string ReferenceOutput(std::string_view input, const ReduceParameters& parameters)
{
    return ReferenceOutput(ReferenceLines(input), parameters);
}

inline std::uint64_t ReferenceLinesRead(std::string_view input)
{
    return ReferenceLines(input).size();
}
