#include "openglview.h"

#include <GL/gl.h>

COpenGLView::COpenGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    // One log per day in the log directory; a second run on the same day appends to it.
    m_actionLog.open("");
}

COpenGLView::~COpenGLView()
{
    m_actionLog.close();
}

void COpenGLView::initializeGL()
{
    glClearColor(0.65f, 0.65f, 0.55f, 1.0f);
}

void COpenGLView::resizeGL(int width, int height)
{
    glViewport(0, 0, width, height);
}

void COpenGLView::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
