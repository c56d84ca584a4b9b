#include "reader/xmi/xmigeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace talmo::xmigeometry {
namespace {

// The two ways exporters write an element's box, and what is not a box.
TEST(XmiGeometry, CornersFromEitherForm)
{
    struct Box {
        float x, y, width, height;
    };
    struct Case {
        const char* geometry;
        std::optional<Box> corner;
    };
    const Case cases[] = {
        {"100,50,20,10", Box{90, 45, 20, 10}},              // centre and size
        {" 100 , 50 , 20 , 10 ", Box{90, 45, 20, 10}},      // blanks round the numbers
        {"+100,50,20,10,7,7", Box{90, 45, 20, 10}},         // a plus sign; further numbers ignored
        {"Left=10;Top=20;Right=30;Bottom=60;", Box{10, 20, 20, 40}},
        {"top=20; LEFT=10;Right=30;Bottom=60", Box{10, 20, 20, 40}}, // any order and letter case
        {"Left=10;Left=99;Top=20;Right=30;Bottom=60;", Box{10, 20, 20, 40}}, // the first counts
        {"Left=10;Top=20;Right=30;", std::nullopt},          // a side missing
        {"1,2,3", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"1e39,0,1,1", std::nullopt},                        // past a float's range
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        float x = -1, y = -1, width = -1, height = -1;
        const bool read = corner(c.geometry, x, y, width, height);
        ASSERT_EQ(read, c.corner.has_value());
        if (c.corner) {
            EXPECT_FLOAT_EQ(x, c.corner->x);
            EXPECT_FLOAT_EQ(y, c.corner->y);
            EXPECT_FLOAT_EQ(width, c.corner->width);
            EXPECT_FLOAT_EQ(height, c.corner->height);
        }
    }
    // The file's origin at the plane's (-15, 15), y downwards.
    EXPECT_FLOAT_EQ(onPlane(0, 0).x, -15);
    EXPECT_FLOAT_EQ(onPlane(0, 0).y, 15);
    EXPECT_FLOAT_EQ(onPlane(canvasSize, canvasSize).x, 25);
    EXPECT_FLOAT_EQ(onPlane(canvasSize, canvasSize).y, -25);
}

} // namespace
} // namespace talmo::xmigeometry
