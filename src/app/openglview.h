// The 3D view: an OpenGL widget that draws the UML space and owns the view's action log.
#pragma once

#include <QOpenGLWidget>

#include "actionlog/actionlog.h"

class COpenGLView : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit COpenGLView(QWidget* parent = nullptr);
    // Closes the action log with its closing line.
    ~COpenGLView() override;

    talmo::ActionLog& actionLog() { return m_actionLog; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    talmo::ActionLog m_actionLog;
};
