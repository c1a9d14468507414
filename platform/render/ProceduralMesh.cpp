/*
 * Builds low-poly meshes in code: simple solids, ground and road, a bus and its parts, buildings,
 * trees, street furniture, figure parts and a soft shadow. BuildMesh looks the kind up in kKinds,
 * sets a transform on a MeshBuilder and runs the row's function, which appends shapes to the mesh.
 * Props use fixed coordinates in their natural size and are stretched by the transform; the other
 * kinds work from the requested size. Flat details such as windows lie slightly in front of the
 * wall behind them. Variety comes from `variant`, through remainders and a fixed hash, so no
 * random state is kept here.
 */
#include "platform/render/ProceduralMesh.h"

#include "platform/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bg {
namespace {

// Colours of parts that keep their own colour whatever the material.
constexpr Color kGlass{0.16f, 0.22f, 0.30f, 1};
constexpr Color kGlassLight{0.52f, 0.66f, 0.74f, 1};
constexpr Color kRubber{0.09f, 0.09f, 0.10f, 1};
constexpr Color kChrome{0.80f, 0.82f, 0.84f, 1};
constexpr Color kDarkMetal{0.22f, 0.24f, 0.27f, 1};
constexpr Color kTrim{0.14f, 0.14f, 0.15f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1};
constexpr Color kRoofGrey{0.82f, 0.83f, 0.84f, 1};
constexpr Color kInterior{0.07f, 0.07f, 0.09f, 1};
constexpr Color kHeadlight{1.0f, 0.96f, 0.82f, 1};
constexpr Color kTaillight{0.86f, 0.10f, 0.07f, 1};
constexpr Color kSignAmber{1.0f, 0.62f, 0.12f, 1};
constexpr Color kTrunk{0.44f, 0.31f, 0.21f, 1};
constexpr Color kSkin{0.92f, 0.73f, 0.59f, 1};
constexpr Color kHair{0.24f, 0.16f, 0.11f, 1};
constexpr Color kShoe{0.14f, 0.12f, 0.11f, 1};
constexpr Color kSill{0.86f, 0.85f, 0.81f, 1};
constexpr Color kRoofTop{0.46f, 0.47f, 0.49f, 1};
constexpr Color kLampGlow{1.0f, 0.93f, 0.72f, 1};

Surface Paint(float gloss = 0) {
    return {Color{1, 1, 1, 1}, 1, 0, gloss};
}

// Wall-aligned quads, slightly in front of a face so they read as decals (windows, lights).
// SideX: a rectangle on the plane x = `x`, spanning z1..z2 and y1..y2, facing +X or -X.
void SideX(MeshBuilder& b, float x, float z1, float z2, float y1, float y2, const Surface& s, bool positive) {
    // The corner order differs per side so that the quad runs counter-clockwise seen from the side
    // it faces. This holds only for z1 < z2 and y1 < y2; swapped bounds would turn it round.
    if (positive)
        b.Quad({x, y1, z2}, {x, y1, z1}, {x, y2, z1}, {x, y2, z2}, s);
    else
        b.Quad({x, y1, z1}, {x, y1, z2}, {x, y2, z2}, {x, y2, z1}, s);
}
// SideZ: a rectangle on the plane z = `z`, spanning x1..x2 and y1..y2, facing +Z or -Z.
void SideZ(MeshBuilder& b, float z, float x1, float x2, float y1, float y2, const Surface& s, bool positive) {
    if (positive)
        b.Quad({x1, y1, z}, {x2, y1, z}, {x2, y2, z}, {x1, y2, z}, s);
    else
        b.Quad({x2, y1, z}, {x1, y1, z}, {x1, y2, z}, {x2, y2, z}, s);
}

// Turns a seed and an index into a repeatable number from 0 to 1, both ends included. The products
// are unsigned, so they wrap instead of overflowing, and the shifts mix high bits into the low 16
// that are kept.
float Hash01(int seed, int a) {
    std::uint32_t h =
        static_cast<std::uint32_t>(seed) * 0x9E3779B1u + static_cast<std::uint32_t>(a) * 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// ---- primitives -------------------------------------------------------------------------------

void Plane(MeshBuilder& b, Vector3 size) {
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    // The first edge runs along z, so size.z comes first in the texture coordinates, which grow by
    // one per unit of ground. The corner order makes the quad face up.
    b.Quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Paint(), {0, 0}, {size.z, size.x});
}

// Variant 1 mottles the ground: grid points get slightly lighter or darker, a texture-free way
// to keep big flat areas from looking dead.
void Mottle(MeshData& mesh, int seed) {
    // Shades by rounded position, not by vertex index, so vertices that share a spot get the same
    // shade and neighbouring quads meet without a visible step.
    for (Vertex& v : mesh.vertices) {
        const int gx = static_cast<int>(std::lround(v.position.x)),
                  gz = static_cast<int>(std::lround(v.position.z));
        const float k = 0.92f + 0.16f * Hash01(seed, gx * 7919 + gz * 104729);
        for (int c = 0; c < 3; ++c)
            v.color[c] = static_cast<std::uint8_t>(std::min(255.0f, static_cast<float>(v.color[c]) * k));
    }
}

// Lays the road as flat quads along an arc that starts at the origin towards +Z and bends towards
// +X for positive angles. `size.z` is the length along the centreline, so bending does not stretch
// it.
void RoadStrip(MeshBuilder& b, Vector3 size, float bendDegrees, int segments, int variant) {
    const float width = std::max(size.x, 0.01f), length = size.z;
    const float bend = glm::radians(bendDegrees);
    // Curves get a segment per 7.5 degrees; long straights one per 20 metres (for smooth fog).
    const int n = segments > 0 ? segments
                               : std::max({1, static_cast<int>(std::ceil(std::abs(bendDegrees) / 7.5f)),
                                           static_cast<int>(std::ceil(length / 20))});
    // Centreline point at fraction `t`. With length 10 and a bend of 90 degrees the radius is 10 /
    // 1.571 = 6.37 and the end lies at (6.37, 0, 6.37). A bend near zero needs the straight
    // branch, since the radius divides by it.
    auto centre = [&](float t) {
        if (std::abs(bend) < 1e-5f)
            return Vector3(0, 0, length * t);
        const float r = length / bend, a = bend * t;
        return Vector3(r - r * std::cos(a), 0, r * std::sin(a));
    };
    // Unit vector across the road, turning with the arc: +X at the start, -Z at the end of a 90
    // degree bend.
    auto right = [&](float t) { return Vector3(std::cos(bend * t), 0, -std::sin(bend * t)); };
    // A band of the strip between offsets `o1` and `o2` from the centreline, for t0..t1 of its length.
    auto band = [&](float t0, float t1, float o1, float o2, float lift, const Surface& s, int pieces) {
        for (int i = 0; i < pieces; ++i) {
            const float a = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(pieces);
            const float c = t0 + (t1 - t0) * static_cast<float>(i + 1) / static_cast<float>(pieces);
            const Vector3 up(0, lift, 0);
            const Vector3 l0 = centre(a) + right(a) * o1 + up, r0 = centre(a) + right(a) * o2 + up;
            const Vector3 l1 = centre(c) + right(c) * o1 + up, r1 = centre(c) + right(c) * o2 + up;
            // u runs across the road (0 on the left edge), v along it in road widths.
            b.Quad(r0, l0, l1, r1, s, {0.5f - o2 / width, length * a / width},
                   {0.5f - o1 / width, length * c / width});
        }
    };
    // With `segments` at 0, a 50 m strip bent by 90 degrees gets max(1, 12, 3) = 12 pieces. The
    // edge lines below use the same `n`, so they follow the same chords as the surface.
    band(0, 1, -width / 2, width / 2, 0, Paint(), n);
    if (variant == 1 || length <= 0)
        return;
    // Variant 0 paints two lanes: solid edge lines and a dashed centre line (3 m in every 9 m).
    const Surface paint = Surface::Fixed({0.93f, 0.93f, 0.90f, 1});
    const float line = std::min(0.15f, width * 0.05f), edge = width / 2 - 0.35f;
    // Lifted 1 cm so that the paint does not flicker against the road surface.
    band(0, 1, -edge - line, -edge, 0.01f, paint, n);
    band(0, 1, edge, edge + line, 0.01f, paint, n);
    // On 20 m the dashes run 1.5 to 4.5, 10.5 to 13.5 and 19.5 to 20, the last one cut at the end.
    // Starting at 1.5 keeps the rhythm across joined strips whose length is a multiple of 9.
    for (float d = 1.5f; d < length; d += 9.0f)
        band(d / length, std::min(d + 3.0f, length) / length, -line / 2, line / 2, 0.01f, paint, 1);
}

// ---- the bus ------------------------------------------------------------------------------------

constexpr Vector3 kBusSize{2.55f, 3.1f, 12.0f};

// The body with its roof and both sides: the windows, the wheel arches and the doors.
void BusBody(MeshBuilder& b) {
    const float w = kBusSize.x, hw = w / 2, l = kBusSize.z, hl = l / 2;
    const float bottom = 0.35f, top = 3.0f, winLow = 1.25f, winHigh = 2.62f;
    const Surface glass = Surface::Fixed(kGlass, 0.9f);
    b.Box({0, (bottom + top) / 2, 0}, {w, top - bottom, l}, Paint(0.45f), 0.18f);
    b.Box({0, top + 0.05f, -0.3f}, {w - 0.3f, 0.1f, l - 2.0f}, Surface::Fixed(kRoofGrey));
    // Reaches y = 3.345, above the 3.1 of kBusSize, which serves for scaling and is not a tight
    // bound.
    b.Box({0, top + 0.22f, -1.2f}, {1.6f, 0.25f, 2.6f}, Surface::Fixed(kRoofGrey));

    // Doors sit on the right (+X) side: front and middle.
    struct Opening {
        float z, width;
    };
    const Opening doors[] = {{hl - 1.55f, 1.2f}, {-0.6f, 1.3f}};
    const float axles[] = {hl - 2.5f, -hl + 3.2f};
    for (bool right : {false, true}) {
        // Details are stacked by distance from the wall: arches at 4 mm, door openings at 6,
        // stripe and windows at 8. The order matters where they overlap: the front door (z 3.85 to
        // 5.05) covers the end of the front arch (up to 4.22).
        const float x = right ? hw + 0.008f : -hw - 0.008f;
        SideX(b, x, -hl + 0.3f, hl - 0.3f, 1.05f, 1.17f, Surface::Fixed(kWhite), right);
        for (float axle : axles)
            SideX(b, right ? hw + 0.004f : -hw - 0.004f, axle - 0.72f, axle + 0.72f, bottom, 1.02f,
                  Surface::Fixed(kTrim), right);
        // Tries window slots at z = -5.45, -3.83 and so on up to 2.65. The left side gets all six;
        // on the right the slots at -2.21, -0.59 and 2.65 touch a door with its 0.1 margin and are
        // left out.
        for (float z = -hl + 0.55f; z + 1.4f <= hl - 0.7f; z += 1.62f) {
            const bool overDoor =
                right && std::any_of(std::begin(doors), std::end(doors), [&](const Opening& d) {
                    return z < d.z + d.width / 2 + 0.1f && z + 1.45f > d.z - d.width / 2 - 0.1f;
                });
            if (!overDoor)
                SideX(b, x, z, z + 1.45f, winLow, winHigh, glass, right);
        }
        // The driver's side window reaches further forward.
        if (!right)
            SideX(b, x, hl - 1.35f, hl - 0.25f, 1.05f, winHigh, glass, false);
        b.Box({right ? hw + 0.14f : -hw - 0.14f, 2.25f, hl - 0.15f}, {0.07f, 0.38f, 0.14f},
              Surface::Fixed(kTrim));
    }
    for (const Opening& d : doors)
        SideX(b, hw + 0.006f, d.z - d.width / 2, d.z + d.width / 2, bottom + 0.05f, winHigh + 0.05f,
              Surface::Fixed(kInterior), true);
}

void BusEnds(MeshBuilder& b) {
    const float w = kBusSize.x, hw = w / 2, hl = kBusSize.z / 2;
    const Surface glass = Surface::Fixed(kGlass, 0.9f);
    // Front: windscreen, destination sign, headlights, bumper.
    const float front = hl + 0.008f;
    SideZ(b, front, -hw + 0.1f, hw - 0.1f, 1.05f, 2.66f, glass, true);
    SideZ(b, front, -hw + 0.15f, hw - 0.15f, 2.72f, 2.95f, Surface::Fixed(kTrim), true);
    SideZ(b, front + 0.004f, -0.8f, 0.8f, 2.76f, 2.91f, Surface::Glowing(kSignAmber), true);
    for (float side : {-1.0f, 1.0f}) {
        // Mirroring by `side` swaps which edge is smaller, so the edges are sorted; otherwise
        // SideZ would turn one lamp's quad round.
        const float x1 = side * (hw - 0.14f), x2 = side * (hw - 0.56f);
        SideZ(b, front, std::min(x1, x2), std::max(x1, x2), 0.62f, 0.84f, Surface::Glowing(kHeadlight), true);
    }
    b.Box({0, 0.46f, hl + 0.06f}, {w + 0.02f, 0.28f, 0.14f}, Surface::Fixed(kTrim));

    // Rear: window, tail lights, bumper.
    const float back = -hl - 0.008f;
    SideZ(b, back, -hw + 0.22f, hw - 0.22f, 1.7f, 2.62f, glass, false);
    for (float side : {-1.0f, 1.0f}) {
        const float x1 = side * (hw - 0.1f), x2 = side * (hw - 0.36f);
        SideZ(b, back, std::min(x1, x2), std::max(x1, x2), 0.7f, 1.15f, Surface::Glowing(kTaillight), false);
    }
    b.Box({0, 0.46f, -hl - 0.06f}, {w + 0.02f, 0.28f, 0.14f}, Surface::Fixed(kTrim));
}

void Bus(MeshBuilder& b) {
    BusBody(b);
    BusEnds(b);
}

constexpr Vector3 kDoorSize{0.06f, 2.3f, 1.2f};

void BusDoor(MeshBuilder& b) {
    const float hx = kDoorSize.x / 2 + 0.004f;
    b.Box({0, kDoorSize.y / 2, 0}, kDoorSize, Paint(0.45f));
    const Surface glass = Surface::Fixed(kGlass, 0.9f);
    for (bool positive : {false, true})
        for (float z : {-0.55f, 0.05f})
            SideX(b, positive ? hx : -hx, z, z + 0.5f, 0.28f, 2.14f, glass, positive);
}

constexpr Vector3 kWheelSize{0.32f, 1.0f, 1.0f};

void Wheel(MeshBuilder& b) {
    // Built standing along +Y; BuildMesh lays it on its side so the axle runs along X.
    b.Cylinder({0, -0.16f, 0}, 0.5f, 0.5f, 0.32f, 12, Surface::Fixed(kRubber));
    // The chrome and the hub each stick out 1 cm further per side than the part around them, so
    // their caps stay visible.
    b.Cylinder({0, -0.17f, 0}, 0.29f, 0.29f, 0.34f, 8, Surface::Fixed(kChrome, 0.6f));
    b.Cylinder({0, -0.18f, 0}, 0.09f, 0.09f, 0.36f, 6, Surface::Fixed(kDarkMetal));
}

// ---- city ---------------------------------------------------------------------------------------

// The block with its parapet and, on big roofs, a plant room and a vent placed by `variant`.
void BuildingShell(MeshBuilder& b, Vector3 size, int variant) {
    const float hx = size.x / 2, hz = size.z / 2, h = size.y;
    // `size.y` is the height of the block alone: the parapet adds 0.4, and on big roofs the plant
    // room and vent reach 1.4 and 1.7 above it.
    b.Box({0, h / 2, 0}, size, Paint(), 0.3f);
    // Parapet and roof.
    b.Box({0, h + 0.05f, 0}, {size.x - 0.6f, 0.1f, size.z - 0.6f}, Surface::Fixed(kRoofTop));
    b.Box({0, h + 0.2f, hz - 0.12f}, {size.x, 0.4f, 0.24f}, Paint());
    b.Box({0, h + 0.2f, -hz + 0.12f}, {size.x, 0.4f, 0.24f}, Paint());
    b.Box({hx - 0.12f, h + 0.2f, 0}, {0.24f, 0.4f, size.z - 0.48f}, Paint());
    b.Box({-hx + 0.12f, h + 0.2f, 0}, {0.24f, 0.4f, size.z - 0.48f}, Paint());
    if (size.x > 6 && size.z > 6) {
        // The offset stays within half of size - 5, so the 2.2 by 2.6 plant room keeps at least
        // 1.4 and 1.2 from the roof edges. On a 10 m side `ox` is at most 2.5 and the box ends at
        // 3.6 of 5.
        const float ox = (Hash01(variant, 1) - 0.5f) * (size.x - 5),
                    oz = (Hash01(variant, 2) - 0.5f) * (size.z - 5);
        b.Box({ox, h + 0.7f, oz}, {2.2f, 1.4f, 2.6f}, Surface::Fixed(kSill));
        b.Cylinder({-ox * 0.5f, h + 0.1f, -oz * 0.6f}, 0.8f, 0.8f, 1.6f, 8, Surface::Fixed(kDarkMetal));
    }
}

// Windows floor by floor in one of three styles, and a shop front with an awning on the street.
void BuildingFacades(MeshBuilder& b, Vector3 size, int variant) {
    const float hx = size.x / 2, hz = size.z / 2, h = size.y;
    const int style = variant % 3; // 0: single windows, 1: office bands, 2: tall windows
    const float floorHeight = 3.2f;
    // Counts whole floors: 10 m gives 3, the ground floor and two with windows. Below 6.4 m the
    // window loop does not run.
    const int floors = std::max(1, static_cast<int>(h / floorHeight));
    const Surface glass = Surface::Fixed(kGlass, 0.8f);
    const Surface sill = Surface::Fixed(kSill);
    const Surface shop = Surface::Fixed(Color{0.28f, 0.36f, 0.42f, 1}, 0.9f);
    const Color awningColours[] = {{0.70f, 0.33f, 0.29f, 1},
                                   {0.27f, 0.52f, 0.47f, 1},
                                   {0.85f, 0.68f, 0.33f, 1},
                                   {0.31f, 0.43f, 0.62f, 1}};
    // The unsigned cast keeps the index in range for negative variants. Variant 5 pairs style 2
    // with the second colour.
    const Surface awning = Surface::Fixed(awningColours[static_cast<std::size_t>(variant) % 4]);
    struct Face {
        bool alongX;  // the face spans x (a z face) or z (an x face)
        float offset; // plane coordinate
        bool positive;
        float span;
    };
    // The back (-Z) stays plain: buildings line streets with their fronts, and every window costs
    // vertices on slow renderers. Sills only on the street front.
    const Face faces[] = {{true, hz + 0.01f, true, size.x},
                          {false, hx + 0.01f, true, size.z},
                          {false, -hx - 0.01f, false, size.z}};
    auto rect = [&](const Face& f, float a1, float a2, float y1, float y2, const Surface& s, float push = 0) {
        const float plane = f.offset + (f.positive ? push : -push);
        if (f.alongX)
            SideZ(b, plane, a1, a2, y1, y2, s, f.positive);
        else
            SideX(b, plane, a1, a2, y1, y2, s, f.positive);
    };
    for (const Face& f : faces) {
        // A 10 m face has 9 m to fill: 9 / 2.8 gives 3 columns of 3 m, centred at -3, 0 and 3.
        // Narrow faces still get one column.
        const int columns = std::max(1, static_cast<int>((f.span - 1.0f) / 2.8f));
        const float cell = (f.span - 1.0f) / static_cast<float>(columns);
        const float start = -f.span / 2 + 0.5f;
        // The street front (+Z) gets a shop window and an awning on the ground floor.
        if (f.alongX && f.positive) {
            rect(f, start + 0.3f, -start - 0.3f, 0.35f, 2.6f, shop);
            b.TaperedBox({0, 2.95f, hz + 0.45f}, {size.x * 0.7f, 0.1f, 0.9f}, {1, 1}, awning);
        }
        for (int fl = 1; fl < floors; ++fl) {
            const float y = static_cast<float>(fl) * floorHeight;
            if (style == 1) {
                rect(f, start + 0.2f, -start - 0.2f, y + 0.9f, y + 2.4f, glass);
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                const float mid = start + cell * (static_cast<float>(c) + 0.5f);
                const float half = style == 2 ? 0.5f : 0.65f;
                const float y1 = y + (style == 2 ? 0.5f : 0.95f), y2 = y + 2.5f;
                rect(f, mid - half, mid + half, y1, y2, glass);
                // Of the three faces only the street front runs along x. The sill is 0.1 wider on
                // each side than the window and sits 5 mm further out.
                if (f.alongX)
                    rect(f, mid - half - 0.1f, mid + half + 0.1f, y1 - 0.14f, y1, sill, 0.005f);
            }
        }
    }
}

void Building(MeshBuilder& b, Vector3 size, int variant) {
    BuildingShell(b, size, variant);
    BuildingFacades(b, size, variant);
}

void TreeRound(MeshBuilder& b, int variant) {
    // The trunk's ends are hidden (in the ground, in the crown): no caps.
    b.Cylinder({0, 0, 0}, 0.2f, 0.14f, 2.6f, 6, Surface::Fixed(kTrunk), false);
    const auto seed = static_cast<std::uint32_t>(variant);
    b.Sphere({0, 3.6f, 0}, {1.6f, 1.9f, 1.6f}, 7, 4, Paint(), 0.16f, seed);
    if (variant % 2 == 1)
        b.Sphere({0.7f, 2.9f, 0.3f}, {1.0f, 1.1f, 1.0f}, 6, 3, Paint(), 0.15f, seed + 7);
}

void TreeConifer(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.18f, 0.14f, 1.4f, 6, Surface::Fixed(kTrunk), false);
    // Each further cone begins below the tip of the one before (2.4 under 3.4, 3.8 under 4.6), so
    // the crown has no gaps; the last tip gives the natural height of 6.
    b.Cylinder({0, 1.0f, 0}, 1.3f, 0, 2.4f, 7, Paint());
    b.Cylinder({0, 2.4f, 0}, 1.05f, 0, 2.2f, 7, Paint());
    b.Cylinder({0, 3.8f, 0}, 0.75f, 0, 2.2f, 7, Paint());
}

