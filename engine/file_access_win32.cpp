#include "file_access.h"
#include "wide_text.h"
#include "windows_paths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace {

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// A path that names a file the system can open: no NUL, and valid UTF-8,
// made absolute and long-path ready.
bool ToSystemPath(const std::string& path, std::wstring& wide)
{
    const std::optional<std::wstring> converted = WidenToSystem(path);
    if (!converted || converted->empty() || path.find('\0') != std::string::npos)
        return false;
    wide = ExtendedLengthPath(*converted);
    return !wide.empty();
}

// Reads what kind of reparse point the handle's file is, or 0 for none.
ULONG ReparseTagOf(HANDLE handle, DWORD attributes)
{
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // Unreadable: taken for a link, which is refused.
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        return IO_REPARSE_TAG_SYMLINK;
    return tag.ReparseTag;
}

// FILE_ID_INFO and its class, which Windows 8 brought and the Windows 7
// headers lack; Windows 7 answers the query with an error.
struct FileIdInfo128 {
    ULONGLONG volumeSerialNumber;
    BYTE identifier[16];
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// The 128-bit id where the system has one, else the 64-bit index, which
// ReFS and some network redirectors do not fill.
FileIdentity IdentityOf(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info)
{
    FileIdInfo128 id{};
    if (::GetFileInformationByHandleEx(handle, kFileIdInfo, &id, sizeof id)) {
        std::uint64_t halves[2];
        static_assert(sizeof halves == sizeof id.identifier);
        std::memcpy(halves, id.identifier, sizeof halves);
        return {id.volumeSerialNumber, halves[1], halves[0]};
    }
    return {info.dwVolumeSerialNumber, 0, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Checks what was opened: only files on a disk are read or written, never a
// folder, a device or a pipe, and never written through a link or when marked
// read-only (which the system enforces, except for a process that may ignore
// it). The identity says which file it is.
bool IsDiskFile(HANDLE handle, FileIdentity& identity, bool forWriting)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK
        || !::GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || (forWriting && ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                           || IsLinkReparseTag(ReparseTagOf(handle, info.dwFileAttributes)))))
        return false;
    identity = IdentityOf(handle, info);
    return true;
}

}  // namespace

std::ptrdiff_t NativeFile::Read(char* buffer, std::size_t size)
{
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
    if (!::ReadFile(Handle(m_handle), buffer, wanted, &count, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return static_cast<std::ptrdiff_t>(count);
}

std::ptrdiff_t NativeFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size)
{
    // A read at an offset moves the file pointer of a handle opened for
    // plain reads, so it is put back where Read goes on.
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(Handle(m_handle), LARGE_INTEGER{}, &position, FILE_CURRENT))
        return -1;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
    const bool read = ::ReadFile(Handle(m_handle), buffer, wanted, &count, &at) || ::GetLastError() == ERROR_HANDLE_EOF;
    if (!::SetFilePointerEx(Handle(m_handle), position, nullptr, FILE_BEGIN) || !read)
        return -1;
    return static_cast<std::ptrdiff_t>(count);
}

bool NativeFile::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
        if (!::WriteFile(Handle(m_handle), bytes.data(), wanted, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool NativeFile::Truncate()
{
    const LARGE_INTEGER start{};
    return ::SetFilePointerEx(Handle(m_handle), start, nullptr, FILE_BEGIN) && ::SetEndOfFile(Handle(m_handle));
}

bool NativeFile::Close()
{
    if (!IsOpen())
        return true;
    return ::CloseHandle(Handle(std::exchange(m_handle, kClosed))) != 0;
}

void NativeFile::CloseAndRemove(const std::string&)
{
    if (!IsOpen())
        return;
    // The handle was opened with DELETE access for this.
    FILE_DISPOSITION_INFO disposition{TRUE};
    ::SetFileInformationByHandle(Handle(m_handle), FileDispositionInfo, &disposition, sizeof disposition);
    Close();
}

NativeFile OpenInputFile(const std::string& path)
{
    NativeFile file;
    std::wstring wide;
    if (!ToSystemPath(path, wide))
        return file;
    // Other programs may go on reading, writing, renaming or deleting it.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    // A link is followed for reading; what it leads to must be a file on a disk.
    if (!IsDiskFile(handle, file.m_identity, false))
        file.Close();
    return file;
}

NativeFile OpenOutputFile(const std::string& path)
{
    NativeFile file;
    std::wstring wide;
    if (!ToSystemPath(path, wide))
        return file;
    // Others may read it meanwhile, but no one else may write it: a second
    // run on the same name fails with a sharing violation. A link is opened
    // as itself, and then refused.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    if (!IsDiskFile(handle, file.m_identity, true))
        file.Close();
    return file;
}

void RemoveFileIfSame(const std::string& path, const FileIdentity& identity)
{
    std::wstring wide;
    if (!ToSystemPath(path, wide))
        return;
    HANDLE handle = ::CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    FileIdentity now;
    if (IsDiskFile(handle, now, true) && now == identity) {
        // Deleted through the handle, so that it is that very file that goes.
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    }
    ::CloseHandle(handle);
}

bool IsFileNameByte(char byte)
{
    // These characters separate folders, name streams, stand for patterns or
    // are refused by the file system.
    return static_cast<unsigned char>(byte) >= 0x20 && std::string_view("\\/:*?\"<>|").find(byte) == std::string_view::npos;
}

bool IsPathSeparator(char byte)
{
    return byte == '\\' || byte == '/';
}
