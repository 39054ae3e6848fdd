/*
 * Implements drawing and text for the device-context types. A CPaintDC borrows the QPainter that
 * the client's paint event lends to the window's WindowPeer during WM_PAINT. Outside a paint the
 * context has no painter, so fills and text draw nothing, while measuring still works against Qt's
 * default device. Fonts are wrapped as FontObject and applied to the painter only when text is
 * drawn or measured.
 */
#include "qt_backend.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

int ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when Qt reports no primary screen; otherwise the logical vertical DPI is
    // rounded to the nearest integer.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

void FontObjectDeleter::operator()(FontObject* font) const
{
    delete font;
}

void DeviceContextDeleter::operator()(DeviceContext* context) const
{
    delete context;
}

FontObjectPtr CFont::NewFont(int pixelHeight, LPCTSTR faceName)
{
    QFont font(ToQString(faceName));
    font.setPixelSize(pixelHeight);
    return FontObjectPtr(new FontObject{font});
}

std::unique_ptr<DeviceContext, DeviceContextDeleter> CDC::NewContext()
{
    return std::unique_ptr<DeviceContext, DeviceContextDeleter>(new DeviceContext);
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    // The colour is remembered even without a painter, so that a later TextOut fills behind its
    // text with it.
    m_context->background = color;
    if (m_context->painter)
        m_context->painter->fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                                     ToQColor(color));
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text)
{
    QPainter* painter = m_context->painter;
    if (!painter)
        return FALSE;
    const FontObject* font = SelectedFont();
    painter->setFont(font ? font->font : QFont());
    // Measured on the painter's own device, so width and height match what is drawn.
    const QFontMetrics metrics(painter->font(), painter->device());
    const QString string = ToQString(text);
    // An opaque box as wide and tall as the text is painted in the last fill colour first. Drawing
    // the baseline at y plus ascent makes y the top of the text; for example, ascent 12 at y 10
    // puts the baseline at 22.
    painter->fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()),
                      ToQColor(m_context->background));
    painter->setPen(Qt::black);
    painter->drawText(x, y + metrics.ascent(), string);
    return TRUE;
}

int CDC::TextWidth(LPCTSTR text) const
{
    const FontObject* font = SelectedFont();
    const QPainter* painter = m_context->painter;
    // With no painter the metrics use Qt's default device, so measuring outside a paint still
    // gives a result.
    const QFontMetrics metrics(font ? font->font : QFont(), painter ? painter->device() : nullptr);
    return metrics.horizontalAdvance(ToQString(text));
}

int CDC::TextHeight() const
{
    const FontObject* font = SelectedFont();
    const QPainter* painter = m_context->painter;
    return QFontMetrics(font ? font->font : QFont(), painter ? painter->device() : nullptr).height();
}

// The painter takes the selected font when text is drawn.
void CDC::UseFont(const FontObject&) {}

CPaintDC::CPaintDC(CWnd* wnd)
{
    WindowPeer* peer = wnd ? wnd->GetPeer() : nullptr;
    // A window with no peer, or one not being painted right now, leaves the context without a
    // painter and without a default font.
    if (!peer || !peer->painter)
        return;
    m_context->painter = peer->painter;
    const QWidget* surface = peer->Client();
    // The default font is the client surface's font, so text drawn with no selected font looks
    // like the window's own.
    m_defaultFont.Attach(FontObjectPtr(new FontObject{surface ? surface->font() : QFont()}));
}
