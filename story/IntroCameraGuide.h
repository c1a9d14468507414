#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/timeline/NavAgent.h"

/// Sits on the object holding a level's intro shots (its children, each placed where the camera
/// waits and turned the way it should look). The intro camera is shared by every level and flies
/// from shot to shot looking where it goes; this guide puts it at the first shot when its level
/// becomes active, and turns it to a shot's heading while it waits there, so every stop is seen
/// from the road leading to it, whichever way the camera came.
class IntroCameraGuide : public bg::Behaviour {
public:
    bg::Ref<bg::NavAgent> camera;

    static void Describe(bg::ClassBuilder<IntroCameraGuide>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    /// The shot the camera waits at, or null while it flies or stands elsewhere.
    const bg::SceneObject* ShotHere(const bg::NavAgent& agent) const;
};
