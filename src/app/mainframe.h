// The main window of the viewer: the menu, the two toolbars, the status bar with the lock
// indicators, and the splitter with the model tree and the 3D view.
#pragma once

#include <QHash>
#include <QMainWindow>

class COpenGLEngine;
class CTreeFrame;
class QAction;
class QLabel;
class QPrinter;
class QTimer;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    COpenGLEngine* view() const { return m_view; }
    CTreeFrame* tree() const { return m_tree; }
    // The action of a menu or toolbar command, by its number; null for unknown ones.
    QAction* commandAction(int command) const { return m_actions.value(command); }
    // The standard toolbar and the line toolbar.
    QToolBar* standardToolBar() const { return m_standardBar; }
    QToolBar* linesToolBar() const { return m_linesBar; }
    // Whether the model tree, rather than the 3D view, is the active pane.
    bool treeIsActive() const { return m_treeActive; }
    // The lock indicators of the status bar, in order: CAP, NUM, SCRL.
    QList<QLabel*> lockIndicators() const { return m_indicators; }

    static constexpr int recentFileCount = 4;
    // The recently opened models, newest first (stored settings).
    static QStringList recentFiles();
    static void addRecentFile(const QString& path);
    // The window's place on a screen of the given available area: the top-left corner, the
    // full width, the height less a menu bar and two borders.
    static QRect initialGeometry(const QRect& available, int menuBarHeight, int borderWidth);

protected:
    // Closing the window releases the scene and closes the action log while the window still
    // stands (its message box, if the log cannot be written, needs a whole window behind it).
    void closeEvent(QCloseEvent* event) override;
    // A model file dropped on the window is opened like one chosen with File Open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void createToolBars();
    void createStatusBar();
    // A command's action with its prompt; without a handler it is shown disabled.
    QAction* addCommand(int command, const QString& text, const QKeySequence& shortcut,
                        std::function<void()> handler);
    void updateRecentFileMenu();
    void updateLockIndicators();
    void setTreeActive(bool active);
    void saveNothing();
    void printSetup();
    // Stops the timers and releases the scene; once, before anything is torn down.
    void shutDown();

    CTreeFrame* m_tree;
    COpenGLEngine* m_view;
    QHash<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_linesBar = nullptr;
    QList<QLabel*> m_indicators;
    QTimer* m_lockPoll = nullptr;
    QPrinter* m_printer = nullptr;
    bool m_treeActive = false;
};
