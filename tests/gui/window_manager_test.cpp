// The main window and the Close question under a real window manager on a
// virtual X display, where frames and titles are the manager's to draw.
#include "gui_test_support.h"
#include "resource.h"
#include "scratch_directory.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <xcb/xcb.h>

namespace {

// The title the window manager is asked to show for a window.
QString TitleShownFor(QWidget* widget)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(widget->winId()), "_NET_WM_NAME"});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Asks a window to close as a window manager does for its close box.
void RequestCloseAsTheWindowManagerDoes(QWidget* widget)
{
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(widget->winId());
    request.type = Atom(connection, "WM_PROTOCOLS");
    request.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { StartProgram(); }
    void cleanup() { QCOMPARE(EndProgram(), 0); }

    void outerFrameIs800x600AtTheTopLeft()
    {
        QMainWindow* window = MainWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->frameMargins().isNull(), 10000);
        QTRY_COMPARE(window->frameGeometry(), QRect(0, 0, 800, 600));
    }

    void closeQuestionHasAnEmptyTitle()
    {
        QString shown = "unread";
        WhenModal(ModalOfType<QMessageBox>(), [&](QWidget* modal) {
            QTRY_VERIFY(QTest::qWaitForWindowExposed(modal));
            shown = TitleShownFor(modal);
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click();
        });
        AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_CMD_CLOSE);
        QCOMPARE(shown, QString("_NET_WM_NAME(UTF8_STRING) ="));
        QVERIFY(AfxGetMainWnd());
    }

    // Qt drops the window manager's close request for a window that a dialog
    // blocks; the program sees it even so, stops the run under way, keeps
    // the earlier result, and ends.
    void closingTheMainWindowDuringARunStopsItAndEnds()
    {
        ScratchDirectory dir;
        const std::string big = dir.PathOf("big.txt");
        if (!WriteLongRunInput(big))
            QSKIP("this file system keeps no holes");
        const std::string earlier = dir.Write("big_30%_.txt", "earlier result\r\n");
        bool requested = false;
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                QTimer watcher;
                QObject::connect(&watcher, &QTimer::timeout, [&] {
                    if (!dialog->windowTitle().endsWith(" MB read"))
                        return;
                    watcher.stop();
                    requested = true;
                    RequestCloseAsTheWindowManagerDoes(MainWidget());
                });
                watcher.start(10);
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, big);
        });
        QVERIFY(QTest::qWaitForWindowExposed(MainWidget()));
        AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_CMD_START);
        QVERIFY(requested);
        QTRY_VERIFY_WITH_TIMEOUT(!AfxGetMainWnd(), 10000);
        QCOMPARE(ScratchDirectory::Read(earlier), std::string("earlier result\r\n"));
        QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.PathOf("")), std::filesystem::directory_iterator()), 2);
    }
};

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
