// Bad inputs that Windows has: read-only files, characters that file names
// cannot hold or that mean something else there, and files other programs
// hold open.
#include "bad_input_support.h"
#include "wide_text.h"
#include "windows_paths.h"

#include "windows_api.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const BadInput kWindowsBadInputs[] = {
    {"output is a read-only file",
     [](const ScratchDirectory& d) {
         d.Write("plans_30%_.txt", "an earlier result\r\n");
         fs::permissions(d.PathOf("plans_30%_.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return d.Write("plans.txt", ManyPlans(3));
     },
     false},
    {"airport names a stream of another file",
     [](const ScratchDirectory& d) {
         d.Write("plans_30%_ED", "another file\r\n");
         return d.Write("plans.txt", ManyPlans(3));
     },
     false, "ED:F"},
    {"airport holds a backslash", [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("plans_30%_ED"));
         return d.Write("plans.txt", ManyPlans(3));
     },
     false, "ED\\F"},
};

TEST(BadInput, EndsTruthfullyAndLosesNothingOnWindows)
{
    ExpectEachEndsTruthfully(kWindowsBadInputs);
}

TEST(BadInput, CharactersWindowsNamesCannotHoldAreRefused)
{
    for (const char refused : std::string_view("\\/:*?\"<>|\x01\x1F")) {
        SCOPED_TRACE(testing::Message() << "character " << static_cast<int>(refused));
        ScratchDirectory dir;
        const std::string input = dir.Write("plans.txt", ManyPlans(3));
        const auto before = Snapshot(dir.PathOf(""));
        EXPECT_FALSE(ReduceFlightPlanFile(input, MakeReduceParameters("30", std::string("E") + refused, "#")).Succeeded());
        EXPECT_FALSE(ReduceFlightPlanFile(input, MakeReduceParameters(std::string("3") + refused, "#", "#")).Succeeded());
        EXPECT_EQ(Snapshot(dir.PathOf("")), before);
    }
}

