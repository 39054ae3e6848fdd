// The one place where the program's UTF-8 meets the UTF-16 of Windows: its
// window texts, file names and command lines all cross here.
//
// The UTF-8 side is WTF-8: a UTF-16 text that holds a surrogate without its
// partner, as NTFS file names may, becomes three bytes for that surrogate
// alone and comes back unchanged, so that every file the system can name can
// be opened. Bytes that are no such text are refused, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 (WTF-8) to UTF-16; nothing when `text` is not valid WTF-8.
std::optional<std::u16string> WidenText(std::string_view text);

// UTF-16, surrogates without a partner included, to WTF-8. Every UTF-16 text converts.
std::string NarrowText(std::u16string_view text);

#ifdef _WIN32
// The same over the system's wchar_t, which is UTF-16 on Windows.
std::optional<std::wstring> WidenToSystem(std::string_view text);
std::string NarrowFromSystem(std::wstring_view text);
#endif
