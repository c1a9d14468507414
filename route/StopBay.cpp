/*
 * Lays a stop's pad and four edges over its trigger volume once, then tints the pad every late
 * frame. FitToVolume does the placing through Place. OnLateFrame asks IsNextTarget whether the
 * stop is next, turns that into a factor with Brightness, and applies it to the colour saved at
 * first activation.
 */
#include "route/StopBay.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "route/BusCollision.h"
#include "route/RouteArrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void Place(bg::MeshRenderer* piece, const bg::Vector3& at, float width, float length) {
    if (!piece)
        return;
    bg::Transform& t = piece->GetTransform();
    // Height stays as authored; the volume supplies x and z alone.
    t.SetLocalPosition({at.x, t.LocalPosition().y, at.z});
    t.SetLocalRotation(bg::Quaternion(1, 0, 0, 0));
    piece->size = {width, piece->size.y, length};
    piece->center = bg::Vector3(0);
}

} // namespace

void StopBay::FitToVolume() {
    const bg::BoxCollider& box = *volume;
    // The volume's footprint in this object's frame (a child of the volume's object, unturned).
    const bg::Transform& frame = GetTransform();
    const bg::Vector3 middle = frame.InverseTransformPoint(box.GetTransform().TransformPoint(box.center));
    // Converts sizes between frames: a child inheriting scale 2 and adding none gives 2 / 2 = 1.
    const bg::Vector3 scale = box.GetTransform().LossyScale() / frame.LossyScale();
    const float width = box.size.x * scale.x, length = box.size.z * scale.z;
    Place(pad.Get(), middle, width, length);
    // Capped at half the bay, so opposite edges never overlap: a 0.4 wide bay gets 0.2, not 0.3.
    const float w = std::min({edgeWidth, width / 2, length / 2});
    const bg::Vector3 across(width / 2 - w / 2, 0, 0), along(0, 0, length / 2 - w / 2);
    const bg::Vector3 places[] = {middle - across, middle + across, middle - along, middle + along};
    for (std::size_t i = 0; i < edges.size() && i < 4; ++i)
        Place(edges[i].Get(), places[i], i < 2 ? w : width, i < 2 ? length : w);
}

float StopBay::Brightness(bool next, float seconds) const {
    if (!next || pulseSeconds <= 0)
        return idleBrightness;
    // With the defaults: 0.8 at 0 s, 1.35 at 0.6 s, 0.8 again at 1.2 s.
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * seconds / pulseSeconds);
    return pulseLow + (pulseHigh - pulseLow) * wave;
}

void StopBay::OnFirstActive() {
    FitToVolume();
    // Saved before any tinting, since OnLateFrame overwrites the material's colour and would
    // otherwise compound its own factor.
    if (bg::MeshRenderer* p = pad.Get())
        m_padColor = p->InstanceMaterial().color;
}

bool StopBay::IsNextTarget() const {
    const BusCollision* bus = BusCollision::Instance.Get();
    const bg::SceneObject* within = route.Get();
    // Without a bus, a player or a route the bay idles.
    if (!bus || !bus->Player || !within)
        return false;
    return RouteArrow::NextTarget(*within, bus->Player->GetTransform().Position()) == &volume->Owner();
}

void StopBay::OnLateFrame() {
    bg::MeshRenderer* p = pad.Get();
    if (!p)
        return;
    const float k = Brightness(IsNextTarget(), bg::Time::TimeSinceStart());
    bg::Color& c = p->InstanceMaterial().color;
    // Factors above 1 saturate: 0.9 * 1.35 becomes 1. Alpha is left unscaled.
    c = {std::min(1.0f, m_padColor.r * k), std::min(1.0f, m_padColor.g * k), std::min(1.0f, m_padColor.b * k),
         m_padColor.a};
}

void StopBay::Describe(bg::ClassBuilder<StopBay>& c) {
    c.Field("volume", &StopBay::volume)
        .Field("route", &StopBay::route)
        .Field("pad", &StopBay::pad)
        .Field("edges", &StopBay::edges)
        .Field("edgeWidth", &StopBay::edgeWidth)
        .Field("pulseSeconds", &StopBay::pulseSeconds)
        .Field("idleBrightness", &StopBay::idleBrightness)
        .Field("pulseLow", &StopBay::pulseLow)
        .Field("pulseHigh", &StopBay::pulseHigh);
}