void StreetLamp(MeshBuilder& b) {
    const Surface metal = Surface::Fixed(kDarkMetal, 0.3f);
    b.Cylinder({0, 0, 0}, 0.12f, 0.07f, 6.0f, 6, metal, false);
    b.Box({0, 5.9f, 0.7f}, {0.08f, 0.08f, 1.4f}, metal);
    b.Box({0, 5.85f, 1.45f}, {0.32f, 0.14f, 0.6f}, metal);
    // Hangs 1 cm below the lamp head, whose underside is at 5.78; the corner order makes it face
    // down.
    b.Quad({-0.14f, 5.77f, 1.18f}, {0.14f, 5.77f, 1.18f}, {0.14f, 5.77f, 1.72f}, {-0.14f, 5.77f, 1.72f},
           Surface::Glowing(kLampGlow));
}

void TrafficLight(MeshBuilder& b, int variant) {
    const Surface metal = Surface::Fixed(kDarkMetal, 0.3f);
    b.Cylinder({0, 0, 0}, 0.08f, 0.08f, 3.0f, 6, metal, false);
    b.Box({0, 3.4f, 0}, {0.36f, 1.0f, 0.3f}, Surface::Fixed(kTrim));
    const Color lit[] = {{0.2f, 0.95f, 0.45f, 1}, {1.0f, 0.75f, 0.1f, 1}, {1.0f, 0.2f, 0.15f, 1}};
    const float heights[] = {3.1f, 3.4f, 3.7f}; // green at the bottom, red on top
    // Variant 0 lights green, 1 amber, 2 red, and 3 green again.
    const int on = variant % 3;
    for (int i = 0; i < 3; ++i) {
        const Color c = lit[i];
        const Surface s =
            i == on ? Surface::Glowing(c) : Surface::Fixed({c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, 1});
        SideZ(b, 0.16f, -0.1f, 0.1f, heights[i] - 0.1f, heights[i] + 0.1f, s, true);
    }
}

