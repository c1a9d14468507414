#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bg {

class SceneObject;
class VehicleController;

/// Drives the vehicle along an authored route for demos and end-to-end tests. It only feeds
/// inputs, as a player with a game controller would: the vehicle's DrivingControls read them.
/// Slows for sharp turns and near objects carrying one of `slowForTags`; lets go while the
/// vehicle's body is frozen (kinematic). Starts disabled; enabling it starts the drive.
class Autopilot : public Behaviour {
public:
    /// Its children, in order, are the route's points.
    Ref<SceneObject> route;
    /// When `route` is empty: the first of these active in the hierarchy (a scene holding one
    /// route per level, of which only the level played is active).
    std::vector<Ref<SceneObject>> routes;
    std::vector<std::string> slowForTags;
    float cruiseKmh = 38;
    float cornerKmh = 16;
    float approachKmh = 9;
    /// Distance ahead on the route that the vehicle steers for, metres.
    float lookAhead = 11;
    /// A point counts as reached within this distance, metres.
    float reachRadius = 7;
    /// Objects with a slow tag closer than this (metres, ahead) bring the speed down.
    float slowDistance = 35;
    bool loop = false;

    /// Starts over from the route point nearest the vehicle.
    void Restart();
    bool Finished() const;

    static void Describe(ClassBuilder<Autopilot>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    /// The route driven now, or null.
    const SceneObject* CurrentRoute() const;
    /// Reads the current route's points, unless they are where they were last read.
    void ReadPoints();
    bool PointsUnchanged(const SceneObject* route) const;
    /// Lists the objects with a slow tag, active or not, once when the drive starts: they are
    /// the level's fixed stops and corners. Whether they are active is read each frame, so a
    /// route stretch that opens counts at once.
    void ListSlowObjects();
    void Advance(const Vector3& position);
    Vector3 SteerTarget(const Vector3& position) const;
    float TargetKmh(const Vector3& position, const Vector3& forward) const;
    static void Release();

    ComponentCache<VehicleController> m_vehicle;
    int m_next = 0;
    bool m_restart = true;
    std::vector<Vector3> m_points;              ///< the route's points this frame
    Ref<const SceneObject> m_pointsRoute;       ///< the route they were read from
    std::uint64_t m_pointsStructure = 0;        ///< SceneObject::StructureVersion when read
    std::vector<std::uint64_t> m_pointVersions; ///< each point's Transform::Version when read
    std::vector<Ref<SceneObject>> m_slowObjects;
};

} // namespace bg
