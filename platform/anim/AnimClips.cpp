#include "platform/anim/AnimClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace bg {
namespace {

constexpr std::string_view kHead = "Head", kTorso = "Torso", kArmL = "ArmL", kArmR = "ArmR", kLegL = "LegL",
                           kLegR = "LegR", kDoor = "Door", kSelf = "";
constexpr std::array kBody{kHead, kTorso, kArmL, kArmR, kLegL, kLegR};
constexpr float kTau = 2 * std::numbers::pi_v<float>;

/// 0..1 over `length` seconds, eased in and out.
float Settle(float time, float length) {
    const float x = std::clamp(time / length, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

float Wave(float time, float period) {
    return std::sin(kTau * time / period);
}

void Idle(float t, Pose& p) {
    const float breath = Wave(t, 3);
    p.Scale(kTorso, {1, 1 + 0.015f * breath, 1});
    p.Turn(kHead, {2 * breath, 5 * Wave(t, 7), 0});
    p.Turn(kArmL, {0, 0, 2 + breath});
    p.Turn(kArmR, {0, 0, -2 - breath});
}

// A gait: legs and arms swing in opposition; the body bobs twice per stride.
void Gait(float t, Pose& p, float period, float legSwing, float armSwing, float twist, float bob) {
    const float s = Wave(t, period);
    p.Turn(kLegL, {legSwing * s, 0, 0});
    p.Turn(kLegR, {-legSwing * s, 0, 0});
    p.Turn(kArmL, {-armSwing * s, 0, 0});
    p.Turn(kArmR, {armSwing * s, 0, 0});
    const float lift = bob * 0.5f * (1 - std::cos(2 * kTau * t / period));
    for (std::string_view part : kBody)
        p.Move(part, {0, lift, 0});
    p.Turn(kTorso, {0, twist * s, 0});
    p.Turn(kHead, {0, -0.6f * twist * s, 0});
}

void Walk(float t, Pose& p) {
    Gait(t, p, 1.0f, 28, 22, 0, 0.025f);
}

// A longer, looser stride with the shoulders turning against the hips.
void HumanoidWalk(float t, Pose& p) {
    Gait(t, p, 1.1f, 34, 28, 6, 0.035f);
}

void Sit(float t, Pose& p) {
    constexpr float kHipDrop = 0.4f; // from standing hip height down to a seat
    const float e = Settle(t, 0.4f);
    for (std::string_view part : kBody)
        p.Move(part, {0, -kHipDrop * e, 0});
    p.Turn(kLegL, {-90 * e, 0, 0});
    p.Turn(kLegR, {-90 * e, 0, 0});
    p.Turn(kArmL, {-35 * e, 0, 0});
    p.Turn(kArmR, {-35 * e, 0, 0});
}

// The right arm goes up and waves.
void Handup(float t, Pose& p) {
    constexpr float kRaise = 0.35f;
    const float e = Settle(t, kRaise);
    const float wave = t > kRaise ? 12 * Wave(t - kRaise, 0.8f) : 0;
    p.Turn(kArmR, {-165 * e, 0, wave});
}

// Falls backwards about the feet, faster and faster, arms flung out.
void Death(float t, Pose& p) {
    const float x = std::clamp(t / 0.7f, 0.0f, 1.0f);
    for (std::string_view part : kBody)
        p.Tilt(part, {-90 * x * x, 0, 0}, Vector3(0));
    p.Turn(kArmL, {0, 0, 50 * x});
    p.Turn(kArmR, {0, 0, -50 * x});
    p.Turn(kHead, {-15 * x, 0, 0});
}

constexpr float kDoorSwing = -90; // degrees about the hinge, outwards
constexpr float kDoorTime = 0.5f;

void DoorOpen(float t, Pose& p) {
    p.Turn(kDoor, {0, kDoorSwing * Settle(t, kDoorTime), 0});
}

void DoorClose(float t, Pose& p) {
    p.Turn(kDoor, {0, kDoorSwing * (1 - Settle(t, kDoorTime)), 0});
}

// A panel grows in from nothing, overshooting a little before it settles, and fades in faster.
void PanelIn(float t, Pose& p) {
    constexpr float kBack = 1.7f;
    const float x = std::clamp(t / 0.3f, 0.0f, 1.0f) - 1;
    const float s = 1 + x * x * ((kBack + 1) * x + kBack);
    p.Scale(kSelf, {s, s, 1});
    p.Fade(kSelf, Settle(t, 0.2f));
}

// A button calling for a tap breathes: it swells a little and settles, once a second.
void Pulse(float t, Pose& p) {
    const float s = 1 + 0.08f * 0.5f * (1 - std::cos(kTau * t));
    p.Scale(kSelf, {s, s, 1});
}

constexpr std::array kClips{
    AnimClip{"Idle", Idle},         AnimClip{"Walk", Walk},           AnimClip{"HumanoidWalk", HumanoidWalk},
    AnimClip{"Sit", Sit},           AnimClip{"Handup", Handup},       AnimClip{"Death", Death},
    AnimClip{"DoorOpen", DoorOpen}, AnimClip{"DoorClose", DoorClose}, AnimClip{"Exit_ 0", PanelIn},
    AnimClip{"Pulse", Pulse},
};

} // namespace

const AnimClip* FindAnimClip(std::string_view name) {
    for (const AnimClip& clip : kClips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

} // namespace bg
