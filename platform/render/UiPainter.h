#pragma once

#include "platform/render/GlDevice.h"
#include "platform/ui/Font.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bg {

class GpuAssets;

/// A plain rectangle with an optional text centred in it, in screen pixels (origin bottom-left,
/// y up): what overlays that belong to no scene are drawn from. A text that does not wrap shrinks
/// to fit the rectangle's width.
struct UiPanel {
    Rect box;
    Color color{0, 0, 0, 0}; ///< alpha 0: text only
    std::string text;
    float fontSize = 16;
    Color textColor{1, 1, 1, 1};
    bool bold = false;
    bool wrap = false;
};

/// Draws laid-out UI (images, sliced panels, text) over whatever is in the framebuffer, in the
/// order of the nodes. Buttons tint their target image by state; the focused input field shows
/// a blinking caret.
class UiPainter {
public:
    /// Draws through `device` with textures from `assets`; Init before the first Draw.
    UiPainter(GlDevice& device, GpuAssets& assets);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Compiles the UI program; false with `error` set.
    bool Init(std::string& error);
    /// Draws `nodes` onto a framebuffer of `width` x `height` pixels.
    void Draw(const std::vector<UiNode>& nodes, int width, int height);
    /// Draws `panels` in order over the framebuffer, after Draw (overlays above the scenes' UI).
    void DrawPanels(const std::vector<UiPanel>& panels, int width, int height);
    /// Draw calls of the last Draw or DrawPanels.
    int LastDrawCalls() const { return m_drawCalls; }

private:
    struct Batch {
        unsigned texture; ///< 0: plain colour
        bool distanceField;
        int firstIndex;
        int indexCount;
    };
    void Begin();
    void Flush(GlDevice::Geometry& geometry, int width, int height);
    void AddQuad(const glm::mat3& toScreen, const Rect& box, const Rect& uv, Color color, unsigned texture,
                 bool distanceField);
    void AddPanel(const UiPanel& panel);
    void AddImage(const UiNode& node, const class Image& image, Color tint);
    void AddText(const UiNode& node, const class Text& text, bool caret);
    /// A frame just outside a button that keyboard or pad navigation has selected.
    void AddSelectionRing(const UiNode& node);

    GlDevice& m_device;
    GpuAssets& m_assets;
    struct Program {
        unsigned id = 0;
        int screen = -1;
        int texture = -1;
    };
    Program m_image, m_text, m_plain;
    // Text layouts of the last frame, redone only when a text's inputs change.
    struct CachedText {
        std::string text;
        float size;
        Rect box;
        int alignment;
        int vertical;
        bool wrap;
        bool bold;
        TextLayout layout;
    };
    /// The one colour the centre of a sliced texture holds, if it holds only one.
    std::optional<Color> UniformCentre(const std::shared_ptr<Texture>& texture, Vector4 border);
    struct CentreCheck {
        std::weak_ptr<Texture> texture;
        std::uint64_t version;
        Vector4 border;
        std::optional<Color> colour;
    };
    std::vector<CentreCheck> m_centres;
    const TextLayout& LayoutOf(const class Text& text, const std::string& shown, const Rect& box,
                               class Font& font);
    std::unordered_map<const class Text*, CachedText> m_texts;
    std::unordered_map<const class Text*, CachedText> m_textsInUse;
    GlDevice::Geometry m_geometry;
    // Panels have their own buffer: rewriting the one the UI's draws of this frame read stalls.
    GlDevice::Geometry m_panelGeometry;
    std::vector<UiVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
    int m_drawCalls = 0;
};

} // namespace bg
