// The main window of the viewer: the menu, the toolbar, the model tree and the 3D view.
#pragma once

#include <QMainWindow>

class COpenGLEngine;
class CTreeFrame;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);

    COpenGLEngine* view() const { return m_view; }
    CTreeFrame* tree() const { return m_tree; }

private:
    CTreeFrame* m_tree;
    COpenGLEngine* m_view;
};
