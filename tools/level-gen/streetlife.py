"""Street life of one level: pedestrians, path followers, water and props under the level root."""
import math

from common import *
from city import HALF, KERB_R, PEDESTRIANS, ROADS, SLAB_TOP, BLOCK_HALF, ticker

WALK_Y = 1.2  # waypoints, and so the origins of the pedestrians spawned there, are level with the bus's
#              centre of mass, so that turning to face the bus never tilts a pedestrian; the
#              templates' figures stand 1.04 below their origin, on the pavement
KERB_LINE = 1.6  # the walking line's distance from the kerb: near enough to greet the bus in the
#                  lane beside it. Every block is walked round anticlockwise, against the traffic
#                  beside it, so that the bus meets the people on its side face to face, and each
#                  street has a pavement walked each way.
OUTER_LINES = (1.6, 2.8)  # outside the ring road: out on one, back on the other
DETOUR = 3.0      # how much further in the walking lines pass behind stop shelters and fuel stations
SPACING = 10.0    # waypoints along a straight pavement near the route
REACH = 38.0      # pavement farther than this from the route (the spawner zone's reach) keeps only its
#                   corner waypoints
ZEBRA = 9.8       # a zebra's centre from its junction, along the arm
FORD_LENGTH = 14.0
FORD_CLEAR = 22.0  # least distance from the ford's centre to a gate, stop, pump or junction
PARK = (-100.0, 100.0)
POND = (PARK[0] + 18, PARK[1] + 18)


def level_street_life(n, root, path, events):
    """Objects to add under Levels/Level{n}; path is the route's corner list, events its (kind, p, yaw)."""
    here = f"{root}/StreetLife"
    keep = keep_spots(events)
    loops = walking_loops(path, keep)
    walks = [chain(f"Walk{k}", pts, f"{here}/Walks") for k, pts in enumerate(loops)]
    kids = [obj("Walks", children=walks), followers(path, f"{here}/Followers")]
    kids += ford(path, events)
    return [obj("StreetLife", children=kids)]


# ---- where the route runs ----

def route_segments(path):
    return list(zip(path, path[1:]))


def distance_to_route(path, x, z):
    best = 1e9
    for (ax, az), (bx, bz) in route_segments(path):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - ax - t * dx, z - az - t * dz))
    return best


def keep_spots(events):
    """Kerbside spots the walking lines pass behind: the stop shelters and the fuel stations, on the
    right of the bus's heading."""
    spots = []
    for kind, p, yaw in events:
        if kind in ("pick", "drop", "pump"):
            c = add((p[0], 0, p[1]), mul(right(yaw), HALF + 2.0), mul(fwd(yaw), 1.5 if kind != "pump" else 0))
            spots.append((c[0], c[2], 11.0 if kind != "pump" else 13.0))
    return spots


def near_spot(keep, x, z):
    return any(math.hypot(x - sx, z - sz) < r for sx, sz, r in keep)


# ---- pedestrian walking loops ----

def walking_loops(path, keep):
    loops = []
    for i in range(3):
        for j in range(3):
            if block_on_route(path, i, j):
                loops.append(block_loop(path, keep, i, j, KERB_LINE))
    for a, b in route_segments(path):
        if a[0] == b[0] and abs(a[0]) == 150 or a[1] == b[1] and abs(a[1]) == 150:
            loops.append(outer_loop(keep, a, b))
    for jx in ROADS[1:3]:
        for jz in ROADS[1:3]:
            used = arms_used(path, (jx, jz))
            if used:
                loops += [crossing_loop((jx, jz), yaw) for yaw in (0, 90, 180, -90) if yaw not in used]
    return [pts for pts in loops if len(pts) >= 3]


def block_on_route(path, i, j):
    """True when a route segment runs along a side of block (i, j) for at least 10 m."""
    x0, x1, z0, z1 = ROADS[i], ROADS[i + 1], ROADS[j], ROADS[j + 1]
    for (ax, az), (bx, bz) in route_segments(path):
        if ax == bx and ax in (x0, x1) and min(max(az, bz), z1) - max(min(az, bz), z0) > 10:
            return True
        if az == bz and az in (z0, z1) and min(max(ax, bx), x1) - max(min(ax, bx), x0) > 10:
            return True
    return False


