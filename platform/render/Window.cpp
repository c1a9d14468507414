/*
 * Opens an SDL window with a GL context and translates SDL's events into the engine's own. Open
 * builds the window in stages and leaves the clean-up after a failed stage to the destructor.
 * PollEvents turns mouse and finger positions into drawable pixels and passes each translated
 * event to the caller's handler. The full screen flag and the last windowed size are kept up to
 * date along the way, which is what Placement reports.
 */
#include "platform/render/Window.h"

#include <SDL.h>

namespace bg {

// The textInput flag mirrors whether SDL's text input is running, so SetTextInput can tell a
// change from a repeat.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool textInput = false;
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The context attributes have to be set before the window is created, since SDL picks the
    // window's pixel format from them.
    const char* context = RequestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    // From here on a failure only returns null: destroying w releases whatever exists so far and
    // shuts the video subsystem down again.
    std::unique_ptr<Window> w(new Window());
    w->m_impl = std::make_unique<Impl>();
    w->m_fullscreen = options.fullscreen;
    // Recorded up front so that a window opened in full screen still has a windowed size to
    // report.
    w->m_windowedWidth = options.width;
    w->m_windowedHeight = options.height;
    w->m_impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->m_impl->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_impl->context = SDL_GL_CreateContext(w->m_impl->window);
    if (!w->m_impl->context) {
        error = std::string(context) + " context: " + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, which creating the context has just made
    // this one.
    w->SetVsync(options.vsync);
    // Text input runs only while an input field has focus.
    SDL_StopTextInput();
    return w;
}

// Releases in reverse order of creation; either handle may be null when Open stopped half-way.
Window::~Window() {
    if (!m_impl)
        return;
    if (m_impl->context)
        SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Events without a counterpart in WindowEventType are skipped by continue and do not reach the
// handler. The native pointer refers to the local event, so it is valid only during the handler's
// call.
void Window::PollEvents(const std::function<void(WindowEvent&)>& handle) {
    SDL_Event e;
    const Vector2 drawable = DrawableSize();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(m_impl->window, &winW, &winH);
    // Mouse positions come in window points: with a window 1280 wide and a drawable 2560 wide, x =
    // 100 becomes 200. The lower bound of 1 avoids dividing by zero.
    const Vector2 toPixels = drawable / Vector2(std::max(winW, 1), std::max(winH, 1));
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        out.native = &e;
        switch (e.type) {
        case SDL_QUIT:
            out.type = WindowEventType::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.type = WindowEventType::Resized;
                NoteWindowedSize();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                out.type = WindowEventType::FocusGained;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                out.type = WindowEventType::FocusLost;
            else
                continue;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; skip the mouse events SDL makes from them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                continue;
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown : WindowEventType::PointerUp;
            out.position = Vector2(e.button.x, e.button.y) * toPixels;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                continue;
            out.type = WindowEventType::PointerMove;
            out.position = Vector2(e.motion.x, e.motion.y) * toPixels;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                       : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                : WindowEventType::PointerMove;
            // Finger positions are fractions of the window from 0 to 1, so they scale by the whole
            // drawable size rather than by toPixels.
            out.position = Vector2(e.tfinger.x, e.tfinger.y) * drawable;
            // Adding 1 keeps 0 for the mouse: finger id 1005 becomes pointer 6.
            out.pointerId = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
            out.key = e.key.keysym.sym;
            out.text = SDL_GetKeyName(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            // Ignoring repeats makes a held F11 toggle once. The key event still goes on to the
            // handler.
            if (out.type == WindowEventType::KeyDown && out.key == SDLK_F11 && !out.repeat)
                ToggleFullscreen();
            break;
        case SDL_TEXTINPUT:
            out.type = WindowEventType::TextInput;
            out.text = e.text.text;
            break;
        default:
            continue;
        }
        handle(out);
    }
}

// The flag changes before SDL resizes the window, so NoteWindowedSize does not take the full
// screen size for a windowed one.
void Window::ToggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_impl->window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Asks SDL as well as the flag, and keeps the old size if either says full screen. Sizes are in
// window points, the unit Open passes to SDL when creating the window.
void Window::NoteWindowedSize() {
    if (m_fullscreen || (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return;
    SDL_GetWindowSize(m_impl->window, &m_windowedWidth, &m_windowedHeight);
}

Vector2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A drawable 2560 wide in a window of 1280 points gives 2; a window without width gives 1.
float Window::PixelsPerDp() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return w > 0 ? DrawableSize().x / static_cast<float>(w) : 1.0f;
}

// Repeated calls with the same value do nothing, so the on-screen keyboard is shown or hidden only
// on a change.
void Window::SetTextInput(bool enabled) {
    if (enabled == m_impl->textInput)
        return;
    m_impl->textInput = enabled;
    if (enabled)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    ShowScreenKeyboard(enabled);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_impl->window);
}

void Window::SetVsync(bool enabled) {
    SDL_GL_SetSwapInterval(enabled ? 1 : 0);
}

// Call it after Open, as entry points are looked up for an existing context.
void* Window::ProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

} // namespace bg
