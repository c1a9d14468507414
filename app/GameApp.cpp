#include "app/GameApp.h"

#include "app/GameClasses.h"
#include "app/PreferenceCommitSystem.h"
#include "app/WarmUp.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/Console.h"
#include "platform/automation/ScriptFailure.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderBench.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowMemory.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLayer.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace bg {
namespace {

constexpr float kMaxFrameSeconds = 0.333f;
constexpr int kDefaultFramesPerSecond = 60;

using Clock = std::chrono::steady_clock;

Clock::duration FramePeriod() {
    const int fps = Device::Current().TargetFrameRate();
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFramesPerSecond)));
}

// glibc serves large blocks from mappings of their own, but raises the size that takes each time
// one is freed (up to 32 MB). The GL driver's large short-lived blocks then land in the heap, whose
// holes stay resident, and windowed runs crept up through a level (a few MB after its first
// seconds). Fixing the threshold at its starting value keeps them out of the heap.
void KeepLargeBlocksOutOfTheHeap() {
#ifdef __GLIBC__
    constexpr int kInitialThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kInitialThreshold);
#endif
}

std::string ErrorText(const SceneManager& scenes) {
    return scenes.LastError() ? scenes.LastError()->Describe() : "";
}

} // namespace

GameApp::GameApp(LaunchOptions options) : m_options(std::move(options)) {}

GameApp::~GameApp() = default;

int GameApp::Run() {
    const std::optional<int> failed = Start();
    const int exitCode = failed ? *failed : m_options.benchFrames ? Bench() : Loop();
    Shutdown();
    return exitCode;
}

std::optional<int> GameApp::Start() {
    Log::SetLevel(m_options.logLevel);
    if (!m_options.headless) {
        KeepLargeBlocksOutOfTheHeap();
        m_warmUp = std::make_unique<WarmUp>();
    }
    if (m_options.seed)
        Random::Seed(*m_options.seed);
    PreferenceStore::SetCurrent(PreferenceStore::Open(m_options.prefsPath));
    RegisterGameClasses(Registry::Global());
    if (const std::optional<int> failed = ApplyMenuChoices())
        return failed;

    m_engine = std::make_unique<Engine>();
    m_engine->AddSystem(std::make_unique<Device>());
    m_input = &m_engine->AddSystem(std::make_unique<InputSystem>());
    SdkConfig sdk = m_options.sdk;
    sdk.consentPath = ConsentService::PathBeside(m_options.prefsPath);
    sdk.analyticsPath =
        m_options.analyticsPath.empty() ? AnalyticsService::DefaultPath() : m_options.analyticsPath;
    m_engine->AddSystem(std::make_unique<SdkSystem>(std::move(sdk)));
    m_engine->AddSystem(std::make_unique<PhysicsSystem>());
    // Audio before scenes: a sound started while a scene loads keeps its first frame. The device
    // opens once the first frames are out, as opening it and decoding the first sounds took as
    // long as drawing one.
    m_engine->AddSystem(
        std::make_unique<AudioSystem>(m_options.headless ? AudioOutput::Silent : AudioOutput::DeviceLater));
    if (const std::optional<int> failed = AddRenderer())
        return failed;
    SceneManager& scenes = m_engine->AddSystem(std::make_unique<SceneManager>(*m_engine, BUSGAME_ASSET_DIR));
    scenes.Loader().SetAssetResolver("audio", &AudioClip::Find);
    InstallRenderAssets(scenes.Loader());
    m_engine->AddSystem(std::make_unique<PreferenceCommitSystem>());
    if (const std::optional<int> failed = OpenScript())
        return failed;

    std::string first = m_options.scene;
    if (first.empty()) {
        if (scenes.BuildList().empty()) {
            if (!scenes.LastError()) // else the scene manager has logged why the list is unreadable
                Log::Error("Scene load failed: the build list names no scene");
            return kExitLoadFailed;
        }
        first = scenes.BuildList().front();
    }
    if (!scenes.LoadNow(first))
        return kExitLoadFailed; // the scene manager has logged why
    m_errorBefore = ErrorText(scenes);
    m_frameStart = Clock::now() - FramePeriod();
    return std::nullopt;
}

