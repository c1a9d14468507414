#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

/// A stop's bay on the road, drawn over its trigger volume's very footprint so that a bus standing
/// on the bay is a bus the stop reacts to: a lit pad with four lit edges, fitted when first active.
/// While the stop is the next target of its route (the one the HUD's arrow points at) the bay
/// pulses; otherwise it glows dimly.
class StopBay : public bg::Behaviour {
public:
    bg::Ref<bg::BoxCollider> volume; ///< the stop's trigger, on this object's parent
    bg::Ref<bg::SceneObject> route;  ///< the route whose next target the stop may be
    bg::Ref<bg::MeshRenderer> pad;
    /// Left, right, back and front, in that order.
    std::vector<bg::Ref<bg::MeshRenderer>> edges;
    float edgeWidth = 0.3f;
    float pulseSeconds = 1.2f;
    /// Brightness of the pad's colour while idle and at the bottom and top of a pulse.
    float idleBrightness = 0.55f;
    float pulseLow = 0.8f;
    float pulseHigh = 1.35f;

    /// Places the pad and the edges over the volume's footprint, in this object's frame.
    void FitToVolume();
    /// The pad's brightness now: pulsing while the stop is next, else idle.
    float Brightness(bool next, float seconds) const;

    static void Describe(bg::ClassBuilder<StopBay>& c);

protected:
    void OnFirstActive() override;
    void OnLateFrame() override;

private:
    bool IsNextTarget() const;
    bg::Color m_padColor{1, 1, 1, 1};
};
