/*
 * Tests what happens when the bus enters a trigger volume or hits something: checkpoints vanish,
 * stops park the bus and bring up the door button, a pump holds it for a while, and collisions
 * play effects and sounds. Much of this is checked twice, on a small built route where tags,
 * shapes and missing parts can be varied, and in the level scene, where the wiring of buses,
 * canvas and sounds counts. The tests put the bus somewhere and then step frames so that physics
 * can report the contact. A used stop stays spent, and effects may still be playing, so cases that
 * share a scene clean up between them.
 */
#include "route/BusCollision.h"

#include "characters/TrafficCar.h"
#include "menu/MenuSettings.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/level/LevelSceneTest.h"
#include "tests/level/RouteTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

// Notes the frame in which the bus entered the volume it sits on.
class EntryFrame : public Behaviour {
public:
    // Empty until the bus has entered, which is what the waiting loop tests.
    std::optional<std::uint64_t> frame;
    void OnTriggerEnter(Collider&) override {
        // Keeps the first entry, so a repeated one cannot move the frame.
        if (!frame)
            frame = Time::FrameCount();
    }
};

class BusCollisionTest : public RouteTest {
protected:
    RigidBody& BusBody() const { return *bus->GetComponent<RigidBody>(); }
    Vector3 ParkingOf(const Volume& v) const { return v.object->GetTransform().TransformPoint(kParking); }
    // Compares the position on the ground and a heading of 90 degrees. Height is left out, so a
    // bus resting a little higher or lower still counts as parked.
    void ExpectParkedAt(const Volume& v) {
        const Vector3 p = bus->GetTransform().Position();
        const Vector3 expected = ParkingOf(v);
        EXPECT_NEAR(p.x, expected.x, 1e-3f);
        EXPECT_NEAR(p.z, expected.z, 1e-3f);
        EXPECT_NEAR(bus->GetTransform().EulerAngles().y, 90, 1e-2f);
    }
    // Ends whatever an earlier case started, so that IsPlaying afterwards speaks for the case at
    // hand. The three sounds have to be set, since they are used without a check.
    void Silence() {
        for (AudioSource* s : {l.gm->CheckpointSound.Get(), l.gm->CrowdSound.Get(), l.gm->HitSound.Get()})
            s->Stop();
        hitEffect->Stop();
        hitEffect->Clear();
        checkpointParticles->Stop();
        checkpointParticles->Clear();
    }
};

// The chosen bus of the real level scene.
class BusInLevelTest : public LevelSceneTest {
protected:
    float Sensitivity() const { return Get<VehicleController>("Buses/Bus_1").steeringSensitivity; }
};

TEST_F(BusInLevelTest, TheHandlerPublishesItselfAndSoftensTheSteering) {
    Load("Level");
    Step();
    // The published instance has to be the very component on the bus in play, not merely some
    // handler.
    EXPECT_EQ(BusCollision::Instance.Get(), &Get<BusCollision>("Buses/Bus_1"));
    EXPECT_FLOAT_EQ(Sensitivity(), 0.35f);
}

TEST_F(BusInLevelTest, TheSteeringSettingChosenInTheMenuScalesTheSoftening) {
    Load("Level");
    // Written between the two loads, so that the second one starts the level with the setting in
    // place.
    Prefs().SetString(MenuSettings::kSteeringSensitivityKey, "2");
    Load("Level");
    Step();
    // The chosen 2 multiplies the default softening: 2 * 0.35 = 0.7.
    EXPECT_FLOAT_EQ(Sensitivity(), 0.7f);
}

