#include "openglview.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <utility>

#include "aboutdlg.h"
#include "mainframe.h"

#include "iteapp/commandline.h"
#include "platform/debugoutput.h"
#include "platform/messagebox.h"

#include <GL/gl.h>

// The native window of the view. Pointer, wheel and key events that reach it are handed to
// the view, as if they had come to the widget; it never takes the keyboard focus, which stays
// with the view.
class COpenGLView::Surface : public QWindow {
public:
    explicit Surface(COpenGLView* view) : m_view(view)
    {
        setSurfaceType(QSurface::OpenGLSurface);
        setFlag(Qt::WindowDoesNotAcceptFocus);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (isExposed())
            m_view->surfaceExposed();
    }
    void resizeEvent(QResizeEvent*) override { m_view->surfaceResized(); }
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A click activates the window and gives the view the focus, as a click on the
            // widget did (this window takes no focus of its own; without activation the keys
            // went wherever the pointer was once a menu had closed).
            if (!m_view->isActiveWindow())
                m_view->activateWindow();
            if (m_view->focusPolicy() & Qt::ClickFocus)
                m_view->setFocus(Qt::MouseFocusReason);
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::ContextMenu:
            QCoreApplication::sendEvent(m_view, event);
            return true;
        default:
            return QWindow::event(event);
        }
    }

private:
    COpenGLView* m_view;
};

COpenGLView::COpenGLView(QWidget* parent) : QWidget(parent), m_surface(new Surface(this))
{
    // The scene draws opaque colours; an alpha buffer would let the window show through
    // the alpha the blending leaves behind.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    m_surface->setFormat(format);
    QWidget* container = QWidget::createWindowContainer(m_surface, this);
    container->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { paintGL(); });
    m_menuTimer.setSingleShot(true);
    connect(&m_menuTimer, &QTimer::timeout, this, [this] { ShowContextMenu(m_menuPosition); });
}

COpenGLView::~COpenGLView() = default;

QWindow* COpenGLView::surface() const
{
    return m_surface;
}

QSurfaceFormat COpenGLView::format() const
{
    return m_surface->requestedFormat();
}

void COpenGLView::setFormat(const QSurfaceFormat& format)
{
    m_surface->setFormat(format);
}

bool COpenGLView::surfaceReady() const
{
    return m_initialised && !m_glFailed && m_surface->isExposed();
}

void COpenGLView::makeCurrent()
{
    if (m_context)
        m_context->makeCurrent(m_surface);
}

void COpenGLView::doneCurrent()
{
    if (m_context)
        m_context->doneCurrent();
}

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
    // The log closes even when the view was never shown (no context was made then).
    makeCurrent();
    ReleaseScene();
    doneCurrent();
}

void COpenGLView::initializeGL()
{
    // Without a usable context the view stays empty; input and File Open then do nothing. A
    // core-profile context has no display lists or fixed-function drawing: the scene cannot
    // be drawn in it.
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(m_surface->requestedFormat());
    const bool usable = m_context->create() && m_context->makeCurrent(m_surface) &&
                        m_context->format().profile() != QSurfaceFormat::CoreProfile;
    if (!usable) {
        talmo::platform::showMessageBox("ERROR", "Can't Create A GL Rendering Context.",
                                        talmo::platform::MessageIcon::Warning);
        m_glFailed = true;
        m_context.reset();
        return;
    }
    connect(m_context.get(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        if (m_released)
            return;
        makeCurrent();
        ContextLost();
        doneCurrent();
    });
    m_timer.Init(true);
    m_timer.Reset();
    InitScene();
    m_initialised = true;
    StartFrameLoop(frameInterval());
}

void COpenGLView::surfaceExposed()
{
    if (m_glFailed || m_released)
        return;
    if (!m_initialised)
        initializeGL();
    if (!m_initialised)
        return;
    surfaceResized();
    paintGL();
}

void COpenGLView::surfaceResized()
{
    if (!m_initialised || m_glFailed || m_released)
        return;
    const qreal ratio = m_surface->devicePixelRatio();
    const QSize size(static_cast<int>(m_surface->width() * ratio), static_cast<int>(m_surface->height() * ratio));
    if (size == m_glSize)
        return;
    m_glSize = size;
    makeCurrent();
    ResizeScene(m_surface->width(), m_surface->height());
}

void COpenGLView::paintGL()
{
    if (!surfaceReady())
        return;
    if (m_running) {
        renderFrame();
        return;
    }
    // The loop stands: the frame kept at the pause is shown again (a window moved away from
    // the view exposes it).
    makeCurrent();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, m_glSize.width(), m_glSize.height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_pausedFrame.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glRasterPos2f(-1.0f, -1.0f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(m_pausedSize.width(), m_pausedSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, m_pausedFrame.data());
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopAttrib();
    m_context->swapBuffers(m_surface);
}

void COpenGLView::renderFrame(std::vector<unsigned char>* grab)
{
    makeCurrent();
    m_timer.Update();
    m_timer.Reset();
    RenderScene(m_timer.GetElapsedSeconds());
    if (grab)
        readBackBuffer(*grab);
    m_context->swapBuffers(m_surface);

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

void COpenGLView::readBackBuffer(std::vector<unsigned char>& pixels) const
{
    pixels.resize(static_cast<std::size_t>(m_glSize.width()) * m_glSize.height() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_glSize.width(), m_glSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

QImage COpenGLView::grabFramebuffer()
{
    std::vector<unsigned char> pixels;
    QSize size;
    if (surfaceReady() && m_running) {
        renderFrame(&pixels);
        size = m_glSize;
    } else {
        pixels = m_pausedFrame;
        size = m_pausedSize;
    }
    if (pixels.empty())
        return {};
    // GL's rows run from the bottom up.
    const QImage image(pixels.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGBA8888);
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

void COpenGLView::pauseLoop()
{
    if (m_running && surfaceReady()) {
        // The last frame shown is still in the back buffer: the swap copies it to the window.
        makeCurrent();
        m_pausedSize = m_glSize;
        readBackBuffer(m_pausedFrame);
    }
    m_running = false;
    StopFrameLoop();
}

void COpenGLView::mousePressEvent(QMouseEvent* event)
{
    // A press that is not followed by a double click starts a new click.
    if (event->button() == Qt::RightButton)
        m_skipRightRelease = false;
    QWidget::mousePressEvent(event);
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
    QWidget::mouseReleaseEvent(event);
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

int COpenGLView::frameInterval()
{
    static const int interval = [] {
        int ms = frameIntervalMs;
        if (const char* value = std::getenv("TALMO_FRAME_INTERVAL_MS"))
            talmo::CommandLine::readNumber(value, 1, 1000, ms);
        return ms;
    }();
    return interval;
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
    const int interval = m_interval;
    pauseLoop();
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
    StartFrameLoop(interval ? interval : frameInterval());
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
    const int interval = m_interval;
    pauseLoop();
    dialog();
    StartFrameLoop(interval ? interval : frameInterval());
}

void COpenGLView::openFile(const QString& path)
{
    if (m_glFailed || m_released || m_loading)
        return;
    const bool wasRunning = m_frameTimer.isActive();
    const int interval = m_interval;
    pauseLoop();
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
