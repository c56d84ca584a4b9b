// The small hand-built space of the objects picture, drawn as the window draws it: every
// appearance in view shows at its projected place, from afar and from near the class
// diagram (where the members unfold).
#include <gtest/gtest.h>

#include "space/space.h"
#include "support/objectsscene.h"
#include "support/osmesacontext.h"

namespace talmo {
namespace {

TEST(ObjectsScene, EveryAppearanceShowsAtItsPlace)
{
    const int width = 1280, height = 800;
    test::OsMesaContext gl(width, height);
    ASSERT_TRUE(gl.valid());
    test::setupObjectsScene(width, height);
    Space space;
    space.init();
    test::buildObjectsScene(space);
    struct Case {
        const char* view;
        Vector3 eye;
        int inView; // appearances judged
    };
    // From afar: three diagrams, two open sub-diagrams with a class each, two classes, an
    // actor, a use case and three participants. Near: the class diagram with its classes
    // and the three members.
    const Case cases[] = {{"home", {0, 0, 200}, 14}, {"near the class diagram", {-32, -12, 60}, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view);
        test::drawObjectsScene(space, k.eye);
        const test::SceneCheck check = test::checkObjectsScene(gl, space);
        EXPECT_EQ(check.judged, k.inView);
        for (const std::string& miss : check.misses)
            ADD_FAILURE() << miss;
    }
    space.shutdown();
}

} // namespace
} // namespace talmo
