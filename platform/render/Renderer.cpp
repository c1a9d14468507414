/*
 * Draws a frame from a set of scenes: each DrawFrame sorts the drawable components into per-frame
 * lists, then draws the lists once for every camera in depth order, and the UI last. Within a
 * camera the order is clear, solid meshes, sky, see-through meshes, particles. Meshes that share a
 * material and a mesh are merged into instanced batches whose matrices go through pooled stream
 * buffers. Init must succeed before the first frame, because the plain lit program it builds is
 * the fallback for other lit variants. The pointers held in the lists stay valid only while the
 * scenes are left unchanged.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GpuAssets.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bg {
namespace {

// Spot-lit programs are built for these light counts; a frame's lights are padded to the next.
constexpr std::array<int, 4> kLightSlots = {1, 2, 4, kMaxSpotLights};
// Lit programs by variant: untextured then textured, each without spot lights and then for each
// of kLightSlots.
constexpr std::size_t kLitVariantsPerTexturing = 1 + kLightSlots.size();

// Index into m_lit, where lightSlots is FrameLights::lightSlots (0 for none). With four slot sizes
// each half has 5 entries, so textured with lightSlots 2 gives 5 + 2 = 7. LitProgram splits the
// index up again by the same rule, so the two must change together.
std::size_t LitVariant(bool textured, std::size_t lightSlots) {
    return (textured ? kLitVariantsPerTexturing : 0) + lightSlots;
}
constexpr Color kNoCameraColour{0.08f, 0.09f, 0.11f, 1};

// Positions in Program::uniforms. Build looks the locations up in the order of kLitNames, so a new
// entry must go at the same place in both lists or later values reach the wrong uniform.
enum LitUniform {
    kViewProjection,
    kColor,
    kUvTransform,
    kMainTexture,
    kUnlit,
    kGloss,
    kCameraPosition,
    kSunDirection,
    kSunColor,
    kAmbientSky,
    kAmbientGround,
    kFogColor,
    kFogRange,
    kLightPosition,
    kLightDirection,
    kLightColor,
};
const std::vector<const char*> kLitNames = {
    "u_viewProjection", "u_color",         "u_uvTransform",    "u_mainTexture",
    "u_unlit",          "u_gloss",         "u_cameraPosition", "u_sunDirection",
    "u_sunColor",       "u_ambientSky",    "u_ambientGround",  "u_fogColor",
    "u_fogRange",       "u_lightPosition", "u_lightDirection", "u_lightColor"};

// Same order as kSkyNames; the pairing is by position alone.
enum SkyUniform {
    kSkyInverse,
    kSkyBottom,
    kSkyZenith,
    kSkyHorizon,
    kSkySun,
    kSkySunColor,
    kSkyClouds,
    kSkyAmount,
    kSkyRotation,
    kSkyExposure
};
const std::vector<const char*> kSkyNames = {"u_inverseViewProjection",
                                            "u_bottom",
                                            "u_zenith",
                                            "u_horizon",
                                            "u_sunDirection",
                                            "u_sunColor",
                                            "u_clouds",
                                            "u_cloudAmount",
                                            "u_rotation",
                                            "u_exposure"};

// Same order as kParticleNames.
enum ParticleUniform {
    kParticleViewProjection,
    kParticleRight,
    kParticleUp,
    kParticleCamera,
    kParticleRound
};
const std::vector<const char*> kParticleNames = {"u_viewProjection", "u_cameraRight", "u_cameraUp",
                                                 "u_cameraPosition", "u_round"};

enum StretchUniform { kStretchSource, kStretchScale };
const std::vector<const char*> kStretchNames = {"u_source", "u_scale"};

Vector3 Rgb(Color c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}

// Frustum planes (inward normals) of a view-projection matrix.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    // GLM stores columns, so the transpose makes t[i] row i of the matrix. A point is inside when
    // -w <= x, y, z <= w in clip space, and each of those six conditions is one sum or difference
    // with row 3.
    const Matrix4 t = glm::transpose(m);
    std::array<Vector4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the length of the normal turns the plane equation into a distance in world
    // units, which SphereVisible needs in order to compare it with a radius.
    for (Vector4& plane : p)
        plane /= glm::length(Vector3(plane));
    return p;
}

// Errs towards drawing: a sphere is dropped only when it lies wholly behind one plane, so one just
// past a frustum corner may still pass. With radius 2, a centre 1.5 behind a plane is kept and one
// 2.5 behind is dropped.
bool SphereVisible(const std::array<Vector4, 6>& planes, Vector3 c, float r) {
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    return true;
}

constexpr float kGroundRadius = 40; // pieces this big (ground, roads) are drawn after the rest
constexpr float kMinPixels = 1.5f;  // bounding spheres smaller than this on screen are not drawn

} // namespace

// One mesh to draw, made by Gather and shared by all cameras of the frame. The lists and batches
// hold pointers into m_items, so nothing may be added to it once drawing starts.
struct Renderer::Item {
    MeshRenderer* source;
    const GpuAssets::Mesh* mesh;
    const Material* material;
    std::shared_ptr<Material> keep; // holds a material found by name for the frame
    Matrix4 world;
    Vector3 centre;
    float radius;
    // From the eye of the current camera: SelectVisible rewrites it for each one, so it means
    // nothing between cameras.
    float distance;
    Vector3 boxCentre, boxExtent; // world box
};

// Light, fog and sky values for the shaders. The defaults below apply when the scenes have no
// Environment or no directional light. DrawFrame fills the shared part, and WithNearestLights adds
// the spot and point lights to a copy for each camera.
struct Renderer::FrameLights {
    Vector3 sunDirection{0.35f, 0.85f, -0.4f};
    Vector3 sunColor{0.95f, 0.9f, 0.8f};
    Vector3 ambientSky{0.6f, 0.68f, 0.78f};
    Vector3 ambientGround{0.38f, 0.35f, 0.32f};
    // w is 1 with fog on and 0 with fog off.
    Vector4 fogColor{0.8f, 0.86f, 0.9f, 0};
    // Start distance, then 1 / (end - start).
    Vector2 fogRange{0, 0};
    const Material* sky = nullptr;
    int lightCount = 0;
    std::size_t lightSlots = 0; ///< index into kLightSlots plus one; 0 without spot or point lights
    /// As the shaders take them: w is 1 / range in lightPosition, 1 / (cos inner - cos outer) in
    /// lightColor.
    std::array<Vector4, kMaxSpotLights> lightPosition{};
    std::array<Vector4, kMaxSpotLights> lightDirection{};
    std::array<Vector4, kMaxSpotLights> lightColor{};
    // Size of the light arrays sent to the shader, padding included, so it can be larger than
    // lightCount.
    int SlotCount() const { return lightSlots ? kLightSlots[lightSlots - 1] : 0; }
};

struct Renderer::View {
    int x, y, width, height; // pixels
    Matrix4 viewProjection;
    Vector3 eye;
    PixelRect Pixels() const { return {x, y, x + width, y + height}; }
};

// A run of neighbouring items with one material and mesh, drawn by one instanced call, or by
// several when lights reach only part of the view. The first item stands for the whole run.
struct Renderer::Batch {
    const Item* first;
    // In bytes, from the start of the matrix buffer.
    std::size_t offset;
    int count;
    std::optional<PixelRect> spotLit; // where spot or point lights reach some instance
};

// The filter admits just the component types that Gather sorts into lists; a new drawable type has
// to be added in both places.
Renderer::Renderer(GlDevice& device)
    : m_device(device), m_drawn([](const Component& c) {
          return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const Camera*>(&c) ||
                 dynamic_cast<const Light*>(&c) || dynamic_cast<const ParticleEffect*>(&c) ||
                 dynamic_cast<const Environment*>(&c);
      }),
      m_assets(std::make_unique<GpuAssets>(device)), m_ui(std::make_unique<UiPainter>(device, *m_assets)) {}

Renderer::~Renderer() {
    // The painter was built with a reference to the assets and the device, so it goes while both
    // still exist.
    m_ui.reset();
    for (const Program& p : m_lit)
        m_device.DeleteProgram(p.id);
    m_device.DeleteProgram(m_sky.id);
    m_device.DeleteProgram(m_particles.id);
    m_device.DeleteProgram(m_stretch.id);
    for (unsigned b : m_streamBuffers)
        m_device.DeleteBuffer(b);
    m_device.DeleteGeometry(m_particleQuad);
    m_device.DeleteTarget(m_sceneTarget);
}

// Values outside 0.25 to 1 are pulled in, so the scene is never drawn larger than the window. At
// 0.5 a 1920 x 1080 window gets a 960 x 540 scene from the next DrawFrame on.
void Renderer::SetSceneScale(float scale) {
    m_sceneScale = std::clamp(scale, 0.25f, 1.0f);
}

// Keeps the target from frame to frame and makes a new one only when the size changes. On false
// DrawFrame draws the scene straight into the window's framebuffer at full size.
bool Renderer::SceneTarget(int width, int height) {
    if (m_sceneTarget.framebuffer && m_sceneTarget.width == width && m_sceneTarget.height == height)
        return true;
    m_device.DeleteTarget(m_sceneTarget);
    return m_device.CreateTarget(width, height, m_sceneTarget);
}

// Compiles one program and looks up its uniforms. On failure the id stays 0, the uniform list
// stays empty and error holds the log. Locations are appended, so a Program must be built
// successfully no more than once.
bool Renderer::Build(Program& program, ShaderProgram which, const std::vector<const char*>& names,
                     std::string& error, int spotLights) {
    const ShaderSource src =
        GetShaderSource(which, m_device.IsEs() ? ShaderDialect::Es30 : ShaderDialect::Gl33, spotLights);
    std::string log;
    program.id = m_device.CreateProgram(src.vertex, src.fragment, log);
    if (!program.id) {
        error = "shader " + std::to_string(static_cast<int>(which)) + ": " + log;
        return false;
    }
    for (const char* n : names)
        program.uniforms.push_back(m_device.UniformLocation(program.id, n));
    return true;
}

// Stops at the first failure. Only what nearly any frame needs is built here; the other lit
// variants and the stretch program are compiled when first asked for.
bool Renderer::Init(std::string& error) {
    if (!Build(m_lit[LitVariant(false, 0)], ShaderProgram::Lit, kLitNames, error) ||
        !Build(m_sky, ShaderProgram::Sky, kSkyNames, error) ||
        !Build(m_particles, ShaderProgram::Particles, kParticleNames, error) || !m_ui->Init(error))
        return false;
    m_particleQuad = m_device.CreateParticleQuad();
    return true;
}

// Gives the program for a LitVariant index, compiling it on first use. Index 7 is past the first
// 5, so textured, and 7 % 5 = 2 picks kLightSlots[1], which is two lights. The fallback has the
// same uniform order, so callers need not know which one they got.
Renderer::Program& Renderer::LitProgram(std::size_t variant) {
    static_assert(std::tuple_size_v<decltype(m_lit)> == 2 * kLitVariantsPerTexturing);
    Program& program = m_lit[variant];
    if (!program.id && !program.failed) {
        const bool textured = variant >= kLitVariantsPerTexturing;
        const std::size_t slots = variant % kLitVariantsPerTexturing;
        const ShaderProgram which =
            slots ? (textured ? ShaderProgram::LitTexturedSpotLights : ShaderProgram::LitSpotLights)
                  : (textured ? ShaderProgram::LitTextured : ShaderProgram::Lit);
        std::string error;
        // The flag is remembered so that a variant that does not compile is tried and logged once,
        // not on every draw.
        program.failed = !Build(program, which, kLitNames, error, slots ? kLightSlots[slots - 1] : 1);
        if (program.failed)
            Log::Warning("render: {}; drawing with the plain lit shader instead", error);
    }
    // The plain variant is built by Init.
    return program.id ? program : m_lit[LitVariant(false, 0)];
}

// Hands out a different buffer on each call within a frame, so an upload never overwrites data
// that earlier draws of the frame still read. DrawFrame sets m_nextStream back to 0, and the pool
// grows only to the largest number used in one frame.
unsigned Renderer::StreamBuffer() {
    if (m_nextStream == m_streamBuffers.size())
        m_streamBuffers.push_back(m_device.CreateBuffer());
    return m_streamBuffers[m_nextStream++];
}

void Renderer::Gather(const std::vector<Scene*>& scenes) {
    m_items.clear();
    m_cameras.clear();
    m_lights.clear();
    m_effects.clear();
    m_environment = nullptr;
    for (Component* c : m_drawn.Of(scenes)) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            std::shared_ptr<Material> material = r->DrawMaterial();
            // The sky is drawn by DrawSky from the environment's material, so a mesh that carries
            // a sky material is left out.
            if (!material || material->shader == ShaderKind::Sky)
                continue;
            const GpuAssets::Mesh& mesh = m_assets->MeshFor(r->Params());
            const Matrix4 world = r->GetTransform().LocalToWorld();
            // The length of each matrix column is the scale along that axis. The largest one
            // scales the radius, so the sphere still holds the mesh under uneven scale: radius 1
            // with scale (2, 1, 1) becomes 2.
            const Vector3 scale(glm::length(Vector3(world[0])), glm::length(Vector3(world[1])),
                                glm::length(Vector3(world[2])));
            const float radius = mesh.boundsRadius * std::max({scale.x, scale.y, scale.z});
            const Vector3 centre = Vector3(world * Vector4(mesh.boundsCenter, 1));
            const glm::mat3 axes(world);
            // Half size of the axis-aligned world box around the turned mesh box: the absolute
            // axes, each weighted by its half size, add up. A box of half size 1 turned 45 degrees
            // about y reaches about 1.41 along x and z. LitPixels uses it for ground-sized pieces.
            const Vector3 extent = glm::abs(axes[0]) * mesh.boundsExtent.x +
                                   glm::abs(axes[1]) * mesh.boundsExtent.y +
                                   glm::abs(axes[2]) * mesh.boundsExtent.z;
            m_items.push_back({r, &mesh, material.get(), material, world, centre, radius, 0, centre, extent});
        } else if (const auto* cam = dynamic_cast<const Camera*>(c)) {
            m_cameras.push_back(cam);
        } else if (const auto* light = dynamic_cast<const Light*>(c)) {
            m_lights.push_back(light);
        } else if (const auto* fx = dynamic_cast<const ParticleEffect*>(c)) {
            m_effects.push_back(fx);
        } else if (const auto* env = dynamic_cast<const Environment*>(c); env && !m_environment) {
            m_environment = env;
        }
    }
    // Lower depth draws first and higher depth over it. The stable sort keeps cameras of equal
    // depth in the order they were gathered, so they do not swap between frames.
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Renderer::DrawFrame(const std::vector<Scene*>& scenes, int width, int height, unsigned framebuffer) {
    m_stats = {};
    m_nextStream = 0;
    Gather(scenes);
    FrameLights lights;
    if (const Environment* env = m_environment) {
        lights.ambientSky = Rgb(env->ambientSky);
        lights.ambientGround = Rgb(env->ambientGround);
        lights.fogColor = {Rgb(env->fogColor), env->fog ? 1.0f : 0.0f};
        // The reciprocal saves the shader a division: fog from 50 to 250 gives 1 / 200 = 0.005.
        // The lower limit avoids dividing by zero when start and end are equal.
        lights.fogRange = {env->fogStart, 1.0f / std::max(env->fogEnd - env->fogStart, 1e-3f)};
        lights.sky = env->skyMaterial && env->skyMaterial->shader == ShaderKind::Sky ? env->skyMaterial.get()
                                                                                     : nullptr;
    }
    // Only the first directional light counts, as the sun. Its forward axis is the way the light
    // travels, so the minus sign makes sunDirection point towards the sun.
    for (const Light* l : m_lights)
        if (l->type == LightType::Directional) {
            lights.sunDirection = -l->GetTransform().Forward();
            lights.sunColor = Rgb(l->color, l->intensity);
            break;
        }

    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * m_sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * m_sceneScale)));
    // The extra target is asked for only when the scene is smaller than the window in some
    // direction, so at scale 1 there is no second pass.
    const bool scaled = (sceneWidth < width || sceneHeight < height) && SceneTarget(sceneWidth, sceneHeight);
    m_device.BindFramebuffer(scaled ? m_sceneTarget.framebuffer : framebuffer);
    if (m_cameras.empty()) {
        m_device.Viewport(0, 0, width, height);
        m_device.Clear(&kNoCameraColour, true);
    }
    for (const Camera* camera : m_cameras)
        DrawCamera(*camera, scaled ? sceneWidth : width, scaled ? sceneHeight : height, lights);
    if (scaled)
        StretchScene(framebuffer, width, height);
    // Comes after the stretch and takes the full window size, so text and panels keep their
    // sharpness at any scene scale.
    m_ui->Draw(UiLayout::Build(scenes), width, height);
    m_stats.drawCalls += m_ui->LastDrawCalls();
}

// Brings the scaled scene up to the window's size. It reads m_sceneTarget, so SceneTarget must
// have succeeded in this frame. If the program does not compile, this and all later frames use a
// plain blit.
void Renderer::StretchScene(unsigned framebuffer, int width, int height) {
    if (!m_stretch.id && !m_stretch.failed) {
        std::string error;
        m_stretch.failed = !Build(m_stretch, ShaderProgram::Stretch, kStretchNames, error);
        if (m_stretch.failed)
            Log::Warning("render: {}; blitting the scaled scene instead", error);
    }
    if (m_stretch.failed) {
        m_device.Blit(m_sceneTarget, framebuffer, width, height);
        return;
    }
    m_device.BindFramebuffer(framebuffer);
    m_device.Viewport(0, 0, width, height);
    m_device.SetDepth(false, false);
    m_device.SetCulling(false);
    m_device.SetBlend(BlendMode::Off);
    m_device.UseProgram(m_stretch.id);
    m_device.SetInt(m_stretch.uniforms[kStretchSource], 0);
    // Share of the window size that the scene has, per axis: 960 / 1920 = 0.5.
    m_device.SetVec2(m_stretch.uniforms[kStretchScale],
                     {static_cast<float>(m_sceneTarget.width) / static_cast<float>(width),
                      static_cast<float>(m_sceneTarget.height) / static_cast<float>(height)});
    m_device.BindTexture(0, m_sceneTarget.colour);
    m_device.DrawProcedural(6);
    ++m_stats.drawCalls;
    // Turns back on the depth and culling state switched off above for the drawing that follows.
    m_device.SetDepth(true, true);
    m_device.SetCulling(true);
}

// Draws over whatever is in the bound framebuffer. DrawFrame clears the statistics, so these draw
// calls are counted with the frame only when this runs after it.
void Renderer::DrawPanels(const std::vector<UiPanel>& panels, int width, int height) {
    if (panels.empty())
        return;
    m_ui->DrawPanels(panels, width, height);
    m_stats.drawCalls += m_ui->LastDrawCalls();
}

// viewportRect holds x, y, width and height as shares of the target. On 1280 x 720, (0.5, 0, 0.5,
// 1) gives x 640 and a size of 640 x 720. Width and height are at least 1 pixel, so the aspect
// ratio never divides by zero.
Renderer::View Renderer::ViewOf(const Camera& camera, int width, int height) {
    const Vector4 r = glm::clamp(camera.viewportRect, Vector4(0), Vector4(1));
    View view{};
    view.x = static_cast<int>(r.x * static_cast<float>(width));
    view.y = static_cast<int>(r.y * static_cast<float>(height));
    view.width = std::max(1, static_cast<int>(r.z * static_cast<float>(width)));
    view.height = std::max(1, static_cast<int>(r.w * static_cast<float>(height)));
    view.viewProjection =
        camera.ProjectionMatrix(static_cast<float>(view.width) / static_cast<float>(view.height)) *
        camera.ViewMatrix();
    view.eye = camera.GetTransform().Position();
    return view;
}

void Renderer::DrawCamera(const Camera& camera, int width, int height, const FrameLights& frameLights) {
    const View view = ViewOf(camera, width, height);
    m_device.Viewport(view.x, view.y, view.width, view.height);
    ClearView(camera, view, frameLights);
    const FrameLights lights = WithNearestLights(frameLights, view.eye);
    std::vector<Item*> opaque, transparent;
    SelectVisible(camera, view, opaque, transparent);

    m_device.SetCulling(true);
    m_device.SetDepth(true, true);
    m_device.SetBlend(BlendMode::Off);
    // Solid meshes come before the sky so that the depth test throws away sky pixels behind them.
    DrawMeshes(opaque, view, lights, false);
    if (camera.clearFlags == CameraClear::Skybox && lights.sky)
        DrawSky(view.viewProjection, camera.GetTransform(), lights);
    // See-through surfaces are tested against depth but do not write it, or a near one would hide
    // others drawn after it. Set after DrawSky, which turns depth writes back on.
    m_device.SetDepth(true, false);
    m_device.SetBlend(BlendMode::Alpha);
    DrawMeshes(transparent, view, lights, true);
    DrawParticles(view.viewProjection, camera);
    // A depth clear has no effect while depth writes are off, so they must be on again before the
    // next camera's ClearView.
    m_device.SetDepth(true, true);
    m_device.SetBlend(BlendMode::Off);
}

void Renderer::ClearView(const Camera& camera, const View& view, const FrameLights& lights) {
    // A GL clear ignores the viewport. The scissor keeps it inside this camera's rectangle, so a
    // split-screen or inset camera does not wipe the others.
    m_device.SetScissor(true, view.x, view.y, view.width, view.height);
    const Color horizon = SkyHorizon(lights);
    switch (camera.clearFlags) {
    // The horizon colour fills what the sky pass leaves uncovered, and the whole background when
    // there is no sky material.
    case CameraClear::Skybox:
        m_device.Clear(&horizon, true);
        break;
    case CameraClear::SolidColor:
        m_device.Clear(&camera.backgroundColor, true);
        break;
    case CameraClear::DepthOnly:
        m_device.Clear(nullptr, true);
        break;
    case CameraClear::Nothing:
        break;
    }
    m_device.SetScissor(false);
}

// Works on a copy, so each camera picks its own lights by distance from its eye. When there are
// more than kMaxSpotLights, the farthest are dropped.
Renderer::FrameLights Renderer::WithNearestLights(const FrameLights& frameLights, Vector3 eye) const {
    FrameLights lights = frameLights;
    std::vector<const Light*> near;
    for (const Light* l : m_lights)
        if (l->type != LightType::Directional)
            near.push_back(l);
    std::sort(near.begin(), near.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->GetTransform().Position() - eye) <
               glm::length(b->GetTransform().Position() - eye);
    });
    for (const Light* l : near) {
        if (lights.lightCount == kMaxSpotLights)
            break;
        const auto i = static_cast<std::size_t>(lights.lightCount++);
        const Transform& t = l->GetTransform();
        const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f)) * 0.5f;
        const bool spot = l->type == LightType::Spot;
        // Cosines of the cone: full brightness inside 70% of the half angle, none past the edge. A
        // 60 degree spot has outer cos 30 = 0.866 and inner cos 21 = 0.934, so lightColor.w is
        // about 14.8. A point light takes -2 and -1.5, below any cosine, so every direction counts
        // as inside.
        const float outer = spot ? std::cos(half) : -2.0f, inner = spot ? std::cos(half * 0.7f) : -1.5f;
        lights.lightPosition[i] = {t.Position(), 1 / std::max(l->range, 0.01f)};
        lights.lightDirection[i] = {t.Forward(), outer};
        lights.lightColor[i] = {Rgb(l->color, l->intensity), 1 / std::max(inner - outer, 1e-4f)};
    }
    if (lights.lightCount == 0)
        return lights;
    // Finds the smallest slot count that holds the lights; it cannot run off the end, as the last
    // entry is kMaxSpotLights. Three lights stop at index 2 (four slots), lightSlots becomes 3 and
    // one slot is padded below.
    while (kLightSlots[lights.lightSlots] < lights.lightCount)
        ++lights.lightSlots;
    ++lights.lightSlots;
    // The slots past the last light hold lights of no colour, which add nothing.
    for (auto i = static_cast<std::size_t>(lights.lightCount);
         i < static_cast<std::size_t>(lights.SlotCount()); ++i) {
        lights.lightPosition[i] = {0, 0, 0, 1};
        lights.lightDirection[i] = {0, 0, 1, -2};
        lights.lightColor[i] = {0, 0, 0, 2};
    }
    return lights;
}

// Splits the items this camera can see into solid and see-through lists, each in drawing order.
// The culled count adds up over cameras, so one item can count several times in a frame.
void Renderer::SelectVisible(const Camera& camera, const View& view, std::vector<Item*>& opaque,
                             std::vector<Item*>& transparent) {
    const std::array<Vector4, 6> planes = FrustumPlanes(view.viewProjection);
    // Pixels per metre at unit distance: things smaller than a pixel are left out.
    const float pixelsPerRadian =
        static_cast<float>(view.height) /
        (2 * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2));
    for (Item& item : m_items) {
        item.distance = glm::length(item.centre - view.eye);
        // Both sides are multiplied out, so a distance of 0 needs no special case. With 720 pixels
        // and a 60 degree view there are about 624 pixels per radian: a radius of 0.1 gives 62,
        // dropped at distance 50 (limit 75) but kept at 40 (limit 60).
        const bool tiny = item.radius * pixelsPerRadian < item.distance * kMinPixels;
        if (tiny || !SphereVisible(planes, item.centre, item.radius)) {
            ++m_stats.culled;
            continue;
        }
        item.source->MarkDrawn();
        (item.material->IsTransparent() ? transparent : opaque).push_back(&item);
    }
    SortFrontToBack(opaque);
    // Farthest first, because alpha blending needs what lies behind to be drawn already. Only
    // neighbours in this order can share a batch.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item* a, const Item* b) { return a->distance > b->distance; });
}

void Renderer::SortFrontToBack(std::vector<Item*>& items) {
    // Groups of one material and mesh stay together for instancing; the nearest group goes first so
    // hidden pixels fail the depth test before shading, and ground-sized pieces go last.
    std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        // Pointer order has no meaning of its own; it only brings equal materials together, then
        // equal meshes.
        if (a->material != b->material)
            return a->material < b->material;
        if (a->mesh != b->mesh)
            return a->mesh < b->mesh;
        return a->distance < b->distance;
    });
    struct Group {
        std::size_t first, count;
        float key;
    };
    std::vector<Group> groups;
    // Within a run the items are sorted by distance, so the first is the nearest and its distance
    // stands for the group.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (groups.empty() || items[i]->material != items[groups.back().first]->material ||
            items[i]->mesh != items[groups.back().first]->mesh) {
            // Ground pieces lie on one another: the smaller (roads, pavements) before the ground.
            const bool ground = items[i]->radius > kGroundRadius;
            groups.push_back({i, 0, ground ? 1e9f + items[i]->radius : items[i]->distance});
        }
        ++groups.back().count;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.key < b.key; });
    std::vector<Item*> ordered;
    ordered.reserve(items.size());
    for (const Group& g : groups)
        ordered.insert(ordered.end(), items.begin() + static_cast<std::ptrdiff_t>(g.first),
                       items.begin() + static_cast<std::ptrdiff_t>(g.first + g.count));
    items = std::move(ordered);
}

// The part of the view where spot or point lights can touch the item, or nothing when none reaches
// it. Only the real lights are looked at, not the padding.
std::optional<PixelRect> Renderer::LitPixels(const Item& item, const View& view,
                                             const FrameLights& lights) const {
    std::optional<PixelRect> lit;
    for (std::size_t i = 0; i < static_cast<std::size_t>(lights.lightCount); ++i) {
        const Vector4& l = lights.lightPosition[i];
        // 1 / l.w gives the range back. Item sphere and light sphere must overlap: with radius 1
        // and range 10, a distance of 11 is already out of reach.
        if (glm::length(item.centre - Vector3(l)) >= item.radius + 1 / l.w)
            continue;
        // Ground-sized pieces reach far past a light's pool: only the pixels around the pool need
        // the light. Smaller pieces are taken whole, which costs less to find out.
        if (item.radius <= kGroundRadius)
            return view.Pixels();
        const Vector4& d = lights.lightDirection[i];
        const std::optional<PixelRect> r =
            LightReach(Vector3(l), Vector3(d), 1 / l.w, d.w)
                .OnScreen(item.boxCentre, item.boxExtent, view.viewProjection, view.Pixels());
        if (r)
            lit = lit ? lit->Union(*r) : *r;
    }
    return lit;
}

// Merges neighbouring items into m_batches and uploads their matrices in the same order, so a
// batch is a byte offset and a count in one buffer. The order of items decides how much can merge.
// The returned buffer belongs to this pass.
unsigned Renderer::BuildBatches(const std::vector<Item*>& items, const View& view,
                                const FrameLights& lights) {
    m_batches.clear();
    m_matrices.clear();
    for (const Item* item : items) {
        if (m_batches.empty() || m_batches.back().first->material != item->material ||
            m_batches.back().first->mesh != item->mesh)
            m_batches.push_back({item, m_matrices.size() * sizeof(Matrix4), 0, std::nullopt});
        m_matrices.push_back(item->world);
        Batch& batch = m_batches.back();
        ++batch.count;
        // Once the lit area is the whole view no further item can widen it, so the light tests are
        // skipped. Otherwise the batch keeps one rectangle around the areas of all its instances.
        if (!batch.spotLit || *batch.spotLit != view.Pixels())
            if (const std::optional<PixelRect> lit = LitPixels(*item, view, lights))
                batch.spotLit = batch.spotLit ? batch.spotLit->Union(*lit) : *lit;
    }
    const unsigned instances = StreamBuffer();
    m_device.Upload(instances, m_matrices.data(), m_matrices.size() * sizeof(Matrix4));
    return instances;
}

void Renderer::DrawMeshes(const std::vector<Item*>& items, const View& view, const FrameLights& lights,
                          bool transparent) {
    if (items.empty())
        return;
    const unsigned instances = BuildBatches(items, view, lights);
    // A new pass number makes each lit program take the view and light values again on its first
    // use in this pass, as they differ between cameras.
    ++m_pass;
    // Blended blobs (shadows, glass) are seen from both sides.
    m_device.SetCulling(!transparent);
    const Program* current = nullptr;
    const Material* bound = nullptr;
    auto draw = [&](const Batch& b, bool spotLit) {
        const Material* m = b.first->material;
        Program& program = LitProgram(LitVariant(m->mainTexture != nullptr, spotLit ? lights.lightSlots : 0));
        // GL keeps uniform values per program, so after a switch the material has to be set again
        // even if it is the same one.
        if (&program != current) {
            current = &program;
            bound = nullptr;
            UseLitProgram(program, view, lights);
        }
        if (m != bound) {
            bound = m;
            SetMaterial(program, *m);
        }
        m_device.DrawMeshInstances(b.first->mesh->geometry, instances, b.offset, b.count);
        ++m_stats.drawCalls;
        // No flushes as the frame goes: each starts a new llvmpipe scene, and the scenes it makes
        // are kept for the context's life, so resident memory climbed through a whole level.
    };
    const PixelRect all = view.Pixels();
    for (const Batch& b : m_batches) {
        if (!b.spotLit || *b.spotLit == all) {
            draw(b, b.spotLit.has_value());
            continue;
        }
        // The spot-lit program only where the lights reach, the plain one in the bands around.
        const PixelRect& lit = *b.spotLit;
        // The lit rectangle and four bands: full width below and above, then left and right of it.
        // In a 100 x 100 view with lit (30, 40) to (60, 70), these are rows 0-40, rows 70-100, and
        // columns 0-30 and 60-100 of rows 40-70. They do not overlap, so a blended batch is not
        // blended twice on a pixel; empty bands are skipped.
        const std::array<PixelRect, 5> parts = {
            lit, PixelRect{all.x0, all.y0, all.x1, lit.y0}, PixelRect{all.x0, lit.y1, all.x1, all.y1},
            PixelRect{all.x0, lit.y0, lit.x0, lit.y1}, PixelRect{lit.x1, lit.y0, all.x1, lit.y1}};
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!parts[i].Empty()) {
                m_device.SetScissor(true, parts[i].x0, parts[i].y0, parts[i].x1 - parts[i].x0,
                                    parts[i].y1 - parts[i].y0);
                draw(b, i == 0);
            }
        m_device.SetScissor(false);
    }
}

void Renderer::UseLitProgram(Program& program, const View& view, const FrameLights& lights) {
    m_device.UseProgram(program.id);
    // Values set earlier in this pass are still held by the program, so switching between the lit
    // and plain variants costs no more than the bind.
    if (program.pass == m_pass)
        return;
    program.pass = m_pass;
    const std::vector<int>& u = program.uniforms;
    m_device.SetMat4(u[kViewProjection], view.viewProjection);
    m_device.SetVec3(u[kCameraPosition], view.eye);
    m_device.SetVec3(u[kSunDirection], glm::normalize(lights.sunDirection));
    m_device.SetVec3(u[kSunColor], lights.sunColor);
    m_device.SetVec3(u[kAmbientSky], lights.ambientSky);
    m_device.SetVec3(u[kAmbientGround], lights.ambientGround);
    m_device.SetVec4(u[kFogColor], lights.fogColor);
    m_device.SetVec2(u[kFogRange], lights.fogRange);
    m_device.SetInt(u[kMainTexture], 0);
    m_device.SetVec4Array(u[kLightPosition], lights.lightPosition.data(), lights.SlotCount());
    m_device.SetVec4Array(u[kLightDirection], lights.lightDirection.data(), lights.SlotCount());
    m_device.SetVec4Array(u[kLightColor], lights.lightColor.data(), lights.SlotCount());
}

// Sets only what differs between materials; the program must already be in use. Texture unit 0
// matches the u_mainTexture value given by UseLitProgram.
void Renderer::SetMaterial(const Program& program, const Material& m) {
    const std::vector<int>& u = program.uniforms;
    m_device.SetVec4(u[kColor], {m.color.r, m.color.g, m.color.b, m.color.a});
    m_device.SetVec4(u[kUvTransform], {m.mainTextureScale, m.mainTextureOffset});
    m_device.SetFloat(u[kUnlit], m.shader == ShaderKind::Unlit ? 1.0f : 0.0f);
    m_device.SetFloat(u[kGloss], m.GetFloat("_Glossiness", 0));
    if (m.mainTexture)
        m_device.BindTexture(0, m_assets->TextureFor(m.mainTexture));
}

namespace {

// The lowest point (NDC y) of the horizon across the view, a little below it; -1 when the view
// looks so far up or down that the horizon is no line across it.
float HorizonBottom(const Matrix4& viewProjection, const Transform& eye) {
    Vector3 forward = eye.Forward();
    forward.y = 0;
    // The length is the cosine of the pitch, so this is reached at about 87 degrees up or down,
    // where the flattened direction is too short to normalise well.
    if (glm::length(forward) < 0.05f)
        return -1;
    forward = glm::normalize(forward);
    const Vector3 right(forward.z, 0, -forward.x);
    float lowest = 1;
    // Takes 17 level directions from -80 to 80 degrees around the view, since a rolled camera has
    // its horizon lower on one side. With w = 0 they are points at infinity, so the eye's position
    // drops out. A level camera gets 0 for all of them and returns -0.05.
    for (int i = -8; i <= 8; ++i) {
        const float a = glm::radians(10.0f * static_cast<float>(i));
        const Vector4 clip = viewProjection * Vector4(forward * std::cos(a) + right * std::sin(a), 0);
        // Directions beside or behind the camera have no usable projection.
        if (clip.w > 1e-4f)
            lowest = std::min(lowest, clip.y / clip.w);
    }
    return std::clamp(lowest - 0.05f, -1.0f, 1.0f);
}

} // namespace

// Used by both ClearView and DrawSky, so the cleared background and the sky's lower edge have the
// same colour. Falls back to the fog colour without a sky material or without its own horizon
// colour.
Color Renderer::SkyHorizon(const FrameLights& lights) {
    const Color fog{lights.fogColor.x, lights.fogColor.y, lights.fogColor.z, 1};
    return lights.sky ? lights.sky->GetColor("_HorizonColor", fog) : fog;
}

// lights.sky must be set, which DrawCamera checks. Depth is tested but not written, so solid
// meshes already drawn stay in front.
void Renderer::DrawSky(const Matrix4& viewProjection, const Transform& eye, const FrameLights& lights) {
    const float bottom = HorizonBottom(viewProjection, eye);
    if (bottom >= 1)
        return;
    const Material& sky = *lights.sky;
    const std::vector<int>& u = m_sky.uniforms;
    const float rotation = glm::radians(sky.GetFloat("_Rotation", 0));
    m_device.SetDepth(true, false);
    m_device.SetCulling(false);
    m_device.UseProgram(m_sky.id);
    m_device.SetMat4(u[kSkyInverse], glm::inverse(viewProjection));
    m_device.SetFloat(u[kSkyBottom], bottom);
    m_device.SetVec3(u[kSkyZenith], Rgb(sky.color));
    m_device.SetVec3(u[kSkyHorizon], Rgb(SkyHorizon(lights)));
    m_device.SetVec3(u[kSkySun], glm::normalize(lights.sunDirection));
    m_device.SetVec3(u[kSkySunColor], lights.sunColor);
    m_device.SetInt(u[kSkyClouds], 0);
    // Without a cloud texture the amount is 0 whatever the material asks for.
    m_device.SetFloat(u[kSkyAmount], sky.mainTexture ? sky.GetFloat("_CloudAmount", 1) : 0.0f);
    // Cosine and sine are worked out once here instead of per pixel; 90 degrees gives (0, 1).
    m_device.SetVec2(u[kSkyRotation], {std::cos(rotation), std::sin(rotation)});
    m_device.SetFloat(u[kSkyExposure], sky.GetFloat("_Exposure", 1));
    m_device.BindTexture(0, m_assets->TextureFor(sky.mainTexture));
    m_device.DrawProcedural(6);
    ++m_stats.drawCalls;
    m_device.SetDepth(true, true);
    m_device.SetCulling(true);
}

// Packs the particles of all effects into one upload and draws one run per effect, since blending
// and shape differ between effects. Effects without particles make no run, and with no runs no
// buffer is taken.
void Renderer::DrawParticles(const Matrix4& viewProjection, const Camera& camera) {
    struct Run {
        const ParticleEffect* effect;
        std::size_t offset;
        int count;
    };
    std::vector<Run> runs;
    m_particleData.clear();
    for (const ParticleEffect* fx : m_effects) {
        if (fx->Particles().empty())
            continue;
        runs.push_back({fx, m_particleData.size() * sizeof(ParticleInstance), 0});
        for (const ParticleEffect::Particle& p : fx->Particles()) {
            // Share of the lifetime gone, used to fade from color to endColor: age 1 of life 4
            // gives 0.25, so a channel going from 1 to 0 is at 0.75. The limits cover a life of 0
            // and an age past the end.
            const float t = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
            const Color& a = fx->color;
            const Color& b = fx->endColor;
            ParticleInstance inst{{p.position, fx->size}, {p.velocity, fx->stretch}, {}};
            inst.color[0] = ChannelByte(a.r + (b.r - a.r) * t);
            inst.color[1] = ChannelByte(a.g + (b.g - a.g) * t);
            inst.color[2] = ChannelByte(a.b + (b.b - a.b) * t);
            inst.color[3] = ChannelByte(a.a + (b.a - a.a) * t);
            m_particleData.push_back(inst);
            ++runs.back().count;
        }
    }
    if (runs.empty())
        return;
    const unsigned instances = StreamBuffer();
    m_device.Upload(instances, m_particleData.data(), m_particleData.size() * sizeof(ParticleInstance));
    const Transform& t = camera.GetTransform();
    const std::vector<int>& u = m_particles.uniforms;
    m_device.SetCulling(false);
    // Solid meshes hide particles, but particles do not hide one another, so they need no sorting
    // by depth for the test.
    m_device.SetDepth(true, false);
    m_device.UseProgram(m_particles.id);
    m_device.SetMat4(u[kParticleViewProjection], viewProjection);
    m_device.SetVec3(u[kParticleRight], t.Right());
    m_device.SetVec3(u[kParticleUp], t.Up());
    m_device.SetVec3(u[kParticleCamera], t.Position());
    for (const Run& run : runs) {
        const bool rain = run.effect->shape == ParticleShape::Rain;
        // Additive blending gives the same sum in any order, which suits unsorted particles; rain
        // is alpha blended instead. The last mode stays set until DrawCamera turns blending off.
        m_device.SetBlend(rain ? BlendMode::Alpha : BlendMode::Additive);
        m_device.SetFloat(u[kParticleRound], run.effect->shape == ParticleShape::Burst ? 1.0f : 0.0f);
        m_device.DrawParticles(m_particleQuad, instances, run.offset, run.count);
        ++m_stats.drawCalls;
    }
}

} // namespace bg
