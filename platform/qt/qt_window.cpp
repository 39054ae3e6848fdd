/*
 * Binds each CWnd to Qt widgets through its WindowPeer, and stores a pointer back to the CWnd as a
 * property on the widget. Qt events (paint, close, menu actions, X11 close requests, queued posts)
 * find the CWnd through that property. Because destruction clears the property, late events then
 * reach nothing. A frame window is a QMainWindow with a ClientWidget as its central area. During
 * WM_PAINT the client's QPainter is lent to the peer and taken back afterwards. Destroying the
 * main window clears it from the application and ends the message loop. List box messages are
 * carried out on a QListWidget.
 */
#include "qt_backend.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace {

// Name of the widget property that holds the owning CWnd as a void pointer.
constexpr const char* kOwnerProperty = "afxOwner";

// The client area of a frame window: everything below the menu bar.
class ClientWidget : public QFrame {
public:
    explicit ClientWidget(QWidget* parent) : QFrame(parent)
    {
        // Tells Qt the widget paints all its own pixels, so no background is cleared before
        // paintEvent.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::ArrowCursor);
    }

protected:
    // Called when the window system asks for a repaint: WM_PAINT to the frame.
    void paintEvent(QPaintEvent*) override
    {
        // The owner is looked up on the top-level window, because the property is set on the frame
        // and not on this client widget.
        CWnd* owner = OwnerOf(window());
        QPainter painter(this);
        if (owner && owner->GetPeer()) {
            const QRect client = contentsRect();
            painter.save();
            // Clipping and translating put the handler's (0,0) at the contents rectangle's corner,
            // matching GetClientRect. A 2-pixel sunken frame, for example, puts it at widget (2,2)
            // and keeps the handler off the border.
            painter.setClipRect(client);
            painter.translate(client.topLeft());
            owner->GetPeer()->painter = &painter;
            owner->SendMessage(WM_PAINT);
            // The handler may have destroyed the window.
            if (CWnd* painted = OwnerOf(window()); painted && painted->GetPeer())
                painted->GetPeer()->painter = nullptr;
            painter.restore();
        }
        // Drawn after restore, so the border shows over whatever WM_PAINT drew, and is drawn even
        // when no CWnd owns the window.
        drawFrame(&painter);
    }
};

class FrameWidget : public QMainWindow {
protected:
    // Called for every event; a move or resize may be the window manager
    // framing the window, which tells the frame's size.
    bool event(QEvent* event) override
    {
        // The base class runs first so the widget's geometry is current when FitRequestedFrame
        // reads it.
        const bool handled = QMainWindow::event(event);
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            if (CWnd* owner = OwnerOf(this); owner && owner->GetPeer())
                FitRequestedFrame(this, *owner->GetPeer());
        }
        return handled;
    }

    // Called for the close box and the system menu's Close: WM_CLOSE.
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event stops Qt from closing the window itself; the window goes only if the
        // WM_CLOSE handler destroys it.
        event->ignore();
        if (CWnd* owner = OwnerOf(this))
            owner->SendMessage(WM_CLOSE);
    }
};

