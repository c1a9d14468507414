#include "platform/render/OffscreenContext.h"

namespace bg {

// A page draws only into its canvas: headless runs in the browser have no GL.
struct OffscreenContext::Impl {};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(Api, std::string& error) {
    error = "the browser has no GL context without a canvas (run windowed for screenshots)";
    return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::MakeCurrent() {
    return false;
}

void* OffscreenContext::ProcAddress(const char*) {
    return nullptr;
}

} // namespace bg
