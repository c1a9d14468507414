#include "platform/anim/Animator.h"
#include "platform/anim/AnimClasses.h"
#include "platform/anim/AnimClips.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneTest.h"

#include <glm/gtc/quaternion.hpp>

namespace bg::test {
namespace {

const std::vector<std::string> kFigureStates{"Idle", "Walk", "HumanoidWalk", "Sit", "Handup", "Death"};

/// Degrees a rotation turns about the X axis (for parts swinging forwards and back).
float PitchDegrees(const Quaternion& q) {
    return glm::degrees(glm::pitch(q));
}

class AnimatorTest : public SceneTest {
protected:
    AnimatorTest() {
        RegisterAnimClasses(Registry::Global());
        const std::pair<const char*, Vector3> parts[] = {
            {"Head", {0, 1.6f, 0}},       {"Torso", {0, 1.2f, 0}},    {"ArmL", {0.25f, 1.45f, 0}},
            {"ArmR", {-0.25f, 1.45f, 0}}, {"LegL", {0.1f, 0.85f, 0}}, {"LegR", {-0.1f, 0.85f, 0}}};
        for (const auto& [name, position] : parts)
            Create(name, &figure).GetTransform().SetLocalPosition(position);
    }

    /// An animator with `states` attached to `object`, created at once.
    Animator& Attach(SceneObject& object, std::vector<std::string> states, std::string initial = "") {
        auto animator = std::make_unique<Animator>();
        animator->states = std::move(states);
        animator->initialState = std::move(initial);
        return static_cast<Animator&>(object.AddComponent(std::move(animator)));
    }
    Transform& Part(const char* name) { return figure.FindChild(name)->GetTransform(); }
    /// The pose a clip gives `part` at `time`, as the X swing in degrees.
    static float ClipSwing(std::string_view clip, float time, std::string_view part) {
        Pose pose;
        FindAnimClip(clip)->sample(time, pose);
        const PartOffset* o = pose.Find(part);
        return o ? PitchDegrees(o->turn) : 0;
    }

    SceneObject& figure = Create("Figure");
};

TEST_F(AnimatorTest, EveryBuiltInStateHasAClip) {
    for (const char* name : {"Idle", "Walk", "HumanoidWalk", "Sit", "Handup", "Death", "DoorOpen",
                             "DoorClose", "Exit_ 0", "Pulse"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(FindAnimClip(name), nullptr);
        Pose pose;
        FindAnimClip(name)->sample(0.2f, pose);
        EXPECT_FALSE(pose.Parts().empty()) << "moves something";
    }
}

TEST_F(AnimatorTest, InitialStatePlaysAndPlaySwitchesStates) {
    Animator& animator = Attach(figure, kFigureStates, "Idle");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    animator.Play("Walk");
    EXPECT_EQ(animator.CurrentState(), "Walk");
    Step(15); // a quarter stride: legs at full swing
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5);
    EXPECT_NEAR(PitchDegrees(Part("LegR").LocalRotation()), -28, 0.5);
}

TEST_F(AnimatorTest, PartsTheNewStateLeavesAloneGoBackToRest) {
    Animator& animator = Attach(figure, kFigureStates, "Walk");
    Step(15);
    animator.Play("Handup");
    Step(30);
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 0, 1e-3);
    EXPECT_EQ(Part("LegL").LocalPosition(), Vector3(0.1f, 0.85f, 0)) << "the walk's bob is gone";
    EXPECT_LT(PitchDegrees(Part("ArmR").LocalRotation()), -90) << "the hand is up";
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoTheNewState) {
    Animator& animator = Attach(figure, kFigureStates, "Walk");
    Step(15);
    animator.CrossFade("Sit", 0.5f);
    EXPECT_EQ(animator.CurrentState(), "Sit") << "names the state it fades to";
    Step(15);
    const float walk = ClipSwing("Walk", 0.5f, "LegL"), sit = ClipSwing("Sit", 0.25f, "LegL");
    const float shown = PitchDegrees(Part("LegL").LocalRotation());
    EXPECT_GT(shown, std::min(walk, sit) + 1);
    EXPECT_LT(shown, std::max(walk, sit) - 1);
    Step(15);
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), -90, 0.5) << "fully seated after the fade";
    EXPECT_NEAR(Part("Torso").LocalPosition().y, 0.8f, 1e-4);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateKeepsItsTime) {
    Animator& animator = Attach(figure, kFigureStates, "Walk");
    Step(10);
    animator.Play("Walk");
    Step(5);
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5) << "still a quarter stride in";
}

TEST_F(AnimatorTest, PlayFromStartRewindsTheCurrentState) {
    SceneObject& panel = Create("ExitPanel");
    Animator& animator = Attach(panel, {"Exit_ 0"}, "Exit_ 0");
    Step(60);
    ASSERT_EQ(panel.GetTransform().LocalScale(), Vector3(1)) << "grown in";
    animator.PlayFromStart("Exit_ 0");
    Step();
    EXPECT_LT(panel.GetTransform().LocalScale().x, 0.5f) << "growing in again";
}

