#include "characters/ObjectRotation.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

void ObjectRotation::OnFirstActive() {
    Instance = this;
}

void ObjectRotation::OnFrame() {
    const float radians = glm::radians(speed * bg::Time::DeltaTime());
    bg::Transform& self = GetTransform();
    // One axis at a time, X then Y then Z: the same turns as Euler angles with the other two at
    // zero, without the sines and cosines of those zeros.
    const auto turn = [&](bool on, const bg::Vector3& axis) {
        if (on)
            self.SetLocalRotation(self.LocalRotation() * glm::angleAxis(radians, axis));
    };
    turn(x, bg::Vector3(1, 0, 0));
    turn(y, bg::Vector3(0, 1, 0));
    turn(z, bg::Vector3(0, 0, 1));
}

void ObjectRotation::Describe(bg::ClassBuilder<ObjectRotation>& c) {
    c.Field("speed", &ObjectRotation::speed)
        .Field("x", &ObjectRotation::x)
        .Field("y", &ObjectRotation::y)
        .Field("z", &ObjectRotation::z);
}
