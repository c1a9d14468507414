#pragma once

#include <memory>
#include <string>

namespace bg {

/// A GL context without a window, through EGL (Mesa's surfaceless platform where present, so it
/// works with no display server at all). Used for headless screenshots and GL tests.
class OffscreenContext {
public:
    enum class Api { OpenGl33, OpenGlEs30 };

    /// Creates the context and makes it current; null with `error` set when EGL or the API is
    /// not available.
    static std::unique_ptr<OffscreenContext> Create(Api api, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes this context current on the calling thread; false when EGL refuses.
    bool MakeCurrent();
    /// GL entry points of EGL contexts.
    static void* ProcAddress(const char* name);

private:
    OffscreenContext() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bg
