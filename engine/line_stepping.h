// Steps over the lines that a run cannot keep without cutting them out and
// testing them: most lines of a selective run.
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

// Steps over the lines at the start of `text` whose bytes neither hold
// `needle` (not empty) nor begin with COMMENT_MARK. It stops before the
// first line that does, or after the text's last LF. Nothing can stop it
// before `from`, which stands in the first line: what an earlier call over
// less of the same line ruled out is not searched again.
LineRun StepOverLinesWithout(std::string_view text, std::string_view needle, std::size_t from = 0);
