// The few file operations a reduce needs. The rules of reading and testing
// are the same everywhere; how a file is opened, read, written and told apart
// from another is the platform's, one source file each.
#pragma once

#include "reduce_result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Why a file operation failed: how the run fails, and the system's error
// behind it where there is one.
struct FileFailure {
    ReduceFailure failure = ReduceFailure::None;
    std::error_code cause{};

    explicit operator bool() const { return failure != ReduceFailure::None; }
};

// Where the bytes of a run come from: a file, or memory in tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; returns how many, 0 at the end, -1 on a read error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

// One file on one volume, whatever path or link leads to it. Some file
// systems give no id (0): such a file is the same as no other.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t idHigh = 0;  // ReFS ids take 128 bits
    std::uint64_t idLow = 0;

    bool IsKnown() const { return idHigh != 0 || idLow != 0; }
    bool operator==(const FileIdentity& other) const
    {
        return IsKnown() && volume == other.volume && idHigh == other.idHigh && idLow == other.idLow;
    }
};

// Owns one input file, open for reading.
class NativeFile : public ByteSource {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    ~NativeFile() override;

    bool IsOpen() const { return m_handle != kClosed; }
    const FileIdentity& Identity() const { return m_identity; }
    // Its size when it was opened.
    std::uint64_t Size() const { return m_size; }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override;
    // Reads up to `size` bytes from `offset`, without moving where Read goes on.
    std::ptrdiff_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size);
    void Close();
    // The system's error of the last read that failed.
    const std::error_code& Error() const { return m_error; }

private:
    friend NativeFile OpenInputFile(const std::string& path, FileFailure& failure);
    static constexpr std::intptr_t kClosed = -1;

    std::intptr_t m_handle = kClosed;  // a file descriptor or a HANDLE
    FileIdentity m_identity;
    std::uint64_t m_size = 0;
    std::error_code m_error;
};

// Opens an existing regular file for reading, also through links, and lets
// other programs go on reading and writing it. Anything that is not a
// regular file (a folder, a pipe, a device) fails at once, without waiting,
// and `failure` says why.
NativeFile OpenInputFile(const std::string& path, FileFailure& failure);

// The file `path` leads to, also through links; unknown when there is none.
FileIdentity IdentifyFile(const std::string& path);

// Whether a result may be put at `path`: no failure when nothing stands there
// or a regular file that this user may write, which is not the input. A
// symbolic link or junction is never replaced, so that a link the user made
// stays; nor is a folder, a pipe, a device, a file marked read-only (by its
// mode or attribute, whoever runs the program) or one this user may not
// write. On POSIX systems the folder must let this user write in it too.
FileFailure CheckOutputName(const std::string& path, const FileIdentity& input);

// The file a result is written into, in the output's folder, until it is
// published at the output's name in one step. Unpublished, it goes when this
// object does, and where the system allows, also when the process is killed:
// it has no name on Linux (O_TMPFILE), and is marked for deletion on Windows.
// Elsewhere it has a hidden name that says what it is.
class ResultFile {
public:
    ResultFile() = default;
    ResultFile(ResultFile&& other) noexcept;
    ResultFile& operator=(ResultFile&& other) noexcept;
    ~ResultFile();

    bool IsOpen() const { return m_handle != kClosed; }
    // False, with Error() saying why, when not every byte was written.
    bool WriteAll(std::string_view bytes);
    const std::error_code& Error() const { return m_error; }
    // Closes the file and puts it at the output's name, replacing what stands
    // there, after CheckOutputName has passed again; the file is gone on any
    // failure, which says why.
    FileFailure Publish(const FileIdentity& input);

private:
    friend ResultFile CreateResultFile(const std::string& path, std::error_code& error);
    static constexpr std::intptr_t kClosed = -1;

    // Removes the unpublished file.
    void Discard();

    std::intptr_t m_handle = kClosed;  // a file descriptor or a HANDLE
    std::string m_path;                // the output's name
    std::string m_partName;            // the hidden name it has meanwhile, where it has one
    std::error_code m_error;
};

ResultFile CreateResultFile(const std::string& path, std::error_code& error);

// A new hidden name beside `path` for its unfinished result, which says what
// it is: ".plans_30%_.txt.unfinished-" and 16 random hexadecimal digits (of a
// very long name, its first 200 bytes).
std::string UnfinishedNameFor(const std::string& path);
// Whether `name`, a name in the folder of `path`, is one UnfinishedNameFor
// gives for it.
bool IsUnfinishedNameOf(std::string_view name, const std::string& path);
// Removes the unfinished results of earlier runs for `path` that no running
// program holds: those of runs that were killed, or failed to remove them.
// Returns the names it removed, each with its folder as `path` has it.
std::vector<std::string> RemoveUnfinishedLeftovers(const std::string& path);

// The system's own words for an error, in UTF-8.
std::string CauseText(const std::error_code& cause);

// Whether the byte may stand in one component of a file name as it is.
bool IsFileNameByte(char byte);
bool IsPathSeparator(char byte);
// Where the last component of a path, its file's own name, begins.
std::size_t FileNameStart(std::string_view path);
