#include "gui_test_support.h"
#include "resource.h"

#include <QScreen>
#include <QTest>

namespace {

// kBlue and kAmber are the colours ShowScreenAndWait waits for on the parameters and information
// screens, the two it passes through to reach any other screen.
constexpr QRgb kGrey = qRgb(204, 204, 204);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kAmber = qRgb(181, 118, 0);

// Where a screen's texts start: from the top-left corner, or from the centre
// of the client area.
struct TextOrigin {
    // True: x and y are offsets from the centre of the client area; false: pixels from its
    // top-left corner.
    bool centred;
    int x;
    int y;
};

// With a 780x540 client, {true, -300, -120} gives (90, 150), while {false, 50, 50} stays at (50,
// 50).
QPoint Resolve(const TextOrigin& origin, const QSize& client)
{
    return origin.centred ? QPoint(client.width() / 2 + origin.x, client.height() / 2 + origin.y)
                          : QPoint(origin.x, origin.y);
}

// The credit line starts 200 pixels left of the right edge and 40 above the bottom, for example
// (580, 500) for a 780x540 client.
QPoint CreditOrigin(const QSize& client)
{
    return {client.width() - 200, client.height() - 40};
}

}  // namespace

// Lets QTest columns and QFETCH carry TextOrigin values inside QVariants.
Q_DECLARE_METATYPE(TextOrigin)

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts on the welcome screen with no input
    // path or output name.
    void init() { StartProgram(); }
    // EndProgram counts the WhenModal answers whose dialog never showed up, and any such answer
    // fails the test here.
    void cleanup() { QCOMPARE(EndProgram(), 0); }

    void opensAt800x600WithTitleIconAndMenu()
    {
        QMainWindow* window = MainWidget();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        // frameGeometry includes the window frame, so it is the outer window, not the client area,
        // that must be 800x600 at the top-left corner.
        QCOMPARE(window->frameGeometry(), QRect(0, 0, 800, 600));
        QCOMPARE(window->windowTitle(), QString("Reduce Flightplans File"));
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(33, 36)));

        const QList<QAction*> actions = window->menuBar()->actions();
        QCOMPARE(actions.size(), 3);
        const QStringList texts = {"&Start", "&Info", "&Close"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(actions[i]->text(), texts[i]);
            // Each action's data holds its command id, the value MenuAction looks up; the ids
            // follow ID_CMD_START in menu order.
            QCOMPARE(actions[i]->data().toUInt(), static_cast<UINT>(ID_CMD_START + i));
            // These are plain actions on the bar, and none of them opens a submenu.
            QVERIFY(!actions[i]->menu());
        }
        QCOMPARE(ClientWidget()->frameShadow(), QFrame::Sunken);
    }

    void infoKeyShowsTheInformationPage()
    {
        QTRY_VERIFY(MainWidget()->isActiveWindow());
        QTest::keyClick(MainWidget(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(g_screen, static_cast<int>(SCREEN_INFO));
    }

    // Each row gives a screen, its background, the origins of its texts and whether the credit
    // line shows.
    void paintsEachScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QList<TextOrigin>>("texts");
        QTest::addColumn<bool>("credit");
        QTest::newRow("welcome") << int(SCREEN_WELCOME) << kGrey
                                 << QList<TextOrigin>{{false, 50, 50}, {true, -300, -120}, {true, -300, -80},
                                                      {true, -300, 0}, {true, -300, 40}}
                                 << true;
        QTest::newRow("choose file") << int(SCREEN_CHOOSE_FILE) << kGrey << QList<TextOrigin>{{false, 50, 50}} << true;
        QTest::newRow("done") << int(SCREEN_DONE) << kGrey
                              << QList<TextOrigin>{{false, 50, 50}, {true, -260, -60}, {true, -260, -20}} << true;
        QTest::newRow("failed") << int(SCREEN_FAILED) << kGrey
                                << QList<TextOrigin>{{false, 50, 50}, {true, -180, -60}} << true;
        QTest::newRow("parameters") << int(SCREEN_PARAMETERS) << kBlue << QList<TextOrigin>{} << false;
        QList<TextOrigin> information;
        // The information lines start at y = -260, then -200, then every 40 pixels down to 200:
        // twelve lines, each 320 pixels left of the centre.
        for (int y = -260; y <= 200; y += y == -260 ? 60 : 40)
            information.append({true, -320, y});
        QTest::newRow("information") << int(SCREEN_INFO) << kAmber << information << true;
    }

    void paintsEachScreen()
    {
        QFETCH(int, screen);
        QFETCH(QRgb, background);
        QFETCH(QList<TextOrigin>, texts);
        QFETCH(bool, credit);
        // Gives the done screen a result path to draw.
        g_outputFileName = "/traffic/plans_30%_.txt";
        QVERIFY(ShowScreenAndWait(screen, background));
        const QImage image = ShownClientImage();
        const QSize client = image.size();

        // The top-right corner, the bottom-left corner and the point ShowScreenAndWait watched
        // must all show the background.
        for (const QPoint sample : {QPoint(client.width() - 5, 5), QPoint(5, client.height() - 5), QPoint(20, 20)})
            QCOMPARE(image.pixel(sample), background);
        // The parameters screen has no texts and no credit, so it must show no ink at all.
        if (!credit)
            QVERIFY(!HasInk(image, image.rect()));

        QList<QPoint> origins;
        for (const TextOrigin& text : texts)
            origins.append(Resolve(text, client));
        if (credit)
            origins.append(CreditOrigin(client));
        // For each origin, ink must lie in the 60x20 box that starts there, while an 8-pixel strip
        // above it and an 8-pixel column to its left stay clear, so the text starts neither higher
        // nor further left than expected.
        for (const QPoint origin : origins) {
            const QString where = QString("text at %1,%2").arg(origin.x()).arg(origin.y());
            QVERIFY2(HasInk(image, QRect(origin, QSize(60, 20))), qPrintable(where + " is missing"));
            QVERIFY2(!HasInk(image, QRect(origin - QPoint(8, 8), QSize(68, 8))), qPrintable(where + " starts too high"));
            QVERIFY2(!HasInk(image, QRect(origin - QPoint(8, 0), QSize(8, 20))), qPrintable(where + " starts too far left"));
        }
    }

    // At 800x600 nothing of the result's path or the failure's reason runs
    // past the window's edge: a deep folder gives way in the middle, a long
    // name or reason goes on on the lines below.
    void longTextsWrapInsteadOfRunningPastTheEdge_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short name") << int{SCREEN_DONE} << "C:\\Traffic\\plans_30%_.txt" << false;
        QTest::newRow("deep folder") << int{SCREEN_DONE}
                                     << "C:\\Program Files (x86)\\Microsoft Games\\Flight Simulator 9\\Addon Scenery"
                                        "\\World\\scenery\\Flightplans_Lufthansa_30%_EDDF_IFR.txt"
                                     << true;
        QTest::newRow("long name") << int{SCREEN_DONE}
                                   << "/home/pilot/Flightplans_Lufthansa_Summer2026_complete_weekly_30%_.txt" << true;
        QTest::newRow("very long name") << int{SCREEN_DONE} << "/home/pilot/" + QString(115, 'F') + "_30%_.txt" << true;
        QTest::newRow("short reason") << int{SCREEN_FAILED} << "plans.txt: is a folder" << false;
        QTest::newRow("long reason") << int{SCREEN_FAILED}
                                     << "Flightplans_Lufthansa_Summer2026_complete_weekly.txt: is UTF-16 text; save it "
                                        "as ANSI or UTF-8 first"
                                     << true;
    }

    void longTextsWrapInsteadOfRunningPastTheEdge()
    {
        QFETCH(int, screen);
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        (screen == SCREEN_DONE ? g_outputFileName : g_failureReason) = text.toStdString();
        QVERIFY(ShowScreenAndWait(screen, kGrey));
        const QImage image = ShownClientImage();
        const QPoint origin = Resolve({true, screen == SCREEN_DONE ? -260 : -180, -20}, image.size());
        QVERIFY2(HasInk(image, QRect(origin, QSize(60, 20))), "the first line is missing");
        // An 8-pixel strip at the right edge, 200 pixels tall from the first line down, must stay
        // free of ink.
        QVERIFY2(!HasInk(image, QRect(image.width() - 8, origin.y(), 8, 200)), "a line runs up to the window's edge");
        // Under the path, the line that says how many plans were kept.
        const int after = screen == SCREEN_DONE ? 1 : 0;
        // On the done screen, a short name puts the kept-plans line at +24 and leaves +48 empty,
        // while a wrapped name pushes that line to +48. On the failed screen, +24 shows ink only
        // for a wrapped reason and +48 never does.
        QCOMPARE(HasInk(image, QRect(origin.x(), origin.y() + 24, 200, 16)), wraps || after > 0);
        QCOMPARE(HasInk(image, QRect(origin.x(), origin.y() + 48, 200, 16)), wraps && after > 0);
    }

    void resetsAnUnknownScreenToWelcome()
    {
        QVERIFY(ShowScreenAndWait(SCREEN_PARAMETERS, kBlue));
        // 9 names no screen, so painting must fall back to the welcome screen and reset g_screen.
        g_screen = 9;
        AfxGetMainWnd()->Invalidate(TRUE);
        // Waits for the welcome screen's top-left text at (50, 50).
        QTRY_VERIFY(HasInk(ShownClientImage(), QRect(50, 50, 60, 20)));
        QCOMPARE(g_screen, static_cast<int>(SCREEN_WELCOME));
        QCOMPARE(ShownClientImage().pixel(20, 20), kGrey);
    }

    void repaintsEverythingWhenEnlarged()
    {
        QMainWindow* window = MainWidget();
        QTRY_VERIFY(window->isVisible());
        window->resize(600, 450);
        QTRY_COMPARE(window->size(), QSize(600, 450));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Finds where the welcome screen's centred first line started in the 600x450 window, in
        // window coordinates because the grab below covers the whole window.
        const QPoint oldOrigin = ClientWidget()->mapTo(window, QPoint(ClientWidget()->contentsRect().width() / 2 - 300,
                                                                        ClientWidget()->contentsRect().height() / 2 - 120));
        window->resize(800, 600);
        QTRY_COMPARE(window->size(), QSize(800, 600));
        const QPoint newOrigin = ClientWidget()->mapTo(window, QPoint(ClientWidget()->contentsRect().width() / 2 - 300,
                                                                        ClientWidget()->contentsRect().height() / 2 - 120));
        QImage shown;
        // The comma expression stores each grab before testing it, so the checks below see the
        // grab that passed.
        QTRY_VERIFY((shown = window->screen()->grabWindow(window->winId()).toImage(),
                     HasInk(shown, QRect(newOrigin, QSize(60, 20)))));
        // No ink may remain near the old origin from the text painted for the smaller window.
        QVERIFY2(!HasInk(shown, QRect(oldOrigin - QPoint(8, 8), QSize(20, 8))), "stale text above the new one");
        QVERIFY2(!HasInk(shown, QRect(oldOrigin - QPoint(8, 0), QSize(8, 20))), "stale text left of the new one");
    }

    void closeBoxEndsWithoutAsking()
    {
        QTRY_VERIFY(MainWidget()->isVisible());
        bool asked = false;
        // Answers any modal window by closing it, and records that one appeared.
        WhenModal([](QWidget*) { return true; }, [&asked](QWidget* modal) {
            asked = true;
            modal->close();
        });
        MainWidget()->close();
        QTRY_VERIFY(!AfxGetMainWnd());
        QVERIFY(!asked);
        // The handler is still pending because no question came; EndProgram clears it, so cleanup
        // then counts none.
        QCOMPARE(EndProgram(), 1);
    }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include builds the Q_OBJECT class
// declared in this file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
