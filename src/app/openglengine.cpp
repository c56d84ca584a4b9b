#include "openglengine.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>

#include "commands.h"
#include "engine/modelloader.h"
#include "engine/sessionreplay.h"
#include "progressview.h"
#include "platform/messagebox.h"

namespace {

talmo::MouseState mouseState(const QMouseEvent* event)
{
    talmo::MouseState state;
    state.left = event->buttons() & Qt::LeftButton;
    state.right = event->buttons() & Qt::RightButton;
    state.middle = event->buttons() & Qt::MiddleButton;
    state.shift = event->modifiers() & Qt::ShiftModifier;
    state.ctrl = event->modifiers() & Qt::ControlModifier;
    return state;
}

// Qt's key codes to the engine's (letters are the same in both).
int engineKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return talmo::Key::Left;
    case Qt::Key_Up: return talmo::Key::Up;
    case Qt::Key_Right: return talmo::Key::Right;
    case Qt::Key_Down: return talmo::Key::Down;
    default: return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? qtKey : 0;
    }
}

} // namespace

// The tooltip: a small always-on-top label, placed in screen coordinates mapped from the view.
class COpenGLEngine::TipWindow : public talmo::HoverTip::Window {
public:
    explicit TipWindow(QWidget* view) : m_view(view)
    {
        m_label.setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        m_label.setTextFormat(Qt::PlainText);
        m_label.setObjectName(QStringLiteral("hoverTip"));
        m_label.setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; border: 1px solid black; padding: 2px; }"));
    }
    void popup(int x, int y, const std::string& text) override
    {
        m_label.setText(QString::fromStdString(text));
        m_label.adjustSize();
        move(x, y);
        m_label.show();
        m_label.raise();
    }
    void move(int x, int y) override { m_label.move(m_view->mapToGlobal(QPoint(x, y))); }
    void hide() override { m_label.hide(); }
    bool applicationActive() const override { return QApplication::activeWindow() != nullptr; }

    QLabel& label() { return m_label; }

private:
    QWidget* m_view;
    QLabel m_label;
};

COpenGLEngine::COpenGLEngine(QWidget* parent)
    : COpenGLView(parent), m_tipWindow(std::make_unique<TipWindow>(this)),
      m_scene(std::make_unique<talmo::SceneEngine>(m_tipWindow.get()))
{
    m_scene->setWindowTitle = [this](const char* title) {
        if (QWidget* active = QApplication::activeWindow())
            active->setWindowTitle(QString::fromUtf8(title));
    };
    // The session record notes when the application gains and loses the focus.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_scene->recordWindow(state == Qt::ApplicationActive ? "focus in" : "focus out");
    });
}

COpenGLEngine::~COpenGLEngine()
{
    releaseOnce();
}

void COpenGLEngine::InitScene()
{
    m_scene->InitScene();
    m_scene->setDoubleClickSeconds(static_cast<float>(QApplication::doubleClickInterval()) / 1000.0f);
    if (!m_pendingFile.isEmpty())
        QTimer::singleShot(0, this, [this] { openWhenReady(std::exchange(m_pendingFile, QString())); });
}

void COpenGLEngine::openWhenReady(const QString& path)
{
    if (m_scene->sceneReady())
        openFile(path);
    else
        m_pendingFile = path;
}

void COpenGLEngine::replay(talmo::SessionData session)
{
    m_scene->stopLogging();
    m_replaySession = std::make_unique<talmo::SessionData>(std::move(session));
}

void COpenGLEngine::RenderScene(float elapsedSeconds)
{
    // The replay runs from the end of the warm-up, at its speed, until its last line.
    if (m_replay && !m_scene->warmingUp()) {
        if (!m_replayPaused)
            m_replayTime = std::min(m_replayTime + elapsedSeconds * m_replaySpeed, m_replay->duration());
        m_replay->advanceTo(m_replayTime);
        const talmo::SessionData::Event* last = m_replay->lastEvent();
        emit replayStatus(tr("Replay %1 / %2 s, speed %3%4%5")
                              .arg(m_replayTime, 0, 'f', 1)
                              .arg(m_replay->duration(), 0, 'f', 1)
                              .arg(m_replaySpeed)
                              .arg(m_replayPaused ? tr(" (paused)") : QString())
                              .arg(last ? QStringLiteral(" - ") + QString::fromStdString(last->text) : QString()));
    }
    m_scene->RenderScene(elapsedSeconds);
}

