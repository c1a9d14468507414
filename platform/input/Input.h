#pragma once

#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bg {

/// A finger on the screen, or the mouse acting as one (id 0).
struct Touch {
    std::int64_t id = 0;
    Vector2 position{0}; ///< screen pixels, origin top-left
    bool began = false;  ///< went down this frame
    bool ended = false;  ///< came up this frame (still listed for that one frame)
};

/// Game-controller axes, each -1..1 (triggers 0..1).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

namespace detail {
struct InputState {
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held{}, pressed{}, released{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    Vector3 acceleration{0, 0, -1};
    std::vector<Touch> touches;
};
} // namespace detail

/// The one input state the game reads, fed by the window (keyboard, mouse, touch, game
/// controller, accelerometer) or by the automation console. Whatever is fed before a frame or in
/// its input step counts for that frame; edges ("down this frame") end with the frame.
class Input {
public:
    static bool GetKey(Key key) { return s.held[Index(key)]; }
    static bool GetKeyDown(Key key) { return s.pressed[Index(key)]; }
    static bool GetKeyUp(Key key) { return s.released[Index(key)]; }
    static float Axis(PadAxis axis) { return s.axes[static_cast<std::size_t>(axis)]; }
    /// Device acceleration in g, as a phone held in landscape reports it (x right, y up, z out of the
    /// screen).
    static Vector3 Acceleration() { return s.acceleration; }
    static const std::vector<Touch>& Touches() { return s.touches; }

    // Feeding, from the window's event pump or the console.
    static void SetKey(Key key, bool down);
    static void SetAxis(PadAxis axis, float value) { s.axes[static_cast<std::size_t>(axis)] = value; }
    static void SetAcceleration(const Vector3& g) { s.acceleration = g; }
    static void TouchDown(std::int64_t id, const Vector2& position);
    static void TouchMove(std::int64_t id, const Vector2& position);
    static void TouchUp(std::int64_t id, const Vector2& position);

    /// End of a frame: clears its edges and drops ended touches. Called by InputSystem.
    static void EndFrame();
    /// Back to nothing held (tests, scene changes of the console).
    static void Reset() { s = State{}; }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    using State = detail::InputState;
    static inline State s;
};

} // namespace bg
