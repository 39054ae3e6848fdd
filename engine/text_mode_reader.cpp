#include "text_mode_reader.h"

#include "byte_search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;
// Room for a CR held back and the byte after it.
constexpr std::size_t kSmallestBuffer = 2;

}  // namespace

TextModeReader::TextModeReader(ByteSource& source, std::size_t bufferSize)
    : m_source(source), m_buffer(std::max(bufferSize, kSmallestBuffer))
{
}

void TextModeReader::Refill()
{
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_bufferStart += m_begin;
    m_end -= m_begin;
    m_searched -= std::min(m_searched, m_begin);
    m_begin = 0;
    const std::ptrdiff_t count = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (count <= 0) {
        m_failed = count < 0;
        m_sourceDone = true;
        return;
    }
    const char* fresh = m_buffer.data() + m_end;
    m_end += static_cast<std::size_t>(count);
    if (const void* ctrlZ = std::memchr(fresh, kCtrlZ, static_cast<std::size_t>(count))) {
        m_end = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - m_buffer.data());
        m_sourceDone = true;
    }
}

std::string_view TextModeReader::TextBetween(std::size_t from, std::size_t to) const
{
    const std::uint64_t nul = m_nul - std::min(m_nul, m_bufferStart);
    if (nul <= from)
        return {};
    return {m_buffer.data() + from, static_cast<std::size_t>(std::min<std::uint64_t>(to, nul)) - from};
}

LinePart TextModeReader::ReadLine()
{
    if (!m_inLine) {
        m_lineStart = m_bufferStart + m_begin;
        m_nul = kNoNul;
        m_searched = m_begin;
    }
    for (;;) {
        const char* data = m_buffer.data();
        // One pass finds the LF of nearly every line; a NUL before it is rare.
        std::size_t lf = FindLineEndOrNul({data + m_searched, m_end - m_searched});
        if (lf != std::string_view::npos) {
            lf += m_searched;
            if (data[lf] == '\0') {
                m_nul = std::min(m_nul, m_bufferStart + lf);
                const void* end = std::memchr(data + lf, '\n', m_end - lf);
                lf = end ? static_cast<std::size_t>(static_cast<const char*>(end) - data) : std::string_view::npos;
            }
        }
        if (lf != std::string_view::npos) {
            const std::size_t textEnd = lf > m_begin && data[lf - 1] == '\r' ? lf - 1 : lf;
            const std::string_view text = TextBetween(m_begin, textEnd);
            m_begin = lf + 1;
            m_inLine = false;
            return {text};
        }
        m_searched = m_end;
        if (m_sourceDone) {
            const std::string_view text = TextBetween(m_begin, m_end);
            m_begin = m_end;
            m_inLine = false;
            m_atEnd = true;
            return {text};
        }
        if (m_begin > 0 || m_end < m_buffer.size()) {
            Refill();
            continue;
        }
        // The buffer holds nothing but this line: hand on what there is,
        // except a CR that the next byte may turn into the line's end.
        const std::size_t partEnd = data[m_end - 1] == '\r' ? m_end - 1 : m_end;
        const std::string_view text = TextBetween(m_begin, partEnd);
        m_begin = partEnd;
        m_inLine = true;
        return {text, false};
    }
}

std::uint64_t TextModeReader::SkipLinesWithout(std::string_view needle)
{
    std::uint64_t skipped = 0;
    for (;;) {
        // A line whose bytes lack the needle cannot hold it, however its end
        // or a NUL cuts its text.
        const LineRun lines = StepOverLinesWithout({m_buffer.data() + m_begin, m_end - m_begin}, needle);
        skipped += lines.count;
        m_begin += lines.length;
        // What is left is the start of one line: more of it may hold the needle.
        if (lines.stopped || m_sourceDone || (m_begin == 0 && m_end == m_buffer.size()))
            return skipped;
        Refill();
    }
}
