#pragma once

#include <cstdint>

namespace bg {

namespace detail {
struct TimeState {
    float unscaledDelta = 0;
    float timeScale = 1;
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
    static float DeltaTime() { return s.inFixedStep ? s.fixedDelta : s.unscaledDelta * s.timeScale; }
    static float UnscaledDeltaTime() { return s.unscaledDelta; }
    static float TimeScale() { return s.timeScale; }
    /// 0 stops scaled waits, fixed steps and everything that counts scaled time.
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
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
    static inline State s;
};

} // namespace bg