void Bench(MeshBuilder& b) {
    const Surface metal = Surface::Fixed(kDarkMetal, 0.3f);
    for (float z : {-0.1f, 0.05f, 0.2f})
        b.Box({0, 0.45f, z}, {1.8f, 0.05f, 0.12f}, Paint());
    for (float y : {0.62f, 0.8f})
        b.Box({0, y, -0.24f}, {1.8f, 0.12f, 0.04f}, Paint());
    for (float x : {-0.75f, 0.75f}) {
        b.Box({x, 0.22f, 0.05f}, {0.06f, 0.44f, 0.4f}, metal);
        b.Box({x, 0.62f, -0.27f}, {0.06f, 0.5f, 0.05f}, metal);
    }
}

void BusStop(MeshBuilder& b) {
    const Surface metal = Surface::Fixed(kDarkMetal, 0.3f);
    for (float x : {-1.9f, 1.9f})
        for (float z : {-0.7f, 0.6f})
            b.Box({x, 1.3f, z}, {0.08f, 2.6f, 0.08f}, metal);
    b.Box({0, 2.65f, 0}, {4.2f, 0.12f, 1.8f}, Paint());
    const Surface glass = Surface::Fixed(kGlassLight, 0.8f);
    // 3.72 is the 3.8 between the post centres less one post width, so the pane ends flush with
    // the posts. The front and the +X end stay open.
    b.Box({0, 1.45f, -0.7f}, {3.72f, 2.0f, 0.03f}, glass);
    b.Box({-1.9f, 1.45f, -0.05f}, {0.03f, 2.0f, 1.2f}, glass);
    b.Box({0, 0.47f, -0.45f}, {2.6f, 0.06f, 0.36f}, Surface::Fixed(kSill));
    b.Box({2.3f, 1.5f, 0.6f}, {0.07f, 3.0f, 0.07f}, metal);
    b.Box({2.3f, 3.1f, 0.6f}, {0.06f, 0.6f, 0.6f}, Surface::Fixed({0.12f, 0.52f, 0.32f, 1}));
    for (bool positive : {false, true})
        SideX(b, positive ? 2.34f : 2.26f, 0.45f, 0.75f, 2.95f, 3.25f, Surface::Glowing(kWhite), positive);
}

