// Drawing: fonts, device contexts and the paint context of WM_PAINT.
#pragma once

#include "types.h"

#include <memory>

class CWnd;

// The screen's logical resolution, in dots per inch, as the backend knows it.
int ScreenDotsPerInch();
struct FontObject;
struct DeviceContext;

// Each backend says what its fonts and contexts are, and how they are let go.
struct FontObjectDeleter {
    void operator()(FontObject* font) const;
};
struct DeviceContextDeleter {
    void operator()(DeviceContext* context) const;
};
using FontObjectPtr = std::unique_ptr<FontObject, FontObjectDeleter>;

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // pointSize in tenths of a point, converted at the screen's logical
    // resolution. A CFont holds one font for its life, as in MFC.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName);

    FontObject* GetObject() const { return m_font.get(); }
    void Attach(FontObjectPtr font) { m_font = std::move(font); }

private:
    // The backend's font of that height and face, or null.
    static FontObjectPtr NewFont(int pixelHeight, LPCTSTR faceName);

    FontObjectPtr m_font;
};

class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Fills the rectangle and makes the colour the text background colour.
    void FillSolidRect(const RECT& rect, COLORREF color);
    // Paints the text with its cell's top-left corner at (x, y), on an opaque
    // box of the background colour.
    BOOL TextOut(int x, int y, LPCTSTR text);
    // Paints the text from the rectangle's top-left corner, as TextOut does,
    // and returns the height it took. On one line, unless DT_WORDBREAK breaks
    // it into lines as wide as the rectangle (text_layout.h). With
    // DT_PATH_ELLIPSIS a path too wide for the rectangle loses folders in
    // the middle, so that its file name stays readable; with DT_WORDBREAK
    // too, the folders stand on the first line and the name, whole, on the
    // lines after it.
    int DrawText(LPCTSTR text, const RECT& rect, UINT format);
    // Selects the font for later text and returns the one selected before;
    // at first that is the context's own default font. A CFont without a
    // font changes nothing and gives null, as in MFC.
    CFont* SelectObject(CFont* font);

protected:
    CDC();
    // How wide the text is painted in the selected font, and how far apart
    // its lines are, in pixels.
    int TextWidth(LPCTSTR text) const;
    int TextHeight() const;
    const FontObject* SelectedFont() const { return m_selected ? m_selected->GetObject() : nullptr; }

    std::unique_ptr<DeviceContext, DeviceContextDeleter> m_context;
    CFont m_defaultFont;  // the context's own font, selected before any other
    CFont* m_selected = &m_defaultFont;

private:
    // A fresh backend context that draws nowhere yet.
    static std::unique_ptr<DeviceContext, DeviceContextDeleter> NewContext();
    // Makes the backend draw later text in the font.
    void UseFont(const FontObject& font);
};

// The device context of one WM_PAINT: valid only inside the paint handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
};
