#include "text_mode_reader.h"

#include "flight_plan_reduction.h"

#include <algorithm>
#include <cstring>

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
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        if (m_nul != kNone)
            m_nul -= m_begin;
        // A needle found in the line being read stays found.
        m_needleAt = m_needleAt != kNone && m_needleAt >= m_begin ? m_needleAt - m_begin : kNone;
        m_searched = m_searched > m_begin ? m_searched - m_begin : 0;
        m_begin = 0;
    }
    // What is left holds no line end.
    m_indexed = m_end;
    m_nextEnd = m_endCount = 0;
    if (m_end == m_buffer.size()) {
        m_buffer.resize(std::min(m_buffer.size() * 2, m_maxLineLength + 2));
        m_ends = IndexFor(m_buffer.size());
    }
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
}

void TextModeReader::IndexMore()
{
    const std::size_t to = std::min(m_end, m_indexed + kIndexedAtOnce);
    m_endCount = m_scanner.indexLineEnds({m_buffer.data() + m_indexed, to - m_indexed}, m_indexed, m_ends.get());
    m_nextEnd = 0;
    m_indexed = to;
}

std::size_t TextModeReader::NextLineEnd()
{
    while (m_nextEnd == m_endCount) {
        if (m_indexed == m_end)
            return kNone;
        IndexMore();
    }
    return m_ends[m_nextEnd];
}

void TextModeReader::MoveBegin(std::size_t begin)
{
    m_begin = begin;
    if (m_nul != kNone && m_nul < begin)
        m_nul = Find(m_buffer, begin, m_end, '\0');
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

std::uint64_t TextModeReader::StepOverLinesEndingBefore(std::size_t stop, bool& beforeLineToRead)
{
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
            // Where fewer bytes have come than a comment line begins with, this
            // is the line left unfinished, which the caller looks at again.
            if (IsCommentLine({m_buffer.data() + next, m_end - next})) {
                ++m_nextEnd;
                beforeLineToRead = true;
                break;
            }
        }
        MoveBegin(next);
        if (beforeLineToRead || m_nextEnd < m_endCount || m_indexed >= stop)
            return count;
        IndexMore();
    }
}

bool TextModeReader::ReadLine(std::string_view& text)
{
    for (;;) {
        const std::size_t lf = NextLineEnd();
        if (lf != kNone || m_sourceDone) {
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
            return true;
        }
        if (UnfinishedLineTooLong()) {
            m_tooLong = true;
            return false;
        }
        Refill();
    }
}

std::uint64_t TextModeReader::SkipLinesWithout(std::string_view needle)
{
    if (needle != m_needle) {
        m_needle = needle;
        m_needleAt = kNone;
        m_searched = 0;
    }
    std::uint64_t skipped = 0;
    for (;;) {
        // Looked at again after each refill while its first bytes are coming.
        if (IsCommentLine({m_buffer.data() + m_begin, m_end - m_begin}))
            return skipped;
        if (m_needleAt == kNone || m_needleAt < m_begin) {
            const std::size_t from = std::max(m_searched, m_begin);
            const std::size_t found = m_scanner.findNeedle({m_buffer.data() + m_begin, m_end - m_begin}, needle, from - m_begin);
            m_needleAt = found == std::string_view::npos ? kNone : m_begin + found;
            // Where the needle may begin but has not come whole, it is
            // searched for again with what comes.
            m_searched = m_needleAt != kNone ? m_needleAt + 1 : std::max(from, m_end - std::min(m_end, needle.size() - 1));
        }
        bool beforeLineToRead = false;
        skipped += StepOverLinesEndingBefore(m_needleAt != kNone ? m_needleAt : m_end, beforeLineToRead);
        // What is left is the start of one line: more of it may hold the needle.
        if (m_needleAt != kNone || beforeLineToRead || m_sourceDone || UnfinishedLineTooLong())
            return skipped;
        Refill();
    }
}
