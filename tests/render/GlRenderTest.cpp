// Drawing through a real GL context. Needs EGL (Mesa's surfaceless platform works without any
// display); skipped where there is none.
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderSources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiRect.h"
#include "tests/support/SceneTest.h"

#include <cmath>
#include <filesystem>

namespace bg::test {
namespace {

struct Rgb {
    int r, g, b;
};

// Draws the active scene into a 64 x 64 offscreen target and reads pixels back. The members depend
// on each other in declaration order: the device needs the context and the renderer holds the
// device, so destruction in reverse order keeps the context alive longest.
class GlRenderTest : public SceneTest {
protected:
    // A skip or a failed assertion returns from here early and the test body doesn't run, but
    // TearDown still does, so it must cope with members that were not set.
    void SetUp() override {
        std::string error;
        context = OffscreenContext::Create(OffscreenContext::Api::OpenGl33, error);
        if (!context)
            GTEST_SKIP() << "no offscreen GL: " << error;
        device = GlDevice::Create(&OffscreenContext::ProcAddress, error);
        ASSERT_TRUE(device) << error;
        renderer = std::make_unique<Renderer>(*device);
        ASSERT_TRUE(renderer->Init(error)) << error;
        ASSERT_TRUE(device->CreateTarget(kSize, kSize, target));
        Screen::Set({kSize, kSize});
    }
    void TearDown() override {
        // The device is null when SetUp skipped for want of a context.
        if (device)
            device->DeleteTarget(target);
        // The renderer was built on a reference to the device, so it has to go first.
        renderer.reset();
        device.reset();
        // The screen size is shared state that outlives the fixture, so it is put back for the
        // tests that follow.
        Screen::Set({1280, 720});
    }