// Qt drops a close request from the window manager for a window that a
// modal dialog blocks, before any event reaches the window. On X11 the
// request is seen here first, so that closing the main window while a
// dialog runs inside it stops the dialog (and a run in it) as every other
// close does, and then closes the window.
class BlockedCloseRequests : public QAbstractNativeEventFilter {
public:
    // Both atoms are interned once; a failed lookup leaves XCB_ATOM_NONE.
    explicit BlockedCloseRequests(xcb_connection_t* connection)
        : m_protocols(Atom(connection, "WM_PROTOCOLS")), m_deleteWindow(Atom(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // The high bit of response_type marks an event sent by another client, which is how a
        // window manager sends close requests, so it is masked off before comparing.
        if (eventType != "xcb_generic_event_t"
            || (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        // Only a 32-bit WM_PROTOCOLS message whose first word is WM_DELETE_WINDOW counts as a
        // close request.
        if (request->format != 32 || request->type != m_protocols || request->data.data32[0] != m_deleteWindow)
            return false;
        CWnd* main = AfxGetMainWnd();
        const QWidget* frame = main && main->GetPeer() ? main->GetPeer()->widget.data() : nullptr;
        // An unblocked window gets its close event from Qt.
        if (frame && frame->internalWinId() == request->window && QApplication::activeModalWidget())
            main->PostMessage(WM_CLOSE);
        // Always false, so Qt still processes every event itself.
        return false;
    }

private:
    static xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        // The reply is allocated by xcb and must be released with free; a null reply is passed to
        // free as well.
        std::free(reply);
        return atom;
    }

    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

// Each action stores its command id and is parented to the menu. Its connection uses the frame as
// context, so it is dropped when the frame is deleted.
void AddMenuItems(QWidget* menu, QWidget* frame, const std::vector<MenuItemResource>& items)
{
    for (const MenuItemResource& item : items) {
        auto* action = new QAction(ToQString(item.text.c_str()), menu);
        action->setData(item.id);
        QObject::connect(action, &QAction::triggered, frame, [frame, id = item.id] { SendCommand(frame, id); });
        menu->addAction(action);
    }
}

QWidget* ClientOf(const CWnd* wnd)
{
    return wnd->GetPeer() ? wnd->GetPeer()->Client() : nullptr;
}

// wParam is read as an entry index, and valid tests it against the count taken on entry.
LRESULT ListBoxMessage(QListWidget* list, DWORD style, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = list->count();
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < count;
    switch (message) {
    case LB_ADDSTRING: {
        const QString text = ToQString(reinterpret_cast<LPCTSTR>(lParam));
        int position = count;
        // A sorted list inserts after every entry that compares less or equal, ignoring case.
        // Adding "banana" to "apple" and "Cherry" goes to position 1, and equal text lands after
        // its matches.
        if (style & LBS_SORT) {
            position = 0;
            while (position < count && QString::compare(list->item(position)->text(), text, Qt::CaseInsensitive) <= 0)
                ++position;
        }
        list->insertItem(position, text);
        return position;
    }
    case LB_GETCOUNT:
        return count;
    case LB_FINDSTRINGEXACT: {
        // From the entry after wParam on, round to it; -1 searches them all.
        const QString text = ToQString(reinterpret_cast<LPCTSTR>(lParam));
        // With 3 entries and wParam 1, the entries are checked in the order 2, 0, 1; an
        // out-of-range wParam checks 0, 1, 2. An empty list skips the loop, so no modulo by zero
        // happens.
        const int after = valid ? index : -1;
        for (int step = 1; step <= count; ++step) {
            const int at = (after + step) % count;
            if (QString::compare(list->item(at)->text(), text, Qt::CaseInsensitive) == 0)
                return at;
        }
        return LB_ERR;
    }
    case LB_SETCURSEL:
        // An index outside the list clears the selection and returns LB_ERR.
        if (!valid) {
            list->clearSelection();
            return LB_ERR;
        }
        list->setCurrentRow(index);
        // Scrolling puts the chosen entry at the top of the view.
        list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return index;
    case LB_GETCURSEL: {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.first());
    }
    case LB_GETTEXTLEN:
        // The length is in UTF-8 bytes, the same unit LB_GETTEXT copies.
        return valid ? static_cast<LRESULT>(list->item(index)->text().toUtf8().size()) : LB_ERR;
    case LB_GETTEXT: {
        if (!valid)
            return LB_ERR;
        const QByteArray text = list->item(index)->text().toUtf8();
        // The copy includes the terminating zero byte, so the caller's buffer must hold the length
        // plus one.
        std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), static_cast<std::size_t>(text.size()) + 1);
        return text.size();
    }
    default:
        return 0;
    }
}

}  // namespace

void WatchBlockedCloseRequests()
{
    // Static, so the filter is installed at most once and stays installed for the program's life.
    static std::unique_ptr<BlockedCloseRequests> filter;
    // Other platforms (offscreen, Wayland) may answer for X11 without a connection.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Installed only on the xcb platform with a live connection; elsewhere blocked close requests
    // are not watched.
    if (!filter && QGuiApplication::platformName() == "xcb" && x11 && x11->connection()) {
        filter = std::make_unique<BlockedCloseRequests>(x11->connection());
        qApp->installNativeEventFilter(filter.get());
    }
}

CWnd* OwnerOf(const QWidget* widget)
{
    // Gives null for a null widget or a widget whose property is unset or cleared.
    return widget ? static_cast<CWnd*>(widget->property(kOwnerProperty).value<void*>()) : nullptr;
}

