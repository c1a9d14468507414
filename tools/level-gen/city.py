"""The shared city: a 4 x 4 grid of two-lane roads 100 m apart, rounded kerbs, blocks of buildings,
street furniture, a park, a harbour and two fuel stations."""
import math
import random

from common import *
from buses import figure

ROADS = [-150, -50, 50, 150]  # centre lines of the avenues (x) and the streets (z)
HALF = 6.0                    # half road width
LANE = 3.0                    # lane centre from the road centre
KERB_R = 8.0                  # rounded kerb radius at block corners
BLOCK_HALF = 44.0             # (100 - 12) / 2
SLAB_TOP = 0.16

PEDESTRIANS = "Environment/Pedestrians"  # the one pedestrian manager, shared by the five levels
MAX_PEDESTRIANS = 24
# (template, prefab, shirt, skin, pants): walkers of both paces and a few runners
PEDESTRIAN_LOOKS = [("Walker1", "Pedestrian_Walk", "Shirt2", "Skin1", "Pants1"),
                    ("Walker2", "Pedestrian_Walk", "Shirt1", "Skin3", "Pants2"),
                    ("Walker3", "Pedestrian_Walk2", "Shirt5", "Skin2", "Pants2"),
                    ("Walker4", "Pedestrian_Walk2", "Shirt3", "Skin1", "Pants3"),
                    ("Walker5", "Pedestrian_Walk", "Crossing", "Skin2", "Pants1"),
                    ("Runner1", "Pedestrian_Run", "Shirt4", "Skin3", "Pants3"),
                    ("Runner2", "Pedestrian_Run", "Shirt1", "Skin1", "Pants1")]

BUILDING_MATS = ["BuildingCream", "BuildingTerracotta", "BuildingSky", "BuildingMint", "BuildingSand",
                 "BuildingGrey", "BuildingBrick", "BuildingLilac"]
TREE_MATS = ["TreeGreen", "TreeDark", "TreeLime"]


class Keepout:
    """Places along the kerbs where no tree, lamp or bench may stand (stops, pumps, gates)."""

    def __init__(self):
        self.spots = []

    def add(self, p, radius):
        self.spots.append((p[0], p[2], radius))

    def free(self, x, z, margin=0.0):
        return all(math.hypot(x - sx, z - sz) > r + margin for sx, sz, r in self.spots)


def near_junction(x, z, d):
    return any(math.hypot(x - jx, z - jz) < d for jx in ROADS for jz in ROADS)


def roads():
    kids = []
    n = 0
    for x in ROADS:
        for j in range(3):
            z0 = ROADS[j] + HALF
            kids.append(mobj(f"Avenue{n}", "RoadStrip", (12, 0, 100 - 2 * HALF), "Road", (x, 0.02, z0)))
            n += 1
    for z in ROADS:
        for i in range(3):
            x0 = ROADS[i] + HALF
            kids.append(mobj(f"Street{n}", "RoadStrip", (12, 0, 100 - 2 * HALF), "Road", (x0, 0.02, z), (0, 90, 0)))
            n += 1
    for x in ROADS:
        for z in ROADS:
            kids.append(mobj(f"Junction{n}", "Plane", (12, 0, 12), "Road", (x, 0.021, z)))
            n += 1
            inner = x not in (-150, 150) and z not in (-150, 150)
            for yaw in (0, 90, 180, -90):
                arm = add((x, 0, z), mul(fwd(yaw), -7.2))
                if not (-150 <= arm[0] <= 150 and -150 <= arm[2] <= 150):
                    continue
                # stop line across the lane that enters the junction heading `yaw`
                line = add(arm, mul(right(yaw), LANE))
                kids.append(mobj(f"StopLine{n}", "Box", (5.4, 0.01, 0.45), "Crossing", (line[0], 0.035, line[2]),
                                 (0, yaw, 0)))
                n += 1
                if inner:
                    for k in range(9):
                        off = -4.8 + k * 1.2
                        p = add((x, 0, z), mul(fwd(yaw), -9.8), mul(right(yaw), off))
                        kids.append(mobj(f"Zebra{n}", "Box", (0.6, 0.01, 3.0), "Crossing", (p[0], 0.034, p[2]),
                                         (0, yaw, 0)))
                        n += 1
    return obj("Roads", children=kids)


