#pragma once

#include "platform/render/GlDevice.h"
#include "platform/render/MeshKind.h"

#include <map>
#include <memory>

namespace bg {

class Font;
class Texture;

/// GPU copies of procedural meshes, textures and font atlases, made on first use and kept for
/// the device's lifetime. Textures are re-uploaded when their version changes.
class GpuAssets {
public:
    /// Caches for `device`; its context must be current whenever this is used or destroyed.
    explicit GpuAssets(GlDevice& device);
    ~GpuAssets();
    GpuAssets(const GpuAssets&) = delete;
    GpuAssets& operator=(const GpuAssets&) = delete;

    struct Mesh {
        GlDevice::Geometry geometry;
        Vector3 boundsCenter{0};
        float boundsRadius = 0;
        Vector3 boundsExtent{0};
    };
    /// The GPU mesh for these parameters, built on the first request.
    const Mesh& MeshFor(const MeshParams& params);
    /// The GL texture of `texture` (white for null).
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    /// A 1x1 white texture.
    unsigned White();
    /// The font's distance-field atlas as a one-channel texture.
    unsigned FontAtlas(Font& font);

private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        unsigned handle = 0;
    };
    GlDevice& m_device;
    std::map<MeshParams, Mesh> m_meshes;
    std::map<const Texture*, CachedTexture> m_textures;
    std::map<const Font*, unsigned> m_fonts;
    unsigned m_white = 0;
};

} // namespace bg
