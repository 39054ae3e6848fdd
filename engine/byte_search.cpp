#include "byte_search.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define ORVANTA_X86 1
#endif

namespace {

// Where the first line that begins with "//" starts, at or after `from`.
std::size_t FindCommentLine(std::string_view text, std::size_t from)
{
    for (std::size_t at = text.find("//", from); at != std::string_view::npos; at = text.find("//", at + 1)) {
        if (at == 0 || text[at - 1] == '\n')
            return at;
    }
    return std::string_view::npos;
}

// Goes on from `run`, where every needle and comment line that starts before
// `from` has been ruled out, one line end after the other.
LineRun StepLineByLine(std::string_view text, std::string_view needle, std::size_t from, LineRun run)
{
    const std::size_t stop = std::min(text.find(needle, from), FindCommentLine(text, from));
    const std::size_t end = std::min(stop, text.size());
    while (const void* lf = std::memchr(text.data() + run.length, '\n', end - run.length)) {
        ++run.count;
        run.length = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    run.stopped = stop != std::string_view::npos;
    return run;
}

LineRun StepOverLinesPlain(std::string_view text, std::string_view needle)
{
    return StepLineByLine(text, needle, 0, {});
}

std::size_t FindLineEndOrNulPlain(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\0')
            return i;
    }
    return std::string_view::npos;
}

#if ORVANTA_X86
// The 32-bit build runs on processors without SSE2 too, so these functions
// ask for it themselves and are only called where the processor has it.
#define ORVANTA_SSE2 __attribute__((target("sse2")))

ORVANTA_SSE2 __m128i Load(const char* data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

ORVANTA_SSE2 std::uint32_t Mask(__m128i low, __m128i high)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) | static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
}

// Needles are short: a call to memcmp would cost more than the compare.
bool StartsWith(const char* at, std::string_view needle)
{
    for (const char byte : needle) {
        if (*at++ != byte)
            return false;
    }
    return true;
}

// The position just after the last LF before `before`, or 0.
ORVANTA_SSE2 std::size_t StartOfLine(std::string_view text, std::size_t before)
{
    const __m128i lf = _mm_set1_epi8('\n');
    for (; before >= 16; before -= 16) {
        if (const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(text.data() + before - 16), lf))))
            return before - 16 + static_cast<std::size_t>(std::bit_width(ends));
    }
    const std::size_t lastEnd = text.substr(0, before).rfind('\n');
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

// Stops at the start of the line that holds `at`, in the block at `block`,
// with `count` the lines that end before the block.
ORVANTA_SSE2 LineRun StopAtLineOf(std::string_view text, std::size_t at, std::size_t block, std::uint64_t count)
{
    const std::size_t start = StartOfLine(text, at);
    for (std::size_t i = block; i < start; ++i)
        count += text[i] == '\n' ? 1 : 0;
    return {count, start, true};
}

// Each byte of the counters counts the LFs of its lane, at most two a
// block of 32 bytes, and is added up once a stretch, before it can overflow.
constexpr std::size_t kStretch = 2048;
static_assert(kStretch / 32 * 2 <= 255);

ORVANTA_SSE2 std::uint64_t AddUpLaneCounters(__m128i lanes)
{
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}

ORVANTA_SSE2 LineRun StepOverLinesSse2(std::string_view text, std::string_view needle)
{
    // 32 bytes at a time. The candidates are where both the needle's first
    // and its last byte stand, or two slashes: only they are compared in
    // full. The LFs are only counted; where a line starts is looked up once,
    // at the end.
    const std::size_t n = needle.size();
    const std::size_t reach = std::max<std::size_t>(n, 2);
    if (text.size() < reach + 31)
        return StepOverLinesPlain(text, needle);
    const char* data = text.data();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    const std::size_t scanned = (text.size() - reach - 31) / 32 * 32 + 32;
    LineRun run;
    for (std::size_t stretch = 0; stretch < scanned; stretch += kStretch) {
        const std::size_t stretchEnd = std::min(stretch + kStretch, scanned);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t i = stretch; i < stretchEnd; i += 32) {
            const __m128i low = Load(data + i);
            const __m128i high = Load(data + i + 16);
            const __m128i lowStarts = _mm_or_si128(
                _mm_and_si128(_mm_cmpeq_epi8(low, first), _mm_cmpeq_epi8(Load(data + i + n - 1), last)),
                _mm_and_si128(_mm_cmpeq_epi8(low, slash), _mm_cmpeq_epi8(Load(data + i + 1), slash)));
            const __m128i highStarts = _mm_or_si128(
                _mm_and_si128(_mm_cmpeq_epi8(high, first), _mm_cmpeq_epi8(Load(data + i + n + 15), last)),
                _mm_and_si128(_mm_cmpeq_epi8(high, slash), _mm_cmpeq_epi8(Load(data + i + 17), slash)));
            for (std::uint32_t starts = Mask(lowStarts, highStarts); starts; starts &= starts - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(starts));
                const bool comment = data[at] == '/' && data[at + 1] == '/' && (at == 0 || data[at - 1] == '\n');
                if (comment || StartsWith(data + at, needle))
                    return StopAtLineOf(text, at, i, run.count + AddUpLaneCounters(lanes));
            }
            lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, _mm_cmpeq_epi8(low, lf)), _mm_cmpeq_epi8(high, lf));
        }
        run.count += AddUpLaneCounters(lanes);
    }
    run.length = StartOfLine(text, scanned);
    return StepLineByLine(text, needle, scanned, run);
}

ORVANTA_SSE2 std::size_t FindLineEndOrNulSse2(std::string_view text)
{
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = Load(text.data() + i);
        if (const auto found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, nul))))
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
    const std::size_t rest = FindLineEndOrNulPlain(text.substr(i));
    return rest == std::string_view::npos ? rest : i + rest;
}
#endif

struct Searches {
    LineRun (*stepOverLines)(std::string_view, std::string_view);
    std::size_t (*findLineEndOrNul)(std::string_view);
};

bool CanRun(ScanPath path)
{
#if ORVANTA_X86
    __builtin_cpu_init();
    if (path == ScanPath::Sse2)
        return __builtin_cpu_supports("sse2");
#endif
    return path == ScanPath::Plain;
}

Searches SearchesOf(ScanPath path)
{
#if ORVANTA_X86
    if (path == ScanPath::Sse2)
        return {StepOverLinesSse2, FindLineEndOrNulSse2};
#endif
    return {StepOverLinesPlain, FindLineEndOrNulPlain};
}

Searches& Chosen()
{
    static Searches searches = SearchesOf(BestScanPath());
    return searches;
}

}  // namespace

ScanPath BestScanPath()
{
    return CanRun(ScanPath::Sse2) ? ScanPath::Sse2 : ScanPath::Plain;
}

bool UseScanPath(ScanPath path)
{
    if (!CanRun(path))
        return false;
    Chosen() = SearchesOf(path);
    return true;
}

LineRun StepOverLinesWithout(std::string_view text, std::string_view needle)
{
    return Chosen().stepOverLines(text, needle);
}

std::size_t FindLineEndOrNul(std::string_view text)
{
    return Chosen().findLineEndOrNul(text);
}
