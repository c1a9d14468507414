/*
 * Sets up an OpenGL or OpenGL ES context through EGL without a window. Create works through
 * display, config, API, context and surface in that order, then makes the context current on the
 * calling thread. When a step fails it fills `error` and returns null, and the destructor of the
 * half-built object releases what was already made.
 */
#include "platform/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace bg {

// The handles start as EGL's "none" values, which is how the destructor tells what was created.
struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// eglGetError reports on the latest EGL call of this thread and resets the code, so this must run
// directly after the failed call.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

EGLDisplay OpenDisplay() {
    // Querying without a display asks for client extensions; EGL versions without that feature
    // return null, hence the check before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        if (auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT")))
            if (EGLDisplay d = get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
                d != EGL_NO_DISPLAY)
                return d;
    // Reached when the surfaceless platform, which needs no window system, is not offered or gives
    // no display.
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(Api api, std::string& error) {
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->m_impl = std::make_unique<Impl>();
    Impl& m = *c->m_impl;
    m.display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (m.display == EGL_NO_DISPLAY || !eglInitialize(m.display, &major, &minor)) {
        error = EglError("eglInitialize");
        // Clearing the handle after the error has been read makes the destructor skip a display
        // that was never initialised.
        m.display = EGL_NO_DISPLAY;
        return nullptr;
    }
    const bool es = api == Api::OpenGlEs30;
    // Name and value pairs ended by EGL_NONE; the colour and depth sizes are minimums, not exact
    // demands.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed while matching nothing, so the count is checked as well.
    if (!eglChooseConfig(m.display, configAttributes, &config, 1, &count) || count == 0) {
        error = EglError("eglChooseConfig");
        return nullptr;
    }
    // The bound API decides which kind of context eglCreateContext makes, so this has to come
    // first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = EglError("eglBindAPI");
        return nullptr;
    }
    // Desktop OpenGL asks for a 3.3 core profile; the ES list below asks for 3.0 and has no
    // profile entry.
    const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
    if (m.context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext");
        return nullptr;
    }
    // Drawing goes to framebuffer objects; the tiny pbuffer only gives the context a surface.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    m.surface = eglCreatePbufferSurface(m.display, config, surfaceAttributes);
    if (!c->MakeCurrent()) {
        error = EglError("eglMakeCurrent");
        return nullptr;
    }
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (!m_impl || m_impl->display == EGL_NO_DISPLAY)
        return;
    // Released first, because EGL defers destroying a context or surface while it is still
    // current.
    eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_impl->surface != EGL_NO_SURFACE)
        eglDestroySurface(m_impl->display, m_impl->surface);
    if (m_impl->context != EGL_NO_CONTEXT)
        eglDestroyContext(m_impl->display, m_impl->context);
    // The display stays initialised (it is one per process and cheap to keep): terminating it
    // unloads the driver, and a later context would load and compile everything again.
}

// The same surface serves for drawing and reading. A context can be current on only one thread at
// a time, so another thread must release it before this succeeds.
bool OffscreenContext::MakeCurrent() {
    return eglMakeCurrent(m_impl->display, m_impl->surface, m_impl->surface, m_impl->context) == EGL_TRUE;
}

// A non-null result does not prove that the context supports the function; EGL may return a
// pointer for one that it lacks.
void* OffscreenContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace bg
