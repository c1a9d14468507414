/*
 * Checks materials from three sides: sharing between renderers, named values, and loading from
 * JSON files. Renderers that are given the same named material share one object, until
 * InstanceMaterial gives a renderer a copy of its own, which DrawMaterial then returns. Much of
 * the checking compares pointers, since the question is which object is drawn with, not only what
 * it holds. The materials live in a table shared by the whole program and are looked up by name.
 */
#include "platform/core/Instantiate.h"
#include "platform/core/Registry.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderClasses.h"
#include "platform/ui/Textures.h"
#include "tests/support/SceneTest.h"

#include <filesystem>
#include <fstream>

namespace bg::test {
namespace {

class MaterialTest : public SceneTest {
protected:
    // The test framework constructs the fixture anew for each test, so each one begins with a new
    // TestPaint holding these values. Tests change it freely, and some compare against the values
    // set here.
    MaterialTest() {
        RegisterRenderClasses(Registry::Global());
        paint = std::make_shared<Material>("TestPaint");
        paint->color = {1, 0.8f, 0.2f, 1};
        paint->mainTexture = Textures::Find("Checker");
        Materials::Add(paint);
    }
    MeshRenderer& Renderer(const std::string& name) {
        MeshRenderer& r = Create(name).AddComponent<MeshRenderer>();
        r.material = Materials::Find("TestPaint");
        return r;
    }
    std::shared_ptr<Material> paint;
};

TEST_F(MaterialTest, SharedMaterialChangesShowOnEveryRenderer) {
    MeshRenderer& a = Renderer("A");
    MeshRenderer& b = Renderer("B");
    EXPECT_EQ(a.DrawMaterial(), b.DrawMaterial());
    // The change goes through the table, not through a renderer. Both renderers see it because
    // they hold the same object that Find returns.
    Materials::Find("TestPaint")->mainTexture = Textures::Find("Road");
    EXPECT_EQ(a.DrawMaterial()->mainTexture, Textures::Find("Road"));
    EXPECT_EQ(b.DrawMaterial()->mainTexture, Textures::Find("Road"));
}

TEST_F(MaterialTest, InstanceMaterialIsAPrivateCopyMadeOnce) {
    MeshRenderer& road = Renderer("Road");
    MeshRenderer& other = Renderer("Other");
    EXPECT_FALSE(road.HasInstanceMaterial());

    // The first call makes the copy, and from then on the renderer draws with it. Changes to the
    // copy must not reach the shared material or other renderers, as the checks on paint and other
    // show.
    Material& own = road.InstanceMaterial();
    own.mainTextureOffset = {0, 0.25f};
    own.color = {0, 0, 1, 1};
    EXPECT_EQ(&road.InstanceMaterial(), &own) << "later calls return the same copy";
    EXPECT_TRUE(road.HasInstanceMaterial());
    EXPECT_EQ(road.DrawMaterial().get(), &own);
    EXPECT_EQ(own.Name(), "TestPaint (Instance)");
    EXPECT_EQ(own.mainTexture, paint->mainTexture) << "the copy starts as the shared one was";

    EXPECT_EQ(paint->mainTextureOffset, Vector2(0));
    EXPECT_EQ(paint->color, (Color{1, 0.8f, 0.2f, 1}));
    EXPECT_EQ(other.DrawMaterial(), paint);

    // A renderer given another shared material later makes a fresh copy of that one.
    road.material = Materials::Find("Default");
    // Assigning a different shared material drops the old instance; the next InstanceMaterial call
    // copies the new one.
    EXPECT_FALSE(road.HasInstanceMaterial());
    EXPECT_EQ(road.InstanceMaterial().Name(), "Default (Instance)");
    EXPECT_EQ(Materials::Find("Default")->Name(), "Default");
}

TEST_F(MaterialTest, CopiesOfAnObjectGetTheirOwnInstances) {
    MeshRenderer& original = Renderer("Original");
    original.InstanceMaterial().mainTextureOffset = {0.5f, 0};
    SceneObject& copy = Instantiate(original.Owner());
    MeshRenderer& copied = *copy.GetComponent<MeshRenderer>();
    // Equal pointers: until it asks for an instance, the copied renderer draws with the
    // original's. Its own InstanceMaterial call must then make another copy, or the 0.75 set below
    // would overwrite the original's 0.5.
    EXPECT_EQ(copied.DrawMaterial(), original.DrawMaterial()) << "a copy draws as the original did";
    copied.InstanceMaterial().mainTextureOffset = {0.75f, 0};
    EXPECT_EQ(original.DrawMaterial()->mainTextureOffset, Vector2(0.5f, 0));
    EXPECT_EQ(copied.DrawMaterial()->mainTextureOffset, Vector2(0.75f, 0));
}

TEST_F(MaterialTest, NamedFloatsAndColours) {
    Material sky("Sky");
    EXPECT_FALSE(sky.HasFloat("_Rotation"));
    // The second argument is what comes back when the name was never set; reading does not need a
    // prior SetFloat.
    EXPECT_EQ(sky.GetFloat("_Rotation", 7), 7);
    sky.SetFloat("_Rotation", 90);
    sky.SetFloat("_Rotation", 120);
    EXPECT_EQ(sky.GetFloat("_Rotation"), 120);
    sky.SetColor("_HorizonColor", {0.1f, 0.2f, 0.3f, 1});
    EXPECT_EQ(sky.GetColor("_HorizonColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(sky.GetColor("_GroundColor", {1, 0, 0, 1}), (Color{1, 0, 0, 1}));
}

TEST_F(MaterialTest, MaterialFilesAreReadWholeOrNotAtAll) {
    const std::string path = ::testing::TempDir() + "/materials-test.json";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // LoadFile reads it. Opening it also empties the file of the previous case.
    auto write = [&](const std::string& text) { std::ofstream(path) << text; };

    write(R"({"TestGood": {"shader": "Sky", "color": "#336699", "texture": "CloudsDay", "offset": [0.5, 0],
                           "floats": {"_Rotation": 45}, "colors": {"_HorizonColor": [1, 1, 1]}}})");
    std::string error;
    ASSERT_TRUE(Materials::LoadFile(path, error)) << error;
    const auto good = Materials::Find("TestGood");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->shader, ShaderKind::Sky);
    EXPECT_EQ(good->mainTexture, Textures::Find("CloudsDay"));
    EXPECT_EQ(good->mainTextureOffset, Vector2(0.5f, 0));
    EXPECT_EQ(good->GetFloat("_Rotation"), 45);

