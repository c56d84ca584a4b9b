// The engine of the 3D view: turns the widget's events into calls on the scene, shows the
// hover tooltip, and loads models through the core loaders.
#pragma once

#include <memory>

#include <QPoint>

#include "actionlog/sessionfile.h"
#include "engine/sceneengine.h"
#include "engine/sessionreplay.h"
#include "openglview.h"
#include "uml/objectinstance.h"

class QLabel;

class COpenGLEngine : public COpenGLView {
    Q_OBJECT

public:
    explicit COpenGLEngine(QWidget* parent = nullptr);
    ~COpenGLEngine() override;

    talmo::SceneEngine& scene() { return *m_scene; }
    // Loads the file as soon as the scene is set up (a file named on the command line).
    void openWhenReady(const QString& path);
    // The context menu of an instance ("Show", "Show in tree", "Draw lines"); none for
    // packages or nothing.
    void openObjectMenu(talmo::ObjectInstance* instance, const QPoint& globalPosition, bool fromTree);
    void OnShowInTree();
    // "Show" for an instance picked in the tree (Enter on its item).
    void showFromTree(talmo::ObjectInstance* instance);
    // Plays the session on the model loaded next, writing no log: space pauses, + and - change
    // the speed, the status bar shows the time and the last event.
    void replay(talmo::SessionData session);
    bool replaying() const { return m_replaySession != nullptr; }

signals:
    // The space was filled anew (or emptied): the model tree rebuilds itself.
    void modelLoaded(const QString& path);
    // A load left something out (units that were not found): the status bar says what.
    void loadNoted(const QString& note);
    // "Show in tree": the model tree selects the instance's item.
    void showInTree(talmo::ObjectInstance* instance);
    // A replay's time, speed and last event, for the status bar.
    void replayStatus(const QString& text);

protected:
    void LoadModel(const QString& path) override;
    void InitScene() override;
    void RenderScene(float elapsedSeconds) override;
    void ReleaseScene() override;
    void ResizeScene(int width, int height) override;
    void ContextLost() override;
    void ShowContextMenu(const QPoint& position) override;

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The context menu of the object under the pointer, opened from the keyboard.
    void openKeyboardMenu();

    class TipWindow;
    std::unique_ptr<TipWindow> m_tipWindow;
    std::unique_ptr<talmo::SceneEngine> m_scene;
    QString m_pendingFile;
    // A replay: the session, its player once the model is loaded, the time played, the speed.
    std::unique_ptr<talmo::SessionData> m_replaySession;
    std::unique_ptr<talmo::SessionReplay> m_replay;
    double m_replayTime = 0.0;
    double m_replaySpeed = 1.0;
    bool m_replayPaused = false;
    QPoint m_leftPress;               // where the left button went down
    bool m_leftDoubleClicked = false; // the left button's next release ends a double click
};
