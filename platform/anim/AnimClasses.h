#pragma once

namespace bg {
class Registry;
/// Registers the animation components (Animator).
void RegisterAnimClasses(Registry& registry);
} // namespace bg
