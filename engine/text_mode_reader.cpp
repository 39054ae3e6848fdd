#include "text_mode_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

namespace {

constexpr char kCtrlZ = 0x1A;

// How much of the buffer one index of line ends covers, at most: its entries
// take more room than the bytes they stand for.
constexpr std::size_t kIndexedAtOnce = 16 * 1024;

// Room for the line ends of one part of a buffer of `bufferSize` bytes. It
// is not cleared: each entry is written before it is read.
std::unique_ptr<std::size_t[]> IndexFor(std::size_t bufferSize)
{
    return std::make_unique_for_overwrite<std::size_t[]>(std::min(kIndexedAtOnce, bufferSize));
}

std::size_t Find(const std::vector<char>& buffer, std::size_t from, std::size_t to, char byte)
{
    const void* found = std::memchr(buffer.data() + from, byte, to - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data()) : std::string_view::npos;
}

// Where the last `byte` in [from, to) stands, or npos. It looks from the
// end, where the last line end of a read is, a line or less before it.
std::size_t FindLast(const std::vector<char>& buffer, std::size_t from, std::size_t to, char byte)
{
    const auto first = std::make_reverse_iterator(buffer.begin() + static_cast<std::ptrdiff_t>(to));
    const auto last = std::make_reverse_iterator(buffer.begin() + static_cast<std::ptrdiff_t>(from));
    const auto found = std::find(first, last, byte);
    return found == last ? std::string_view::npos : static_cast<std::size_t>(found.base() - buffer.begin()) - 1;
}

}  // namespace

TextModeReader::TextModeReader(ByteSource& source, std::size_t maxLineLength, std::size_t bufferSize,
                               const LineScanner& scanner)
    // A line of the maximum length fits whole, with its CR LF.
    : m_source(source), m_scanner(scanner), m_maxLineLength(maxLineLength),
      m_buffer(std::clamp<std::size_t>(bufferSize, 2, maxLineLength + 2)), m_ends(IndexFor(m_buffer.size()))
{
}

void TextModeReader::Refill()
{
    assert(m_begin == m_wholeEnd && m_nextEnd == m_endCount);
    ShiftToStart();
    if (m_end == m_buffer.size()) {
        m_buffer.resize(std::min(m_buffer.size() * 2, m_maxLineLength + 2));
        m_ends = IndexFor(m_buffer.size());
    }
    ReadIntoRoom();
    CheckInvariants();
}

void TextModeReader::ShiftToStart()
{
    const std::size_t shift = m_begin;
    if (shift == 0)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + shift, m_end - shift);
    m_bufferPosition += shift;
    m_begin = 0;
    m_wholeEnd -= shift;
    m_end -= shift;
    m_indexed -= shift;
    if (m_nul != kNone)
        m_nul -= shift;
}

void TextModeReader::ReadIntoRoom()
{
    // A full buffer is a line too long, found before a refill.
    assert(m_end < m_buffer.size());
    const std::ptrdiff_t count = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (count <= 0) {
        m_failed = count < 0;
        m_sourceDone = true;
        return;
    }
    const std::size_t fresh = m_end;
    m_end += static_cast<std::size_t>(count);
    if (const std::size_t ctrlZ = Find(m_buffer, fresh, m_end, kCtrlZ); ctrlZ != kNone) {
        m_end = ctrlZ;
        m_sourceDone = true;
    }
    if (m_nul == kNone)
        m_nul = Find(m_buffer, fresh, m_end, '\0');
    if (const std::size_t lf = FindLast(m_buffer, fresh, m_end, '\n'); lf != kNone) {
        m_wholeEnd = lf + 1;
        // The bytes before the fresh ones are the start of a line: no line end.
        m_indexed = fresh;
    }
}

void TextModeReader::MoveBegin(std::size_t begin)
{
    m_begin = begin;
    // Past the whole lines only at the input's end, with its last line.
    m_wholeEnd = std::max(m_wholeEnd, begin);
    m_indexed = std::max(m_indexed, begin);
    if (m_nul != kNone && m_nul < begin)
        m_nul = Find(m_buffer, begin, m_end, '\0');
}

