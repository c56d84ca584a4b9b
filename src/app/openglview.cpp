#include "openglview.h"

#include <QFileDialog>

#include "aboutdlg.h"
#include <QMouseEvent>
#include <QOpenGLContext>

#include <string>

#include "platform/debugoutput.h"
#include "platform/messagebox.h"

COpenGLView::COpenGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    // The scene draws opaque colours; an alpha buffer would let the window show through
    // the alpha the blending leaves behind.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { update(); });
}

COpenGLView::~COpenGLView() = default;

void COpenGLView::releaseOnce()
{
    if (m_released)
        return;
    m_released = true;
    StopFrameLoop();
    makeCurrent();
    ReleaseScene();
    doneCurrent();
}

void COpenGLView::initializeGL()
{
    // Without a usable context the view stays empty; input and File Open then do nothing.
    if (!context() || !context()->isValid() || m_glFailed) {
        if (!m_glFailed)
            talmo::platform::showMessageBox("ERROR", "Can't Create A GL Rendering Context.",
                                            talmo::platform::MessageIcon::Warning);
        m_glFailed = true;
        return;
    }
    // A new context (the widget moved to another window) gets its display lists anew.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        if (m_released)
            return;
        makeCurrent();
        ContextLost();
        doneCurrent();
    });
    if (!m_initialised) {
        m_timer.Init(true);
        m_timer.Reset();
    }
    InitScene();
    if (!m_initialised)
        StartFrameLoop(25);
    m_initialised = true;
}

void COpenGLView::resizeGL(int width, int height)
{
    ResizeScene(width, height);
}

void COpenGLView::paintGL()
{
    if (!m_running)
        return;
    m_timer.Update();
    m_timer.Reset();
    RenderScene(m_timer.GetElapsedSeconds());

    // Developers see the frame rate on the debug channel every five seconds.
    if (talmo::platform::debugOutputEnabled()) {
        ++m_framesCounted;
        const std::int64_t now = m_timer.GetTimeMilliseconds();
        if (m_countStart == 0)
            m_countStart = now;
        if (now - m_countStart >= 5000) {
            const double rate = m_framesCounted * 1000.0 / static_cast<double>(now - m_countStart);
            talmo::platform::debugOutput("frames per second: " + std::to_string(rate) + "\n");
            m_framesCounted = 0;
            m_countStart = now;
        }
    }
}

void COpenGLView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        ShowContextMenu(event->position().toPoint());
    QOpenGLWidget::mouseReleaseEvent(event);
}

void COpenGLView::StartFrameLoop(int intervalMs)
{
    m_timer.Update();
    m_timer.Reset();
    m_interval = intervalMs;
    m_frameTimer.start(intervalMs);
    m_running = true;
}

void COpenGLView::StopFrameLoop()
{
    m_frameTimer.stop();
}

void COpenGLView::OnFileOpen()
{
    m_running = false;
    const int interval = m_interval;
    StopFrameLoop();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open"), QString(),
        tr("All supported files (*.mdl *.xml *.xmi);;Rational Rose Files (*.mdl);;XML files (*.xml *.xmi);;All Files (*)"));
    if (!path.isEmpty())
        openFile(path);
    StartFrameLoop(interval ? interval : 25);
}

void COpenGLView::OnAppAbout()
{
    runPaused([this] {
        CAboutDlg about(this);
        about.exec();
    });
}

void COpenGLView::runPaused(const std::function<void()>& dialog)
{
    m_running = false;
    const int interval = m_interval;
    StopFrameLoop();
    dialog();
    StartFrameLoop(interval ? interval : 25);
}

void COpenGLView::openFile(const QString& path)
{
    if (m_glFailed)
        return;
    const bool wasRunning = m_frameTimer.isActive();
    const int interval = m_interval;
    m_running = false;
    StopFrameLoop();
    makeCurrent();
    BeforeLoad(path);
    LoadModel(path);
    doneCurrent();
    if (wasRunning)
        StartFrameLoop(interval);
    else
        m_running = true;
}