TEST_F(AnimatorTest, UnknownStateLogsAnInformationLineAndChangesNothing) {
    Animator& animator = Attach(figure, kFigureStates, "Idle");
    for (const char* state : {"Fly", "DoorOpen"}) { // DoorOpen exists, but not on a figure
        SCOPED_TRACE(state);
        animator.Play(state);
        animator.CrossFade(state, 0.2f);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_TRUE(Log::Contains(std::string("Animator on 'Figure': no state '") + state + "'"));
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimatorTest, IntegerParametersDriveTransitionsWhenTheyChange) {
    auto made = std::make_unique<Animator>();
    made->states = kFigureStates;
    made->initialState = "Idle";
    made->transitions = {{"MoveState", 1, "Walk", 0}, {"MoveState", 2, "Sit", 0.2f}};
    Animator& animator = static_cast<Animator&>(figure.AddComponent(std::move(made)));

    EXPECT_EQ(animator.GetInteger("MoveState"), 0) << "never set";
    animator.SetInteger("MoveState", 1);
    EXPECT_EQ(animator.GetInteger("MoveState"), 1);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    animator.SetInteger("MoveState", 2);
    EXPECT_EQ(animator.CurrentState(), "Sit");
    animator.Play("Idle");
    animator.SetInteger("MoveState", 2);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "an unchanged value runs no transition";
    animator.SetInteger("Mood", 5);
    EXPECT_EQ(animator.GetInteger("Mood"), 5) << "parameters without transitions are kept too";
    EXPECT_EQ(animator.parameters.size(), 2u);
}

TEST_F(AnimatorTest, CurrentStateIsAFieldTheConsoleCanReadAndSet) {
    Animator& animator = Attach(figure, kFigureStates, "Idle");
    const ClassInfo* info = animator.Class();
    ASSERT_NE(info, nullptr);
    const FieldLocation field = LocateField(*info, info->self(&animator), "currentState");
    EXPECT_EQ(WriteField(*field.type, field.address), Json("Idle"));

    *static_cast<std::string*>(field.address) = "Sit";
    Step();
    EXPECT_EQ(animator.CurrentState(), "Sit");
    *static_cast<std::string*>(field.address) = "Swim";
    Step();
    EXPECT_EQ(animator.CurrentState(), "Sit");
    EXPECT_TRUE(Log::Contains("Animator on 'Figure': no state 'Swim'"));

    SceneObject& copy = Instantiate(figure);
    EXPECT_EQ(copy.GetComponent<Animator>()->CurrentState(), "Idle")
        << "a copy starts from its initial state";
}

TEST_F(AnimatorTest, AdvancesInScaledTime) {
    Attach(figure, kFigureStates, "Walk");
    Time::SetTimeScale(0.5f);
    Step(30); // a quarter stride of scaled time
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5);
    Time::SetTimeScale(0);
    Step(20);
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5) << "frozen with the game";
}

TEST_F(AnimatorTest, CulledFigureMovesOnlyWhileOneOfItsRenderersIsVisible) {
    MeshRenderer& leg = figure.FindChild("LegL")->AddComponent<MeshRenderer>();
    MeshRenderer& lamp = Create("Lamp").AddComponent<MeshRenderer>();
    Attach(figure, kFigureStates, "Walk").cullWhenUnseen = true;
    for (int frame = 0; frame < 14; ++frame) {
        lamp.MarkDrawn();
        Step();
    }
    EXPECT_EQ(Part("LegL").LocalRotation(), Quaternion(1, 0, 0, 0))
        << "never drawn, though the lamp is: at rest";
    leg.MarkDrawn();
    Step(); // the stride's time kept running while unseen
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5);
    Step(5);
    EXPECT_NEAR(PitchDegrees(Part("LegL").LocalRotation()), 28, 0.5) << "out of view again: held";
}

TEST_F(AnimatorTest, DeathFallsBackwardsAboutTheFeet) {
    Attach(figure, kFigureStates, "Death");
    Step(60);
    const Vector3 head = Part("Head").LocalPosition();
    EXPECT_NEAR(head.y, 0, 1e-3);
    EXPECT_NEAR(head.z, -1.6f, 1e-3);
}

TEST_F(AnimatorTest, DoorSwingsOpenAndShut) {
    SceneObject& bus = Create("Bus");
    Transform& door = Create("Door", &bus).GetTransform();
    Animator& animator = Attach(bus, {"DoorOpen", "DoorClose"}, "DoorClose");
    Step();
    EXPECT_NEAR(glm::degrees(glm::angle(door.LocalRotation())), 90, 0.5) << "a close starts from open";
    Step(30);
    EXPECT_NEAR(glm::degrees(glm::angle(door.LocalRotation())), 0, 0.01);
    animator.Play("DoorOpen");
    Step(30);
    EXPECT_NEAR(glm::degrees(glm::angle(door.LocalRotation())), 90, 0.01);
}

TEST_F(AnimatorTest, PanelGrowsAndFadesIn) {
    SceneObject& panel = Create("ExitPanel");
    Image& backdrop = panel.AddComponent<Image>();
    backdrop.color = {0, 0, 0, 0.8f};
    Text& label = Create("Label", &panel).AddComponent<Text>();
    Attach(panel, {"Exit_ 0"}, "Exit_ 0");
    Step();
    EXPECT_LT(backdrop.color.a, 0.1f);
    EXPECT_LT(label.color.a, 0.1f);
    float largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        largest = std::max(largest, panel.GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "overshoots";
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3(1));
    EXPECT_FLOAT_EQ(backdrop.color.a, 0.8f) << "back to its own alpha";
    EXPECT_FLOAT_EQ(label.color.a, 1);

    label.color.a = 0.5f;
    Step();
    EXPECT_EQ(label.color.a, 0.5f) << "a settled panel leaves colours to other code";
}

TEST_F(AnimatorTest, PulseSwellsAndSettlesOnceASecond) {
    SceneObject& button = Create("DayButton");
    Attach(button, {"Pulse"}, "Pulse");
    float smallest = 2, largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        smallest = std::min(smallest, button.GetTransform().LocalScale().x);
        largest = std::max(largest, button.GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(smallest, 1, 0.01f);
    EXPECT_NEAR(largest, 1.08f, 0.01f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1, 0.01f) << "a whole beat";
}

} // namespace
} // namespace bg::test
