#pragma once

#include "platform/render/GlDevice.h"
#include "platform/ui/UiLayout.h"

#include <string>
#include <vector>

namespace bg {

class GpuAssets;

/// Draws laid-out UI (images, sliced panels, text) over whatever is in the framebuffer, in the
/// order of the nodes. Buttons tint their target image by state; the focused input field shows
/// a blinking caret.
class UiPainter {
public:
    UiPainter(GlDevice& device, GpuAssets& assets);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Compiles the UI program; false with `error` set.
    bool Init(std::string& error);
    /// Draws `nodes` onto a framebuffer of `width` x `height` pixels.
    void Draw(const std::vector<UiNode>& nodes, int width, int height);
    int LastDrawCalls() const { return m_drawCalls; }

private:
    struct Batch {
        unsigned texture;
        bool distanceField;
        int firstIndex;
        int indexCount;
    };
    void AddQuad(const UiNode& node, const Rect& box, const Rect& uv, Color color, unsigned texture,
                 bool distanceField);
    void AddImage(const UiNode& node, const class Image& image, Color tint);
    void AddText(const UiNode& node, const class Text& text, bool caret);

    GlDevice& m_device;
    GpuAssets& m_assets;
    unsigned m_program = 0;
    int m_uScreen = -1, m_uTexture = -1, m_uDistanceField = -1;
    GlDevice::Geometry m_geometry;
    std::vector<UiVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
    int m_drawCalls = 0;
};

} // namespace bg