def block_loop(path, keep, i, j, inset):
    """Round block (i, j) at `inset` from the kerb: arcs round the rounded corners, and waypoints
    every SPACING metres along the sides where they are near the route."""
    cx, cz = (ROADS[i] + ROADS[i + 1]) / 2, (ROADS[j] + ROADS[j + 1]) / 2
    h = BLOCK_HALF - inset       # the loop's half size
    r = KERB_R - inset           # its corner radius
    s = BLOCK_HALF - KERB_R      # corner centres from the block centre
    pts = []
    # counter-clockwise seen from above (x right, z up): east side north, north side west, ...
    sides = [((1, 0), (0, 1)), ((0, 1), (-1, 0)), ((-1, 0), (0, -1)), ((0, -1), (1, 0))]
    for normal, along in sides:
        start = -s
        n_steps = max(1, int(2 * s / SPACING))
        for k in range(n_steps + 1):
            a = start + 2 * s * k / n_steps
            x, z = cx + normal[0] * h + along[0] * a, cz + normal[1] * h + along[1] * a
            if 0 < k < n_steps and distance_to_route(path, x, z) > REACH:
                continue
            if near_spot(keep, x, z):
                x, z = x - normal[0] * DETOUR, z - normal[1] * DETOUR
            pts.append((x, z))
        # the middle of the corner ahead, between this side's normal and the next side's
        ccx, ccz = cx + (normal[0] + along[0]) * s, cz + (normal[1] + along[1]) * s
        c = math.cos(math.radians(45))
        pts.append((ccx + (normal[0] + along[0]) * c * r, ccz + (normal[1] + along[1]) * c * r))
    return pts


def outer_loop(keep, a, b):
    """Along the pavement outside the ring road beside segment a-b: on the kerb line against the
    bus's heading, back on the line further in."""
    axis = 0 if a[0] == b[0] else 1  # 0: the road runs along z at x = a[0]
    road = a[0] if axis == 0 else a[1]
    out = 1 if road > 0 else -1
    lo, hi = sorted((a[1], b[1]) if axis == 0 else (a[0], b[0]))
    lo, hi = max(lo, -150 - HALF - OUTER_LINES[0]), min(hi, 150 + HALF + OUTER_LINES[0])
    n_steps = max(1, int((hi - lo) / SPACING))

    def line(inset, forward):
        pts = []
        for k in range(n_steps + 1):
            t = lo + (hi - lo) * k / n_steps
            lateral = road + out * (HALF + inset)
            x, z = (lateral, t) if axis == 0 else (t, lateral)
            if near_spot(keep, x, z):
                lateral += out * DETOUR
                x, z = (lateral, t) if axis == 0 else (t, lateral)
            pts.append((x, z))
        return pts if forward else pts[::-1]

    ahead = (b[1] - a[1]) if axis == 0 else (b[0] - a[0])
    return line(OUTER_LINES[0], ahead < 0) + line(OUTER_LINES[1], ahead > 0)


def arms_used(path, j):
    """Headings (from junction j outwards) of the arms the route drives; empty when it never
    passes j."""
    used = set()
    for a, b in route_segments(path):
        for p, q in ((a, b), (b, a)):
            if p == j:
                used.add(round(yaw_of((q[0] - p[0], 0, q[1] - p[1]))))
        lo_x, hi_x = sorted((a[0], b[0]))
        lo_z, hi_z = sorted((a[1], b[1]))
        if j not in (a, b) and lo_x <= j[0] <= hi_x and lo_z <= j[1] <= hi_z:
            d = (b[0] - a[0], 0, b[1] - a[1])
            used |= {round(yaw_of(d)), round(yaw_of(mul(d, -1)))}
    return {180 if u == -180 else u for u in used}