void SetOwner(QWidget* widget, CWnd* owner)
{
    widget->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(owner)));
}

bool SendCommand(const QWidget* widget, UINT id)
{
    CWnd* owner = OwnerOf(widget);
    if (owner)
        owner->SendMessage(WM_COMMAND, id);
    // True whenever an owner was found, whatever its handler did.
    return owner != nullptr;
}

QWidget* OwnerWidget(CWnd* parent)
{
    CWnd* owner = CWnd::GetSafeOwner(parent);
    return owner && owner->GetPeer() ? owner->GetPeer()->widget.data() : nullptr;
}

void FitRequestedFrame(QWidget* widget, WindowPeer& peer)
{
    // The function retries on later move and resize events until the frame margins are known. It
    // gives up once the size differs from the last fitted size. For example, a requested 640x480
    // with margins of 4, 30, 4 and 4 gives a fitted size of 632x446.
    const QRect frame = peer.requestedFrame;
    if (!frame.isValid() || !widget->isVisible() || !widget->windowHandle())
        return;
    // A size other than the one last set means something else resized the window, so the request
    // is dropped.
    if (peer.fittedSize.isValid() && widget->size() != peer.fittedSize) {
        peer.requestedFrame = QRect();
        return;
    }
    const QMargins margins = widget->windowHandle()->frameMargins();
    peer.fittedSize = QSize(frame.width() - margins.left() - margins.right(),
                            frame.height() - margins.top() - margins.bottom());
    // Null margins mean the window manager has not framed the window yet, so the request is kept
    // for the next event.
    if (!margins.isNull())
        peer.requestedFrame = QRect();
    if (widget->size() != peer.fittedSize)
        widget->resize(peer.fittedSize);
    // Moving by the frame's top-left corner places the outer frame, not the inner widget, at the
    // requested point.
    if (widget->frameGeometry().topLeft() != frame.topLeft())
        widget->move(frame.topLeft());
}


CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Clearing the owner makes queued calls and later events ignore this window. Only top-level
    // widgets are deleted here, through the event loop, because child widgets belong to their Qt
    // parent.
    if (m_peer && m_peer->widget) {
        SetOwner(m_peer->widget, nullptr);
        if (!m_peer->widget->parentWidget())
            m_peer->widget->deleteLater();
    }
}

void CWnd::AttachPeer(std::unique_ptr<WindowPeer> peer)
{
    m_peer = std::move(peer);
    if (m_peer && m_peer->widget)
        SetOwner(m_peer->widget, this);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* widget = m_peer ? m_peer->widget.data() : nullptr;
    if (!widget)
        return FALSE;
    // The previous visibility is what the function returns.
    const BOOL wasVisible = widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    default:
        widget->show();
        break;
    }
    // Showing may create the window handle that FitRequestedFrame needs.
    FitRequestedFrame(widget, *m_peer);
    return wasVisible;
}

void CWnd::UpdateWindow()
{
    // repaint paints at once and only a visible client is repainted, whereas Invalidate only
    // schedules a paint.
    if (QWidget* client = ClientOf(this); client && client->isVisible())
        client->repaint();
}

void CWnd::Invalidate(BOOL)
{
    if (QWidget* client = ClientOf(this))
        client->update();
}

void CWnd::GetClientRect(RECT* rect) const
{
    *rect = CRect();
    if (QWidget* client = ClientOf(this)) {
        // contentsRect leaves out the client's border, so the size matches the translated painter
        // used in WM_PAINT.
        const QRect area = client->contentsRect();
        *rect = CRect(0, 0, area.width(), area.height());
    }
}

