#include "byte_search.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Goes on line by line from `run`, where every needle that starts before
// `from` has been ruled out.
LineRun GoOnLineByLine(std::string_view text, std::string_view needle, std::size_t longest, std::size_t from,
                       LineRun run)
{
    const std::size_t hit = text.find(needle, from);
    const std::size_t end = std::min(hit, text.size());
    while (const void* lf = std::memchr(text.data() + run.length, '\n', end - run.length)) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        if (at - run.length > longest) {
            run.stopped = true;
            return run;
        }
        ++run.count;
        run.length = at + 1;
    }
    run.stopped = hit != std::string_view::npos;
    return run;
}

#if defined(__SSE2__)
// A line of more than `longest` bytes covers a whole stretch of this length,
// counted from the text's start, as long as `longest` + 2 is at least twice it.
constexpr std::size_t kStretch = 2048;

__m128i Load(const char* data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

std::uint32_t Mask(__m128i low, __m128i high)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) | static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
}

// Needles are short: a call to memcmp would cost more than the compare.
bool HoldsAt(const char* at, std::string_view needle)
{
    for (const char byte : needle) {
        if (*at++ != byte)
            return false;
    }
    return true;
}

// The position just after the last LF before `before`, or 0.
std::size_t StartOfLine(std::string_view text, std::size_t before)
{
    const __m128i lf = _mm_set1_epi8('\n');
    for (; before >= 16; before -= 16) {
        if (const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(text.data() + before - 16), lf))))
            return before - 15 + static_cast<std::size_t>(31 - __builtin_clz(ends));
    }
    const std::size_t lastEnd = text.substr(0, before).rfind('\n');
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

// Stops at the start of the line that holds `at`, in the block at `block`,
// with `count` the lines that end before the block.
LineRun StopAtLineOf(std::string_view text, std::size_t at, std::size_t block, std::uint64_t count)
{
    const std::size_t start = StartOfLine(text, at);
    for (std::size_t i = block; i < start; ++i)
        count += text[i] == '\n' ? 1 : 0;
    return {count, start, true};
}

// The LFs of one stretch: each byte of the vector counts those of its lane,
// at most two a block.
std::uint64_t Sum(__m128i lanes)
{
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}
#endif

}  // namespace

LineRun StepOverLinesWithout(std::string_view text, std::string_view needle, std::size_t longest)
{
    LineRun run;
    std::size_t scanned = 0;
#if defined(__SSE2__)
    // 32 bytes at a time: the candidates are where both the needle's first
    // and its last byte stand, and only they are compared in full. The LFs
    // are only counted; where a line starts is looked up once, at the end.
    const std::size_t n = needle.size();
    if (text.size() < n + 31 || longest + 2 < 2 * kStretch)
        return GoOnLineByLine(text, needle, longest, 0, run);
    const char* data = text.data();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    scanned = (text.size() - n - 31) / 32 * 32 + 32;
    for (std::size_t stretch = 0; stretch < scanned; stretch += kStretch) {
        const std::size_t stretchEnd = std::min(stretch + kStretch, scanned);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t i = stretch; i < stretchEnd; i += 32) {
            const __m128i low = Load(data + i);
            const __m128i high = Load(data + i + 16);
            const __m128i lowStarts = _mm_and_si128(_mm_cmpeq_epi8(low, first), _mm_cmpeq_epi8(Load(data + i + n - 1), last));
            const __m128i highStarts = _mm_and_si128(_mm_cmpeq_epi8(high, first), _mm_cmpeq_epi8(Load(data + i + n + 15), last));
            for (std::uint32_t starts = Mask(lowStarts, highStarts); starts; starts &= starts - 1) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(starts));
                if (HoldsAt(data + at, needle))
                    return StopAtLineOf(text, at, i, run.count + Sum(lanes));
            }
            lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, _mm_cmpeq_epi8(low, lf)), _mm_cmpeq_epi8(high, lf));
        }
        const std::uint64_t ends = Sum(lanes);
        // A whole stretch without an LF may be part of a line too long for
        // one piece: the line by line way takes it, and the rest.
        if (ends == 0 && stretchEnd == stretch + kStretch) {
            run.length = StartOfLine(text, stretch);
            return GoOnLineByLine(text, needle, longest, stretch, run);
        }
        run.count += ends;
    }
    run.length = StartOfLine(text, scanned);
#endif
    return GoOnLineByLine(text, needle, longest, scanned, run);
}

LineRun StepOverLinesWithoutPlain(std::string_view text, std::string_view needle, std::size_t longest)
{
    return GoOnLineByLine(text, needle, longest, 0, {});
}

std::size_t FindLineEndOrNul(std::string_view text)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = Load(text.data() + i);
        if (const auto found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, nul))))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    for (; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\0')
            return i;
    }
    return std::string_view::npos;
}
