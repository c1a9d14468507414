/*
 * Checks small animations of props and buttons: spinning, texture scrolling, the press and release
 * of a button, and a row of buttons that resize one another. Spin and scroll advance with
 * simulated frames, and the button's growth is counted in steps through RunSteps. Scrolling has
 * two stages, an offset that is counted on and a later write of it to the renderer's own material,
 * and the tests observe the two separately.
 */
#include "characters/Animationtexture.h"
#include "characters/ButtonAnimation.h"
#include "characters/ButtonScale.h"
#include "characters/ObjectRotation.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/characters/CharacterTest.h"

#include <cmath>
#include <vector>

namespace bg::test {
namespace {

using PropAnimationTest = CharacterTest;

TEST_F(PropAnimationTest, ObjectRotationSpinsAboutTheObjectsOwnAxes) {
    struct Case {
        const char* name;
        bool x, y, z;
        Vector3 axis; // local
    };
    // The starting tilt makes local and world axes differ, so a spin about a world axis would end
    // in another rotation and fail.
    const Quaternion tilted = EulerDegrees(Vector3(0, 90, 30));
    for (const Case c : {Case{"x", true, false, false, {1, 0, 0}}, Case{"y", false, true, false, {0, 1, 0}},
                         Case{"z", false, false, true, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        SceneObject& prop = Create("Fan");
        prop.GetTransform().SetRotation(tilted);
        auto& spin = prop.AddComponent<ObjectRotation>();
        spin.speed = 90;
        spin.x = c.x;
        spin.y = c.y;
        spin.z = c.z;
        Simulate(1);
        // Multiplying on the right applies the turn in the object's own frame. At 90 degrees a
        // second for one second the turn is 90 degrees.
        const Quaternion expected = tilted * glm::angleAxis(glm::radians(90.0f), c.axis);
        EXPECT_GT(std::abs(glm::dot(prop.GetTransform().Rotation(), expected)), 0.99999f);
        EXPECT_EQ(ObjectRotation::Instance.Get(), &spin);
        Destroy(prop);
        Step();
    }
}

TEST_F(PropAnimationTest, ObjectRotationStandsStillWhileTimeIsStopped) {
    auto& spin = Create("Fan").AddComponent<ObjectRotation>();
    spin.speed = 90;
    spin.y = true;
    // The time scale is static state, so it is set back to 1 before the check and does not carry
    // over into later tests.
    Time::SetTimeScale(0);
    Simulate(1);
    Time::SetTimeScale(1);
    EXPECT_EQ(spin.GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
}

// A sign whose renderer starts out with a shared material, so the tests can tell a change to the
// renderer's own instance from a change to the shared one.
class AnimationtextureTest : public CharacterTest {
protected:
    AnimationtextureTest() {
        SceneObject& sign = Create("Sign");
        renderer = &sign.AddComponent<MeshRenderer>();
        renderer->material = shared;
        scroll = &sign.AddComponent<Animationtexture>();
    }
    std::shared_ptr<Material> shared = std::make_shared<Material>("SignShared");
    MeshRenderer* renderer;
    Animationtexture* scroll;
};

// The offset falls by 0.5 a second. After one second it is -0.5, and after a second with the
// renderer off the counter reads -1.0 while the material still holds -0.5. Two more seconds with
// it on bring the material to -2.0, so it catches up with the counter instead of resuming from
// where it stopped.
TEST_F(AnimationtextureTest, AtTheDefaultSpeedTheOffsetFallsByHalfASecondAndCountsOnWhileTheRendererIsOff) {
    Simulate(1);
    EXPECT_NEAR(scroll->uvOffset.x, -0.5f, 1e-4f);
    EXPECT_EQ(scroll->uvOffset.y, 0);
    ASSERT_TRUE(renderer->HasInstanceMaterial());
    EXPECT_EQ(renderer->DrawMaterial()->mainTextureOffset, scroll->uvOffset);
    EXPECT_EQ(shared->mainTextureOffset, Vector2(0)) << "the shared material stays as it was";

    renderer->SetEnabled(false);
    Simulate(1);
    EXPECT_NEAR(scroll->uvOffset.x, -1.0f, 1e-4f);
    EXPECT_NEAR(renderer->DrawMaterial()->mainTextureOffset.x, -0.5f, 1e-4f);
    renderer->SetEnabled(true);
    Simulate(2);
    EXPECT_NEAR(renderer->DrawMaterial()->mainTextureOffset.x, -2.0f, 1e-4f) << "no wrapping";
}

/// Switches the sign's renderer off in its frame step.
class SwitchOff : public Behaviour {
public:
    MeshRenderer* renderer = nullptr;
    void OnFrame() override { renderer->SetEnabled(false); }
};

// The scroll counts first and SwitchOff then disables the renderer within the same frame. The
// material must keep its old offset although the counter has moved on, which shows that the write
// comes after the frame steps and looks at the renderer's state then.
TEST_F(AnimationtextureTest, TheOffsetIsAppliedAtTheEndOfTheFrame) {
    Step();
    const Vector2 before = renderer->DrawMaterial()->mainTextureOffset;
    scroll->Owner().AddComponent<SwitchOff>().renderer = renderer; // after the scroll in the frame order
    Step();
    EXPECT_EQ(renderer->DrawMaterial()->mainTextureOffset, before);
    EXPECT_LT(scroll->uvOffset.x, before.x);
}

// Width and height differ so that a mix-up of the two initial sizes would show. The scale is set
// before the component is added, and the tests expect to find it recorded as the initial size.
class ButtonAnimationTest : public CharacterTest {
protected:
    ButtonAnimationTest() {
        SceneObject& object = Create("PlayButton");
        object.GetTransform().SetLocalScale(Vector3(2, 1, 1));
        button = &object.AddComponent<ButtonAnimation>();
    }
    Vector3 Scale() const { return button->GetTransform().LocalScale(); }
    ButtonAnimation* button;
};

// Pressing halves X and Y, leaves Z alone and holds for as long as the button is down. After the
// release each step multiplies the size by 1.15: the height is about 0.87 after four steps and
// 1.006 after five. The sixth step finds it past the initial size, sets it back exactly and clears
// GO.
TEST_F(ButtonAnimationTest, PressedTheButtonStaysAtHalfSizeAndReleasedItGrowsBackInSixSteps) {
    EXPECT_EQ(button->initial_size_x, 2);
    EXPECT_EQ(button->initial_size_y, 1);
    button->Go_Press();
    RunSteps(10);
    EXPECT_EQ(Scale(), Vector3(1, 0.5f, 1));
    button->Go_Release();
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        RunSteps(1);
        const float grown = 0.5f * std::pow(1.15f, static_cast<float>(step));
        EXPECT_NEAR(Scale().x, 2 * grown, 1e-5f);
        EXPECT_NEAR(Scale().y, grown, 1e-5f);
        EXPECT_EQ(Scale().z, 1);
        EXPECT_TRUE(button->GO);
    }
    EXPECT_GT(Scale().y, 1) << "0.5 x 1.15^5 overshoots a little";
    RunSteps(1);
    EXPECT_EQ(Scale(), Vector3(2, 1, 1));
    EXPECT_FALSE(button->GO);
}

// Go is a press and a release in one call: the size halves at once, and the same six steps restore
// it.
TEST_F(ButtonAnimationTest, AClickSpringsBackLikeARelease) {
    button->Go();
    EXPECT_EQ(Scale(), Vector3(1, 0.5f, 1));
    RunSteps(6);
    EXPECT_EQ(Scale(), Vector3(2, 1, 1));
}

TEST_F(PropAnimationTest, ButtonScaleMakesThePressedButtonFullSizeAndTheFiveOthersSmaller) {
    std::vector<SceneObject*> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(&Create("Bus" + std::to_string(i)));
        // The starting scales run from 0.3 to 1.3 and none equals 0.8 or 1, so every value checked
        // after the first press must have been written by it.
        row.back()->GetTransform().SetLocalScale(Vector3(0.3f + 0.2f * i));
    }
    std::vector<ButtonScale*> scales;
    for (SceneObject* button : row) {
        auto& scale = button->AddComponent<ButtonScale>();
        for (SceneObject* other : row)
            if (other != button)
                scale.OtherButtonsButtons.push_back(other);
        scales.push_back(&scale);
    }
    // The presses follow one another without a reset, so the button enlarged by the previous press
    // must also shrink back to 0.8.
    for (std::size_t pressed : {3u, 0u, 5u}) {
        SCOPED_TRACE(pressed);
        scales[pressed]->Scale();
        for (std::size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(row[i]->GetTransform().LocalScale(), Vector3(i == pressed ? 1 : 0.8f));
    }
    // A shorter row scales what it has.
    scales[0]->OtherButtonsButtons.resize(2);
    // After the resize the first button's list holds only rows 1 and 2. The scale of 3 marks what
    // gets written: row 2 must drop to 0.8, while row 3, no longer listed, keeps it.
    row[2]->GetTransform().SetLocalScale(Vector3(3));
    row[3]->GetTransform().SetLocalScale(Vector3(3));
    scales[0]->Scale();
    EXPECT_EQ(row[1]->GetTransform().LocalScale(), Vector3(0.8f));
    EXPECT_EQ(row[2]->GetTransform().LocalScale(), Vector3(0.8f));
    EXPECT_EQ(row[3]->GetTransform().LocalScale(), Vector3(3));
}

} // namespace
} // namespace bg::test
