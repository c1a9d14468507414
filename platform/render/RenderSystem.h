#pragma once
// The presentation system: window, renderer, screenshots. How app/ wires it:
//
//   // windowed
//   std::string error;
//   auto render = RenderSystem::CreateWindowed(engine, WindowOptions{"busgame", 1280, 720}, error);
//   if (!render) { Log::Error("{}", error); return 1; }      // or fall back to headless
//   render->SetEventHandler([&](const WindowEvent& e) {
//       if (e.type == WindowEventType::Quit) quit = true;
//       if (e.type == WindowEventType::FocusLost) engine.SetForeground(false);
//       if (e.type == WindowEventType::FocusGained) engine.SetForeground(true);
//   });
//   RenderSystem& rs = engine.AddSystem(std::move(render));
//   // headless (no window, no GL until a screenshot is asked for)
//   RenderSystem& rs = engine.AddSystem(RenderSystem::CreateHeadless(engine, 1280, 720));
//
// Add it after the input systems and before the scene manager (it draws in Render(), step 7) and
// add a UiLayer (platform/ui) before it: pointer and text events reach the UI first, then the
// handler, which sees `takenByUi` on pointers the UI used. Register the classes with
// RegisterRenderClasses (RenderClasses.h) and give the scene loader the asset resolvers with
// InstallRenderAssets(loader) (RenderAssets.h). Screenshot(path) works in both modes; --bench-frames
// N calls RunRenderBench (RenderBench.h).
//
// With an SdkSystem in the engine, the simulated SDKs' banners, full-screen ads and consent dialogs
// are drawn over the UI (SdkOverlay.h) and take the pointers that land on them before the UI does;
// windowed, the ad network's screen size follows the window in dp.

#include "platform/core/EngineSystem.h"
#include "platform/render/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace bg {

class Engine;
class SdkOverlay;

class RenderSystem : public EngineSystem {
public:
    /// Opens a window with a GL renderer; null with `error` set when SDL or GL 3.3 is unavailable.
    static std::unique_ptr<RenderSystem> CreateWindowed(Engine& engine, const WindowOptions& options,
                                                        std::string& error);
    /// No window and no GL: frames draw nothing; the UI lays out on a `width` x `height` screen
    /// and screenshots have that size.
    static std::unique_ptr<RenderSystem> CreateHeadless(Engine& engine, int width = 1280, int height = 720);
    ~RenderSystem() override;

    /// Windowed: reads window events (see SetEventHandler).
    void BeginFrame() override;
    /// Windowed (or headless with offscreen drawing): draws the active and kept scenes. Windowed,
    /// it first shows the frame drawn by the call before: the driver may still be drawing it while
    /// the next frame's update runs.
    void Render() override;

    /// The ads' overlay would take a pointer going down at `screenPos` (pixels from the top-left).
    bool OverlayCovers(Vector2 screenPos);
    /// Called for every window event after the UI had its turn.
    void SetEventHandler(std::function<void(const WindowEvent&)> handler);
    /// The window was asked to close (also reported to the handler as Quit).
    bool QuitRequested() const { return m_quitRequested; }
    /// Made by CreateWindowed.
    bool IsWindowed() const { return m_window != nullptr; }
    /// The window, or null when headless.
    Window* GetWindow() const { return m_window.get(); }

    /// Draws the current scenes and writes them as a PNG. Headless runs make an offscreen EGL
    /// context on the first call. False, with LastError() set (and logged as a warning), when
    /// there is no way to draw or the file cannot be written.
    bool Screenshot(const std::string& path);
    /// Why the last Screenshot or SetOffscreenDrawing failed.
    const std::string& LastError() const { return m_error; }

    /// Headless: draw every frame into an offscreen target (benchmarks); false with LastError()
    /// when no offscreen context can be made.
    bool SetOffscreenDrawing(bool enabled);
    /// The share of the frame's resolution the scene is drawn at (see Renderer::SetSceneScale),
    /// for drawing now and later.
    void SetSceneScale(float scale);
    float SceneScale() const { return m_sceneScale; }
    /// Shows the frame drawn (windowed) and blocks until the GPU finished it (timing a frame on
    /// its own, e.g. the first ones, rather than frames in a row).
    void WaitForGpu();
    /// "renderer | version" of the GL in use, or "" before any drawing.
    std::string GpuDescription() const;
    /// Draw calls of the last drawn frame.
    int LastDrawCalls() const;

private:
    explicit RenderSystem(Engine& engine);
    struct Gpu;
    Gpu* EnsureGpu();
    void Draw(int width, int height, bool toTarget);
    void Handle(WindowEvent& e);
    void ApplyScreenSize();
    /// Swaps in the frame the last Render drew, if not shown yet.
    void ShowDrawnFrame();
    /// The overlay of the engine's SdkSystem, made on first use; null without one.
    SdkOverlay* Overlay();

    Engine& m_engine;
    std::unique_ptr<Window> m_window;
    Vector2 m_appliedSize{0}; ///< the drawable size the screen was last laid out for
    std::unique_ptr<Gpu> m_gpu;
    std::function<void(const WindowEvent&)> m_handler;
    std::unique_ptr<SdkOverlay> m_overlay;
    int m_headlessWidth = 1280;
    int m_headlessHeight = 720;
    float m_sceneScale = 1;
    bool m_offscreenDrawing = false;
    bool m_quitRequested = false;
    bool m_frameToShow = false; ///< the window's back buffer holds a frame not swapped in yet
    bool m_gpuFailed = false;
    std::string m_error;
};

} // namespace bg
