// The main frame's commands: the menu and toolbar states, the active pane, the recent-file
// entries, saving (which writes nothing), Print Setup, the View toggles, the lock indicators
// and the window's first place.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QtTest>

#include "commands.h"
#include "mainframe.h"
#include "openglengine.h"
#include "treeframe.h"
#include "platform/logdirectory.h"
#include "support/tempdir.h"

#include <X11/XKBlib.h>

using namespace commands;

namespace {

// The command numbers of a toolbar's buttons, 0 for a separator.
QList<int> buttons(const QToolBar* bar, const CMainFrame& frame)
{
    QList<int> numbers;
    for (QAction* action : bar->actions()) {
        int number = 0;
        // Actions are matched by pointer, so a button counts as a command only if it is the
        // frame's own action for it. A command that gets a new toolbar button must be added to
        // this list, or its button is reported as -1.
        for (int command : {FileNew, FileOpen, FileSave, EditCut, EditCopy, EditPaste, FilePrint, AppAbout, Fisheye,
                            FatherChildLines, DrawAllLines, HideAllLines, Overview}) {
            if (frame.commandAction(command) == action)
                number = command;
        }
        // Keeps 0 for separators alone: an unknown button becomes -1 and cannot pass for a
        // separator in the comparisons.
        if (!action->isSeparator() && number == 0)
            number = -1;
        numbers << number;
    }
    return numbers;
}

QStringList menuTexts(const QMenu* menu)
{
    // Separators become "-", so that one list comparison checks the texts, their order and the
    // grouping together.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Qt Test runs the private slots. init() and cleanup() surround each test function, and each data
// row of one, so every run has its own frame and log directory. A slot ending in _data supplies
// the rows for the slot of the same name.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must come before the first QSettings is made, since init() clears the settings and would
        // otherwise clear the user's own.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // Recent files outlive a frame, and the tests that look for the "Recent File" placeholder
        // need a start without any.
        QSettings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("TALMO")).clear();
        m_logDir = std::make_unique<talmo::test::TempDir>();
        // Set before the frame is built, so that the logs it opens land in the temporary
        // directory.
        talmo::platform::setLogDirectory(m_logDir->path().string());
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
        // A QVERIFY that fails in init() makes Qt Test skip the test function, so no test runs on
        // a window that never appeared. The window must be active too, because a widget gets the
        // keyboard focus only in an active window.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void cleanup()
    {
        // The reverse of init(): the frame goes first, while the directory its logs are in still
        // exists.
        m_frame.reset();
        talmo::platform::setLogDirectory("");
        m_logDir.reset();
    }

