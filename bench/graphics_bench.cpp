// Start-up cost of the drawing object (the 255 glyphs of the font and the four shapes),
// and the cost of drawing texts and rods from their display lists.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "graphics/graphics.h"
#include "support/osmesacontext.h"

namespace {

using talmo::Graphics;

void BM_GraphicsInit(benchmark::State& state)
{
    talmo::test::OsMesaContext gl(64, 64);
    for (auto _ : state) {
        Graphics graphics;
        graphics.init();
        glFinish();
        state.PauseTiming();
        graphics.release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GraphicsInit)->Unit(benchmark::kMillisecond)->Iterations(10);

class DrawFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        gl = std::make_unique<talmo::test::OsMesaContext>(256, 256);
        graphics.init();
    }
    void TearDown(const benchmark::State&) override
    {
        graphics.release();
        gl.reset();
    }
    std::unique_ptr<talmo::test::OsMesaContext> gl;
    Graphics graphics;
};

BENCHMARK_F(DrawFixture, TextWidth)(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics.textWidth("Asiakas<luokka> Äö 123"));
}

// A name beyond ASCII that is not shaped, and one that is (laid out once, then drawn from
// its list): what the check for shaping and the cache of shaped texts cost per call.
BENCHMARK_F(DrawFixture, TextWidthCyrillic)(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics.textWidth("Читатель Äö 123"));
}

BENCHMARK_F(DrawFixture, TextWidthArabic)(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics.textWidth("دکتر داروخانه (داروساز)"));
}

void drawTexts(benchmark::State& state, Graphics& graphics, const char* text)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(-50, 50, -50, 50, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    for (auto _ : state) {
        glLoadIdentity();
        glScalef(0.01f, 0.01f, 0.01f);
        graphics.drawText("%s", text);
    }
    glFinish();
}

BENCHMARK_F(DrawFixture, DrawText)(benchmark::State& state)
{
    drawTexts(state, graphics, "Asiakas<luokka>");
}

BENCHMARK_F(DrawFixture, DrawTextArabic)(benchmark::State& state)
{
    drawTexts(state, graphics, "دکتر داروخانه (داروساز)");
}

} // namespace
