#include "file_access.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int Descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

FileIdentity IdentityOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), 0, static_cast<std::uint64_t>(info.st_ino)};
}

// The folder part of a path, which a result is written in.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

// Repeats a read that a signal interrupted; the error of one that failed is
// kept in `error`.
template <typename Read>
std::ptrdiff_t ReadRepeatingInterrupted(std::error_code& error, Read read)
{
    for (;;) {
        const ssize_t count = read();
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            error = LastError();
            return -1;
        }
    }
}

// Tries new part names until one is free.
template <typename Create>
bool WithFreePartName(const std::string& path, std::string& partName, Create create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        partName = UnfinishedNameFor(path);
        if (create(partName))
            return true;
        if (errno != EEXIST)
            break;
    }
    partName.clear();
    return false;
}

}  // namespace

std::ptrdiff_t NativeFile::Read(char* buffer, std::size_t size)
{
    return ReadRepeatingInterrupted(m_error, [&] { return ::read(Descriptor(m_handle), buffer, size); });
}

std::ptrdiff_t NativeFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size)
{
    return ReadRepeatingInterrupted(
        m_error, [&] { return ::pread(Descriptor(m_handle), buffer, size, static_cast<off_t>(offset)); });
}

void NativeFile::Close()
{
    if (IsOpen())
        ::close(Descriptor(std::exchange(m_handle, kClosed)));
}

NativeFile OpenInputFile(const std::string& path, FileFailure& failure)
{
    NativeFile file;
    if (path.find('\0') != std::string::npos) {
        failure = FileFailure{ReduceFailure::CannotReadInput, std::make_error_code(std::errc::invalid_argument)};
        return file;
    }
    // Non-blocking, so that a named pipe without a writer cannot hold the
    // window; for a regular file the flag changes nothing.
    file.m_handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (!file.IsOpen() || ::fstat(Descriptor(file.m_handle), &info) != 0) {
        failure = FileFailure{ReduceFailure::CannotReadInput, LastError()};
        file.Close();
    } else if (!S_ISREG(info.st_mode)) {
        failure = FileFailure{S_ISDIR(info.st_mode) ? ReduceFailure::InputIsFolder : ReduceFailure::InputIsNotAFile};
        file.Close();
    } else {
        file.m_identity = IdentityOf(info);
        file.m_size = static_cast<std::uint64_t>(info.st_size);
    }
    return file;
}

FileIdentity IdentifyFile(const std::string& path)
{
    struct stat info {};
    return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0 ? IdentityOf(info) : FileIdentity{};
}

FileFailure CheckOutputName(const std::string& path, const FileIdentity& input)
{
    struct stat info {};
    if (path.find('\0') != std::string::npos)
        return FileFailure{ReduceFailure::CannotWriteOutput, std::make_error_code(std::errc::invalid_argument)};
    // A result is written in its folder first, whether or not a file stands
    // at its name yet: a dry run must meet a read-only folder as a run does.
    if (::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return FileFailure{ReduceFailure::CannotWriteOutput, LastError()};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? FileFailure{} : FileFailure{ReduceFailure::CannotWriteOutput, LastError()};
    if (S_ISLNK(info.st_mode))
        return FileFailure{ReduceFailure::OutputIsLink};
    if (!S_ISREG(info.st_mode))
        return FileFailure{ReduceFailure::OutputIsNotAFile};
    if (IdentityOf(info) == input)
        return FileFailure{ReduceFailure::OutputIsInput};
    // The mode says read-only for every user, root included, whose rights
    // would let it replace anything.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return FileFailure{ReduceFailure::OutputIsReadOnly};
    // A file the user may not write is not replaced either, though its folder would allow it.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return FileFailure{ReduceFailure::CannotWriteOutput, LastError()};
    return {};
}

ResultFile CreateResultFile(const std::string& path, std::error_code& error)
{
    ResultFile file;
    if (path.find('\0') != std::string::npos) {
        error = std::make_error_code(std::errc::invalid_argument);
        return file;
    }
    file.m_path = path;
    file.m_handle = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Kernels and file systems without unnamed files answer in several ways;
    // a missing or unwritable folder answers the same to the named file.
    if (!file.IsOpen()) {
        WithFreePartName(path, file.m_partName, [&file](const std::string& name) {
            file.m_handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
            return file.IsOpen();
        });
        if (!file.IsOpen())
            error = LastError();
    }
    // Held for as long as this program may still publish it, so that a later
    // run tells it from an unfinished result that nothing will publish.
    if (file.IsOpen())
        ::flock(Descriptor(file.m_handle), LOCK_EX | LOCK_NB);
    return file;
}

bool ResultFile::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(Descriptor(m_handle), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_error = written < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

FileFailure ResultFile::Publish(const FileIdentity& input)
{
    if (!IsOpen())
        return FileFailure{ReduceFailure::CannotWriteOutput, std::make_error_code(std::errc::bad_file_descriptor)};
    const auto fail = [this](FileFailure failure) {
        Discard();
        return failure;
    };
    const int fd = Descriptor(m_handle);
    // Some file systems (NFS) report a failed write only when the file is
    // closed, and do so at each close of it: closing a copy asks them while
    // the file stays open for its name.
    const int copy = ::dup(fd);
    if (copy < 0 || ::close(copy) != 0)
        return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    if (const FileFailure refused = CheckOutputName(m_path, input))
        return fail(refused);
    // An unnamed file where no earlier result stands gets the result's name
    // in one step, which fails if a file has taken the name meanwhile. Else
    // it gets a name only for the rename, the very next step, so that a
    // process killed meanwhile hardly ever leaves it behind. /proc names it
    // without the privilege that AT_EMPTY_PATH asks for.
    if (m_partName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const auto link = [&](const std::string& name) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                || (errno != EEXIST && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0);
        };
        if (link(m_path)) {
            ::close(Descriptor(std::exchange(m_handle, kClosed)));
            return {};
        }
        if (!WithFreePartName(m_path, m_partName, link))
            return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    }
    if (::rename(m_partName.c_str(), m_path.c_str()) != 0)
        return fail(FileFailure{ReduceFailure::CannotWriteOutput, LastError()});
    m_partName.clear();
    ::close(Descriptor(std::exchange(m_handle, kClosed)));
    return {};
}

void ResultFile::Discard()
{
    if (IsOpen())
        ::close(Descriptor(std::exchange(m_handle, kClosed)));
    if (!m_partName.empty())
        ::unlink(std::exchange(m_partName, {}).c_str());
}

std::vector<std::string> RemoveUnfinishedLeftovers(const std::string& path)
{
    std::vector<std::string> removed;
    const std::size_t nameStart = FileNameStart(path);
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = folder < 0 ? nullptr : ::fdopendir(folder);
    if (!entries) {
        if (folder >= 0)
            ::close(folder);
        return removed;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (!IsUnfinishedNameOf(name, path))
            continue;
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a regular file that no program holds, and still the one at
        // that name once this one holds it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && IdentityOf(opened) == IdentityOf(named) && ::unlinkat(folder, name.c_str(), 0) == 0)
            removed.push_back(path.substr(0, nameStart) + name);
        ::close(fd);
    }
    ::closedir(entries);
    return removed;
}

std::string CauseText(const std::error_code& cause)
{
    return cause.message();
}

bool IsFileNameByte(char byte)
{
    return byte != '/' && byte != '\0';
}

bool IsPathSeparator(char byte)
{
    return byte == '/';
}