void COpenGLEngine::ReleaseScene()
{
    m_scene->ReleaseScene();
}

void COpenGLEngine::ResizeScene(int width, int height)
{
    // The widget may be backed by a larger framebuffer on a high-density screen.
    const qreal ratio = devicePixelRatioF();
    m_scene->ResizeGL(static_cast<int>(width * ratio), static_cast<int>(height * ratio), static_cast<float>(ratio));
    m_scene->recordWindow("resize " + std::to_string(width) + "x" + std::to_string(height));
}

void COpenGLEngine::ContextLost()
{
    m_scene->contextLost();
}

void COpenGLEngine::LoadModel(const QString& path)
{
    if (!m_scene->sceneReady())
        return;
    const std::string file = path.toStdString();
    // The shown model goes only when the file is known to hold one: a file that cannot be
    // opened or holds no model leaves the view, the tree and the camera as they were.
    bool cleared = false;
    const auto beforeBuild = [&] {
        cleared = true;
        m_scene->clearSpace();
        emit modelLoaded(QString());
        m_scene->startSession(file, width(), height());
        m_scene->logLine(talmo::SessionRecord::Kind::File, "Tiedosto " + file + " otettu käsittelyyn");
    };
    // The loading dialog shows while the readers work.
    const talmo::LoadResult result = talmo::loadModel(
        file, m_scene->space(), m_scene->strings(), [] { return std::make_unique<CProgressView>(); }, beforeBuild);
    // A new model is looked at from home after the warm-up again.
    if (cleared)
        m_scene->restartWarmUp();
    if (result.failed()) {
        m_scene->logLine(talmo::SessionRecord::Kind::File, "Tiedostoa " + file + " ei voitu avata");
        talmo::platform::showMessageBox("File load error", talmo::loadErrorMessage(file, result),
                                        talmo::platform::MessageIcon::Error);
        return;
    }
    emit modelLoaded(path);
    if (m_replaySession) {
        m_replay = std::make_unique<talmo::SessionReplay>(*m_scene, *m_replaySession);
        m_replayTime = 0.0;
    }
    if (const std::string note = talmo::loadNote(result); !note.empty())
        emit loadNoted(QString::fromStdString(note));
}

void COpenGLEngine::ShowContextMenu(const QPoint& position)
{
    openObjectMenu(m_scene->hoverInstance(), mapToGlobal(position), false);
}

void COpenGLEngine::openObjectMenu(talmo::ObjectInstance* instance, const QPoint& globalPosition, bool fromTree)
{
    if (!m_scene->sceneReady())
        return;
    if (!m_scene->OpenObjectMenu(instance, fromTree))
        return;
    QMenu menu(this);
    // The actions belong to the view, not to the menu: a pointed item's status tip then
    // travels from the view up to the main window's status bar (from a popup menu it would
    // stop at the menu's own window).
    QAction show(tr("Show"), this), showInTree(tr("Show in tree"), this), drawLines(tr("Draw lines"), this);
    show.setStatusTip(commands::statusPrompt(commands::Show));
    showInTree.setStatusTip(commands::statusPrompt(commands::ShowInTree));
    drawLines.setStatusTip(commands::statusPrompt(commands::DrawLines));
    connect(&show, &QAction::triggered, this, [this] { m_scene->OnShow(); });
    connect(&showInTree, &QAction::triggered, this, [this] { OnShowInTree(); });
    connect(&drawLines, &QAction::triggered, this, [this] { m_scene->OnDrawLines(); });
    menu.addActions({&show, &showInTree, &drawLines});
    menu.exec(globalPosition);
}

