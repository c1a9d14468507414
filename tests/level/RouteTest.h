#pragma once
// Fixture: the level fixture made drivable: physics, a silent audio system, bus 1 with a solid
// box, a vehicle controller, a door with its animator and the two effects, the manager's sounds
// with clips, and builders for stop volumes and passenger figures laid out as the level scene
// lays them out.

#include "characters/PassengerDrop.h"
#include "characters/PassengerPick.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/level/LevelTest.h"

#include <memory>
#include <string>
#include <vector>

namespace bg::test {

class RouteTest : public LevelTest {
protected:
    static constexpr float kClipSeconds = 3;

    RouteTest() {
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
        l = BuildLevel();
        bus = l.buses[0];
        bus->AddComponent<BoxCollider>().size = Vector3(2.5f, 3, 12);
        vehicle = &bus->AddComponent<VehicleController>();
        handler = bus->GetComponent<BusCollision>();
        door = &handler->Door->AddComponent<Animator>();
        door->states = {"DoorOpen", "DoorClose"};
        hitEffect = &Effect("HitEffect");
        checkpointParticles = &Effect("CheckPointParticles");
        handler->HitEffect = hitEffect;
        handler->CheckPointParticles = checkpointParticles;
        handler->PassengerCam->SetActive(false);

        GameManagr_ForBus& gm = *l.gm;
        l.music->clip = Clip("music");
        l.music->loop = true;
        gm.CheckpointSound = &Sound("CheckpointSound");
        gm.CrowdSound = &Sound("CrowdSound");
        gm.HitSound = &Sound("HitSound");
        gm.WelcomeMsg = &Sound("WelcomeMsg");
        gm.DestinationMsg = &Sound("DestinationMsg");
        gm.DeathSound = &Sound("DeathSound");
        l.drivingCamera->SetEnabled(true);
    }

    /// Starts the level and lets the bus settle away from everything.
    void Start() {
        StartLevel(l);
        Step(3);
    }

    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return std::make_shared<AudioClip>(name, "", kClipSeconds);
    }
    AudioSource& Sound(const std::string& name) {
        auto& source = Create(name, &l.gm->Owner()).AddComponent<AudioSource>();
        source.clip = Clip(name);
        source.playOnAwake = false;
        return source;
    }
    ParticleEffect& Effect(const std::string& name) {
        auto& effect = Create(name, bus).AddComponent<ParticleEffect>();
        effect.playOnAwake = false;
        effect.looping = false;
        effect.burst = 5;
        effect.duration = 0.5f;
        return effect;
    }

    /// A stop or pump volume: a box trigger tagged `tag` at `at` with five children (marker,
    /// parking pose, and three shown ones), the parking pose `parking` away and turned 90 degrees.
    struct Volume {
        SceneObject* object = nullptr;
        BoxCollider* box = nullptr;
        std::vector<SceneObject*> children;
    };
    Volume MakeVolume(const std::string& tag, const Vector3& at) {
        Volume v;
        v.object = &Create(tag + "Volume", l.root);
        v.object->SetTag(tag);
        v.object->GetTransform().SetPosition(at);
        v.box = &v.object->AddComponent<BoxCollider>();
        v.box->isTrigger = true;
        v.box->size = Vector3(6, 4, 14);
        const char* names[] = {"Marker", "Parking", "Shown2", "Shown3", "Shown4"};
        for (int i = 0; i < 5; ++i) {
            SceneObject& child = Create(names[i], v.object);
            child.SetActive(i < 2);
            v.children.push_back(&child);
        }
        v.children[1]->GetTransform().SetLocalPosition(kParking);
        v.children[1]->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
        return v;
    }
    /// Puts the bus into a volume; the handler reacts a frame later.
    void Drive(const Vector3& to) {
        bus->GetTransform().SetPosition(to);
        Step(4);
    }
    Vector3 Away() const { return Vector3(500, 0, 500); }

    /// A figure with both walkers (off) and an animator, under `group`, walking `path` to `seat`.
    struct Figure {
        SceneObject* object = nullptr;
        PassengerPick* pick = nullptr;
        PassengerDrop* drop = nullptr;
        Animator* animator = nullptr;
    };
    Figure MakeFigure(SceneObject& group, const Vector3& at, const std::vector<SceneObject*>& path,
                      SceneObject& seat, float speed = 2) {
        Figure f;
        f.object = &Create("Passenger" + std::to_string(group.ChildCount()), &group);
        f.object->GetTransform().SetPosition(at);
        f.animator = &f.object->AddComponent<Animator>();
        f.animator->states = {"Walk", "Sit", "Idle"};
        f.animator->initialState = "Idle";
        f.pick = &Walker<PassengerPick>(*f.object, path, seat, speed);
        f.drop = &Walker<PassengerDrop>(*f.object, path, seat, speed);
        return f;
    }
    SceneObject& Point(const std::string& name, const Vector3& at, SceneObject* parent = nullptr) {
        SceneObject& p = Create(name, parent ? parent : l.root);
        p.GetTransform().SetPosition(at);
        return p;
    }

    static constexpr Vector3 kParking{1, 0, 2};

    Level l;
    SceneObject* bus = nullptr;
    VehicleController* vehicle = nullptr;
    BusCollision* handler = nullptr;
    Animator* door = nullptr;
    ParticleEffect* hitEffect = nullptr;
    ParticleEffect* checkpointParticles = nullptr;

private:
    template <typename W>
    W& Walker(SceneObject& figure, const std::vector<SceneObject*>& path, SceneObject& seat, float speed) {
        auto& w = figure.AddComponent<W>();
        w.SetEnabled(false);
        for (SceneObject* p : path)
            w.points.push_back(p);
        w.Passenger_Point = &seat;
        w.speed = speed;
        return w;
    }
};

} // namespace bg::test
