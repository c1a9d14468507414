#pragma once
// Fixture: a level scene built in code the way the level scene file arranges it, with the real ads
// facade (kept across loads, over the simulated network) and a scene manager over a temporary
// asset folder whose build list is Startup, MM, Level. For tests that put one class among volumes
// and figures of their own; how the real scene is wired is tested with LevelSceneTest.

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "level/LevelSeletion.h"
#include "level/Objective.h"
#include "level/TextTypeWritter.h"
#include "level/TimerTest.h"
#include "menu/MM_.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleCamera.h"
#include "route/BusCollision.h"
#include "tests/ads/AdsTest.h"
#include "tests/support/MemoryPreferences.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace bg::test {

class LevelTest : protected MemoryPreferences, public AdsTest {
protected:
    static constexpr int kLevelCount = 5;
    static constexpr int kBusCount = 3;

    /// What the tests look at in one built level.
    struct Level {
        SceneObject* root = nullptr;
        GameManagr_ForBus* gm = nullptr;
        Camera* drivingCamera = nullptr;
        std::array<SceneObject*, kBusCount> buses{};
        SceneObject* seat = nullptr;
        SceneObject* controls = nullptr;
        AudioSource* music = nullptr;
    };

    LevelTest() {
        MM_::levelNo = 1;
        MM_::carNumber = 1;
        MM_::weather = 1;
        MM_::mode = 1;
        GameManagr_ForBus::DoorBtnPressCounter = 0;
        StartAndInitialise();
        LoadLevelScene();
    }
    ~LevelTest() override { std::filesystem::remove_all(assetDir); }

    static PreferenceStore& Prefs() { return PreferenceStore::Current(); }

    /// Replaces the active scene with the (empty) level scene file, build index 2.
    void LoadLevelScene() {
        if (!scenes.LoadNow("Level"))
            throw std::runtime_error("the level scene file did not load");
    }

    /// Builds the level under an inactive root, so that no hook runs before every field is set,
    /// as after a scene load. Call StartLevel (or activate `root`) to bring it to life.
    Level BuildLevel() {
        Level l;
        l.root = &Create("LevelScene");
        l.root->SetActive(false);

        auto& buses = Create("Buses", l.root).AddComponent<Bus_Load>();
        SceneObject& cameraRig = Create("VehicleCameraRig", l.root);
        cameraRig.SetActive(false);
        auto& rig = cameraRig.AddComponent<VehicleCamera>();
        SceneObject& eye = Create("Eye", &Create("Pivot", &cameraRig));
        l.drivingCamera = &eye.AddComponent<Camera>();
        l.drivingCamera->SetEnabled(false);
        buses.Cam = &rig;

        for (int i = 0; i < kBusCount; ++i) {
            SceneObject& bus = Create("Bus_" + std::to_string(i + 1), l.root);
            bus.SetActive(false);
            bus.SetTag("Player");
            bus.GetTransform().SetPosition(Vector3(2, 0, 4 + 10 * i));
            auto& handler = bus.AddComponent<BusCollision>();
            handler.Player = &bus;
            handler.Door = &Create("Door", &bus);
            handler.PassengerCam = &Create("PassengerCam", &bus);
            bus.AddComponent<RigidBody>().useGravity = false;
            bus.AddComponent<DrivingControls>().mode = ControlMode::Tilt;
            l.buses[i] = &bus;
        }
        buses.Bus_1 = l.buses[0];
        buses.Bus_2 = l.buses[1];
        buses.Bus_3 = l.buses[2];

        SceneObject& levels = Create("Levels", l.root);
        auto& selection = Create("LevelSelection", l.root).AddComponent<LevelSeletion>();
        for (int i = 0; i < kLevelCount; ++i) {
            selection.levels.push_back(&Create("Level" + std::to_string(i + 1), &levels));
            SceneObject& start = Create("Start" + std::to_string(i + 1), &levels);
            start.GetTransform().SetPosition(Vector3(100.0f * (i + 1), 0.5f, -20.0f * i));
            start.GetTransform().SetEulerAngles(Vector3(0, 30.0f * (i + 1), 0));
            selection.PlayerPos.push_back(&start);
        }
        SceneObject& environment = Create("Environment", l.root);
        environment.SetActive(false);
        selection.Environment = &environment;
        // In a group of their own: the engine's activation walk skips the sibling after an object
        // that a hook moves away from the list being walked.
        SceneObject& seats = Create("Sitting_Points", &Create("Seating", l.root));
        seats.GetTransform().SetPosition(Vector3(2, 0, 15));
        l.seat = &Create("Seat", &seats);
        l.seat->GetTransform().SetLocalPosition(Vector3(-0.5f, 1, 2));
        selection.Sitting_Points = &seats;

        BuildManager(l);
        l.gm->VehicleCamera = &cameraRig;
        BuildTimer(l);
        return l;
    }

