#pragma once

namespace bg {

class Registry;

/// Registers every class a scene file may name: the engine's and the game's.
void RegisterGameClasses(Registry& registry);

} // namespace bg
