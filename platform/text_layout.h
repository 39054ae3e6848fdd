// Fitting text to a width, as DrawText does: a path whose folders give way
// in the middle (DT_PATH_ELLIPSIS), and text broken into lines
// (DT_WORDBREAK). Widths are measured by the caller's function, in pixels.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TextWidthOf = std::function<int(std::string_view)>;

// `text` is a path, maybe followed by words without a path separator. When
// it is wider than `width`, the end of its folder part is replaced by "…",
// as little as needed, whole UTF-8 characters at a time; when even that
// does not fit, only "…" and the last part are left.
std::string ShortenPathToWidth(std::string_view text, int width, const TextWidthOf& widthOf);

// The lines of `text` at most `width` wide: each breaks after the last
// blank before the word that would cross the width, and a word wider than
// the width alone breaks between characters. The blanks at a break are
// left out; nothing else is.
std::vector<std::string> WrapToWidth(std::string_view text, int width, const TextWidthOf& widthOf);

// A path, maybe followed by words, on one line when it fits; else its folder
// part on the first line, shortened as ShortenPathToWidth does, and the
// file's own name with the words after it wrapped whole onto the lines
// after it.
std::vector<std::string> LayOutPath(std::string_view text, int width, const TextWidthOf& widthOf);