BOOL CWnd::DestroyWindow()
{
    if (!m_peer)
        return FALSE;
    // m_peer is emptied first, so a second DestroyWindow returns FALSE and PostNcDestroy sees no
    // peer.
    std::unique_ptr<WindowPeer> peer = std::move(m_peer);
    if (peer->widget) {
        SetOwner(peer->widget, nullptr);
        peer->widget->hide();
        peer->widget->deleteLater();
    }
    // Destroying the main window clears it from the application and ends the running message loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxEndMessageLoop();
    }
    // Called last, after the widget is detached and scheduled for deletion.
    PostNcDestroy();
    return TRUE;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    QWidget* widget = m_peer ? m_peer->widget.data() : nullptr;
    // Edits, buttons and labels change their own text; any other widget changes its window title.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(ToQString(text));
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(ToQString(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(ToQString(text));
    else if (widget)
        widget->setWindowTitle(ToQString(text));
}

void CWnd::SetAccessibleText(const std::string& name, const std::string& description)
{
    // Qt announces both changes to the accessibility bridge.
    if (QWidget* client = m_peer ? m_peer->Client() : nullptr) {
        client->setAccessibleName(ToQString(name.c_str()));
        client->setAccessibleDescription(ToQString(description.c_str()));
    }
}

std::string CWnd::WindowText() const
{
    QWidget* widget = m_peer ? m_peer->widget.data() : nullptr;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (widget)
        text = widget->windowTitle();
    return text.toStdString();
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (m_peer) {
        // Only controls that a dialog created are searched, and the first one with a matching id
        // wins.
        for (const auto& control : m_peer->controls) {
            if (control->GetPeer() && control->GetPeer()->controlId == id)
                return control.get();
        }
    }
    return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* widget = m_peer ? m_peer->widget.data() : nullptr;
    if (!widget)
        return FALSE;
    // Queued on the widget: a widget destroyed meanwhile takes the call with it.
    QMetaObject::invokeMethod(
        widget,
        [widget, message, wParam, lParam] {
            // The owner is looked up at delivery, so a window destroyed or detached after posting
            // drops the message.
            if (CWnd* owner = OwnerOf(widget))
                owner->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT: {
        CPaintDC validate(this);
        return 0;
    }
    default:
        // Messages not handled above are carried out as list box messages when the window is a
        // list.
        if (auto* list = m_peer ? qobject_cast<QListWidget*>(m_peer->widget.data()) : nullptr)
            return ListBoxMessage(list, m_peer->style, message, wParam, lParam);
        return 0;
    }
}


BOOL CWnd::CreateTopLevel(CREATESTRUCT& cs, CWnd* parent, UINT menuId)
{
    // PreCreateWindow may change cs or refuse creation before any widget exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    auto* frame = new FrameWidget;
    // With the Qt::Window flag, the frame stays a separate top-level window tied to its owner
    // instead of becoming a child widget.
    if (QWidget* owner = parent && parent->GetPeer() ? parent->GetPeer()->widget.data() : nullptr)
        frame->setParent(owner, Qt::Window);
    frame->setWindowTitle(ToQString(cs.lpszName));
    auto* client = new ClientWidget(frame);
    if (cs.dwExStyle & WS_EX_CLIENTEDGE) {
        client->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        client->setLineWidth(2);
    }
    frame->setCentralWidget(client);
    if (cs.lpszClass) {
        // An unregistered class name is ignored and the frame keeps Qt's default icon and cursor.
        if (const WindowClassInfo* info = FindWindowClass(cs.lpszClass)) {
            if (info->icon)
                frame->setWindowIcon(info->icon->icon);
            if (info->cursor)
                client->setCursor(info->cursor->shape);
        }
    }
    if (menuId) {
        const auto& menus = AfxGetResourceScript().menus;
        if (const auto menu = menus.find(static_cast<int>(menuId)); menu != menus.end())
            AddMenuItems(frame->menuBar(), frame, menu->second.items);
    }
    // Qt has no default place or size of its own to ask for.
    const QRect requested = cs.cx == CW_USEDEFAULT ? QRect(0, 0, 640, 480) : QRect(cs.x, cs.y, cs.cx, cs.cy);
    frame->move(requested.topLeft());
    frame->resize(requested.size());

    auto peer = std::make_unique<WindowPeer>();
    peer->widget = frame;
    peer->paintSurface = client;
    // Kept so that FitRequestedFrame can later make the outer frame, not just the widget, fill
    // this rectangle.
    peer->requestedFrame = requested;
    peer->style = cs.style;
    AttachPeer(std::move(peer));
    return TRUE;
}

int CWnd::RunMessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    // A window without a peer uses the widget of the window it would belong to as the box's
    // parent.
    QMessageBox box(GetPeer() ? GetPeer()->widget.data() : OwnerWidget(nullptr));
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    box.setIcon(QMessageBox::NoIcon);
    // The low four bits choose the buttons; every type but MB_OKCANCEL gets only OK.
    if ((type & 0xF) == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    // IDOK only when the button Qt reports as clicked is OK; anything else gives IDCANCEL.
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IDOK : IDCANCEL;
}
