/*
 * Moves components through their created, enabled, disabled and destroyed hooks. The flags
 * m_created, m_enabled and m_live decide which hooks are due, and they change before the hook
 * runs, so a hook that calls back in here finds the new state. Hooks run inside Guarded, so an
 * exception from one ends in ReportFailure as a log line and the others still run.
 */
#include "platform/core/Lifecycle.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MissingComponent.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace bg {
namespace {

Behaviour* AsBehaviour(Component& c) {
    return dynamic_cast<Behaviour*>(&c);
}

// Matches the address of the empty Ref against the component's registered fields. A Ref that is
// not in one, such as a local variable, is described by its target type instead.
std::string MemberName(const Component& where, const MissingReference& error) {
    if (const ClassInfo* info = where.Class()) {
        void* self = info->self(const_cast<Component*>(&where));
        std::string member = MemberAt(*info, self, error.RefAddress());
        if (!member.empty())
            return member;
    }
    return "<a Ref<" + error.TargetType() + ">>";
}

} // namespace

void Lifecycle::MakeLive(Component& c) {
    c.m_live = true;
    // Tells LiveComponents that its last walk is out of date.
    ++s_liveStamp;
    if (Behaviour* b = AsBehaviour(c))
        Engine::Get().AddLive(*b);
    Lifecycle::Guarded(c, [&] { c.OnEnabled(); });
}

// The stamp stays as it is, because LiveComponents filters out components that are no longer live
// on each request.
void Lifecycle::MakeDormant(Component& c) {
    c.m_live = false;
    if (Behaviour* b = AsBehaviour(c))
        Engine::Get().RemoveLive(*b);
    Lifecycle::Guarded(c, [&] { c.OnDisabled(); });
}

void Lifecycle::EndSequences(Component& c, bool includeDelayedCalls) {
    if (Behaviour* b = AsBehaviour(c))
        Engine::Get().Sequences().StopAll(*b, includeDelayedCalls);
}

void Lifecycle::Activate(SceneObject& root) {
    // The size is read again on every pass, since a hook may add components to this object.
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        // An earlier hook may have switched the object off; the remaining components and the
        // children then wait for the next activation.
        if (!root.ActiveInHierarchy())
            return;
        ActivateComponent(*root.m_components[i]);
    }
    // A hook may move a child elsewhere (a set-up that re-parents markers): walk the children as
    // they were, so none is skipped; activating an object twice does nothing the second time.
    std::vector<Ref<SceneObject>> children;
    children.reserve(root.m_children.size());
    for (const auto& child : root.m_children)
        children.emplace_back(child.get());
    // Held as Refs, so a child deleted by a sibling's hook reads as null here and is skipped.
    for (const Ref<SceneObject>& ref : children)
        if (SceneObject* child = ref.Get(); child && child->ActiveInHierarchy())
            Activate(*child);
}

void Lifecycle::ActivateComponent(Component& c) {
    if (c.m_destroyPending)
        return;
    // OnCreated runs even for a disabled component, and only once: the flag is set first, so
    // neither a nested call nor an exception makes it run again.
    if (!c.m_created) {
        c.m_created = true;
        Guarded(c, [&] { c.OnCreated(); });
    }
    // Checked after OnCreated, which may itself have changed these. If it switched the component
    // off and on again, SetEnabled has already made it live, and m_live prevents a second
    // OnEnabled.
    if (c.m_enabled && !c.m_live && c.Owner().ActiveInHierarchy())
        MakeLive(c);
}

void Lifecycle::Deactivate(SceneObject& root) {
    for (std::size_t i = 0; i < root.m_children.size(); ++i)
        Deactivate(*root.m_children[i]);
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        if (c.m_live)
            MakeDormant(c);
        // Applies to components that were not live as well; passing false leaves delayed calls
        // running.
        EndSequences(c, false);
    }
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled)
        return;
    // The wish is stored even when no hook can run yet; ActivateComponent reads it once the object
    // becomes active.
    c.m_enabled = enabled;
    if (!c.m_created || !c.Owner().ActiveInHierarchy() || !c.Owner().GetScene().IsLive())
        return;
    if (enabled && !c.m_live)
        MakeLive(c);
    else if (!enabled && c.m_live)
        MakeDormant(c);
}

void Lifecycle::Retire(SceneObject& root) {
    for (std::size_t i = 0; i < root.m_children.size(); ++i)
        Retire(*root.m_children[i]);
    for (std::size_t i = 0; i < root.m_components.size(); ++i)
        Retire(*root.m_components[i]);
}

// Order matters: disabled, then sequences and delayed calls ended, then destroyed. Clearing
// m_created makes a second Retire harmless, and a component that was never created gets no
// OnDestroyed.
void Lifecycle::Retire(Component& c) {
    if (c.m_live)
        MakeDormant(c);
    EndSequences(c, true);
    if (c.m_created) {
        c.m_created = false;
        Guarded(c, [&] { c.OnDestroyed(); });
    }
}

void Lifecycle::ReportFailure(const Component& where, std::exception_ptr error) {
    const std::string path = where.Owner().Path();
    // Rethrowing lets the catch clauses sort the error by type. The two specific classes derive
    // from std::runtime_error, so they must come before std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        Log::Error("MissingReference: {}.{} on '{}' refers to an object that no longer exists",
                   where.ClassName(), MemberName(where, e), path);
    } catch (const MissingComponent& e) {
        Log::Error("MissingComponent: {} on '{}' needs a {} on '{}'", where.ClassName(), path,
                   e.ComponentClass(), e.ObjectPath());
    } catch (const std::exception& e) {
        Log::Error("Exception in {} on '{}': {}", where.ClassName(), path, e.what());
    } catch (...) {
        Log::Error("Unknown exception in {} on '{}'", where.ClassName(), path);
    }
}

// With no component to search, the line can name only the target type of the empty Ref, not the
// member.
void Lifecycle::ReportFailure(std::string_view handler, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        Log::Error("MissingReference: a Ref<{}> in {} refers to an object that no longer exists",
                   e.TargetType(), handler);
    } catch (const MissingComponent& e) {
        Log::Error("MissingComponent: {} needs a {} on '{}'", handler, e.ComponentClass(), e.ObjectPath());
    } catch (const std::exception& e) {
        Log::Error("Exception in {}: {}", handler, e.what());
    } catch (...) {
        Log::Error("Unknown exception in {}", handler);
    }
}

} // namespace bg
