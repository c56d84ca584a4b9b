#include "mainframe.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "openglengine.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_view(new COpenGLEngine(this))
{
    setWindowTitle(QStringLiteral("TALMO - 3D UML"));
    setCentralWidget(m_view);
    resize(1024, 768);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open...\tCtrl+O"), m_view, &COpenGLView::OnFileOpen);
    open->setShortcut(QKeySequence::Open);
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
