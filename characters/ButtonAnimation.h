#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/RegistryFwd.h"

/// Press-and-spring-back of a button: shrunk while held, grown back over physics steps on release.
class ButtonAnimation : public bg::Behaviour {
public:
    float initial_size_x = 0; ///< resting scale, taken when created
    float initial_size_y = 0;
    float factor = 0.5f; ///< scale of the pressed button
    float speed = 1.15f; ///< growth per physics step while springing back
    bool GO = false;     ///< springing back

    /// Bound to pressing: shows the button shrunk and holds it so.
    void Go_Press();
    /// Bound to releasing: shows the button shrunk and lets it spring back.
    void Go_Release();
    /// Bound to clicking: as Go_Release.
    void Go();

    static void Describe(bg::ClassBuilder<ButtonAnimation>& c);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void Shrink();
};
