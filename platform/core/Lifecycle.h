#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace bg {

class Component;
class SceneObject;

/// Runs the lifecycle hooks of Behaviour.h in their documented order and catches what escapes
/// them. Used by scene objects, scenes and the engine; game code never calls it.
class Lifecycle {
public:
    /// `root` became active in the hierarchy: created and enabled hooks, parent first.
    static void Activate(SceneObject& root);
    static void ActivateComponent(Component& component);
    /// `root` became inactive: disabled hooks children first, sequences of the subtree ended.
    static void Deactivate(SceneObject& root);
    static void SetEnabled(Component& component, bool enabled);
    /// Disabled and destroyed hooks of a subtree about to be deleted.
    static void Retire(SceneObject& root);
    static void Retire(Component& component);

    /// Runs `hook`; a MissingReference or other exception escaping it is logged against `where`.
    template <typename F> static void Guarded(const Component& where, F&& hook) {
        try {
            hook();
        } catch (...) {
            ReportFailure(where, std::current_exception());
        }
    }
    /// Logs one error line naming the object path, the class and (for a MissingReference) the member.
    static void ReportFailure(const Component& where, std::exception_ptr error);

    /// The same boundary for a handler no component owns (an SDK's own event): `handler` names it.
    template <typename F> static void Guarded(std::string_view handler, F&& call) {
        try {
            call();
        } catch (...) {
            ReportFailure(handler, std::current_exception());
        }
    }
    static void ReportFailure(std::string_view handler, std::exception_ptr error);

    /// Grows each time a component comes live anywhere: what was found by walking scenes for
    /// live components holds while it stays the same (see LiveComponents).
    static std::uint64_t LiveStamp() { return s_liveStamp; }

private:
    static inline std::uint64_t s_liveStamp = 0;
    static void MakeLive(Component& c);
    static void MakeDormant(Component& c);
    static void EndSequences(Component& c, bool includeDelayedCalls);
};

} // namespace bg