void TrashBin(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.22f, 0.25f, 0.82f, 10, Paint());
    b.Cylinder({0, 0.82f, 0}, 0.27f, 0.2f, 0.08f, 10, Surface::Fixed(kTrim));
}

// ---- figures (parts pivot at their joint) -------------------------------------------------------

void FigureHead(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.05f, 0.05f, 0.1f, 6, Paint());
    b.Sphere({0, 0.2f, 0}, {0.11f, 0.13f, 0.12f}, 8, 6, Paint());
    b.Sphere({0, 0.27f, -0.012f}, {0.118f, 0.08f, 0.13f}, 8, 4, Surface::Fixed(kHair));
    // The eyes are small boxes on the +Z side, which makes it the face; they reach z = 0.117, just
    // past the head's curve there at about 0.111.
    for (float x : {-0.04f, 0.04f})
        b.Box({x, 0.215f, 0.112f}, {0.022f, 0.03f, 0.01f}, Surface::Fixed(kTrim));
}

void FigureTorso(MeshBuilder& b) {
    b.TaperedBox({0, 0.31f, 0}, {0.34f, 0.62f, 0.22f}, {1.24f, 1.1f}, Paint());
}

void FigureArm(MeshBuilder& b) {
    // The limb hangs along -Y from the origin, with 2 cm above it, so turning the part about its
    // origin swings it from the joint.
    b.Capsule({0, -0.58f, 0}, 0.055f, 0.6f, 8, Paint());
    b.Sphere({0, -0.6f, 0}, {0.05f, 0.06f, 0.05f}, 6, 4, Surface::Fixed(kSkin));
}

