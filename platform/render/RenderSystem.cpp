/*
 * Connects the engine to the screen: window events come in through BeginFrame, and Render draws
 * the scenes with the ads' overlay on top. Pointers are offered to the overlay, then to the UI,
 * and the handler sees each event last. The GPU objects are made once by EnsureGpu, at creation
 * for a window and on first need when headless. A windowed frame is drawn and flushed in one
 * Render and normally swapped in by the next, with m_frameToShow recording that a swap is due.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/GlDevice.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/PngFile.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RasteriserThreads.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdkOverlay.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLayer.h"

#include <SDL_keycode.h>

namespace bg {

struct RenderSystem::Gpu {
    std::unique_ptr<OffscreenContext> offscreen; // headless only
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<Renderer> renderer;
    GlDevice::Target target;
    // The target needs a live device to be deleted, and the renderer was built on that device, so
    // it goes first. The offscreen context is declared first and so destroyed last, after all GL
    // objects. The device is null when EnsureGpu gave up half way.
    ~Gpu() {
        if (device)
            device->DeleteTarget(target);
        renderer.reset();
        device.reset();
    }
};

RenderSystem::RenderSystem(Engine& engine) : m_engine(engine) {
    RegisterProceduralTextures();
}

// Tearing down the GPU objects makes GL calls, so the context they belong to has to be current
// first.
RenderSystem::~RenderSystem() {
    if (m_window)
        m_window->MakeCurrent();
    else if (m_gpu && m_gpu->offscreen)
        m_gpu->offscreen->MakeCurrent();
    m_gpu.reset();
}

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(Engine& engine, const WindowOptions& options,
                                                           std::string& error) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem(engine));
    rs->m_window = Window::Open(options, error);
    if (!rs->m_window)
        return nullptr;
    // Making the GPU objects now lets Render use m_gpu unchecked in windowed mode.
    if (!rs->EnsureGpu()) {
        error = rs->m_error;
        return nullptr;
    }
    rs->ApplyScreenSize();
    Log::Info("render: {}", rs->GpuDescription());
    return rs;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateHeadless(Engine& engine, int width, int height) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem(engine));
    // A size of zero or less becomes 1, so the screen and the target always have an area.
    rs->m_headlessWidth = std::max(width, 1);
    rs->m_headlessHeight = std::max(height, 1);
    rs->ApplyScreenSize();
    return rs;
}

void RenderSystem::ApplyScreenSize() {
    if (!m_window) {
        // Headless runs keep the network's default screen, so their ads behave the same everywhere.
        Screen::Set({static_cast<float>(m_headlessWidth), static_cast<float>(m_headlessHeight)});
        return;
    }
    // Remembered so that BeginFrame can notice a size change that came without an event.
    m_appliedSize = m_window->DrawableSize();
    Screen::Set(m_appliedSize, m_window->PixelsPerDp());
    if (SdkSystem* sdk = m_engine.FindSystem<SdkSystem>()) {
        // Ads are sized in dp: a drawable 1280 pixels wide at 2 pixels per dp is reported as 640.
        // Screen has to be set first, since both values are read back from it.
        const Vector2 dp = Screen::Size() / Screen::PixelsPerDp();
        sdk->Ads().SetScreenSize(dp.x, dp.y);
    }
}

bool RenderSystem::OverlayCovers(Vector2 screenPos) {
    const SdkOverlay* overlay = Overlay();
    return overlay && overlay->Covers(screenPos, Time::RealtimeSinceStart());
}

// Looks for the SdkSystem again on each call until there is one, so it may join the engine after
// this system.
SdkOverlay* RenderSystem::Overlay() {
    if (!m_overlay)
        if (SdkSystem* sdk = m_engine.FindSystem<SdkSystem>())
            m_overlay = std::make_unique<SdkOverlay>(sdk->Ads(), sdk->Consent());
    return m_overlay.get();
}

// m_gpu is set only once everything has succeeded, so a non-null one has a device and a renderer,
// plus a context when headless. A failure is remembered and not tried again: later calls return
// null at once.
RenderSystem::Gpu* RenderSystem::EnsureGpu() {
    if (m_gpu)
        return m_gpu.get();
    if (m_gpuFailed)
        return nullptr;
    auto gpu = std::make_unique<Gpu>();
    std::string error;
    GlDevice::ProcLoader loader = &Window::ProcAddress;
    if (!m_window) {
        gpu->offscreen = OffscreenContext::Create(OffscreenContext::Api::OpenGl33, error);
        if (!gpu->offscreen) {
            m_gpuFailed = true;
            m_error = "screenshot: unavailable headless (no EGL): " + error;
            return nullptr;
        }
        loader = &OffscreenContext::ProcAddress;
    }
    gpu->device = GlDevice::Create(loader, error);
    if (gpu->device) {
        gpu->renderer = std::make_unique<Renderer>(*gpu->device);
        // Dropping the renderer here lets one check below handle a failed device and a failed Init
        // alike.
        if (!gpu->renderer->Init(error))
            gpu->renderer.reset();
    }
    if (!gpu->renderer) {
        m_gpuFailed = true;
        m_error = "render: " + error;
        return nullptr;
    }
    // Applies a scale that was set before the renderer existed.
    gpu->renderer->SetSceneScale(m_sceneScale);
    // Mesa's software rasteriser names its threads so; its frames stalled when two shared a core.
    SpreadNumberedThreads("llvmpipe-");
    m_gpu = std::move(gpu);
    return m_gpu.get();
}

void RenderSystem::SetSceneScale(float scale) {
    m_sceneScale = scale;
    if (m_gpu)
        m_gpu->renderer->SetSceneScale(scale);
}

void RenderSystem::SetEventHandler(std::function<void(const WindowEvent&)> handler) {
    m_handler = std::move(handler);
}

// Marks the event in place, so the handler called at the end knows whether the overlay or the UI
// used it.
void RenderSystem::Handle(WindowEvent& e) {
    UiLayer* ui = UiLayer::Current();
    SdkOverlay* overlay = Overlay();
    const double now = Time::RealtimeSinceStart();
    switch (e.type) {
    case WindowEventType::Quit:
        m_quitRequested = true;
        break;
    case WindowEventType::Resized:
        ApplyScreenSize();
        break;
    case WindowEventType::PointerDown:
        if (overlay && overlay->PointerDown(e.position, e.pointerId, now))
            e.takenByUi = true;
        else
            e.takenByUi = ui && ui->PointerDown(e.position, e.pointerId);
        break;
    case WindowEventType::PointerMove:
        // A pointer held by the overlay is kept from the UI while it moves. Moves and releases
        // passed to the UI leave takenByUi as it was; only a press takes the UI's answer.
        if (overlay && overlay->Holds(e.pointerId))
            e.takenByUi = true;
        else if (ui)
            ui->PointerMove(e.position, e.pointerId);
        break;
    case WindowEventType::PointerUp:
        if (overlay && overlay->PointerUp(e.position, e.pointerId, now))
            e.takenByUi = true;
        else if (ui)
            ui->PointerUp(e.position, e.pointerId);
        break;
    case WindowEventType::TextInput:
        if (ui && ui->Focused()) {
            ui->TextInput(e.text);
            e.takenByUi = true;
        }
        break;
    case WindowEventType::KeyDown:
        // Editing keys are taken only while a field has focus; otherwise they reach the handler
        // unmarked.
        if (ui && ui->Focused() &&
            (e.key == SDLK_BACKSPACE || e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER)) {
            if (e.key == SDLK_BACKSPACE)
                ui->Backspace();
            else
                ui->Submit();
            e.takenByUi = true;
        }
        break;
    default:
        break;
    }
    // Taken events are passed on too, so a handler has to check takenByUi itself.
    if (m_handler)
        m_handler(e);
}

void RenderSystem::BeginFrame() {
    if (!m_window)
        return;
    m_window->PollEvents([this](WindowEvent& e) { Handle(e); });
    // Full screen on or off resizes the drawable before (or without) a resize event reaching us:
    // lay out for the new size in this very frame.
    if (m_window->DrawableSize() != m_appliedSize)
        ApplyScreenSize();
    const UiLayer* ui = UiLayer::Current();
    // Read after the events are handled, so a tap that focuses a field turns text input on in the
    // same frame.
    m_window->SetTextInput(ui && ui->Focused());
}

// Needs m_gpu to exist and its context to be current; callers see to both.
void RenderSystem::Draw(int width, int height, bool toTarget) {
    Gpu& gpu = *m_gpu;
    // The target is kept between calls and remade only when the size changes, so repeated
    // offscreen frames reuse it.
    if (toTarget && (gpu.target.width != width || gpu.target.height != height)) {
        gpu.device->DeleteTarget(gpu.target);
        gpu.device->CreateTarget(width, height, gpu.target);
    }
    std::vector<Scene*> scenes{&m_engine.ActiveScene(), &m_engine.KeptScene()};
    // Framebuffer 0 is the window's own back buffer.
    gpu.renderer->DrawFrame(scenes, width, height, toTarget ? gpu.target.framebuffer : 0);
    // Drawn after the scenes, so the panels cover them and the UI.
    if (SdkOverlay* overlay = Overlay())
        gpu.renderer->DrawPanels(overlay->Panels(Time::RealtimeSinceStart()), width, height);
}

void RenderSystem::Render() {
    if (m_window) {
        m_window->MakeCurrent();
        // The frame before is shown only now: a software rasteriser draws it on its own threads,
        // from the flush below, while this frame's update runs.
        ShowDrawnFrame();
        const Vector2 size = m_window->DrawableSize();
        Draw(static_cast<int>(size.x), static_cast<int>(size.y), false);
        // Flush submits the commands without waiting for them, unlike Finish in WaitForGpu.
        // Waiting here would lose the overlap with the next update.
        m_gpu->device->Flush();
        m_frameToShow = true;
    } else if (m_offscreenDrawing && m_gpu) {
        Draw(m_headlessWidth, m_headlessHeight, true);
    }
}

// Draws the scenes afresh into the offscreen target, in windowed mode too, rather than reading
// back what the window shows.
bool RenderSystem::Screenshot(const std::string& path) {
    Gpu* gpu = EnsureGpu();
    if (!gpu) {
        Log::Warning("{}", m_error);
        return false;
    }
    if (m_window)
        m_window->MakeCurrent();
    else
        gpu->offscreen->MakeCurrent();
    const Vector2 size =
        m_window ? m_window->DrawableSize()
                 : Vector2(static_cast<float>(m_headlessWidth), static_cast<float>(m_headlessHeight));
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Draw(w, h, true);
    // Zero means the target could not be made; reading on would take pixels from the default
    // framebuffer.
    if (gpu->target.framebuffer == 0) {
        m_error = "screenshot: no offscreen target of " + std::to_string(w) + "x" + std::to_string(h);
        Log::Warning("{}", m_error);
        return false;
    }
    std::vector<std::uint8_t> pixels;
    gpu->device->BindFramebuffer(gpu->target.framebuffer);
    gpu->device->ReadPixels(w, h, pixels);
    gpu->device->BindFramebuffer(0);
    // Blending can leave partial alpha in the target, which would make the PNG see-through, so
    // every fourth byte (3, 7, 11 and so on) is set to opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::string error;
    if (!WritePng(path, w, h, pixels, error)) {
        m_error = "screenshot: " + error;
        Log::Warning("{}", m_error);
        return false;
    }
    return true;
}

// With a window this changes nothing and still returns true. Switching it off keeps the GPU
// objects for later use.
bool RenderSystem::SetOffscreenDrawing(bool enabled) {
    if (enabled && !m_window && !EnsureGpu())
        return false;
    m_offscreenDrawing = enabled && !m_window;
    return true;
}

// Clearing the flag makes each drawn frame swap once, even when WaitForGpu runs between two Render
// calls. Only windowed drawing sets it, so m_window is not touched headless.
void RenderSystem::ShowDrawnFrame() {
    if (m_frameToShow)
        m_window->Swap();
    m_frameToShow = false;
}

void RenderSystem::WaitForGpu() {
    if (m_window) {
        m_window->MakeCurrent();
        // Swapped before Finish, so that the wait also covers work the swap adds.
        ShowDrawnFrame();
    }
    if (m_gpu)
        m_gpu->device->Finish();
}

std::string RenderSystem::GpuDescription() const {
    return m_gpu ? m_gpu->device->Description() : std::string();
}

// Zero until EnsureGpu has succeeded.
int RenderSystem::LastDrawCalls() const {
    return m_gpu ? m_gpu->renderer->LastStats().drawCalls : 0;
}

} // namespace bg
