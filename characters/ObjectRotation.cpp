#include "characters/ObjectRotation.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

void ObjectRotation::OnFirstActive() {
    Instance = this;
}

void ObjectRotation::OnFrame() {
    const float degrees = speed * bg::Time::DeltaTime();
    bg::Transform& self = GetTransform();
    if (x)
        self.RotateLocal(bg::Vector3(degrees, 0, 0));
    if (y)
        self.RotateLocal(bg::Vector3(0, degrees, 0));
    if (z)
        self.RotateLocal(bg::Vector3(0, 0, degrees));
}

void ObjectRotation::Describe(bg::ClassBuilder<ObjectRotation>& c) {
    c.Field("speed", &ObjectRotation::speed)
        .Field("x", &ObjectRotation::x)
        .Field("y", &ObjectRotation::y)
        .Field("z", &ObjectRotation::z);
}
