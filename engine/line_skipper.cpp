#include "line_skipper.h"

#include <algorithm>

LineSkipper::LineSkipper(TextModeReader& reader, std::string_view needle, std::string_view readFirst)
    : m_reader(reader), m_needle(needle)
{
    for (const char byte : readFirst)
        m_readFirst[static_cast<unsigned char>(byte)] = true;
}

std::size_t LineSkipper::FindNeedle()
{
    const std::string_view ahead = m_reader.Ahead();
    const std::uint64_t begin = m_reader.Position();
    if (m_needleAt == kNone || m_needleAt < begin) {
        const std::uint64_t from = std::max(m_searched, begin);
        const std::size_t found = m_reader.Scanner().findNeedle(ahead, m_needle, static_cast<std::size_t>(from - begin));
        m_needleAt = found == std::string_view::npos ? kNone : begin + found;
        // Where the needle may begin but has not come whole, it is searched
        // for again with what comes.
        const std::uint64_t end = begin + ahead.size();
        m_searched = m_needleAt != kNone ? m_needleAt + 1 : std::max(from, end - std::min<std::uint64_t>(end, m_needle.size() - 1));
    }
    return m_needleAt != kNone ? static_cast<std::size_t>(m_needleAt - begin) : ahead.size();
}

std::uint64_t LineSkipper::SkipLinesWithout()
{
    std::uint64_t skipped = 0;
    for (;;) {
        // Looked at again after each refill while its first byte is coming.
        const std::string_view ahead = m_reader.Ahead();
        if (!ahead.empty() && m_readFirst[static_cast<unsigned char>(ahead.front())])
            return skipped;
        bool beforeLineToRead = false;
        skipped += m_reader.StepOverLinesEndingBefore(FindNeedle(), m_readFirst, beforeLineToRead);
        // What is left is the start of one line: more of it may hold the needle.
        if (m_needleAt != kNone || beforeLineToRead || !m_reader.ReadMore())
            return skipped;
    }
}
