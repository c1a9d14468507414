#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <array>
#include <vector>

class Waypoint;

/// SPAWNER: only the spawner zones spawn. AUTO: the manager spawns by itself every `timeDelay`.
enum class SpawnType { SPAWNER, AUTO };
namespace bg {
template <> struct FieldCodec<SpawnType> : NamedEnum<FieldCodec<SpawnType>, SpawnType> {
    static constexpr std::array kValues{"SPAWNER", "AUTO"};
};
} // namespace bg

/// Supplies the pedestrian templates and keeps the count of live pedestrians against the cap.
class PedestrianSystemManager : public bg::Behaviour {
public:
    SpawnType spawnType = SpawnType::SPAWNER;
    float timeDelay = 3;               ///< seconds between spawns in AUTO mode
    float time = 0;                    ///< countdown to the next AUTO spawn
    bg::Ref<bg::SceneObject> waypoint; ///< template of the authoring operations' new waypoints
    std::vector<bg::Ref<bg::SceneObject>> pedestrians; ///< templates, kept under an inactive holder
    int maxSpawnLimit = 3;
    int curPedestiansSpawned = 0;
    std::vector<bg::Ref<Waypoint>> waypointObjects;

    /// One of `pedestrians`, chosen uniformly at random; empty when the list is.
    bg::Ref<bg::SceneObject> Get_Pedestrian() const;
    /// True while fewer than `maxSpawnLimit` pedestrians live.
    bool CanSpawnPedi() const { return curPedestiansSpawned < maxSpawnLimit; }

    // Authoring operations for the console; nothing in play calls them.
    /// Fills `waypointObjects` with the waypoints below this object, in hierarchy order.
    void GetWaypoints();
    /// Copies `waypoint` under this object at the last waypoint's placement (else this object's),
    /// managed by this manager and chained after the last waypoint.
    void AddWaypoint();
    /// Destroys the last waypoint and ends the chain at the one before it.
    void RemoveLastWaypoint();

    static void Describe(bg::ClassBuilder<PedestrianSystemManager>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
};
