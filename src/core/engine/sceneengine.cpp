/*
 * Runs the frames of the 3D view and turns keys, mouse events, menus and toolbar commands into
 * camera moves, commands on instances and log lines. Mouse commands are only stored; the next
 * frame takes the stored one, gives it to the space with the ray under the pointer, advances the
 * animations, and draws or passes the scene. Keys and drags move the camera at once, by amounts
 * scaled with the smoothed frame time. Frames do nothing before InitScene has run or after
 * ReleaseScene.
 */
#include "engine/sceneengine.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "graphics/scenegl.h"
#include "platform/logdirectory.h"
#include "uml/iuobject.h"

namespace talmo {

SceneEngine::SceneEngine(HoverTip::Window* tipWindow, bool keepsLog) : m_keepsLog(keepsLog), m_tip(tipWindow)
{
    if (!keepsLog)
        return;
    // One log per day in the log directory; a second run on the same day appends to it.
    m_log.open("");
    // The space gets plain pointers to members of this engine, so they must be taken back before
    // those members go; the destructor and stopLogging do that.
    m_space.log = &m_log;
    m_space.record = &m_record;
}

void SceneEngine::startSession(const std::string& model, int viewWidth, int viewHeight)
{
    if (!m_keepsLog)
        return;
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be resolved; the
    // header then gets the path as it was given.
    const std::filesystem::path absolute = std::filesystem::absolute(model, error);
    SessionRecord::Header header;
    header.model = error ? model : absolute.lexically_normal().string();
    header.modelSha256 = SessionRecord::fileSha256(model);
    header.viewWidth = viewWidth;
    header.viewHeight = viewHeight;
    header.version = TALMO_VERSION;
    m_record.start(platform::logDirectory(), header);
}

void SceneEngine::stopLogging()
{
    // Cleared so that a later startSession returns early instead of starting the record again.
    m_keepsLog = false;
    m_space.log = nullptr;
    m_space.record = nullptr;
    m_log.discard();
    m_record.stop();
}

void SceneEngine::logLine(SessionRecord::Kind kind, const std::string& text)
{
    m_log.write(text);
    m_record.event(kind, text);
}

SceneEngine::~SceneEngine()
{
    // Members are destroyed in reverse order of declaration, the space before the record and the
    // log. With the pointers cleared first, nothing the space does on its way out reaches them.
    m_space.log = nullptr;
    m_space.record = nullptr;
}

void SceneEngine::InitScene(FcConfig* fontConfig)
{
    setupViewState();
    setupSceneLighting();
    // Back to the default before the next frame compares against it: if the camera stands far
    // away, that frame sees a difference and sets the projection and fog of the new context.
    m_viewReach = defaultViewReach;
    if (m_sceneReady && m_space.graphics()) // a new context: the same scene, drawn anew
        m_space.graphics()->init(fontConfig);
    else
        m_space.init(fontConfig);
    m_sceneReady = true;
}

void SceneEngine::contextLost()
{
    // m_sceneReady stays true here. That is how the next InitScene knows to rebuild only the
    // graphics and keep the scene, instead of initialising the space again.
    if (m_space.graphics())
        m_space.graphics()->release();
}

void SceneEngine::clearSpace()
{
    // The tooltip and both instance pointers are dropped before the space is emptied, since they
    // would point at instances that are gone. The menu commands test m_context for null.
    m_tip.Hide();
    m_hover = nullptr;
    m_context = nullptr;
    m_space.clear();
}

void SceneEngine::ResizeGL(int width, int height, float pixelRatio)
{
    setupProjection(width, height, m_viewReach);
    // A ratio of zero or less counts as 1, so the mouse position is never scaled to nothing.
    m_pixelRatio = pixelRatio > 0.0f ? pixelRatio : 1.0f;
    // Flights that frame a diagram or an element fit them to the view's shape.
    Camera& camera = m_space.camera();
    // A view of zero width or height, as when a window is collapsed, counts as one pixel, which
    // keeps the division defined.
    camera.aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    camera.viewHeight = std::max(height, 1);
}

Vector3 SceneEngine::mouseRay(float x, float y, int viewportX, int viewportY, int viewportWidth, int viewportHeight)
{
    // The ray follows the projection: the vertical field of view spans the viewport's
    // height, and its width by the viewport's aspect.
    static const float vertical =
        static_cast<float>(2.0 * std::tan(verticalFieldOfView * 0.5 * 3.14159265358979323846 / 180.0));
    const float aspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight);
    // Offsets are measured from the middle of the viewport. In one of 800 x 600 at the origin,
    // (400, 300) gives (0, 0, 1), and the top left corner gives x = -0.5 * vertical * 4/3 and y =
    // 0.5 * vertical. The sign of y is turned because window rows count downwards.
    const float rx = ((x - static_cast<float>(viewportX)) / static_cast<float>(viewportWidth) - 0.5f) * vertical * aspect;
    const float ry = (0.5f - (y - static_cast<float>(viewportY)) / static_cast<float>(viewportHeight)) * vertical;
    return {rx, ry, 1.0f};
}

