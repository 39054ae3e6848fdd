// How orvanta-reduce ends when memory runs out outside a file's run, which
// fails that file alone.
#pragma once

// Says "not enough memory" and ends the program with exit status 1.
[[noreturn]] void EndOutOfMemory();
