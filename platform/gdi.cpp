// What drawing decides the same way on every backend.
#include "gdi.h"

#include "constants.h"
#include "font_size.h"
#include "text_layout.h"

#include <string>
#include <utility>
#include <vector>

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
    const int width = rect.right - rect.left;
    const auto widthOf = [this](std::string_view part) { return TextWidth(std::string(part).c_str()); };
    std::vector<std::string> lines{text};
    if (format & DT_WORDBREAK)
        lines = format & DT_PATH_ELLIPSIS ? LayOutPath(text, width, widthOf) : WrapToWidth(text, width, widthOf);
    else if (format & DT_PATH_ELLIPSIS)
        lines.front() = ShortenPathToWidth(text, width, widthOf);
    const int lineHeight = TextHeight();
    int y = rect.top;
    for (const std::string& line : lines) {
        TextOut(rect.left, y, line.c_str());
        y += lineHeight;
    }
    return y - rect.top;
}
