#pragma once

#include "app/LaunchOptions.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace bg {

class Console;
class Engine;
class InputSystem;
class RenderSystem;
class WarmUp;
class WindowMemory;

/// One run of the game: start-up, the frame loop, shut-down.
class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();

    /// Opens the store, registers every class, loads the first scene and runs frames until the
    /// script ends, the frame limit is reached, the game quits or a scene fails to load; then
    /// quits the game and stores the preferences. Returns the process exit code.
    int Run();

    // Run in parts, for front ends whose frames are called by their host (the browser):
    /// Everything before the first frame; the exit code when the game cannot start.
    std::optional<int> Start();
    /// One frame, after the console lines due before it; the exit code once the run is over.
    std::optional<int> Frame();
    /// Quits the game and stores the preferences.
    void Shutdown();
    /// Without a script: console lines appended to `commands` run between frames, as if typed at
    /// standard input, and the run goes on once they are done.
    void TakeCommandsFrom(std::istream& commands);
    /// The running game's engine, from Start until Shutdown (tests reach the real scenes through it).
    Engine& GetEngine() const { return *m_engine; }

private:
    std::optional<int> ApplyMenuChoices() const;
    std::optional<int> OpenScript();
    std::optional<int> AddRenderer();
    void AddUiOver(RenderSystem& render);
    int Loop();
    int Bench();

    LaunchOptions m_options;
    std::unique_ptr<Engine> m_engine;
    std::ifstream m_scriptFile;
    std::unique_ptr<Console> m_console;
    InputSystem* m_input = nullptr;
    /// Where the window's size and full screen are kept between runs; windowed runs only.
    std::unique_ptr<WindowMemory> m_windowMemory;
    std::unique_ptr<WarmUp> m_warmUp; ///< windowed runs, until Shutdown
    std::uint64_t m_frame = 0;
    std::chrono::steady_clock::time_point m_frameStart;
    std::string m_errorBefore; ///< the scene manager's error when the frames began
};

} // namespace bg
