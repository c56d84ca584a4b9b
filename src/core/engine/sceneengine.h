// The scene of the 3D view without the window: the space, the action log and the string
// pool, the per-frame order of work, the warm-up, the mouse ray and command, the keys, the
// mouse drags and the hover tooltip. The window feeds it events and frame times.
#pragma once

#include <functional>
#include <string>

#include "actionlog/actionlog.h"
#include "actionlog/sessionrecord.h"
#include "engine/hovertip.h"
#include "graphics/scenegl.h"
#include "reader/stringlist.h"
#include "space/space.h"
#include "uml/umlcodes.h"

typedef struct _FcConfig FcConfig;

namespace talmo {

// The key codes the engine reacts to (the platform maps its keys to them).
namespace Key {
enum : int {
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    A = 0x41,
    D = 0x44,
    E = 0x45,
    F = 0x46,
    O = 0x4F,
    R = 0x52,
    S = 0x53,
    Z = 0x5A,
};
} // namespace Key

// The buttons and modifiers held during a mouse event.
struct MouseState {
    bool left = false;
    bool right = false;
    bool middle = false;
    bool shift = false;
    bool ctrl = false;
};

class SceneEngine {
    // Marks a frame as running for as long as it lives.
    struct FrameGuard {
        explicit FrameGuard(bool& flag) : running(flag) { running = true; }
        ~FrameGuard() { running = false; }
        bool& running;
    };

public:
    static constexpr float warmUpSeconds = 0.5f;
    static constexpr int tooltipOffset = 100;
    static constexpr float tooltipDelayMs = 500.0f;
    static constexpr unsigned frameIntervalMs = 25;

    // Without keepsLog (the pictures made without a window) no action log is written.
    explicit SceneEngine(HoverTip::Window* tipWindow = nullptr, bool keepsLog = true);
    ~SceneEngine();

    // The GL state of the view, the light, material and fog, and the space's drawing
    // resources; needs a current GL context.
    void InitScene(FcConfig* fontConfig = nullptr);
    // Viewport and projection for a new size of the view, in framebuffer pixels; pixelRatio
    // is framebuffer pixels per window pixel (the mouse comes in window pixels).
    void ResizeGL(int width, int height, float pixelRatio = 1.0f);
    // One frame, given the measured duration of the last one.
    void RenderScene(float elapsedSeconds);
    // A frame that nobody sees (a snapshot's frames before the last): time, animations, the
    // camera and the pick go on as in RenderScene, nothing is drawn.
    void PassScene(float elapsedSeconds);
    // Closes the action log and releases the space and the string pool; needs the GL context.
    void ReleaseScene();
    // The GL context is going away (the window moves): drawing resources are dropped and
    // built again by the next InitScene.
    void contextLost();
    // Empties the space, and forgets the hover instance with it.
    void clearSpace();

    // Input. Keys write their log entries; mouse commands act on the next frame.
    void HandleKey(int key);
    void mouseMove(int x, int y, const MouseState& state);
    // The pointer left the view: nothing is under it (no hover, no tooltip) until it moves
    // in again.
    void mouseLeft() { m_space.pointerInView = false; }
    // The pointer is over the view at (x, y) (it entered, or a button went down there), without
    // a move: the camera stays.
    void pointerAt(int x, int y)
    {
        m_mouseX = x;
        m_mouseY = y;
        m_space.pointerInView = true;
    }
    void leftButtonDown(const MouseState& state);
    // A left click without a drag: a diagram's box under the pointer answers it.
    void leftClick();
    // A double click that follows a click a box answered is that box's (it acts once).
    void leftDoubleClick();
    // The window system's double-click interval.
    void setDoubleClickSeconds(float seconds) { m_doubleClickSeconds = seconds; }
    void rightDoubleClick() { m_mouseCommand = Command::Back; }

    // Context menus and toolbar commands. A menu is opened for an instance (from the 3D view
    // or from the model tree); its commands act on that instance until the next menu.
    // The menu to show for an object type: 0 class, 1 actor, 2 use case, 3 class diagram,
    // 4 use case diagram, 5 sequence diagram, 6 method, 7 attribute; -1 for none (packages).
    static int menuIndexFor(int type);
    // Remembers the instance; true when it has a menu to show.
    bool OpenObjectMenu(ObjectInstance* instance, bool fromTree);
    // Shows the instance: opens its hidden ancestors outermost first, then the instance.
    void OnShow();
    void OnDrawLines();
    // Logs "näytä puussa" and returns the instance whose tree item to select (may be null).
    ObjectInstance* OnShowInTree();
    void OnFatherChildLines();
    void OnDrawAllLines();
    // The overview: flies to where every top-level diagram is in view (the toolbar's button).
    void OnOverview();
    void flyToOverview();
    void OnHideAllLines();
    ObjectInstance* contextInstance() const { return m_context; }

    // After a file load: the camera is held at home again for the warm-up.
    void restartWarmUp() { m_warmUp = 0.0f; }
    // The camera is still held at home (commands that fly it would be undone).
    bool warmingUp() const { return m_warmUp < warmUpSeconds; }
    bool sceneReady() const { return m_sceneReady; }

    // The direction in camera coordinates through a point of the viewport (all in the same
    // pixels).
    static Vector3 mouseRay(float x, float y, int viewportX, int viewportY, int viewportWidth, int viewportHeight);

    Space& space() { return m_space; }
    ActionLog& actionLog() { return m_log; }
    SessionRecord& sessionRecord() { return m_record; }
    // Starts the session record of a model the window shows (a scene without a log keeps none):
    // the model's absolute path and hash, the view's size in window pixels.
    void startSession(const std::string& model, int viewWidth, int viewHeight);
    // From now on no action log and no session record (a replay plays someone's session).
    void stopLogging();
    // A line of the action log and its event in the record, the same text.
    void logLine(SessionRecord::Kind kind, const std::string& text);
    // What the window did (resized, focus gained or lost): the record's alone.
    void recordWindow(const std::string& text) { m_record.event(SessionRecord::Kind::Window, text); }
    StringList& strings() { return m_strings; }
    HoverTip& hoverTip() { return m_tip; }
    float frameTime() const { return m_frameTime; }
    int mouseCommand() const { return m_mouseCommand; }
    ObjectInstance* hoverInstance() const { return m_hover; }
    int mouseX() const { return m_mouseX; }
    int mouseY() const { return m_mouseY; }

    // Sets the active window's title (the window's business).
    std::function<void(const char*)> setWindowTitle;

private:
    void frame(float elapsedSeconds, bool draw);
    ActionLog m_log;
    SessionRecord m_record;
    bool m_keepsLog = true;
    Space m_space;
    StringList m_strings;
    HoverTip m_tip;
    bool m_sceneReady = false;
    float m_frameTime = 0.0f;
    float m_warmUp = 0.0f;
    int m_mouseX = 0;
    int m_mouseY = 0;
    float m_pixelRatio = 1.0f;
    MouseState m_mouseState;
    int m_mouseCommand = Command::None;
    float m_viewReach = defaultViewReach; // the far plane's distance this frame
    float m_doubleClickSeconds = 0.4f;
    // Seconds since a click was answered by a diagram's box; large when none was.
    float m_sinceBoxClick = 1e9f;
    bool m_inFrame = false;
    ObjectInstance* m_hover = nullptr;
    ObjectInstance* m_context = nullptr;
    bool m_contextFromTree = false;
};

} // namespace talmo
