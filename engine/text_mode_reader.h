// Reads a file line by line under the Windows text-file conventions that
// TTools files are written with.
#pragma once

#include "file_access.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// How much of the input the reader holds at once. A line that fits is
// delivered whole; a longer one arrives in parts, so that memory stays the
// same whatever the length of a line.
inline constexpr std::size_t READ_BUFFER_SIZE = 256 * 1024;

// Some of a line's text: all of it when it is the first part and ends the line.
struct LinePart {
    std::string_view text;
    bool endsLine = true;
};

class TextModeReader {
public:
    // Tests make the buffer small to reach the refills, and the lines in
    // parts, at every offset.
    explicit TextModeReader(ByteSource& source, std::size_t bufferSize = READ_BUFFER_SIZE);

    // Reads the next part of a line: its text is everything up to the next LF
    // (consumed, not delivered), cut at its first NUL byte. CR LF counts as
    // LF and the first Ctrl-Z ends the input. Meeting the end of the input
    // sets AtEnd(); the bytes read until then still form the line. The view
    // is valid until the next call.
    LinePart ReadLine();

    // Where in the source the line of the last part read starts.
    std::uint64_t LineStart() const { return m_lineStart; }

    // Steps over the whole lines ahead that cannot be kept, as they lack
    // `needle` and are no comment lines, and tells how many there were. It
    // stops before the first line that may be kept, and where the input read
    // so far ends. Only called between lines.
    std::uint64_t SkipLinesWithout(std::string_view needle);

    // The end-of-file indicator: set by the read that met the end of the input.
    bool AtEnd() const { return m_atEnd; }
    // Whether the input ended through a read error rather than its real end.
    bool Failed() const { return m_failed; }

private:
    static constexpr std::uint64_t kNoNul = std::numeric_limits<std::uint64_t>::max();

    // Moves what is left to the buffer's start and reads once more.
    void Refill();
    // The line's text within the buffer's [from, to), up to its NUL.
    std::string_view TextBetween(std::size_t from, std::size_t to) const;

    ByteSource& m_source;
    std::vector<char> m_buffer;
    std::uint64_t m_bufferStart = 0;  // where the buffer's first byte stands in the source
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_searched = 0;        // the current line holds no LF before this
    std::uint64_t m_lineStart = 0;
    std::uint64_t m_nul = kNoNul;      // where the current line's first NUL stands in the source
    bool m_inLine = false;             // some of the current line has been delivered
    bool m_sourceDone = false;
    bool m_atEnd = false;
    bool m_failed = false;
};