void FigureLeg(MeshBuilder& b) {
    b.Capsule({0, -0.86f, 0}, 0.075f, 0.9f, 8, Paint());
    // Shifted forward by 0.04 so that the toes point towards +Z, the way the face looks.
    b.Box({0, -0.88f, 0.04f}, {0.12f, 0.08f, 0.24f}, Surface::Fixed(kShoe));
}

void BlobShadow(MeshBuilder& b) {
    // Opaque in the middle and fully transparent at the rim, so the shadow fades out without a
    // texture. It lies 2 cm up to keep clear of the ground.
    b.Disc({0, 0.02f, 0}, 0.5f, 16, Surface{{1, 1, 1, 1}, 1, 0, 0}, Surface{{1, 1, 1, 0}, 1, 0, 0});
}

// What a kind's builder is given.
struct Shape {
    MeshBuilder& b;
    MeshData& mesh;
    const MeshParams& params;
    Vector3 size; ///< the size asked for, at least 0.1 mm each way
    Matrix4 fit;  ///< props: scales the natural size to the one asked for

    int Segments(int fallback) const { return params.segments > 0 ? params.segments : fallback; }
};

struct KindInfo {
    MeshKind kind;
    /// Props are modelled at this size and scaled to fit the one asked for; zero: built to size.
    Vector3 naturalSize;
    void (*build)(const Shape&);
};

