/*
 * Runs scene and prefab JSON through the SceneManager and checks what becomes of it. Most tests
 * write files into the fixture's temporary folder, call LoadNow and then look objects up by path
 * to compare fields, references and hook order. The failure test keeps a good scene active while a
 * table of broken files is loaded, checking the reported error and that the active scene is
 * untouched. Hook calls are seen through the Recorder journal, which Take empties, so it must be
 * drained before the load under test.
 */
#include "tests/scene/SceneFileTest.h"

#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <limits>

namespace bg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Compares vectors component by component with an absolute tolerance, since values such as Euler
// angles need not come back bit for bit.
MATCHER_P(Near, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

TEST_F(SceneFileTest, LoadsObjectsFieldsTransformsAndReferences) {
    // The references in Probe point at "Later", which stands further down, so they can only be
    // resolved once the whole document has been built. Hidden and the disabled Target cover the
    // two ways of being switched off.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "World", "tag": "Ground",
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [
            {"name": "Probe", "components": [{"type": "Probe", "fields": {
                "count": 7, "speed": 2.5, "label": "bus", "flag": true, "offset": [0.5, 0, -1],
                "other": {"ref": "Later"},
                "target": {"ref": "Later/Stop", "component": "Target"},
                "numbers": [3, 1, 2],
                "stops": [{"ref": "World"}, {"ref": "Later/Stop"}, null],
                "stats": {"hp": 40, "speeds": [1.5, 3]}}}]}
         ]},
        {"name": "Hidden", "active": false, "children": [{"name": "Inner", "components": [{"type": "Target"}]}]},
        {"name": "Later", "children": [
            {"name": "Stop", "components": [{"type": "Recorder"}, {"type": "Target", "enabled": false, "fields": {"id": 9}}]}
        ]}
    ]})");
    // The streamed text is evaluated only when the assertion fails, so LastError is not
    // dereferenced after a good load.
    ASSERT_TRUE(scenes->LoadNow("Level")) << scenes->LastError()->Describe();
    EXPECT_EQ(scenes->ActiveSceneName(), "Level");
    // The index is the scene's place in the build.json that the fixture writes, counted from zero:
    // Level is third, so 2.
    EXPECT_EQ(scenes->ActiveBuildIndex(), 2);
    ASSERT_EQ(ActiveScene().RootCount(), 3u);

    SceneObject& world = *Find("World");
    EXPECT_EQ(world.Tag(), "Ground");
    EXPECT_THAT(world.GetTransform().LocalPosition(), Near(Vector3(1, 2, 3)));
    EXPECT_THAT(world.GetTransform().LocalEulerAngles(), Near(Vector3(0, 90, 0)));
    EXPECT_THAT(world.GetTransform().LocalScale(), Near(Vector3(2, 2, 2)));
    EXPECT_EQ(Find("Probe"), nullptr) << "children are not roots";

    const Probe& p = Get<Probe>("World/Probe");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "bus");
    EXPECT_TRUE(p.flag);
    EXPECT_THAT(p.offset, Near(Vector3(0.5f, 0, -1)));
    EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p.stats.hp, 40);
    EXPECT_EQ(p.stats.speeds, (std::vector<float>{1.5f, 3}));

    // References forward in the file, to a component named by class, and in a list.
    EXPECT_EQ(p.other.Get(), Find("Later"));
    // An assertion rather than an expectation, because the next line dereferences the reference.
    // The Target it names is disabled, yet it can still be referred to and has its fields read.
    ASSERT_TRUE(p.target);
    EXPECT_EQ(p.target->id, 9);
    // The null entry keeps its place in the list as an empty reference, so the count is 3 and
    // later entries would not shift.
    ASSERT_EQ(p.stops.size(), 3u);
    EXPECT_EQ(p.stops[0].Get(), &world);
    EXPECT_EQ(p.stops[1].Get(), Find("Later/Stop"));
    EXPECT_FALSE(p.stops[2]);

    EXPECT_FALSE(Find("Hidden")->ActiveSelf());
    // Inner is not marked inactive itself; it is inactive through its parent.
    EXPECT_FALSE(Find("Hidden/Inner")->ActiveInHierarchy());
    EXPECT_FALSE(Get<Target>("Hidden/Inner").IsCreated()) << "inactive objects get no hooks";
    EXPECT_FALSE(Get<Target>("Later/Stop").Enabled());
}

