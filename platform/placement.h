// Where a dialog goes on the screen, decided the same way for every backend.
#pragma once

#include "types.h"

// A window of `width` by `height` centred over `owner`, then moved as little
// as needed to lie within `workArea`, the owner's monitor without its task
// bar; where it is larger than that, its top-left corner stays inside.
RECT CentredWithin(const RECT& owner, int width, int height, const RECT& workArea);
