// The shipped scene and prefab files: the materials the showroom's customisation repaints are drawn

#include "platform/core/detail/FieldJson.h"
// on the buses' paint, bus 3's seats and the flags only, and the level's buses draw with the same
// ones, so a choice made in the menu shows in the level and nowhere else.
#include "platform/core/FieldType.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

// One place where a material is drawn. Gathering these once lets each check filter the same list
// by file, material or object.
struct Use {
    std::string file;
    std::string path; ///< the object whose renderer names the material, from the file's root
    std::string material;

    // The last step of the path: "Bus/Body" gives "Body". For a root object there is no slash, and
    // npos + 1 wraps to 0, so the whole path is returned.
    std::string Object() const { return path.substr(path.rfind('/') + 1); }
};

// Nothing is cached, so each call parses the file again. A file that cannot be opened reaches the
// parser as empty input.
Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Every "material" in a scene or prefab file with the path of the object it sits on; prefab
// overrides name their children by key.
void CollectUses(const Json& node, const std::string& parent, const std::string& file,
                 std::vector<Use>& out) {
    // An array adds no step to the path: its items belong to the same object as the array itself.
    if (node.is_array()) {
        for (const Json& item : node)
            CollectUses(item, parent, file, out);
        return;
    }
    // Strings, numbers and the like end the recursion; a material's name is picked up one level
    // higher, where its key is known.
    if (!node.is_object())
        return;
    // Leaves out the slash at the root, so that paths begin with the root object's name and Paint
    // can cut that name off.
    const auto Under = [&parent](const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    };
    // A node without a name of its own, such as a component or its fields, keeps its parent's
    // path, so a material found inside it counts for the object that carries it.
    const std::string path = node.contains("name") && node["name"].is_string() ? Under(node["name"]) : parent;
    for (const auto& [key, value] : node.items()) {
        // Children come in two forms. Under an object the keys are the child names and extend the
        // path here; an array of children falls to the last branch, where each item's own name
        // extends it.
        if (key == "material" && value.is_string())
            out.push_back({file, path, value.get<std::string>()});
        else if (key == "children" && value.is_object())
            for (const auto& [child, overrides] : value.items())
                CollectUses(overrides, path + "/" + child, file, out);
        else
            CollectUses(value, path, file, out);
    }
}

// The search takes only files directly in the two folders, and directory order is unspecified, so
// callers select by file name and collect into sets instead of relying on the order.
std::vector<Use> AllUses() {
    std::vector<Use> out;
    const fs::path assets(BUSGAME_ASSET_DIR);
    for (const char* folder : {"scenes", "prefabs"})
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / folder))
            if (entry.path().extension() == ".json")
                CollectUses(Read(entry.path()), "", entry.path().filename().string(), out);
    return out;
}

// The CustomizationScript of the menu scene, as the scene file configures it.
Json Customisation() {
    // Stays null when no such component exists, which the tests detect with is_object().
    Json found;
    // A std::function because the lambda has to call itself by name. The walk does not stop at a
    // match, so the last one found would win.
    const std::function<void(const Json&)> find = [&](const Json& node) {
        if (node.is_object() && node.value("type", "") == "CustomizationScript")
            found = node["fields"];
        else if (node.is_object() || node.is_array())
            for (const Json& item : node)
                find(item);
    };
    find(Read(fs::path(BUSGAME_ASSET_DIR) / "scenes" / "MM.json"));
    return found;
}

// The prefab of the level's bus k (Buses/Bus_k).
std::string LevelBusPrefab(int k) {
    // Gives the prefab's name without the ".json" ending. An absent object and an absent prefab
    // both give an empty string, which the test asserts against.
    const Json level = Read(fs::path(BUSGAME_ASSET_DIR) / "scenes" / "Level.json");
    for (const Json& root : level["objects"])
        if (root.value("name", "") == "Buses")
            for (const Json& bus : root["children"])
                if (bus.value("name", "") == "Bus_" + std::to_string(k))
                    return bus.value("prefab", "");
    return "";
}

// The prefab the showroom shows as bus k (Showroom/Turntablek/Busk).
std::string ShowroomBusPrefab(int k) {
    // The same number picks both the turntable and the bus on it: 2 looks for "Turntable2", then
    // "Bus2" among its children.
    const std::string n = std::to_string(k);
    const Json menu = Read(fs::path(BUSGAME_ASSET_DIR) / "scenes" / "MM.json");
    for (const Json& root : menu["objects"])
        if (root.value("name", "") == "Showroom")
            for (const Json& table : root["children"])
                if (table.value("name", "") == "Turntable" + n)
                    for (const Json& bus : table["children"])
                        if (bus.value("name", "") == "Bus" + n)
                            return bus.value("prefab", "");
    return "";
}