    void commandStates_data()
    {
        // The type of a value streamed into a row must match its column's, hence the int() around
        // the command numbers below. The rows describe a new frame with no model loaded.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("statusTip");
        QTest::newRow("New") << int(FileNew) << "&New" << "Ctrl+N" << false << "Create a new document";
        QTest::newRow("Open") << int(FileOpen) << "&Open..." << "Ctrl+O" << true << "Open an existing document";
        QTest::newRow("Save") << int(FileSave) << "&Save" << "Ctrl+S" << true << "Save the active document";
        QTest::newRow("Save As") << int(FileSaveAs) << "Save &As..." << "" << true
                                 << "Save the active document with a new name";
        QTest::newRow("Print") << int(FilePrint) << "&Print..." << "Ctrl+P" << false << "Print the active document";
        QTest::newRow("Print Preview") << int(FilePrintPreview) << "Print Pre&view" << "" << false << "Display full pages";
        QTest::newRow("Print Setup") << int(FilePrintSetup) << "P&rint Setup..." << "" << true
                                     << "Change the printer and printing options";
        QTest::newRow("Exit") << int(AppExit) << "E&xit" << "" << true
                              << "Quit the application; prompts to save documents";
        QTest::newRow("Undo") << int(EditUndo) << "&Undo" << "Ctrl+Z" << false << "Undo the last action";
        QTest::newRow("Cut") << int(EditCut) << "Cu&t" << "Ctrl+X" << false
                             << "Cut the selection and put it on the Clipboard";
        QTest::newRow("Copy") << int(EditCopy) << "&Copy" << "Ctrl+C" << false
                              << "Copy the selection and put it on the Clipboard";
        QTest::newRow("Paste") << int(EditPaste) << "&Paste" << "Ctrl+V" << false << "Insert Clipboard contents";
        QTest::newRow("Toolbar") << int(ViewToolbar) << "&Toolbar" << "" << true << "Show or hide the toolbar";
        QTest::newRow("Status Bar") << int(ViewStatusBar) << "&Status Bar" << "" << true << "Show or hide the status bar";
        // Enabled here because the tree is not the active pane; aboutIsOffWhileTheTreeIsActive()
        // covers the other state.
        QTest::newRow("About") << int(AppAbout) << "&About TALMO..." << "" << true
                               << "Display program information, version number and copyright";
        QTest::newRow("Fisheye") << int(Fisheye) << "Fisheye" << "" << false << "Setup fisheye view";
        QTest::newRow("Father-child lines") << int(FatherChildLines) << "Father-child lines" << "" << true
                                            << "Draw lines between father and child diagrams";
        QTest::newRow("All lines") << int(DrawAllLines) << "All lines" << "" << true << "Draw all lines";
        QTest::newRow("No lines") << int(HideAllLines) << "No lines" << "" << true << "Hide all lines";
    }
    void commandStates()
    {
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        QFETCH(QString, statusTip);
        const QAction* action = m_frame->commandAction(command);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        // toString() gives the portable form, such as "Ctrl+N", whatever the language. A command
        // without a key has an empty sequence, which gives the "" of its row.
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->statusTip(), statusTip);
    }

    void menusAndToolBarsInTheirOrder()
    {
        const QList<QAction*> menus = m_frame->menuBar()->actions();
        QStringList titles;
        for (const QAction* menu : menus)
            titles << menu->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Help"}));
        // "Recent File" stands at index 9, counting separators, while no model has been opened.
        // recentFilesStandInTheFileMenuAndOpen() relies on that index, so an entry added above it
        // means changing both tests.
        QCOMPARE(menuTexts(menus[0]->menu()),
                 (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "&Print...", "Print Pre&view",
                              "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
        QCOMPARE(menuTexts(menus[1]->menu()), (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste"}));

        QCOMPARE(buttons(m_frame->standardToolBar(), *m_frame),
                 (QList<int>{FileNew, FileOpen, FileSave, 0, EditCut, EditCopy, EditPaste, 0, FilePrint, 0, AppAbout}));
        QCOMPARE(buttons(m_frame->linesToolBar(), *m_frame),
                 (QList<int>{Fisheye, FatherChildLines, 0, DrawAllLines, HideAllLines, 0, Overview}));
        for (const QToolBar* bar : {m_frame->standardToolBar(), m_frame->linesToolBar()}) {
            for (const QAction* action : bar->actions()) {
                if (!action->isSeparator())
                    QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            }
        }
        // The short form of the string is the tooltip; a string without one shows whole.
        QCOMPARE(m_frame->commandAction(Fisheye)->toolTip(), QStringLiteral("Fisheye"));
        QCOMPARE(m_frame->commandAction(FileOpen)->toolTip(), QStringLiteral("Open"));
        QCOMPARE(m_frame->commandAction(DrawAllLines)->toolTip(), QStringLiteral("Draw all lines"));
    }

    void aboutIsOffWhileTheTreeIsActive()
    {
        m_frame->tree()->setFocus();
        QTRY_VERIFY(m_frame->treeIsActive());
        QVERIFY(!m_frame->commandAction(AppAbout)->isEnabled());
        QVERIFY(m_frame->commandAction(FileOpen)->isEnabled());
        // F6, sent to the frame and not to the tree, moves the focus from the tree to the view;
        // About comes back on with it.
        QTest::keyClick(m_frame.get(), Qt::Key_F6);
        QTRY_VERIFY(m_frame->view()->hasFocus());
        QVERIFY(!m_frame->treeIsActive());
        QVERIFY(m_frame->commandAction(AppAbout)->isEnabled());
    }

    void saveWritesNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("treeActive");
        QTest::newRow("Save in the view") << int(FileSave) << false;
        QTest::newRow("Save in the tree") << int(FileSave) << true;
        QTest::newRow("Save As") << int(FileSaveAs) << false;
    }
    void saveWritesNothing()
    {
        QFETCH(int, command);
        QFETCH(bool, treeActive);
        // Works on a copy, so that a save that did write would not alter the shared test data.
        const QString model = m_logDir->path().c_str() + QStringLiteral("/model.mdl");
        QFile::copy(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"), model);
        m_frame->view()->openFile(model);
        // Read after loading and just before the command, so that a difference found later can
        // come only from the command.
        const QByteArray before = [&] {
            QFile file(model);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        if (treeActive) {
            m_frame->tree()->setFocus();
            QTRY_VERIFY(m_frame->treeIsActive());
        }
        bool dialogShown = false;
        // A modal dialog opened by the command would hold trigger() in its own event loop. This
        // timer fires inside that loop and closes the dialog, so the test fails and does not hang.
        QTimer::singleShot(300, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        m_frame->commandAction(command)->trigger();
        // Longer than the timer's 300 ms: the timer has fired before dialogShown is checked, and
        // cannot fire after the locals it refers to are gone.
        QTest::qWait(400);
        QVERIFY(!dialogShown);
        QFile file(model);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(m_frame->statusBar()->currentMessage().contains(QStringLiteral("nothing was saved")));
    }

    void recentFilesStandInTheFileMenuAndOpen()
    {
        QMenu* file = m_frame->menuBar()->actions().first()->menu();
        QAction* placeholder = file->actions().at(9);
        QCOMPARE(placeholder->text(), QStringLiteral("Recent File"));
        QVERIFY(!placeholder->isEnabled());

        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"));
        const QStringList texts = menuTexts(file);
        // Five entries from index 8: the first recent file has taken the placeholder's place at 9,
        // the second is inserted at 10, and the separator and Exit move down to 11 and 12. The
        // file opened last is number 1.
        QCOMPARE(texts.mid(8, 5),
                 (QStringList{"-", "&1 " TALMO_TEST_DATA "/sequence_two_lifelines.mdl",
                              "&2 " TALMO_TEST_DATA "/diagram_rows.mdl", "-", "E&xit"}));
        // Picking an entry loads that model, and it moves to the top.
        m_frame->commandAction(FileMruFirst + 1)->trigger();
        // FileMruFirst + 1 is the entry numbered 2, which was diagram_rows.mdl until it was
        // picked.
        QCOMPARE(m_frame->tree()->topLevelItem(0)->text(0), QStringLiteral("diagram_rows.mdl"));
        QCOMPARE(CMainFrame::recentFiles().first(), QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
    }

    void printSetupShowsThePageDialog()
    {
        QString shown;
        // Armed before the trigger, which returns only when the dialog has closed. If no dialog is
        // up after half a second, shown stays empty and the comparison fails.
        QTimer::singleShot(500, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_frame->commandAction(FilePrintSetup)->trigger();
        QCOMPARE(shown, QStringLiteral("QPageSetupDialog"));
        // The frame loop must be running again once the dialog is gone.
        QVERIFY(m_frame->view()->frameLoopRunning());
    }

    void viewTogglesHideToolbarAndStatusBar()
    {
        m_frame->commandAction(ViewToolbar)->trigger();
        QVERIFY(!m_frame->standardToolBar()->isVisible());
        // The Toolbar command governs the standard bar alone; the lines bar stays. The second
        // round of triggers below brings back what the first hid.
        QVERIFY(m_frame->linesToolBar()->isVisible());
        m_frame->commandAction(ViewStatusBar)->trigger();
        QVERIFY(!m_frame->statusBar()->isVisible());
        m_frame->commandAction(ViewToolbar)->trigger();
        m_frame->commandAction(ViewStatusBar)->trigger();
        QVERIFY(m_frame->standardToolBar()->isVisible());
        QVERIFY(m_frame->statusBar()->isVisible());
    }

    void lockIndicatorsFollowTheKeyboard()
    {
        const QList<QLabel*> indicators = m_frame->lockIndicators();
        QCOMPARE(indicators.size(), 3);
        QCOMPARE(indicators[0]->objectName(), QStringLiteral("CAP"));
        QCOMPARE(indicators[1]->objectName(), QStringLiteral("NUM"));
        QCOMPARE(indicators[2]->objectName(), QStringLiteral("SCRL"));
        // An indicator is blank while its lock is off and shows its name while it is on. The test
        // therefore has to start with Caps Lock off.
        QVERIFY(indicators[0]->text().isEmpty());

        // Null when Qt runs on a platform other than X11, and the test then fails here.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11);
        Display* display = x11->display();
        // The first LockMask selects the modifier to change, the second is its new value, so Num
        // Lock is left alone. Xlib buffers requests; without XFlush the server might not see this
        // one while the test waits.
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XFlush(display);
        QTRY_COMPARE(indicators[0]->text(), QStringLiteral("CAP"));
        // Same selection with the value 0 releases Caps Lock, which also restores the server's
        // state, shared with other programs.
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        XFlush(display);
        QTRY_VERIFY(indicators[0]->text().isEmpty());
    }

    void windowOpensAtTheTopLeftAcrossTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const int menuBar = m_frame->menuBar()->sizeHint().height();
        const int border = m_frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // geometry() leaves out the window manager's frame. With 1920x1080 available, a menu bar
        // 22 high and a border of 1, the expected size is 1920 by 1080 - 22 - 2 = 1056.
        QCOMPARE(m_frame->geometry(), QRect(available.topLeft(), QSize(available.width(), available.height() - menuBar - 2 * border)));
        QVERIFY(!m_frame->isMaximized());
        QCOMPARE(m_frame->tree()->width(), CTreeFrame::columnWidth);
    }

private:
    // Declared before the frame because members are destroyed in reverse order: the frame goes
    // before the directory here too.
    std::unique_ptr<talmo::test::TempDir> m_logDir;
    std::unique_ptr<CMainFrame> m_frame;
};

// Supplies main() with a QApplication. The .moc file is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
