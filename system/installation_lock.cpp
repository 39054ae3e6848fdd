#include "installation_lock.h"

#include "orvanta_version.h"

#include <algorithm>
#include <cwchar>
#include <vector>

std::wstring InstallationLockName(const std::wstring& prefix, DWORD volumeSerial, DWORD indexHigh, DWORD indexLow)
{
    wchar_t identity[32];
    std::swprintf(identity, std::size(identity), L".%08lX.%08lX%08lX", static_cast<unsigned long>(volumeSerial),
                  static_cast<unsigned long>(indexHigh), static_cast<unsigned long>(indexLow));
    return prefix + identity;
}

std::wstring InstallationLockName(const std::wstring& prefix, const std::wstring& folder)
{
    HANDLE handle = ::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    return known ? InstallationLockName(prefix, info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow)
                 : std::wstring();
}

InstallationLock::InstallationLock()
{
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    folder.erase(std::min(folder.size(), folder.find_last_of(L'\\')));
    const std::string prefix = ORVANTA_RUNNING_MUTEX;
    const std::wstring name = InstallationLockName(std::wstring(prefix.begin(), prefix.end()), folder);
    if (!name.empty())
        m_mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
}

InstallationLock::~InstallationLock()
{
    if (m_mutex)
        ::CloseHandle(m_mutex);
}