// "material on path" for each use in `file`, the path without the file's root object.
std::set<std::string> Paint(const std::vector<Use>& uses, const std::string& file) {
    // The root's name is dropped because the showroom and the level may use different prefabs for
    // one bus; without it "X on Body" compares equal in both.
    std::set<std::string> out;
    for (const Use& use : uses)
        if (use.file == file)
            out.insert(use.material + " on " + use.path.substr(use.path.find('/') + 1));
    return out;
}

// Unlike Paint this keeps the root's name in the path. The set folds repeated uses on one path
// into one entry.
std::set<std::string> PathsDrawnWith(const std::vector<Use>& uses, const std::string& file,
                                     const std::string& material) {
    std::set<std::string> out;
    for (const Use& use : uses)
        if (use.file == file && use.material == material)
            out.insert(use.path);
    return out;
}

// Repainting changes the material itself, so every object drawn with it changes too; any use
// outside the allowed parts is a failure.
TEST(CustomisationMaterialsTest, RepaintedMaterialsAreDrawnOnTheirBusPartsAlone) {
    const Json fields = Customisation();
    ASSERT_TRUE(fields.is_object()) << "no CustomizationScript in the menu scene";
    const std::set<std::string> bodyParts{"Body", "Door", "FrontDoor", "MiddleDoor"};
    const std::map<std::string, std::set<std::string>> allowed{
        {"Bus1Mat", bodyParts}, {"Bus2Mat", bodyParts},
        {"Bus3Mat", bodyParts}, {"Bus3ChairesMat", {"Cushion", "Back"}},
        {"FlagMat", {"Flag"}},
    };
    std::set<std::string> names;
    for (const auto& [field, parts] : allowed)
        names.insert(fields.at(field).get<std::string>());
    // Two fields naming one material would shrink the set. The check comes first because such a
    // material would be held to two different lists of parts below.
    ASSERT_EQ(names.size(), allowed.size()) << "two customisation fields share one material";

    const std::vector<Use> uses = AllUses();
    for (const auto& [field, parts] : allowed) {
        const std::string material = fields.at(field).get<std::string>();
        SCOPED_TRACE(field + " = " + material);
        // Without this count a material that nothing uses would pass, since the loop would find no
        // part to object to.
        int drawn = 0;
        for (const Use& use : uses) {
            if (use.material != material)
                continue;
            ++drawn;
            EXPECT_TRUE(parts.contains(use.Object()))
                << use.file << ": " << use.path << " would be repainted too";
        }
        EXPECT_GT(drawn, 0) << "nothing shows this choice";
    }
}

TEST(CustomisationMaterialsTest, TheShowroomAndTheLevelShowEachBusInItsOwnPaint) {
    const Json fields = Customisation();
    ASSERT_TRUE(fields.is_object());
    const std::vector<Use> uses = AllUses();
    const std::string flag = fields.at("FlagMat").get<std::string>();
    const std::string seats = fields.at("Bus3ChairesMat").get<std::string>();
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE("bus " + n);
        const std::string body = fields.at("Bus" + n + "Mat").get<std::string>();
        const std::string prefab = LevelBusPrefab(k);
        ASSERT_FALSE(prefab.empty());
        const std::string file = prefab + ".json";
        // The body's paint may also be on the doors, so the path only has to be among the results;
        // the flag's material must be on exactly one object.
        EXPECT_THAT(PathsDrawnWith(uses, file, body), testing::Contains(prefab + "/Body"));
        EXPECT_THAT(PathsDrawnWith(uses, file, flag), testing::ElementsAre(prefab + "/Flag"));
        // For buses 1 and 2 the right side is true and no seat may use the trim; for bus 3 it is
        // false and at least one must.
        EXPECT_EQ(PathsDrawnWith(uses, file, seats).empty(), k != 3)
            << "only bus 3 has seats in its own trim";

        const std::string showroom = ShowroomBusPrefab(k);
        ASSERT_FALSE(showroom.empty());
        EXPECT_THAT(PathsDrawnWith(uses, showroom + ".json", body), testing::Contains(showroom + "/Body"));
        // The comparison runs one way only: the level's bus may have parts the showroom's lacks,
        // but not the reverse.
        for (const std::string& part : Paint(uses, showroom + ".json"))
            EXPECT_TRUE(Paint(uses, file).contains(part))
                << "the showroom's bus shows " << part << ", the level's does not";
    }
}

} // namespace
} // namespace bg::test
