#pragma once

#include <thread>

namespace bg {

/// What the first frames of a windowed run would wait for, made on a helper thread while the main
/// thread opens the store, the sound device and the window: the GL driver's libraries and the
/// built-in textures' pixels. Whatever the main thread needs first it makes itself, or
/// waits for while the helper is at it; either way the results are the same.
class WarmUp {
public:
    /// Starts the helper thread (the browser's front end has none: it does nothing there).
    WarmUp();
    /// Waits for the helper thread.
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace bg
