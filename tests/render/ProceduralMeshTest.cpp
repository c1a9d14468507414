#include "platform/render/ProceduralMesh.h"
#include "platform/render/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bg::test {
namespace {

Vector3 Extent(const MeshData& m) {
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return hi - lo;
}

TEST(ProceduralMeshTest, ConvexShapesFaceOutwards) {
    // Faces wound the wrong way are culled and leave holes; every face of a convex shape must
    // point away from its centre, and its stored normal must agree with its winding.
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Sphere,
                              MeshKind::Capsule};
    for (MeshKind kind : kinds) {
        SCOPED_TRACE(FieldCodec<MeshKind>::NameOf(kind));
        const MeshData m = BuildMesh({kind, {1.2f, 2.0f, 1.2f}});
        ASSERT_FALSE(m.indices.empty());
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex& a = m.vertices[m.indices[i]];
            const Vertex& b = m.vertices[m.indices[i + 1]];
            const Vertex& c = m.vertices[m.indices[i + 2]];
            const Vector3 winding = glm::cross(b.position - a.position, c.position - a.position);
            const Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(winding, centroid), 0) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(winding, a.normal), 0) << "triangle " << i / 3;
        }
    }
}

TEST(ProceduralMeshTest, PrimitivesFillTheSizeAskedFor) {
    struct Case {
        MeshKind kind;
        Vector3 size;
        Vector3 extent;
        float tolerance; // round shapes are polygons inside their size
    };
    const Case cases[] = {
        {MeshKind::Box, {2, 3, 4}, {2, 3, 4}, 1e-4f},
        {MeshKind::Sphere, {2, 2, 2}, {2, 2, 2}, 0.05f},
        {MeshKind::Cylinder, {1, 3, 1}, {1, 3, 1}, 0.02f},
        {MeshKind::Capsule, {0.5f, 2, 0.5f}, {0.5f, 2, 0.5f}, 0.02f},
        {MeshKind::Plane, {50, 0, 30}, {50, 0, 30}, 1e-3f},
        {MeshKind::RoadStrip, {8, 0, 100}, {8, 0.01f, 100}, 1e-3f}, // lane lines lie just above it
        {MeshKind::Wheel, {0.32f, 1, 1}, {0.36f, 1, 1}, 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldCodec<MeshKind>::NameOf(c.kind));
        const Vector3 e = Extent(BuildMesh({c.kind, c.size}));
        EXPECT_NEAR(e.x, c.extent.x, c.tolerance);
        EXPECT_NEAR(e.y, c.extent.y, c.tolerance);
        EXPECT_NEAR(e.z, c.extent.z, c.tolerance);
    }
}

TEST(ProceduralMeshTest, PropsScaleWithTheirSize) {
    const MeshKind props[] = {MeshKind::Bus,        MeshKind::BusDoor, MeshKind::TreeRound,
                              MeshKind::StreetLamp, MeshKind::BusStop, MeshKind::FigureArm,
                              MeshKind::FigureLeg};
    for (MeshKind kind : props) {
        SCOPED_TRACE(FieldCodec<MeshKind>::NameOf(kind));
        const MeshData natural = BuildMesh({kind, {1, 1, 1}});
        const MeshData stretched = BuildMesh({kind, {2, 3, 4}});
        ASSERT_EQ(natural.vertices.size(), stretched.vertices.size());
        const Vector3 a = Extent(natural), b = Extent(stretched);
        EXPECT_NEAR(b.x / a.x, 2, 1e-3f);
        EXPECT_NEAR(b.y / a.y, 3, 1e-3f);
        EXPECT_NEAR(b.z / a.z, 4, 1e-3f);
    }
    // A building is as big as asked, plus its awning and roof details.
    const Vector3 e = Extent(BuildMesh({MeshKind::Building, {12, 18, 10}}));
    EXPECT_NEAR(e.x, 12, 0.05f);
    EXPECT_GE(e.y, 18);
    EXPECT_LE(e.y, 20);
    EXPECT_GE(e.z, 10);
    EXPECT_LE(e.z, 11);
}

TEST(ProceduralMeshTest, EveryKindBuildsAShape) {
    // A kind the builders do not know would draw nothing, silently.
    for (std::size_t i = 0; i < FieldCodec<MeshKind>::kValues.size(); ++i) {
        const auto kind = static_cast<MeshKind>(i);
        SCOPED_TRACE(FieldCodec<MeshKind>::NameOf(kind));
        EXPECT_FALSE(BuildMesh({kind, {1, 1, 1}}).indices.empty());
    }
}

TEST(ProceduralMeshTest, BentRoadStripTurnsRightByItsBend) {
    const float length = 40;
    const MeshData m = BuildMesh({MeshKind::RoadStrip, {8, 0, length}, {0, 0, 0}, 90});
    // The centreline ends a quarter circle of radius length/(pi/2) away, heading along +X.
    const float r = length / (3.14159265f / 2);
    Vector3 far(0);
    float best = -1;
    for (const Vertex& v : m.vertices)
        if (v.position.x > best) {
            best = v.position.x;
            far = v.position;
        }
    EXPECT_NEAR(best, r, 0.05f);
    EXPECT_NEAR(std::abs(far.z - r), 4, 0.05f) << "the far edge is half a road width from the end point";
    for (const Vertex& v : m.vertices)
        EXPECT_NEAR(v.normal.y, 1, 1e-4f);
}

TEST(ProceduralMeshTest, BigSurfacesAreSplitSoFogStaysSmooth) {
    // Fog is worked out per vertex, so no edge may span too far: 40 m cells on ground planes,
    // 20 m elsewhere.
    auto longestEdge = [](const MeshData& m) {
        float longest = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3)
            for (int e = 0; e < 3; ++e)
                longest = std::max(longest, glm::length(m.vertices[m.indices[i + e]].position -
                                                        m.vertices[m.indices[i + (e + 1) % 3]].position));
        return longest;
    };
    const MeshData plane = BuildMesh({MeshKind::Plane, {200, 0, 200}});
    EXPECT_LE(longestEdge(plane), 40 * std::sqrt(2.0f) + 1e-3f);
    EXPECT_LE(longestEdge(BuildMesh({MeshKind::Box, {3, 0.2f, 150}})), 20 * std::sqrt(2.0f) + 1e-3f);
    EXPECT_LE(longestEdge(BuildMesh({MeshKind::RoadStrip, {8, 0, 150}})), std::hypot(20.0f, 8.0f) + 1e-3f);
    // Texture coordinates still run across the whole plane in metres.
    float maxU = 0;
    for (const Vertex& v : plane.vertices)
        maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 200, 1e-3f);
}

TEST(ProceduralMeshTest, BoundsEncloseTheMeshAndCentreOffsetsMoveIt) {
    const MeshData m = BuildMesh({MeshKind::TreeRound, {3, 6, 3}, {1, 0, 0}});
    for (const Vertex& v : m.vertices)
        EXPECT_LE(glm::length(v.position - m.boundsCenter), m.boundsRadius + 1e-4f);
    const MeshData still = BuildMesh({MeshKind::TreeRound, {3, 6, 3}});
    EXPECT_NEAR(m.boundsCenter.x - still.boundsCenter.x, 1, 1e-4f);
    EXPECT_EQ(m.vertices.size(), still.vertices.size());
}

} // namespace
} // namespace bg::test