def block_slab(name, cx, cz, hx, hz, material="Sidewalk"):
    """A pavement slab with rounded corners: two boxes and four discs."""
    r = KERB_R
    y = SLAB_TOP / 2
    kids = [mobj("A", "Box", (2 * hx, SLAB_TOP, 2 * hz - 2 * r), material, (0, y, 0)),
            mobj("B", "Box", (2 * hx - 2 * r, SLAB_TOP, 2 * hz), material, (0, y, 0))]
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(mobj(f"C{sx}{sz}", "Cylinder", (2 * r, SLAB_TOP, 2 * r), material,
                             (sx * (hx - r), y, sz * (hz - r)), segments=20))
    return obj(name, (cx, 0, cz), children=kids)


def building(name, p, yaw, w, h, d, mat, variant, collide=True):
    comps = [mesh("Building", (w, h, d), mat, variant)]
    if collide:
        comps.append(box_collider((w, h, d), (0, h / 2, 0)))
    return obj(name, p, (0, yaw, 0), comps=comps)


def street_side(rng, name, cx, cz, side_yaw, span, setback, depth_range, height_range, keep, counter):
    """Buildings along one side of a block, fronts facing the street in direction side_yaw."""
    out = []
    a0, a1 = span
    a = a0
    f = fwd(side_yaw)
    rt = right(side_yaw)
    while a < a1 - 6:
        w = min(rng.uniform(12, 22), a1 - a)
        d = rng.uniform(*depth_range)
        h = rng.choice([rng.uniform(*height_range), rng.uniform(height_range[0], height_range[0] + 6)])
        c = a + w / 2
        # distance from the block centre to the building centre along the side's normal
        n = BLOCK_HALF - setback - d / 2
        p = add((cx, 0, cz), mul(f, n), mul(rt, -c))
        if keep.free(p[0], p[2], max(w, d) / 2 - 2):
            counter[0] += 1
            out.append(building(f"{name}{counter[0]}", p, side_yaw, w - 1.0, h, d, rng.choice(BUILDING_MATS),
                                rng.randrange(0, 6)))
        a += w
    return out


def trees_and_lamps(rng, keep):
    """Lamps every 30 m on both kerbs of every road, trees between them."""
    kids = []
    n = 0
    for x in ROADS:
        for z in range(-150, 151, 15):
            for side in (-1, 1):
                px = x + side * (HALF + 0.8)
                if near_junction(px, z, 17) or not keep.free(px, z):
                    continue
                if z % 30 == 0:
                    kids.append(mobj(f"Lamp{n}", "StreetLamp", (0.3, 6, 1.8), "Metal", (px, SLAB_TOP, z),
                                     (0, -90 * side, 0)))
                else:
                    tx = x + side * (HALF + 2.6)
                    if keep.free(tx, z, 1.5):
                        kids.append(tree(rng, f"Tree{n}", (tx, SLAB_TOP, z)))
                n += 1
    for z in ROADS:
        for x in range(-150, 151, 15):
            for side in (-1, 1):
                pz = z + side * (HALF + 0.8)
                if near_junction(x, pz, 17) or not keep.free(x, pz):
                    continue
                if x % 30 == 0:
                    kids.append(mobj(f"Lamp{n}", "StreetLamp", (0.3, 6, 1.8), "Metal", (x, SLAB_TOP, pz),
                                     (0, 90 + 90 * side, 0)))
                else:
                    tz = z + side * (HALF + 2.6)
                    if keep.free(x, tz, 1.5):
                        kids.append(tree(rng, f"Tree{n}", (x, SLAB_TOP, tz)))
                n += 1
    return kids


def tree(rng, name, p, big=1.0):
    if rng.random() < 0.7:
        s = rng.uniform(2.6, 3.6) * big
        return mobj(name, "TreeRound", (s, s * 1.7, s), rng.choice(TREE_MATS), p, (0, rng.uniform(0, 360), 0),
                    variant=rng.randrange(0, 6))
    s = rng.uniform(2.2, 2.8) * big
    return mobj(name, "TreeConifer", (s, s * 2.3, s), rng.choice(TREE_MATS), p, (0, rng.uniform(0, 360), 0),
                variant=rng.randrange(0, 6))