constexpr Vector3 kBuiltToSize{0};

// Find takes the first match, so the order of the rows is free. A new kind needs a row here, or
// BuildMesh returns an empty mesh. The box, cylinder, cone, sphere and capsule are centred on the
// origin, while the bus, buildings and street furniture stand on y = 0.
const KindInfo kKinds[] = {
    {MeshKind::Box, kBuiltToSize,
     [](const Shape& s) {
         s.b.Box({0, 0, 0}, s.size, Paint());
     }},
    {MeshKind::Cylinder, kBuiltToSize,
     [](const Shape& s) {
         // Cylinders, cones and capsules take their diameter from size.x and ignore size.z.
         s.b.Cylinder({0, -s.size.y / 2, 0}, s.size.x / 2, s.size.x / 2, s.size.y, s.Segments(12), Paint());
     }},
    {MeshKind::Cone, kBuiltToSize,
     [](const Shape& s) {
         s.b.Cylinder({0, -s.size.y / 2, 0}, s.size.x / 2, 0, s.size.y, s.Segments(12), Paint());
     }},
    {MeshKind::Sphere, kBuiltToSize,
     [](const Shape& s) {
         const int seg = s.params.segments;
         // Rings are half of the given segments, at least 2: 12 gives 6, 3 gives 2. Without a
         // request the sphere is 12 by 8.
         s.b.Sphere({0, 0, 0}, s.size / 2.0f, s.Segments(12), seg > 0 ? std::max(seg / 2, 2) : 8, Paint());
     }},
    {MeshKind::Capsule, kBuiltToSize,
     [](const Shape& s) {
         s.b.Capsule({0, -s.size.y / 2, 0}, s.size.x / 2, s.size.y, s.Segments(12), Paint());
     }},
    {MeshKind::Plane, kBuiltToSize,
     [](const Shape& s) {
         Plane(s.b, s.size);
         if (s.params.variant == 1)
             Mottle(s.mesh, 17);
     }},
    {MeshKind::RoadStrip, kBuiltToSize,
     [](const Shape& s) { RoadStrip(s.b, s.size, s.params.bend, s.params.segments, s.params.variant); }},
    {MeshKind::Bus, kBusSize, [](const Shape& s) { Bus(s.b); }},
    {MeshKind::BusDoor, kDoorSize, [](const Shape& s) { BusDoor(s.b); }},
    {MeshKind::Wheel, kWheelSize,
     [](const Shape& s) {
         // Replaces the transform set by BuildMesh. The turn by -90 degrees about z takes +Y to +X
         // and applies before `fit`, so the scale works on the final axes, where 0.32 is the width
         // along x.
         s.b.SetTransform(s.fit * glm::rotate(Matrix4(1), -std::numbers::pi_v<float> / 2, Vector3(0, 0, 1)));
         Wheel(s.b);
     }},
    {MeshKind::Building, kBuiltToSize, [](const Shape& s) { Building(s.b, s.size, s.params.variant); }},
    {MeshKind::TreeRound, {3.2f, 5.5f, 3.2f}, [](const Shape& s) { TreeRound(s.b, s.params.variant); }},
    {MeshKind::TreeConifer, {2.6f, 6.0f, 2.6f}, [](const Shape& s) { TreeConifer(s.b); }},
    {MeshKind::StreetLamp, {0.3f, 6.0f, 1.8f}, [](const Shape& s) { StreetLamp(s.b); }},
    {MeshKind::TrafficLight, {0.4f, 3.9f, 0.4f}, [](const Shape& s) { TrafficLight(s.b, s.params.variant); }},
    {MeshKind::Bench, {1.8f, 0.9f, 0.6f}, [](const Shape& s) { Bench(s.b); }},
    {MeshKind::BusStop, {4.2f, 3.4f, 1.8f}, [](const Shape& s) { BusStop(s.b); }},
    {MeshKind::TrashBin, {0.5f, 0.9f, 0.5f}, [](const Shape& s) { TrashBin(s.b); }},
    {MeshKind::FigureHead, {0.24f, 0.35f, 0.26f}, [](const Shape& s) { FigureHead(s.b); }},
    {MeshKind::FigureTorso, {0.42f, 0.62f, 0.24f}, [](const Shape& s) { FigureTorso(s.b); }},
    {MeshKind::FigureArm, {0.11f, 0.65f, 0.11f}, [](const Shape& s) { FigureArm(s.b); }},
    {MeshKind::FigureLeg, {0.15f, 0.92f, 0.15f}, [](const Shape& s) { FigureLeg(s.b); }},
    {MeshKind::BlobShadow, kBuiltToSize,
     [](const Shape& s) {
         // Scales the unit-wide disc to size.x by size.z but leaves y alone, so the 2 cm lift does
         // not depend on the size.
         s.b.SetTransform(glm::scale(Matrix4(1), {s.size.x, 1, s.size.z}));
         BlobShadow(s.b);
     }},
};