TEST_F(SceneFileTest, PlainFieldsKeepTheirCodecsReadingAtTheEdgesOfTheirTypes) {
    struct Case {
        const char* field;
        const char* value;
        // A plain function pointer is enough, as the checks below capture nothing.
        bool (*holds)(const Probe& p);
    };
    // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216;
    // 18446744073709551615 is 2^64 - 1 and rounds up to 2^64. An integer field takes 3.0 because
    // it has no fraction. Negative zero equals zero, so only signbit tells them apart. The label
    // has an embedded null, so its expected string is given a length of 7 bytes, two of them for
    // the accented letter; without the length it would end at the null.
    const Case cases[] = {
        {"count", "-2147483648", [](const Probe& p) { return p.count == std::numeric_limits<int>::min(); }},
        {"count", "3.0", [](const Probe& p) { return p.count == 3; }},
        {"speed", "16777217", [](const Probe& p) { return p.speed == 16777216.0f; }},
        {"speed", "18446744073709551615", [](const Probe& p) { return p.speed == 18446744073709551616.0f; }},
        {"speed", "-0.0", [](const Probe& p) { return p.speed == 0 && std::signbit(p.speed); }},
        {"label", R"("a\"b\u00e9\u0000c")",
         [](const Probe& p) { return p.label == std::string("a\"b\xC3\xA9\0c", 7); }},
        {"flag", "true", [](const Probe& p) { return p.flag; }},
        {"offset", "[1, -2.5, 16777217]",
         [](const Probe& p) { return p.offset == Vector3(1, -2.5f, 16777216.0f); }},
    };
    for (const Case& c : cases) {
        // The value is pasted in as raw JSON, so a string case must bring its own quotes. Each
        // case overwrites Level.json and loads the same scene name again, which must read the new
        // contents.
        Write("scenes/Level.json",
              std::string(R"({"objects": [{"name": "P", "components": [{"type": "Probe", "fields": {")") +
                  c.field + "\": " + c.value + "}}]}]}");
        ASSERT_TRUE(scenes->LoadNow("Level")) << c.value << ": " << scenes->LastError()->Describe();
        EXPECT_TRUE(c.holds(Get<Probe>("P"))) << c.field << " = " << c.value;
    }
}

TEST_F(SceneFileTest, HooksRunInDocumentOrderOnceEveryObjectExists) {
    // Each object tests one rule: A has two components, its child B is disabled, Off is inactive,
    // and C is referred to before it is defined.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "C"}}}, {"type": "Target"}],
         "children": [{"name": "B", "components": [{"type": "Target", "enabled": false}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Target"}]},
        {"name": "C", "components": [{"type": "Target"}]}
    ]})");
    // The expected journal goes parent before child and component by component, with creation and
    // enabling paired. B's Target is created but never enabled, and Off leaves no entry.
    // "created(C):A" comes before C's own hooks, so C already exists by then although it has not
    // been started.
    ASSERT_TRUE(scenes->LoadNow("Level"));
    // Probe on A reads its reference to C, defined later in the file, in OnCreated.
    EXPECT_THAT(Take(), ElementsAre("created(C):A", "enabled:A", "created:A", "enabled:A", "created:B",
                                    "created:C", "enabled:C"));
}

TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndKeepTheirReferencesInside) {
    // References written in a prefab start at the instance's root: "." is that root even when
    // written on Head, and "Body/Head" is looked up below it.
    Write("prefabs/Pedestrian.json", R"({"object": {
        "name": "Pedestrian", "tag": "Ped",
        "components": [
            {"type": "Probe", "fields": {"count": 1, "label": "walker", "other": {"ref": "Body/Head"},
                                         "target": {"ref": ".", "component": "Target"}}},
            {"type": "Target", "fields": {"id": 1}}],
        "children": [{"name": "Body", "transform": {"position": [0, 1, 0]}, "children": [
            {"name": "Head", "components": [{"type": "Probe", "fields": {"other": {"ref": "."}}}]}]}]
    }})");
    // A prefab holding another prefab, with overrides of its own, so that two layers of overrides
    // meet on Lead.
    Write("prefabs/Crowd.json", R"({"object": {"name": "Crowd", "children": [
        {"prefab": "Pedestrian", "name": "Lead", "overrides": {"components": {"Probe": {"count": 3, "label": "lead"}}}}
    ]}})");
    // Overrides name components by class and children by name, nested as deep as needed: Ped1
    // reaches Body and then Head. Ped2 has none, which makes it the control for values leaking
    // from one instance into another.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Street", "children": [
            {"prefab": "Pedestrian", "name": "Ped1", "overrides": {
                "transform": {"position": [5, 0, 0]},
                "components": {"Probe": {"count": 5, "other": {"ref": "Street/Ped2"}}, "Target": {"id": 11}},
                "children": {"Body": {"tag": "Torso", "children": {"Head": {"components": {"Probe": {"label": "head"}}}}}}}},
            {"prefab": "Pedestrian", "name": "Ped2"}
        ]},
        {"prefab": "Crowd", "overrides": {"children": {"Lead": {"components": {"Probe": {"count": 4}}}}}}
    ]})");
    ASSERT_TRUE(scenes->LoadNow("Level")) << scenes->LastError()->Describe();

    const Probe& ped1 = Get<Probe>("Street/Ped1");
    EXPECT_EQ(Find("Street/Ped1")->Tag(), "Ped");
    EXPECT_THAT(Find("Street/Ped1")->GetTransform().LocalPosition(), Near(Vector3(5, 0, 0)));
    EXPECT_EQ(ped1.count, 5);
    EXPECT_EQ(ped1.label, "walker") << "fields the overrides leave alone keep the prefab's value";
    EXPECT_EQ(ped1.other.Get(), Find("Street/Ped2")) << "a reference in an override starts at the scene root";
    // The override replaced "other" but not "target", so "target" still follows the prefab's "."
    // to this instance's own Target.
    EXPECT_EQ(ped1.target.Get(), &Get<Target>("Street/Ped1"));
    EXPECT_EQ(ped1.target->id, 11);
    EXPECT_EQ(Find("Street/Ped1/Body")->Tag(), "Torso");
    EXPECT_THAT(Find("Street/Ped1/Body")->GetTransform().LocalPosition(), Near(Vector3(0, 1, 0)));
    EXPECT_EQ(Get<Probe>("Street/Ped1/Body/Head").label, "head");
    // Head's "." leads to Ped1, the instance root, and not to Head itself.
    EXPECT_EQ(Get<Probe>("Street/Ped1/Body/Head").other.Get(), Find("Street/Ped1"));

    // Each instance's references point into itself.
    const Probe& ped2 = Get<Probe>("Street/Ped2");
    EXPECT_EQ(ped2.count, 1);
    EXPECT_EQ(ped2.other.Get(), Find("Street/Ped2/Body/Head"));
    EXPECT_EQ(ped2.target->id, 1);
    // Ped1's override tagged its own Body as Torso; the shared prefab must not have been changed
    // by it.
    EXPECT_EQ(Find("Street/Ped2/Body")->Tag(), "Untagged");

    // Nested prefab: the outer file's override wins over the inner one's, the rest stays.
    const Probe& lead = Get<Probe>("Crowd/Lead");
    // The count goes from 1 in Pedestrian to 3 in Crowd to 4 in the scene, so overrides apply from
    // the inside out. The label goes from "walker" to "lead" and stays, as the scene does not
    // mention it.
    EXPECT_EQ(lead.count, 4);
    EXPECT_EQ(lead.label, "lead");
    // The reference stays within the inner instance even though that now sits one level deeper,
    // under Crowd.
    EXPECT_EQ(lead.other.Get(), Find("Crowd/Lead/Body/Head"));
}

TEST_F(SceneFileTest, AssetFieldsGoThroughTheResolverOfTheirKind) {
    auto road = std::make_shared<TestTexture>(TestTexture{"Road"});
    // The resolver hands back an untyped pointer, and the field codec casts it to the field's type
    // without a check, so a resolver must return objects of the type that belongs to its kind.
    // Null stands for an unknown name.
    scenes->Loader().SetAssetResolver("texture", [road](const std::string& name) {
        return name == "Road" ? std::static_pointer_cast<void>(road) : nullptr;
    });
    Write(
        "scenes/Level.json",
        R"({"objects": [{"name": "Bus", "components": [{"type": "Probe", "fields": {"texture": "Road"}}]}]})");
    ASSERT_TRUE(scenes->LoadNow("Level")) << scenes->LastError()->Describe();
    // Shared pointers compare by address, so this proves the field holds the very same asset and
    // not an equal copy.
    EXPECT_EQ(Get<Probe>("Bus").texture, road);
}

