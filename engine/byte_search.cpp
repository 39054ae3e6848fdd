#include "byte_search.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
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

// Needles are short: a call to memcmp would cost more than the compare.
bool StartsWith(const char* at, std::string_view needle)
{
    for (const char byte : needle) {
        if (*at++ != byte)
            return false;
    }
    return true;
}

#if ORVANTA_X86
// Each instruction set's functions are compiled for it alone and only called
// where the processor has it: the 32-bit build runs on processors without
// SSE2 too, and few have AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif
namespace sse2 {

// 32 bytes as two vectors of 16.
struct Block {
    static constexpr std::size_t kSize = 32;

    static __m128i Load(const char* data) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data)); }

    static std::uint32_t Equal(const char* data, char byte)
    {
        const __m128i wanted = _mm_set1_epi8(byte);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data), wanted)))
             | static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(data + 16), wanted))) << 16;
    }

    class LineEnds {
    public:
        LineEnds() : m_lanes(_mm_setzero_si128()) {}
        void Add(const char* data)
        {
            const __m128i lf = _mm_set1_epi8('\n');
            m_lanes = _mm_sub_epi8(_mm_sub_epi8(m_lanes, _mm_cmpeq_epi8(Load(data), lf)), _mm_cmpeq_epi8(Load(data + 16), lf));
        }
        std::uint64_t Total() const
        {
            const __m128i sums = _mm_sad_epu8(m_lanes, _mm_setzero_si128());
            return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        }

    private:
        __m128i m_lanes;
    };
};

#include "byte_search_blocks.inc"

}  // namespace sse2
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

// 64 bytes as two vectors of 32. No function here returns a vector, whose
// passing would differ between code with AVX and without.
struct Block {
    static constexpr std::size_t kSize = 64;

    static std::uint64_t Equal(const char* data, char byte)
    {
        const __m256i wanted = _mm256_set1_epi8(byte);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))
             | std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)))} << 32;
    }

    class LineEnds {
    public:
        LineEnds() : m_lanes(_mm256_setzero_si256()) {}
        void Add(const char* data)
        {
            const __m256i lf = _mm256_set1_epi8('\n');
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
            const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
            m_lanes = _mm256_sub_epi8(_mm256_sub_epi8(m_lanes, _mm256_cmpeq_epi8(low, lf)), _mm256_cmpeq_epi8(high, lf));
        }
        std::uint64_t Total() const
        {
            alignas(32) std::uint64_t sums[4];
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums), _mm256_sad_epu8(m_lanes, _mm256_setzero_si256()));
            return sums[0] + sums[1] + sums[2] + sums[3];
        }

    private:
        __m256i m_lanes;
    };
};

#include "byte_search_blocks.inc"

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

struct Searches {
    LineRun (*stepOverLines)(std::string_view, std::string_view);
    std::size_t (*findLineEndOrNul)(std::string_view);
};

bool CanRun(ScanPath path)
{
#if ORVANTA_X86
    __builtin_cpu_init();
    switch (path) {
    case ScanPath::Sse2:
        return __builtin_cpu_supports("sse2");
    case ScanPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case ScanPath::Plain:
        break;
    }
#endif
    return path == ScanPath::Plain;
}

Searches SearchesOf(ScanPath path)
{
#if ORVANTA_X86
    switch (path) {
    case ScanPath::Sse2:
        return {sse2::StepOverLines, sse2::FindLineEndOrNul};
    case ScanPath::Avx2:
        return {avx2::StepOverLines, avx2::FindLineEndOrNul};
    case ScanPath::Plain:
        break;
    }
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
    for (const ScanPath path : {ScanPath::Avx2, ScanPath::Sse2}) {
        if (CanRun(path))
            return path;
    }
    return ScanPath::Plain;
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
