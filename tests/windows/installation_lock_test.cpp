// The lock of one installation: the same for every path to its folder,
// another for any other folder, and a name the system takes.
#include "installation_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(InstallationLock, NameCarriesTheVolumeAndTheFileIndex)
{
    EXPECT_EQ(InstallationLockName(L"Orvanta.Running", 0x1234ABCD, 0x5, 0xFFFFFFFF), L"Orvanta.Running.1234ABCD.00000005FFFFFFFF");
    EXPECT_EQ(InstallationLockName(L"P", 0, 0, 0), L"P.00000000.0000000000000000");
}

TEST(InstallationLock, OneNamePerFolderWhateverPathLeadsThere)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"Orvanta lock J\u00fcrgen";
    std::filesystem::create_directories(folder / L"inner");
    const std::wstring name = InstallationLockName(L"Orvanta.Running", folder.wstring());
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.find(L'\\'), std::wstring::npos);
    std::wstring upper = folder.wstring();
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const std::wstring& spelling : {upper, folder.wstring() + L"\\", folder.wstring() + L"\\inner\\..",
                                         std::wstring(L"\\\\?\\") + folder.wstring()}) {
        EXPECT_EQ(InstallationLockName(L"Orvanta.Running", spelling), name) << testing::PrintToString(spelling);
    }
    EXPECT_NE(InstallationLockName(L"Orvanta.Running", (folder / L"inner").wstring()), name);
    EXPECT_EQ(InstallationLockName(L"Orvanta.Running", (folder / L"missing").wstring()), L"");
    std::filesystem::remove_all(folder);
}

}  // namespace