void TextModeReader::CheckInvariants() const
{
    assert(m_begin <= m_wholeEnd && m_wholeEnd <= m_end && m_end <= m_buffer.size());
    assert(m_wholeEnd == m_begin || m_buffer[m_wholeEnd - 1] == '\n');
    assert(m_begin <= m_indexed && m_indexed <= m_wholeEnd);
    assert(m_nextEnd <= m_endCount);
    assert(m_nextEnd == m_endCount || (m_ends[m_nextEnd] >= m_begin && m_ends[m_endCount - 1] < m_indexed));
    assert(m_nul == kNone || (m_nul >= m_begin && m_nul < m_end && m_buffer[m_nul] == '\0'));
}

void TextModeReader::IndexMore()
{
    const std::size_t to = std::min(m_wholeEnd, m_indexed + kIndexedAtOnce);
    m_endCount = m_scanner.indexLineEnds({m_buffer.data() + m_indexed, to - m_indexed}, m_indexed, m_ends.get());
    m_nextEnd = 0;
    m_indexed = to;
}

std::size_t TextModeReader::NextLineEnd()
{
    while (m_nextEnd == m_endCount) {
        if (m_indexed == m_wholeEnd)
            return kNone;
        IndexMore();
    }
    return m_ends[m_nextEnd];
}

std::size_t TextModeReader::TextEnd(std::size_t begin, std::size_t lf) const
{
    return lf > begin && m_buffer[lf - 1] == '\r' ? lf - 1 : lf;
}

bool TextModeReader::UnfinishedLineTooLong() const
{
    // Its CR LF may still follow.
    return m_end - m_begin > m_maxLineLength + 1;
}

std::uint64_t TextModeReader::StepOverLinesEndingBefore(std::size_t stopAhead, const LineStarts& readFirst,
                                                        bool& beforeLineToRead)
{
    const std::size_t stop = m_begin + stopAhead;
    // Line ends stand only among the whole lines.
    const std::size_t indexTo = std::min(stop, m_wholeEnd);
    std::uint64_t count = 0;
    for (;;) {
        std::size_t next = m_begin;
        for (; m_nextEnd < m_endCount && m_ends[m_nextEnd] < stop; ++m_nextEnd) {
            const std::size_t end = m_ends[m_nextEnd];
            // A line too long is read, and ends the input there.
            if (end - next > m_maxLineLength && TextEnd(next, end) - next > m_maxLineLength) {
                beforeLineToRead = true;
                break;
            }
            ++count;
            next = end + 1;
            // Where no byte of it has come yet, this is the line left
            // unfinished, which the caller looks at again.
            if (next < m_end && readFirst[static_cast<unsigned char>(m_buffer[next])]) {
                ++m_nextEnd;
                beforeLineToRead = true;
                break;
            }
        }
        MoveBegin(next);
        CheckInvariants();
        if (beforeLineToRead || m_nextEnd < m_endCount || m_indexed >= indexTo)
            return count;
        IndexMore();
    }
}

bool TextModeReader::ReadLine(std::string_view& text)
{
    for (;;) {
        const std::size_t lf = NextLineEnd();
        if (lf == kNone && !m_sourceDone) {
            if (UnfinishedLineTooLong()) {
                m_tooLong = true;
                return false;
            }
            Refill();
            continue;
        }
        if (lf == kNone && m_begin == m_end)
            return false;
        const std::size_t textEnd = lf == kNone ? m_end : TextEnd(m_begin, lf);
        if (textEnd - m_begin > m_maxLineLength) {
            m_tooLong = true;
            return false;
        }
        text = {m_buffer.data() + m_begin, std::min(textEnd, m_nul) - m_begin};
        if (lf == kNone) {
            MoveBegin(m_end);
        } else {
            ++m_nextEnd;
            MoveBegin(lf + 1);
        }
        CheckInvariants();
        return true;
    }
}

bool TextModeReader::ReadMore()
{
    if (m_sourceDone || UnfinishedLineTooLong())
        return false;
    Refill();
    return true;
}
