/*
 * Decides which material a renderer uses and tracks when it was last drawn. MarkDrawn stamps the
 * current frame on the renderer and on a static shared by all renderers; IsVisible and AnyVisible
 * compare those stamps with Time::FrameCount.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Materials.h"

namespace bg {

Material& MeshRenderer::InstanceMaterial() {
    // A field reassigned since the last call (or copied from another renderer's instance by
    // Instantiate) gets a fresh copy of what it now holds.
    if (!HasInstanceMaterial()) {
        std::shared_ptr<Material> source = material ? material : Materials::Find("Default");
        m_instance =
            source ? source->Clone(source->Name() + " (Instance)") : std::make_shared<Material>("(Instance)");
        // Pointing the field at the copy is what makes HasInstanceMaterial true, so the next call
        // returns this copy instead of cloning again.
        material = m_instance;
    }
    return *m_instance;
}

bool MeshRenderer::DrawnLately(std::uint64_t frame) {
    // kNeverDrawn is tested first because adding 1 to it wraps to 0. A stamp of 41 still counts in
    // frame 42 but not in 43.
    return frame != kNeverDrawn && frame + 1 >= Time::FrameCount();
}

bool MeshRenderer::IsVisible() const {
    return DrawnLately(m_drawnFrame);
}

bool MeshRenderer::AnyVisible() {
    return DrawnLately(s_lastDrawnFrame);
}

void MeshRenderer::MarkDrawn() {
    m_drawnFrame = s_lastDrawnFrame = Time::FrameCount();
}

std::shared_ptr<Material> MeshRenderer::DrawMaterial() const {
    return material ? material : Materials::Find("Default");
}

void MeshRenderer::Describe(ClassBuilder<MeshRenderer>& c) {
    c.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("center", &MeshRenderer::center)
        .Field("bend", &MeshRenderer::bend)
        .Field("segments", &MeshRenderer::segments)
        .Field("variant", &MeshRenderer::variant)
        .Field("material", &MeshRenderer::material);
}

} // namespace bg
