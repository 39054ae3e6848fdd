#include "win32_backend.h"

#include "wide_text.h"

#include <string_view>

std::wstring Widen(LPCTSTR text)
{
    return text ? WidenToSystem(text).value_or(std::wstring()) : std::wstring();
}

std::string Narrow(const std::wstring& text)
{
    return NarrowFromSystem(text);
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandleW(nullptr);
}

HWND OwnerWindow(CWnd* parent)
{
    CWnd* owner = CWnd::GetSafeOwner(parent);
    return owner && owner->GetPeer() ? owner->GetPeer()->hwnd : nullptr;
}

bool IsDialogWindow(HWND window)
{
    wchar_t name[8] = {};
    return ::GetClassNameW(window, name, 8) && std::wstring_view(name) == L"#32770";
}
