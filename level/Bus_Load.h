#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleCamera.h"

/// Holds the level scene's three buses and the vehicle camera rig; published as `Instance` when
/// created. The rig's rendering camera is the driving camera that stops and cutscenes switch.
class Bus_Load : public bg::Behaviour {
public:
    static inline bg::Ref<Bus_Load> Instance;

    bg::Ref<bg::SceneObject> Bus_1; ///< carNumber 1; the buses stay inactive until chosen
    bg::Ref<bg::SceneObject> Bus_2;
    bg::Ref<bg::SceneObject> Bus_3;
    bg::Ref<bg::VehicleCamera> Cam;

    /// Switches the player-driven camera of the level on (driving) or off (a cutscene has the view).
    static void SetDrivingCamera(bool enabled);

    static void Describe(bg::ClassBuilder<Bus_Load>& c);

protected:
    void OnCreated() override;
};
