#include "installation_lock.h"

#include "orvanta_version.h"

#include <algorithm>
#include <vector>

std::wstring InstallationLockName(const std::wstring& prefix, const std::wstring& folder)
{
    std::wstring name = folder;
    if (const DWORD size = ::GetLongPathNameW(folder.c_str(), nullptr, 0); size > 0) {
        std::wstring longName(size, L'\0');
        const DWORD length = ::GetLongPathNameW(folder.c_str(), longName.data(), size);
        if (length > 0 && length < size)
            name = longName.substr(0, length);
    }
    std::replace(name.begin(), name.end(), L'\\', L'/');
    if (!name.empty())
        ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return prefix + L"." + name;
}

InstallationLock::InstallationLock()
{
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    folder.erase(std::min(folder.size(), folder.find_last_of(L'\\')));
    const std::string prefix = ORVANTA_RUNNING_MUTEX;
    m_mutex = ::CreateMutexW(nullptr, FALSE, InstallationLockName(std::wstring(prefix.begin(), prefix.end()), folder).c_str());
}

InstallationLock::~InstallationLock()
{
    if (m_mutex)
        ::CloseHandle(m_mutex);
}
