/*
 * Turns blink and line commands into calls on the object and the scene. The blinks build a list of
 * colours from the object's default one and hand it to the scene; the line toggle asks the object
 * which state it is in, switches to the other and logs it.
 */
#include "uml/elementcommands.h"

#include <vector>

#include "uml/iuobject.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// The default colour and a signal colour alternating, ending on the default.
std::vector<Color> blinkColors(const Color& normal, const Color& signal, int flashes)
{
    // Gives 2 * flashes + 1 colours: 5 flashes make 11 and 10 make 21. With no flashes only the
    // default colour is left.
    std::vector<Color> colors;
    for (int i = 0; i < flashes; ++i) {
        colors.push_back(normal);
        colors.push_back(signal);
    }
    colors.push_back(normal);
    return colors;
}

} // namespace

void flashRed(IUObject& object, ObjectInstance* instance, Scene* space)
{
    if (!space)
        return;
    const auto colors = blinkColors(object.defaultColor(), {1, 0, 0}, 5);
    space->addColor(instance, true, colors.data(), static_cast<int>(colors.size()), 2.0f, false);
}

void blinkInstances(IUObject& object, ObjectInstance* instance, Scene* space, int source)
{
    if (!space)
        return;
    if (object.instanceCount() > 1) {
        const auto colors = blinkColors(object.defaultColor(), {1, 1, 0}, 10);
        space->addColor(instance, true, colors.data(), static_cast<int>(colors.size()), 5.0f, false);
        object.logAction(instance, Action::Blink, space, source);
    } else {
        flashRed(object, instance, space);
    }
}

void toggleLines(IUObject& object, ObjectInstance* instance, Scene* space, int source)
{
    // The state is read before it is changed, so the logged action names the new state.
    if (object.hasLines(instance)) {
        object.removeLines(instance);
        object.logAction(instance, Action::LinesOff, space, source);
    } else {
        object.addLines(instance);
        object.logAction(instance, Action::LinesOn, space, source);
    }
}

} // namespace talmo
