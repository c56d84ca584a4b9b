// The main window of the viewer: the menu and the 3D view.
#pragma once

#include <QMainWindow>

class COpenGLEngine;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);

    COpenGLEngine* view() const { return m_view; }

private:
    COpenGLEngine* m_view;
};
