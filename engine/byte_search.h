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
    bool stopped = false;     // before the needle's line or a long one, not at the text's end
};

// Steps over the lines at the start of `text` that end before the first
// occurrence of `needle` (not empty) and have at most `longest` bytes before
// their LF. It stops before the line where that occurrence starts, before the
// first longer line, or after the text's last LF.
LineRun StepOverLinesWithout(std::string_view text, std::string_view needle, std::size_t longest);

// The same, one line at a time: what processors without SSE2 run; the
// tests hold both to the same results.
LineRun StepOverLinesWithoutPlain(std::string_view text, std::string_view needle, std::size_t longest);

// The position of the first LF or NUL in `text`, or npos.
std::size_t FindLineEndOrNul(std::string_view text);