void COpenGLEngine::showFromTree(talmo::ObjectInstance* instance)
{
    if (m_scene->sceneReady() && m_scene->OpenObjectMenu(instance, true))
        m_scene->OnShow();
}

void COpenGLEngine::OnShowInTree()
{
    talmo::ObjectInstance* instance = m_scene->OnShowInTree();
    emit showInTree(instance);
}

void COpenGLEngine::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key: the menu of the object under the pointer, at the pointer. (A right click
    // opens its menu on the release, after the double-click interval.)
    if (event->reason() == QContextMenuEvent::Keyboard)
        openKeyboardMenu();
}

void COpenGLEngine::openKeyboardMenu()
{
    if (!m_scene->sceneReady())
        return;
    const QPoint at(m_scene->mouseX(), m_scene->mouseY());
    openObjectMenu(m_scene->hoverInstance(), mapToGlobal(rect().contains(at) ? at : rect().center()), false);
}

void COpenGLEngine::keyPressEvent(QKeyEvent* event)
{
    // A replay's keys; the camera is the record's.
    if (m_replaySession) {
        if (event->key() == Qt::Key_Space)
            m_replayPaused = !m_replayPaused;
        else if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
            m_replaySpeed = std::min(m_replaySpeed * 2.0, 16.0);
        else if (event->key() == Qt::Key_Minus)
            m_replaySpeed = std::max(m_replaySpeed / 2.0, 0.125);
        COpenGLView::keyPressEvent(event);
        return;
    }
    // Shift+F10 does what the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        openKeyboardMenu();
        return;
    }
    // Keys with Ctrl or Alt held are shortcuts (Ctrl+Z is Undo's, Alt+F opens the File menu),
    // not flight keys.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (const int key = engineKey(event->key()); key && !shortcut && m_scene->sceneReady())
        m_scene->HandleKey(key);
    COpenGLView::keyPressEvent(event);
}

void COpenGLEngine::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_scene->mouseMove(at.x(), at.y(), mouseState(event));
    COpenGLView::mouseMoveEvent(event);
}

void COpenGLEngine::enterEvent(QEnterEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_scene->pointerAt(at.x(), at.y());
    COpenGLView::enterEvent(event);
}

void COpenGLEngine::leaveEvent(QEvent* event)
{
    m_scene->mouseLeft();
    COpenGLView::leaveEvent(event);
}

void COpenGLEngine::mousePressEvent(QMouseEvent* event)
{
    // A replay shows someone's session: the mouse gives no commands.
    if (m_replaySession) {
        COpenGLView::mousePressEvent(event);
        return;
    }
    // A press after a popup menu closed may come before any move.
    const QPoint at = event->position().toPoint();
    m_scene->pointerAt(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        m_scene->leftButtonDown(mouseState(event));
        m_leftPress = event->position().toPoint();
    }
    COpenGLView::mousePressEvent(event);
}

void COpenGLEngine::mouseReleaseEvent(QMouseEvent* event)
{
    // A replay shows someone's session: the mouse gives no commands.
    if (m_replaySession) {
        COpenGLView::mouseReleaseEvent(event);
        return;
    }
    // A click is a press and release in one place without Shift or Ctrl; the release that
    // ends a double click is not one more.
    if (event->button() == Qt::LeftButton && !std::exchange(m_leftDoubleClicked, false) &&
        !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
        (event->position().toPoint() - m_leftPress).manhattanLength() < QApplication::startDragDistance())
        m_scene->leftClick();
    COpenGLView::mouseReleaseEvent(event);
}

void COpenGLEngine::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A replay shows someone's session: the mouse gives no commands.
    if (m_replaySession) {
        COpenGLView::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_scene->pointerAt(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        m_leftDoubleClicked = true;
        m_scene->leftDoubleClick();
    } else if (event->button() == Qt::RightButton) {
        m_scene->rightDoubleClick();
    }
    COpenGLView::mouseDoubleClickEvent(event);
}