// Every malformed file fails the whole load with a message naming where, and the scene that was
// active stays as it was.
TEST_F(SceneFileTest, MalformedFilesFailTheLoadAndLeaveTheActiveSceneAlone) {
    // The last four members are the expected error. An empty object path or field means that the
    // error has no such part, as with text that fails to parse before there is any object to name.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // besides scenes/Level.json
        std::string level;                                      // contents of scenes/Level.json
        std::string file;                                       // file the error names (suffix)
        std::string objectPath;
        std::string field;
        std::string message; // part of the message
    };
    // Wraps components in a child object, so errors from these cases must report the full path
    // "Bus/Seat" and not just the object's name.
    auto bus = [](const std::string& components) {
        return R"({"objects": [{"name": "Bus", "children": [{"name": "Seat", "components": [)" + components +
               "]}]}]}";
    };
    // Narrows that down to one Probe with the given fields, written as raw JSON members; errors
    // then name the field as "Probe.count".
    auto probe = [&](const std::string& fields) {
        return bus(R"({"type": "Probe", "fields": {)" + fields + "}}");
    };
    // Columns count from 1: in the first case the second comma is character 16 of its line, and
    // the unclosed prefab of 27 characters is reported at 28, just past its end. A fault within a
    // prefab names the prefab's file but the object's path in the scene, such as "Cart1", while a
    // bad override names the file holding the override. A fault inside a record is pinned to the
    // whole field, with the inner place in the message. The dangling prefab reference fails
    // although the scene has a root "Wheel", since the search stays inside the instance.
    const std::vector<Case> cases = {
        // what, other files, Level.json, file, object, field, message
        {"bad JSON",
         {},
         "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
         "scenes/Level.json",
         "",
         "",
         "valid JSON at line 2, column 16"},
        {"not an object list",
         {},
         R"({"objects": {}})",
         "scenes/Level.json",
         "",
         "objects",
         "a list of objects"},
        {"object without a name",
         {},
         R"({"objects": [{"tag": "x"}]})",
         "scenes/Level.json",
         "[0]",
         "name",
         "a name"},
        {"unknown key",
         {},
         R"({"objects": [{"name": "Bus", "colour": 1}]})",
         "scenes/Level.json",
         "Bus",
         "colour",
         "unknown key 'colour'"},
        {"unknown class",
         {},
         bus(R"({"type": "Nope"})"),
         "scenes/Level.json",
         "Bus/Seat",
         "components[0].type",
         "unknown class 'Nope'"},
        {"unknown field",
         {},
         probe(R"("cnt": 1)"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.cnt",
         "unknown field 'cnt'"},
        {"static field",
         {},
         probe(R"("level": 1)"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.level",
         "static field 'level'"},
        {"wrong type",
         {},
         probe(R"("count": "seven")"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.count",
         "an integer, got a string"},
        {"wrong type in a record",
         {},
         probe(R"("stats": {"hp": 1, "speeds": [1, "x"]})"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.stats",
         "speeds: a number, got a string (element 1)"},
        {"bad transform",
         {},
         R"({"objects": [{"name": "Bus", "transform": {"position": [1, 2]}}]})",
         "scenes/Level.json",
         "Bus",
         "transform.position",
         "an array of 3 numbers"},
        {"dangling reference",
         {},
         probe(R"("other": {"ref": "Bus/Nowhere"})"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.other",
         "'Bus/Nowhere', which names no object"},
        {"reference without a fitting component",
         {},
         probe(R"("target": {"ref": "Bus"})"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.target",
         "'Bus', which holds nothing that fits"},
        {"malformed reference",
         {},
         probe(R"("other": "Bus")"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.other",
         "{\"ref\": \"path\"}"},
        {"unknown asset",
         {},
         probe(R"("texture": "Mud")"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.texture",
         "known texture, got 'Mud'"},
        {"asset kind without resolver",
         {},
         probe(R"("mesh": "Wheel")"),
         "scenes/Level.json",
         "Bus/Seat",
         "Probe.mesh",
         "asset kind the loader knows, got 'mesh'"},
        {"missing prefab",
         {},
         R"({"objects": [{"prefab": "Ghost", "name": "G"}]})",
         "scenes/Level.json",
         "G",
         "prefab",
         "no file"},
        {"bad JSON in a prefab",
         {{"prefabs/Cart.json", "{\"object\": {\"name\": \"Cart\"}"}},
         R"({"objects": [{"prefab": "Cart"}]})",
         "prefabs/Cart.json",
         "",
         "",
         "valid JSON at line 1, column 28"},
        {"prefab file without an object",
         {{"prefabs/Cart.json", R"({"name": "Cart"})"}},
         R"({"objects": [{"prefab": "Cart"}]})",
         "prefabs/Cart.json",
         "",
         "",
         "a prefab {\"object\": {...}}"},
        {"prefab cycle",
         {{"prefabs/A.json", R"({"object": {"name": "A", "children": [{"prefab": "B"}]}})"},
          {"prefabs/B.json", R"({"object": {"name": "B", "children": [{"prefab": "A"}]}})"}},
         R"({"objects": [{"prefab": "A"}]})",
         "prefabs/B.json",
         "A/B/A",
         "prefab",
         "cycle A -> B -> A"},
        {"bad field inside a prefab",
         {{"prefabs/Cart.json",
           R"({"object": {"name": "Cart", "components": [{"type": "Probe", "fields": {"flag": 1}}]}})"}},
         R"({"objects": [{"prefab": "Cart", "name": "Cart1"}]})",
         "prefabs/Cart.json",
         "Cart1",
         "Probe.flag",
         "a boolean"},
        {"dangling reference inside a prefab",
         {{"prefabs/Cart.json",
           R"({"object": {"name": "Cart", "components": [{"type": "Probe", "fields": {"other": {"ref": "Wheel"}}}]}})"}},
         R"({"objects": [{"name": "Wheel"}, {"prefab": "Cart"}]})",
         "prefabs/Cart.json",
         "Cart",
         "Probe.other",
         "under the prefab instance 'Cart'"},
        {"override of a missing child",
         {{"prefabs/Cart.json", R"({"object": {"name": "Cart"}})"}},
         R"({"objects": [{"prefab": "Cart", "overrides": {"children": {"Wheel": {"tag": "x"}}}}]})",
         "scenes/Level.json",
         "Cart",
         "overrides.children.Wheel",
         "a child named 'Wheel'"},
        {"override of a missing component",
         {{"prefabs/Cart.json", R"({"object": {"name": "Cart"}})"}},
         R"({"objects": [{"prefab": "Cart", "overrides": {"components": {"Probe": {"count": 1}}}}]})",
         "scenes/Level.json",
         "Cart",
         "overrides.components.Probe",
         "a component of class 'Probe'"},
        {"bad override value",
         {{"prefabs/Cart.json", R"({"object": {"name": "Cart"}})"}},
         R"({"objects": [{"prefab": "Cart", "overrides": {"active": "yes"}}]})",
         "scenes/Level.json",
         "Cart",
         "overrides.active",
         "true or false"},
    };

    // This resolver knows the texture kind but no names, so "Mud" fails as an unknown asset. No
    // resolver is set for "mesh", which gives the other asset error.
    scenes->Loader().SetAssetResolver("texture", [](const std::string&) { return nullptr; });
    // The good scene carries a Recorder, so if a failed load disabled or tore it down, the hooks
    // would show in the journal.
    WriteSimpleScene("Startup");
    ASSERT_TRUE(scenes->LoadNow("Startup"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases write their own Cart.json, and others need a prefab to be absent, so
        // nothing may remain from the case before. Removing a folder that does not exist is no
        // error.
        std::filesystem::remove_all(dir / "prefabs");
        for (const auto& [path, text] : c.files)
            Write(path, text);
        Write("scenes/Level.json", c.level);
        // Throws away the hooks already recorded, such as those from loading Startup, so that the
        // check for an empty journal covers this load alone.
        Take();
        // Marks where the log stands now, so a message from an earlier case cannot satisfy the
        // search below.
        const std::size_t logFrom = Log::Captured().size();

        EXPECT_FALSE(scenes->LoadNow("Level"));
        // Stops here if no error was kept, as the next line dereferences it.
        ASSERT_TRUE(scenes->LastError());
        const SceneLoadError& e = *scenes->LastError();
        // Only the end is compared because the asset folder has a different temporary name on each
        // run.
        EXPECT_THAT(e.file, ::testing::EndsWith(c.file));
        EXPECT_EQ(e.objectPath, c.objectPath);
        EXPECT_EQ(e.field, c.field);
        EXPECT_THAT(e.message, HasSubstr(c.message));
        EXPECT_TRUE(Log::Contains("Scene load failed: " + e.Describe(), logFrom));

        // The failed load must leave the name, the objects and the hooks of the active scene as
        // they were.
        EXPECT_EQ(scenes->ActiveSceneName(), "Startup");
        EXPECT_NE(Find("Startup"), nullptr);
        EXPECT_THAT(Take(), ::testing::IsEmpty()) << "no hook ran in either scene";
    }
}

TEST_F(SceneFileTest, ErrorsDescribeTheirPlaceInOneLine) {
    // Empty parts are left out along with their label and comma, as the next two checks show. The
    // extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((SceneLoadError{"a.json", "Bus/Seat", "Probe.count", "an integer"}.Describe()),
              "a.json: object 'Bus/Seat', field 'Probe.count': an integer");
    EXPECT_EQ((SceneLoadError{"a.json", "", "objects", "a list"}.Describe()),
              "a.json: field 'objects': a list");
    EXPECT_EQ((SceneLoadError{"a.json", "", "", "valid JSON"}.Describe()), "a.json: valid JSON");
}

} // namespace
} // namespace bg::test
