#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <array>

namespace bg {

class Camera;
class VehicleController;

enum class CameraView { Chase, FarChase, Driver };
template <> struct FieldCodec<CameraView> : NamedEnum<FieldCodec<CameraView>, CameraView> {
    static constexpr std::array kValues{"Chase", "FarChase", "Driver"};
};

/// The camera rig that follows the active vehicle. Its rendering camera sits on the first child
/// of its first child (the rig turns, the child pitches, the grandchild renders). `Interior` is
/// true exactly in the driver's view, where the vehicle's hood overlay is shown.
class VehicleCamera : public Behaviour {
public:
    /// The vehicle followed; when empty, the first live vehicle in the scene.
    Ref<VehicleController> target;
    CameraView view = CameraView::Chase;
    bool Interior = false;
    /// How quickly the rig catches up with the vehicle (1/s); higher is stiffer.
    float followSharpness = 4;
    /// Eye offsets in the vehicle's frame (+Z forward): behind and above for the chase views,
    /// the driver's seat for the driver's view.
    Vector3 chaseOffset{0, 4.5f, -13};
    Vector3 farChaseOffset{0, 8, -24};
    Vector3 driverOffset{0.6f, 2.4f, 4.6f};
    /// Height above the vehicle's origin that the chase views look at.
    float lookHeight = 2;
    /// The chase views keep the eye this far (m) in front of walls between it and the vehicle:
    /// they pull in at `pullInSharpness` (1/s) and ease back out at `pullOutSharpness`.
    float eyeRadius = 0.5f;
    float pullInSharpness = 18;
    float pullOutSharpness = 2;
    /// The eye comes no nearer than this to the point it looks at.
    float nearestEye = 2.5f;

    /// Cycles chase → far chase → driver's view → chase.
    void ChangeView();
    void SetView(CameraView newView);
    /// The rendering camera (first child of the first child), or null if the rig lacks one.
    Camera* DrivingCamera() const;
    /// Switches the rendering camera on or off.
    void SetDrivingCameraEnabled(bool enabled);
    VehicleController* Followed() const;

    static void Describe(ClassBuilder<VehicleCamera>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void ApplyInterior();
    void Follow(float dt, bool snap);
    /// How far from `pivot` towards `eye` the view is clear of solid, static geometry.
    float ClearDistance(const Vector3& pivot, const Vector3& eye, const VehicleController& v) const;
    /// Distance from the look point kept by the pull-in; negative while nothing is in the way.
    float m_pulled = -1;
    Vector3 m_eye{0};
    bool m_snapNext = true;
    /// The live vehicle found without a `target`, kept so that the scene is searched only when it goes.
    mutable Ref<VehicleController> m_found;
};

} // namespace bg
