/*
 * Resolves bindings by name at the moment they fire: class name to registry entry, operation name
 * to its function, then the target's component of that class. A binding that fails a step is
 * logged and skipped, and the rest still run.
 */
#include "platform/ui/ButtonBinding.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace bg {

void FireBindings(const Component& source, const std::vector<ButtonBinding>& bindings) {
    // A handler may change the list (or destroy the source's object): work on a copy.
    const std::vector<ButtonBinding> calls = bindings;
    // Built before the first call, because error lines need the name even after a handler has
    // destroyed the source's object.
    const std::string who = source.ClassName() + " '" + source.Owner().Path() + "'";
    for (const ButtonBinding& b : calls) {
        SceneObject* target = b.target.Get();
        if (!target) {
            Log::Error("{}: the target of {}.{} no longer exists", who, b.component, b.operation);
            continue;
        }
        const ClassInfo* info = Registry::Global().Find(b.component);
        const OperationInfo* op = info ? info->FindOperation(b.operation) : nullptr;
        Component* receiver = nullptr;
        // Takes the first component whose class is exactly the named one. An unknown class or
        // operation leaves op null, which skips the search.
        for (std::size_t i = 0; op && i < target->ComponentCount() && !receiver; ++i)
            if (target->ComponentAt(i).Class() == info)
                receiver = &target->ComponentAt(i);
        if (!receiver) {
            Log::Error("{}: no {}.{} on '{}'", who, b.component, b.operation, target->Path());
            continue;
        }
        Lifecycle::Guarded(*receiver, [&] { op->call(info->self(receiver), b.argument); });
    }
}

void ButtonBinding::Describe(RecordBuilder<ButtonBinding>& r) {
    r.Field("target", &ButtonBinding::target)
        .Field("component", &ButtonBinding::component)
        .Field("operation", &ButtonBinding::operation)
        .Field("argument", &ButtonBinding::argument);
}

} // namespace bg