def crossing_loop(j, yaw):
    """Over the zebra of the arm of junction j heading `yaw`, a road the route never takes: across
    on the junction's side of the zebra, along the far pavement and back, across on the other
    side, along the near pavement and back."""
    local = [(ZEBRA - 0.6, -8.6), (ZEBRA - 0.6, 8.6), (21, 10.6), (21, 9.4),
             (ZEBRA + 0.6, 8.6), (ZEBRA + 0.6, -8.6), (21, -9.4), (21, -10.6)]
    base = (j[0], 0, j[1])
    return [(p[0], p[2]) for p in (add(base, mul(fwd(yaw), a), mul(right(yaw), l)) for a, l in local)]


def chain(name, pts, base):
    """A closed chain of waypoints, each facing the next, so that a pedestrian spawned at one walks
    off toward the next."""
    here = f"{base}/{name}"
    kids = []
    for k, (x, z) in enumerate(pts):
        nx, nz = pts[(k + 1) % len(pts)]
        kids.append({"prefab": "Waypoint", "name": f"W{k}", "overrides": {
            "transform": {"position": [round(x, 2), round(WALK_Y, 2), round(z, 2)],
                          "rotation": [0, round(yaw_of((nx - x, 0, nz - z))), 0]},
            "components": {"Waypoint": {"manager": ref(PEDESTRIANS),
                                        "nextWaypoint": ref(f"{here}/W{(k + 1) % len(pts)}")}}}})
    return obj(name, children=kids)


# ---- path followers ----

def followers(path, here):
    """Two joggers round the park pond, a cyclist on the park paths, and a jogger round a block
    beside the route."""
    paths, figures = [], []

    def add_follower(name, pts, prefab_or_obj, start, speed, color=(1, 0.6, 0.2, 1)):
        pname = f"{name}Path"
        paths.append(obj(pname, comps=[comp("EditorPath", {
            "rayColor": list(color), "path_objs": [ref(f"{here}/{pname}/P{k}") for k in range(len(pts))]})],
            children=[obj(f"P{k}", r3((x, y, z))) for k, (x, y, z) in enumerate(pts)]))
        at = pts[start - 1]
        yaw = yaw_of(sub(pts[start], at))
        fields = {"PathFollow": ref(f"{here}/{pname}"), "currentWayPointID": start, "speed": speed}
        if isinstance(prefab_or_obj, str):
            figures.append({"prefab": prefab_or_obj, "name": name, "overrides": {
                "transform": {"position": r3(at), "rotation": [0, round(yaw, 1), 0]},
                "components": {"MovePathScript": fields}}})
        else:
            prefab_or_obj["transform"] = {"position": r3(at), "rotation": [0, round(yaw, 1), 0]}
            prefab_or_obj["components"][0]["fields"].update(fields)
            figures.append(prefab_or_obj)

    y = SLAB_TOP + 0.02
    pond = [(POND[0] + 14.5 * math.cos(t), y, POND[1] + 11.5 * math.sin(t))
            for t in (2 * math.pi * k / 14 for k in range(14))]
    add_follower("PondJogger", pond, "Jogger", 1, 2.6)
    add_follower("PondJogger2", pond[::-1], "Jogger", 8, 3.2)
    add_follower("Cyclist", park_paths(y), cyclist(), 1, 5.0, (0.3, 0.8, 1, 1))
    i, j = next((i, j) for j in range(3) for i in range(3) if block_on_route(path, i, j))
    block = [(x, y, z) for x, z in block_loop(path, [], i, j, 4.2)[::2]]
    add_follower("StreetJogger", block, "Jogger", 2, 3.0)
    return obj("Followers", children=paths + figures)


def park_paths(y):
    """Out along each arm of the park's cross of paths and back on its other half, round the
    fountain from arm to arm."""
    pts = []
    for yaw in (90, 180, -90, 0):  # clockwise seen from above
        for a, l in ((5, -1), (38, -1), (39.5, 0), (38, 1), (5, 1), (3.6, 3.6)):
            p = add((PARK[0], y, PARK[1]), mul(fwd(yaw), a), mul(right(yaw), l))
            pts.append(p)
    return pts


