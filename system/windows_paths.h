// How the Windows file access names files to the system, as functions of
// their own, so that tests can hold them to what real Windows machines need.
#pragma once

#include "windows_api.h"

#include <string>

// The path made absolute (GetFullPathNameW: relative parts, "..", "/") and
// given the \\?\ prefix (\\?\UNC\ for \\server\share), so that it may pass
// 260 characters on every Windows since 7. A path that already has a prefix
// stays as it is; an empty result means the path cannot be made absolute.
std::wstring ExtendedLengthPath(const std::wstring& path);

// Whether a reparse point at an output's name leads elsewhere (symbolic
// links, junctions, mount points), and so is refused. Others, such as the
// placeholders of OneDrive and other cloud files, deduplicated and compressed
// files, are files in their own right and are written.
bool IsLinkReparseTag(ULONG tag);
