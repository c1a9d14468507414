/*
 * Builds a complete menu object tree by hand and wires each of the manager's fields that the
 * fixture fills, so tests can exercise the manager without loading a scene file. The constructor
 * registers the classes, clears the manager's static state, brings up the ads and then builds the
 * tree switched off; a test adjusts what it needs and calls StartMenu to let it run. The Menu
 * record keeps direct pointers to the objects that tests look at, and NewVisit replaces both the
 * tree and the record. Systems and materials are members set up before the constructor body,
 * because building the tree uses them.
 */
#pragma once
// Fixture: the menu built in code the way the menu scene file arranges it (manager, panels,
// showroom, customisation), held inactive until StartMenu(), over the real ads facade and a
// fresh in-memory preference store.

#include "menu/MM_.h"
#include "menu/MenuClasses.h"
#include "platform/anim/AnimClasses.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClasses.h"
#include "state/PrefKeys.h"
#include "tests/ads/AdsTest.h"
#include "tests/support/MemoryPreferences.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bg::test {

// The preference store is the first base, so it is in place before the ads fixture is constructed
// and is removed after it.
class MenuTest : protected MemoryPreferences, public AdsTest {
protected:
    static constexpr int kBusCount = 3;
    static constexpr int kCoinDisplays = 6;

    MenuTest() {
        // Copies and button bindings find classes through the registry.
        RegisterUiClasses(Registry::Global());
        RegisterAnimClasses(Registry::Global());
        RegisterMenuClasses(Registry::Global());
        // Static members outlive a single test. Clearing them keeps one test's choices, and a
        // pointer to its manager, from reaching the next.
        MM_::levelNo = 0;
        MM_::carNumber = 0;
        MM_::weather = 0;
        MM_::mode = 0;
        MM_::Instance = nullptr;
        StartAndInitialise();
        menu = BuildMenu();
    }

    static PreferenceStore& Prefs() { return PreferenceStore::Current(); }

    /// Activates the menu and runs its first frame.
    void StartMenu() {
        // The hooks held back during building can run from here on, so fields and preferences the
        // start depends on must be set before this call.
        menu.root->SetActive(true);
        Step();
    }

    /// An object under `parent`, inactive unless asked.
    SceneObject& Child(const std::string& name, SceneObject& parent, bool active = false) {
        SceneObject& o = Create(name, &parent);
        o.SetActive(active);
        return o;
    }

    /// Leaves the menu and builds it afresh for the next visit, not started yet.
    void NewVisit() {
        // The tree goes first and a frame runs before the new one is built. The manager's statics
        // are not cleared here, so the choices of the last visit carry over, as they do for a
        // returning player. Pointers taken from the old menu must not be used afterwards.
        Destroy(*menu.root);
        Step();
        menu = BuildMenu();
    }

    bool TapPlaying() const { return menu.tap->IsPlaying(); }
    /// Lets the tap sound end, so the next press can be heard on its own.
    void LetTapEnd() { Simulate(static_cast<float>(menu.tap->clip->Length()) + 0.1f); }

    // at() checks the range, so an index without a banner throws instead of reading past the end.
    bool BannerShowing(int index) const { return manager._bannerShowing.at(static_cast<std::size_t>(index)); }
    /// The loading ad's countdown is up, with game time held.
    bool LoadingAdRunning() const { return root.panel->ActiveSelf() && Time::TimeScale() == 0; }
    /// Waits out a loading-ad countdown and closes the ad it shows.
    void FinishLoadingAd() {
        // Game time is held during the countdown, yet simulated seconds still have to carry it to
        // its end.
        Simulate(5.2f);
        network.CloseFullScreen();
        Step();
    }

    // What BuildMenu hands back. The pointers are plain views of objects the scene owns, valid
    // until NewVisit destroys the tree.
    struct Menu {
        SceneObject* root = nullptr;
        MM_* mm = nullptr;
        AudioSource* tap = nullptr;
        SceneObject* priceTag = nullptr;
        Environment* sky = nullptr;
        MeshRenderer* floor = nullptr;
        std::array<SceneObject*, kBusCount> buses{};
        std::array<SceneObject*, kBusCount> marks{};
        std::array<Text*, kCoinDisplays> coins{};
        std::vector<SceneObject*> panels; ///< the screens the menu moves between
    };

    /// Names of the panels that are on, in building order.
    std::vector<std::string> ActivePanels() const {
        std::vector<std::string> out;
        for (const SceneObject* panel : menu.panels)
            if (panel->ActiveSelf())
                out.push_back(panel->Name());
        return out;
    }

