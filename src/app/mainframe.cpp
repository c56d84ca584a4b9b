#include "mainframe.h"

#include "openglview.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_view(new COpenGLView(this))
{
    setWindowTitle(QStringLiteral("TALMO - 3D UML"));
    setCentralWidget(m_view);
    resize(1024, 768);
}
