// The shipped demo scene loads through the scene loader with the render's assets.
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiClasses.h"

#include <gtest/gtest.h>

namespace bg::test {
namespace {

TEST(DemoSceneTest, LoadsWithEveryClassAndAssetResolved) {
    // Both class sets are registered before Build, because the scene uses UI components such as
    // Button as well as render ones.
    RegisterUiClasses(Registry::Global());
    RegisterRenderClasses(Registry::Global());
    SceneLoader loader(BUSGAME_ASSET_DIR);
    InstallRenderAssets(loader);
    SceneLoadError error;
    std::unique_ptr<Scene> scene = loader.Build("Demo", -1, error);
    ASSERT_TRUE(scene) << error.Describe();

    int renderers = 0;
    scene->Visit([&](SceneObject& o) {
        if (auto* r = o.GetComponent<MeshRenderer>()) {
            ++renderers;
            EXPECT_TRUE(r->material) << o.Path() << " names no material";
        }
        return true;
    });
    // A lower bound leaves room for the scene to change, and keeps the material check in the
    // visitor from passing on a scene without renderers.
    EXPECT_GT(renderers, 100);
    const SceneObject* start = scene->Find("Canvas/RoutePanel/StartButton");
    ASSERT_TRUE(start);
    const Button* button = start->GetComponent<Button>();
    ASSERT_TRUE(button);
    ASSERT_EQ(button->onClick.size(), 1u);
    // Compares identity, not name: the click target in the scene data must resolve to the very
    // object that the path finds.
    EXPECT_EQ(button->onClick[0].target.Get(), scene->Find("Checkpoint"));
    EXPECT_TRUE(scene->Find("Bus/Body"));
    EXPECT_TRUE(scene->Find("People/Passenger2/Hips/Torso/ArmR"));
}

TEST(DemoSceneTest, UnknownMaterialNamesFailTheLoad) {
    auto resolvers = RenderAssetResolvers();
    ASSERT_EQ(resolvers.size(), 2u);
    for (auto& [kind, resolve] : resolvers) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(resolve("NoSuchAsset"), nullptr);
    }
    // Known names must resolve too, or a resolver that returns null for everything would pass the
    // loop above. The order of the resolvers matters here, and the size check guards both indices.
    EXPECT_NE(resolvers[0].second("BusPaint1"), nullptr);
    EXPECT_NE(resolvers[1].second("Road"), nullptr);
}

} // namespace
} // namespace bg::test
