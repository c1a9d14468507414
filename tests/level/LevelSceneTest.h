#pragma once
// Fixture: the real level scene, made ready to drive as a player makes it (the intro skipped, the
// objective dismissed, the engine started), with the bus put into the level's volumes by moving it.

#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/GameSceneTest.h"

#include <string>

namespace bg::test {

class LevelSceneTest : public GameSceneTest {
protected:
    /// Level 1's stops: the pick-up, and the drop-off that the pick-up shows.
    static constexpr const char* kPickUp = "Levels/Level1/Route/PickPoint";
    static constexpr const char* kDropOff = "Levels/Level1/Route/PickPoint/NextStretch/DropPoint";

    /// Loads `level` with `bus` chosen and plays up to the moment the player can drive.
    void ReadyToDrive(int level, int bus = 1) {
        Load("Level", {.level = level, .bus = bus});
        Play(R"(
wait-until active CutScenes/SkipCanvas/SkipButton timeout 6
click CutScenes/SkipCanvas/SkipButton
wait-until active Canvas/ObjectivePanel timeout 1
)");
        if (Network().ShowingFullScreen())
            Network().CloseFullScreen(); // the interstitial that skipping shows
        Play(R"(
click Canvas/ObjectivePanel/Card/Content/GoButton
click Canvas/DrivingHud/ControlBtns/EngineButton
)");
    }
    /// The path of the bus chosen for the level.
    static std::string BusPath() { return "Buses/Bus_" + std::to_string(MM_::carNumber); }
    SceneObject& Bus() const { return At(BusPath()); }
    RigidBody& BusBody() const { return Get<RigidBody>(BusPath()); }
    AudioSource& Music() const { return Get<AudioSource>("GameManager/Music"); }
    float MusicVolume() const { return Music().volume; }
    /// Puts the bus into the volume at `path`; the handler reacts a frame later.
    void DriveInto(const std::string& path) {
        Bus().GetTransform().SetPosition(At(path).GetTransform().Position());
        Step(4);
    }
    void DriveAway() {
        Bus().GetTransform().SetPosition(Vector3(500, 0, 500));
        Step(4);
    }
};

} // namespace bg::test