    /// Activates the level and runs its first frame.
    void StartLevel(Level& l) {
        l.root->SetActive(true);
        Step();
    }

    std::filesystem::path assetDir = MakeAssets();
    SceneManager& scenes = engine.AddSystem(std::make_unique<SceneManager>(engine, assetDir.string()));

private:
    SceneObject& Hidden(const std::string& name, SceneObject* parent) {
        SceneObject& o = Create(name, parent);
        o.SetActive(false);
        return o;
    }

    void BuildManager(Level& l) {
        SceneObject& object = Create("GameManager", l.root);
        auto& gm = object.AddComponent<GameManagr_ForBus>();
        l.gm = &gm;
        l.music = &object.AddComponent<AudioSource>();
        gm.Music = l.music;
        SceneObject& canvas = Create("Canvas", l.root);
        gm.pausePanel = &Hidden("PausePanel", &canvas);
        SceneObject& failPanel = Hidden("LevelFailPanel", &canvas);
        SceneObject& completePanel = Hidden("LevelCompletePanel", &canvas);
        gm.levelFailPanel = &failPanel;
        gm.levelCompletePanel = &completePanel;
        l.controls = &Create("ControlBtns", &canvas);
        gm.ControlBtns = l.controls;
        gm.SkipButton = &Hidden("SkipButton", &canvas);
        SceneObject& engineButton = Hidden("EngineButton", &canvas);
        gm.DoorButton = &Hidden("DoorButton", &canvas);
        gm._Messages_Panels = &Hidden("MessagesPanels", &canvas);
        const auto reward = [&](const std::string& name, SceneObject& panel) {
            return &Create(name, &panel).AddComponent<Text>();
        };
        gm.LevelReward = reward("Reward0", completePanel);
        gm.TimeReward = reward("Reward1", completePanel);
        gm.TotalReward = reward("Reward2", completePanel);
        gm.LevelRewardF = reward("RewardF0", failPanel);
        gm.TimeRewardF = reward("RewardF1", failPanel);
        gm.TotalRewardF = reward("RewardF2", failPanel);

        SceneObject& objectivePanel = Hidden("ObjectivePanel", &canvas);
        gm.ObjectivePanel = &objectivePanel;
        SceneObject& content = Create("Content", &objectivePanel);
        auto& objective = content.AddComponent<Objective>();
        SceneObject& textObject = Create("ObjectiveText", &content);
        auto& objectiveText = textObject.AddComponent<Text>();
        objectiveText.text = "scene text";
        textObject.AddComponent<TextTypeWritter>().m_characterInterval = 0.05f;
        objective.ObjectiveText = &objectiveText;
        objective.EngineBtn = &engineButton;
        for (int i = 1; i <= kLevelCount; ++i)
            objective.Instructions.push_back("Drive the passengers of route " + std::to_string(i));
    }

    void BuildTimer(Level& l) {
        SceneObject& object = Create("Timer", l.root);
        auto& timer = object.AddComponent<TimerTest>();
        auto& timeText = Create("Time", &object).AddComponent<Text>();
        timeText.text = "300"; // the limit of levels without one of their own
        timer.levelTime = &timeText;
        timer.levelNo = &Create("LevelNo", &object).AddComponent<Text>();
    }

    static std::filesystem::path MakeAssets() {
        std::string path = (std::filesystem::temp_directory_path() / "bg_level_test_XXXXXX").string();
        if (!mkdtemp(path.data()))
            throw std::runtime_error("no temporary folder");
        const std::filesystem::path dir = path;
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Startup", "MM", "Level"]})";
        for (const char* name : {"Startup", "MM", "Level"})
            std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": ")" << name << R"("}]})";
        return dir;
    }
};

} // namespace bg::test
