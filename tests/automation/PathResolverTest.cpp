/*
 * Checks how a path in a script is turned into a PathTarget. A plain path names scene objects from
 * parent to child; one starting with @ names a class and then, optionally, a field within it. A
 * path that is well formed but leads to nothing comes back with a text in missing, whereas a
 * malformed path or an unknown name throws ScriptFailure with a column.
 */
#include "platform/automation/PathResolver.h"

#include "platform/automation/ScriptFailure.h"
#include "platform/core/Registry.h"
#include "tests/automation/ConsoleFixture.h"

namespace bg::test {
namespace {

class PathResolverTest : public ConsoleFixture {
protected:
    // The path is passed as an unquoted token at column 1, so columns in failures count from the
    // start of the path itself.
    PathTarget Resolve(const std::string& path) { return PathResolver(engine).Resolve({path, 1, false}); }
    // The field address is untyped, so T must be the field's exact type; comparing the address of
    // the type descriptor checks that.
    template <typename T> T ValueAt(const std::string& path) {
        const PathTarget target = Resolve(path);
        EXPECT_TRUE(target.Found()) << target.missing;
        EXPECT_EQ(target.field.type, &TypeOf<T>()) << path;
        return *static_cast<T*>(target.field.address);
    }
};

TEST_F(PathResolverTest, ScenePathsFindObjectsInTheActiveThenTheKeptScene) {
    EXPECT_EQ(Resolve("Canvas/Panel/Deep").object, &At("Canvas/Panel/Deep")) << "inactive objects count";
    EXPECT_EQ(Resolve("Canvas/Nope").missing, "no object at 'Canvas/Nope'");

    SceneObject& kept = engine.ActiveScene().CreateObject("Music");
    // Must come before the scene is replaced: only a kept object outlives its scene, and the
    // lookup below relies on that.
    engine.KeepAcrossLoads(kept);
    engine.ReplaceActiveScene(std::make_unique<Scene>("Level", 2));
    EXPECT_EQ(Resolve("Music").object, &kept);
}

TEST_F(PathResolverTest, RegistryPathsReachFieldsOfTheLiveInstance) {
    probe->record.stats.values = {4, 5, 6};
    EXPECT_EQ(ValueAt<int>("@Probe.clicks"), 0);
    EXPECT_EQ(ValueAt<std::string>("@Probe.name"), "bus");
    EXPECT_EQ(ValueAt<int>("@Probe.record.stats.values[2]"), 6);
    EXPECT_FLOAT_EQ(ValueAt<float>("@Probe.record.stats.ratio"), 0.5f);

    // Without a field, the path gives the component and its owner, and the field type stays null.
    const PathTarget instance = Resolve("@Probe");
    EXPECT_EQ(instance.component, probe);
    EXPECT_EQ(instance.object, &At("Game"));
    EXPECT_FALSE(instance.field.type);
}

// A path ending in a reference field is followed to what it refers to: a component reference also
// gives the owning object. An empty one is reported as missing, not thrown.
TEST_F(PathResolverTest, ReferenceFieldsLeadToTheirTarget) {
    const PathTarget label = Resolve("@Probe.label");
    EXPECT_EQ(label.component, At("Canvas/Title").GetComponent<Text>());
    EXPECT_EQ(label.object, &At("Canvas/Title"));
    EXPECT_EQ(Resolve("@Probe.record.display").component, label.component);
    EXPECT_EQ(Resolve("@Probe.target").object, &At("Canvas/Panel"));
    EXPECT_EQ(Resolve("@Probe.nothing").missing, "'@Probe.nothing' is an empty reference");
}

TEST_F(PathResolverTest, StaticFieldsNeedNoInstance) {
    Destroy(At("Game"));
    // The frame lets the destruction take effect before the lookups. The fixture's probe pointer
    // must not be used from here on.
    engine.RunFrame(0.1f);
    Probe::total = 7;
    EXPECT_EQ(ValueAt<int>("@Probe.total"), 7);
    EXPECT_EQ(Resolve("@Probe.clicks").missing, "no Probe in the scene");
}

// The first probe is disabled, so the second wins; once that one's object is inactive too, neither
// qualifies and the first is returned.
TEST_F(PathResolverTest, PrefersAnEnabledInstanceOnAnActiveObject) {
    SceneObject& second = engine.ActiveScene().CreateObject("Second");
    Probe& other = second.AddComponent<Probe>();
    probe->SetEnabled(false);
    EXPECT_EQ(Resolve("@Probe").component, &other);
    other.Owner().SetActive(false);
    EXPECT_EQ(Resolve("@Probe").component, probe) << "none live: the first one";
}

TEST_F(PathResolverTest, MalformedPathsAndUnknownNamesAreScriptFaults) {
    // Once the class is known, a fault anywhere in the field path is reported at the start of that
    // path, column 8 here, even if a later part is wrong.
    const struct {
        std::string path;
        int column;
        std::string message;
    } cases[] = {
        {"@Nope.x", 2, "unknown class 'Nope'"},
        {"@Probe.nope", 8, "Probe has no field 'nope'"},
        {"@Probe[0]", 7, "expected '.field' after the class name"},
        {"@Probe.record.stats.values[9]", 8, "an index below 3"},
        {"@Probe.clicks.more", 8, "a record before .more"},
        {"", 1, "expected a path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Resolve(c.path);
            ADD_FAILURE() << "no failure";
        } catch (const ScriptFailure& e) {
            EXPECT_EQ(e.ExitCode(), kExitBadInput);
            EXPECT_EQ(e.Column(), c.column);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace bg::test