// Holds a file open the way another program may.
class HeldFile {
public:
    HeldFile(const std::string& path, DWORD access, DWORD share)
        : m_handle(::CreateFileW(fs::path(path).wstring().c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { ::CloseHandle(m_handle); }
    bool IsHeld() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

TEST(BadInput, OutputThatAnotherProgramWritesIsLeftAlone)
{
    ScratchDirectory dir;
    const std::string input = dir.Write("plans.txt", ManyPlans(3));
    const std::string output = dir.Write("plans_30%_.txt", "being written by another run\r\n");
    {
        const HeldFile other(output, GENERIC_WRITE, FILE_SHARE_READ);
        ASSERT_TRUE(other.IsHeld());
        EXPECT_FALSE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#")).Succeeded());
        EXPECT_EQ(ScratchDirectory::Read(output), "being written by another run\r\n");
    }
    EXPECT_TRUE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#")).Succeeded());
    EXPECT_EQ(ScratchDirectory::Read(output), ManyPlans(3));
}

TEST(BadInput, InputThatAnotherProgramHoldsOpenIsStillRead)
{
    ScratchDirectory dir;
    const std::string input = dir.Write("plans.txt", ManyPlans(3));
    const HeldFile other(input, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(other.IsHeld());
    EXPECT_TRUE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#")).Succeeded());
    EXPECT_EQ(ScratchDirectory::Read(dir.PathOf("plans_30%_.txt")), ManyPlans(3));
}

TEST(WindowsPaths, OnlyLinksAmongReparsePointsAreRefusedAtTheOutput)
{
    const struct {
        const char* name;
        ULONG tag;
        bool refused;
    } cases[] = {
        {"symbolic link", 0xA000000C, true},
        {"junction or mount point", 0xA0000003, true},
        {"WSL symbolic link", 0xA000001D, true},
        {"global reparse", 0xA0000019, true},
        {"OneDrive", 0x80000021, false},
        {"cloud files", 0x9000001A, false},
        {"cloud files, first of the variants", 0x9000101A, false},
        {"cloud files, last of the variants", 0x9000F01A, false},
        {"deduplicated", 0x80000013, false},
        {"compressed by WOF", 0x80000017, false},
        {"app execution alias", 0x8000001B, false},
        {"hierarchical storage", 0xC0000004, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLinkReparseTag(c.tag), c.refused);
    }
}

TEST(WindowsPaths, EveryPathBecomesAbsoluteWithTheLongPathPrefix)
{
    wchar_t before[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\windows"));
    const struct {
        const wchar_t* path;
        const wchar_t* system;
    } cases[] = {
        {LR"(C:\Traffic\plans.txt)", LR"(\\?\C:\Traffic\plans.txt)"},
        {LR"(C:/Traffic/../Traffic/./plans.txt)", LR"(\\?\C:\Traffic\plans.txt)"},
        {LR"(\\server\share\plans.txt)", LR"(\\?\UNC\server\share\plans.txt)"},
        {LR"(\\?\C:\Traffic\plans.txt)", LR"(\\?\C:\Traffic\plans.txt)"},
        {LR"(plans.txt)", LR"(\\?\C:\windows\plans.txt)"},
        {LR"(..\plans.txt)", LR"(\\?\C:\plans.txt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << fs::path(c.path).string());
        EXPECT_EQ(ExtendedLengthPath(c.path), std::wstring(c.system));
    }
    ::SetCurrentDirectoryW(before);
}

TEST(WindowsPaths, NamesThatAreNoValidUtf16AreReadAndWritten)
{
    // NTFS takes a surrogate without its partner in a name; the open-file
    // dialog hands such a name over as it is.
    ScratchDirectory dir;
    const std::wstring folder = fs::path(dir.PathOf("")).wstring();
    const std::wstring stem = folder + L"\\pl" + wchar_t(0xD83D) + L"ne";
    {
        HANDLE file = ::CreateFileW((stem + L".txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "this system cannot name a file so (Wine cannot): see the release checklist";
        const std::string plans = ManyPlans(3);
        DWORD written = 0;
        ::WriteFile(file, plans.data(), static_cast<DWORD>(plans.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    const ReduceResult result =
        ReduceFlightPlanFile(NarrowFromSystem(stem + L".txt"), MakeReduceParameters("30", "#", "#"));
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(WidenToSystem(result.outputFileName), stem + L"_30%_.txt");
    EXPECT_NE(::GetFileAttributesW((stem + L"_30%_.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(WindowsPaths, PathsPastTheOldLimitAreReadAndWritten)
{
    ScratchDirectory dir;
    // Made through the prefix, which every Windows takes for long paths.
    std::wstring folder = ExtendedLengthPath(fs::path(dir.PathOf("")).wstring());
    while (folder.ends_with(L'\\'))
        folder.pop_back();
    const std::size_t base = folder.size();
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(60, L'f');
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    const std::wstring inputWide = folder + L"\\plans.txt";
    {
        HANDLE file = ::CreateFileW(inputWide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string plans = ManyPlans(3);
        DWORD written = 0;
        ::WriteFile(file, plans.data(), static_cast<DWORD>(plans.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    // Handed over as the open-file dialog gives it: without the prefix.
    const std::string input = fs::path(inputWide.substr(4)).string();
    ASSERT_GT(input.size(), 300u);
    const ReduceResult result = ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#"));
    EXPECT_TRUE(result.Succeeded());
    const std::wstring output = folder + L"\\plans_30%_.txt";
    EXPECT_NE(::GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);
    for (const std::wstring& file : {output, inputWide})
        ::DeleteFileW(file.c_str());
    while (folder.size() > base) {
        ::RemoveDirectoryW(folder.c_str());
        folder.erase(folder.rfind(L'\\'));
    }
}

}  // namespace