    // The backdrop is plain blue, so a pixel no object covers is easy to tell from the red, green
    // and yellow things the tests draw.
    Camera& CameraLookingForward() {
        Camera& cam = Create("Camera").AddComponent<Camera>();
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = {0, 0, 1, 1};
        return cam;
    }
    // Unlit shading lets the tests predict a cube's colour without any light. Each cube gets a
    // material of its own, so changing one, as the spot light test does with its wall, leaves the
    // others alone.
    MeshRenderer& Cube(const std::string& name, Vector3 position, Color colour) {
        SceneObject& o = Create(name);
        o.GetTransform().SetLocalPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.material = std::make_shared<Material>(name);
        r.material->shader = ShaderKind::Unlit;
        r.material->color = colour;
        return r;
    }
    /// A yellow UI square of `size` pixels in the top-left corner.
    void YellowBadge(float size) {
        SceneObject& canvas = Create("Canvas");
        // With the reference resolution equal to the frame size, one canvas unit is one pixel.
        canvas.AddComponent<Canvas>().referenceResolution = {kSize, kSize};
        SceneObject& badge = Create("Badge", &canvas);
        UiRect& rect = badge.AddComponent<UiRect>();
        // Anchors and pivot at (0, 1) pin the badge's top-left corner to the canvas's, so it grows
        // right and down from there.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        rect.sizeDelta = {size, size};
        badge.AddComponent<Image>().color = {1, 1, 0, 1};
    }
    /// Pixel at (x, y) from the top-left of the last drawn frame.
    Rgb Pixel(int x, int y) {
        std::vector<std::uint8_t> px;
        device->BindFramebuffer(target.framebuffer);
        device->ReadPixels(kSize, kSize, px);
        // GL returns the bottom row first, so y is flipped. For (32, 4) the row is 64 - 1 - 4 = 59
        // and the index (59 * 64 + 32) * 4 = 15232, at 4 bytes a pixel.
        const std::size_t i = (static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    void Draw() { renderer->DrawFrame({&ActiveScene()}, kSize, kSize, target.framebuffer); }

    static constexpr int kSize = 64;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<Renderer> renderer;
    GlDevice::Target target;
};

// Compiles and links each listed program in a real context of each dialect, as only a driver can
// tell whether the sources are valid. The device is declared after its context in the loop, so it
// is destroyed while that context still exists.
TEST_F(GlRenderTest, EveryShaderCompilesAsGlsl330AndGlslEs300) {
    for (ShaderDialect dialect : {ShaderDialect::Gl33, ShaderDialect::Es30}) {
        std::string error;
        std::unique_ptr<OffscreenContext> ctx =
            OffscreenContext::Create(dialect == ShaderDialect::Es30 ? OffscreenContext::Api::OpenGlEs30
                                                                    : OffscreenContext::Api::OpenGl33,
                                     error);
        if (!ctx) {
            // A missing context counts as a failure here rather than a skip, but the other dialect
            // is still tried.
            ADD_FAILURE() << "no context for this dialect: " << error;
            continue;
        }
        auto dev = GlDevice::Create(&OffscreenContext::ProcAddress, error);
        ASSERT_TRUE(dev) << error;
        EXPECT_EQ(dev->IsEs(), dialect == ShaderDialect::Es30);
        for (ShaderProgram p :
             {ShaderProgram::Lit, ShaderProgram::LitTextured, ShaderProgram::LitSpotLights,
              ShaderProgram::LitTexturedSpotLights, ShaderProgram::Sky, ShaderProgram::Particles,
              ShaderProgram::Ui, ShaderProgram::UiText, ShaderProgram::UiColor, ShaderProgram::Stretch}) {
            const bool spotLit =
                p == ShaderProgram::LitSpotLights || p == ShaderProgram::LitTexturedSpotLights;
            // The light count is varied just for the spot-lit programs; the others are built once,
            // with a count of 1.
            for (int lights : spotLit ? std::vector{1, 2, 4, kMaxSpotLights} : std::vector{1}) {
                const ShaderSource src = GetShaderSource(p, dialect, lights);
                std::string log;
                const unsigned program = dev->CreateProgram(src.vertex, src.fragment, log);
                EXPECT_NE(program, 0u)
                    << "program " << static_cast<int>(p) << " for " << lights << ": " << log;
                dev->DeleteProgram(program);
            }
        }
    }
    // The contexts made in the loop took over as the current one. The fixture's own must be
    // current again before TearDown deletes the target and the renderer's objects.
    context->MakeCurrent();
}

TEST_F(GlRenderTest, CubesAppearWhereTheCameraSeesThem) {
    CameraLookingForward();
    const MeshRenderer& ahead = Cube("Ahead", {0, 0, 5}, {1, 0, 0, 1});
    Cube("Right", {2.5f, 0, 5}, {0, 1, 0, 1});
    const MeshRenderer& behind = Cube("Behind", {0, 0, -5}, {1, 1, 1, 1});
    EXPECT_FALSE(ahead.IsVisible()) << "not drawn yet";
    Draw();
    const Rgb centre = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g + centre.b, 60);
    const Rgb right = Pixel(kSize * 7 / 8, kSize / 2);
    EXPECT_GT(right.g, 200) << "+X is on the right of a camera looking along +Z";
    const Rgb corner = Pixel(2, 2);
    EXPECT_GT(corner.b, 200);
    EXPECT_LT(corner.r + corner.g, 60);
    EXPECT_GE(renderer->LastStats().culled, 1) << "the cube behind the camera is culled";
    EXPECT_TRUE(ahead.IsVisible());
    // Visibility is an outcome of drawing: the cube ahead was not visible before the frame and is
    // now, while the culled one stays invisible.
    EXPECT_FALSE(behind.IsVisible());
    EXPECT_TRUE(MeshRenderer::AnyVisible());
}

TEST_F(GlRenderTest, EachSpotLightMakesItsPoolAndSpareSlotsAddNothing) {
    const Camera& cam = CameraLookingForward();
    // Centred at 10.5 and 1 thick, the wall has its near face at z = 10, the distance used for the
    // pixel scale below.
    MeshRenderer& wall = Cube("Wall", {0, 0, 10.5f}, {0.5f, 0.5f, 0.5f, 1});
    wall.material->shader = ShaderKind::Lit;
    wall.GetTransform().SetLocalScale({20, 20, 1});
    Draw();
    // Taken before any light exists, as the baseline for the later frames. The pixel is 28 rows
    // above the centre, clear of the pools, which lie along the middle row.
    const Rgb unlit = Pixel(kSize / 2, 4);
    // Half the frame height divided by the half-height of the view at 10 m. A 60 degree field of
    // view, for example, would give 32 / (10 * 0.577), about 5.5 pixels a metre.
    const float pixelsPerMetre = kSize / 2 / (10 * std::tan(glm::radians(cam.fieldOfView / 2)));
    // lights in a row; spot-lit programs take 1, 2, 4 or 8, so 3 and 5 leave slots spare
    for (int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        std::vector<SceneObject*> spots;
        for (int i = 0; i < count; ++i) {
            // Spreads the lights evenly from -3.5 to 3.5: three stand 3.5 apart, five 1.75 apart.
            // A single light is handled apart, as count - 1 would make it 0 / 0.
            const float x =
                count == 1 ? 0.0f : -3.5f + 7.0f * static_cast<float>(i) / static_cast<float>(count - 1);
            spots.push_back(&Create("Spot"));
            spots.back()->GetTransform().SetLocalPosition({x, 0, 6}); // shining along +Z onto the wall
            Light& light = spots.back()->AddComponent<Light>();
            light.type = LightType::Spot;
            light.color = {1, 1, 1, 1};
            light.intensity = 2;
            light.range = 10;
            light.spotAngle = 30;
        }
        Draw();
        const Rgb above = Pixel(kSize / 2, 4);
        // A spare slot that added light would brighten this pixel too, so it has to stay within 2
        // of the baseline.
        EXPECT_NEAR(above.r, unlit.r, 2) << "outside every cone the wall is as without lights";
        EXPECT_NEAR(above.b, unlit.b, 2);
        for (const SceneObject* spot : spots) {
            const float x = spot->GetTransform().Position().x;
            // Turns the light's x into a column. At 5.5 pixels a metre, x = 1.75 is 9.6 pixels, so
            // the pool is sampled 10 columns right of the centre.
            const Rgb pool = Pixel(kSize / 2 + static_cast<int>(std::lround(x * pixelsPerMetre)), kSize / 2);
            EXPECT_GT(pool.r, unlit.r + 40) << "the pool of the light at x = " << x;
        }
        // The lights stay in the scene but inactive, so the next round is lit by its own lights
        // alone.
        for (SceneObject* spot : spots)
            spot->SetActive(false);
    }
}

TEST_F(GlRenderTest, DisabledRenderersAndCamerasDrawNothing) {
    Camera& cam = CameraLookingForward();
    Cube("Ahead", {0, 0, 5}, {1, 0, 0, 1});
    ActiveScene().Find("Ahead")->GetComponent<MeshRenderer>()->SetEnabled(false);
    Draw();
    EXPECT_GT(Pixel(kSize / 2, kSize / 2).b, 200);
    // The blue comes from the camera's background colour, so it must vanish along with the camera.
    cam.SetEnabled(false);
    Draw();
    const Rgb none = Pixel(kSize / 2, kSize / 2);
    EXPECT_LT(none.b, 60) << "with no live camera only the plain backdrop is drawn";
}

TEST_F(GlRenderTest, UiDrawsOverTheSceneInItsRect) {
    CameraLookingForward();
    Cube("Ahead", {0, 0, 3}, {1, 0, 0, 1});
    YellowBadge(16);
    Draw();
    const Rgb inBadge = Pixel(4, 4);
    EXPECT_GT(inBadge.r, 200);
    EXPECT_GT(inBadge.g, 200);
    EXPECT_LT(inBadge.b, 60);
    EXPECT_GT(Pixel(kSize / 2, kSize / 2).r, 200) << "the scene still shows outside the image";
}

TEST_F(GlRenderTest, AScaledDownSceneFillsTheFrameUnderSharpUi) {
    CameraLookingForward();
    Cube("Ahead", {0, 0, 3}, {1, 0, 0, 1});
    YellowBadge(17); // ends inside a scene pixel, 4 frame pixels wide
    // The scene is drawn at 16 x 16 and stretched, so one scene pixel covers 4 x 4 frame pixels.
    // Columns 16 to 19 share a scene pixel; a badge drawn into the small picture could not be
    // yellow at 16 and gone at 17.
    renderer->SetSceneScale(0.25f);
    Draw();
    EXPECT_GT(Pixel(kSize / 2, kSize / 2).r, 200) << "the cube, stretched from a 16 x 16 picture";
    EXPECT_GT(Pixel(kSize - 2, kSize - 2).b, 200) << "the backdrop reaches the far corner";
    EXPECT_GT(Pixel(16, 4).g, 200) << "the image's last column";
    EXPECT_LT(Pixel(17, 4).g, 60) << "the UI is drawn at full size, edge sharp";
}

TEST_F(GlRenderTest, HeadlessScreenshotWritesThePictureAsPng) {
    CameraLookingForward();
    Cube("Ahead", {0, 0, 5}, {1, 0, 0, 1});
    // The size differs from the fixture's 64 x 64 target, so the checks below show that the
    // picture has the size asked for here.
    auto rs = RenderSystem::CreateHeadless(engine, 160, 90);
    const std::string path = ::testing::TempDir() + "/headless-shot.png";
    ASSERT_TRUE(rs->Screenshot(path)) << rs->LastError();
    std::string error;
    auto png = Texture::LoadFile(path, "shot", error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->Width(), 160);
    EXPECT_EQ(png->Height(), 90);
    // The middle pixel, row 45 and column 80, at 4 bytes a pixel: (45 * 160 + 80) * 4 = 29120. Red
    // without blue means the cube was drawn and not just the backdrop.
    const std::uint8_t* centre = &png->Pixels()[(45 * 160 + 80) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 60);
    // The folder does not exist, so writing fails; the call must return false and leave the reason
    // in LastError.
    EXPECT_FALSE(rs->Screenshot("/no/such/folder/shot.png"));
    EXPECT_NE(rs->LastError().find("cannot write"), std::string::npos);
    std::filesystem::remove(path);
}

} // namespace
} // namespace bg::test
