#include "file_access.h"
#include "wide_text.h"
#include "windows_paths.h"

#include "windows_api.h"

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

// Reads what was opened, where it is a file or a folder on a disk: a device
// or a pipe is neither read nor written.
bool ReadDiskInfo(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info)
{
    return ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info);
}

std::error_code LastError()
{
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

}  // namespace

std::ptrdiff_t NativeFile::Read(char* buffer, std::size_t size)
{
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
    if (!::ReadFile(Handle(m_handle), buffer, wanted, &count, nullptr)) {
        m_error = LastError();
        return -1;
    }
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
    if (!read)
        m_error = LastError();
    if (!::SetFilePointerEx(Handle(m_handle), position, nullptr, FILE_BEGIN) || !read)
        return -1;
    return static_cast<std::ptrdiff_t>(count);
}

void NativeFile::Close()
{
    if (IsOpen())
        ::CloseHandle(Handle(std::exchange(m_handle, kClosed)));
}

NativeFile OpenInputFile(const std::string& path, FileFailure& failure)
{
    NativeFile file;
    std::wstring wide;
    if (!ToSystemPath(path, wide)) {
        failure = FileFailure{ReduceFailure::CannotReadInput, std::error_code(ERROR_INVALID_NAME, std::system_category())};
        return file;
    }
    // Other programs may go on reading, writing, renaming or deleting it; a
    // folder opens too, to be told apart.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = FileFailure{ReduceFailure::CannotReadInput, LastError()};
        return file;
    }
    file.m_handle = reinterpret_cast<std::intptr_t>(handle);
    // A link is followed for reading; what it leads to must be a file on a disk.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!ReadDiskInfo(handle, info))
        failure = FileFailure{ReduceFailure::InputIsNotAFile};
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        failure = FileFailure{ReduceFailure::InputIsFolder};
    else
        file.m_identity = IdentityOf(handle, info);
    file.m_size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (failure)
        file.Close();
    return file;
}

FileIdentity IdentifyFile(const std::string& path)
{
    std::wstring wide;
    if (!ToSystemPath(path, wide))
        return {};
    HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FileIdentity identity;
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(handle, &info))
            identity = IdentityOf(handle, info);
        ::CloseHandle(handle);
    }
    return identity;
}

FileFailure CheckOutputName(const std::string& path, const FileIdentity& input)
{
    std::wstring wide;
    if (!ToSystemPath(path, wide))
        return FileFailure{ReduceFailure::CannotWriteOutput, std::error_code(ERROR_INVALID_NAME, std::system_category())};
    // A link or junction is opened as itself, a folder too, so that either is refused.
    HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? FileFailure{}
                                                        : FileFailure{ReduceFailure::CannotWriteOutput, LastError()};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ReadDiskInfo(handle, info);
    FileFailure failure;
    if (known && IsLinkReparseTag(ReparseTagOf(handle, info.dwFileAttributes)))
        failure = FileFailure{ReduceFailure::OutputIsLink};
    else if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        failure = FileFailure{ReduceFailure::OutputIsNotAFile};
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        failure = FileFailure{ReduceFailure::OutputIsReadOnly};
    else if (IdentityOf(handle, info) == input)
        failure = FileFailure{ReduceFailure::OutputIsInput};
    ::CloseHandle(handle);
    return failure;
}

ResultFile CreateResultFile(const std::string& path, std::error_code& error)
{
    ResultFile file;
    for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
        std::wstring wide;
        const std::string name = UnfinishedNameFor(path);
        if (!ToSystemPath(name, wide)) {
            error = std::error_code(ERROR_INVALID_NAME, std::system_category());
            return file;
        }
        // Others may read it meanwhile, but no one else may write it.
        HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = LastError();
            if (::GetLastError() != ERROR_FILE_EXISTS)
                return file;
            continue;
        }
        file.m_handle = reinterpret_cast<std::intptr_t>(handle);
        file.m_path = path;
        file.m_partName = name;
        // Marked for deletion until it is published, so that the system
        // removes it however the program ends: End task, a shutdown, a crash.
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    }
    return file;
}

bool ResultFile::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
        if (!::WriteFile(Handle(m_handle), bytes.data(), wanted, &written, nullptr) || written == 0) {
            m_error = written == 0 && ::GetLastError() == ERROR_SUCCESS ? std::error_code(ERROR_DISK_FULL, std::system_category())
                                                                        : LastError();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

FileFailure ResultFile::Publish(const FileIdentity& input)
{
    if (!IsOpen())
        return FileFailure{ReduceFailure::CannotWriteOutput, std::error_code(ERROR_INVALID_HANDLE, std::system_category())};
    const auto fail = [this](FileFailure failure) {
        Discard();
        return failure;
    };
    // The result shows like any other file, and stays when closed.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    FILE_DISPOSITION_INFO keep{FALSE};
    if (!::SetFileInformationByHandle(Handle(m_handle), FileBasicInfo, &basic, sizeof basic)
        || !::SetFileInformationByHandle(Handle(m_handle), FileDispositionInfo, &keep, sizeof keep))
        return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    if (!::CloseHandle(Handle(std::exchange(m_handle, kClosed))))
        return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    if (const FileFailure refused = CheckOutputName(m_path, input))
        return fail(refused);
    std::wstring from;
    std::wstring to;
    if (!ToSystemPath(m_partName, from) || !ToSystemPath(m_path, to)
        || !::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    m_partName.clear();
    return {};
}

void ResultFile::Discard()
{
    if (IsOpen()) {
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(Handle(m_handle), FileDispositionInfo, &disposition, sizeof disposition);
        ::CloseHandle(Handle(std::exchange(m_handle, kClosed)));
    }
    std::wstring wide;
    if (!m_partName.empty() && ToSystemPath(std::exchange(m_partName, {}), wide))
        ::DeleteFileW(wide.c_str());
}

std::vector<std::string> RemoveUnfinishedLeftovers(const std::string& path)
{
    std::vector<std::string> removed;
    const std::string folder = path.substr(0, FileNameStart(path));
    std::wstring pattern;
    if (!ToSystemPath((folder.empty() ? "." : folder) + "\\*", pattern))
        return removed;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return removed;
    do {
        const std::string name = NarrowFromSystem(found.cFileName);
        std::wstring wide;
        // A running program's unfinished result is open without leave to
        // delete it, and marked for deletion: only the unheld ones go.
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            && IsUnfinishedNameOf(name, path) && ToSystemPath(folder + name, wide) && ::DeleteFileW(wide.c_str()))
            removed.push_back(folder + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

std::string CauseText(const std::error_code& cause)
{
    if (cause.category() != std::system_category())
        return cause.message();
    // In the user's language, whatever the ANSI code page.
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, static_cast<DWORD>(cause.value()), 0, reinterpret_cast<wchar_t*>(&text), 0,
                                          nullptr);
    std::wstring message(text ? text : L"", length);
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? cause.message() : NarrowFromSystem(message);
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
