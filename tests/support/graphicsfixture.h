// A test suite base with one headless GL context and one initialised Graphics shared by
// all tests of the suite (building the font is the costly part).
#pragma once

#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "support/osmesacontext.h"

namespace talmo::test {

template <int Size>
class GraphicsFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gl = new OsMesaContext(Size, Size);
        graphics = new Graphics;
        graphics->init();
    }
    static void TearDownTestSuite()
    {
        graphics->release();
        delete graphics;
        delete gl;
        graphics = nullptr;
        gl = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(gl->valid());
        ASSERT_TRUE(graphics->hasFont());
    }

    static inline OsMesaContext* gl = nullptr;
    static inline Graphics* graphics = nullptr;
};

} // namespace talmo::test
