// The main window of the viewer: title, and the 3D view.
#pragma once

#include <QMainWindow>

class COpenGLView;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);

    COpenGLView* view() const { return m_view; }

private:
    COpenGLView* m_view;
};
