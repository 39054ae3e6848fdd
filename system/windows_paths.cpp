#include "windows_paths.h"

#include <string_view>

std::wstring ExtendedLengthPath(const std::wstring& path)
{
    const std::wstring_view prefixed = LR"(\\?\)";
    // Paths of the \\?\ and \\.\ kinds go to the system as they are.
    const auto isPrefixed = [&](const std::wstring& text) {
        return text.starts_with(prefixed) || text.starts_with(LR"(\\.\)");
    };
    if (isPrefixed(path))
        return path;
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return {};
    full.resize(length);
    if (isPrefixed(full))
        return full;
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return std::wstring(prefixed) + full;
}

bool IsLinkReparseTag(ULONG tag)
{
    return IsReparseTagNameSurrogate(tag);
}
