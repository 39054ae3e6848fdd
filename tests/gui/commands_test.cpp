/*
 * Drives the whole program through its GUI with simulated keys and clicks. A test first registers
 * WhenModal handlers for the dialogs a command will open, nesting the Parameter handler inside the
 * file dialog's. It then starts the command and checks the screen state, the result file in a
 * scratch directory, painted ink and what screen readers get. init starts the program and writes a
 * three-plan input before each test; cleanup removes the directory and requires EndProgram to
 * return 0. Some tests open the Parameter dialog directly through CParameterDlg::DoModal instead
 * of the menu.
 */
#include "gui_test_support.h"
#include "parameter_dlg.h"
#include "resource.h"
#include "scratch_directory.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// The percentage is the third field: with the defaults of 30 and "#" the 25% and 10% plans are
// kept and the 40% plan is not.
const std::string kPlan25 = "AC#1,D-ABCD,25%,WEEK,IFR,0/08:00:00,@0/09:00:00,350,F,123,EDDF";
const std::string kPlan40 = "AC#2,D-ABCE,40%,WEEK,IFR,0/08:00:00,@0/09:00:00,350,F,124,EDDF";
const std::string kPlanVfr = "AC#3,D-EFGH,10%,WEEK,VFR,0/10:00:00,@0/11:00:00,45,F,125,EDDM";

// Returns the first child whose owner's peer carries control id `id`, cast to T; nullptr when no
// child has the id or the first one with it is no T.
template <typename T>
T* Control(QWidget* dialog, int id)
{
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        CWnd* owner = OwnerOf(child);
        if (owner && owner->GetPeer() && owner->GetPeer()->controlId == id)
            return qobject_cast<T*>(child);
    }
    return nullptr;
}

// Replaces an edit control's text the way a user does: select all, then
// type, or paste what the test keyboard cannot type.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Ctrl+A selects all and Delete clears it, so the old text is gone even when `text` is empty.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Only printable ASCII counts as typeable; umlauts or a NUL go in through insert.
    bool typeable = true;
    for (const QChar c : text)
        typeable = typeable && c.unicode() >= 32 && c.unicode() < 128;
    if (typeable)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// What screen readers get of a widget.
