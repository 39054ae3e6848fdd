#include "qt_backend.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

void ExplainMissingDisplay(const char* what, const char* program)
{
    std::fprintf(stderr, "Orvanta cannot show its window: %s. Start it on a desktop, or under a virtual display: xvfb-run %s\n",
                 what, program);
}

// Qt ends the process when it cannot reach the window system; say why in one
// line instead of aborting. Its own warnings on the way there say the same.
void ReportMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg) {
        ExplainMissingDisplay("the display could not be opened", qPrintable(QCoreApplication::applicationFilePath()));
        std::_Exit(1);
    }
}

bool HasDisplay()
{
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int CWinApp::Run()
{
    if (m_pMainWnd)
        RunMessageLoop();
    return ExitInstance();
}

void AfxPumpWaitingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    static CursorObject arrow{Qt::ArrowCursor};
    return lpszCursorName == IDC_ARROW ? &arrow : nullptr;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    static std::map<UINT, std::unique_ptr<IconObject>> icons;
    if (auto loaded = icons.find(nIDResource); loaded != icons.end())
        return loaded->second.get();
    const auto& files = AfxGetResourceScript().icons;
    const auto file = files.find(static_cast<int>(nIDResource));
    if (file == files.end())
        return nullptr;
    auto icon = std::make_unique<IconObject>(IconObject{QIcon(ResourcePath(file->second))});
    return (icons[nIDResource] = std::move(icon)).get();
}

CWaitCursor::CWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

int GetSystemMetrics(int nIndex)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}

void AfxSetUpApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // Titles are shown exactly as given, as on Windows: without this, Qt's X11
    // platform shows the application's name in place of an empty one.
    QGuiApplication::setApplicationDisplayName(QString(""));
    WatchBlockedCloseRequests();
}

int AfxWinMain(int argc, char* argv[])
{
    if (!HasDisplay()) {
        ExplainMissingDisplay("no desktop was found (DISPLAY and WAYLAND_DISPLAY are not set)",
                              argc > 0 ? argv[0] : "orvanta");
        return 1;
    }
    qInstallMessageHandler(ReportMissingDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    AfxSetUpApplication();
    return AfxRunApp();
}
