// What the open files do the same way on every system; the rest is in
// file_access_posix.cpp and file_access_win32.cpp.
#include "file_access.h"

#include <cstdio>
#include <random>
#include <utility>

std::size_t FileNameStart(std::string_view path)
{
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !IsPathSeparator(path[nameStart - 1]))
        --nameStart;
    return nameStart;
}

namespace {

// File systems take names of at most 255 bytes (or UTF-16 units): a result
// whose own name comes near that lends only its start.
constexpr std::size_t kNameKept = 200;
constexpr std::string_view kUnfinished = ".unfinished-";
constexpr std::size_t kSuffixDigits = 16;

}  // namespace

std::string UnfinishedNameFor(const std::string& path)
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::size_t nameStart = FileNameStart(path);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return path.substr(0, nameStart) + "." + path.substr(nameStart, kNameKept) + std::string(kUnfinished) + suffix;
}

bool IsUnfinishedNameOf(std::string_view name, const std::string& path)
{
    const std::string_view own = std::string_view(path).substr(FileNameStart(path)).substr(0, kNameKept);
    const std::size_t prefix = 1 + own.size() + kUnfinished.size();
    return name.size() == prefix + kSuffixDigits && name.starts_with('.') && name.substr(1, own.size()) == own
        && name.substr(1 + own.size(), kUnfinished.size()) == kUnfinished
        && name.find_first_not_of("0123456789abcdef", prefix) == std::string_view::npos;
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kClosed)), m_identity(other.m_identity), m_size(other.m_size),
      m_error(other.m_error)
{
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, kClosed);
        m_identity = other.m_identity;
        m_size = other.m_size;
        m_error = other.m_error;
    }
    return *this;
}

NativeFile::~NativeFile()
{
    Close();
}

ResultFile::ResultFile(ResultFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kClosed)), m_path(std::move(other.m_path)),
      m_partName(std::move(other.m_partName)), m_error(other.m_error)
{
}

ResultFile& ResultFile::operator=(ResultFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_handle = std::exchange(other.m_handle, kClosed);
        m_path = std::move(other.m_path);
        m_partName = std::move(other.m_partName);
        m_error = other.m_error;
    }
    return *this;
}

ResultFile::~ResultFile()
{
    Discard();
}