QString Accessible(QWidget* widget, QAccessible::Text text)
{
    // An empty QString when the widget has no accessible interface.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

void StartFromTheMenu()
{
    // Keys go to the main window only once it is active, so this waits for that first; Alt+S then
    // starts the reduce from the menu.
    QTRY_VERIFY(MainWidget()->isActiveWindow());
    QTest::keyClick(MainWidget(), Qt::Key_S, Qt::AltModifier);
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private:
    // A new scratch directory for each test, removed in cleanup.
    std::unique_ptr<ScratchDirectory> m_dir;
    std::string m_input;

private slots:
    void init()
    {
        StartProgram();
        m_dir = std::make_unique<ScratchDirectory>();
        // m_input holds the path of the written file, which later checks compare with g_inputPath.
        m_input = m_dir->Write("plans.txt", kPlan25 + "\r\n" + kPlan40 + "\r\n" + kPlanVfr + "\r\n");
    }
    void cleanup()
    {
        m_dir.reset();
        // EndProgram must give 0 after every test, also after those that close the main window
        // themselves.
        QCOMPARE(EndProgram(), 0);
    }

    // 25%, EDDF typed in lower case and IFR selected keep only the first plan: the second is above
    // 25% and the third is VFR at EDDM. The airport appears upper-cased in the result's name,
    // plans_25%_EDDF_IFR.txt.
    void wholeReduceFromTheMenu()
    {
        bool sawBlueBackdrop = false;
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            // While the file dialog is up, the screen is the choose-file one and the only filter
            // is the text-file one.
            QCOMPARE(g_screen, static_cast<int>(SCREEN_CHOOSE_FILE));
            QCOMPARE(qobject_cast<QFileDialog*>(modal)->nameFilters(), QStringList{"TextFiles (*.txt)"});
            // Registered before ChooseFile, since the Parameter dialog opens only once the file is
            // chosen.
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                sawBlueBackdrop = g_screen == SCREEN_PARAMETERS;
                Retype(Control<QLineEdit>(dialog, IDC_PERCENTAGE), "25");
                Retype(Control<QLineEdit>(dialog, IDC_AIRPORT), "eddf");
                auto* type = Control<QListWidget>(dialog, IDC_TYPE_LIST);
                type->setFocus();
                // One Down from the default "#" at row 0 selects IFR.
                QTest::keyClick(type, Qt::Key_Down);
                QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();

        QVERIFY(sawBlueBackdrop);
        QCOMPARE(g_screen, static_cast<int>(SCREEN_DONE));
        const std::string output = m_dir->PathOf("plans_25%_EDDF_IFR.txt");
        QCOMPARE(g_inputPath, m_input);
        QCOMPARE(g_outputFileName, output);
        QCOMPARE(ScratchDirectory::Read(output), kPlan25 + "\r\n");
        const QSize client = ClientWidget()->contentsRect().size();
        // The path line starts 260 px left of the client's centre and 20 px above it; the count
        // line is 24 px below that.
        const QPoint nameLine(client.width() / 2 - 260, client.height() / 2 - 20);
        QTRY_VERIFY(HasInk(ShownClientImage(), QRect(nameLine, QSize(60, 20))));
        // How many plans were kept, on the line under the path.
        QTRY_VERIFY(HasInk(ShownClientImage(), QRect(nameLine + QPoint(0, 24), QSize(60, 16))));
        // The count covers the three plans of the input, one of them kept.
        QVERIFY(Accessible(ClientWidget(), QAccessible::Description).contains("\n1 of 3 flight plans kept\n"));
    }

    // Comment lines and blank lines are no flight plans, whether the run
    // tests them or steps over them looking for the airport.
    void successScreenCountsTheFlightPlans_data()
    {
        QTest::addColumn<QString>("airport");
        QTest::addColumn<QString>("kept");
        QTest::newRow("every airport") << "#" << "2 of 3 flight plans kept";
        QTest::newRow("one airport") << "EDDM" << "1 of 3 flight plans kept";
    }

    void successScreenCountsTheFlightPlans()
    {
        QFETCH(QString, airport);
        QFETCH(QString, kept);
        // A comment line, an empty line, a line of spaces and a commented-out copy of the VFR plan
        // sit around the three plans, so only three lines count as plans.
        m_input = m_dir->Write("plans.txt", "//FSXDAYS=TRUE\r\n\r\n" + kPlan25 + "\r\n   \r\n" + kPlan40 + "\r\n// "
                                                + kPlanVfr + "\r\n" + kPlanVfr + "\r\n");
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                Retype(Control<QLineEdit>(dialog, IDC_AIRPORT), airport);
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_DONE));
        // On a mismatch the message shows the whole description.
        QVERIFY2(Accessible(ClientWidget(), QAccessible::Description).endsWith("\n" + kept + "\nOrvanta team, 12/2026"),
                 qPrintable(Accessible(ClientWidget(), QAccessible::Description)));
    }

    // A close request from outside, as Task Manager's "End task" sends it,
    // while a dialog runs inside a command of the main window.
    void closeRequestDuringADialogCancelsItAndThenCloses_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open-file dialog") << "files";
        QTest::newRow("Parameter") << "Parameter";
        QTest::newRow("Programm beenden?") << "question";
    }

    // For "question" the box comes from Alt+C, the Close command. Otherwise the reduce is started,
    // and the close request comes while the file dialog or the Parameter dialog is open. That
    // request must end the run on the failure screen.
    void closeRequestDuringADialogCancelsItAndThenCloses()
    {
        QFETCH(QString, dialog);
        bool asked = false;
        const auto closeFromOutside = [&asked](QWidget*) {
            asked = true;
            // close() on the main widget stands for the request from outside.
            MainWidget()->close();
        };
        if (dialog == "question") {
            WhenModal(ModalOfType<QMessageBox>(), closeFromOutside);
            QTRY_VERIFY(MainWidget()->isActiveWindow());
            QTest::keyClick(MainWidget(), Qt::Key_C, Qt::AltModifier);
        } else {
            WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
                if (dialog == "files") {
                    closeFromOutside(modal);
                    return;
                }
                WhenModal(TitledModal("Parameter"), closeFromOutside);
                ChooseFile(modal, m_input);
            });
            StartFromTheMenu();
            QCOMPARE(g_screen, static_cast<int>(SCREEN_FAILED));
        }
        QVERIFY(asked);
        QVERIFY(!QApplication::activeModalWidget());
        // The main window goes away only after the dialog has ended, so this waits for it.
        QTRY_VERIFY(!AfxGetMainWnd());
        // No result under the default name plans_30%_.txt was written.
        QVERIFY(!std::filesystem::exists(m_dir->PathOf("plans_30%_.txt")));
    }

    // Three ways to stop a running reduce: the dialog's Abbrechen button, a close request, or the
    // posted Close command.
    void longRunShowsProgressAndStops_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("Abbrechen") << "Abbrechen";
        QTest::newRow("a close request") << "close";
        QTest::newRow("the Close command") << "command";
    }

    // A run of many seconds: the dialog shows how far it is, and Abbrechen, a
    // close request or the Close command (posted, as a tool would, with Start
    // and Info, which wait for nothing and are dropped) stops it, leaving the
    // earlier result as it was; the Close command then asks as it always does.
    void longRunShowsProgressAndStops()
    {
        QFETCH(QString, stop);
        const std::string big = m_dir->PathOf("big.txt");
        // WriteLongRunInput fails where the file system keeps no holes, and the test is then
        // skipped.
        if (!WriteLongRunInput(big))
            QSKIP("this file system keeps no holes");
        // An earlier result at the name the default run writes, big_30%_.txt, which stopping must
        // leave unchanged.
        const std::string earlier = m_dir->Write("big_30%_.txt", "earlier result\r\n");
        QString progress;
        QString question;
        int screenWhenAsked = -1;
        std::string earlierWhenAsked;
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                // The timer is local to this handler, so it can fire only while the Return key
                // below is still being handled; every 10 ms it looks for a progress title.
                QTimer watcher;
                QObject::connect(&watcher, &QTimer::timeout, [&] {
                    if (!dialog->windowTitle().endsWith(" MB read"))
                        return;
                    progress = dialog->windowTitle();
                    // Stopped at the first progress title, so the stop is sent only once.
                    watcher.stop();
                    if (stop == "close") {
                        MainWidget()->close();
                    } else if (stop == "command") {
                        // Records what the box asks, the screen and the earlier result at that
                        // moment, then confirms with OK.
                        WhenModal(ModalOfType<QMessageBox>(), [&](QWidget* box) {
                            question = qobject_cast<QMessageBox*>(box)->text();
                            screenWhenAsked = g_screen;
                            earlierWhenAsked = ScratchDirectory::Read(earlier);
                            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                        });
                        // Posted in this order, so Close is handled after Start and Info.
                        for (const UINT command : {ID_CMD_START, ID_CMD_INFO, ID_CMD_CLOSE})
                            AfxGetMainWnd()->PostMessage(WM_COMMAND, command);
                    } else {
                        QTest::mouseClick(Control<QPushButton>(dialog, IDCANCEL), Qt::LeftButton);
                    }
                });
                watcher.start(10);
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, big);
        });
        StartFromTheMenu();
        // The title keeps "Parameter: " and shows how far the run got of the 16384 MB.
        QVERIFY2(progress.startsWith("Parameter: ") && progress.endsWith(" of 16384 MB read"), qPrintable(progress));
        QCOMPARE(ScratchDirectory::Read(earlier), std::string("earlier result\r\n"));
        // The input, the earlier result and the fixture's plans.txt; nothing else.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(m_dir->PathOf("")), std::filesystem::directory_iterator()), 3);
        if (stop == "command") {
            // Asked once the run had stopped and the dialog had ended.
            QTRY_COMPARE(question, QString("Programm beenden?"));
            // The question came only after the run had ended on the failure screen.
            QCOMPARE(screenWhenAsked, static_cast<int>(SCREEN_FAILED));
            QCOMPARE(earlierWhenAsked, std::string("earlier result\r\n"));
        }
        if (stop != "Abbrechen") {
            // Both close requests end the program; Abbrechen alone leaves it on the failure screen
            // with the reason.
            QTRY_VERIFY(!AfxGetMainWnd());
        } else {
            QCOMPARE(g_screen, static_cast<int>(SCREEN_FAILED));
            // The reason names the input and says the earlier result was kept.
            QCOMPARE(g_failureReason, std::string("big.txt: interrupted; an earlier result was left as it was"));
        }
    }

    // Return on the opened Parameter dialog runs with 30%, "#" and "#": the 25% and 10% plans are
    // kept, and "#" leaves airport and type out of the name.
    void enterRunsAtOnceWithTheDefaults()
    {
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_DONE));
        QCOMPARE(ScratchDirectory::Read(m_dir->PathOf("plans_30%_.txt")), kPlan25 + "\r\n" + kPlanVfr + "\r\n");
    }

    // 1000 is cut to 100 and KJFKX to its first four letters. The multi-byte airport is cut to
    // four characters, not bytes. An empty airport gives the same name as "#".
    void entriesAreCutToTheirLimits_data()
    {
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("airport");
        QTest::addColumn<QString>("outputName");
        QTest::newRow("long percentage") << "1000" << "#" << "plans_100%_.txt";
        QTest::newRow("long airport") << "30" << "KJFKX" << "plans_30%_KJFK.txt";
        QTest::newRow("multi-byte airport") << "30" << "\u00e4\u00f6\u00fc\u00dfx" << "plans_30%_\u00e4\u00f6\u00fc\u00df.txt";
        QTest::newRow("empty airport") << "30" << "" << "plans_30%_.txt";
    }

    void entriesAreCutToTheirLimits()
    {
        QFETCH(QString, percentage);
        QFETCH(QString, airport);
        QFETCH(QString, outputName);
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                Retype(Control<QLineEdit>(dialog, IDC_PERCENTAGE), percentage);
                Retype(Control<QLineEdit>(dialog, IDC_AIRPORT), airport);
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_DONE));
        QCOMPARE(QString::fromStdString(g_outputFileName), QString::fromStdString(m_dir->PathOf(outputName.toStdString())));
        // The result file exists under the cut name, not only in g_outputFileName.
        QVERIFY(std::filesystem::exists(g_outputFileName));
    }

    // 0 escapes the file dialog; 1, 2 and 3 cancel the Parameter dialog by Abbrechen, Esc and the
    // close box.
    void cancellingEitherDialogShowsTheFailureScreen_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("file dialog") << 0;
        QTest::newRow("Abbrechen") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("close box") << 3;
    }

    void cancellingEitherDialogShowsTheFailureScreen()
    {
        QFETCH(int, how);
        // A value set beforehand, which a cancel must leave as it is.
        g_outputFileName = "earlier";
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            if (how == 0) {
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                if (how == 1)
                    QTest::mouseClick(Control<QPushButton>(dialog, IDCANCEL), Qt::LeftButton);
                else if (how == 2)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    dialog->close();
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_FAILED));
        QCOMPARE(g_outputFileName, std::string("earlier"));
        QVERIFY(!std::filesystem::exists(m_dir->PathOf("plans_30%_.txt")));
        // A cancel gives no reason.
        QCOMPARE(g_failureReason, std::string());
        // Without a reason, the description goes straight from the failure line to the team line.
        QCOMPARE(Accessible(ClientWidget(), QAccessible::Description), QString("Reducing could not be performed!\nOrvanta team, 12/2026"));
    }

    void failureScreenSaysWhy_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason");
        QTest::newRow("UTF-16 text") << "plans.txt" << "plans.txt: is UTF-16 text; save it as ANSI or UTF-8 first";
        // In the system's words, in the language of the user's locale.
        QTest::newRow("a typed name of a missing file")
            << "missing.txt"
            << "missing.txt: cannot be read: " + QString::fromStdString(std::make_error_code(std::errc::no_such_file_or_directory).message());
        // The result's name for linked.txt, linked_30%_.txt, is made a link in the test below.
        QTest::newRow("a link at the result's name") << "linked.txt" << "linked.txt: a link stands at the result's name";
        QTest::newRow("a read-only earlier result")
            << "locked.txt" << "locked.txt: the earlier result at the result's name is marked read-only";
    }

    void failureScreenSaysWhy()
    {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        // plans.txt is replaced by 10 bytes starting with the UTF-16 little-endian byte-order
        // mark: 2 + 6 + 2.
        m_dir->Write("plans.txt", std::string("\xFF\xFE" "A\0C\0#\0" "1\0", 10));
        m_dir->Write("linked.txt", kPlan25 + "\r\n");
        // linked_30%_.txt becomes a link to elsewhere.txt, which does not exist.
        std::filesystem::create_symlink(m_dir->PathOf("elsewhere.txt"), m_dir->PathOf("linked_30%_.txt"));
        m_dir->Write("locked.txt", kPlan25 + "\r\n");
        m_dir->Write("locked_30%_.txt", "earlier\r\n");
        // Leaves only the owner's read permission on locked_30%_.txt.
        std::filesystem::permissions(m_dir->PathOf("locked_30%_.txt"), std::filesystem::perms::owner_read);
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
            ChooseFile(modal, m_dir->PathOf(input.toStdString()));
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_FAILED));
        QCOMPARE(QString::fromStdString(g_failureReason), reason);
        QCOMPARE(Accessible(ClientWidget(), QAccessible::Description),
                 "Reducing could not be performed!\n" + reason + "\nOrvanta team, 12/2026");
        const QSize client = ClientWidget()->contentsRect().size();
        // The reason line starts 180 px left of the client's centre and 20 px above it.
        const QPoint reasonLine(client.width() / 2 - 180, client.height() / 2 - 20);
        QTRY_VERIFY(HasInk(ShownClientImage(), QRect(reasonLine, QSize(60, 20))));
        // Write permission comes back so the scratch directory can be removed afterwards.
        std::filesystem::permissions(m_dir->PathOf("locked_30%_.txt"), std::filesystem::perms::owner_all);
    }

    // Screen readers get every text the screen paints, the result's whole
    // path included, and the dialog's fields by their labels.
    void screenReadersReadEveryScreenAndField()
    {
        // The start screen's name and description, before any command runs.
        QCOMPARE(Accessible(ClientWidget(), QAccessible::Name), QString("Orvanta, Vs. 2.0"));
        QVERIFY(Accessible(ClientWidget(), QAccessible::Description).contains("needs access to that file in TTools format."));
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            // While the file dialog is open, the client is named by the file prompt.
            QCOMPARE(Accessible(ClientWidget(), QAccessible::Name), QString("Choose the Flightplans file:"));
            WhenModal(TitledModal("Parameter"), [](QWidget* dialog) {
                const struct {
                    QWidget* field;
                    const char* name;
                } fields[] = {
                    {Control<QLineEdit>(dialog, IDC_PERCENTAGE), "Display Percentage"},
                    {Control<QLineEdit>(dialog, IDC_AIRPORT), "Airport (ICAO Code)"},
                    {Control<QListWidget>(dialog, IDC_TYPE_LIST), "Type (IFR / VFR)"},
                };
                // Each field is named by its label's text, and that label's buddy is the field.
                for (const auto& [field, name] : fields) {
                    QCOMPARE(Accessible(field, QAccessible::Name), QString(name));
                    // Its label says whom it names (Qt's list reports no relations).
                    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
                    // `name` is captured by copy because a structured binding cannot be captured
                    // in a C++17 lambda.
                    QVERIFY(std::any_of(labels.begin(), labels.end(), [&, name = name](QLabel* label) {
                        return label->buddy() == field && label->text().startsWith(name);
                    }));
                }
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(Accessible(ClientWidget(), QAccessible::Name), QString("Orvanta:"));
        // The success description holds the result's whole path and the count, 2 of 3 with the
        // defaults.
        QCOMPARE(Accessible(ClientWidget(), QAccessible::Description),
                 QString::fromStdString("Reducing successfully performed and written to file \n" + m_dir->PathOf("plans_30%_.txt")
                                        + " in current directory\n2 of 3 flight plans kept\nOrvanta team, 12/2026"));
        // Info from the menu replaces the success screen's texts.
        MenuAction(ID_CMD_INFO)->trigger();
        QTRY_COMPARE(Accessible(ClientWidget(), QAccessible::Name), QString("INFO:"));
        QVERIFY(Accessible(ClientWidget(), QAccessible::Description).contains("a file with the same name."));
    }

    // A typed path to a missing file is taken as the input, yet the run ends on the failure screen
    // with no result written.
    void missingTypedFileShowsTheFailureScreen()
    {
        const std::string missing = m_dir->PathOf("missing.txt");
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
            ChooseFile(modal, missing);
        });
        StartFromTheMenu();
        QCOMPARE(g_inputPath, missing);
        QCOMPARE(g_screen, static_cast<int>(SCREEN_FAILED));
        QVERIFY(!std::filesystem::exists(m_dir->PathOf("missing_30%_.txt")));
    }

    void parameterDialogOpensWithItsDefaults()
    {
        CParameterDlg dialog;
        INT_PTR result = 0;
        WhenModal(TitledModal("Parameter"), [&](QWidget* modal) {
            QCOMPARE(Control<QLineEdit>(modal, IDC_PERCENTAGE)->text(), QString("30"));
            QCOMPARE(Control<QLineEdit>(modal, IDC_AIRPORT)->text(), QString("#"));
            auto* ok = Control<QPushButton>(modal, IDOK);
            // OK is the default button and gets the focus once the dialog is shown.
            QVERIFY(ok->isDefault());
            QTRY_COMPARE(QApplication::focusWidget(), ok);
            QCOMPARE(Control<QPushButton>(modal, IDCANCEL)->text(), QString("Abbrechen"));
            QCOMPARE(modal->findChildren<QLabel*>().size(), 3);

            auto* type = Control<QListWidget>(modal, IDC_TYPE_LIST);
            QStringList entries;
            for (int row = 0; row < type->count(); ++row)
                entries << type->item(row)->text();
            QCOMPARE(entries, (QStringList{"#", "IFR", "VFR"}));
            // "#", row 0, is selected when the dialog opens.
            QCOMPARE(dialog.SendDlgItemMessage(IDC_TYPE_LIST, LB_GETCURSEL), 0);
            // The list is less than two rows high.
            QVERIFY(type->height() < 2 * type->sizeHintForRow(0));
            type->setFocus();
            // Down past VFR, the last entry, stays on VFR, and each current entry is scrolled into
            // view.
            const QStringList steps = {"IFR", "VFR", "VFR"};
            for (const QString& expected : steps) {
                QTest::keyClick(type, Qt::Key_Down);
                QCOMPARE(type->currentItem()->text(), expected);
                QVERIFY(type->visualItemRect(type->currentItem()).intersects(type->viewport()->rect()));
            }
            QTest::keyClick(type, Qt::Key_Up);
            QCOMPARE(type->currentItem()->text(), QString("IFR"));

            // The scroll arrows step the view one entry at a time.
            QScrollBar* bar = type->verticalScrollBar();
            QVERIFY(bar->isVisible());
            bar->setValue(0);
            // A slider option filled from the bar lets the style give the rectangle of its down
            // arrow.
            QStyleOptionSlider arrows;
            arrows.initFrom(bar);
            arrows.orientation = Qt::Vertical;
            arrows.minimum = bar->minimum();
            arrows.maximum = bar->maximum();
            arrows.sliderPosition = arrows.sliderValue = bar->value();
            arrows.singleStep = bar->singleStep();
            arrows.pageStep = bar->pageStep();
            const QRect down = bar->style()->subControlRect(QStyle::CC_ScrollBar, &arrows, QStyle::SC_ScrollBarAddLine, bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, down.center());
            // After one click the top row, at 2, 2 in the viewport, is IFR, one entry on from "#".
            QCOMPARE(type->itemAt(2, 2)->text(), QString("IFR"));

            // Sized from its template in dialog units. The template's font is
            // DejaVu Sans at 11 px here: its 52 letters are 353 px wide, a line
            // 13 px high, so a unit across is (353 / 26 + 1) / 2 = 7 quarter
            // pixels and a unit down 13 eighths. 185 x 131 units make
            // 324 x 213 px; OK at 35, 92 and 50 x 14 units is at 61, 150 and
            // 88 x 23 px.
            QCOMPARE(modal->size(), QSize(324, 213));
            QCOMPARE(ok->geometry(), QRect(61, 150, 88, 23));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // DoModal runs only after the handler is registered; Esc in it gives IDCANCEL.
        result = dialog.DoModal();
        QCOMPARE(result, static_cast<INT_PTR>(IDCANCEL));
    }

    // The dialog's frame (328 x 217 px with the offscreen platform's 2 px
    // border) is centred over the main window's 800 x 600 frame, and moved
    // into the 800 x 800 screen where that would leave it.
    void parameterDialogIsCentredOverItsOwner()
    {
        const struct {
            QPoint owner;
            QPoint dialog;
        } cases[] = {
            // (0 + 800 - 328) / 2 = 236 across, (0 + 600 - 217) / 2 = 191 down.
            {{0, 0}, {236, 191}},
            // (-300 + 500 - 328) / 2 = -64 across and (450 + 1050 - 217) / 2 =
            // 641 down would leave the screen: the frame stops at its left
            // edge, and 800 - 217 = 583 down.
            {{-300, 450}, {0, 583}},
        };
        // The main window is moved first, and each new dialog is placed from where the window now
        // is.
        for (const auto& test : cases) {
            MainWidget()->move(test.owner);
            CParameterDlg dialog;
            WhenModal(TitledModal("Parameter"), [&](QWidget* modal) {
                QCOMPARE(modal->frameGeometry().topLeft(), test.dialog);
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            QCOMPARE(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
        }
    }

    // Ctrl+click and Ctrl+Space on the selected row 0 leave it selected; after Down, Ctrl+Space
    // leaves row 1 selected.
    void typeListAlwaysKeepsAnEntrySelected()
    {
        CParameterDlg dialog;
        WhenModal(TitledModal("Parameter"), [&](QWidget* modal) {
            auto* type = Control<QListWidget>(modal, IDC_TYPE_LIST);
            const QPoint selected = type->visualItemRect(type->item(0)).center();
            QTest::mouseClick(type->viewport(), Qt::LeftButton, Qt::ControlModifier, selected);
            QCOMPARE(dialog.SendDlgItemMessage(IDC_TYPE_LIST, LB_GETCURSEL), 0);
            type->setFocus();
            QTest::keyClick(type, Qt::Key_Space, Qt::ControlModifier);
            QCOMPARE(dialog.SendDlgItemMessage(IDC_TYPE_LIST, LB_GETCURSEL), 0);
            QTest::keyClick(type, Qt::Key_Down);
            QTest::keyClick(type, Qt::Key_Space, Qt::ControlModifier);
            QCOMPARE(dialog.SendDlgItemMessage(IDC_TYPE_LIST, LB_GETCURSEL), 1);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
    }

    // The type list is one line high: it shows the selected entry whole and
    // nothing of the others, also after the arrow keys step through them.
    void typeListShowsExactlyOneEntry()
    {
        CParameterDlg dialog;
        WhenModal(TitledModal("Parameter"), [&](QWidget* modal) {
            auto* type = Control<QListWidget>(modal, IDC_TYPE_LIST);
            type->setFocus();
            for (int entry = 0; entry < type->count(); ++entry) {
                if (entry > 0)
                    QTest::keyClick(type, Qt::Key_Down);
                for (int other = 0; other < type->count(); ++other) {
                    const QRect shown = type->visualItemRect(type->item(other)).intersected(type->viewport()->rect());
                    if (other == entry)
                        QCOMPARE(shown, type->viewport()->rect());
                    else
                        QVERIFY2(shown.isEmpty(), qPrintable(QString("entry %1 shows beside %2").arg(other).arg(entry)));
                }
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
    }

    // "10", a NUL and "0" are pasted; the NUL ends the text, so the run uses 10%, writes
    // plans_10%_.txt and keeps only the 10% VFR plan.
    void textsEndAtAPastedNul()
    {
        WhenModal(ModalOfType<QFileDialog>(), [&](QWidget* modal) {
            WhenModal(TitledModal("Parameter"), [&](QWidget* dialog) {
                Retype(Control<QLineEdit>(dialog, IDC_PERCENTAGE), QString("10") + QChar(u'\0') + "0");
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            ChooseFile(modal, m_input);
        });
        StartFromTheMenu();
        QCOMPARE(g_screen, static_cast<int>(SCREEN_DONE));
        QCOMPARE(g_outputFileName, m_dir->PathOf("plans_10%_.txt"));
        QCOMPARE(ScratchDirectory::Read(g_outputFileName), kPlanVfr + "\r\n");
    }

    // DestroyWindow from inside the modal handler ends DoModal with IDCANCEL and leaves the dialog
    // without a peer.
    void destroyingAModalDialogEndsIt()
    {
        CParameterDlg dialog;
        WhenModal(TitledModal("Parameter"), [&](QWidget*) { QVERIFY(dialog.DestroyWindow()); });
        QCOMPARE(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
        QVERIFY(!dialog.GetPeer());
    }

    // Pairs of display name and pattern, split at each '|'. A trailing "||" ends the list, and a
    // string without it still gives its last pair. "" or nullptr gives none.
    void fileDialogReadsFilterStrings()
    {
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        QCOMPARE(CFileDialog::ParseFilter("TextFiles (*.txt)|*.txt||"), (Pairs{{"TextFiles (*.txt)", "*.txt"}}));
        QCOMPARE(CFileDialog::ParseFilter("Plans|*.txt;*.dat|All|*.*||"),
                 (Pairs{{"Plans", "*.txt;*.dat"}, {"All", "*.*"}}));
        QCOMPARE(CFileDialog::ParseFilter("Plans|*.txt"), (Pairs{{"Plans", "*.txt"}}));
        QCOMPARE(CFileDialog::ParseFilter(""), Pairs{});
        QCOMPARE(CFileDialog::ParseFilter(nullptr), Pairs{});
    }

    void infoReplacesTheResultScreen()
    {
        // g_screen is set directly, so Info is tried on the result screen without a run.
        g_screen = SCREEN_DONE;
        QTRY_VERIFY(MainWidget()->isActiveWindow());
        QTest::keyClick(MainWidget(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(g_screen, static_cast<int>(SCREEN_INFO));
        // The painted pixel at 5, 5 must turn to the given colour.
        QTRY_COMPARE(ShownClientImage().pixel(5, 5), qRgb(181, 118, 0));
    }

    void closeAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    // Alt+C asks first: an untitled box with OK and Cancel and no icon; the main window is gone
    // only when OK was clicked.
    void closeAsksFirst()
    {
        QFETCH(bool, confirm);
        QString question;
        QString title = "unset";
        WhenModal(ModalOfType<QMessageBox>(), [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            question = box->text();
            title = box->windowTitle();
            QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QTest::mouseClick(box->button(confirm ? QMessageBox::Ok : QMessageBox::Cancel), Qt::LeftButton);
        });
        QTRY_VERIFY(MainWidget()->isActiveWindow());
        QTest::keyClick(MainWidget(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(question, QString("Programm beenden?"));
        QCOMPARE(title, QString());
        QCOMPARE(AfxGetMainWnd() == nullptr, confirm);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test; the moc include supplies
// the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
