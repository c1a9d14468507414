#pragma once

#include "platform/core/LiveComponents.h"
#include "platform/core/Math.h"
#include "platform/render/GlDevice.h"
#include "platform/render/LightReach.h"
#include "platform/render/ShaderSources.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bg {

class Camera;
class Transform;
class Environment;
class GpuAssets;
class Light;
class Material;
class MeshRenderer;
class ParticleEffect;
class Scene;
class UiPainter;
struct UiPanel;

/// Draws scenes with a GlDevice: every live camera (by depth) renders the live mesh renderers
/// and particle effects of all the given scenes, lit by the first scene environment's sun,
/// ambient light and fog plus the nearest spot lights; the UI goes on top.
class Renderer {
public:
    /// Draws through `device`, whose context must be current for every call.
    explicit Renderer(GlDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the shaders; false with `error` set (the compiler's log).
    bool Init(std::string& error);
    /// Draws into `framebuffer` (0: the window) of `width` x `height` pixels.
    void DrawFrame(const std::vector<Scene*>& scenes, int width, int height, unsigned framebuffer = 0);
    /// The cameras draw at this fraction (0.25 to 1) of the frame's width and height, stretched
    /// to fill it; the UI stays at full size. Fewer pixels for slower devices.
    void SetSceneScale(float scale);
    float SceneScale() const { return m_sceneScale; }
    /// Draws `panels` over the picture of the last DrawFrame, into the same framebuffer; adds to
    /// its draw calls.
    void DrawPanels(const std::vector<UiPanel>& panels, int width, int height);

    struct Stats {
        int drawCalls = 0;
        int culled = 0; ///< renderers left out: outside the view or smaller than a pixel
    };
    /// Figures of the last DrawFrame.
    const Stats& LastStats() const { return m_stats; }

private:
    struct Program {
        unsigned id = 0;
        std::vector<int> uniforms;
        bool failed = false; ///< did not build; not tried again
        int pass = -1;       ///< the DrawMeshes call whose camera and lights it holds
    };
    struct Item;
    struct FrameLights;
    struct View;
    struct Batch;
    void Gather(const std::vector<Scene*>& scenes);
    void DrawCamera(const Camera& camera, int width, int height, const FrameLights& lights);
    static View ViewOf(const Camera& camera, int width, int height);
    void ClearView(const Camera& camera, const View& view, const FrameLights& lights);
    /// The frame's lights plus the spot and point lights nearest the eye.
    FrameLights WithNearestLights(const FrameLights& frameLights, Vector3 eye) const;
    /// The items the camera sees, opaque ones grouped front to back, transparent ones back to front.
    void SelectVisible(const Camera& camera, const View& view, std::vector<Item*>& opaque,
                       std::vector<Item*>& transparent);
    static void SortFrontToBack(std::vector<Item*>& items);
    void DrawMeshes(const std::vector<Item*>& items, const View& view, const FrameLights& lights,
                    bool transparent);
    /// Fills m_batches (runs of one material and mesh) and returns the buffer of their matrices.
    unsigned BuildBatches(const std::vector<Item*>& items, const View& view, const FrameLights& lights);
    /// Where the frame's spot and point lights can reach the item on screen; none where they cannot.
    std::optional<PixelRect> LitPixels(const Item& item, const View& view, const FrameLights& lights) const;
    void UseLitProgram(Program& program, const View& view, const FrameLights& lights);
    void SetMaterial(const Program& program, const Material& material);
    void DrawSky(const Matrix4& viewProjection, const Transform& eye, const FrameLights& lights);
    static Color SkyHorizon(const FrameLights& lights);
    void DrawParticles(const Matrix4& viewProjection, const Camera& camera);
    bool Build(Program& program, ShaderProgram which, const std::vector<const char*>& names,
               std::string& error, int spotLights = 1);
    /// A lit variant, built on first use (linking one takes well under a millisecond; the driver
    /// compiles it at its first draw either way), so a run holds only the variants it drew
    /// with; the plain one where it fails to build.
    Program& LitProgram(std::size_t variant);

    /// The target the cameras draw into when the scene scale is below 1; false when the driver
    /// refuses one (the cameras then draw at full size).
    bool SceneTarget(int width, int height);
    /// Covers `framebuffer` with the scene target, each pixel the nearest of the target's.
    void StretchScene(unsigned framebuffer, int width, int height);

    GlDevice& m_device;
    /// What a frame draws with: renderers, cameras, lights, particle effects, environments.
    LiveComponents m_drawn;
    float m_sceneScale = 1;
    GlDevice::Target m_sceneTarget;
    std::unique_ptr<GpuAssets> m_assets;
    std::unique_ptr<UiPainter> m_ui;
    /// Lit programs by variant (see LitVariant in Renderer.cpp): untextured and textured, each
    /// without spot lights and for each light count spot-lit programs are built for.
    std::array<Program, 10> m_lit;
    int m_pass = 0;
    Program m_sky, m_particles;
    Program m_stretch; ///< built when a frame is first drawn scaled
    /// A buffer no draw of this frame uses yet: rewriting one that queued draws read makes
    /// software drivers finish everything first.
    unsigned StreamBuffer();
    std::vector<unsigned> m_streamBuffers;
    std::size_t m_nextStream = 0;
    GlDevice::Geometry m_particleQuad;

    // Gathered once per frame.
    std::vector<Item> m_items;
    std::vector<const Camera*> m_cameras;
    std::vector<const Light*> m_lights;
    std::vector<const ParticleEffect*> m_effects;
    const Environment* m_environment = nullptr;
    std::vector<Matrix4> m_matrices;
    std::vector<Batch> m_batches;
    std::vector<ParticleInstance> m_particleData;
    Stats m_stats;
};

} // namespace bg
