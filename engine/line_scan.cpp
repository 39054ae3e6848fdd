#include "line_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes looked at in one step, a bit of a 64-bit mask for each.
constexpr std::size_t kBlock = 64;

// The one test of a position, which every scanner asks where its cheaper
// test of a byte or two let the position through.
bool NeedleStandsAt(std::string_view text, std::size_t at, std::string_view needle)
{
    return text.substr(at).starts_with(needle);
}

// What the scanners differ in: how a block of 64 bytes becomes a mask whose
// bit i tells whether byte i equals `byte` (Equal), or whether `firstByte`
// stands at byte i and `lastByte` at byte i + lastOffset (Pairs).

// Plain C++. The comparisons are written for compilers to turn into vector
// code for whatever processor they build for (the file is built with -O3);
// one multiplication then gathers eight of the flags they give into bits.
struct PlainBlocks {
    static std::uint64_t Gather(const unsigned char (&flags)[kBlock])
    {
        std::uint64_t mask = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (std::size_t word = 0; word < kBlock; word += 8) {
                std::uint64_t eight;
                std::memcpy(&eight, flags + word, sizeof eight);
                // The flag of byte k, at bit 8k, lands at bit 56 + k, and no
                // two of the products meet.
                mask |= (eight * 0x0102040810204080u) >> 56 << word;
            }
        } else {
            for (std::size_t i = 0; i < kBlock; ++i)
                mask |= std::uint64_t{flags[i]} << i;
        }
        return mask;
    }

    // Line ends stand in about every other block: a branch on whether one
    // does would cost more than gathering every block.
    static std::uint64_t Equal(const unsigned char* bytes, unsigned char byte)
    {
        unsigned char flags[kBlock];
        for (std::size_t i = 0; i < kBlock; ++i)
            flags[i] = bytes[i] == byte;
        return Gather(flags);
    }

    // The needle's two bytes stand in few blocks.
    static std::uint64_t Pairs(const unsigned char* bytes, std::size_t lastOffset, unsigned char firstByte,
                               unsigned char lastByte)
    {
        unsigned char flags[kBlock];
        unsigned char any = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            flags[i] = static_cast<unsigned char>((bytes[i] == firstByte) & (bytes[i + lastOffset] == lastByte));
            any |= flags[i];
        }
        return any ? Gather(flags) : 0;
    }
};

#if defined(__SSE2__)

// SSE2, which every x86-64 processor has: 16 bytes a comparison, and a
// movemask for the bits.
struct Sse2Blocks {
    static __m128i Load(const unsigned char* bytes)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }

    static std::uint64_t Bits(__m128i lanes, std::size_t shift)
    {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes))) << shift;
    }

    static std::uint64_t Equal(const unsigned char* bytes, unsigned char byte)
    {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
        std::uint64_t mask = 0;
        for (std::size_t part = 0; part < kBlock; part += 16)
            mask |= Bits(_mm_cmpeq_epi8(Load(bytes + part), wanted), part);
        return mask;
    }

    static std::uint64_t Pairs(const unsigned char* bytes, std::size_t lastOffset, unsigned char firstByte,
                               unsigned char lastByte)
    {
        const __m128i wantedFirst = _mm_set1_epi8(static_cast<char>(firstByte));
        const __m128i wantedLast = _mm_set1_epi8(static_cast<char>(lastByte));
        std::uint64_t mask = 0;
        for (std::size_t part = 0; part < kBlock; part += 16) {
            mask |= Bits(_mm_and_si128(_mm_cmpeq_epi8(Load(bytes + part), wantedFirst),
                                       _mm_cmpeq_epi8(Load(bytes + part + lastOffset), wantedLast)),
                         part);
        }
        return mask;
    }
};

#endif

template <class Blocks>
std::size_t IndexLineEnds(std::string_view text, std::size_t base, std::size_t* ends)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        std::uint64_t mask = Blocks::Equal(bytes + at, '\n');
        const std::size_t offset = base + at;
        // Most blocks hold one line end or none: the first one's position is
        // written for every block and counted only if it is there, so that
        // no branch depends on where lines end. The slot is there: no more
        // line ends than bytes come before the block, which lies inside the
        // text.
        ends[count] = offset + static_cast<std::size_t>(std::countr_zero(mask | std::uint64_t{1} << 63));
        count += mask != 0;
        for (mask &= mask - 1; mask != 0; mask &= mask - 1)
            ends[count++] = offset + static_cast<std::size_t>(std::countr_zero(mask));
    }
    for (; at < text.size(); ++at) {
        if (bytes[at] == '\n')
            ends[count++] = base + at;
    }
    return count;
}

template <class Blocks>
std::size_t FindNeedle(std::string_view text, std::string_view needle, std::size_t from)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t lastOffset = needle.size() - 1;
    const auto firstByte = static_cast<unsigned char>(needle.front());
    const auto lastByte = static_cast<unsigned char>(needle.back());
    std::size_t at = from;
    // A block is looked at whole only where every byte it compares is there.
    for (; at + kBlock + lastOffset <= text.size(); at += kBlock) {
        for (std::uint64_t mask = Blocks::Pairs(bytes + at, lastOffset, firstByte, lastByte); mask != 0;
             mask &= mask - 1) {
            const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(mask));
            if (NeedleStandsAt(text, candidate, needle))
                return candidate;
        }
    }
    for (; at < text.size(); ++at) {
        if (bytes[at] == firstByte && NeedleStandsAt(text, at, needle))
            return at;
    }
    return std::string_view::npos;
}

constexpr LineScanner kScanners[] = {
#if defined(__SSE2__)
    {"SSE2", IndexLineEnds<Sse2Blocks>, FindNeedle<Sse2Blocks>},
#endif
    {"plain", IndexLineEnds<PlainBlocks>, FindNeedle<PlainBlocks>},
};

}  // namespace

std::span<const LineScanner> LineScanners()
{
    return kScanners;
}
