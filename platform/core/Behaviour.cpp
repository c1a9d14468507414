/*
 * Passes a behaviour's timed work to the engine's one sequence scheduler, naming the behaviour as
 * owner so that names are matched per behaviour.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bg {

SequenceHandle Behaviour::StartSequence(std::string name, Sequence sequence) {
    // Tests the object, not the behaviour's enabled flag, so a disabled behaviour on an active
    // object can still start sequences. A refused start returns a default handle.
    if (!Owner().ActiveInHierarchy()) {
        Log::Warning("Sequence '{}' of {} not started: '{}' is inactive", name, ClassName(), Owner().Path());
        return {};
    }
    return Engine::Get().Sequences().Start(*this, std::move(name), std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    Engine::Get().Sequences().Stop(handle);
}
void Behaviour::StopSequences(std::string_view name) {
    Engine::Get().Sequences().StopNamed(*this, name);
}
void Behaviour::StopAllSequences() {
    Engine::Get().Sequences().StopAll(*this, false);
}

// Has no activity test of its own, unlike StartSequence, so the request reaches the scheduler even
// when the object is inactive.
void Behaviour::InvokeLater(std::string name, float delaySeconds, std::function<void()> call) {
    Engine::Get().Sequences().Invoke(*this, std::move(name), delaySeconds, std::move(call));
}
void Behaviour::CancelInvoke(std::string_view name) {
    Engine::Get().Sequences().CancelInvoke(*this, name);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Get().Sequences().IsInvoking(*this, name);
}

} // namespace bg
