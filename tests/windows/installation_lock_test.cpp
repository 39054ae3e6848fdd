// The lock of one installation: the same for every spelling of its folder,
// another for any other folder, and a name the system takes.
#include "installation_lock.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallationLock, OneNamePerFolderWhateverItsSpelling)
{
    const std::wstring folder = L"C:\\Users\\J\u00fcrgen\\AppData\\Local\\Programs\\Orvanta";
    const std::wstring name = InstallationLockName(L"Orvanta.Running", folder);
    EXPECT_EQ(name, L"Orvanta.Running.C:/USERS/J\u00dcRGEN/APPDATA/LOCAL/PROGRAMS/ORVANTA");
    EXPECT_EQ(InstallationLockName(L"Orvanta.Running", L"c:\\users\\j\u00fcrgen\\appdata\\local\\programs\\orvanta"), name);
    EXPECT_NE(InstallationLockName(L"Orvanta.Running", L"D:\\Tools\\Orvanta"), name);
    EXPECT_EQ(name.find(L'\\'), std::wstring::npos);
}

}  // namespace
