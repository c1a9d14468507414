#pragma once
// Fixture for the characters' tests: the physics fixture with every class the characters use
// registered (copies only carry registered classes), a silent audio system, and builders for the
// bus, pedestrian templates, managers and waypoints laid out the way the level scene lays them out.

#include "characters/CharacterClasses.h"
#include "characters/CharacterScript.h"
#include "characters/EditorPath.h"
#include "characters/HitBox.h"
#include "characters/ObjectRotation.h"
#include "characters/Pedestrian.h"
#include "characters/PedestrianSpawner.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/TriggerController.h"
#include "characters/Waypoint.h"
#include "level/GameManagr_ForBus.h"
#include "platform/anim/AnimClasses.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderClasses.h"
#include "tests/physics/PhysicsTest.h"

#include <memory>
#include <string>
#include <vector>

namespace bg::test {

/// Counts the times the bus ran its object's figure over.
class RunOverLog : public Behaviour, public RunOverReaction {
public:
    int runsOver = 0;
    void OnRunOver() override { ++runsOver; }
};

class CharacterTest : public PhysicsTest {
protected:
    CharacterTest() {
        RegisterPhysicsClasses(Registry::Global());
        RegisterAnimClasses(Registry::Global());
        RegisterRenderClasses(Registry::Global());
        RegisterCharacterClasses(Registry::Global());
        Random::Seed(8);
        ResetStatics();
    }
    ~CharacterTest() override { ResetStatics(); }

    /// The bus: a kinematic body tagged "Player" with a solid box the bus's size, moving at `velocity`.
    SceneObject& Bus(const Vector3& at, const Vector3& velocity = Vector3(0)) {
        SceneObject& bus = At("Bus", at);
        bus.SetTag("Player");
        Box(bus, Vector3(2.5f, 3, 12)).center = Vector3(0, 1.5f, 0);
        Body(bus, 12000, true, false);
        Moving(bus, velocity);
        return bus;
    }

    /// Templates sit under an inactive holder: they never walk themselves, their copies do.
    SceneObject& Templates() {
        if (!m_templates) {
            m_templates = &Create("Templates");
            m_templates->SetActive(false);
        }
        return *m_templates;
    }
    /// A pedestrian template: walker, animator, hit box and hit reaction on the root (tagged
    /// "Pedestrian"), and an untagged child with the proximity reaction.
    SceneObject& PedestrianTemplate(int movementType = 0, float walkSpeed = 1.2f, float runSpeed = 3) {
        SceneObject& root = Create("Pedestrian" + std::to_string(Templates().ChildCount()), &Templates());
        root.SetTag("Pedestrian");
        auto& walker = root.AddComponent<Pedestrian>();
        walker.movementType = movementType;
        walker.walkSpeed = walkSpeed;
        walker.runSpeed = runSpeed;
        auto& animator = root.AddComponent<Animator>();
        animator.states = {"Idle", "Walk", "HumanoidWalk", "Handup", "Death"};
        animator.transitions = {{"MoveState", 1, "Walk"}, {"MoveState", 2, "HumanoidWalk"}};
        // The origin sits at the height of the bus's centre of mass, the figure's feet 1.04 below.
        MakeHitBox(root, Vector3(0.6f, 1.8f, 0.5f), Vector3(0, -0.14f, 0));
        root.AddComponent<CharacterScript>();
        SceneObject& proximity = Create("Proximity", &root);
        proximity.GetTransform().SetLocalPosition(Vector3(0, -0.04f, 0));
        proximity.AddComponent<TriggerController>().radius = 4;
        return root;
    }
    static HitBox& MakeHitBox(SceneObject& figure, const Vector3& size, const Vector3& center = Vector3(0)) {
        auto& box = figure.AddComponent<HitBox>();
        box.size = size;
        box.center = center;
        return box;
    }
    /// A template with the walker only, for tests that count spawns by the hundred.
    SceneObject& BareTemplate(float walkSpeed = 0) {
        SceneObject& root = Create("Bare" + std::to_string(Templates().ChildCount()), &Templates());
        root.SetTag("Pedestrian");
        root.AddComponent<Pedestrian>().walkSpeed = walkSpeed;
        return root;
    }
    PedestrianSystemManager& Manager(int maxSpawnLimit = 100, std::vector<SceneObject*> templates = {}) {
        auto& manager = Create("PedestrianManager").AddComponent<PedestrianSystemManager>();
        manager.maxSpawnLimit = maxSpawnLimit;
        if (templates.empty())
            templates.push_back(&PedestrianTemplate());
        for (SceneObject* t : templates)
            manager.pedestrians.push_back(t);
        return manager;
    }
    /// A waypoint as the prefab makes it: an object tagged "Waypoint" without a volume.
    Waypoint& MakeWaypoint(const std::string& name, const Vector3& at, PedestrianSystemManager& manager,
                           Waypoint* next = nullptr) {
        SceneObject& object = At(name, at);
        object.SetTag("Waypoint");
        auto& waypoint = object.AddComponent<Waypoint>();
        waypoint.manager = &manager;
        waypoint.nextWaypoint = next;
        return waypoint;
    }
    /// The live pedestrians: active objects tagged "Pedestrian" not yet marked for removal.
    std::vector<SceneObject*> Pedestrians() {
        std::vector<SceneObject*> out;
        for (SceneObject* o : ActiveScene().FindAllWithTag("Pedestrian"))
            if (!o->IsDestroyPending())
                out.push_back(o);
        return out;
    }
    static Pedestrian& Walker(SceneObject& pedestrian) { return *pedestrian.GetComponent<Pedestrian>(); }
    static const std::string& State(SceneObject& object) {
        return object.GetComponent<Animator>()->CurrentState();
    }

    AudioSystem& audio = engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));

private:
    static void ResetStatics() {
        EditorPath::drawPaths = false;
        GameManagr_ForBus::Instance = nullptr;
        ObjectRotation::Instance = nullptr;
    }

    SceneObject* m_templates = nullptr;
};

} // namespace bg::test