def cyclist():
    """A rider on a bicycle whose wheels spin; pedalling is the walk cycle of the seated rider."""
    spin = comp("ObjectRotation", {"speed": 840, "x": True})  # rolling at 5 m/s
    wheels = [obj(f"Wheel{k}", (0, 0.34, z), comps=[mesh("Wheel", (0.05, 0.68, 0.68), "Pants3"), spin])
              for k, z in enumerate((0.55, -0.55))]
    frame = [mobj("Frame", "Box", (0.05, 0.05, 1.1), "BusPaint2", (0, 0.62, 0), (-12, 0, 0)),
             mobj("Fork", "Box", (0.05, 0.5, 0.05), "Metal", (0, 0.6, 0.5), (-20, 0, 0)),
             mobj("Bars", "Box", (0.5, 0.04, 0.04), "Metal", (0, 0.9, 0.42)),
             mobj("Saddle", "Box", (0.14, 0.05, 0.26), "Pants3", (0, 0.86, -0.3))]
    rider = {"prefab": "Figure", "name": "Rider", "overrides": {
        "transform": {"position": [0, 0.0, -0.18]},
        "children": {"Hips": {"children": {"Torso": {"components": {"MeshRenderer": {"material": "Shirt1"}}}}}}}}
    return obj("Cyclist", comps=[
        comp("MovePathScript", {"rotationSpeed": 6}),
        comp("Animator", {"states": ["Walk", "Death"], "initialState": "Walk", "cullWhenUnseen": True}),
        comp("HitBox", {"size": r3((0.6, 1.8, 1.7)), "center": r3((0, 0.9, 0))})], children=[obj("Bike", children=wheels + frame), rider])


# ---- water ----

def ford(path, events):
    """A flooded stretch of the route, kerb to kerb, with a water volume the wheels react to and
    scrolling warning bands at both ends."""
    spot = ford_spot(path, events)
    if not spot:
        return []
    p, yaw = spot
    surface = SLAB_TOP - 0.03  # just below the kerbs: the pavements stay dry
    signs = []
    for k, s in enumerate((-1, 1)):
        # before each end, on the right of who drives in there, facing them
        at = (-s * (HALF + 0.6), 0, s * (FORD_LENGTH / 2 + 3))
        signs.append(obj(f"Warning{k}", add(local_to_world(p, yaw, at), (0, SLAB_TOP, 0)),
                         (0, yaw + (180 if s < 0 else 0), 0), children=[
            mobj("Pole", "Cylinder", (0.12, 2.6, 0.12), "Metal", (0, 1.3, 0)),
            mobj("Plate", "Box", (0.9, 0.9, 0.05), "BusPaint1", (0, 2.5, 0), (0, 0, 45)),
            mobj("Mark", "Box", (0.12, 0.45, 0.06), "Pants3", (0, 2.5, 0)),
            ticker("Ticker", (0, 1.7, 0), 0, (1.1, 0.3, 0.06), 0.04)]))
    return [obj("Ford", p, (0, yaw, 0), children=[
        mobj("Water", "Plane", (2 * HALF, 0, FORD_LENGTH), "ShelterRoof", (0, surface, 0)),
        mobj("Foam", "Box", (2 * HALF, 0.02, 0.5), "Crossing", (0, surface, FORD_LENGTH / 2)),
        mobj("FoamBack", "Box", (2 * HALF, 0.02, 0.5), "Crossing", (0, surface, -FORD_LENGTH / 2)),
        obj("WaterVolume", tag="Water", comps=[box_collider((2 * HALF, 1.2, FORD_LENGTH), (0, 0.6, 0), True)]),
    ] + signs)]


def ford_spot(path, events):
    """The place on the route farthest from its start, its events (gates, stops, pumps) and every
    junction, if that is at least FORD_CLEAR away: (centre on the road, heading)."""
    marks = [p for _, p, _ in events] + [(x, z) for x in ROADS for z in ROADS] + [path[0]]
    best, clear = None, FORD_CLEAR
    for a, b in route_segments(path):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        yaw = yaw_of((b[0] - a[0], 0, b[1] - a[1]))
        for k in range(int(seg / 2) + 1):
            x, z = a[0] + (b[0] - a[0]) * 2 * k / seg, a[1] + (b[1] - a[1]) * 2 * k / seg
            d = min(math.hypot(x - m[0], z - m[1]) for m in marks)
            if d >= clear:
                best, clear = ((x, 0, z), yaw), d
    return best
