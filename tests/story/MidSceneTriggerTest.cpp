#include "story/MidSceneTrigger.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/timeline/TimeDilationTrack.h"
#include "platform/timeline/Timeline.h"
#include "tests/level/LevelTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

constexpr float kDelay = 3;

// A level with physics: bus 1 with a solid box, a traffic car, and a mid-level trigger ahead of
// the bus's start.
class MidSceneTriggerTest : public LevelTest {
protected:
    MidSceneTriggerTest() {
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        l = BuildLevel();
        l.buses[0]->AddComponent<BoxCollider>();

        trigger = &Create("MidScene", l.root);
        volume = &trigger->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vector3(4);
        trigger->AddComponent<MidSceneTrigger>().Delay = kDelay;
        content = &Create("MidContent", trigger);
        content->SetActive(false);

        traffic = &Create("Traffic", l.root);
        traffic->SetTag("Traffic");
        traffic->AddComponent<RigidBody>().isKinematic = true;
        traffic->AddComponent<BoxCollider>();

        // 20 m ahead of where level 1 puts the bus; the traffic car waits well away.
        trigger->GetTransform().SetPosition(l.starts[0]->GetTransform().Position() + Vector3(0, 0, -20));
        traffic->GetTransform().SetPosition(Away());
        l.drivingCamera->SetEnabled(true);
        StartLevel(l);
        Step(3);
    }

    Vector3 Away() const { return trigger->GetTransform().Position() + Vector3(0, 0, -50); }
    void MoveInto(SceneObject& o) {
        o.GetTransform().SetPosition(trigger->GetTransform().Position());
        Step(3);
    }
    void MoveOut(SceneObject& o) {
        o.GetTransform().SetPosition(Away());
        Step(3);
    }
    RigidBody& BusBody() const { return *l.buses[0]->GetComponent<RigidBody>(); }

    Level l;
    SceneObject* trigger = nullptr;
    BoxCollider* volume = nullptr;
    SceneObject* content = nullptr;
    SceneObject* traffic = nullptr;
};

TEST_F(MidSceneTriggerTest, OnlyTheBusSetsItOff) {
    MoveInto(*traffic);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_TRUE(volume->Enabled()) << "still armed";
    EXPECT_FLOAT_EQ(l.music->volume, 1);
    EXPECT_TRUE(l.controls->ActiveSelf());
}

TEST_F(MidSceneTriggerTest, TheBusStandsFrozenForTheDelayThenDrivesOnAndItNeverPlaysAgain) {
    MoveInto(*l.buses[0]);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(volume->Enabled());
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(l.controls->ActiveSelf());
    EXPECT_FALSE(l.drivingCamera->Enabled());
    EXPECT_FLOAT_EQ(l.music->volume, 0.1f);

    Simulate(kDelay - 0.2f);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(BusBody().isKinematic);
    Simulate(0.4f);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_TRUE(l.controls->ActiveSelf());
    EXPECT_TRUE(l.drivingCamera->Enabled());
    EXPECT_FLOAT_EQ(l.music->volume, 0.4f);

    MoveOut(*l.buses[0]);
    l.music->volume = 1;
    MoveInto(*l.buses[0]);
    EXPECT_FALSE(content->ActiveSelf()) << "once per level";
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_FLOAT_EQ(l.music->volume, 1);
}

TEST_F(MidSceneTriggerTest, ASlowMotionInTheContentStretchesTheWaitAndEndsWithIt) {
    SceneObject& play = Create("Play", content);
    auto& clip = play.AddComponent<TimeDilationTrack>().clips.emplace_back();
    clip.duration = 100; // outlasts the cutscene
    clip.data.timeScale = 0.5f;
    play.AddComponent<Timeline>();

    MoveInto(*l.buses[0]);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    Simulate(2 * kDelay - 0.4f); // the wait counts slowed time
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(BusBody().isKinematic);
    Simulate(0.8f);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(BusBody().isKinematic);
}

} // namespace
} // namespace bg::test
