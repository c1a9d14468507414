/*
 * Finds the environment that applies by searching the scenes afresh on each call, so switching an
 * object or component on or off takes effect at the next call. The returned pointer is borrowed
 * from its object and should not be kept.
 */
#include "platform/render/Environment.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace bg {
namespace {

Environment* FirstLive(const Scene& scene) {
    Environment* found = nullptr;
    scene.Visit([&found](SceneObject& object) {
        if (!object.ActiveInHierarchy())
            return true;
        for (Environment* env : object.GetComponents<Environment>())
            if (env->IsLive()) {
                // False is returned only here, once a live component is found; of several on one
                // object, the earliest live one wins.
                found = env;
                return false;
            }
        return true;
    });
    return found;
}

} // namespace

Environment* Environment::Active() {
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    if (Environment* env = FirstLive(engine->ActiveScene()))
        return env;
    // Reached only when the active scene has no live environment.
    return FirstLive(engine->KeptScene());
}

void Environment::Describe(ClassBuilder<Environment>& c) {
    c.Field("skyMaterial", &Environment::skyMaterial)
        .Field("ambientSky", &Environment::ambientSky)
        .Field("ambientGround", &Environment::ambientGround)
        .Field("fog", &Environment::fog)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd);
}

} // namespace bg