const KindInfo* Find(MeshKind kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

} // namespace

MeshData BuildMesh(const MeshParams& p) {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Ground planes are huge and flat: coarser cells are enough for their fog.
    b.SetMaxEdge(p.kind == MeshKind::Plane ? 40.0f : 20.0f);
    if (const KindInfo* info = Find(p.kind)) {
        // Zero or negative sizes become 0.0001, so no scale factor is zero or mirrors the mesh.
        const Vector3 size = glm::max(p.size, Vector3(1e-4f));
        const bool prop = info->naturalSize != kBuiltToSize;
        const Shape shape{b, mesh, p, size,
                          prop ? glm::scale(Matrix4(1), size / info->naturalSize) : Matrix4(1)};
        // Set before the builder runs, which may replace it, as the wheel does. A bench asked for
        // at 3.6 by 0.9 by 0.6 gets the factors 2, 1 and 1; kinds built to size get the identity.
        b.SetTransform(shape.fit);
        info->build(shape);
    }
    // Applied to the finished vertices, after any scaling, so `center` is in final units. It has
    // to precede ComputeBounds, or the bounds would miss the shift.
    if (p.center != Vector3(0))
        for (Vertex& v : mesh.vertices)
            v.position += p.center;
    mesh.ComputeBounds();
    return mesh;
}

} // namespace bg
