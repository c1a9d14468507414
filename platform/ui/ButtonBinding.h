#pragma once

#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace bg {

/// One call a UI control makes: a registered operation of a component on `target`.
struct ButtonBinding {
    Ref<SceneObject> target;
    std::string component; ///< registered class name of the component on `target`
    std::string operation; ///< registered operation of that class
    std::string argument;  ///< the selection string, for operations that take one

    static void Describe(RecordBuilder<ButtonBinding>& r);
};

/// Runs each binding in order on behalf of `source` (named in error lines). A missing target or
/// operation logs one error and skips that binding; a throwing handler is caught and logged.
void FireBindings(const Component& source, const std::vector<ButtonBinding>& bindings);

} // namespace bg
