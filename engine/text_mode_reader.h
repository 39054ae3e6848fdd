// Reads a file line by line under the Windows text-file conventions that
// TTools files are written with.
#pragma once

#include "file_access.h"
#include "line_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The first bytes of lines that a LineSkipper does not step over: a table
// indexed by the byte.
using LineStarts = std::array<bool, 256>;

// How much of the input the reader takes in at once; it grows only to hold a
// longer line whole.
inline constexpr std::size_t READ_BUFFER_SIZE = 256 * 1024;

class TextModeReader {
public:
    // Tests make the buffer small to reach the refills at every offset, and
    // run each scanner.
    TextModeReader(ByteSource& source, std::size_t maxLineLength, std::size_t bufferSize = READ_BUFFER_SIZE,
                   const LineScanner& scanner = LineScanners().front());

    // Reads the next line: its text is everything up to the next LF (consumed,
    // not delivered), cut at its first NUL byte. CR LF counts as LF, the first
    // Ctrl-Z ends the input, and bytes after the last LF form a last line.
    // Returns false, with no line, at the end of the input, after a read error
    // (Failed) and at a line longer than the maximum (LineTooLong). The view
    // is valid until the next call.
    bool ReadLine(std::string_view& text);

    bool Failed() const { return m_failed; }
    bool LineTooLong() const { return m_tooLong; }

    // What a LineSkipper steps over lines with, only between lines:
    // The bytes read and not yet consumed: whole lines, each ended by an LF,
    // then the start of a line with no LF yet.
    std::string_view Ahead() const { return {m_buffer.data() + m_begin, m_end - m_begin}; }
    const LineScanner& Scanner() const { return m_scanner; }
    // How many bytes of the input stand before Ahead().
    std::uint64_t Position() const { return m_bufferPosition + m_begin; }
    // Moves past the whole lines ahead that end before `stop` (an offset in
    // Ahead()), and tells how many. It stops early, and says so, before a
    // line that must be read: one whose first byte is marked in
    // `readFirst`, or one too long.
    std::uint64_t StepOverLinesEndingBefore(std::size_t stop, const LineStarts& readFirst, bool& beforeLineToRead);
    // Reads more of the input, once no whole line is left ahead; false when
    // no more can come: at the input's end, after a read error, and when the
    // line ahead is already too long.
    bool ReadMore();

private:
    static constexpr std::size_t kNone = std::string_view::npos;

    // The bytes read so far, as a line buffer keeps them:
    //   m_begin <= m_wholeEnd <= m_end <= m_buffer.size(),
    // where [m_begin, m_wholeEnd) is whole lines, each ended by an LF, and
    // [m_wholeEnd, m_end) the start of a line, with no LF yet.
    // Refill: called only when no whole line is left; moves the unfinished
    // line to the buffer's start, grows the buffer when that is all of it,
    // and reads once more.
    void Refill();
    // Moves the bytes from m_begin to the buffer's start, and every offset
    // with them.
    void ShiftToStart();
    // Reads into the room after m_end, and applies the text rules to what came.
    void ReadIntoRoom();
    // Moves the start of the next line to `begin`, within the whole lines or
    // to m_end.
    void MoveBegin(std::size_t begin);
    void CheckInvariants() const;

    // Where the next line end stands, or kNone if no whole line is left.
    std::size_t NextLineEnd();
    // Indexes the line ends of the next part of the whole lines.
    void IndexMore();
    // Where the text of the line from `begin` to the LF at `lf` ends: CR LF
    // counts as LF.
    std::size_t TextEnd(std::size_t begin, std::size_t lf) const;
    // Whether the line left unfinished in the buffer is already too long.
    bool UnfinishedLineTooLong() const;

    ByteSource& m_source;
    LineScanner m_scanner;
    std::size_t m_maxLineLength;
    std::vector<char> m_buffer;
    std::uint64_t m_bufferPosition = 0;  // how many bytes of the input stand before the buffer
    std::size_t m_begin = 0;     // where the unread bytes start: the next line
    std::size_t m_wholeEnd = 0;  // where the last whole line ends, after its LF
    std::size_t m_end = 0;       // where the bytes read so far end
    bool m_sourceDone = false;
    bool m_failed = false;
    bool m_tooLong = false;

    // The first NUL in [m_begin, m_end), or kNone: a line's text ends there.
    std::size_t m_nul = kNone;

    // The line ends in [m_begin, m_indexed), m_indexed <= m_wholeEnd, are
    // m_ends[m_nextEnd] to m_ends[m_endCount - 1], as buffer offsets.
    std::unique_ptr<std::size_t[]> m_ends;
    std::size_t m_nextEnd = 0;
    std::size_t m_endCount = 0;
    std::size_t m_indexed = 0;
};
