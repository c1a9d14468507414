/*
 * Turns meshes, textures and font atlases into GL objects through the device and remembers the
 * handles. Each lookup tries its cache first and builds or uploads on a miss, so the first request
 * costs an upload and later ones little more than a map search. Textures also carry a version,
 * which lets TextureFor refresh an existing handle. The destructor gives the handles back to the
 * device.
 */
#include "platform/render/GpuAssets.h"

#include "platform/render/ProceduralMesh.h"
#include "platform/ui/Font.h"
#include "platform/ui/Texture.h"

namespace bg {
namespace {

GlDevice::TextureDesc DescOf(const Texture& t) {
    return {t.Width(), t.Height(), false, t.filter == TextureFilter::Linear, t.wrap == TextureWrap::Repeat,
            t.mipmaps};
}

} // namespace

GpuAssets::GpuAssets(GlDevice& device) : m_device(device) {}

GpuAssets::~GpuAssets() {
    for (auto& [params, mesh] : m_meshes)
        m_device.DeleteGeometry(mesh.geometry);
    for (auto& [key, t] : m_textures)
        m_device.DeleteTexture(t.handle);
    for (auto& [key, handle] : m_fonts)
        m_device.DeleteTexture(handle);
    m_device.DeleteTexture(m_white);
}

const GpuAssets::Mesh& GpuAssets::MeshFor(const MeshParams& params) {
    auto it = m_meshes.find(params);
    if (it != m_meshes.end())
        return it->second;
    const MeshData data = BuildMesh(params);
    Mesh mesh{m_device.CreateMesh(data), data.boundsCenter, data.boundsRadius, data.boundsExtent};
    // Map nodes stay put on later inserts, so the returned reference holds until this object is
    // destroyed.
    return m_meshes.emplace(params, mesh).first->second;
}

unsigned GpuAssets::White() {
    if (!m_white) {
        const std::uint8_t white[] = {255, 255, 255, 255};
        m_white = m_device.CreateTexture({1, 1, false, false, true, false}, white);
    }
    return m_white;
}

unsigned GpuAssets::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture)
        return White();
    // Inserts an empty entry on a first request; its handle of 0 leads to the upload below.
    CachedTexture& c = m_textures[texture.get()];
    // A different texture may have been allocated at the address of a dead one.
    if (c.handle && c.source.lock() != texture) {
        m_device.DeleteTexture(c.handle);
        // Clears the handle too, so the next test uploads the new texture.
        c = {};
    }
    if (!c.handle) {
        c.handle = m_device.CreateTexture(DescOf(*texture), texture->Pixels().data());
        c.source = texture;
        c.version = texture->Version();
    } else if (c.version != texture->Version()) {
        // The handle stays the same, so callers need not fetch it again to see the new contents.
        m_device.UpdateTexture(c.handle, DescOf(*texture), texture->Pixels().data());
        c.version = texture->Version();
    }
    return c.handle;
}

unsigned GpuAssets::FontAtlas(Font& font) {
    unsigned& handle = m_fonts[&font];
    if (!handle) {
        const auto& atlas = font.Atlas();
        handle = m_device.CreateTexture({font.AtlasWidth(), font.AtlasHeight(), true, true, false, false},
                                        atlas.data());
        // Must follow the upload, which reads `atlas`.
        font.ReleaseAtlas();
    }
    return handle;
}

} // namespace bg
