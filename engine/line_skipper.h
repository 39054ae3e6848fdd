// Steps over the lines that a run's rule would drop for want of a text,
// without cutting them out and testing them: most lines of a selective run.
#pragma once

#include "text_mode_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

class LineSkipper {
public:
    // `needle` is not empty. A line whose first byte is one of `readFirst`,
    // or an empty one, is never stepped over.
    LineSkipper(TextModeReader& reader, std::string_view needle, std::string_view readFirst);

    // Steps over the whole lines ahead whose bytes do not hold the needle and
    // that begin with none of readFirst, and tells how many there were. It
    // stops before the first line that may hold the needle or begin so, and
    // at the end of the input. Only called between lines. Where the needle
    // stands is searched for once and kept, however many such lines come
    // before it.
    std::uint64_t SkipLinesWithout();

private:
    static constexpr std::uint64_t kNone = UINT64_MAX;

    // Where the needle stands in the reader's bytes ahead, or their end when
    // it has not come (whole) yet.
    std::size_t FindNeedle();

    TextModeReader& m_reader;
    std::string m_needle;
    LineStarts m_readFirst{};
    // As positions in the input: the needle stands at m_needleAt, if that is
    // not kNone, and nowhere from the reader's position to before m_searched
    // otherwise. Once the reader has passed m_needleAt, it is searched for
    // again.
    std::uint64_t m_needleAt = kNone;
    std::uint64_t m_searched = 0;
};
