/*
 * Turns laid-out UI nodes and panels into coloured, textured quads and draws them in the order
 * they were added. Draw and DrawPanels follow one path: Begin empties the shared CPU buffers, the
 * Add methods append through AddQuad, and Flush uploads the result and issues one draw call per
 * batch. A batch is a run of consecutive quads with the same texture and shader kind, so the order
 * of the nodes decides how many calls a frame takes. Text layouts and the scans of sliced textures
 * are kept between frames. Init must have succeeded before anything is drawn.
 */
#include "platform/render/UiPainter.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/GpuAssets.h"
#include "platform/render/ShaderSources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayer.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {

// Alpha multiplies like the other channels, so a half transparent tint on a half transparent image
// gives 0.25.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

UiPainter::UiPainter(GlDevice& device, GpuAssets& assets) : m_device(device), m_assets(assets) {}

// Runs GL deletes through the device held by reference, so the device has to outlive the painter.
UiPainter::~UiPainter() {
    m_device.DeleteGeometry(m_geometry);
    m_device.DeleteGeometry(m_panelGeometry);
    for (const Program* p : {&m_image, &m_text, &m_plain})
        m_device.DeleteProgram(p->id);
}

// Stops at the first program that fails to build. Those built before it keep their ids, which the
// destructor deletes; the geometries are created only once the three programs exist.
bool UiPainter::Init(std::string& error) {
    const ShaderDialect dialect = m_device.IsEs() ? ShaderDialect::Es30 : ShaderDialect::Gl33;
    for (auto [program, which] :
         {std::pair{&m_image, ShaderProgram::Ui}, std::pair{&m_text, ShaderProgram::UiText},
          std::pair{&m_plain, ShaderProgram::UiColor}}) {
        const ShaderSource src = GetShaderSource(which, dialect);
        std::string log;
        program->id = m_device.CreateProgram(src.vertex, src.fragment, log);
        if (!program->id) {
            error = "UI shader: " + log;
            return false;
        }
        program->screen = m_device.UniformLocation(program->id, "u_screenSize");
        program->texture = m_device.UniformLocation(program->id, "u_texture");
    }
    m_geometry = m_device.CreateUiGeometry();
    m_panelGeometry = m_device.CreateUiGeometry();
    return true;
}

// Empty or fully transparent quads are dropped before they can start a batch, so they cost no draw
// call.
void UiPainter::AddQuad(const glm::mat3& toScreen, const Rect& box, const Rect& uv, Color color,
                        unsigned texture, bool distanceField) {
    if (box.Empty() || color.a <= 0)
        return;
    const auto first = static_cast<std::uint32_t>(m_vertices.size());
    // Corners and uvs run around the rectangle in the same order, so equal indices belong together
    // and the diagonal from 0 to 2 splits the quad into two triangles.
    const Vector2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    const Vector2 uvs[4] = {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}};
    for (int i = 0; i < 4; ++i) {
        // The third component of 1 makes the matrix's translation apply to the point.
        const glm::vec3 p = toScreen * glm::vec3(corners[i], 1);
        m_vertices.push_back(
            {{p.x, p.y},
             uvs[i],
             {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a)}});
    }
    // Only the last batch may grow, because joining an earlier one would change what lies on top:
    // quads with textures A, B, A make three batches. The new batch starts at the present index
    // count, so it must be pushed before the indices are inserted.
    if (m_batches.empty() || m_batches.back().texture != texture ||
        m_batches.back().distanceField != distanceField)
        m_batches.push_back({texture, distanceField, static_cast<int>(m_indices.size()), 0});
    // With four vertices already stored, first is 4 and the indices are 4, 5, 6 and 4, 6, 7.
    m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    m_batches.back().indexCount += 6;
}

