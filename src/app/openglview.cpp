#include "openglview.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QOpenGLContext>

#include <string>
#include <utility>

#include "aboutdlg.h"
#include "mainframe.h"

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
    // While the loop is paused (dialogs, loading) a paint draws nothing: the last frame
    // must stay in the framebuffer rather than be cleared.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { update(); });
    m_menuTimer.setSingleShot(true);
    connect(&m_menuTimer, &QTimer::timeout, this, [this] { ShowContextMenu(m_menuPosition); });
}

COpenGLView::~COpenGLView() = default;

void COpenGLView::releaseOnce()
{
    if (m_released)
        return;
    // A message box inside a load runs an event loop in which the window may be closed (a
    // signal, the window manager); the scene is released once the load is over.
    if (m_loading) {
        m_releaseAfterLoad = true;
        return;
    }
    m_released = true;
    m_menuTimer.stop();
    StopFrameLoop();
    makeCurrent();
    ReleaseScene();
    doneCurrent();
}

void COpenGLView::initializeGL()
{
    // Without a usable context the view stays empty; input and File Open then do nothing. A
    // core-profile context has no display lists or fixed-function drawing: the scene cannot
    // be drawn in it.
    const bool usable = context() && context()->isValid() &&
                        context()->format().profile() != QSurfaceFormat::CoreProfile;
    if (!usable || m_glFailed) {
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
        StartFrameLoop(frameIntervalMs);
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

void COpenGLView::mousePressEvent(QMouseEvent* event)
{
    // A press that is not followed by a double click starts a new click.
    if (event->button() == Qt::RightButton)
        m_skipRightRelease = false;
    QOpenGLWidget::mousePressEvent(event);
}

void COpenGLView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (std::exchange(m_skipRightRelease, false)) {
            // The release that ends a right double click.
        } else {
            m_menuPosition = event->position().toPoint();
            m_menuTimer.start(QApplication::doubleClickInterval());
        }
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void COpenGLView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_menuTimer.stop();
        m_skipRightRelease = true;
    }
    // Not passed on: the widget's default would deliver the double click as one more press.
    event->accept();
}

void COpenGLView::StartFrameLoop(int intervalMs)
{
    if (m_released) // closed while a dialog was up
        return;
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
    // The dialog starts in the folder of the last model, showing the model files.
    const QStringList recent = CMainFrame::recentFiles();
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QString filters =
        tr("All supported files (*.mdl *.xml *.xmi *.uml *.zargo *.zuml *.argo);;Rational Rose Files (*.mdl);;"
           "XMI files (*.xml *.xmi *.uml);;ArgoUML and Poseidon projects (*.zargo *.zuml *.argo);;All Files (*)");
    QString selected = filters.section(QStringLiteral(";;"), 0, 0);
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), folder, filters, &selected);
    if (!path.isEmpty())
        openFile(path);
    StartFrameLoop(interval ? interval : frameIntervalMs);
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
    StartFrameLoop(interval ? interval : frameIntervalMs);
}

void COpenGLView::openFile(const QString& path)
{
    if (m_glFailed || m_released || m_loading)
        return;
    const bool wasRunning = m_frameTimer.isActive();
    const int interval = m_interval;
    m_running = false;
    StopFrameLoop();
    makeCurrent();
    m_loading = true;
    LoadModel(path);
    m_loading = false;
    doneCurrent();
    if (m_releaseAfterLoad) {
        // The window was closed during the load: the program ends now that the load is over.
        releaseOnce();
        if (!window()->isVisible())
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    if (wasRunning)
        StartFrameLoop(interval);
    else
        m_running = true;
}
