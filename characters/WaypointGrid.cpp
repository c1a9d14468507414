/*
 * Files waypoints in a hash map of ground cells and answers which of them stand in a turned box. A
 * second map remembers each waypoint's cell, so removal needs no position; Add and Remove must
 * change both maps together.
 */
#include "characters/WaypointGrid.h"

#include "characters/Waypoint.h"
#include "characters/ZoneBox.h"

#include <algorithm>
#include <cmath>

namespace {

// About a city block's pavement: a zone the size of a few blocks looks in a few dozen cells.
constexpr float kCellSize = 16;

// Floor, not truncation: -0.5 gives cell -1, where truncation would merge both sides of zero into
// cell 0.
std::int32_t CellIndex(float coordinate) {
    return static_cast<std::int32_t>(std::floor(coordinate / kCellSize));
}

} // namespace

WaypointGrid& WaypointGrid::Live() {
    static WaypointGrid grid;
    return grid;
}

WaypointGrid::Cell WaypointGrid::CellOf(std::int32_t i, std::int32_t j) {
    // Going through unsigned keeps a negative j from spreading its sign bits over i: (1, -1) packs
    // to 0x00000001FFFFFFFF.
    return static_cast<Cell>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32 |
                             static_cast<std::uint32_t>(j));
}

WaypointGrid::Cell WaypointGrid::CellAt(float x, float z) {
    return CellOf(CellIndex(x), CellIndex(z));
}

void WaypointGrid::Add(Waypoint& waypoint) {
    const bg::Vector3 position = waypoint.GetTransform().Position();
    const Cell cell = CellAt(position.x, position.z);
    // Adding a waypoint twice keeps its first position and order.
    if (!m_cellOf.emplace(&waypoint, cell).second)
        return;
    m_cells[cell].push_back({&waypoint, position, m_added++});
}

void WaypointGrid::Remove(const Waypoint& waypoint) {
    const auto at = m_cellOf.find(&waypoint);
    if (at == m_cellOf.end())
        return;
    // Always found, since Add fills both maps.
    const auto cell = m_cells.find(at->second);
    std::erase_if(cell->second, [&](const Filed& f) { return f.waypoint == &waypoint; });
    if (cell->second.empty())
        m_cells.erase(cell);
    m_cellOf.erase(at);
}

std::vector<Waypoint*> WaypointGrid::Inside(const ZoneBox& box) const {
    // The box's bounds on the ground plane pick the cells; each waypoint there is then tested in
    // the box's own axes.
    float reachX = 0;
    float reachZ = 0;
    // Sums how far each turned half edge reaches along x and z: halves (4, 1, 2) turned 90 degrees
    // about y give reachX 2 and reachZ 4.
    for (int axis = 0; axis < 3; ++axis) {
        bg::Vector3 edge(0);
        edge[axis] = box.half[axis];
        const bg::Vector3 turned = box.rotation * edge;
        reachX += std::abs(turned.x);
        reachZ += std::abs(turned.z);
    }
    std::vector<const Filed*> found;
    for (std::int32_t i = CellIndex(box.center.x - reachX); i <= CellIndex(box.center.x + reachX); ++i)
        for (std::int32_t j = CellIndex(box.center.z - reachZ); j <= CellIndex(box.center.z + reachZ); ++j) {
            const auto cell = m_cells.find(CellOf(i, j));
            if (cell == m_cells.end())
                continue;
            for (const Filed& f : cell->second)
                if (box.Holds(f.position))
                    found.push_back(&f);
        }
    // Cells are visited by place, so sorting by the unique order number restores the order of
    // adding.
    std::sort(found.begin(), found.end(), [](const Filed* a, const Filed* b) { return a->order < b->order; });
    std::vector<Waypoint*> out;
    out.reserve(found.size());
    for (const Filed* f : found)
        out.push_back(f->waypoint);
    return out;
}
