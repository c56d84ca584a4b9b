#include "mainframe.h"

#include <QAction>
#include <QMenuBar>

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
    m_view->setFocus();
}
