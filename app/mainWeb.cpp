// The browser's entry point. main starts the game and returns to the page; the browser then calls
// the frame once per animation frame (headless: as fast as it can). The app lives past main.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>

namespace {

struct WebRun {
    std::unique_ptr<bg::GameApp> app;
    std::stringstream commands; ///< lines from Module.busgameCommand
    bool takesCommands = false;
    bool running = false; ///< between the start and the end of the frames
    const bg::Scene* announced = nullptr;
};

WebRun& Run() {
    static WebRun run;
    return run;
}

void ReportExit(int exitCode) {
    EM_ASM(
        {
            if (Module.onExit)
                Module.onExit($0);
        },
        exitCode);
}

void End(int exitCode) {
    emscripten_cancel_main_loop();
    Run().running = false;
    Run().takesCommands = false;
    Run().app->Shutdown();
    ReportExit(exitCode);
}

// Tells the page about a newly loaded scene once its first frame is drawn.
void AnnounceScene() {
    bg::Engine* engine = bg::Engine::Current();
    if (!engine || &engine->ActiveScene() == Run().announced)
        return;
    Run().announced = &engine->ActiveScene();
    const std::string& name = bg::SceneManager::Current().ActiveSceneName();
    EM_ASM(
        {
            if (Module.onSceneFrame)
                Module.onSceneFrame(UTF8ToString($0));
        },
        name.c_str());
}

void Frame() {
    if (const std::optional<int> exitCode = Run().app->Frame())
        End(*exitCode);
    else
        AnnounceScene();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void busgame_command(const char* line) {
    if (!Run().takesCommands) {
        std::cerr << "busgame: a script is running or the game has not started; command ignored: " << line
                  << "\n";
        return;
    }
    Run().commands << line << '\n';
}

// The page was hidden or shown again: what the desktop does when the window loses or regains focus.
extern "C" EMSCRIPTEN_KEEPALIVE void busgame_visibility(int visible) {
    if (Run().running)
        bg::Engine::Current()->SetForeground(visible != 0);
}

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<bg::LaunchOptions> options = bg::CommandLine::Parse(argc, argv, exitCode);
    if (!options) {
        ReportExit(exitCode);
        return exitCode;
    }
    const bool headless = options->headless;
    const bool scripted = !options->script.empty();
    const bool bench = options->benchFrames.has_value();
    WebRun& run = Run();
    run.app = std::make_unique<bg::GameApp>(std::move(*options));
    if (bench) {
        ReportExit(exitCode = run.app->Run());
        return exitCode;
    }
    if (const std::optional<int> failed = run.app->Start()) {
        run.app->Shutdown();
        ReportExit(*failed);
        return *failed;
    }
    if (!scripted) {
        run.app->TakeCommandsFrom(run.commands);
        run.takesCommands = true;
    }
    run.running = true;
    emscripten_set_main_loop(Frame, 0, false);
    if (headless)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
