#pragma once

namespace bg {
class Registry;
}

/// Registers the main menu's classes.
void RegisterMenuClasses(bg::Registry& registry);