    struct Case {
        const char* text;
        const char* message;
    };
    // In the first case TestA is valid and comes before the faulty TestB. It must still be absent
    // afterwards, so a file has to be checked to its end before any of its materials are added.
    const Case cases[] = {
        {R"({"TestA": {"color": "#ffffff"}, "TestB": {"colour": "#ffffff"}})",
         "material 'TestB': colour: one of shader"},
        {R"({"TestA": {"texture": "NoSuchTexture"}})",
         "material 'TestA': texture: the name of a known texture"},
        {R"({"TestA": {"shader": "Glass"}})",
         "material 'TestA': shader: one of Lit, Unlit, Sky, got 'Glass'"},
        {R"(["TestA"])", "an object of materials by name"},
        {R"({"TestA": )", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        // Cleared so that a message left from the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(Materials::LoadFile(path, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(Materials::Find("TestA")) << "nothing of a faulty file is kept";
    }
    std::filesystem::remove(path);
}

TEST_F(MaterialTest, ShippedMaterialsAllResolve) {
    for (const char* name : {"Road", "Grass", "BusPaint1", "SkyDay", "SkyOvercast", "Shadow"})
        EXPECT_TRUE(Materials::Find(name)) << name;
    EXPECT_EQ(Materials::Find("SkyDay")->shader, ShaderKind::Sky);
    EXPECT_TRUE(Materials::Find("Shadow")->IsTransparent());
}

} // namespace
} // namespace bg::test
