#include "line_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes looked at in one step of a block loop.
constexpr std::size_t kBlock = 64;

// The one test of a position, which every scanner asks where its test of
// the needle's first and last byte let it through.
bool NeedleStandsAt(std::string_view text, std::size_t at, std::string_view needle)
{
    return text.substr(at).starts_with(needle);
}

std::size_t IndexLineEndsPlain(std::string_view text, std::uint32_t base, std::uint32_t* ends)
{
    std::size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();
         at != end && (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))); ++at)
        ends[count++] = base + static_cast<std::uint32_t>(at - text.data());
    return count;
}

std::size_t FindNeedlePlain(std::string_view text, std::string_view needle, std::size_t from)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = needle.size() - 1;
    const auto first = static_cast<unsigned char>(needle.front());
    const auto final = static_cast<unsigned char>(needle.back());
    for (std::size_t at = from; at < text.size();) {
        // A block is looked at whole only where every byte it compares is there.
        if (at + kBlock + last <= text.size()) {
            // Written so that compilers turn it into vector code for whatever
            // processor they build for (the file is built with -O3).
            unsigned char candidates = 0;
            for (std::size_t i = at; i < at + kBlock; ++i)
                candidates |= static_cast<unsigned char>((bytes[i] == first) & (bytes[i + last] == final));
            if (!candidates) {
                at += kBlock;
                continue;
            }
        }
        for (const std::size_t blockEnd = std::min(at + kBlock, text.size()); at < blockEnd; ++at) {
            if (bytes[at] == first && NeedleStandsAt(text, at, needle))
                return at;
        }
    }
    return std::string_view::npos;
}

#if defined(__SSE2__)

// Bit i tells whether byte i of the 16 at `bytes` equals `byte`'s.
inline __m128i Equal(const char* bytes, __m128i byte)
{
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), byte);
}

inline std::uint64_t Mask(__m128i lanes, std::size_t shift)
{
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes))) << shift;
}

std::size_t IndexLineEndsSse2(std::string_view text, std::uint32_t base, std::uint32_t* ends)
{
    const __m128i lf = _mm_set1_epi8('\n');
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        const char* bytes = text.data() + at;
        std::uint64_t mask = Mask(Equal(bytes, lf), 0) | Mask(Equal(bytes + 16, lf), 16) | Mask(Equal(bytes + 32, lf), 32)
                           | Mask(Equal(bytes + 48, lf), 48);
        const auto offset = base + static_cast<std::uint32_t>(at);
        // Most blocks hold one line end or none: the first is written either
        // way and counted only if it is there, so that no branch depends on
        // where lines end.
        ends[count] = offset + static_cast<std::uint32_t>(std::countr_zero(mask | std::uint64_t{1} << 63));
        count += mask != 0;
        for (mask &= mask - 1; mask != 0; mask &= mask - 1)
            ends[count++] = offset + static_cast<std::uint32_t>(std::countr_zero(mask));
    }
    return count + IndexLineEndsPlain(text.substr(at), base + static_cast<std::uint32_t>(at), ends + count);
}

std::size_t FindNeedleSse2(std::string_view text, std::string_view needle, std::size_t from)
{
    const std::size_t last = needle.size() - 1;
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i final = _mm_set1_epi8(needle.back());
    std::size_t at = from;
    for (; at + kBlock + last <= text.size(); at += kBlock) {
        std::uint64_t mask = 0;
        for (std::size_t part = 0; part < kBlock; part += 16) {
            const char* bytes = text.data() + at + part;
            mask |= Mask(_mm_and_si128(Equal(bytes, first), Equal(bytes + last, final)), part);
        }
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(mask));
            if (NeedleStandsAt(text, candidate, needle))
                return candidate;
        }
    }
    return FindNeedlePlain(text, needle, at);
}

#endif

constexpr LineScanner kScanners[] = {
#if defined(__SSE2__)
    {"SSE2", IndexLineEndsSse2, FindNeedleSse2},
#endif
    {"plain", IndexLineEndsPlain, FindNeedlePlain},
};

}  // namespace

std::span<const LineScanner> LineScanners()
{
    return kScanners;
}
