// CPU-side costs of the presentation layer that run every frame or on every new mesh: UI layout
// and pointer hit-testing, text layout, procedural mesh building. Whole-frame GPU timing is
// RunRenderBench (render_demo --bench N, busgame --bench-frames N).
#include "platform/core/Engine.h"
#include "platform/render/MeshData.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

#include <benchmark/benchmark.h>

namespace {

// A menu-sized UI: a canvas with `panels` panels of four buttons, each with an image and a label.
void BuildMenu(bg::Engine& engine, int panels) {
    bg::SceneObject& canvas = engine.ActiveScene().CreateObject("Canvas");
    canvas.AddComponent<bg::Canvas>();
    for (int p = 0; p < panels; ++p) {
        bg::SceneObject& panel = engine.ActiveScene().CreateObject("Panel", &canvas);
        bg::UiRect& r = panel.AddComponent<bg::UiRect>();
        // Panels are 300 wide but only 40 apart (x runs from -400 for the first to -120 for the
        // eighth), so neighbours overlap and one pointer position can fall inside several of them.
        r.anchoredPosition = {static_cast<float>(p * 40 - 400), 0};
        r.sizeDelta = {300, 500};
        panel.AddComponent<bg::Image>();
        for (int b = 0; b < 4; ++b) {
            bg::SceneObject& button = engine.ActiveScene().CreateObject("Button", &panel);
            bg::UiRect& br = button.AddComponent<bg::UiRect>();
            // The offsets come out at -165, -55, 55 and 165, symmetrical about zero; with a height
            // of 90 that leaves a gap of 20 between buttons.
            br.anchoredPosition = {0, static_cast<float>(b * 110 - 165)};
            br.sizeDelta = {260, 90};
            button.AddComponent<bg::Image>();
            button.AddComponent<bg::Button>();
            engine.ActiveScene().CreateObject("Label", &button).AddComponent<bg::Text>().text = "Play";
        }
    }
}

void BM_UiLayout(benchmark::State& state) {
    bg::Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    // The menu is built once, before timing starts, and is not changed by this loop, so every pass
    // is asked for the same layout.
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::UiLayout::Build(engine));
}
// The argument is the panel count: 1 gives 10 objects (canvas, panel, four buttons, four labels),
// 8 gives 73.
BENCHMARK(BM_UiLayout)->Arg(1)->Arg(8);

void BM_UiHitTest(benchmark::State& state) {
    bg::Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    // Built outside the loop so that only the query is timed, and declared after the engine so
    // that it is destroyed first.
    bg::UiLayer ui(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.HitTest({640, 360}));
}
BENCHMARK(BM_UiHitTest)->Arg(1)->Arg(8);

void BM_TextLayoutWrapped(benchmark::State& state) {
    bg::Font* font = bg::Font::Get(bg::FontStyle::Regular);
    // Without a font the benchmark is marked skipped and returns before the loop, so `font` is not
    // null below.
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const std::string text = "Next stop: Market Square. Three passengers are waiting at the shelter, "
                             "and one of them has a very large suitcase.";
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Layout(text, 28, {{0, 0}, {480, 300}}, bg::TextAlignment::Left,
                                              bg::VerticalAlignment::Top, true));
}
BENCHMARK(BM_TextLayoutWrapped);

void BM_BuildMesh(benchmark::State& state) {
    const bg::MeshParams params[] = {{bg::MeshKind::Building, {16, 22, 14}, {0, 0, 0}, 0, 0, 4},
                                     {bg::MeshKind::Bus, {2.55f, 3.1f, 12}},
                                     {bg::MeshKind::TreeRound, {3, 5.5f, 3}, {0, 0, 0}, 0, 0, 1}};
    // The argument indexes the array with no bounds check: 0 is the building, 1 the bus, 2 the
    // tree. A shape added to or removed from `params` needs the DenseRange below changed with it.
    const bg::MeshParams& p = params[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::BuildMesh(p));
}
BENCHMARK(BM_BuildMesh)->DenseRange(0, 2);

} // namespace
