/*
 * Builds a fixed scene of three top-level diagrams, animates it to rest and then judges its
 * pixels. Call setupObjectsScene with a GL context current, then drawObjectsScene on a space
 * filled by buildObjectsScene, and last checkObjectsScene. The check takes no matrices from its
 * caller: it reads the view, projection and viewport that the last frame left in GL, so nothing
 * may change these between drawing and checking.
 */
#include "support/objectsscene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "graphics/scenegl.h"
#include "support/osmesacontext.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uousecase.h"
#include "uml/umlcodes.h"
#include "uml/urgeneralization.h"

namespace talmo::test {

namespace {

// The space receives the object as a unique_ptr, so the pointer returned here does not own it and
// must not be deleted by the caller.
template <typename Kind, typename... Args>
Kind* make(Space& space, const char* name, Args... args)
{
    auto object = std::make_unique<Kind>(args...);
    object->setName(name);
    return static_cast<Kind*>(space.add(std::move(object)));
}

// Shown when it and every instance above it are visible.
bool shown(const ObjectInstance* instance)
{
    // One hidden ancestor is enough to hide the instance, whatever its own flag says. The walk
    // ends at an instance without a parent.
    for (; instance; instance = instance->parent)
        if (!instance->visible)
            return false;
    return true;
}

} // namespace

void buildObjectsScene(Space& space)
{
    const Vector3 tilted(-55, 0, 0);

    auto* classes = make<UODClass>(space, "Luokat");
    auto* customer = make<UOClass>(space, "Asiakas");
    auto* vip = make<UOClass>(space, "Kanta-asiakas");
    space.attach(customer, classes, {-10, 8, 0}, {});
    space.attach(vip, classes, {8, -10, 0}, {});
    for (auto [name, type] : {std::pair{"nimi", ObjectType::Attribute}, std::pair{"osoite", ObjectType::Attribute},
                              std::pair{"tilaa", ObjectType::Operation}})
        space.attach(make<UOMember>(space, name, type), customer, {}, {});
    auto* inherits = new URGeneralization;
    inherits->setFrom(vip);
    inherits->setTo(customer);
    inherits->connect();
    space.placeTopLevel(classes, {-32, -25, 0}, tilted);

    auto* useCases = make<UODUseCase>(space, "Käyttötapaukset");
    auto* actor = make<UOActor>(space, "Myyjä");
    auto* order = make<UOUseCase>(space, "Tilaa");
    space.attach(actor, useCases, {-15, 0, 0}, {});
    space.attach(order, useCases, {8, 0, 0}, {});
    // Both sub-diagrams hang at the same offset below the use case, and each holds a separate
    // class object that happens to share the name "Tilaus".
    for (const char* name : {"Tilauksen kulku", "Maksu"}) {
        auto* sub = make<UODClass>(space, name);
        space.attach(sub, order, {0, -10, 0}, {});
        space.attach(make<UOClass>(space, "Tilaus"), sub, {0, 0, 0}, {});
    }
    space.placeTopLevel(useCases, {32, -25, 0}, tilted);
    // The command needs an existing appearance, so it comes after the use case has been attached.
    // It only starts the opening; the frames of drawObjectsScene carry it through.
    order->handleCommand(order->instanceAt(0), Command::Show, &space, CommandSource::Mouse);

    auto* sequence = make<UODSequence>(space, "Tilausjakso");
    const char* names[3] = {"Asiakas", "Kassa", "Varasto"};
    const char* objects[3] = {"a:Asiakas", "k:Kassa", "v:Varasto"};
    UOClass* participants[3];
    for (int i = 0; i < 3; ++i) {
        participants[i] = make<UOClass>(space, names[i]);
        // The lifelines stand at x = -16, 0 and 16. The naming call applies to the last one added,
        // so it must follow its own addChild within the same pass.
        sequence->addChild(participants[i], {-16.0f + 16.0f * static_cast<float>(i), 16, 0}, {});
        sequence->setLastLifelineName(objects[i]);
    }
    // A message names each end by lifeline name and class together, so these strings must be the
    // ones given to the lifelines above.
    sequence->addMessage(objects[0], participants[0], objects[1], participants[1], "maksa()", "ok", 2, false);
    sequence->addMessage(objects[1], participants[1], objects[2], participants[2], "varaa()", "", 1, true);
    space.placeTopLevel(sequence, {0, 45, -40}, tilted);
}

void setupObjectsScene(int width, int height)
{
    setupViewState();
    setupSceneLighting();
    setupProjection(width, height);
}

void drawObjectsScene(Space& space, const Vector3& eye)
{
    // 60 steps of 0.05 s give the animations 3 seconds to settle. The camera is set again in each
    // frame and its flight switched off, so that every frame starts from the same eye.
    for (int frame = 0; frame < 60; ++frame) {
        glClearColor(sceneClearColor[0], sceneClearColor[1], sceneClearColor[2], sceneClearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        space.camera().position = eye;
        space.camera().direction = {0, 0, -1};
        space.camera().flying = false;
        space.viewAndPick({0, 1, 0}, Command::None);
        space.update(0.05f);
        space.drawScene();
    }
}

SceneCheck checkObjectsScene(const OsMesaContext& gl, const Space& space)
{
    // The frame's own matrices: the draws leave the camera's view in place.
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Compares red, green and blue but not alpha, allowing 2 steps of rounding: a channel of 0.65
    // becomes 166 and accepts 164 to 168.
    const auto clear = [](const std::array<std::uint8_t, 4>& p) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - std::lround(sceneClearColor[c] * 255)) > 2)
                return false;
        return true;
    };
    // The brightest channel decides, so a strong pure colour such as (200, 0, 0) does not count as
    // dark.
    const auto dark = [](const std::array<std::uint8_t, 4>& p) { return std::max({p[0], p[1], p[2]}) < 80; };

    SceneCheck check;
    for (const SpaceEntry& entry : space.entries()) {
        const IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        const int type = object->type();
        for (const ObjectInstance* instance : object->instances()) {
            if (!shown(instance))
                continue;
            // A member of a minimised class can still have its visible flag set, so shown() alone
            // would let it through and report a false miss.
            if ((type == ObjectType::Attribute || type == ObjectType::Operation) && instance->parent &&
                instance->parent->minimised)
                continue; // folded into its class
            const Vector3& p = instance->position;
            GLdouble x, y, z;
            // Depths of 0 or less and 1 or more lie on or beyond the near and far planes. Such
            // places are skipped: they count neither as judged nor as missed.
            if (!gluProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z) || z <= 0 || z >= 1)
                continue;
            const int column = static_cast<int>(x), row = static_cast<int>(y);
            // The margin equals the search radius, which keeps the 13 by 13 search inside the
            // buffer, as pixel() does not check its range. In a view 100 wide, columns 6 to 93
            // pass, and 93 + 6 is the last column, 99.
            const int margin = 6;
            if (column < margin || row < margin || column >= gl.width() - margin || row >= gl.height() - margin)
                continue;
            // Counted before the verdict, so that a caller can tell an empty list of misses from a
            // view in which nothing was judged.
            ++check.judged;
            bool seen = false;
            if (isDiagramType(type)) {
                seen = !clear(gl.pixel(column, row));
            } else {
                const bool member = type == ObjectType::Attribute || type == ObjectType::Operation;
                for (int dy = -margin; dy <= margin && !seen; ++dy)
                    for (int dx = -margin; dx <= margin && !seen; ++dx) {
                        const auto pixel = gl.pixel(column + dx, row + dy);
                        seen = member ? !clear(pixel) : dark(pixel);
                    }
            }
            // An object may have no name, and a std::string must not be built from a null pointer.
            if (!seen)
                check.misses.push_back(std::string(object->name() ? object->name() : "(no name)") + " (type " +
                                 std::to_string(type) + ") not seen at pixel " + std::to_string(column) + ", " +
                                 std::to_string(row));
        }
    }
    return check;
}

} // namespace talmo::test
