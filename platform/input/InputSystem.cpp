/*
 * Translates SDL events into the static Input state. Feed maps each event's SDL code through the
 * helpers below, drops what has no counterpart and calls Input's setters, while sensor updates go
 * to MotionSensor, which reports to Input itself. Keyboard, mouse and touch events need no opened
 * device; OpenDevices adds the controllers and the accelerometer. EndFrame has to follow the
 * frame's reads, because it wipes the edges they look at.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/MotionSensor.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace bg {
namespace {

// Scancodes name physical positions, so W, A, S and D stay in place on every keyboard layout. A
// code without a Key gives nullopt, which Feed skips.
std::optional<Key> FromScancode(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_C:
        return Key::C;
    case SDL_SCANCODE_H:
        return Key::H;
    case SDL_SCANCODE_B:
        return Key::B;
    case SDL_SCANCODE_E:
        return Key::E;
    case SDL_SCANCODE_P:
        return Key::P;
    case SDL_SCANCODE_R:
        return Key::R;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: // a phone's back button
        return Key::Escape;
    // Both Enter keys share one held flag, so pressing the second while the first is down makes no
    // new edge.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

// Buttons become Keys, so the game reads them with the same held and edge queries as the keyboard.
std::optional<Key> FromPadButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::PadY;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::PadRightShoulder;
    // The D-pad reads as the arrow keys: it drives and steers, and moves through menus.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    default:
        return std::nullopt;
    }
}

std::optional<PadAxis> FromPadAxis(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

// Touch coordinates arrive normalised to the window; the game works in window pixels.
Vector2 TouchPosition(const SDL_TouchFingerEvent& e) {
    // In a 1280 by 720 window a finger at (0.5, 0.25) lands on (640, 180). If the id matches no
    // window, the size stays 1 by 1 and the normalised values pass through unchanged.
    int w = 1, h = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(e.windowID))
        SDL_GetWindowSize(window, &w, &h);
    return {e.x * static_cast<float>(w), e.y * static_cast<float>(h)};
}

constexpr std::int64_t kMouseTouchId = 0;
// Finger ids are offset so they never collide with the mouse's.
std::int64_t FingerId(SDL_FingerID id) {
    return static_cast<std::int64_t>(id) + 1;
}

} // namespace

// Owns the SDL handles, and is defined here so that the header needs no SDL types.
struct InputSystem::Devices {
    std::vector<SDL_GameController*> controllers;
    bool controllersUp = false;
    std::unique_ptr<MotionSensor> motion;
    ~Devices() {
        // Controllers are closed while their subsystem still runs. This body runs before the
        // members are destroyed, so the motion sensor goes last.
        for (SDL_GameController* c : controllers)
            SDL_GameControllerClose(c);
        // SDL counts subsystem starts, so only a successful one may be matched by a quit.
        if (controllersUp)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void OpenController(int index) {
        // A joystick without a controller mapping is skipped. The index is SDL's device index, not
        // an instance id.
        if (SDL_IsGameController(index))
            if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
                // SDL counts opens of the same pad, so one found both at startup and through an
                // added event is listed twice and closed twice.
                controllers.push_back(c);
                Log::Info("Game controller connected: {}", SDL_GameControllerName(c));
            }
    }
};

InputSystem::InputSystem() : m_devices(std::make_unique<Devices>()) {
    // The state is static and outlives any one InputSystem, so keys held under an earlier one must
    // not carry over.
    Input::Reset();
}
// Defaulted here, where Devices is complete, because unique_ptr cannot delete an incomplete type.
InputSystem::~InputSystem() = default;

void InputSystem::OpenDevices() {
    // Without the subsystem SDL neither lists pads nor reports them plugged in later.
    m_devices->controllersUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // SDL_NumJoysticks is negative on failure, in which case the loop opens nothing.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        m_devices->OpenController(i);
    m_devices->motion = std::make_unique<MotionSensor>();
}

void InputSystem::Feed(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SetKey already ignores a repeat while the key is held, but after Input::Reset a repeat
        // would count as a fresh press.
        if (auto key = FromScancode(e.key.keysym.scancode); key && !e.key.repeat)
            Input::SetKey(*key, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID. Without this
        // test one finger would be listed twice, as itself and as the mouse.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Input::TouchDown(kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Input::TouchUp(kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        // Motion with the button up needs no check here: TouchMove finds no open touch with the
        // mouse's id and changes nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Input::TouchMove(kMouseTouchId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
    case SDL_FINGERDOWN:
        Input::TouchDown(FingerId(e.tfinger.fingerId), TouchPosition(e.tfinger));
        break;
    case SDL_FINGERMOTION:
        Input::TouchMove(FingerId(e.tfinger.fingerId), TouchPosition(e.tfinger));
        break;
    case SDL_FINGERUP:
        Input::TouchUp(FingerId(e.tfinger.fingerId), TouchPosition(e.tfinger));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL passes a device index in which, as OpenController expects.
        m_devices->OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto key = FromPadButton(e.cbutton.button))
            Input::SetKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Full deflection, 32767, becomes 1.0 and 16384 about 0.5.
        if (auto axis = FromPadAxis(e.caxis.axis))
            Input::SetAxis(*axis, static_cast<float>(e.caxis.value) / 32767.0f);
        break;
    case SDL_SENSORUPDATE:
        // Null until OpenDevices has run.
        if (m_devices->motion)
            m_devices->motion->Feed(sdlEvent);
        break;
    default:
        break;
    }
}

void InputSystem::EndFrame() {
    Input::EndFrame();
}

} // namespace bg
