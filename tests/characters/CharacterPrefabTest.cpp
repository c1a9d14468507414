// The shipped character prefabs, loaded through the scene loader into a street laid out the way the
// level scene lays out its streets.
#include "characters/MovePathScript.h"
#include "characters/TrafficCar.h"
#include "characters/TrafficData.h"
#include "platform/core/Instantiate.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/SceneLoader.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

// Scene files refer to objects by their path from the root.
Json RefJson(const std::string& path) {
    return {{"ref", path}};
}

// Pass a single component or child as Json::array({...}): compilers differ on whether {x} is a copy or a
// list.
Json Object(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
Json Component(const std::string& type, Json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}
// Places a prefab with its position and some fields overridden. Unlike in Object, components here
// is a JSON object keyed by component type, not an array.
Json Instance(const std::string& prefab, const std::string& name, const Vector3& at, Json components) {
    return {{"prefab", prefab},
            {"name", name},
            {"overrides",
             {{"transform", {{"position", {at.x, at.y, at.z}}}}, {"components", std::move(components)}}}};
}
Json At(const std::string& name, const Vector3& at) {
    return {{"name", name}, {"transform", {{"position", {at.x, at.y, at.z}}}}};
}

// Six waypoints along the pavement at x = 5, a bus carrying the spawner zone, a car on a lane and
// a jogger on a loop.
Json Street() {
    Json templates = Json::array(), templateRefs = Json::array();
    for (const char* name : {"Pedestrian_Walk", "Pedestrian_Walk2", "Pedestrian_Run"}) {
        templates.push_back({{"prefab", name}});
        templateRefs.push_back(RefJson(std::string("Templates/") + name));
    }
    // The templates sit under an inactive parent, so they are in the scene to be copied but take
    // no part in it themselves.
    Json holder = Object("Templates", Json::array(), templates);
    holder["active"] = false;

    Json pavement = Json::array();
    for (int i = 0; i < 6; ++i) {
        // The waypoints lie 10 apart from z 0 to 50. Each one names the next by path, although
        // that one comes later in the list; the last has no successor and ends the chain.
        Json waypoint = {{"manager", RefJson("PedestrianManager")}};
        if (i < 5)
            waypoint["nextWaypoint"] = RefJson("Pavement/W" + std::to_string(i + 1));
        pavement.push_back(Instance("Waypoint", "W" + std::to_string(i), Vector3(5, 0, 10.0f * i),
                                    {{"Waypoint", waypoint}}));
    }

    Json loop = Json::array(), loopRefs = Json::array();
    // The corners are (-8, 0), (-14, 0), (-14, 8) and (-8, 8) in x and z: a 6 by 8 rectangle, away
    // from the bus at x 0.
    for (int i = 0; i < 4; ++i) {
        const float x = i == 1 || i == 2 ? -14 : -8;
        loop.push_back(At("P" + std::to_string(i), Vector3(x, 0, i < 2 ? 0 : 8)));
        loopRefs.push_back(RefJson("JogPath/P" + std::to_string(i)));
    }

    // The box is 12 long and centred on the bus, so the front is 6 ahead of its position: starting
    // at z -45, it begins at -39. The zone is a child of the bus and travels with it.
    Json bus = Object(
        "Bus",
        {Component("RigidBody", {{"isKinematic", true}, {"useGravity", false}}),
         Component("BoxCollider", {{"size", {2.5, 3, 12}}, {"center", {0, 1.5, 0}}})},
        Json::array(
            {Instance("PedestrianSpawnerZone", "Zone", Vector3(0),
                      {{"PedestrianSpawner",
                        {{"size", {30, 6, 40}}, {"pediSystemManager", RefJson("PedestrianManager")}}}})}));
    bus["tag"] = "Player";
    bus["transform"] = {{"position", {0, 0, -45}}};

    Json objects = Json::array();
    objects.push_back(holder);
    objects.push_back(Object(
        "PedestrianManager",
        Json::array(
            {Component("PedestrianSystemManager", {{"maxSpawnLimit", 6}, {"pedestrians", templateRefs}})})));
    objects.push_back(Object("Pavement", Json::array(), pavement));
    objects.push_back(
        Object("JogPath", Json::array({Component("EditorPath", {{"path_objs", loopRefs}})}), loop));
    objects.push_back(Instance("Jogger", "Jogger", Vector3(-8, 0, 0),
                               {{"MovePathScript", {{"PathFollow", RefJson("JogPath")}}}}));
    // The lane is a single far point at the car's own x, so the car drives straight along z.
    objects.push_back(Object("Lane",
                             Json::array({Component("EditorPath", {{"path_objs", {RefJson("Lane/End")}}})}),
                             Json::array({At("End", Vector3(-3, 0, 400))})));
    objects.push_back(Instance("TrafficCar", "TrafficCar", Vector3(-3, 0, 20),
                               {{"TrafficCar", {{"lane", RefJson("Lane")}}}}));
    objects.push_back(bus);
    return {{"objects", objects}};
}

// Builds the street anew for each test from the real prefab files and makes it the engine's active
// scene.
class CharacterPrefabTest : public CharacterTest {
protected:
    // The loader reads from one root directory, so the shipped prefabs are copied next to the
    // generated scene file. Both have to be in place, and the render assets installed, before
    // Build runs.
    CharacterPrefabTest() {
        fs::create_directories(dir / "scenes");
        fs::copy(fs::path(BUSGAME_ASSET_DIR) / "prefabs", dir / "prefabs",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir / "scenes" / "Street.json") << Street().dump(1);
        SceneLoader loader(dir.string());
        InstallRenderAssets(loader);
        SceneLoadError error;
        auto scene = loader.Build("Street", -1, error);
        // A constructor cannot use the ASSERT macros, so a failed load is recorded here and the
        // active scene is left as it was.
        if (!scene)
            ADD_FAILURE() << error.Describe();
        else
            engine.ReplaceActiveScene(std::move(scene));
    }
    ~CharacterPrefabTest() override { fs::remove_all(dir); }

    // Throws on a missing object, so the test fails with the path in the message instead of using
    // a null pointer.
    SceneObject& Find(const std::string& path) {
        SceneObject* o = engine.Find(path);
        if (!o)
            throw std::runtime_error("no " + path);
        return *o;
    }

    // The process id keeps test processes running at the same time out of each other's files.
    // Tests in one process share the name, which is why the destructor removes the directory.
    fs::path dir = fs::temp_directory_path() / ("busgame-characters-" + std::to_string(::getpid()));
};

TEST_F(CharacterPrefabTest, PedestrianTemplatesHaveTheLayoutThePedestriansRelyOn) {
    for (const char* name : {"Pedestrian_Walk", "Pedestrian_Walk2", "Pedestrian_Run"}) {
        SCOPED_TRACE(name);
        SceneObject& root = Find(std::string("Templates/") + name);
        EXPECT_EQ(root.Tag(), "Pedestrian");
        ASSERT_TRUE(root.GetComponent<Pedestrian>());
        EXPECT_EQ(root.GetComponent<Pedestrian>()->IsRunning(), std::string(name) == "Pedestrian_Run");
        ASSERT_TRUE(root.GetComponent<HitBox>());
        EXPECT_FALSE(root.GetComponent<Collider>()) << "the bus meets the hit box by a query";
        EXPECT_TRUE(root.GetComponent<CharacterScript>());
        const Animator* animator = root.GetComponent<Animator>();
        ASSERT_TRUE(animator);
        // Each state has to be listed exactly once; a duplicate fails just like a missing one.
        for (const char* state : {"Walk", "HumanoidWalk", "Handup", "Death"})
            EXPECT_EQ(std::count(animator->states.begin(), animator->states.end(), state), 1) << state;
        SceneObject& proximity = Find(std::string("Templates/") + name + "/Proximity");
        EXPECT_NE(proximity.Tag(), "Pedestrian");
        ASSERT_TRUE(proximity.GetComponent<TriggerController>());
        EXPECT_EQ(proximity.GetComponent<TriggerController>()->radius, 4);
        EXPECT_FALSE(proximity.GetComponent<Collider>()) << "the bus is found by distance";
        EXPECT_TRUE(root.FindChild("Body/Hips/Torso/ArmR")) << "the figure the clips move";
    }
    SceneObject& car = Find("TrafficCar");
    EXPECT_EQ(car.Tag(), "Traffic");
    EXPECT_TRUE(car.GetComponent<RigidBody>()->isKinematic);
    EXPECT_FALSE(car.GetComponent<BoxCollider>()->isTrigger);
    EXPECT_TRUE(car.GetComponent<TrafficData>());
    EXPECT_EQ(Find("Pavement/W0").Tag(), "Waypoint");
    EXPECT_FALSE(Find("Pavement/W0").GetComponent<Collider>()) << "zones find waypoints in the grid";
    EXPECT_FALSE(Find("Bus/Zone").GetComponent<Collider>()) << "the zone keeps no volume in the world";
    // The size comes from the override in the scene, so this also shows that overrides reach the
    // prefab's component.
    EXPECT_EQ(Find("Bus/Zone").GetComponent<PedestrianSpawner>()->size, Vector3(30, 6, 40));
}

// At 5 units a second the bus covers 120 units in 24 s, from z -45 to 75, and so passes the whole
// pavement.
TEST_F(CharacterPrefabTest, DrivingDownTheStreetTheBusBringsPedestriansThatGreetItAndAreLeftBehind) {
    SceneObject& bus = Find("Bus");
    bus.AddComponent<Mover>().velocity = Vector3(0, 0, 5);
    const auto& manager = *Find("PedestrianManager").GetComponent<PedestrianSystemManager>();
    // A set, because a figure stays in the greeting state for more than one frame and should count
    // once.
    std::set<const SceneObject*> greeted;
    int most = 0;
    for (int frame = 0; frame < 60 * 24; ++frame) {
        Step();
        const auto live = Pedestrians();
        most = std::max(most, static_cast<int>(live.size()));
        for (SceneObject* p : live)
            if (State(*p) == "Handup")
                greeted.insert(p);
        // Checked in each frame, since a brief excess over the limit of 6 would be gone by the
        // end.
        ASSERT_LE(manager.curPedestiansSpawned, manager.maxSpawnLimit);
    }
    EXPECT_GE(most, 4);
    EXPECT_GE(greeted.size(), 3u);
    // The bus is 75 units on, past the last waypoint: who walked out of the zone behind it is gone.
    for (SceneObject* p : Pedestrians())
        EXPECT_GT(p->GetTransform().Position().z, bus.GetTransform().Position().z - 20)
            << State(*p) << " " << p->GetTransform().Position().x << " " << Walker(*p).walkSpeed;
    EXPECT_THAT(Errors(), ::testing::IsEmpty());

    // Meanwhile the jogger loops its path and the car drove off down its lane.
    const auto& jogger = *Find("Jogger").GetComponent<MovePathScript>();
    // The script is switched off when the bus hits the jogger, as the next test shows, so being
    // enabled means it was left alone.
    EXPECT_TRUE(jogger.Enabled());
    // The car started at z 20, so it has driven more than 40 units.
    EXPECT_GT(Find("TrafficCar").GetTransform().Position().z, 60);
}

// At 10 units a second for 6 s the bus's front passes z -30, -20 and -10, where the walkers stand,
// and z 0 with the jogger.
TEST_F(CharacterPrefabTest, TheBusRunsOverTheShippedFiguresStandingInItsWay) {
    Find("Bus").AddComponent<Mover>().velocity = Vector3(0, 0, 10);
    // A copy of each walker template, 10 apart ahead of the bus, then the jogger held still.
    std::vector<Ref<SceneObject>> walkers;
    float z = -30;
    for (const char* name : {"Pedestrian_Walk", "Pedestrian_Walk2", "Pedestrian_Run"}) {
        SceneObject& copy =
            Instantiate(Find(std::string("Templates/") + name), Vector3(0, 0, z), Quaternion(1, 0, 0, 0));
        // With both speeds at zero the copy cannot walk out of the way, whichever of them its
        // template uses.
        Walker(copy).walkSpeed = 0;
        Walker(copy).runSpeed = 0;
        walkers.push_back(&copy);
        z += 10;
    }
    auto& jogger = *Find("Jogger").GetComponent<MovePathScript>();
    jogger.speed = 0;
    // After the loop z is 0, so the jogger stands 10 beyond the last walker.
    jogger.GetTransform().SetPosition(Vector3(0, 0, z));
    Simulate(6); // the bus's front from z -39 to 21
    for (const Ref<SceneObject>& walker : walkers) {
        // The figure must still exist: being run over leaves it in the scene in its death state.
        ASSERT_TRUE(walker);
        SCOPED_TRACE(walker->Name());
        EXPECT_EQ(State(*walker), "Death");
        const HitBox* box = walker->GetComponent<HitBox>();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->Enabled()) << "it cannot be hit twice";
    }
    EXPECT_EQ(State(jogger.Owner()), "Death");
    // Switching the script off is what stops a fallen jogger from following its path.
    EXPECT_FALSE(jogger.Enabled());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
} // namespace bg::test
