/*
 * Publishes the created object as Instance, through which the static camera switch reaches the
 * rig, so SetDrivingCamera needs a created Bus_Load with Cam set.
 */
#include "level/Bus_Load.h"

#include "platform/core/Registry.h"
#include "platform/vehicle/VehicleCamera.h"

void Bus_Load::SetDrivingCamera(bool enabled) {
    Instance->Cam->SetDrivingCameraEnabled(enabled);
}

void Bus_Load::OnCreated() {
    Instance = this;
}

void Bus_Load::Describe(bg::ClassBuilder<Bus_Load>& c) {
    c.Field("Bus_1", &Bus_Load::Bus_1)
        .Field("Bus_2", &Bus_Load::Bus_2)
        .Field("Bus_3", &Bus_Load::Bus_3)
        .Field("Cam", &Bus_Load::Cam);
}
