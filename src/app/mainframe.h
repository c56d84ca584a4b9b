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

    static constexpr int recentFileCount = 4;
    // The recently opened models, newest first (stored settings).
    static QStringList recentFiles();
    static void addRecentFile(const QString& path);

protected:
    // A model file dropped on the window is opened like one chosen with File Open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateRecentFileMenu();

    QMenu* m_recentMenu = nullptr;
    CTreeFrame* m_tree;
    COpenGLEngine* m_view;
};
