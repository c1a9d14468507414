#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/render/Material.h"
#include "platform/render/MeshKind.h"

#include <cstdint>
#include <memory>

namespace bg {

/// Draws one procedural mesh (see MeshKind) with a material at its object's placement. Renderers
/// with equal mesh parameters and the same material are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Box;
    Vector3 size{1};
    Vector3 center{0};
    float bend = 0;
    int segments = 0;
    int variant = 0;
    /// The shared material (null: the "Default" material).
    std::shared_ptr<Material> material;

    /// This renderer's own copy of its material, made on the first call (from the shared one)
    /// and kept from then on: changes to it (a scrolling texture offset, a colour) touch no
    /// other renderer, and the shared material stays as it was.
    Material& InstanceMaterial();
    /// True while `material` is this renderer's own copy.
    bool HasInstanceMaterial() const { return m_instance && material == m_instance; }
    /// The material drawn with: the instance once made, else the shared one.
    std::shared_ptr<Material> DrawMaterial() const;
    /// The mesh parameters of the fields (renderers with equal ones share a mesh).
    MeshParams Params() const { return {mesh, size, center, bend, segments, variant}; }
    /// A camera drew it in this frame or the last: never headless, where nothing is drawn, nor
    /// while it is outside every view.
    bool IsVisible() const;
    /// Some renderer is visible (drawn in this frame or the last): false headless, so that code
    /// asking whether any of many renderers is visible can skip asking each.
    static bool AnyVisible();
    /// Called by the renderer for each renderer a camera draws.
    void MarkDrawn();

    static void Describe(ClassBuilder<MeshRenderer>& c);

private:
    std::shared_ptr<Material> m_instance;
    static constexpr std::uint64_t kNeverDrawn = ~std::uint64_t{0};
    std::uint64_t m_drawnFrame = kNeverDrawn;                   ///< Time::FrameCount() when last drawn
    static inline std::uint64_t s_lastDrawnFrame = kNeverDrawn; ///< the latest of any renderer's

    static bool DrawnLately(std::uint64_t frame);
};

} // namespace bg
