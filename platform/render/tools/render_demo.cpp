// Loads a scene and writes a screenshot of it, in a window or offscreen; optionally times frames.
//   render_demo [--scene Demo] [--out demo.png] [--window] [--size 1280x720] [--frames 30]
//               [--max-width 960] [--rain] [--bench N]
// --rain turns the sky overcast, starts the rain and switches the buses' headlights on.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderBench.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiLayer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Zero in `maxWidth` or `bench` means that step is skipped.
struct Options {
    std::string scene = "Demo";
    std::string out = "demo.png";
    bool window = false;
    int width = 1280;
    int height = 720;
    int frames = 30;
    int maxWidth = 0;
    bool rain = false;
    int bench = 0;
};

// Returns false for an unknown option, or for one whose value is missing, and main then prints the
// usage. Options that take a value consume the next argument through ++i. A `--size` that does not
// scan as two numbers falls through to the final else and is refused as well.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--window")
            o.window = true;
        else if (a == "--rain")
            o.rain = true;
        else if (a == "--scene" && hasValue)
            o.scene = argv[++i];
        else if (a == "--out" && hasValue)
            o.out = argv[++i];
        else if (a == "--frames" && hasValue)
            o.frames = std::atoi(argv[++i]);
        else if (a == "--max-width" && hasValue)
            o.maxWidth = std::atoi(argv[++i]);
        else if (a == "--bench" && hasValue)
            o.bench = std::atoi(argv[++i]);
        else if (a == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2)
            continue;
        else
            return false;
    }
    return true;
}

// Box-filters a PNG down to at most `maxWidth` pixels across (for pictures kept in the docs).
bool Shrink(const std::string& path, int maxWidth) {
    std::string error;
    auto image = bg::Texture::LoadFile(path, "shot", error);
    // A picture that is already narrow enough counts as success and its file stays untouched; a
    // failed load is the failure here.
    if (!image || image->Width() <= maxWidth)
        return image != nullptr;
    // Rounds the factor up so the result cannot be wider than `maxWidth`. Because the factor is
    // whole, the picture may end up well below the limit: 1280 pixels with a limit of 960 gives a
    // factor of 2 and a width of 640.
    const int f = (image->Width() + maxWidth - 1) / maxWidth;
    // The division drops columns and rows at the right and bottom that do not fill a whole box:
    // 1000 pixels at a factor of 3 give 333, and the last source column is not read.
    const int w = image->Width() / f, h = image->Height() / f;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    const auto& in = image->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx)
                        sum += in[((static_cast<std::size_t>(y) * f + dy) * image->Width() + x * f + dx) * 4 +
                                  c];
                // Each channel, alpha included, is the plain average of its f by f box, rounded
                // down.
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (f * f));
            }
    return bg::WritePng(path, w, h, out, error);
}

// Objects are looked up by name in the loaded scene, and a name that is not found is skipped. It
// has to run after the scene is loaded and before the frames that should show the rain.
void MakeItRain(bg::Engine& engine) {
    if (bg::SceneObject* rain = engine.Find("Rain"))
        rain->SetActive(true);
    if (bg::SceneObject* env = engine.Find("Environment"))
        if (auto* e = env->GetComponent<bg::Environment>()) {
            e->skyMaterial = bg::Materials::Find("SkyOvercast");
            e->fogColor = {0.66f, 0.70f, 0.73f, 1};
            e->fogStart = 20;
            e->fogEnd = 180;
            e->ambientSky = {0.58f, 0.62f, 0.67f, 1};
        }
    if (bg::SceneObject* sun = engine.Find("Sun"))
        if (auto* light = sun->GetComponent<bg::Light>())
            light->intensity = 0.25f;
    for (const char* path :
         {"Bus/HeadlightL", "Bus/HeadlightR", "OncomingBus/HeadlightL", "OncomingBus/HeadlightR"})
        if (bg::SceneObject* lamp = engine.Find(path))
            lamp->GetComponent<bg::Light>()->SetEnabled(true);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    // The exit code is 2 for a bad command line and 1 for a failure while creating the window,
    // loading, or writing the picture.
    if (!Parse(argc, argv, o)) {
        std::cerr << "usage: render_demo [--scene NAME] [--out FILE] [--window] [--size WxH] [--frames N]"
                     " [--max-width W] [--rain] [--bench N]\n";
        return 2;
    }
    // Scene data names its components by registered class, so both sets of classes must be
    // registered before the scene is loaded.
    bg::Registry& registry = bg::Registry::Global();
    bg::RegisterUiClasses(registry);
    bg::RegisterRenderClasses(registry);

    bg::Engine engine;
    engine.AddSystem(std::make_unique<bg::UiLayer>(engine));
    std::unique_ptr<bg::RenderSystem> render;
    if (o.window) {
        std::string error;
        render = bg::RenderSystem::CreateWindowed(
            engine, {"render_demo", o.width, o.height, false, false, false}, error);
        if (!render) {
            std::cerr << "render_demo: " << error << "\n";
            return 1;
        }
    } else {
        render = bg::RenderSystem::CreateHeadless(engine, o.width, o.height);
    }
    // The engine takes ownership here and `render` is empty afterwards; the reference is what the
    // benchmark and the screenshot use.
    bg::RenderSystem& rs = engine.AddSystem(std::move(render));
    auto& scenes = engine.AddSystem(std::make_unique<bg::SceneManager>(engine, BUSGAME_ASSET_DIR));
    // Must come before LoadNow, so that the loader has the render assets while it reads the scene.
    bg::InstallRenderAssets(scenes.Loader());
    if (!scenes.LoadNow(o.scene)) {
        std::cerr << "render_demo: " << (scenes.LastError() ? scenes.LastError()->Describe() : "load failed")
                  << "\n";
        return 1;
    }
    if (o.rain)
        MakeItRain(engine);
    // A fixed step makes the picture independent of the machine's speed: the default 30 frames
    // advance the scene by half a second.
    for (int i = 0; i < o.frames; ++i)
        engine.RunFrame(1.0f / 60.0f);
    if (o.bench > 0)
        std::cout << bg::FormatBenchReport(bg::RunRenderBench(engine, rs, o.bench));
    if (!rs.Screenshot(o.out)) {
        std::cerr << "render_demo: " << rs.LastError() << "\n";
        return 1;
    }
    // Shrinking reads back the full-size screenshot just written and replaces it under the same
    // name.
    if (o.maxWidth > 0 && !Shrink(o.out, o.maxWidth)) {
        std::cerr << "render_demo: cannot shrink " << o.out << "\n";
        return 1;
    }
    std::cout << "render_demo: wrote " << o.out << " (" << rs.GpuDescription() << ")\n";
    return 0;
}