def traffic_lights():
    kids = []
    n = 0
    for x in ROADS[1:3]:
        for z in ROADS[1:3]:
            for yaw in (0, 90, 180, -90):
                # on the right kerb of the arm entering heading yaw, just before the kerb rounding
                p = add((x, SLAB_TOP, z), mul(fwd(yaw), -(HALF + KERB_R + 1.5)), mul(right(yaw), HALF + 0.6))
                kids.append(mobj(f"TrafficLight{n}", "TrafficLight", (0.4, 3.9, 0.4), "Metal", p, (0, yaw + 180, 0)))
                n += 1
    return kids


def shelter(name, stop_pose, yaw):
    """A bus shelter on the pavement beside a stop, open side to the road, with a bench and a bin."""
    p = add(stop_pose, mul(right(yaw), HALF + 2.6 - LANE - 0.2), mul(fwd(yaw), -1.5))
    p = (p[0], SLAB_TOP, p[2])
    bin_p = add(p, mul(fwd(yaw), 3.4))
    sign_p = add(p, mul(fwd(yaw), 5.2), mul(right(yaw), -1.6))
    return obj(name, children=[
        mobj("Shelter", "BusStop", (4.2, 3.4, 1.8), "ShelterRoof", p, (0, yaw - 90, 0)),
        mobj("Bin", "TrashBin", (0.5, 0.9, 0.5), "BinGreen", bin_p, (0, yaw, 0)),
        ticker("Ticker", add(p, (0, 2.75, 0)), yaw - 90, (3.0, 0.3, 0.06), 0.95),
        obj("Sign", sign_p, (0, yaw - 90, 0), children=[
            mobj("Pole", "Cylinder", (0.1, 3.0, 0.1), "Metal", (0, 1.5, 0)),
            obj("Spinner", (0, 2.8, 0), comps=[comp("ObjectRotation", {"speed": 60, "y": True})], children=[
                mobj("Plate", "Box", (0.9, 0.6, 0.06), "ShelterRoof"),
                mobj("Stripe", "Box", (0.7, 0.16, 0.07), "Shirt3")]),
        ]),
    ])


def ticker(name, p, yaw, size, ahead=0.0):
    """A scrolling band (the road-marking texture running sideways) on a dark frame, facing its +Z."""
    return obj(name, p, (0, yaw, 0), children=[
        mobj("Frame", "Box", (size[0] + 0.2, size[1] + 0.2, size[2]), "Pants3", (0, 0, ahead)),
        obj("Band", (0, 0, ahead + size[2] * 0.6), comps=[
            mesh("Box", (size[0], size[1], size[2] * 0.3), "RoadTextured"), comp("Animationtexture")])])


def fuel_station(name, pose, yaw):
    """Canopy, pumps and a kiosk on the pavement beside a pump stop."""
    base = add(pose, mul(right(yaw), HALF + 2.2 - LANE - 0.2))
    base = (base[0], SLAB_TOP, base[2])
    kids = [mobj("Canopy", "Box", (4.2, 0.45, 16), "BusPaint2", (0, 5.2, 0)),
            mobj("CanopyTrim", "Box", (4.3, 0.12, 16.1), "Crossing", (0, 4.95, 0)),
            mobj("Island", "Box", (1.6, 0.2, 12), "Curb", (0, 0.1, 0))]
    for k, z in enumerate((-4.5, 4.5)):
        kids.append(mobj(f"Column{k}", "Cylinder", (0.35, 5.0, 0.35), "Metal", (0, 2.5, z)))
    for k, z in enumerate((-2.2, 2.2)):
        kids += [mobj(f"Pump{k}", "Box", (0.7, 1.7, 0.9), "BusPaint2", (0, 1.05, z)),
                 mobj(f"PumpScreen{k}", "Box", (0.72, 0.35, 0.6), "Glow", (0, 1.55, z)),
                 mobj(f"PumpHose{k}", "Box", (0.08, 0.9, 0.08), "Pants3", (-0.4, 0.9, z + 0.3))]
    kids.append(obj("Sign", (0.6, 0, 9.5), children=[
        mobj("Pole", "Cylinder", (0.25, 6.5, 0.25), "Metal", (0, 3.25, 0)),
        obj("Spinner", (0, 6.4, 0), comps=[comp("ObjectRotation", {"speed": 45, "y": True})], children=[
            mobj("Board", "Box", (0.3, 1.6, 2.4), "BusPaint2"),
            mobj("Lamp", "Box", (0.32, 0.5, 1.8), "Glow", (0, 0.2, 0))]),
    ]))
    kiosk = add(base, mul(right(yaw), 0), mul(fwd(yaw), 0))
    return obj(name, kiosk, (0, yaw, 0), children=kids)


