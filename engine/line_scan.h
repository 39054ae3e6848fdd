// The two scans the reader makes over the bytes it reads: where lines end,
// and, in a run that asks for an airport or a flight type, where that text
// stands. Each has a plain version
// for every processor and, where the processor has them, a faster one built
// on its vector instructions; they give the same results.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct LineScanner {
    const char* name;
    // Writes `base` plus the offset of each LF in `text` to `ends`, in order,
    // and returns how many there are. `ends` has room for text.size() entries.
    std::size_t (*indexLineEnds)(std::string_view text, std::size_t base, std::size_t* ends);
    // The first offset at or after `from` where `needle` (not empty) stands
    // whole; npos if there is none.
    std::size_t (*findNeedle)(std::string_view text, std::string_view needle, std::size_t from);
};

// Every scanner this build has, the fastest first.
std::span<const LineScanner> LineScanners();
