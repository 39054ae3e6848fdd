// Shortening a path to a width, as DT_PATH_ELLIPSIS does: the folders give
// way in the middle, the file's own name and what follows it stay whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// `text` is a path, maybe followed by words without a path separator. When
// it is wider than `width`, the end of its folder part is replaced by "…",
// as little as needed, whole UTF-8 characters at a time; when even that
// does not fit, only "…" and the last part are left.
std::string ShortenPathToWidth(std::string_view text, int width, const std::function<int(std::string_view)>& widthOf);
