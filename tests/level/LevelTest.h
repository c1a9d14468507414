#pragma once
// Fixture: a level scene built in code the way the level scene file arranges it, with the real ads
// facade (kept across loads, over the simulated network) and a scene manager over a temporary
// asset folder whose build list is Startup, MM, Level.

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
        SceneObject* cameraRig = nullptr;
        std::array<SceneObject*, kBusCount> buses{};
        std::array<SceneObject*, kLevelCount> levelRoots{};
        std::array<SceneObject*, kLevelCount> starts{};
        SceneObject* environment = nullptr;
        SceneObject* seats = nullptr;
        SceneObject* seat = nullptr;
        SceneObject* pausePanel = nullptr;
        SceneObject* failPanel = nullptr;
        SceneObject* completePanel = nullptr;
        SceneObject* controls = nullptr;
        SceneObject* objectivePanel = nullptr;
        SceneObject* skipButton = nullptr;
        SceneObject* engineButton = nullptr;
        AudioSource* music = nullptr;
        std::array<Text*, 3> rewards{};     // level, time, total
        std::array<Text*, 3> failRewards{}; // level, time, total
        Objective* objective = nullptr;
        Text* objectiveText = nullptr;
        TextTypeWritter* typewriter = nullptr;
        TimerTest* timer = nullptr;
        Text* timeText = nullptr;
        Text* levelText = nullptr;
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
        l.cameraRig = &Create("VehicleCameraRig", l.root);
        l.cameraRig->SetActive(false);
        auto& rig = l.cameraRig->AddComponent<VehicleCamera>();
        SceneObject& eye = Create("Eye", &Create("Pivot", l.cameraRig));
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
        for (int i = 0; i < kLevelCount; ++i) {
            l.levelRoots[i] = &Create("Level" + std::to_string(i + 1), &levels);
            SceneObject& start = Create("Start" + std::to_string(i + 1), &levels);
            start.GetTransform().SetPosition(Vector3(100.0f * (i + 1), 0.5f, -20.0f * i));
            start.GetTransform().SetEulerAngles(Vector3(0, 30.0f * (i + 1), 0));
            l.starts[i] = &start;
        }
        l.environment = &Create("Environment", l.root);
        l.environment->SetActive(false);
        // In a group of their own: the engine's activation walk skips the sibling after an object
        // that a hook moves away from the list being walked.
        l.seats = &Create("Sitting_Points", &Create("Seating", l.root));
        l.seats->GetTransform().SetPosition(Vector3(2, 0, 15));
        l.seat = &Create("Seat", l.seats);
        l.seat->GetTransform().SetLocalPosition(Vector3(-0.5f, 1, 2));

        auto& selection = Create("LevelSelection", l.root).AddComponent<LevelSeletion>();
        for (int i = 0; i < kLevelCount; ++i) {
            selection.levels.push_back(l.levelRoots[i]);
            selection.PlayerPos.push_back(l.starts[i]);
        }
        selection.Environment = l.environment;
        selection.Sitting_Points = l.seats;

        BuildManager(l);
        BuildTimer(l);
        return l;
    }

    /// Activates the level and runs its first frame.
    void StartLevel(Level& l) {
        l.root->SetActive(true);
        Step();
    }
    Level StartedLevel() {
        Level l = BuildLevel();
        StartLevel(l);
        return l;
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
        l.pausePanel = &Hidden("PausePanel", &canvas);
        l.failPanel = &Hidden("LevelFailPanel", &canvas);
        l.completePanel = &Hidden("LevelCompletePanel", &canvas);
        l.controls = &Create("ControlBtns", &canvas);
        l.skipButton = &Hidden("SkipButton", &canvas);
        l.engineButton = &Hidden("EngineButton", &canvas);
        gm.pausePanel = l.pausePanel;
        gm.levelFailPanel = l.failPanel;
        gm.levelCompletePanel = l.completePanel;
        gm.ControlBtns = l.controls;
        gm.VehicleCamera = l.cameraRig;
        gm.SkipButton = l.skipButton;
        gm.DoorButton = &Hidden("DoorButton", &canvas);
        gm._Messages_Panels = &Hidden("MessagesPanels", &canvas);
        for (std::size_t i = 0; i < 3; ++i) {
            l.rewards[i] = &Create("Reward" + std::to_string(i), l.completePanel).AddComponent<Text>();
            l.failRewards[i] = &Create("RewardF" + std::to_string(i), l.failPanel).AddComponent<Text>();
        }
        gm.LevelReward = l.rewards[0];
        gm.TimeReward = l.rewards[1];
        gm.TotalReward = l.rewards[2];
        gm.LevelRewardF = l.failRewards[0];
        gm.TimeRewardF = l.failRewards[1];
        gm.TotalRewardF = l.failRewards[2];

        l.objectivePanel = &Hidden("ObjectivePanel", &canvas);
        gm.ObjectivePanel = l.objectivePanel;
        SceneObject& content = Create("Content", l.objectivePanel);
        l.objective = &content.AddComponent<Objective>();
        SceneObject& textObject = Create("ObjectiveText", &content);
        l.objectiveText = &textObject.AddComponent<Text>();
        l.objectiveText->text = "scene text";
        l.typewriter = &textObject.AddComponent<TextTypeWritter>();
        l.typewriter->m_characterInterval = 0.05f;
        l.objective->ObjectiveText = l.objectiveText;
        l.objective->EngineBtn = l.engineButton;
        for (int i = 1; i <= kLevelCount; ++i)
            l.objective->Instructions.push_back("Drive the passengers of route " + std::to_string(i));
    }

    void BuildTimer(Level& l) {
        SceneObject& object = Create("Timer", l.root);
        l.timer = &object.AddComponent<TimerTest>();
        l.timeText = &Create("Time", &object).AddComponent<Text>();
        l.timeText->text = "300"; // the limit of levels without one of their own
        l.levelText = &Create("LevelNo", &object).AddComponent<Text>();
        l.timer->levelTime = l.timeText;
        l.timer->levelNo = l.levelText;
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
