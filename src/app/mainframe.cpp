/*
 * Builds the window around two panes, a model tree and a 3D view, and passes signals between them
 * so that neither calls the other directly. Each menu and toolbar command becomes an action kept
 * in one table by its number; the menus fill that table first, and the toolbars and status bar
 * then look their actions up in it. A load reported by the view refills the tree and moves the
 * model to the front of the stored recent list. A timer polls the lock keys until shutdown stops
 * it and releases the scene.
 */
#include "mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "commandicons.h"
#include "commands.h"
#include "lockkeys.h"
#include "openglengine.h"
#include "treeframe.h"

using namespace commands;

namespace {

// How long the status bar keeps what a load left out: long enough to be read after the
// loading dialog closes.
constexpr int loadNoteMilliseconds = 20000;

} // namespace

// Both panes are created without a parent; adding them to the splitter hands them over to it, so
// the destructor does not delete them.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_tree(new CTreeFrame), m_view(new COpenGLEngine)
{
    setWindowTitle(QStringLiteral("TALMO - 3D UML"));
    setWindowIcon(applicationIcon());
    // The tree starts 200 pixels wide and the view takes the rest; the user may drag the
    // splitter to read long names. Resizing the window resizes the view only.
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_view);
    m_tree->setMinimumWidth(CTreeFrame::minimumWidth);
    // Index 0 exists only once the tree has been added, so this follows addWidget. With the
    // minimum width above, it keeps the tree from being dragged shut.
    splitter->setCollapsible(0, false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    setAcceptDrops(true);

    // The order matters: the toolbars and the status bar fetch actions that createMenus puts into
    // m_actions, and a lookup made before that would give null.
    createMenus();
    createToolBars();
    createStatusBar();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(initialGeometry(available, menuBar()->sizeHint().height(),
                                style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    // This needs the final window width, so it comes after setGeometry. On a window 1024 wide the
    // view gets 1024 less the tree's column width.
    splitter->setSizes({CTreeFrame::columnWidth, width() - CTreeFrame::columnWidth});

    // A successful load emits this twice: with an empty path once the old space has been cleared,
    // then with the file's path when the new one is built. The first call only empties the tree,
    // so it shows no entries of the cleared space while the readers work. If the build then fails,
    // the second call never comes, the tree stays empty and the recent list is unchanged.
    connect(m_view, &COpenGLEngine::modelLoaded, this, [this](const QString& path) {
        m_tree->ClearTree();
        if (path.isEmpty())
            return;
        addRecentFile(path);
        updateRecentFileMenu();
        m_tree->SetRootFromPath(path);
        m_tree->FillFromSpace(m_view->scene().space().entries());
    });
    // No timeout is given, so the text stands until the next message replaces it.
    connect(m_view, &COpenGLEngine::replayStatus, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(m_view, &COpenGLEngine::loadNoted, this, [this](const QString& note) {
        statusBar()->showMessage(note, loadNoteMilliseconds);
    });
    connect(m_view, &COpenGLEngine::showInTree, this, [this](talmo::ObjectInstance* instance) {
        m_tree->SelectInstance(instance);
    });
    connect(m_tree, &CTreeFrame::objectMenuRequested, this, [this](talmo::ObjectInstance* instance, const QPoint& at) {
        m_view->openObjectMenu(instance, at, true);
    });
    connect(m_tree, &CTreeFrame::showRequested, this, [this](talmo::ObjectInstance* instance) {
        m_view->showFromTree(instance);
    });
    // The pane holding the focus is the active view; About belongs to the 3D view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus that goes to neither pane, or to nothing when the application loses it, changes
        // nothing: the last active pane stays active. The ancestor test counts the tree's child
        // widgets as the tree.
        if (now && (now == m_tree || m_tree->isAncestorOf(now)))
            setTreeActive(true);
        else if (now == m_view)
            setTreeActive(false);
    });
    // F6 and Shift+F6 move between the panes.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        // With two panes, forward and backward are the same step, so both keys share one handler.
        // Focus that is in neither pane goes to the view.
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_view->hasFocus())
                m_tree->setFocus();
            else
                m_view->setFocus();
        });
    }
    m_view->setFocus();
}

// After a normal close this is the second run of shutDown, and for a window destroyed without
// closing it is the first; anything added there must stand being repeated. The printer is no
// QObject and has no parent to delete it; it is null if page setup was never opened.
CMainFrame::~CMainFrame()
{
    shutDown();
    delete m_printer;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    shutDown();
    QMainWindow::closeEvent(event);
}

// Relies on createStatusBar having made the timer, which the constructor guarantees.
void CMainFrame::shutDown()
{
    m_lockPoll->stop();
    m_view->releaseScene();
}

// For example, an available area of 1024 by 768 with a menu bar of 22 and borders of 1 gives 1024
// by 744, since 768 - 22 - 2 = 744.
QRect CMainFrame::initialGeometry(const QRect& available, int menuBarHeight, int borderWidth)
{
    return QRect(available.topLeft(), QSize(available.width(), available.height() - menuBarHeight - 2 * borderWidth));
}

