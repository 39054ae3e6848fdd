// The lock that says the programs of one installation are running: Orvanta
// and orvanta-reduce hold it while they run, and the installer and the
// uninstaller refuse to replace or remove files in use while it is held. It
// is named after the programs' folder, so that a copy of the programs
// elsewhere neither blocks nor is blocked.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

// The lock's name for programs in `folder`: the prefix, then the folder's
// long path with its letters upper-cased as the system does it (CharUpperW)
// and "\" written as "/", which such names cannot hold. The installer builds
// the same name from its installation folder.
std::wstring InstallationLockName(const std::wstring& prefix, const std::wstring& folder);

// Holds the lock of the folder this program runs from, for its lifetime.
class InstallationLock {
public:
    InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;
    ~InstallationLock();

private:
    HANDLE m_mutex = nullptr;
};
