#pragma once

#include "platform/core/Math.h"
#include "platform/render/WindowMemory.h"

#include <functional>
#include <memory>
#include <string>

namespace bg {

enum class WindowEventType {
    Quit,
    Resized,
    FocusGained,
    FocusLost,
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,
};

/// A window event in the engine's terms. Pointer positions are drawable pixels from the top-left
/// corner; the mouse is pointer 0, fingers are 1 and up.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    Vector2 position{0};
    int pointerId = 0;
    int key = 0;         ///< SDL key code for key events
    std::string text;    ///< typed text, or the key's name for key events
    bool repeat = false; ///< a key held down repeating
    bool takenByUi = false;
    const void* native = nullptr; ///< the SDL_Event, for platform input code
};

struct WindowOptions {
    std::string title = "busgame";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
};

/// An SDL window with an OpenGL 3.3 core context, high-DPI aware and resizable; F11 toggles
/// desktop full screen. Make and use it on the main thread only.
class Window {
public:
    /// Opens the window and makes its context current; null with `error` set on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads every pending event; F11 toggles full screen before `handle` sees it.
    void PollEvents(const std::function<void(WindowEvent&)>& handle);
    /// Switches between a window and desktop full screen (what F11 does).
    void ToggleFullscreen();
    /// In desktop full screen.
    bool IsFullscreen() const { return m_fullscreen; }
    /// The size as a window (the last one it had outside full screen, in window points) and
    /// whether it fills the screen: what the next launch should open with.
    WindowPlacement Placement() const { return {m_windowedWidth, m_windowedHeight, m_fullscreen}; }
    /// Size of the GL drawable in pixels.
    Vector2 DrawableSize() const;
    /// Drawable pixels per window point (the dp of a desktop).
    float PixelsPerDp() const;
    /// Starts or stops the platform's text input (IME, on-screen keyboard).
    void SetTextInput(bool enabled);
    /// Makes the window's GL context current.
    void MakeCurrent();
    /// Shows the frame drawn into the window.
    void Swap();
    /// Waits for the display's refresh on Swap, or not.
    void SetVsync(bool enabled);
    /// GL entry points of this window's context.
    static void* ProcAddress(const char* name);
    /// Loads the GL driver's libraries that Open would load, so that a helper thread can take
    /// that cost while the main thread starts up; Open then finds them loaded. Only where the
    /// driver is known before a window exists (Mesa's, shipped as one library for every GPU);
    /// otherwise, and on any failure, it does nothing. Safe on any thread.
    static void PreloadDriver();

private:
    Window() = default;
    /// Asks SDL for the front end's GL context (WindowContext.cpp: 3.3 core; WindowContextWeb.cpp:
    /// ES 3.0, which is WebGL2); returns its name for messages.
    static const char* RequestGlContext();
    /// Shows or hides an on-screen keyboard SDL does not show itself (ScreenKeyboardWeb.cpp: the
    /// browser's; ScreenKeyboard.cpp: none, SDL's text input does it where there is one).
    static void ShowScreenKeyboard(bool shown);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    void NoteWindowedSize();
    bool m_fullscreen = false;
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

} // namespace bg