def park(rng, cx, cz):
    kids = [mobj("Lawn", "Plane", (82, 0, 82), "Grass", (cx, SLAB_TOP + 0.005, cz), variant=1),
            mobj("PathNS", "Box", (4, 0.02, 82), "SidewalkTextured", (cx, SLAB_TOP + 0.01, cz)),
            mobj("PathEW", "Box", (82, 0.02, 4), "SidewalkTextured", (cx, SLAB_TOP + 0.01, cz)),
            mobj("Pond", "Cylinder", (26, 0.05, 18), "ShelterRoof", (cx + 18, SLAB_TOP + 0.02, cz + 18), segments=24),
            mobj("Fountain", "Cylinder", (6, 0.7, 6), "Curb", (cx, SLAB_TOP + 0.35, cz)),
            mobj("FountainWater", "Cylinder", (5.2, 0.05, 5.2), "BuildingSky", (cx, SLAB_TOP + 0.72, cz)),
            mobj("FountainJet", "Cylinder", (0.5, 2.4, 0.5), "BuildingSky", (cx, SLAB_TOP + 1.6, cz))]
    n = 0
    for k in range(46):
        x = cx + rng.uniform(-38, 38)
        z = cz + rng.uniform(-38, 38)
        if abs(x - cx) < 4 or abs(z - cz) < 4 or math.hypot(x - cx - 18, z - cz - 18) < 15 or \
                math.hypot(x - cx, z - cz) < 6:
            continue
        if abs(x - cx) > 36 and abs(z - cz) > 36:
            continue
        kids.append(tree(rng, f"ParkTree{n}", (x, SLAB_TOP, z), 1.25))
        n += 1
    for k, (dx, dz, yaw) in enumerate([(6, 3, 90), (-6, -3, -90), (3, -6, 180), (-3, 6, 0)]):
        kids.append(mobj(f"Bench{k}", "Bench", (1.8, 0.9, 0.6), "Wood", (cx + dx, SLAB_TOP, cz + dz), (0, yaw, 0)))
    return kids


def market(cx, cz):
    kids = [mobj("Plaza", "Box", (80, 0.02, 80), "SidewalkTextured", (cx, SLAB_TOP + 0.01, cz))]
    roofs = ["BusPaint2", "Shirt3", "BusPaint4", "Shirt2", "BusPaint1", "Shirt5"]
    n = 0
    for i in range(4):
        for j in range(3):
            x = cx - 15 + i * 10
            z = cz - 10 + j * 10
            kids += [mobj(f"Stall{n}", "Box", (4, 1.0, 2.5), "Wood", (x, SLAB_TOP + 0.5, z)),
                     mobj(f"StallRoof{n}", "Box", (4.6, 0.15, 3.2), roofs[n % len(roofs)], (x, SLAB_TOP + 2.5, z),
                          (8, 0, 0))]
            for k, dx in enumerate((-1.8, 1.8)):
                kids.append(mobj(f"StallPole{n}_{k}", "Cylinder", (0.1, 2.4, 0.1), "Metal",
                                 (x + dx, SLAB_TOP + 1.2, z - 1.2)))
            n += 1
    return kids


def hospital(cx, cz):
    # the main wing faces the south ring
    p = (cx, SLAB_TOP, cz - 10)
    return [building("HospitalMain", p, 180, 56, 22, 20, "BuildingCream", 1),
            mobj("CrossV", "Box", (2.2, 7, 0.3), "BusPaint2", (cx, SLAB_TOP + 14, cz - 20.2)),
            mobj("CrossH", "Box", (7, 2.2, 0.3), "BusPaint2", (cx, SLAB_TOP + 14, cz - 20.2)),
            building("HospitalWing", (cx + 22, SLAB_TOP, cz + 18), 90, 24, 14, 18, "BuildingGrey", 2),
            mobj("HospitalLawn", "Plane", (30, 0, 30), "Grass", (cx - 18, SLAB_TOP + 0.005, cz + 18), variant=1)]


