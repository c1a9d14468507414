#pragma once

namespace bg {
class Registry;
}

/// Registers the level classes (GameManagr_ForBus, Bus_Load, LevelSeletion, Objective,
/// TextTypeWritter, TimerTest).
void RegisterLevelClasses(bg::Registry& registry);