    // Returns a tree whose root is inactive, in the state of a first visit: main menu on, the
    // other panels off, bus 1 presented as free. The order of the calls matters where an object is
    // the parent of a later one.
    Menu BuildMenu() {
        Menu m;
        m.root = &Create("Menu");
        m.root->SetActive(false); // hooks wait until every field is set, as after a scene load
        SceneObject& managerObject = Create("MenuManager", m.root);
        MM_& mm = managerObject.AddComponent<MM_>();
        m.mm = &mm;
        m.tap = &managerObject.AddComponent<AudioSource>();
        m.tap->clip = AudioClip::Find("button_tap");
        // Keeps the source silent when the tree is activated, so TapPlaying is true only after
        // something plays it.
        m.tap->playOnAwake = false;
        mm.BtnTapSound = m.tap;

        mm.mainMenuPanel = &Child("MainMenu", *m.root, true);
        mm.WeatherSelection = &Child("Weather", *m.root);
        mm.BusSelection = &Child("BusSelection", *m.root);
        mm.ModeSelectionPanel = &Child("ModeSelection", *m.root);
        mm.levelSelectionPanel = &Child("LevelSelection", *m.root);
        mm.LvlPlaybtn = &Child("LvlPlaybtn", *mm.levelSelectionPanel);
        mm.loadingPanel = &Child("Loading", *m.root);
        mm.settingPanel = &Child("Settings", *m.root);
        mm.exitPanel = &Child("Exit", *m.root);
        // The exit animation is looked up by name, so the text must match the manager's exactly,
        // space included.
        mm.exitPanel->AddComponent<Animator>().states = {"Exit_ 0"};
        mm.Profile_Panel = &Child("Profile", *m.root);
        mm.NoInternetPanel = &Child("NoInternet", *m.root);
        // Collects the panels through the manager's own fields, after they are assigned. This
        // order is the one ActivePanels reports, so tests that compare lists depend on it.
        for (const Ref<SceneObject>* panel :
             {&mm.mainMenuPanel, &mm.WeatherSelection, &mm.BusSelection, &mm.ModeSelectionPanel,
              &mm.levelSelectionPanel, &mm.loadingPanel, &mm.settingPanel, &mm.exitPanel, &mm.Profile_Panel,
              &mm.NoInternetPanel})
            m.panels.push_back(panel->Get());
        mm.PopUpSuccess = &Child("PopUpSuccess", *m.root);
        mm.PopUpEnough = &Child("PopUpEnough", *m.root);
        // The selection controls match the first bus: Select and Right are on, while Buy and Left
        // are off because it is free and has none before it.
        mm.SelectButton = &Child("Select", *mm.BusSelection, true);
        mm.BuyButton = &Child("Buy", *mm.BusSelection);
        mm.left = &Child("Left", *mm.BusSelection);
        mm.right = &Child("Right", *mm.BusSelection, true);
        m.priceTag = &Child("PriceTag", *mm.BusSelection, true);
        mm.CarCoins = &Create("Price", m.priceTag).AddComponent<Text>();
        mm.CarCoins->text = "FREE";
        for (int i = 0; i < kBusCount; ++i) {
            const std::string n = std::to_string(i + 1);
            mm.Specification.push_back(&Child("Spec" + n, *mm.BusSelection, i == 0));
            m.buses[i] = &Child("Bus" + n, *m.root, true);
            // Buses stand 10 units apart along x, at 0, 10 and 20.
            m.buses[i]->GetTransform().SetPosition(Vector3(10.0f * i, 0, 0));
            m.marks[i] = &Child("CamMark" + n, *m.root, true);
            // Each camera mark is offset from its bus by 6, 3 and -8, giving x values of 6, 16 and
            // 26. The yaw differs too, at -30, -20 and -10 degrees, so position and rotation both
            // tell which mark the camera is at.
            m.marks[i]->GetTransform().SetPosition(Vector3(10.0f * i + 6, 3, -8));
            m.marks[i]->GetTransform().SetEulerAngles(Vector3(12, -30.0f + 10 * i, 0));
            mm.CamPosition.push_back(m.marks[i]);
        }
        mm.Bus1 = m.buses[0];
        mm.Bus2 = m.buses[1];
        mm.Bus3 = m.buses[2];
        for (int i = 0; i < kCoinDisplays; ++i) {
            // One text per counter, kept in the same order in the manager's list and in the
            // record.
            m.coins[i] = &Create("Coins" + std::to_string(i), m.root).AddComponent<Text>();
            mm.TotalCoins.push_back(m.coins[i]);
        }
        mm.Camera = &Child("ShowroomCamera", *m.root, true);
        mm.Target = &Child("FocusPoint", *m.root, true);
        mm.Environment = &Child("Scenery", *m.root);
        m.sky = &Child("Sky", *m.root, true).AddComponent<Environment>();
        // Sky and floor begin with the dry-weather materials, and the manager gets the same shared
        // objects. A test can therefore compare pointers to see which weather is applied.
        m.sky->skyMaterial = daySky;
        mm.DaySky = daySky;
        mm.RainingSky = rainSky;
        SceneObject& floor = Child("Floor", *m.root, true);
        m.floor = &floor.AddComponent<MeshRenderer>();
        m.floor->material = dryFloor;
        mm.Floor = &floor;
        mm.FloordayMat = dryFloor;
        mm.FloorRainMat = wetFloor;
        mm.Rain1 = &Child("Rain1", *m.root);
        mm.Rain2 = &Child("Rain2", *m.root);
        // The four addresses all differ, so a test can tell which link was opened.
        mm.RateUsURL = "https://example.com/rate";
        mm.MoreGamesURL = "https://example.com/more";
        mm.PrivacyPolicyURL = "https://example.com/policy";
        mm.BusGameURL = "https://example.com/bus";
        return m;
    }

    // Added by a member initialiser, so the audio system exists before the constructor body builds
    // the tap source. Silent output means no sound device is needed.
    AudioSystem& audio = engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
    // Held by the fixture as well as by the scene, so the materials survive NewVisit and both
    // visits use the same ones.
    std::shared_ptr<Material> daySky = std::make_shared<Material>("DaySky");
    std::shared_ptr<Material> rainSky = std::make_shared<Material>("RainSky");
    std::shared_ptr<Material> dryFloor = std::make_shared<Material>("FloorDay");
    std::shared_ptr<Material> wetFloor = std::make_shared<Material>("FloorRain");
    Menu menu;
};

} // namespace bg::test