TEST_F(BusCollisionTest, ACheckpointIsTaggedOrCapsuleShapedAndDisappearsAFrameLate) {
    struct Case {
        const char* what;
        const char* tag;
        bool capsule;
        bool checkpoint;
    };
    // Either the tag or the capsule shape makes a checkpoint, and the shape outranks a stop's or
    // pump's tag. Such a capsule vanishes and neither parks the bus nor lowers the music, which
    // the checks on both below confirm.
    const std::vector<Case> cases = {
        {"tagged box", "CheckPoint", false, true},
        {"untagged capsule", "Untagged", true, true},
        {"capsule tagged as a stop", "PickPoint", true, true},
        {"capsule tagged as a pump", "Fuel_Pump", true, true},
        {"untagged box", "Untagged", false, false},
        {"traffic box", "Traffic", false, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Silence();
        SceneObject& volume = Create(std::string("Checkpoint ") + c.what, l.root);
        volume.SetTag(c.tag);
        // The bus is put on this same spot further down, which makes it enter the volume without
        // any driving.
        volume.GetTransform().SetPosition(Vector3(0, 0, 300));
        if (c.capsule) {
            auto& capsule = volume.AddComponent<CapsuleCollider>();
            capsule.isTrigger = true;
            capsule.radius = 3;
        } else {
            auto& box = volume.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = Vector3(6);
        }
        // Sits on the volume itself and so learns of the entry in the same frame as the bus.
        auto& entry = volume.AddComponent<EntryFrame>();
        bus->GetTransform().SetPosition(Vector3(0, 0, 300));
        // How many frames physics needs to report the entry is not assumed; the count of one frame
        // starts from the entry itself.
        while (!entry.frame)
            Step();
        EXPECT_TRUE(volume.ActiveSelf()) << "not in the frame of the entry";
        // This one frame is the delay under test: the volume is still active before it and gone
        // after it.
        Step();
        EXPECT_EQ(volume.ActiveSelf(), !c.checkpoint);
        EXPECT_EQ(l.gm->CheckpointSound->IsPlaying(), c.checkpoint);
        EXPECT_EQ(checkpointParticles->IsPlaying(), c.checkpoint);
        EXPECT_FLOAT_EQ(l.music->volume, 1) << "nothing else reacts";
        EXPECT_FALSE(BusBody().isKinematic);
        // The bus leaves before the volume is destroyed, and the extra frames let the contact end,
        // so the next case begins with a new entry at the same place.
        bus->GetTransform().SetPosition(Away());
        Step(3);
        Destroy(volume);
        Step();
    }
}

TEST_F(BusCollisionTest, ACheckpointWithoutItsSoundStillDisappears) {
    Start();
    // Without the sound the particles stay off as well, but the volume still has to go and no
    // error may be logged.
    l.gm->CheckpointSound = nullptr;
    Volume v = MakeVolume("CheckPoint", Vector3(0, 0, 300));
    Drive(Vector3(0, 0, 300));
    EXPECT_FALSE(v.object->ActiveSelf());
    EXPECT_FALSE(checkpointParticles->IsPlaying());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(BusCollisionTest, APickUpStopParksTheBusShowsTheDoorAndNeverFiresAgain) {
    Start();
    Volume v = MakeVolume("PickPoint", Vector3(0, 0, 300));
    Drive(Vector3(0, 0, 300));

    EXPECT_FLOAT_EQ(l.music->volume, 0.1f);
    // The switched-off box is what spends the stop: the object stays, but its volume can no longer
    // be entered.
    EXPECT_FALSE(v.box->Enabled());
    EXPECT_TRUE(BusBody().isKinematic);
    // The stop's children are told apart by index: 0 is hidden on arrival, 2 is shown, and 3 and 4
    // have to stay hidden at a pick-up.
    EXPECT_FALSE(v.children[0]->ActiveSelf());
    EXPECT_TRUE(v.children[2]->ActiveSelf());
    EXPECT_FALSE(v.children[3]->ActiveSelf());
    EXPECT_FALSE(v.children[4]->ActiveSelf());
    ExpectParkedAt(v);
    EXPECT_TRUE(l.gm->DoorButton->ActiveSelf());
    EXPECT_FALSE(l.controls->ActiveSelf());
    // The view changes hands: the passenger camera's object is activated, while the driving camera
    // is switched off as a component.
    EXPECT_TRUE(handler->PassengerCam->ActiveSelf());
    EXPECT_FALSE(l.drivingCamera->Enabled());
    EXPECT_TRUE(l.gm->_Messages_Panels->ActiveSelf());
    EXPECT_TRUE(vehicle->EngineRunning());

    // Driving on and coming back: the used stop stays quiet.
    BusBody().SetKinematic(false);
    // Volume and button are set to what a second firing would change: 0.4 would fall to 0.1 and
    // the button would come back.
    l.music->volume = 0.4f;
    l.gm->DoorButton->SetActive(false);
    // The bus has to leave first, as entering again takes a way in from outside.
    Drive(Away());
    Drive(Vector3(0, 0, 300));
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_FLOAT_EQ(l.music->volume, 0.4f);
    EXPECT_FALSE(l.gm->DoorButton->ActiveSelf());
}

TEST_F(BusCollisionTest, ADropOffStopParksTheBusKillsTheEngineAndClosesTheMessages) {
    Start();
    // Opened beforehand, so that finding it closed later is a change made by the stop.
    l.gm->_Messages_Panels->SetActive(true);
    Volume v = MakeVolume("DropPoint", Vector3(0, 0, 300));
    Drive(Vector3(0, 0, 300));

    EXPECT_FLOAT_EQ(l.music->volume, 0.1f);
    EXPECT_FALSE(v.box->Enabled());
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(v.children[0]->ActiveSelf());
    EXPECT_FALSE(v.children[2]->ActiveSelf()) << "a drop-off shows nothing of its own";
    ExpectParkedAt(v);
    EXPECT_TRUE(l.gm->DoorButton->ActiveSelf());
    EXPECT_FALSE(l.controls->ActiveSelf());
    EXPECT_TRUE(handler->PassengerCam->ActiveSelf());
    EXPECT_FALSE(l.drivingCamera->Enabled());
    // Here the two kinds of stop differ: a pick-up leaves the engine running.
    EXPECT_FALSE(vehicle->EngineRunning());
    EXPECT_FALSE(l.gm->_Messages_Panels->ActiveSelf());
}

// A level's own stops and pumps, reached by putting the bus into them once it is ready to drive.
class RouteInLevelTest : public BusInLevelTest {
protected:
    // The level gives each stop a ParkPose child, so the expected place and heading are read from
    // the scene instead of being fixed at 90 degrees.
    void ExpectParkedAt(const std::string& stop) {
        const Transform& pose = At(stop + "/ParkPose").GetTransform();
        EXPECT_NEAR(Bus().GetTransform().Position().x, pose.Position().x, 1e-3f);
        EXPECT_NEAR(Bus().GetTransform().Position().z, pose.Position().z, 1e-3f);
        EXPECT_NEAR(Bus().GetTransform().EulerAngles().y, pose.EulerAngles().y, 1e-2f);
    }
    // What both kinds of stop have in common: door button and passenger camera on, driving
    // controls and driving camera off.
    void ExpectAtTheDoor() {
        EXPECT_TRUE(ActiveSelf("Canvas/DoorButton"));
        EXPECT_FALSE(ActiveSelf("Canvas/DrivingHud/ControlBtns"));
        EXPECT_TRUE(Get<BusCollision>("Buses/Bus_1").PassengerCam->ActiveSelf());
        EXPECT_FALSE(Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled());
    }
};

class StopInLevelTest : public RouteInLevelTest {
protected:
    StopInLevelTest() { ReadyToDrive(1); }
};

TEST_F(StopInLevelTest, APickUpStopParksTheBusShowsTheDoorAndNeverFiresAgain) {
    DriveInto(kPickUp);

    EXPECT_FLOAT_EQ(MusicVolume(), 0.1f);
    EXPECT_FALSE(Get<BoxCollider>(kPickUp).Enabled());
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(ActiveSelf(std::string(kPickUp) + "/Marker"));
    EXPECT_TRUE(ActiveSelf(std::string(kPickUp) + "/NextStretch")) << "the rest of the route shows";
    ExpectParkedAt(kPickUp);
    ExpectAtTheDoor();
    EXPECT_TRUE(ActiveSelf("Canvas/MessagesPanel"));
    EXPECT_TRUE(Get<VehicleController>("Buses/Bus_1").EngineRunning());

    // Driving on and coming back: the used stop stays quiet.
    BusBody().SetKinematic(false);
    Get<AudioSource>("GameManager/Music").volume = 0.4f;
    At("Canvas/DoorButton").SetActive(false);
    DriveAway();
    DriveInto(kPickUp);
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    EXPECT_FALSE(ActiveSelf("Canvas/DoorButton"));
}

TEST_F(StopInLevelTest, ADropOffStopParksTheBusKillsTheEngineAndClosesTheMessages) {
    At(std::string(kPickUp) + "/NextStretch").SetActive(true); // as the pick-up shows it
    At("Canvas/MessagesPanel").SetActive(true);
    DriveInto(kDropOff);

    EXPECT_FLOAT_EQ(MusicVolume(), 0.1f);
    EXPECT_FALSE(Get<BoxCollider>(kDropOff).Enabled());
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(ActiveSelf(std::string(kDropOff) + "/Marker"));
    ExpectParkedAt(kDropOff);
    ExpectAtTheDoor();
    EXPECT_FALSE(Get<VehicleController>("Buses/Bus_1").EngineRunning());
    EXPECT_FALSE(ActiveSelf("Canvas/MessagesPanel"));
}

// Each of the three buses in level 1, its effects as its prefab wires them.
class EachBusInLevelTest : public RouteInLevelTest {
protected:
    // The path follows the bus in play, so an effect wired to another bus would not satisfy the
    // check.
    bool Playing(const std::string& effect) const {
        return Get<ParticleEffect>(BusPath() + "/" + effect).IsPlaying();
    }
    // Sounds hang on the game manager and are shared by the buses, unlike the particle effects.
    bool Sounding(const std::string& sound) const {
        return Get<AudioSource>("GameManager/" + sound).IsPlaying();
    }
};

TEST_F(EachBusInLevelTest, HittingATrafficCarShowsTheBussSparksAndPlaysTheHitAndTheCrowd) {
    const Vector3 crash(600, 0, 600);
    for (int bus = 1; bus <= kBusCount; ++bus) {
        SCOPED_TRACE(bus);
        ReadyToDrive(1, bus);
        SceneObject& car = At("Levels/Level1/Traffic/Car1_1");
        car.Require<TrafficCar>().SetEnabled(false); // held where it is put
        car.GetTransform().SetPosition(crash);
        // Lets the car settle at its new place before the effect is confirmed to be quiet.
        Step(3);
        ASSERT_FALSE(Playing("HitEffect"));
        // Two units from the car's centre, close enough for the two to touch without driving.
        Bus().GetTransform().SetPosition(crash + Vector3(0, 0, 2));
        Step(3);
        EXPECT_TRUE(Playing("HitEffect"));
        EXPECT_TRUE(Sounding("HitSound"));
        EXPECT_TRUE(Sounding("CrowdSound"));
    }
}

TEST_F(EachBusInLevelTest, TakingTheRoutesCheckpointShowsTheBussParticlesAndPlaysTheSound) {
    constexpr const char* kCheckpoint = "Levels/Level1/Route/CheckPoint1";
    for (int bus = 1; bus <= kBusCount; ++bus) {
        SCOPED_TRACE(bus);
        ReadyToDrive(1, bus);
        // Makes sure that the particles seen later were started by this checkpoint.
        ASSERT_FALSE(Playing("CheckpointFx"));
        DriveInto(kCheckpoint);
        EXPECT_FALSE(ActiveSelf(kCheckpoint));
        EXPECT_TRUE(Playing("CheckpointFx"));
        EXPECT_TRUE(Sounding("CheckpointSound"));
    }
}

// Level 2's pump, on the stretch after its pick-up stop.
class FuelPumpTest : public RouteInLevelTest {
protected:
    static constexpr const char* kPump = "Levels/Level2/Route/PickPoint/NextStretch/FuelPump";

    // Ends with the bus in the pump, so every test of this fixture begins with the refuelling
    // already under way.
    FuelPumpTest() {
        ReadyToDrive(2);
        At("Levels/Level2/Route/PickPoint/NextStretch").SetActive(true); // as the pick-up shows it
        DriveInto(kPump);
    }
    bool Shown(const char* child) const { return ActiveSelf(std::string(kPump) + "/" + child); }
    bool ControlsShown() const { return ActiveSelf("Canvas/DrivingHud/ControlBtns"); }
    bool DrivingCameraOn() const { return Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled(); }
    // The state during the wait: the bus is frozen, the music low, the controls and driving camera
    // off, and the next stretch still closed.
    void ExpectRefuelling() {
        EXPECT_TRUE(BusBody().isKinematic);
        EXPECT_FLOAT_EQ(MusicVolume(), 0.1f);
        EXPECT_FALSE(ControlsShown());
        EXPECT_FALSE(DrivingCameraOn());
        EXPECT_FALSE(Shown("Marker"));
        EXPECT_FALSE(Shown("NextStretch"));
        EXPECT_TRUE(Shown("Refuelling"));
        EXPECT_FALSE(Shown("TankFull"));
    }
    // The opposite state, once the wait is over. The music goes up to 0.4, and the next stretch
    // opens so that the route can go on.
    void ExpectRefuelled() {
        EXPECT_FALSE(BusBody().isKinematic);
        EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
        EXPECT_TRUE(ControlsShown());
        EXPECT_TRUE(DrivingCameraOn());
        EXPECT_TRUE(Shown("NextStretch"));
        EXPECT_FALSE(Shown("Refuelling"));
        EXPECT_TRUE(Shown("TankFull"));
    }
    GameManagr_ForBus& Gm() const { return Get<GameManagr_ForBus>("GameManager"); }
};

TEST_F(FuelPumpTest, TheBusStandsTwentyTwoSecondsOfScaledTimeAtThePump) {
    EXPECT_FALSE(Get<BoxCollider>(kPump).Enabled());
    ExpectParkedAt(kPump);
    EXPECT_FALSE(ActiveSelf("Canvas/DoorButton")) << "no door at the pump";
    EXPECT_FALSE(Get<BusCollision>("Buses/Bus_1").PassengerCam->ActiveSelf());
    ExpectRefuelling();

    // At half speed the 22 seconds take 44.
    Time::SetTimeScale(0.5f);
    // Simulated seconds are halved by the scale: 43.6 make 21.8, just short of 22, and 0.6 more
    // make 22.1, just past it.
    Simulate(43.6f);
    ExpectRefuelling();
    Simulate(0.6f);
    ExpectRefuelled();
}

TEST_F(FuelPumpTest, PausingWhileRefuellingDoesNotLeaveTheBusFrozen) {
    Simulate(5);
    Gm().Pause();
    Simulate(5);
    Gm().Resume();
    // The five seconds spent paused count towards the wait: 5 + 5 + 11.8 = 21.8 still holds the
    // bus, and 0.4 more make 22.2 and release it.
    Simulate(11.8f);
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(ControlsShown());
    Simulate(0.4f);
    ExpectRefuelled();
}

TEST_F(BusCollisionTest, AnyOtherTagDoesNothing) {
    Start();
    // A box trigger like that of a stop, so the tag alone decides that nothing happens.
    Volume v = MakeVolume("Water", Vector3(0, 0, 300));
    Drive(Vector3(0, 0, 300));
    EXPECT_TRUE(v.box->Enabled());
    EXPECT_TRUE(v.children[0]->ActiveSelf());
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_FLOAT_EQ(l.music->volume, 1);
}

TEST_F(BusCollisionTest, CollisionsPlayEffectsAndSoundsByWhatWasHit) {
    enum class Shape { Box, Sphere };
    struct Case {
        const char* what;
        const char* tag;
        Shape shape;
        bool body;
        bool effect, hitSound, crowd, kill;
    };
    // The Traffic tag counts whatever the shape and is the one case with the hit sound. An
    // untagged box counts as a wall, with effect and crowd. A pedestrian's box just logs, and an
    // untagged ball does nothing.
    const std::vector<Case> cases = {
        // what, tag, shape, own body -> effect, hit sound, crowd sound, "Kill"
        {"traffic car", "Traffic", Shape::Box, true, true, true, true, false},
        {"round traffic", "Traffic", Shape::Sphere, true, true, true, true, false},
        {"wall", "Untagged", Shape::Box, false, true, false, true, false},
        {"pedestrian's box", "Pedestrian", Shape::Box, true, false, false, false, true},
        {"ball", "Untagged", Shape::Sphere, true, false, false, false, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& other = Create(c.what, l.root);
        other.SetTag(c.tag);
        other.GetTransform().SetPosition(Vector3(0, 0, 300));
        // Kinematic, so that the hit cannot push the object away from its place.
        if (c.body)
            other.AddComponent<RigidBody>().isKinematic = true;
        // Both shapes reach one unit from their centre, so the same bus position touches either of
        // them.
        if (c.shape == Shape::Box)
            other.AddComponent<BoxCollider>().size = Vector3(2);
        else
            other.AddComponent<SphereCollider>().radius = 1;
        Step(3);
        // Comes after the object has settled and before the bus is put down, so that what plays or
        // is logged afterwards belongs to this hit.
        Silence();
        Log::ClearCaptured();
        // An earlier hit may have left the bus moving, which would carry it off the spot.
        BusBody().SetVelocity(Vector3(0));
        bus->GetTransform().SetPosition(Vector3(0, 0, 302));
        Step(3);
        EXPECT_EQ(hitEffect->IsPlaying(), c.effect);
        EXPECT_EQ(l.gm->HitSound->IsPlaying(), c.hitSound);
        EXPECT_EQ(l.gm->CrowdSound->IsPlaying(), c.crowd);
        EXPECT_EQ(Log::Contains("Kill"), c.kill);
        Destroy(other);
        bus->GetTransform().SetPosition(Away());
        Step(3);
    }
}

TEST_F(BusCollisionTest, AWallWithoutAHitEffectSetIsSilent) {
    Start();
    // The missing effect takes the crowd sound with it: a wall then plays nothing, and it has to
    // do so without logging an error.
    handler->HitEffect = nullptr;
    SceneObject& wall = Create("Wall", l.root);
    wall.GetTransform().SetPosition(Vector3(0, 0, 300));
    wall.AddComponent<BoxCollider>().size = Vector3(2);
    Step();
    bus->GetTransform().SetPosition(Vector3(0, 0, 302));
    Step(3);
    EXPECT_FALSE(l.gm->CrowdSound->IsPlaying());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
} // namespace bg::test