// The window owns the action, and m_actions keeps it under its number, where a second call with
// the same number would replace the entry. The caller must still add the action to a menu or
// toolbar for it to be seen. A null handler makes an empty std::function, which is what the test
// below looks for.
QAction* CMainFrame::addCommand(int command, const QString& text, const QKeySequence& shortcut,
                                std::function<void()> handler)
{
    auto* action = new QAction(commandIcon(command), text, this);
    action->setShortcut(shortcut);
    action->setStatusTip(statusPrompt(command));
    action->setToolTip(commands::toolTip(command));
    if (handler)
        connect(action, &QAction::triggered, this, std::move(handler));
    else
        action->setEnabled(false); // no handler anywhere: shown disabled
    m_actions.insert(command, action);
    return action;
}

void CMainFrame::createMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    m_fileMenu = file;
    file->addAction(addCommand(FileNew, tr("&New"), QKeySequence(tr("Ctrl+N")), nullptr));
    file->addAction(addCommand(FileOpen, tr("&Open..."), QKeySequence(tr("Ctrl+O")), [this] { m_view->OnFileOpen(); }));
    file->addAction(addCommand(FileSave, tr("&Save"), QKeySequence(tr("Ctrl+S")), [this] { saveNothing(); }));
    file->addAction(addCommand(FileSaveAs, tr("Save &As..."), {}, [this] { saveNothing(); }));
    file->addSeparator();
    file->addAction(addCommand(FilePrint, tr("&Print..."), QKeySequence(tr("Ctrl+P")), nullptr));
    file->addAction(addCommand(FilePrintPreview, tr("Print Pre&view"), {}, nullptr));
    file->addAction(addCommand(FilePrintSetup, tr("P&rint Setup..."), {}, [this] { printSetup(); }));
    file->addSeparator();
    // The recent entries are inserted before this separator, so it must be set before
    // updateRecentFileMenu runs. Exit is added afterwards and so stays below them.
    m_recentSeparator = file->addSeparator();
    updateRecentFileMenu();
    file->addAction(addCommand(AppExit, tr("E&xit"), {}, [this] { close(); }));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(addCommand(EditUndo, tr("&Undo"), QKeySequence(tr("Ctrl+Z")), nullptr));
    edit->addSeparator();
    edit->addAction(addCommand(EditCut, tr("Cu&t"), QKeySequence(tr("Ctrl+X")), nullptr));
    edit->addAction(addCommand(EditCopy, tr("&Copy"), QKeySequence(tr("Ctrl+C")), nullptr));
    edit->addAction(addCommand(EditPaste, tr("&Paste"), QKeySequence(tr("Ctrl+V")), nullptr));

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    // These two are made without a handler because their bars do not exist yet; createToolBars and
    // createStatusBar connect them later. The loop undoes the disabling that addCommand does for a
    // missing handler, and checks them before anything listens.
    QAction* toolbar = addCommand(ViewToolbar, tr("&Toolbar"), {}, nullptr);
    QAction* statusBarAction = addCommand(ViewStatusBar, tr("&Status Bar"), {}, nullptr);
    for (QAction* action : {toolbar, statusBarAction}) {
        action->setEnabled(true);
        action->setCheckable(true);
        action->setChecked(true);
        viewMenu->addAction(action);
    }

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(addCommand(AppAbout, tr("&About TALMO..."), {}, [this] { m_view->OnAppAbout(); }));
}

void CMainFrame::createToolBars()
{
    auto makeBar = [this](const QString& title, const QString& name) {
        QToolBar* bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setIconSize(QSize(16, 16));
        return bar;
    };
    m_standardBar = makeBar(tr("Standard"), QStringLiteral("standardToolBar"));
    // A 0 stands for a separator, so no command shown here may have that number. The others must
    // already have been made by createMenus.
    for (const int command : std::initializer_list<int>{FileNew, FileOpen, FileSave, 0, EditCut, EditCopy, EditPaste, 0, FilePrint, 0, AppAbout}) {
        if (command == 0)
            m_standardBar->addSeparator();
        else
            m_standardBar->addAction(m_actions.value(command));
    }

    // The line commands act on every object of the space; the fisheye view has no handler.
    m_linesBar = makeBar(tr("Lines"), QStringLiteral("linesToolBar"));
    m_linesBar->addAction(addCommand(Fisheye, tr("Fisheye"), {}, nullptr));
    m_linesBar->addAction(addCommand(FatherChildLines, tr("Father-child lines"), {},
                                     [this] { m_view->scene().OnFatherChildLines(); }));
    m_linesBar->addSeparator();
    m_linesBar->addAction(addCommand(DrawAllLines, tr("All lines"), {}, [this] { m_view->scene().OnDrawAllLines(); }));
    m_linesBar->addAction(addCommand(HideAllLines, tr("No lines"), {}, [this] { m_view->scene().OnHideAllLines(); }));
    m_linesBar->addSeparator();
    m_linesBar->addAction(addCommand(Overview, tr("Overview"), {}, [this] { m_view->scene().OnOverview(); }));

    QAction* toolbar = m_actions.value(ViewToolbar);
    // The two connections keep the menu's check mark and the bar in step, whichever changes first.
    // They do not chase each other, because toggled is emitted only when the checked state really
    // changes. The lines bar is not tied to this command.
    connect(toolbar, &QAction::toggled, m_standardBar, &QWidget::setVisible);
    connect(m_standardBar, &QToolBar::visibilityChanged, toolbar, &QAction::setChecked);
}