// Scans the pixels inside the border once per texture, version and border, and remembers the
// answer. An empty result is remembered too, so a patterned centre is not scanned again each
// frame.
std::optional<Color> UiPainter::UniformCentre(const std::shared_ptr<Texture>& texture, Vector4 border) {
    // An expired entry locks to null and so cannot match a live texture, even one allocated at the
    // same address.
    for (const CentreCheck& c : m_centres)
        if (c.texture.lock() == texture && c.version == texture->Version() && c.border == border)
            return c.colour;
    std::erase_if(m_centres, [](const CentreCheck& c) { return c.texture.expired(); });
    // The ends are exclusive: a texture 64 wide with borders of 20 on both sides gives columns 20
    // to 43.
    const int x0 = static_cast<int>(border.x), x1 = texture->Width() - static_cast<int>(border.z);
    const int y0 = static_cast<int>(border.y), y1 = texture->Height() - static_cast<int>(border.w);
    std::optional<Color> colour;
    // Borders that meet or overlap leave no centre to scan, and the result stays empty.
    if (x0 < x1 && y0 < y1) {
        const std::uint8_t* first =
            &texture->Pixels()[(static_cast<std::size_t>(y0) * texture->Width() + x0) * 4];
        bool uniform = true;
        for (int y = y0; y < y1 && uniform; ++y)
            for (int x = x0; x < x1 && uniform; ++x)
                uniform =
                    std::equal(first, first + 4,
                               &texture->Pixels()[(static_cast<std::size_t>(y) * texture->Width() + x) * 4]);
        if (uniform)
            colour = Color{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
    }
    m_centres.push_back({texture, texture->Version(), border, colour});
    return colour;
}

// Draws a plain quad without a texture, one stretched quad for types other than Sliced, and nine
// quads for a sliced image.
void UiPainter::AddImage(const UiNode& node, const Image& image, Color tint) {
    const Color color = Multiply(image.color, tint);
    const Rect& r = node.rect;
    if (!image.texture) {
        AddQuad(node.toScreen, r, {{0, 0}, {1, 1}}, color, 0, false);
        return;
    }
    const unsigned texture = m_assets.TextureFor(image.texture);
    if (image.type != ImageType::Sliced) {
        AddQuad(node.toScreen, r, {{0, 0}, {1, 1}}, color, texture, false);
        return;
    }
    // Nine parts: borders keep their size (shrunk evenly when the rect is too small for them).
    const Vector2 texSize(static_cast<float>(image.texture->Width()),
                          static_cast<float>(image.texture->Height()));
    Vector4 b = image.border * image.borderScale;
    // The lower bound avoids dividing by zero for an image without borders. One factor serves both
    // axes, so corners keep their proportions: borders of 20 and 20 in a rect 30 wide give 0.75,
    // hence 15 each and a middle column of no width.
    const float fitX = r.Width() / std::max(b.x + b.z, 1e-4f), fitY = r.Height() / std::max(b.y + b.w, 1e-4f);
    b *= std::min({1.0f, fitX, fitY});
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    // Texture coordinates come from the unscaled border, since they address texels whatever size
    // the border is drawn at: 16 of 64 texels gives 0.25 on the left and 0.75 on the right.
    const float us[4] = {0, image.border.x / texSize.x, 1 - image.border.z / texSize.x, 1};
    const float vs[4] = {0, image.border.y / texSize.y, 1 - image.border.w / texSize.y, 1};
    // A centre of one colour (most panel textures) is drawn without sampling: it is most of the area.
    const std::optional<Color> centre = UniformCentre(image.texture, image.border);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rect box{{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}};
            // The texel colour goes into the vertex colour instead. A fully transparent centre
            // ends with alpha 0, which AddQuad drops.
            if (x == 1 && y == 1 && centre)
                AddQuad(node.toScreen, box, {}, Multiply(color, *centre), 0, false);
            else
                AddQuad(node.toScreen, box, {{us[x], vs[y]}, {us[x + 1], vs[y + 1]}}, color, texture, false);
        }
}