// The UI takes pointers first; what it leaves, and every other event, reaches the game's input.
std::optional<int> GameApp::AddRenderer() {
    if (m_options.headless) {
        AddUiOver(
            m_engine->AddSystem(RenderSystem::CreateHeadless(*m_engine, m_options.width, m_options.height)));
        return std::nullopt;
    }
    std::string error;
    m_windowMemory = std::make_unique<WindowMemory>(WindowMemory::PathBeside(m_options.prefsPath));
    WindowPlacement placement{m_options.width, m_options.height, m_options.fullscreen};
    if (!m_options.windowGiven)
        placement = m_windowMemory->Load().value_or(placement);
    WindowOptions window;
    window.width = placement.width;
    window.height = placement.height;
    window.fullscreen = placement.fullscreen;
    std::unique_ptr<RenderSystem> render = RenderSystem::CreateWindowed(*m_engine, window, error);
    if (!render) {
        std::cerr << "busgame: cannot open a window: " << error
                  << " (run with --headless to play without one)\n";
        return kExitLoadFailed;
    }
    render->SetEventHandler([this](const WindowEvent& e) {
        switch (e.type) {
        case WindowEventType::Quit:
            Device::Current().Quit();
            break;
        case WindowEventType::FocusLost:
            m_engine->SetForeground(false);
            break;
        case WindowEventType::FocusGained:
            m_engine->SetForeground(true);
            break;
        default:
            if (e.native && !e.takenByUi)
                m_input->Feed(e.native);
        }
    });
    m_input->OpenDevices();
    AddUiOver(m_engine->AddSystem(std::move(render)));
    return std::nullopt;
}

// The UI layer comes after the window's system, so that its shortcut keys see the frame's keys,
// and leaves to the ads' overlay the keys of the buttons it covers, as it does their taps.
void GameApp::AddUiOver(RenderSystem& render) {
    m_engine->AddSystem(std::make_unique<UiLayer>(*m_engine)).SetCover([&render](Vector2 at) {
        return render.OverlayCovers(at);
    });
}

int GameApp::Bench() {
    RenderSystem* render = m_engine->FindSystem<RenderSystem>();
    const BenchReport report = RunRenderBench(*m_engine, *render, *m_options.benchFrames);
    std::cout << FormatBenchReport(report);
    return report.error.empty() ? kExitOk : kExitLoadFailed;
}

std::optional<int> GameApp::ApplyMenuChoices() const {
    const struct {
        const char* flag;
        const char* field;
        const std::optional<int>& value;
    } choices[] = {{"--level", "levelNo", m_options.level},
                   {"--bus", "carNumber", m_options.bus},
                   {"--weather", "weather", m_options.weather},
                   {"--mode", "mode", m_options.mode}};
    const ClassInfo* menu = Registry::Global().Find("MM_");
    for (const auto& choice : choices) {
        if (!choice.value)
            continue;
        const FieldInfo* field = menu ? menu->FindField(choice.field) : nullptr;
        if (!field || !field->isStatic || field->type != &TypeOf<int>()) {
            std::cerr << "busgame: " << choice.flag << " needs the static field MM_." << choice.field << "\n";
            return kExitBadInput;
        }
        *static_cast<int*>(field->address(nullptr)) = *choice.value;
    }
    return std::nullopt;
}

std::optional<int> GameApp::OpenScript() {
    if (m_options.script.empty())
        return std::nullopt;
    const bool fromStandardInput = m_options.script == "-";
    if (!fromStandardInput) {
        m_scriptFile.open(m_options.script);
        if (!m_scriptFile) {
            std::cerr << "busgame: cannot open script '" << m_options.script << "'\n";
            return kExitBadInput;
        }
    }
    std::istream& script = fromStandardInput ? std::cin : m_scriptFile;
    m_console = std::make_unique<Console>(*m_engine, script, !fromStandardInput, std::cout, std::cerr);
    return std::nullopt;
}

int GameApp::Loop() {
    for (;;) {
        if (const std::optional<int> exitCode = Frame())
            return *exitCode;
        if (!m_options.headless)
            std::this_thread::sleep_until(m_frameStart + FramePeriod());
    }
}

std::optional<int> GameApp::Frame() {
    if (m_console)
        if (const std::optional<int> exitCode = m_console->RunUntilFrame())
            return exitCode;
    if (m_options.frames && m_frame >= *m_options.frames)
        return kExitOk;

    float delta = m_options.frameSeconds;
    if (!m_options.headless) {
        const Clock::time_point now = Clock::now();
        delta = std::min(kMaxFrameSeconds, std::chrono::duration<float>(now - m_frameStart).count());
        m_frameStart = now;
    }
    m_engine->RunFrame(delta);
    ++m_frame;

    if (ErrorText(SceneManager::Current()) != m_errorBefore)
        return kExitLoadFailed; // the scene manager has logged why
    if (Device::Current().QuitRequested())
        return kExitOk;
    return std::nullopt;
}

void GameApp::TakeCommandsFrom(std::istream& commands) {
    if (m_console)
        return;
    m_console = std::make_unique<Console>(*m_engine, commands, false, std::cout, std::cerr);
    m_console->KeepWaitingForLines();
}

void GameApp::Shutdown() {
    m_warmUp.reset();
    if (const RenderSystem* render = m_engine ? m_engine->FindSystem<RenderSystem>() : nullptr)
        if (const Window* window = render->GetWindow(); window && m_windowMemory)
            m_windowMemory->Save(window->Placement());
    if (m_engine)
        m_engine->Quit();
    m_console.reset();
    m_engine.reset();
    // Hooks run while the scenes unload may still write; this stores them.
    PreferenceStore::SetCurrent(nullptr);
}

} // namespace bg
