// Where a dialog goes on the screen, and which label names a control,
// decided the same way for every backend.
#pragma once

#include "types.h"

#include <string>
#include <vector>

// A window of `width` by `height` centred over `owner`, then moved as little
// as needed to lie within `workArea`, the owner's monitor without its task
// bar; where it is larger than that, its top-left corner stays inside.
RECT CentredWithin(const RECT& owner, int width, int height, const RECT& workArea);

// Which of `labels` names the control at `control` for screen readers: the
// nearest that ends left of it on the same row (their heights overlap), as
// a reader of the dialog pairs them; -1 when none does. A dialog template
// may list its labels anywhere, away from their fields.
int NamingLabel(const std::vector<RECT>& labels, const RECT& control);

// A label's text as a name: without the spaces and colon that lead to its field.
std::string NameFromLabel(std::string text);
