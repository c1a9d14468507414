#pragma once

#include <cstdint>

namespace bg {

namespace detail {
struct TimeState {
    float unscaledDelta = 0;
    float timeScale = 1;
    float heldScale = 1;
    bool held = false;
    float fixedDelta = 0.02f;
    double scaledClock = 0;
    double realClock = 0;
    double fixedAccumulator = 0;
    std::uint64_t frame = 0;
    bool inFixedStep = false;
};
} // namespace detail

/// Game time. Read anywhere; advanced only by the engine's frame. Headless frames have a fixed
/// unscaled length so runs are deterministic.
class Time {
public:
    /// Scaled length of this frame in seconds; during a physics step, the fixed step length.
    static float DeltaTime() { return s.inFixedStep ? s.fixedDelta : s.unscaledDelta * TimeScale(); }
    static float UnscaledDeltaTime() { return s.unscaledDelta; }
    static float TimeScale() { return s.held ? s.heldScale : s.timeScale; }
    /// 0 stops scaled waits, fixed steps and everything that counts scaled time. While the scale
    /// is held, the scale set is kept and applies once the hold is released.
    static void SetTimeScale(float scale) { s.timeScale = NonNegative(scale); }
    /// Holds the time scale at `scale` against every SetTimeScale until ReleaseTimeScale: what must
    /// freeze the game (the loading countdown) wins over what sets the scale each frame (a cutscene's
    /// slow motion), which takes over again after.
    static void HoldTimeScale(float scale) {
        s.held = true;
        s.heldScale = NonNegative(scale);
    }
    static void ReleaseTimeScale() { s.held = false; }
    static float FixedDelta() { return s.fixedDelta; }
    /// Scaled seconds since start.
    static double TimeSinceStart() { return s.scaledClock; }
    static double ScaledClock() { return s.scaledClock; }
    /// Unscaled seconds since start.
    static double RealtimeSinceStart() { return s.realClock; }
    /// Frames begun since start; the first frame is 1.
    static std::uint64_t FrameCount() { return s.frame; }

    // Engine only.
    static void Reset() { s = State{}; }
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inStep) { s.inFixedStep = inStep; }
    /// Scaled time accumulated for fixed steps and not yet stepped.
    static double& FixedAccumulator() { return s.fixedAccumulator; }

private:
    using State = detail::TimeState;
    static float NonNegative(float scale) { return scale < 0 ? 0 : scale; }
    static inline State s;
};

} // namespace bg