def station(cx, cz):
    return [building("Station", (cx, SLAB_TOP, cz), 0, 60, 14, 26, "BuildingSand", 3),
            mobj("StationRoof", "Cylinder", (22, 62, 22), "ShelterRoof", (cx, SLAB_TOP + 10, cz), (0, 0, 90),
                 segments=16),
            mobj("StationClock", "Cylinder", (4, 0.3, 4), "Crossing", (cx, SLAB_TOP + 10, cz + 13.2), (90, 0, 0),
                 segments=20),
            mobj("PlazaN", "Box", (80, 0.02, 14), "SidewalkTextured", (cx, SLAB_TOP + 0.01, cz + 27)),
            mobj("PlazaS", "Box", (80, 0.02, 14), "SidewalkTextured", (cx, SLAB_TOP + 0.01, cz - 27))] + [
        obj(f"Billboard{nm}", (cx + 24, SLAB_TOP, cz + side * 31), (0, yaw, 0), children=[
            mobj("PoleL", "Cylinder", (0.25, 5, 0.25), "Metal", (-3, 2.5, 0)),
            mobj("PoleR", "Cylinder", (0.25, 5, 0.25), "Metal", (3, 2.5, 0)),
            mobj("Board", "Box", (8.4, 2.6, 0.3), "BusPaint3", (0, 5.2, 0)),
            ticker("Ticker", (0, 4.4, 0), 0, (7.6, 0.55, 0.2), 0.16)])
        for nm, side, yaw in (("N", 1, 0), ("S", -1, 180))]


def wind_turbine(name, p, yaw):
    """A small turbine whose rotor faces yaw and spins about its own Z."""
    blades = [obj(f"Blade{k}", rot=(0, 0, 120 * k), children=[
        mobj("Vane", "Box", (0.55, 6.2, 0.12), "Crossing", (0, 3.3, 0))]) for k in range(3)]
    return obj(name, p, (0, yaw, 0), children=[
        mobj("Tower", "Cylinder", (0.7, 16, 0.7), "Crossing", (0, 8, 0)),
        mobj("Nacelle", "Box", (1.0, 1.0, 2.4), "Crossing", (0, 16.2, -0.3)),
        obj("Rotor", (0, 16.2, 1.05), comps=[comp("ObjectRotation", {"speed": 70, "z": True})],
            children=[mobj("Hub", "Sphere", (0.8, 0.8, 0.8), "BusPaint2")] + blades)])


def school(cx, cz):
    return [building("School", (cx, SLAB_TOP, cz + 22), 0, 50, 12, 18, "BuildingSand", 4),
            wind_turbine("WindTurbine", (cx - 36, SLAB_TOP, cz + 6), -90),
            mobj("SportsField", "Plane", (60, 0, 34), "Grass", (cx, SLAB_TOP + 0.005, cz - 12), variant=0),
            mobj("FieldLineA", "Box", (56, 0.02, 0.3), "Crossing", (cx, SLAB_TOP + 0.02, cz + 4)),
            mobj("FieldLineB", "Box", (56, 0.02, 0.3), "Crossing", (cx, SLAB_TOP + 0.02, cz - 28)),
            mobj("FieldLineC", "Box", (0.3, 0.02, 32), "Crossing", (cx - 28, SLAB_TOP + 0.02, cz - 12)),
            mobj("FieldLineD", "Box", (0.3, 0.02, 32), "Crossing", (cx + 28, SLAB_TOP + 0.02, cz - 12)),
            mobj("FieldLineE", "Box", (0.3, 0.02, 32), "Crossing", (cx, SLAB_TOP + 0.02, cz - 12)),
            mobj("GoalA", "Box", (0.2, 2.2, 6), "Crossing", (cx - 27, SLAB_TOP + 1.1, cz - 12)),
            mobj("GoalB", "Box", (0.2, 2.2, 6), "Crossing", (cx + 27, SLAB_TOP + 1.1, cz - 12))]