// Looks for the text in last frame's layouts and moves a match into this frame's map; otherwise
// lays it out anew. The reference points into m_textsInUse, whose elements stay in place when the
// map grows, but the next Draw may discard them.
const TextLayout& UiPainter::LayoutOf(const Text& text, const std::string& shown, const Rect& box,
                                      Font& font) {
    CachedText key{shown,
                   text.fontSize,
                   box,
                   static_cast<int>(text.alignment),
                   static_cast<int>(text.verticalAlignment),
                   text.wrap,
                   text.bold,
                   {}};
    // The component's address is only the map key, so the inputs of the layout are compared as
    // well. The font needs no comparison of its own, because AddText picks it from bold.
    auto same = [&](const CachedText& c) {
        return c.text == key.text && c.size == key.size && c.box == key.box && c.alignment == key.alignment &&
               c.vertical == key.vertical && c.wrap == key.wrap && c.bold == key.bold;
    };
    if (auto it = m_texts.find(&text); it != m_texts.end() && same(it->second))
        return m_textsInUse.emplace(&text, std::move(it->second)).first->second.layout;
    key.layout = font.Layout(shown, text.fontSize, box, text.alignment, text.verticalAlignment, text.wrap);
    return m_textsInUse.insert_or_assign(&text, std::move(key)).first->second.layout;
}

// An empty text is still drawn while it has the caret. The caret is an extra character in the
// laid-out string, so each blink changes the cache key and lays the text out again.
void UiPainter::AddText(const UiNode& node, const Text& text, bool caret) {
    Font* font = Font::Get(text.bold ? FontStyle::Bold : FontStyle::Regular);
    if (!font || (text.text.empty() && !caret))
        return;
    const unsigned atlas = m_assets.FontAtlas(*font);
    const std::string shown = caret ? text.text + "|" : text.text;
    for (const GlyphQuad& g : LayoutOf(text, shown, node.rect, *font).glyphs)
        AddQuad(node.toScreen, g.box, g.uv, text.color, atlas, true);
}

void UiPainter::Begin() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_drawCalls = 0;
}

void UiPainter::Draw(const std::vector<UiNode>& nodes, int width, int height) {
    Begin();
    m_textsInUse.clear();
    // Buttons tint the image they show their state on.
    std::vector<std::pair<const Image*, Color>> tints;
    // Tints are gathered before any drawing because a button's graphic may sit on a node that
    // comes before the button's own. If two buttons share an image, the later one's tint wins.
    for (const UiNode& n : nodes)
        if (const Button* b = n.object->GetComponent<Button>(); b && b->Enabled())
            if (const Image* graphic = b->Graphic())
                tints.emplace_back(graphic, b->CurrentTint());
    const InputField* focused = UiLayer::Current() ? UiLayer::Current()->Focused() : nullptr;
    // Shown in the first half of each second: at 12.3 s the remainder is 0.3 and the caret is on,
    // at 12.7 s it is off.
    const bool caretOn = std::fmod(Time::RealtimeSinceStart(), 1.0) < 0.5;

    for (const UiNode& n : nodes) {
        for (std::size_t i = 0; i < n.object->ComponentCount(); ++i) {
            const Component& c = n.object->ComponentAt(i);
            if (!c.Enabled())
                continue;
            if (const auto* image = dynamic_cast<const Image*>(&c)) {
                Color tint{1, 1, 1, 1};
                for (const auto& [img, t] : tints)
                    if (img == image)
                        tint = t;
                AddImage(n, *image, tint);
            } else if (const auto* text = dynamic_cast<const Text*>(&c)) {
                const bool caret = focused && focused->textComponent.Get() == text && caretOn;
                AddText(n, *text, caret);
            }
        }
        // Added after the node's own components, so the ring lies over them, while later nodes can
        // still cover it.
        if (const Button* b = n.object->GetComponent<Button>(); b && b->IsSelected() && b->Enabled())
            AddSelectionRing(n);
    }
    std::swap(m_texts, m_textsInUse); // texts gone from the screen drop out of the cache
    Flush(m_geometry, width, height);
}

