#pragma once
// Fixture: the game started as the command line starts it (every class and engine system,
// headless, nothing stored) in one of its real scenes, with objects reached by the console's own
// paths ("Canvas/PausePanel", "@GameManagr_ForBus.Music"). Tests that depend on how a scene is
// wired use it; the test target links bg_app.

#include "ads/AdmobManager.h"
#include "ads/AdsConsentController.h"
#include "app/GameApp.h"
#include "level/GameManagr_ForBus.h"
#include "menu/MM_.h"
#include "platform/automation/Console.h"
#include "platform/automation/PathResolver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bg::test {

/// The menu's choices the level scene reads, as `--level`, `--bus`, `--weather`, `--mode` set them.
struct Choices {
    int level = 1;
    int bus = 1;
    int weather = 1;
    int mode = 1;
};

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f; ///< the headless frame length
    static constexpr int kBusCount = 3;        ///< the buses of the showroom and of the level

    GameSceneTest() {
        Log::ClearCaptured();
        ResetProcessState();
    }
    ~GameSceneTest() override {
        Quit();
        if (!prefsFolder.empty())
            std::filesystem::remove_all(prefsFolder);
    }

    /// Starts the game in `scene` the first time, as `busgame --headless --scene NAME` does; later
    /// calls load `scene` in the running game, keeping what the game keeps across loads.
    void Load(const std::string& scene, const Choices& choices = {}) {
        if (game) {
            SetChoices(choices);
            if (!GetEngine().System<SceneManager>().LoadNow(scene))
                throw std::runtime_error("scene '" + scene + "' did not load");
            return;
        }
        LaunchOptions options;
        options.headless = true;
        options.prefsPath = prefsFolder.empty() ? ":memory:" : (prefsFolder / "prefs.db").string();
        options.analyticsPath = ":memory:";
        options.scene = scene;
        options.sdk = sdk;
        options.seed = seed;
        options.level = choices.level;
        options.bus = choices.bus;
        options.weather = choices.weather;
        options.mode = choices.mode;
        game = std::make_unique<GameApp>(std::move(options));
        if (const std::optional<int> failed = game->Start())
            throw std::runtime_error("the game did not start in '" + scene + "': exit " +
                                     std::to_string(*failed));
    }

    /// Quits the game as the player does, storing the preferences; Load starts it again.
    void Quit() {
        if (game)
            game->Shutdown();
        game.reset();
        ResetProcessState();
    }
    /// From the next start on, the preferences live in a file of a fresh folder, so that a game
    /// started after Quit finds what the last one stored; the folder goes with the test.
    void KeepPrefsOnDisk() {
        std::string folder = (std::filesystem::temp_directory_path() / "bg_game_scene_XXXXXX").string();
        if (!mkdtemp(folder.data()))
            throw std::runtime_error("no temporary folder");
        prefsFolder = folder;
    }

    Engine& GetEngine() const { return game->GetEngine(); }
    static PreferenceStore& Prefs() { return PreferenceStore::Current(); }
    AdNetwork& Network() const { return GetEngine().System<SdkSystem>().Ads(); }

    /// Where a console path leads now; a path that leads nowhere fails the test.
    PathTarget Resolve(std::string_view path) const {
        const PathTarget target = PathResolver(GetEngine()).Resolve(ScriptToken{std::string(path), 1, false});
        if (!target.Found())
            throw std::runtime_error("'" + std::string(path) + "' leads nowhere: " + target.missing);
        return target;
    }
    SceneObject& At(std::string_view path) const {
        const PathTarget target = Resolve(path);
        if (!target.object)
            throw std::runtime_error("'" + std::string(path) + "' names no object");
        return *target.object;
    }
    /// The T at `path`: the component the path reaches, or the first T on its object.
    template <typename T> T& Get(std::string_view path) const {
        T* found = Resolve(path).template Find<T>();
        if (!found)
            throw std::runtime_error("no " + std::string(typeid(T).name()) + " at '" + std::string(path) +
                                     "'");
        return *found;
    }
    bool Active(std::string_view path) const { return At(path).ActiveInHierarchy(); }
    bool ActiveSelf(std::string_view path) const { return At(path).ActiveSelf(); }

    /// Runs `frames` frames of kDt.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            GetEngine().RunFrame(kDt);
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void Simulate(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    /// Runs console lines as a script does, between frames; a failed or bad line fails the test.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        Console console(GetEngine(), in, true, out, err);
        for (;;) {
            if (const std::optional<int> code = console.RunUntilFrame()) {
                EXPECT_EQ(*code, 0) << err.str();
                return;
            }
            GetEngine().RunFrame(kDt);
        }
    }

    /// Ad network settings and random seed the game starts with.
    SdkConfig sdk;
    std::uint64_t seed = 1;
    std::unique_ptr<GameApp> game;
    std::filesystem::path prefsFolder; ///< where the preferences are kept; empty: in memory

private:
    // What outlives a game in the process: the menu's choices, the door count and the ads'
    // one-time state are statics.
    static void ResetProcessState() {
        SetChoices({});
        GameManagr_ForBus::DoorBtnPressCounter = 0;
        AdmobManager::_isInitialized.reset();
        AdsConsentController::Showform = nullptr;
        Time::SetTimeScale(1);
    }
    static void SetChoices(const Choices& c) {
        MM_::levelNo = c.level;
        MM_::carNumber = c.bus;
        MM_::weather = c.weather;
        MM_::mode = c.mode;
    }
};

} // namespace bg::test
