// The lock that says the programs of one installation are running: Orvanta
// and orvanta-reduce hold it while they run, and the installer and the
// uninstaller refuse to replace or remove files in use while it is held. It
// is named after the programs' folder as the file system knows it, so that
// every path to the folder (another drive letter, a doubled backslash, a
// short name) gives the same lock, and a copy of the programs elsewhere
// neither blocks nor is blocked.
#pragma once

#include "windows_api.h"

#include <string>

// The lock's name for a folder: the prefix, then the serial number of the
// folder's volume and the folder's file index, in upper-case hexadecimal of
// 8 and 16 digits, each after a ".". The installer builds the same name
// from its installation folder.
std::wstring InstallationLockName(const std::wstring& prefix, DWORD volumeSerial, DWORD indexHigh, DWORD indexLow);
// The lock's name for the folder `folder` leads to; empty when the folder
// cannot be opened.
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
