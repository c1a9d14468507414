/*
 * Animates a button by rescaling its transform: press and release both set the shrunk size, and
 * the GO flag decides whether physics steps then grow it back to the size recorded at creation.
 */
#include "characters/ButtonAnimation.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

void ButtonAnimation::OnCreated() {
    const bg::Vector3& scale = GetTransform().LocalScale();
    initial_size_x = scale.x;
    initial_size_y = scale.y;
}

void ButtonAnimation::Go_Press() {
    GO = false;
    Shrink();
}

void ButtonAnimation::Go_Release() {
    GO = true;
    Shrink();
}

void ButtonAnimation::Go() {
    Go_Release();
}

void ButtonAnimation::Shrink() {
    // Computed from the resting size, not the current one, so repeated presses do not compound.
    GetTransform().SetLocalScale(bg::Vector3(initial_size_x * factor, initial_size_y * factor, 1));
}

void ButtonAnimation::OnPhysicsStep() {
    if (!GO)
        return;
    bg::Transform& self = GetTransform();
    const bg::Vector3 scale = self.LocalScale();
    // With the defaults and a resting scale of 1, five steps take 0.5 to about 1.006; the sixth
    // sets exactly 1 and stops.
    if (scale.y < initial_size_y) {
        self.SetLocalScale(bg::Vector3(scale.x * speed, scale.y * speed, 1));
        return;
    }
    self.SetLocalScale(bg::Vector3(initial_size_x, initial_size_y, 1));
    GO = false;
}

void ButtonAnimation::Describe(bg::ClassBuilder<ButtonAnimation>& c) {
    c.Field("initial_size_x", &ButtonAnimation::initial_size_x)
        .Field("initial_size_y", &ButtonAnimation::initial_size_y)
        .Field("factor", &ButtonAnimation::factor)
        .Field("speed", &ButtonAnimation::speed)
        .Field("GO", &ButtonAnimation::GO)
        .Operation("Go_Press", &ButtonAnimation::Go_Press)
        .Operation("Go_Release", &ButtonAnimation::Go_Release)
        .Operation("Go", &ButtonAnimation::Go);
}