void SceneEngine::RenderScene(float elapsedSeconds)
{
    frame(elapsedSeconds, true);
}

void SceneEngine::PassScene(float elapsedSeconds)
{
    frame(elapsedSeconds, false);
}

void SceneEngine::frame(float elapsedSeconds, bool draw)
{
    // A message box opened inside a frame (a log that cannot be written) runs an event loop
    // that would start the next frame inside this one.
    if (!m_sceneReady || m_inFrame)
        return;
    const FrameGuard guard(m_inFrame);
    // The command belongs to this frame alone, even if something in it opens a dialog.
    const int command = std::exchange(m_mouseCommand, Command::None);
    // The frame time is zero at the start and after each warm-up frame, so the title is set again
    // in those frames and once more in the frame after them.
    if (m_frameTime == 0.0f && setWindowTitle)
        setWindowTitle("TALMO - 3D UML");
    // The mean of the old value and the new duration evens out uneven frames: from 0, steady
    // frames of 0.025 s give 0.0125, then 0.01875, and close in on 0.025.
    m_frameTime = (m_frameTime + elapsedSeconds) * 0.5f;
    m_warmUp += m_frameTime;
    Camera& camera = m_space.camera();
    // Zeroing the frame time keeps timed moves still while the camera is held at home. It also
    // means each warm-up frame adds only half its duration to m_warmUp: at 0.025 s a frame adds
    // 0.0125 s, so the half second takes about 40 frames, a full second of real time.
    if (m_warmUp < warmUpSeconds) {
        camera.position = {0, 0, 200};
        camera.direction = {0, 0, -1};
        m_frameTime = 0.0f;
    }

    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A camera standing back to see a large model whole: the far plane, the fog, the sky and
    // the quad tree reach past the model (near it, they stay as they are).
    const float eyeRadius = camera.position.length();
    // With the eye 1000 from the origin and a smaller model, the sky lies at 1100 and the reach is
    // 1000 + 1100 + 50 = 2150, provided the defaults are lower. The far side of the sky thus stays
    // inside the far plane.
    const float sky = std::max(defaultSkyRadius, std::max(eyeRadius, m_space.modelRadius()) + 100.0f);
    const float reach = std::max(defaultViewReach, eyeRadius + sky + 50.0f);
    // Projection, fog and the space's reach must change together, and are set anew only when the
    // reach differs from the last one used.
    if (reach != m_viewReach) {
        m_viewReach = reach;
        setupProjection(viewport[2], viewport[3], reach);
        setupFog(reach);
        m_space.setViewReach(reach, sky);
    }
    // The mouse is in the window's pixels, the viewport in the framebuffer's.
    const Vector3 ray = mouseRay(static_cast<float>(m_mouseX) * m_pixelRatio, static_cast<float>(m_mouseY) * m_pixelRatio,
                                 viewport[0], viewport[1], std::max(viewport[2], 1), std::max(viewport[3], 1));

    if (draw) {
        if (m_space.graphics() && m_space.graphics()->plain)
            glClearColor(1, 1, 1, 1);
        else
            glClearColor(sceneClearColor[0], sceneClearColor[1], sceneClearColor[2], sceneClearColor[3]);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    m_space.viewAndPick(ray, command);
    const ObjectInstance* picked = m_space.pickedInstance();
    // A click that lands on a close, minimise or maximise box restarts the timer that
    // leftDoubleClick reads. The timer counts elapsedSeconds, not the smoothed time, so it also
    // runs during the warm-up.
    if (command == Command::Click && picked && (picked->closeHover || picked->minimiseHover || picked->maximiseHover))
        m_sinceBoxClick = 0.0f;
    else
        m_sinceBoxClick += elapsedSeconds;
    m_space.update(m_frameTime);
    m_record.camera(camera.position, camera.direction);
    if (draw)
        m_space.drawScene();
    else
        m_space.passScene();

    ObjectInstance* previous = m_hover;
    m_hover = m_space.pickedInstance();
    const int tipX = m_mouseX + tooltipOffset, tipY = m_mouseY + tooltipOffset;
    // The tooltip starts over only when the instance under the pointer changes; while the pointer
    // stays on one, its delay runs on and the tip just follows the mouse.
    if (m_hover != previous) {
        m_tip.Hide();
        if (m_hover)
            m_tip.Show(tipX, tipY, m_hover->owner->shownName(), tooltipDelayMs);
    }
    m_tip.Move(tipX, tipY);
    m_tip.Tick(m_frameTime);
}

void SceneEngine::ReleaseScene()
{
    m_tip.Hide();
    m_hover = nullptr;
    m_log.close();
    m_record.stop();
    m_space.shutdown();
    m_strings.clear();
    // Makes later frames return at once, and the next InitScene initialise the space in full.
    m_sceneReady = false;
}

int SceneEngine::menuIndexFor(int type)
{
    switch (type) {
    case ObjectType::Class: return 0;
    case ObjectType::Actor: return 1;
    case ObjectType::UseCase: return 2;
    case ObjectType::ClassDiagram:
    case ObjectType::StateDiagram:
    case ObjectType::ActivityDiagram:
    case ObjectType::ComponentDiagram:
    case ObjectType::DeploymentDiagram: return 3;
    case ObjectType::UseCaseDiagram: return 4;
    case ObjectType::State:
    case ObjectType::Activity:
    case ObjectType::Component:
    case ObjectType::Node:
    case ObjectType::Note: return 0; // as a class
    case ObjectType::SequenceDiagram: return 5;
    case ObjectType::Operation: return 6;
    case ObjectType::Attribute: return 7;
    default: return -1;
    }
}

bool SceneEngine::OpenObjectMenu(ObjectInstance* instance, bool fromTree)
{
    // Remembered even when the result is false; a null instance clears the context, and OnShow and
    // OnDrawLines then do nothing.
    m_context = instance;
    m_contextFromTree = fromTree;
    return instance && menuIndexFor(instance->owner->type()) >= 0;
}

void SceneEngine::OnShow()
{
    if (!m_context)
        return;
    // The instance and its hidden ancestors up to the first visible one.
    std::vector<ObjectInstance*> chain{m_context};
    // The first visible ancestor ends the walk and is not added. With hidden A above hidden B
    // above the instance, the chain is instance, B, A, and the reversed loop shows A, B, then the
    // instance.
    for (ObjectInstance* at = m_context->parent; at && !at->visible; at = at->parent)
        chain.push_back(at);
    const int source = m_contextFromTree ? CommandSource::Tree : CommandSource::ContextMenu;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->owner->handleCommand(*it, Command::Show, &m_space, source);
}

void SceneEngine::OnDrawLines()
{
    if (m_context)
        m_context->owner->handleCommand(m_context, Command::Lines, &m_space,
                                        m_contextFromTree ? CommandSource::Tree : CommandSource::ContextMenu);
}

ObjectInstance* SceneEngine::OnShowInTree()
{
    // Without a menu opened before, the hovered instance becomes the context and stays so for the
    // commands that follow.
    if (!m_context)
        m_context = m_hover;
    if (m_context && m_context->owner)
        m_context->owner->logAction(m_context, Action::ShowInTree, &m_space,
                                    m_contextFromTree ? CommandSource::Tree : CommandSource::ContextMenu);
    return m_context;
}

void SceneEngine::OnFatherChildLines()
{
    m_space.showParentLinks = !m_space.showParentLinks;
    // The text tells the state after the toggle. SessionReplay compares the start of it, and the
    // whole text of the two all-lines commands, so a change of wording must be made there too.
    logLine(SessionRecord::Kind::Toolbar, m_space.showParentLinks ? "Näytä viivat lapsi-isä objektien välille"
                                                                   : "Piilota viivat lapsi-isä objektien välille");
}

void SceneEngine::OnDrawAllLines()
{
    for (const SpaceEntry& entry : m_space.entries()) {
        IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        const int type = object->type();
        if (isPlacedDiagramType(type) || type == ObjectType::SequenceDiagram || type == ObjectType::Attribute ||
            type == ObjectType::Operation)
            continue;
        for (ObjectInstance* instance : object->instances())
            object->addLines(instance);
    }
    logLine(SessionRecord::Kind::Toolbar, "Työkalupalkki komento - piirrä kaikki viivat");
}

void SceneEngine::OnHideAllLines()
{
    // No type is left out here, unlike in OnDrawAllLines, so lines drawn for a single object
    // through OnDrawLines go as well.
    for (const SpaceEntry& entry : m_space.entries())
        if (IUObject* object = entry.object->asObject())
            object->clearLines();
    logLine(SessionRecord::Kind::Toolbar, "Työkalupalkki komento - piilota kaikki viivat");
}

void SceneEngine::HandleKey(int key)
{
    Camera& camera = m_space.camera();
    const float t = m_frameTime;
    const char* text = nullptr;
    switch (key) {
    case Key::Up: camera.moveForward(t), text = "Näppäimistö : Zoom in"; break;
    case Key::Down: camera.moveBackward(t), text = "Näppäimistö : Zoom out"; break;
    case Key::Left: camera.moveLeft(t), text = "Näppäimistö : Vasemmalle"; break;
    case Key::Right: camera.moveRight(t), text = "Näppäimistö : Oikealle"; break;
    case Key::A: camera.moveUp(t), text = "Näppäimistö : Ylös"; break;
    case Key::Z: camera.moveDown(t), text = "Näppäimistö : Zoom alas"; break;
    case Key::S: camera.turn(-t), text = "Näppäimistö : Kierto S"; break;
    case Key::F: camera.turn(t), text = "Näppäimistö : Kierto F"; break;
    case Key::E: camera.pitch(-t), text = "Näppäimistö : Kierto E"; break;
    case Key::D: camera.pitch(t), text = "Näppäimistö : Kierto D"; break;
    case Key::R:
        camera.position = {0, 0, 200};
        camera.direction = {0, 0, -1};
        text = "Näppäimistö : Kameran resetointi";
        break;
    case Key::O:
        flyToOverview();
        text = "Näppäimistö : Yleiskuva";
        break;
    // Keys without a meaning leave before the log line, for which they have no text.
    default: return;
    }
    logLine(SessionRecord::Kind::Key, text);
}

void SceneEngine::flyToOverview()
{
    Vector3 low, high;
    if (!m_space.modelBounds(low, high))
        return;
    Camera& camera = m_space.camera();
    // Framed from the front rows: the rows behind them show smaller, nearer the middle.
    Vector3 eye = camera.framing(low, high, 0.0f);
    // For a model from z = -300 to 0 this moves the eye 300 farther back along z.
    eye.z += high.z - low.z;
    camera.flyTo(camera.position, eye, 1.5f, {0, 0, -1});
}

void SceneEngine::OnOverview()
{
    flyToOverview();
    logLine(SessionRecord::Kind::Toolbar, "Työkalupalkki komento - yleiskuva");
}

void SceneEngine::mouseMove(int x, int y, const MouseState& state)
{
    m_mouseState = state;
    // Measured from the last known position, which pointerAt also sets, so a drag that begins
    // after the pointer came in elsewhere does not make the camera jump.
    const float dx = static_cast<float>(x - m_mouseX), dy = static_cast<float>(y - m_mouseY);
    const float t = m_frameTime;
    Camera& camera = m_space.camera();
    // The order decides between held buttons: middle wins over left, and shift over ctrl.
    if (state.middle) {
        camera.pitch(dy * t * 0.5f);
        camera.turn(dx * t * 0.5f);
    } else if (state.left && state.shift) {
        // Shift-drag moves nothing: the press was a command.
    } else if (state.left && state.ctrl) {
        camera.moveUp(-t * dy);
        camera.moveRight(dx * t);
    } else if (state.left) {
        camera.moveForward(dy * t);
    }
    m_mouseX = x;
    m_mouseY = y;
    m_space.pointerInView = true;
}

void SceneEngine::leftClick()
{
    // A command already waiting for the next frame, such as Lines from a shift press, is not
    // replaced by the click.
    if (m_mouseCommand == Command::None)
        m_mouseCommand = Command::Click;
}

void SceneEngine::leftDoubleClick()
{
    // With the default 0.4 s, a double click 0.2 s after a box click is swallowed. The timer is
    // then set far off, so the next double click counts as a normal one.
    if (m_sinceBoxClick < m_doubleClickSeconds) {
        m_sinceBoxClick = 1e9f;
        return;
    }
    m_mouseCommand = Command::Show;
}

void SceneEngine::leftButtonDown(const MouseState& state)
{
    if (state.shift)
        m_mouseCommand = Command::Lines;
    else if (state.ctrl)
        m_mouseCommand = Command::Blink;
}

} // namespace talmo
