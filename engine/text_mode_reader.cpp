#include "text_mode_reader.h"

#include "flight_plan_reduction.h"
#include "line_stepping.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;

std::size_t Find(const std::vector<char>& buffer, std::size_t from, std::size_t to, char byte)
{
    const void* found = std::memchr(buffer.data() + from, byte, to - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data()) : static_cast<std::size_t>(-1);
}

}  // namespace

TextModeReader::TextModeReader(ByteSource& source, std::size_t maxLineLength, std::size_t bufferSize)
    // A line of the maximum length fits whole, with its CR LF.
    : m_source(source), m_maxLineLength(maxLineLength), m_buffer(std::clamp<std::size_t>(bufferSize, 2, maxLineLength + 2))
{
}

void TextModeReader::Refill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_searched -= m_begin;
        if (m_nul != kNone)
            m_nul -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size())
        m_buffer.resize(std::min(m_buffer.size() * 2, m_maxLineLength + 2));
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

void TextModeReader::Consume(std::size_t begin)
{
    m_begin = begin;
    m_searched = begin;
    if (m_nul != kNone && m_nul < begin)
        m_nul = Find(m_buffer, begin, m_end, '\0');
}

bool TextModeReader::ReadLine(std::string_view& text)
{
    for (;;) {
        const std::size_t lf = Find(m_buffer, m_searched, m_end, '\n');
        if (lf != kNone || m_sourceDone) {
            if (lf == kNone && m_begin == m_end)
                return false;
            const std::size_t end = lf == kNone ? m_end : lf;
            const std::size_t textEnd = lf != kNone && lf > m_begin && m_buffer[lf - 1] == '\r' ? lf - 1 : end;
            if (textEnd - m_begin > m_maxLineLength) {
                m_tooLong = true;
                return false;
            }
            text = {m_buffer.data() + m_begin, std::min(textEnd, m_nul) - m_begin};
            Consume(lf == kNone ? m_end : lf + 1);
            return true;
        }
        m_searched = m_end;
        // Its CR LF may still follow.
        if (m_end - m_begin > m_maxLineLength + 1) {
            m_tooLong = true;
            return false;
        }
        Refill();
    }
}

std::uint64_t TextModeReader::SkipLinesWithout(std::string_view needle)
{
    // Where a stop may begin that the bytes read so far cannot show whole.
    const std::size_t reach = std::max(needle.size(), COMMENT_MARK.size());
    std::uint64_t skipped = 0;
    for (std::size_t from = 0;;) {
        const LineRun run = StepOverLinesWithout({m_buffer.data() + m_begin, m_end - m_begin}, needle, from);
        skipped += run.count;
        Consume(m_begin + run.length);
        // What is left is the start of one line: more of it may hold the needle.
        if (run.stopped || m_sourceDone || m_end - m_begin > m_maxLineLength + 1)
            return skipped;
        // Only its last bytes, with what comes, are searched again.
        from = m_end - m_begin > reach ? m_end - m_begin - reach : 0;
        Refill();
    }
}