def harbour(rng):
    kids = [mobj("Water", "Plane", (200, 0, 460), "ShelterRoof", (272, 0.03, 0)),
            mobj("Quay", "Box", (2, 0.5, 460), "Curb", (172, 0.25, 0))]
    for k, z in enumerate((-90, -20, 60, 120)):
        kids.append(mobj(f"Pier{k}", "Box", (40, 0.5, 5), "Wood", (192, 0.3, z)))
        hull = (205 + rng.uniform(-4, 6), 0.6, z + 9)
        kids += [mobj(f"BoatHull{k}", "Box", (14, 1.6, 4.2), rng.choice(["Crossing", "BusPaint2", "BusPaint3"]),
                      hull),
                 mobj(f"BoatCabin{k}", "Box", (5, 1.8, 3.2), "Crossing", add(hull, (-1.5, 1.7, 0))),
                 mobj(f"BoatMast{k}", "Cylinder", (0.15, 7, 0.15), "Metal", add(hull, (2.5, 4, 0)))]
    kids.append(obj("Lighthouse", (232, 0, 150), children=[
        mobj("Base", "Cylinder", (8, 1.2, 8), "Curb", (0, 0.6, 0)),
        mobj("Tower", "Cylinder", (3.2, 18, 3.2), "Crossing", (0, 9.6, 0)),
        mobj("Band", "Cylinder", (3.3, 3, 3.3), "BusPaint2", (0, 12, 0)),
        mobj("Lamp", "Sphere", (2.4, 2.4, 2.4), "Glow", (0, 19.5, 0)),
        obj("Beam", (0, 19.5, 0), comps=[comp("ObjectRotation", {"speed": 60, "y": True})], children=[
            mobj("BeamA", "Box", (0.5, 0.5, 9), "Glow", (0, 0, 5.5)),
            mobj("BeamB", "Box", (0.5, 0.5, 9), "Glow", (0, 0, -5.5))])]))
    kids.append(mobj("CraneLeg", "Box", (1.2, 16, 1.2), "BusPaint1", (186, 8, -60)))
    kids.append(mobj("CraneArm", "Box", (26, 1.2, 1.2), "BusPaint1", (196, 16, -60)))
    return kids


def outskirts(rng, keep, counter):
    """Rows of buildings facing the ring road from outside, and a wood in the west."""
    kids = []
    out = 150 + HALF
    kids.append(mobj("OuterWalkS", "Box", (332, SLAB_TOP, 12), "Sidewalk", (0, SLAB_TOP / 2, -out - 6)))
    kids.append(mobj("OuterWalkN", "Box", (332, SLAB_TOP, 12), "Sidewalk", (0, SLAB_TOP / 2, out + 6)))
    kids.append(mobj("OuterWalkW", "Box", (12, SLAB_TOP, 332), "Sidewalk", (-out - 6, SLAB_TOP / 2, 0)))
    kids.append(mobj("OuterWalkE", "Box", (16, SLAB_TOP, 332), "Sidewalk", (out + 8, SLAB_TOP / 2, 0)))
    # south and north rows
    for sign, yaw, nm in ((-1, 0, "South"), (1, 180, "North")):
        x = -160.0
        while x < 150:
            w = rng.uniform(14, 24)
            d = rng.uniform(14, 20)
            h = rng.uniform(8, 26)
            p = (x + w / 2, 0, sign * (out + 8 + d / 2))
            if keep.free(p[0], p[2], w / 2):
                counter[0] += 1
                kids.append(building(f"{nm}Row{counter[0]}", p, yaw, w - 1, h, d, rng.choice(BUILDING_MATS),
                                     rng.randrange(0, 6)))
            x += w
    # the west wood
    for k in range(70):
        x = rng.uniform(-240, -172)
        z = rng.uniform(-200, 200)
        kids.append(tree(rng, f"WoodTree{k}", (x, 0, z), 1.4))
    # fields in the far south and north
    for k in range(24):
        kids.append(tree(rng, f"FarTree{k}", (rng.uniform(-160, 160), 0, rng.choice([-1, 1]) * rng.uniform(200, 235)),
                         1.3))
    return kids


