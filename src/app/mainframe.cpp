#include "mainframe.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "openglengine.h"
#include "treeframe.h"

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_tree(new CTreeFrame), m_view(new COpenGLEngine)
{
    setWindowTitle(QStringLiteral("TALMO - 3D UML"));
    // The tree keeps its 200 pixels; the view takes the rest.
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_view);
    m_tree->setFixedWidth(CTreeFrame::columnWidth);
    splitter->setCollapsible(0, false);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    setAcceptDrops(true);
    resize(1024, 768);
    splitter->setSizes({CTreeFrame::columnWidth, width() - CTreeFrame::columnWidth});

    connect(m_view, &COpenGLEngine::modelLoaded, this, [this](const QString& path) {
        m_tree->ClearTree();
        if (path.isEmpty())
            return;
        addRecentFile(path);
        updateRecentFileMenu();
        m_tree->SetRootFromPath(path);
        m_tree->FillFromSpace(m_view->scene().space().entries());
    });
    connect(m_view, &COpenGLEngine::showInTree, this, [this](talmo::ObjectInstance* instance) {
        m_tree->SelectInstance(instance);
    });
    connect(m_tree, &CTreeFrame::objectMenuRequested, this, [this](talmo::ObjectInstance* instance, const QPoint& at) {
        m_view->openObjectMenu(instance, at, true);
    });
    // F6 and Shift+F6 move between the panes.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_view->hasFocus())
                m_tree->setFocus();
            else
                m_view->setFocus();
        });
    }

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open...\tCtrl+O"), m_view, &COpenGLView::OnFileOpen);
    open->setShortcut(QKeySequence::Open);
    file->addSeparator();
    m_recentMenu = file->addMenu(tr("Recent &Files"));
    updateRecentFileMenu();
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence::Quit);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About TALMO..."), m_view, &COpenGLView::OnAppAbout);

    // The line commands act on every object of the space.
    QToolBar* lines = addToolBar(tr("Lines"));
    auto add = [&](const QString& text, const QString& status, auto handler) {
        QAction* action = lines->addAction(text, m_view, handler);
        action->setToolTip(status);
        action->setStatusTip(status);
        return action;
    };
    add(tr("Father-child lines"), tr("Draw lines between father and child diagrams"),
        [this] { m_view->scene().OnFatherChildLines(); });
    add(tr("All lines"), tr("Draw all lines"), [this] { m_view->scene().OnDrawAllLines(); });
    add(tr("No lines"), tr("Hide all lines"), [this] { m_view->scene().OnHideAllLines(); });
    QAction* fisheye = lines->addAction(tr("Fisheye"));
    fisheye->setEnabled(false); // no handler: shown disabled
    statusBar()->showMessage(tr("Ready"));
    m_view->setFocus();
}

namespace {

QSettings settings()
{
    return QSettings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("TALMO"));
}

} // namespace

QStringList CMainFrame::recentFiles()
{
    return settings().value(QStringLiteral("Recent File List")).toStringList();
}

void CMainFrame::addRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > recentFileCount)
        files.removeLast();
    settings().setValue(QStringLiteral("Recent File List"), files);
}

void CMainFrame::updateRecentFileMenu()
{
    m_recentMenu->clear();
    const QStringList files = recentFiles();
    m_recentMenu->setEnabled(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                                [this, path] { m_view->openFile(path); });
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        m_view->openFile(urls.first().toLocalFile());
    }
}