void CMainFrame::createStatusBar()
{
    // The idle text sits under the fly-by prompts, which cover it while they show.
    statusBar()->addWidget(new QLabel(tr("Ready")), 1);
    // SCRL is the longest of the three names, and the fixed width keeps each indicator's place
    // while its text is blank.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12;
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel;
        // The object name also holds the text to show: updateLockIndicators blanks the label when
        // the lock is off and takes the name from here when it is on.
        indicator->setObjectName(QString::fromLatin1(name));
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFixedWidth(width);
        statusBar()->addPermanentWidget(indicator);
        m_indicators.append(indicator);
    }
    // Fills the indicators at once rather than at the first tick. Polling every 250 ms also
    // catches a lock key pressed while another application has the focus.
    updateLockIndicators();
    m_lockPoll = new QTimer(this);
    connect(m_lockPoll, &QTimer::timeout, this, &CMainFrame::updateLockIndicators);
    m_lockPoll->start(250);

    QAction* statusBarAction = m_actions.value(ViewStatusBar);
    connect(statusBarAction, &QAction::toggled, statusBar(), &QWidget::setVisible);
}

void CMainFrame::updateLockIndicators()
{
    const LockKeys keys = lockKeyState();
    // The order must match that in which createStatusBar makes the labels: CAP, NUM, SCRL. The
    // loop runs over the labels, so a further label needs a further state here.
    const bool states[3] = {keys.caps, keys.num, keys.scroll};
    for (int i = 0; i < m_indicators.size(); ++i)
        m_indicators[i]->setText(states[i] ? m_indicators[i]->objectName() : QString());
}

void CMainFrame::setTreeActive(bool active)
{
    m_treeActive = active;
    m_actions.value(AppAbout)->setEnabled(!active);
}

void CMainFrame::saveNothing()
{
    // The viewer never writes: the document holds no data, and an empty file written over a
    // model would destroy it.
    statusBar()->showMessage(tr("TALMO only reads models; nothing was saved."), 4000);
}

// The printer is made on first use and kept, so that what is chosen in the dialog is still there
// the next time it opens.
void CMainFrame::printSetup()
{
    if (!m_printer)
        m_printer = new QPrinter;
    m_view->runPaused([this] {
        QPageSetupDialog dialog(m_printer, this);
        dialog.exec();
    });
}

namespace {

// Each call builds a fresh object on the same store, and a change is written back at the latest
// when that temporary is destroyed. The two names decide where the list is kept, so changing
// either would lose the users' recent files.
QSettings settings()
{
    return QSettings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("TALMO"));
}

} // namespace

QStringList CMainFrame::recentFiles()
{
    return settings().value(QStringLiteral("Recent File List")).toStringList();
}

// Removing the path before putting it in front keeps it from appearing twice. With a, b, c, d
// stored, opening c gives c, a, b, d, and opening e gives e, a, b, c.
void CMainFrame::addRecentFile(const QString& given)
{
    // Stored absolute, so that the entry opens the same file from any working directory.
    const QString path = QFileInfo(given).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > recentFileCount)
        files.removeLast();
    settings().setValue(QStringLiteral("Recent File List"), files);
}

void CMainFrame::updateRecentFileMenu()
{
    // The entries stand in the File menu between two separators; with none, a grayed
    // "Recent File" holds their place.
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    // The actions behind these numbers have just been deleted, and commandAction would otherwise
    // hand out dangling pointers. The placeholder gets no number, so with an empty list a lookup
    // of FileMruFirst gives null.
    for (int i = 0; i < recentFileCount; ++i)
        m_actions.remove(FileMruFirst + i);
    const QStringList files = recentFiles();
    if (files.isEmpty()) {
        auto* placeholder = new QAction(tr("Recent File"), this);
        placeholder->setEnabled(false);
        m_recentActions.append(placeholder);
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // Eliding in the middle keeps the start of the path and the file name readable within 420
        // pixels.
        const QString shown = fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 420);
        // The first entry reads "&1" and its path, so the digit is its access key. The path goes
        // in last, so a percent sign in it is not taken for a place marker.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
        action->setStatusTip(statusPrompt(FileMruFirst));
        // Captures the full path, as the shown text may be shortened.
        connect(action, &QAction::triggered, this, [this, path] { m_view->openFile(path); });
        m_recentActions.append(action);
        m_actions.insert(FileMruFirst + i, action);
    }
    m_fileMenu->insertActions(m_recentSeparator, m_recentActions);
}

// Without acceptance here no drop follows. Just the first URL is looked at, and hasUrls is tested
// before it is taken.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

// Further files dropped together with the first are ignored.
void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        m_view->openFile(urls.first().toLocalFile());
    }
}
