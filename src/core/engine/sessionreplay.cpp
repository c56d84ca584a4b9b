/*
 * Plays a recorded session into a live scene. advanceTo runs the events whose time has come, in
 * their stored order, and then lays the recorded camera pose over whatever the commands did to the
 * camera. play turns an event into a toolbar call or a command on an instance found by its dump
 * index. The position in the events only moves forward, so times must be passed in rising order.
 */
#include "engine/sessionreplay.h"

#include "engine/sceneengine.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

bool SessionReplay::poseAt(double t, Vector3& position, Vector3& direction) const
{
    return m_session.poseAt(t, position, direction);
}

void SessionReplay::play(const SessionData::Event& event)
{
    m_last = &event;
    if (event.kind == "toolbar") {
        if (event.text == "Työkalupalkki komento - piirrä kaikki viivat")
            m_scene.OnDrawAllLines();
        else if (event.text == "Työkalupalkki komento - piilota kaikki viivat")
            m_scene.OnHideAllLines();
        // The links of parents and children shown or hidden: toggled to the state it tells.
        const bool show = event.text.starts_with("Näytä viivat lapsi-isä");
        const bool hide = event.text.starts_with("Piilota viivat lapsi-isä");
        // The scene call is a toggle, so it runs only when the state differs: a "Näytä" event with
        // the links already shown changes nothing.
        if ((show || hide) && show != m_scene.space().showParentLinks)
            m_scene.OnFatherChildLines();
        return;
    }
    if (event.kind != "object" || event.instance < 0)
        return;
    ObjectInstance* instance = m_scene.space().instanceAtDumpIndex(event.instance);
    if (!instance || !instance->owner)
        return;
    IUObject& object = *instance->owner;
    Space& space = m_scene.space();
    const int source = event.source >= 0 ? event.source : CommandSource::Mouse;
    const auto command = [&](int code) { object.handleCommand(instance, code, &space, source); };
    // A diagram's box: the command goes to the box the subject pressed.
    const auto box = [&](bool close, bool minimise, bool maximise) {
        // The hover flags stand in for the pointer and tell Show which box was pressed. They are
        // cleared afterwards so that a later Show is not taken for a press; all false means a
        // plain Show.
        instance->closeHover = close;
        instance->minimiseHover = minimise;
        instance->maximiseHover = maximise;
        command(Command::Show);
        instance->closeHover = instance->minimiseHover = instance->maximiseHover = false;
    };
    switch (event.action) {
    case Action::Close: box(true, false, false); break;
    case Action::Minimise: box(false, true, false); break;
    case Action::Maximise: box(false, false, true); break;
    case Action::ZoomIn:
        // From the menu or the tree a diagram is shown maximised; other zooms are the camera's.
        if (isDiagramType(object.type()) &&
            (source == CommandSource::ContextMenu || source == CommandSource::Tree))
            box(false, false, false);
        break;
    case Action::LinesOn:
    case Action::LinesOff:
        // Lines is sent only if the instance is not yet in the recorded state; LinesOn with lines
        // present sends nothing.
        if ((event.action == Action::LinesOn) != object.hasLines(instance))
            command(Command::Lines);
        break;
    case Action::Blink: command(Command::Blink); break;
    case Action::OpenSubDiagrams:
    case Action::OpenSubDiagramsAlreadyOpen:
    case Action::OpenSubDiagramsNone: command(Command::Show); break;
    default: break;
    }
}

void SessionReplay::advanceTo(double t)
{
    // With events at 1.0, 1.5 and 2.5, a call for 2.0 plays the first two and leaves the third for
    // later.
    while (m_next < m_session.events.size() && m_session.events[m_next].t <= t)
        play(m_session.events[m_next++]);
    Vector3 position, direction;
    if (!poseAt(t, position, direction))
        return;
    // The record's camera, not the flights the commands started.
    Camera& camera = m_scene.space().camera();
    camera.flying = false;
    camera.turning = false;
    camera.position = position;
    camera.direction = direction;
    camera.update(0.0f);
}

} // namespace talmo
