// Windows: the CWnd base with its operations and default message handling,
// and the frame window that carries a menu and a client area.
#pragma once

#include "message_map.h"

#include <memory>
#include <string>

// Backend state of one window; each backend defines it.
struct WindowPeer;

#ifndef _WIN32
struct CREATESTRUCT {
    LPCTSTR lpszClass;
    LPCTSTR lpszName;
    DWORD style;
    DWORD dwExStyle;
    int x, y, cx, cy;
};
// A place or size left to the window system.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
#endif

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    BOOL ShowWindow(int nCmdShow);
    // Paints what is invalid at once instead of at the next turn of the message loop.
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void GetClientRect(RECT* rect) const;
    virtual BOOL DestroyWindow();

    void SetWindowText(LPCTSTR text);
    // What screen readers say of the window's client area, which paints
    // its texts itself: a name and a description, announced as they change.
    void SetAccessibleText(const std::string& name, const std::string& description);
    // Copies at most maxCount - 1 characters of the window's text; returns how many.
    int GetWindowText(std::string& text, int maxCount) const;

    // Asks the user and returns IDOK or IDCANCEL (IDOK for MB_OK). A close
    // request for the main window meanwhile answers IDCANCEL.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; it is handled after the current one, and only if
    // the window still exists then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The window that owns a dialog opened for `parent`: the parent itself,
    // or the main window when there is none.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr);

    // The backend's state of this window, or null before it is created and
    // after it is destroyed.
    WindowPeer* GetPeer() const { return m_peer.get(); }
    void AttachPeer(std::unique_ptr<WindowPeer> peer);

protected:
    // Called for every message sent to the window: the message maps first,
    // then the default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called for messages that no message map handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called when a window is about to be created, to adjust how.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called last when the window has been destroyed.
    virtual void PostNcDestroy();

    BOOL CreateTopLevel(CREATESTRUCT& cs, CWnd* parent, UINT menuId);

private:
    // The backend's message box, shown modally.
    int RunMessageBox(LPCTSTR text, LPCTSTR caption, UINT type);
    // The window's whole text, as the backend holds it.
    std::string WindowText() const;

    // Where a backend's window procedure hands the window its messages.
    friend LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<WindowPeer> m_peer;
};

class CFrameWnd : public CWnd {
public:
    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0);

    // Whether a modal loop (a dialog, a message box, and what runs inside
    // them) runs inside one of this window's handlers, which then use the
    // window until it returns.
    BOOL InModalState() const;
    // Ends those modal loops as cancelled, and sends the window the command
    // once the last of them has returned.
    void EndModalStateThenCommand(UINT id);

protected:
    // Called for the close box, the system menu's Close and a posted
    // WM_CLOSE: destroys the window, once no modal loop runs inside it.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    // Called before creation; gives the client area its sunken edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Called when the window has been destroyed; the frame object goes with it.
    void PostNcDestroy() override;
};
