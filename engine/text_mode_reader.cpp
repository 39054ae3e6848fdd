#include "text_mode_reader.h"

#include "byte_search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kMaxPiece = LINE_BUFFER_SIZE - 1;
constexpr char kCtrlZ = 0x1A;

}  // namespace

TextModeReader::TextModeReader(ByteSource& source, std::size_t bufferSize)
    : m_source(source), m_buffer(std::max(bufferSize, LINE_BUFFER_SIZE))
{
}

// Keeps at least LINE_BUFFER_SIZE bytes ahead, so that a piece, and a CR LF
// pair at its end, is always seen whole.
void TextModeReader::Refill()
{
    if (m_sourceDone || m_end - m_begin >= LINE_BUFFER_SIZE)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    while (!m_sourceDone && m_end < LINE_BUFFER_SIZE) {
        const std::ptrdiff_t count = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (count <= 0) {
            m_failed = count < 0;
            m_sourceDone = true;
            break;
        }
        const char* fresh = m_buffer.data() + m_end;
        m_end += static_cast<std::size_t>(count);
        if (const void* ctrlZ = std::memchr(fresh, kCtrlZ, static_cast<std::size_t>(count))) {
            m_end = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - m_buffer.data());
            m_sourceDone = true;
        }
    }
}

std::string_view TextModeReader::ReadLine()
{
    Refill();
    const char* piece = m_buffer.data() + m_begin;
    const std::size_t available = m_end - m_begin;
    const std::string_view window(piece, std::min(available, LINE_BUFFER_SIZE));
    // One pass finds the LF of nearly every line; a NUL before it is rare.
    std::size_t lf = FindLineEndOrNul(window);
    std::size_t nul = std::string_view::npos;
    if (lf != std::string_view::npos && window[lf] == '\0') {
        nul = lf;
        lf = window.find('\n', nul);
    }
    std::size_t length = 0;
    if (lf != std::string_view::npos) {
        length = lf > 0 && piece[lf - 1] == '\r' ? lf - 1 : lf;
        if (length < kMaxPiece) {
            m_begin += lf + 1;
        } else {
            length = kMaxPiece;
            m_begin += kMaxPiece;
        }
    } else if (available >= kMaxPiece) {
        length = kMaxPiece;
        m_begin += kMaxPiece;
    } else {
        length = available;
        m_begin = m_end;
        m_atEnd = true;
    }
    return {piece, std::min(length, nul)};
}

std::uint64_t TextModeReader::SkipLinesWithout(std::string_view needle)
{
    std::uint64_t skipped = 0;
    for (;;) {
        Refill();
        // A piece is a part of the bytes read, so a line whose bytes lack the
        // needle cannot hold it, however the line is cut or translated; a
        // line short enough is one piece.
        const LineRun lines =
            StepOverLinesWithout({m_buffer.data() + m_begin, m_end - m_begin}, needle, kMaxPiece - 1);
        skipped += lines.count;
        m_begin += lines.length;
        if (lines.stopped || lines.count == 0 || m_sourceDone)
            return skipped;
    }
}
