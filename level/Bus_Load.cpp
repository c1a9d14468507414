#include "level/Bus_Load.h"

#include "platform/vehicle/VehicleCamera.h"

void Bus_Load::SetDrivingCamera(bool enabled) {
    Instance->Cam->SetDrivingCameraEnabled(enabled);
}

void Bus_Load::OnCreated() {
    Instance = this;
}
