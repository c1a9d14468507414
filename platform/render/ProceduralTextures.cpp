/*
 * Paints the built-in textures from formulas over the unit square instead of loading images.
 * Registration gives Textures a generator per name; a generator builds a Texture around a closure
 * that produces the RGBA bytes through Paint when called. The ground and cloud patterns sum
 * octaves of lattice noise that wraps at the tile's border, so they repeat without a seam. The
 * rounded UI shapes share one distance function and carry their outline in alpha.
 */
#include "platform/render/ProceduralTextures.h"

#include "platform/ui/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace bg {
namespace {

using Pixel = std::function<Color(float u, float v)>;

std::vector<std::uint8_t> Paint(int size, const Pixel& pixel) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = ChannelByte(c.r);
            p[1] = ChannelByte(c.g);
            p[2] = ChannelByte(c.b);
            p[3] = ChannelByte(c.a);
        }
    return px;
}

// The closure holds its own copy of the size and the pixel function because it can run after this
// call has returned.
std::shared_ptr<Texture> Make(const std::string& name, int size, Pixel pixel) {
    return std::make_shared<Texture>(name, size, size,
                                     std::function<std::vector<std::uint8_t>()>(
                                         [size, pixel = std::move(pixel)] { return Paint(size, pixel); }));
}

float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: with a period
    // of 16, -1 becomes 15 and 16 becomes 0. That wrap makes the last cell blend into the first.
    // The period must be above zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // The mixing stays in unsigned arithmetic, where overflow wraps; signed overflow would be
    // undefined.
    std::uint32_t h =
        seed ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(y) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    // Keeps the low 16 bits, so results run from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Tileable value noise over the unit square with `period` cells.
float Noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Eases the weights so the slope is zero at cell borders, which hides the grid: 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    // Bilinear blend of the four corners, multiplied out; with both weights at 1 everything but d
    // cancels.
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Dividing by the summed amplitudes (0.875 for three octaves) keeps the result within 0 to 1. At
// least one octave is needed, or this divides zero by zero.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the period keeps it a whole number, so every octave still tiles: 16, 32, 64.
        // The seed offset gives each octave a different lattice.
        sum += Noise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Eased ramp from 0 at e0 to 1 at e1; the two edges must differ.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color Grey(float g, float a = 1) {
    return {g, g, g, a};
}

Color Asphalt(float u, float v) {
    const float n = Fbm(u, v, 16, 3, 7);
    return Grey(0.30f + 0.08f * n);
}

Color Road(float u, float v) {
    Color c = Asphalt(u, v);
    // Distance to the nearer side line. Each line is 0.036 of the road wide, about 9 of 256
    // texels, and the centre line is painted over the first 45% of the tile only, giving one dash
    // per repeat.
    const float edge = std::min(std::abs(u - 0.06f), std::abs(u - 0.94f));
    const bool dash = std::fmod(v, 1.0f) < 0.45f;
    const bool marking = edge < 0.018f || (std::abs(u - 0.5f) < 0.014f && dash);
    return marking ? Grey(0.92f) : c;
}

Color Sidewalk(float u, float v) {
    // Square slabs with darker joints, four per tile.
    const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
    // Joints lie on the low sides of a slab; the next slab's joint closes the other sides. At 128
    // texels a slab spans 32, and only its first texel centre (0.0156) is under 0.04, so joints
    // are one texel wide.
    const bool joint = fu < 0.04f || fv < 0.04f;
    const float n = Fbm(u, v, 8, 2, 3);
    return Grey(joint ? 0.62f : 0.78f + 0.06f * n);
}

Color Grass(float u, float v) {
    const float n = Fbm(u, v, 8, 4, 11);
    // One factor, 0.85 to 1.15, scales all three channels, so brightness varies but not hue.
    const float k = 0.85f + 0.3f * n;
    return {0.42f * k, 0.62f * k, 0.30f * k, 1};
}

