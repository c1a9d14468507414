#include "app/WarmUp.h"

namespace bg {

// The browser's build has no threads, and its GL driver is the browser's own.
WarmUp::WarmUp() = default;

WarmUp::~WarmUp() = default;

} // namespace bg
