#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Waypoint;
struct ZoneBox;

/// The live waypoints filed by where they stand, in square cells of the ground plane, so that a
/// spawner zone finds those under it by looking in a few cells instead of meeting every one.
/// Waypoints stand still: each is filed where it stood when it became live.
class WaypointGrid {
public:
    /// The grid of every live waypoint.
    static WaypointGrid& Live();

    void Add(Waypoint& waypoint);
    void Remove(const Waypoint& waypoint);

    /// The waypoints standing inside `box`, in the order they became live.
    std::vector<Waypoint*> Inside(const ZoneBox& box) const;

private:
    struct Filed {
        Waypoint* waypoint;
        bg::Vector3 position;
        std::uint64_t order;
    };
    using Cell = std::int64_t;
    static Cell CellAt(float x, float z);
    static Cell CellOf(std::int32_t i, std::int32_t j);

    std::unordered_map<Cell, std::vector<Filed>> m_cells;
    std::unordered_map<const Waypoint*, Cell> m_cellOf;
    std::uint64_t m_added = 0;
};