Color Clouds(float u, float v, float coverage, float shade) {
    const float n = Fbm(u, v, 4, 5, 29);
    // Coverage lowers the noise level where cloud begins: 0.45 starts at 0.55 and is opaque from
    // 0.80, while 0.85 starts at 0.15.
    const float a = Smooth(1.0f - coverage, 1.0f - coverage + 0.25f, n);
    const float g = shade + (1 - shade) * Smooth(0.3f, 0.9f, n);
    return {g, g, g * 1.02f, a};
}

// Coverage of a rounded rect of corner radius `r` (texels) in a `size` texture, antialiased.
/// Texels from the edge of a rounded square filling the texture; negative inside.
float RoundedRectDistance(float u, float v, float size, float r) {
    const float x = std::abs(u - 0.5f) * size, y = std::abs(v - 0.5f) * size;
    const float hx = size / 2 - r, hy = size / 2 - r;
    // Only the part beyond the inner square counts, so the distance is a flat -r inside it. For
    // size 64 and radius 22, the middle of a side gives 0 and the texture's corner about 9.1.
    const float dx = std::max(x - hx, 0.0f), dy = std::max(y - hy, 0.0f);
    return std::sqrt(dx * dx + dy * dy) - r;
}

Color RoundedRect(float u, float v, float size, float r) {
    return {1, 1, 1, std::clamp(0.5f - RoundedRectDistance(u, v, size, r), 0.0f, 1.0f)};
}

Color RoundedRing(float u, float v, float size, float r, float width) {
    const float d = RoundedRectDistance(u, v, size, r);
    // The first factor fades the outer edge, the second the inner one. With a width of 12, alpha
    // is full from d = -0.5 to -11.5 and zero at -12.5. The width must stay below the radius,
    // where the distance goes flat.
    return {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(0.5f + d + width, 0.0f, 1.0f)};
}

} // namespace

// Both the RenderSystem constructor and RenderAssetResolvers call this; the flag keeps the second
// call from adding the generators again.
void RegisterProceduralTextures() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Textures::AddGenerator("White", [] { return Make("White", 4, [](float, float) { return Grey(1); }); });
    Textures::AddGenerator("Checker", [] {
        auto t = Make("Checker", 64, [](float u, float v) {
            return Grey((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 ? 0.85f : 0.55f);
        });
        // Keeps the edges of the 8-texel squares sharp when magnified.
        t->filter = TextureFilter::Nearest;
        return t;
    });
    Textures::AddGenerator("Road", [] { return Make("Road", 256, Road); });
    Textures::AddGenerator("Asphalt", [] { return Make("Asphalt", 128, Asphalt); });
    Textures::AddGenerator("Sidewalk", [] { return Make("Sidewalk", 128, Sidewalk); });
    Textures::AddGenerator("Grass", [] { return Make("Grass", 128, Grass); });
    Textures::AddGenerator("CloudsDay", [] {
        return Make("CloudsDay", 256, [](float u, float v) { return Clouds(u, v, 0.45f, 0.82f); });
    });
    Textures::AddGenerator("CloudsOvercast", [] {
        return Make("CloudsOvercast", 256, [](float u, float v) { return Clouds(u, v, 0.85f, 0.55f); });
    });
    Textures::AddGenerator("RoundedPanel", [] {
        auto t = Make("RoundedPanel", 64, [](float u, float v) { return RoundedRect(u, v, 64, 22); });
        // Clamping keeps filtering at the border from mixing in texels of the opposite side.
        t->wrap = TextureWrap::Clamp;
        t->mipmaps = false;
        return t;
    });
    Textures::AddGenerator("RoundedRing", [] {
        auto t = Make("RoundedRing", 64, [](float u, float v) { return RoundedRing(u, v, 64, 22, 12); });
        t->wrap = TextureWrap::Clamp;
        t->mipmaps = false;
        return t;
    });
    Textures::AddGenerator("Circle", [] {
        // A radius of half the size leaves no straight sides, so the rounded square becomes a
        // disc.
        auto t = Make("Circle", 64, [](float u, float v) { return RoundedRect(u, v, 64, 32); });
        t->wrap = TextureWrap::Clamp;
        return t;
    });
}

} // namespace bg
