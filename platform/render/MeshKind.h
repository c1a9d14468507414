#pragma once

#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"

#include <array>
#include <compare>
#include <cstddef>

namespace bg {

/// The procedural meshes a MeshRenderer can draw. Primitives (Box to Plane) are centred on their
/// object; props stand on it (their origin is on the ground). What `size` means per kind:
/// Box, Sphere: the extents; Cylinder, Cone, Capsule: diameter (x) and height (y); Plane: x by z;
/// RoadStrip: width (x) and length (z), laid from the origin along +Z, curving right by `bend`
/// degrees, with painted lane lines (variant 0) or without (1); Plane variant 1 is mottled; Bus: width,
/// height, length, front towards +Z; BusDoor: width (z), height (y), thickness (x); Wheel: width (x, the
/// axle) and diameter (y); Building: width, height, depth; trees and street furniture: the box they fill;
/// figure parts: thickness (x), length (y), depth (z), hanging down from the joint (arms, legs) or rising
/// from it (torso, head); BlobShadow: a soft ellipse x by z on the ground.
enum class MeshKind {
    Box,
    Cylinder,
    Cone,
    Sphere,
    Capsule,
    Plane,
    RoadStrip,
    Bus,
    BusDoor,
    Wheel,
    Building,
    TreeRound,
    TreeConifer,
    StreetLamp,
    TrafficLight,
    Bench,
    BusStop,
    TrashBin,
    FigureHead,
    FigureTorso,
    FigureArm,
    FigureLeg,
    BlobShadow,
};

template <> struct FieldCodec<MeshKind> : NamedEnum<FieldCodec<MeshKind>, MeshKind> {
    static constexpr std::array kValues{"Box",       "Cylinder",  "Cone",        "Sphere",     "Capsule",
                                        "Plane",     "RoadStrip", "Bus",         "BusDoor",    "Wheel",
                                        "Building",  "TreeRound", "TreeConifer", "StreetLamp", "TrafficLight",
                                        "Bench",     "BusStop",   "TrashBin",    "FigureHead", "FigureTorso",
                                        "FigureArm", "FigureLeg", "BlobShadow"};
};

/// Everything that decides a procedural mesh's shape; equal parameters share one mesh.
struct MeshParams {
    MeshKind kind = MeshKind::Box;
    Vector3 size{1};
    Vector3 center{0}; ///< offset of the shape from the object's origin
    float bend = 0;    ///< RoadStrip: degrees turned over its length
    int segments = 0;  ///< 0: the kind's own low-poly default
    int variant = 0;   ///< style and seed for buildings, trees and lights

    std::partial_ordering operator<=>(const MeshParams& o) const {
        auto key = [](const MeshParams& p) {
            return std::array<float, 10>{static_cast<float>(p.kind),
                                         p.size.x,
                                         p.size.y,
                                         p.size.z,
                                         p.center.x,
                                         p.center.y,
                                         p.center.z,
                                         p.bend,
                                         static_cast<float>(p.segments),
                                         static_cast<float>(p.variant)};
        };
        // Element by element: not every standard library has <=> for std::array yet.
        const auto a = key(*this), b = key(o);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (const auto order = a[i] <=> b[i]; order != 0)
                return order;
        return std::partial_ordering::equivalent;
    }
    bool operator==(const MeshParams& o) const { return (*this <=> o) == 0; }
};

} // namespace bg