def court(rng, name, cx, cz):
    """The inside of a block: a low hall, a playground and trees."""
    out = [building(f"{name}Hall", (cx + rng.uniform(-6, 6), SLAB_TOP, cz + rng.uniform(-6, 6)),
                    rng.choice([0, 90]), rng.uniform(16, 24), rng.uniform(5, 9), rng.uniform(12, 16),
                    rng.choice(BUILDING_MATS), rng.randrange(0, 6))]
    for k in range(9):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(15, 24)
        out.append(tree(rng, f"{name}Tree{k}", (cx + r * math.cos(a), SLAB_TOP, cz + r * math.sin(a)), 1.2))
    return out


def pedestrians():
    """The pedestrian manager in spawner mode and its templates under an inactive holder. One for
    all levels: the spawner zone rides on the buses, which every level shares."""
    templates = [{"prefab": prefab, "name": name, "overrides": {
        "children": {"Body": figure("Body", None, shirt, skin, pants)["children"][0]["overrides"]}}}
        for name, prefab, shirt, skin, pants in PEDESTRIAN_LOOKS]
    templates.append({"prefab": "Waypoint"})
    return obj("Pedestrians", comps=[comp("PedestrianSystemManager", {
        "spawnType": "SPAWNER", "maxSpawnLimit": MAX_PEDESTRIANS,
        "pedestrians": [ref(f"{PEDESTRIANS}/Templates/{look[0]}") for look in PEDESTRIAN_LOOKS],
        "waypoint": ref(f"{PEDESTRIANS}/Templates/Waypoint")})],
        children=[obj("Templates", active=False, children=templates)])


def environment(stops, pumps, extra_keepout=()):
    """stops: list of (name, pose, yaw) of every stop; pumps: same for fuel pumps."""
    rng = random.Random(7)
    keep = Keepout()
    for _, pose, yaw in stops:
        keep.add(add(pose, mul(fwd(yaw), 2)), 9)
    for _, pose, yaw in pumps:
        keep.add(pose, 12)
    for p, r in extra_keepout:
        keep.add(p, r)

    ground = obj("Ground", comps=[mesh("Plane", (760, 0, 760), "Grass", 1),
                                  box_collider((900, 1, 900), (0, -0.5, 0))])
    blocks = []
    buildings = []
    special = {(0, 2): "park", (0, 0): "market", (2, 0): "hospital", (1, 1): "station", (2, 2): "school"}
    counter = [0]
    for i in range(3):
        for j in range(3):
            cx = (ROADS[i] + ROADS[i + 1]) / 2
            cz = (ROADS[j] + ROADS[j + 1]) / 2
            blocks.append(block_slab(f"Block{i}{j}", cx, cz, BLOCK_HALF, BLOCK_HALF))
            kind = special.get((i, j))
            if kind == "park":
                buildings += park(rng, cx, cz)
                continue
            if kind == "market":
                buildings += market(cx, cz)
            elif kind == "hospital":
                buildings += hospital(cx, cz)
            elif kind == "station":
                buildings += station(cx, cz)
                continue
            elif kind == "school":
                buildings += school(cx, cz)
                continue
            else:
                blocks.append(mobj(f"Court{i}{j}", "Plane", (60, 0, 60), "Grass", (cx, SLAB_TOP + 0.005, cz), variant=1))
                buildings += court(rng, f"Court{i}{j}", cx, cz)
            sides = [(0, (-33, 33)), (180, (-33, 33)), (90, (-13, 13)), (-90, (-13, 13))]
            if kind == "market":
                sides = [(0, (-33, 33)), (90, (-13, 13))]
            if kind == "hospital":
                sides = [(-90, (-13, 13))]
            for yaw, span in sides:
                buildings += street_side(rng, "Building", cx, cz, yaw, span, 5, (14, 20), (9, 32), keep, counter)
    props = trees_and_lamps(rng, keep) + traffic_lights()
    shelters = [shelter(f"Shelter_{name}", pose, yaw) for name, pose, yaw in stops]
    stations = [fuel_station(f"FuelStation_{name}", pose, yaw) for name, pose, yaw in pumps]
    return obj("Environment", active=False, children=[
        ground, roads(), obj("Pavements", children=blocks), obj("Buildings", children=buildings),
        obj("Outskirts", children=outskirts(rng, keep, counter)), obj("Harbour", children=harbour(rng)),
        obj("StreetFurniture", children=props), obj("Shelters", children=shelters),
        obj("FuelStations", children=stations), pedestrians()])
