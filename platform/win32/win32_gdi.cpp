#include "win32_backend.h"

#include <cwchar>
#include <utility>

namespace {

// The screen's device context, for as long as it is needed.
class ScreenDC {
public:
    ScreenDC() : m_dc(::GetDC(nullptr)) {}
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    ~ScreenDC() { ::ReleaseDC(nullptr, m_dc); }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace

void FontObjectDeleter::operator()(FontObject* font) const
{
    delete font;
}

void DeviceContextDeleter::operator()(DeviceContext* context) const
{
    delete context;
}

int ScreenDotsPerInch()
{
    return ::GetDeviceCaps(ScreenDC().Get(), LOGPIXELSY);
}

FontObjectPtr CFont::NewFont(int pixelHeight, LPCTSTR faceName)
{
    LOGFONTW description{};
    // Negative: the height of the characters, without the cell's leading.
    description.lfHeight = -pixelHeight;
    description.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Widen(faceName);
    std::wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirectW(&description);
    return font ? FontObjectPtr(new FontObject(font, true)) : nullptr;
}

std::unique_ptr<DeviceContext, DeviceContextDeleter> CDC::NewContext()
{
    return std::unique_ptr<DeviceContext, DeviceContextDeleter>(new DeviceContext);
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (!m_context->dc)
        return;
    ::SetBkColor(m_context->dc, color);
    ::ExtTextOutW(m_context->dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text)
{
    if (!m_context->dc)
        return FALSE;
    const std::wstring wide = Widen(text);
    return ::TextOutW(m_context->dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

int CDC::TextWidth(LPCTSTR text) const
{
    const std::wstring wide = Widen(text);
    SIZE size{};
    if (!m_context->dc || !::GetTextExtentPoint32W(m_context->dc, wide.c_str(), static_cast<int>(wide.size()), &size))
        return 0;
    return size.cx;
}

int CDC::TextHeight() const
{
    TEXTMETRICW metrics{};
    return m_context->dc && ::GetTextMetricsW(m_context->dc, &metrics) ? metrics.tmHeight : 0;
}

void CDC::UseFont(const FontObject& font)
{
    if (m_context->dc)
        ::SelectObject(m_context->dc, font.font);
}

CPaintDC::CPaintDC(CWnd* wnd)
{
    WindowPeer* peer = wnd ? wnd->GetPeer() : nullptr;
    if (!peer)
        return;
    m_context->dc = ::BeginPaint(peer->hwnd, &m_context->paint);
    m_context->paintedWindow = peer->hwnd;
    auto ownFont = static_cast<HFONT>(::GetCurrentObject(m_context->dc, OBJ_FONT));
    m_context->originalFont = ownFont;
    m_defaultFont.Attach(FontObjectPtr(new FontObject(ownFont, false)));
}
