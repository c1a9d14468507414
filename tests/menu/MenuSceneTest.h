#pragma once
// Fixture: the real menu scene, reached as the player reaches it (the start-up scene with the ads,
// then MM), with a name already stored unless a test asks otherwise so the profile panel stays shut,
// and short ad latencies.

#include "ads/AdmobManager.h"
#include "menu/MM_.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "tests/support/GameSceneTest.h"

#include <array>
#include <string>
#include <vector>

namespace bg::test {

class MenuSceneTest : public GameSceneTest {
protected:
    /// The screens the menu moves between, under Canvas.
    static constexpr std::array<const char*, 10> kPanels{
        "MainMenu", "Weather",  "BusSelection", "ModeSelection", "LevelSelection",
        "Loading",  "Settings", "Exit",         "Profile",       "NoInternet"};
    /// The coin counters, one on each screen that shows the balance.
    static constexpr std::array<const char*, 6> kCoins{
        "Canvas/MainMenu/Coins/Amount",       "Canvas/Weather/Coins/Amount",
        "Canvas/BusSelection/Coins/Amount",   "Canvas/ModeSelection/Coins/Amount",
        "Canvas/LevelSelection/Coins/Amount", "Canvas/DailyReward/Coins/Amount"};

    MenuSceneTest() {
        sdk.ads.latencySeconds = 0.1;
        sdk.consent.latencySeconds = 0.1;
    }

    /// Starts the game, lets it reach the menu and run the menu's first frame, with the ads
    /// initialised.
    void StartMenu() {
        Launch();
        ReachMenu();
    }
    /// Starts the game in its start-up scene, with `name` stored as the player's unless empty;
    /// preferences stored before ReachMenu are there when the menu starts.
    void Launch(const std::string& name = "Ana") {
        Load("Startup", {0, 0, 0, 0});
        if (!name.empty())
            Prefs().SetString(prefs::kName, name);
    }
    /// Lets the start-up scene hand over to the menu and the ads initialise.
    void ReachMenu() {
        Play("wait-until scene MM timeout 5");
        Simulate(0.5f);
    }
    /// Leaves the menu and comes back to it, its first frame run.
    void NewVisit() {
        Load("MM", {MM_::levelNo, MM_::carNumber, MM_::weather, MM_::mode});
        Step();
    }

    MM_& Mm() const { return Get<MM_>("MenuManager"); }
    std::string Panel(const char* name) const { return std::string("Canvas/") + name; }
    /// Names of the panels that are on, in the order of kPanels.
    std::vector<std::string> ActivePanels() const {
        std::vector<std::string> out;
        for (const char* panel : kPanels)
            if (ActiveSelf(Panel(panel)))
                out.push_back(panel);
        return out;
    }

    AudioSource& Tap() const { return Get<AudioSource>("MenuManager"); }
    bool TapPlaying() const { return Tap().IsPlaying(); }
    /// Lets the tap sound end, so the next press can be heard on its own.
    void LetTapEnd() { Simulate(static_cast<float>(Tap().clip->Length()) + 0.1f); }

    bool BannerShowing(int index) const {
        return Get<AdmobManager>("@AdmobManager")._bannerShowing.at(static_cast<std::size_t>(index));
    }
    /// The loading ad's countdown is up, with game time held.
    bool LoadingAdRunning() const {
        return ActiveSelf("@AdsController._LoadingAdStuff._Timer_Panel") && Time::TimeScale() == 0;
    }
    /// Waits out a loading-ad countdown and closes the ad it shows.
    void FinishLoadingAd() {
        Simulate(5.2f);
        Network().CloseFullScreen();
        Step();
    }
};

} // namespace bg::test
