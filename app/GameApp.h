#pragma once

#include "app/LaunchOptions.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace bg {

class Console;
class Engine;
class InputSystem;
class RenderSystem;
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
    /// Runs with the engine just before the game quits (benchmarks read their figures here).
    void SetBeforeQuit(std::function<void(const Engine&)> hook) { m_beforeQuit = std::move(hook); }

private:
    std::optional<int> Start();
    std::optional<int> ApplyMenuChoices() const;
    std::optional<int> OpenScript();
    std::optional<int> AddRenderer();
    void AddUiOver(RenderSystem& render);
    int Loop();
    int Bench();
    void Shutdown();

    LaunchOptions m_options;
    std::unique_ptr<Engine> m_engine;
    std::ifstream m_scriptFile;
    std::unique_ptr<Console> m_console;
    InputSystem* m_input = nullptr;
    /// Where the window's size and full screen are kept between runs; windowed runs only.
    std::unique_ptr<WindowMemory> m_windowMemory;
    std::function<void(const Engine&)> m_beforeQuit;
};

} // namespace bg
