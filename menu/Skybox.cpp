/*
 * Finds the live Environment and reads or replaces its sky material. The search runs afresh on
 * each call and holds no pointer between calls, so a scene change needs no reset here.
 */
#include "menu/Skybox.h"

#include "platform/core/Engine.h"
#include "platform/render/Environment.h"

namespace {

bg::Environment* LiveEnvironment(const bg::Scene& scene) {
    bg::Environment* found = nullptr;
    scene.Visit([&found](bg::SceneObject& object) {
        for (bg::Environment* env : object.GetComponents<bg::Environment>())
            if (env->IsLive()) {
                found = env;
                // False ends the visit, so the first live one found wins.
                return false;
            }
        return true;
    });
    return found;
}

bg::Environment* LiveEnvironment() {
    bg::Engine& engine = bg::Engine::Get();
    if (bg::Environment* env = LiveEnvironment(engine.ActiveScene()))
        return env;
    // Kept objects are searched only when the active scene has none.
    return LiveEnvironment(engine.KeptScene());
}

} // namespace

std::shared_ptr<bg::Material> Skybox::Current() {
    const bg::Environment* env = LiveEnvironment();
    return env ? env->skyMaterial : nullptr;
}

void Skybox::Set(std::shared_ptr<bg::Material> material) {
    if (bg::Environment* env = LiveEnvironment())
        env->skyMaterial = std::move(material);
}
