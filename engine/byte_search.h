// Searches that the reader runs over every byte: vectorised where the
// processor allows, so that the lines a run cannot keep cost next to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whole lines at the start of a text, each ended by LF.
struct LineRun {
    std::uint64_t count = 0;  // how many
    std::size_t length = 0;   // the bytes they take, through the last one's LF
    bool stopped = false;     // before a line that may be kept, not at the text's end
};

// Steps over the lines at the start of `text` that end before the first
// occurrence of `needle` (not empty) and do not begin with "//". It stops
// before the line where that occurrence starts, before the first comment
// line, or after the text's last LF.
LineRun StepOverLinesWithout(std::string_view text, std::string_view needle);

// The position of the first LF or NUL in `text`, or npos.
std::size_t FindLineEndOrNul(std::string_view text);

// The ways of scanning, from the plainest to the widest. The best one this
// processor runs is chosen once; tests choose each in turn, so that every
// way is tested on one machine.
enum class ScanPath { Plain, Sse2, Avx2 };

ScanPath BestScanPath();
// Makes the searches above take `path`; false, and nothing changed, when
// this processor cannot run it.
bool UseScanPath(ScanPath path);
