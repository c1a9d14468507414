#pragma once

#include "platform/core/FieldType.h"

namespace bg {

class Engine;
class Registry;

/// The game's state as one JSON document, for people and tools checking a run.
class StateDump {
public:
    /// Scene name and build index, time, time scale, frame, the object trees of the active and
    /// kept scenes (names, tags, active flags, components with every registered field), the static
    /// fields of every registered class and every preference.
    static Json Capture(Engine& engine, const Registry& registry);
};

} // namespace bg
