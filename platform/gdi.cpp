// What drawing decides the same way on every backend.
#include "gdi.h"

#include "constants.h"
#include "font_size.h"
#include "path_ellipsis.h"

#include <string>
#include <utility>

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName)
{
    if (m_font)
        return FALSE;
    m_font = NewFont(PointFontPixelHeight(nPointSize, ScreenDotsPerInch()), lpszFaceName);
    return m_font != nullptr;
}

CDC::CDC() : m_context(NewContext()) {}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->GetObject())
        return nullptr;
    UseFont(*font->GetObject());
    return std::exchange(m_selected, font);
}

int CDC::DrawText(LPCTSTR text, const RECT& rect, UINT format)
{
    std::string shown(text);
    if (format & DT_PATH_ELLIPSIS) {
        shown = ShortenPathToWidth(shown, rect.right - rect.left,
                                   [this](std::string_view part) { return TextWidth(std::string(part).c_str()); });
    }
    return TextOut(rect.left, rect.top, shown.c_str()) ? rect.bottom - rect.top : 0;
}
