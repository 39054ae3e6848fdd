// The Windows API as every part of the program includes it: without the
// min and max macros, which would break std::min and std::max.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
