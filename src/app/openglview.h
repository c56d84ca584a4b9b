// The 3D view: a widget holding a native OpenGL window, which runs the 25 ms frame loop,
// measures every frame, and hands the scene its hooks. File Open and About pause the loop
// around their dialogs.
#pragma once

#include <QImage>
#include <QOpenGLContext>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "iteapp/tetimer.h"

class COpenGLView : public QWidget {
    Q_OBJECT

public:
    explicit COpenGLView(QWidget* parent = nullptr);
    ~COpenGLView() override;

    // Asks for a model file and loads it; a cancelled dialog changes nothing.
    void OnFileOpen();
    // Shows the About dialog with the frame loop paused.
    void OnAppAbout();
    // Loads a model file (from File Open, the command line, the recent files or a drop).
    void openFile(const QString& path);
    bool frameLoopRunning() const { return m_frameTimer.isActive(); }
    // Runs a modal dialog with the frame loop paused, and starts the loop again after it.
    void runPaused(const std::function<void()>& dialog);
    // Stops the frame loop and releases the scene (closing the action log), once; the main
    // window calls it while it still stands.
    void releaseScene() { releaseOnce(); }
    // Whether a context menu waits for the double-click interval to pass.
    bool contextMenuPending() const { return m_menuTimer.isActive(); }
    // The view's picture: a frame drawn now while the loop runs, else the frame kept when
    // the loop paused.
    QImage grabFramebuffer();
    void makeCurrent();
    void doneCurrent();
    QOpenGLContext* context() const { return m_context.get(); }
    // The native window the scene is drawn in.
    QWindow* surface() const;
    // The format asked of the GL window and its context; set before the view is shown.
    QSurfaceFormat format() const;
    void setFormat(const QSurfaceFormat& format);

protected:
    // The scene hooks.
    // Loads the file; the shown model stays when the file cannot be opened or holds none.
    virtual void LoadModel(const QString& path) = 0;
    virtual void InitScene() = 0;
    virtual void RenderScene(float elapsedSeconds) = 0;
    virtual void ReleaseScene() = 0;
    virtual void ResizeScene(int width, int height) = 0;
    virtual void ContextLost() = 0;
    // The context menu for the point (view coordinates) where the right button was released.
    virtual void ShowContextMenu(const QPoint& position) = 0;

    // The context menu opens on a right release only when no second right press follows
    // within the double-click interval: a right double click is a command of its own.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // The frame loop's interval: 40 frames a second. Benchmarks that measure how fast frames
    // can come set another in TALMO_FRAME_INTERVAL_MS (whole milliseconds, 1 to 1000).
    static constexpr int frameIntervalMs = 25;
    static int frameInterval();
    void StartFrameLoop(int intervalMs);
    void StopFrameLoop();
    // Releases the scene once; the subclass's destructor calls it while it still exists.
    void releaseOnce();

private:
    // The native window the scene draws in: frames go straight to the screen, with no copy
    // through a framebuffer of the widget's and no composition with the rest of the window
    // (at full HD that composition alone held an empty scene under 30 frames per second in
    // software rendering). Its input goes to the view.
    class Surface;
    void initializeGL();
    void surfaceExposed();
    void surfaceResized();
    // Draws a frame while the loop runs, the frame kept at the pause while it does not.
    void paintGL();
    // Draws the scene's frame and shows it; `grab` reads it back before it is shown.
    void renderFrame(std::vector<unsigned char>* grab = nullptr);
    // The back buffer's pixels, rows from the bottom up, RGBA.
    void readBackBuffer(std::vector<unsigned char>& pixels) const;
    // Stops the loop; the last frame shown is kept to show again on an expose while the loop
    // stands (a dialog moved over the view, a load).
    void pauseLoop();
    bool surfaceReady() const;

    Surface* m_surface = nullptr;
    std::unique_ptr<QOpenGLContext> m_context;
    QSize m_glSize;
    std::vector<unsigned char> m_pausedFrame;
    QSize m_pausedSize;
    talmo::TETimer m_timer;
    QTimer m_frameTimer;
    QTimer m_menuTimer;
    QPoint m_menuPosition;
    bool m_skipRightRelease = false;
    int m_interval = 0;
    bool m_running = true;
    bool m_initialised = false;
    bool m_glFailed = false;
    bool m_released = false;
    bool m_loading = false;
    bool m_releaseAfterLoad = false;
    int m_framesCounted = 0;
    std::int64_t m_countStart = 0;
};