void UiPainter::AddSelectionRing(const UiNode& node) {
    constexpr float kWidth = 8; // canvas units, just outside the button
    constexpr Color kRing{1, 0.85f, 0.3f, 1};
    const Rect r = node.rect;
    const Vector2 lo = r.min - Vector2(kWidth), hi = r.max + Vector2(kWidth);
    // The first two strips span the full width with the corners and the last two only the button's
    // height, so no strips overlap. For a button from (0, 0) to (100, 40) the first runs from (-8,
    // -8) to (108, 0) and the third from (-8, 0) to (0, 40).
    AddQuad(node.toScreen, {lo, {hi.x, r.min.y}}, {}, kRing, 0, false);
    AddQuad(node.toScreen, {{lo.x, r.max.y}, hi}, {}, kRing, 0, false);
    AddQuad(node.toScreen, {{lo.x, r.min.y}, {r.min.x, r.max.y}}, {}, kRing, 0, false);
    AddQuad(node.toScreen, {{r.max.x, r.min.y}, {hi.x, r.max.y}}, {}, kRing, 0, false);
}

// Boxes are already in screen pixels, hence the identity matrix. The layout is made on every call,
// as the cache is keyed by Text components and a panel has none.
void UiPainter::AddPanel(const UiPanel& panel) {
    const glm::mat3 identity(1);
    AddQuad(identity, panel.box, {}, panel.color, 0, false);
    Font* font = Font::Get(panel.bold ? FontStyle::Bold : FontStyle::Regular);
    if (!font || panel.text.empty())
        return;
    float size = panel.fontSize;
    // Shrinks in proportion and never enlarges: a text 300 wide at size 24 in a box 200 wide is
    // laid out at size 16.
    if (const float width = font->Measure(panel.text, size); !panel.wrap && width > panel.box.Width())
        size *= panel.box.Width() / width;
    const unsigned atlas = m_assets.FontAtlas(*font);
    const TextLayout layout = font->Layout(panel.text, size, panel.box, TextAlignment::Center,
                                           VerticalAlignment::Middle, panel.wrap);
    for (const GlyphQuad& g : layout.glyphs)
        AddQuad(identity, g.box, g.uv, panel.textColor, atlas, true);
}

// Reuses the CPU buffers of Draw, whose quads have been submitted by then, and restarts the draw
// call count.
void UiPainter::DrawPanels(const std::vector<UiPanel>& panels, int width, int height) {
    Begin();
    for (const UiPanel& panel : panels)
        AddPanel(panel);
    Flush(m_panelGeometry, width, height);
}

// With nothing to draw it returns before touching any GL state.
void UiPainter::Flush(GlDevice::Geometry& geometry, int width, int height) {
    if (m_batches.empty())
        return;
    m_device.UploadUi(geometry, m_vertices, m_indices);
    m_device.Viewport(0, 0, width, height);
    // Overlap is settled by draw order alone, so depth is off; culling is off because a mirroring
    // toScreen would reverse the winding of a quad.
    m_device.SetDepth(false, false);
    m_device.SetCulling(false);
    m_device.SetBlend(BlendMode::Alpha);
    // Uniforms belong to a program, so each one has to be in use while its screen size is set.
    // Texture unit 0 is the one the batches bind to below.
    for (const Program* p : {&m_image, &m_text, &m_plain}) {
        m_device.UseProgram(p->id);
        m_device.SetVec2(p->screen, {static_cast<float>(width), static_cast<float>(height)});
        m_device.SetInt(p->texture, 0);
    }
    // Starts as null so that the first batch selects its program, whichever the loop above left in
    // use.
    const Program* current = nullptr;
    for (const Batch& b : m_batches) {
        // The distance field flag is tested first, since text batches carry a texture too.
        const Program* p = b.distanceField ? &m_text : b.texture ? &m_image : &m_plain;
        if (p != current)
            m_device.UseProgram((current = p)->id);
        if (b.texture)
            m_device.BindTexture(0, b.texture);
        m_device.DrawUi(geometry, b.firstIndex, b.indexCount);
        ++m_drawCalls;
    }
}

} // namespace bg
