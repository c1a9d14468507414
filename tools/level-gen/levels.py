"""The five levels: routes, stops, passengers, intro flights and the autopilot's paths."""
import math

from common import *
from buses import DOOR_X, DOOR_Z, FLOOR_Y, ROAD_Y, figure
from city import HALF, LANE, SLAB_TOP
import streetlife

STOP_LANE = 3.2     # the parked bus's centre from the road centre
STOP_BOX = (5, 4, 6)  # a stop's trigger volume, drawn on the road as its bay
VOLUME_AHEAD = 9.0  # a stop volume's centre ahead of its parking pose: the bus's nose touches it at the pose
START_Y = 1.25      # the bus's origin over the road at a start marker or parking pose
INTRO_HEIGHT = 58.0
INTRO_PITCH = 48.0
INTRO_SPEED = 30.0
INTRO_LENGTHS = [56.5, 36.5, 30, 43, 43]
SEAT_COUNT = 6
SHIRTS = ["Shirt1", "Shirt2", "Shirt3", "Shirt4", "Shirt5"]
SKINS = ["Skin1", "Skin2", "Skin3"]
PANTS = ["Pants1", "Pants2", "Pants3"]

# Every level: centre-line polyline (driven on the right), events in route order, stop names,
# passengers (name, shirt, skin, pants) and the texts.
LEVELS = [
    dict(path=[(-125, -150), (-50, -150), (-50, 50), (-115, 50)],
         events=[("cp", (-88, -150)), ("pick", (-50, -100)), ("cpc", (-50, -20)), ("cp", (-50, 25)),
                 ("drop", (-95, 50))],
         pick="Old Town", drop="City Park",
         people=[("Mila", "Shirt1", "Skin1", "Pants2"), ("Grandpa Otto", "Shirt4", "Skin2", "Pants3"),
                 ("little Tom", "Shirt3", "Skin1", "Pants1")],
         instruction="Drive through the green gates to the Old Town stop, pick up Mila, Grandpa Otto and "
                     "little Tom, and take them to the City Park gate.",
         title="ROUTE 1  -  PARK LINE",
         lines=["Good morning, driver! Your first shift starts now.",
                "Follow the green gates: they show you the way.",
                "Three passengers wait at the Old Town stop.",
                "Mila the baker, Grandpa Otto and little Tom.",
                "They are off to City Park for a sunny picnic.",
                "Park at the stop, open the door, and let them board.",
                "The clock is running. Drive safely!"]),
    dict(path=[(-150, 110), (-150, 50), (150, 50), (150, -50), (-30, -50)],
         events=[("cp", (-150, 85)), ("pick", (-100, 50)), ("cp", (0, 50)), ("pump", (100, 50)),
                 ("cpc", (150, 10)), ("cp", (80, -50)), ("drop", (10, -50))],
         pick="Library Quarter", drop="Central Station",
         people=[("Ana", "Shirt2", "Skin3", "Pants1"), ("Jonas", "Shirt5", "Skin1", "Pants2"),
                 ("Nurse Lena", "Crossing", "Skin2", "Pants1"), ("Mr. Berg", "Shirt4", "Skin1", "Pants3")],
         instruction="Pick up the four travellers at the Library Quarter, fill the tank at the fuel station, "
                     "and drop them at Central Station in time for their train.",
         title="ROUTE 2  -  STATION EXPRESS",
         lines=["Four travellers wait at the Library Quarter.",
                "Ana and Jonas, two students going home for the weekend.",
                "Nurse Lena and Mr. Berg with his newspaper.",
                "The tank is low: stop at the fuel station on the way.",
                "Their train leaves Central Station soon. Hurry up!"]),
    dict(path=[(-110, 150), (50, 150), (50, -50), (150, -50), (150, -150), (60, -150)],
         events=[("cp", (-70, 150)), ("cpc", (10, 150)), ("pick", (50, 110)), ("mid", (50, 22)),
                 ("cp", (50, -25)), ("cpc", (100, -50)), ("cp", (150, -100)), ("drop", (95, -150))],
         pick="Museum Row", drop="City Hospital",
         people=[("Sara", "Shirt3", "Skin2", "Pants2"), ("Mr. Novak", "Shirt1", "Skin1", "Pants3"),
                 ("Rosa", "Shirt5", "Skin3", "Pants1"), ("Dr. Ivan", "Crossing", "Skin1", "Pants1"),
                 ("Petra", "Shirt2", "Skin2", "Pants2")],
         instruction="Collect five passengers at Museum Row and bring them to City Hospital. Watch out for "
                     "the school crossing on the way!",
         title="ROUTE 3  -  HOSPITAL LINK",
         lines=["Five passengers wait at Museum Row.",
                "Dr. Ivan is late for his shift. Sara visits her grandma.",
                "Mr. Novak, Rosa and Petra have appointments too.",
                "All of them are going to City Hospital.",
                "Careful near the school: children cross there."]),
    dict(path=[(110, -150), (50, -150), (50, -50), (-150, -50), (-150, 150), (-60, 150)],
         events=[("cp", (80, -150)), ("cpc", (50, -105)), ("pick", (-100, -50)), ("cp", (-150, -25)),
                 ("pump", (-150, 10)), ("cpc", (-150, 95)), ("drop", (-95, 150))],
         pick="Market Street", drop="Park Lake",
         people=[("Eva", "Shirt4", "Skin1", "Pants2"), ("Hugo", "Shirt1", "Skin3", "Pants3"),
                 ("Mrs. Kraus", "Shirt5", "Skin2", "Pants1"), ("Ben", "Shirt2", "Skin1", "Pants2")],
         instruction="Pick up the shoppers on Market Street, refuel at the west station, and take them to "
                     "the Park Lake stop.",
         title="ROUTE 4  -  MARKET RUN",
         lines=["The market is busy today. Four shoppers wait on Market Street.",
                "Eva, Hugo, Mrs. Kraus and Ben, bags full of fruit.",
                "Refuel at the west station before the long avenue.",
                "Drop them at Park Lake, where the ducks are waiting."]),
    dict(path=[(-20, 150), (-150, 150), (-150, -150), (50, -150), (50, -50), (150, -50), (150, 120)],
         events=[("cp", (-100, 150)), ("cpc", (-150, 60)), ("cp", (-150, -60)), ("pick", (-95, -150)),
                 ("cpc", (0, -150)), ("cp", (50, -100)), ("cpc", (100, -50)), ("cp", (150, 20)),
                 ("drop", (150, 90))],
         pick="Southside Terraces", drop="Harbour Pier",
         people=[("Yuki", "Shirt3", "Skin1", "Pants1"), ("Omar", "Shirt2", "Skin3", "Pants3"),
                 ("Lucia", "Shirt1", "Skin2", "Pants2"), ("Tim", "Shirt4", "Skin1", "Pants1"),
                 ("Grandma Ida", "Shirt5", "Skin2", "Pants3"), ("Leo", "Crossing", "Skin3", "Pants2")],
         instruction="Drive round the city to the Southside Terraces, pick up six tourists, and bring them to "
                     "the Harbour Pier before their ferry leaves.",
         title="ROUTE 5  -  HARBOUR TOUR",
         lines=["Last route of the day: the big harbour tour.",
                "Six tourists wait at the Southside Terraces.",
                "Yuki, Omar, Lucia and Tim, with Grandma Ida and little Leo.",
                "Their ferry leaves from the Harbour Pier.",
                "Show them the city, and do not miss the boat!"]),
]


def heading(a, b):
    return yaw_of((b[0] - a[0], 0, b[1] - a[1]))


def locate(path, p):
    """Index of the segment of the polyline that holds point p."""
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        minx, maxx = sorted((a[0], b[0]))
        minz, maxz = sorted((a[1], b[1]))
        if minx - 0.01 <= p[0] <= maxx + 0.01 and minz - 0.01 <= p[1] <= maxz + 0.01:
            return i
    raise ValueError(f"{p} is not on the route {path}")


def lane_point(p, yaw, offset):
    return add((p[0], 0, p[1]), mul(right(yaw), offset))


LEFT_R = 15.0
RIGHT_R = 11.0  # right turns hug the rounded kerb (radius 8 about the same centre)


def corner_arc(c, yaw1, yaw2):
    """Arc points of the turn at junction c from heading yaw1 to yaw2, tangent to both lanes."""
    apex = add((c[0], 0, c[1]), mul(right(yaw1), LANE), mul(right(yaw2), LANE))
    turn = ((yaw2 - yaw1) + 180) % 360 - 180
    r = RIGHT_R if turn > 0 else LEFT_R
    t1 = add(apex, mul(fwd(yaw1), -r))
    centre = add(t1, mul(fwd(yaw2), r))
    a, b = sub(t1, centre), sub(add(apex, mul(fwd(yaw2), r)), centre)
    pts = []
    for k in range(7):
        th = math.radians(15 * k)
        pts.append(add(centre, mul(a, math.cos(th)), mul(b, math.sin(th))))
    return pts


def turns(path):
    out = {}
    for i in range(1, len(path) - 1):
        y1, y2 = heading(path[i - 1], path[i]), heading(path[i], path[i + 1])
        if abs(((y2 - y1) + 180) % 360 - 180) > 30:
            out[i] = corner_arc(path[i], y1, y2)
    return out


def autopilot_points(path):
    """Lane centres every ~15 m on the straights and an arc at each corner."""
    arcs = turns(path)
    pts = []
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        yaw = heading(a, b)
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        if i in arcs:
            pts += arcs[i]
        start = 0.0
        if i in arcs:  # from the end of the arc on
            start = dot2(sub(arcs[i][-1], (a[0], 0, a[1])), fwd(yaw)) + 4
        end = seg
        if i + 1 in arcs:
            end = dot2(sub(arcs[i + 1][0], (a[0], 0, a[1])), fwd(yaw)) - 4
        n = max(1, int((end - start) / 15))
        for k in range(n + 1):
            s = start + (end - start) * k / n
            pts.append(lane_point((a[0] + (b[0] - a[0]) * s / seg, a[1] + (b[1] - a[1]) * s / seg), yaw, LANE))
    return pts


def dot2(u, v):
    return u[0] * v[0] + u[2] * v[2]


def gate(name, p, yaw, capsule):
    """A checkpoint across the whole road: a box volume tagged CheckPoint, or an untagged capsule."""
    pole = "Crossing"
    banner = "BusPaint4" if not capsule else "ShelterRoof"
    kids = [mobj("PoleL", "Cylinder", (0.35, 5.6, 0.35), pole, (-6.4, 2.8, 0)),
            mobj("PoleR", "Cylinder", (0.35, 5.6, 0.35), pole, (6.4, 2.8, 0)),
            mobj("CapL", "Sphere", (0.6, 0.6, 0.6), "Glow", (-6.4, 5.75, 0)),
            mobj("CapR", "Sphere", (0.6, 0.6, 0.6), "Glow", (6.4, 5.75, 0))]
    if capsule:
        kids += [mobj("Bar", "Capsule", (0.9, 12.4, 0.9), banner, (0, 5.3, 0), (0, 0, 90)),
                 mobj("BarGlow", "Capsule", (0.5, 12.8, 0.5), "Glow", (0, 5.3, 0), (0, 0, 90))]
    else:
        kids += [mobj("Banner", "Box", (12.8, 1.1, 0.25), banner, (0, 5.4, 0)),
                 mobj("BannerGlow", "Box", (12.0, 0.25, 0.3), "Glow", (0, 5.4, 0))]
    for k in range(3):  # chevrons on the road before the gate
        z = -6 - 2.2 * k
        for s in (-1, 1):
            kids.append(mobj(f"Chevron{k}{s}", "Box", (1.6, 0.02, 0.3), "Glow", (s * 0.6 + LANE, 0.04, z),
                             (0, s * -35, 0)))
    if capsule:
        vol = comp("CapsuleCollider", {"isTrigger": True, "radius": 2.0, "height": 12.5, "direction": 0,
                                       "center": [0, 2.0, 0]})
        return obj(name, lane_point(p, yaw, 0), (0, yaw, 0), comps=[vol], children=kids)
    return obj(name, lane_point(p, yaw, 0), (0, yaw, 0), tag="CheckPoint",
               comps=[box_collider((12.5, 5, 3), (0, 2.5, 0), True)], children=kids)


def stop_marker(material, stop, route):
    """Child 0: the bay drawn over the stop's trigger volume (StopBay fits it there exactly and
    pulses it while the stop is next), and a beacon at its kerb-side front corner."""
    hx, hz = STOP_BOX[0] / 2, STOP_BOX[2] / 2
    pad = mobj("Pad", "Box", (STOP_BOX[0], 0.015, STOP_BOX[2]), material, (0, 0.035, 0))
    edges = [mobj(f"Edge{k}", "Box", (0.3, 0.02, 0.3), "Glow", (0, 0.045, 0)) for k in range(4)]
    beacon = [mobj("Beacon", "Cylinder", (0.35, 7, 0.35), "Glow", (hx + 0.4, 3.5, hz - 0.2)),
              mobj("BeaconTop", "Sphere", (1.3, 1.3, 1.3), material, (hx + 0.4, 7.2, hz - 0.2))]
    here = f"{stop}/Marker"
    return obj("Marker", comps=[comp("StopBay", {
        "volume": ref(stop, "BoxCollider"), "route": ref(route), "pad": ref(f"{here}/Pad", "MeshRenderer"),
        "edges": [ref(f"{here}/Edge{k}", "MeshRenderer") for k in range(4)]})], children=[pad] + edges + beacon)


def park_pose():
    return obj("ParkPose", (0, START_Y, -VOLUME_AHEAD))


def world_frame(name, parent_pos, parent_yaw, children):
    """A child that undoes its parent's placement, so that its own children are written in world
    coordinates."""
    p = (-parent_pos[0], 0, -parent_pos[2])
    local = add(mul(right(-parent_yaw), p[0]), mul(fwd(-parent_yaw), p[2]))
    return obj(name, local, (0, -parent_yaw, 0), active=False, children=children)


def stop_volume(name, tag, pose, yaw, children):
    centre = add(pose, mul(fwd(yaw), VOLUME_AHEAD))
    return obj(name, (centre[0], 0, centre[2]), (0, yaw, 0), tag=tag,
               comps=[box_collider(STOP_BOX, (0, STOP_BOX[1] / 2, 0), True)], children=children)


def canvas(name, children, order=20, active=None):
    return obj(name, active=active, comps=[comp("Canvas", {"referenceResolution": [1920, 1080],
                                                           "matchWidthOrHeight": 0.5, "sortOrder": order})],
               children=children)


def caption_canvas(name, caption, sub, color):
    return canvas(name, [obj("Box", comps=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -300), (900, 150)),
                                           panel_image("#1b2532dd", False)], children=[
        label("Title", caption, 54, color, True, rect((0, 1), (1, 1), (0.5, 1), (0, -14), (-40, 70))),
        label("Sub", sub, 32, "#e8eef5", False, rect((0, 0), (1, 0), (0.5, 0), (0, 14), (-40, 56)))])], 30)


def fuel_pump(name, pose, yaw, next_stretch, stop, route):
    cam_local = (11, 3.2, -26)
    look_local = (0.6, 1.5, -8)
    refuel = obj("Refuelling", active=False, children=[
        obj("PumpCamera", cam_local, look_rotation(cam_local, look_local),
            comps=[comp("Camera", {"depth": 3, "fieldOfView": 50, "farClip": 500})]),
        obj("PumpSound", comps=[comp("AudioSource", {"clip": "fuel_pump", "loop": True, "volume": 0.8})]),
        obj("Nozzle", (1.35, 0.2, -12.5), children=[
            mobj("Hose", "Box", (0.08, 0.08, 1.0), "Pants3", (1.0, 0, 0), (0, 90, 0)),
            mobj("Grip", "Box", (0.14, 0.2, 0.3), "BusPaint2", (0.4, 0, 0))]),
        caption_canvas("RefuelCanvas", "REFUELLING", "Filling the tank - wait 22 seconds", "#ffcf4a")])
    full = obj("TankFull", active=False, children=[
        obj("Ding", comps=[comp("AudioSource", {"clip": "checkpoint", "volume": 0.9})]),
        mobj("FullLamp", "Sphere", (0.6, 0.6, 0.6), "BusPaint4", (5.0, 2.3, -9.0))])
    return stop_volume(name, "Fuel_Pump", pose, yaw,
                       [stop_marker("BayPump", stop, route), park_pose(), next_stretch, refuel, full])


def seats():
    """Sitting_Points: seats, aisle spots next to them and the door path, in the bus's frame at the
    place where the buses sit in the scene (origin, facing +Z)."""
    kids = []
    rows = [2.6, 1.2, -0.2, -1.6, -3.0, -4.4]
    for k in range(SEAT_COUNT):
        side = -1 if k % 2 == 0 else 1
        z = rows[k]
        kids.append(obj(f"Seat{k + 1}", (side * 0.75, FLOOR_Y, z), (0, 0, 0)))
    for k in range(SEAT_COUNT):
        kids.append(obj(f"Aisle{k + 1}", (0, FLOOR_Y, rows[k])))
    kids += [obj("AisleFront", (0.2, FLOOR_Y, DOOR_Z - 0.8)),
             obj("DoorIn", (0.75, FLOOR_Y, DOOR_Z)),
             obj("DoorStep", (DOOR_X + 0.9, ROAD_Y + 0.02, DOOR_Z))]
    return obj("Seating", children=[obj("Sitting_Points", (0, START_Y, 0), children=kids)])


SEAT_LOCAL = {k: ((-0.75 if k % 2 == 0 else 0.75), [2.6, 1.2, -0.2, -1.6, -3.0, -4.4][k]) for k in range(SEAT_COUNT)}


def build_level(idx):
    L = LEVELS[idx]
    n = idx + 1
    root = f"Levels/Level{n}"
    path = L["path"]
    start_yaw = heading(path[0], path[1])
    start = lane_point(path[0], start_yaw, LANE)

    # resolve event poses
    events = []
    for kind, p in L["events"]:
        seg = locate(path, p)
        yaw = heading(path[seg], path[seg + 1])
        events.append((kind, p, yaw))

    pick_ev = next(e for e in events if e[0] == "pick")
    drop_ev = next(e for e in events if e[0] == "drop")
    pick_pose = lane_point(pick_ev[1], pick_ev[2], STOP_LANE)
    drop_pose = lane_point(drop_ev[1], drop_ev[2], STOP_LANE)

    # Nest the route: everything after the pick-up lives in its child 2, everything after a pump in
    # the pump's child 2, so that the road ahead appears as it opens.
    cp_count = [0]
    stop_paths = {}

    def build(rest, base):
        out = []
        for i, (kind, p, yaw) in enumerate(rest):
            if kind in ("cp", "cpc"):
                cp_count[0] += 1
                out.append(gate(f"CheckPoint{cp_count[0]}", p, yaw, kind == "cpc"))
            elif kind == "mid":
                continue  # the mid-level trigger lives at the level root, armed from the start
            elif kind == "pick":
                stop_paths["pick"] = f"{base}/PickPoint"
                nxt = world_frame("NextStretch", add(pick_pose, mul(fwd(yaw), VOLUME_AHEAD)), yaw,
                                  build(rest[i + 1:], f"{base}/PickPoint/NextStretch"))
                out.append(stop_volume("PickPoint", "PickPoint", pick_pose, yaw,
                                       [stop_marker("BayPick", f"{base}/PickPoint", f"{root}/Route"), park_pose(), nxt]))
                return out
            elif kind == "pump":
                pose = lane_point(p, yaw, STOP_LANE)
                stop_paths["pump"] = f"{base}/FuelPump"
                nxt = world_frame("NextStretch", add(pose, mul(fwd(yaw), VOLUME_AHEAD)), yaw,
                                  build(rest[i + 1:], f"{base}/FuelPump/NextStretch"))
                out.append(fuel_pump("FuelPump", pose, yaw, nxt, f"{base}/FuelPump", f"{root}/Route"))
                return out
            elif kind == "drop":
                stop_paths["drop"] = f"{base}/DropPoint"
                out.append(stop_volume("DropPoint", "DropPoint", drop_pose, yaw,
                                       [stop_marker("BayDrop", f"{base}/DropPoint", f"{root}/Route"), park_pose()]))
        return out

    route = obj("Route", children=build(events, f"{root}/Route"))

    # passengers: waiting beside the shelter, walking to the door, to the aisle by their seat, then seated
    people = L["people"]
    pick_yaw = pick_ev[2]
    drop_yaw = drop_ev[2]
    door_step = local_to_world(pick_pose, pick_yaw, (DOOR_X + 0.9, ROAD_Y + 0.02 - START_Y + START_Y, DOOR_Z))
    figures = []
    dests = []
    order = list(range(len(people)))
    walk_time = 7.0
    for k, (who, shirt, skin, pants) in enumerate(people):
        # the k-th to board stands k-th nearest to the door and takes the k-th seat from the front
        along = DOOR_Z + 1.6 - 1.3 * k
        side = HALF + 1.4 + (0.6 if k % 2 else 0)
        stand = add((pick_pose[0], 0, pick_pose[2]), mul(right(pick_yaw), side - STOP_LANE),
                    mul(fwd(pick_yaw), along))
        stand = (stand[0], SLAB_TOP, stand[2])
        seat_x, seat_z = SEAT_LOCAL[k]
        to_door = length(sub(stand, (door_step[0], 0, door_step[2])))
        inside = 1.6 + math.hypot(0.75, DOOR_Z - seat_z)
        speed = max(1.1, min(2.4, (to_door + inside) / walk_time))
        dest = add((drop_pose[0], 0, drop_pose[2]), mul(right(drop_yaw), HALF + 2.4 + 1.2 * (k % 3) - STOP_LANE),
                   mul(fwd(drop_yaw), DOOR_Z + 2.5 - 2.2 * k))
        dest = (dest[0], SLAB_TOP, dest[2])
        dname = f"Dest{k + 1}"
        dests.append(obj(dname, dest, (0, drop_yaw + 90, 0)))
        comps = [comp("Animator", {"states": ["Idle", "Walk", "Sit"], "initialState": "Idle", "cullWhenUnseen": True})]
        sp = "Seating/Sitting_Points"
        comps.append(comp("PassengerPick", {
            "points": [ref(f"{sp}/DoorStep"), ref(f"{sp}/DoorIn"), ref(f"{sp}/Aisle{k + 1}")],
            "speed": round(speed, 2), "Passenger_Point": ref(f"{sp}/Seat{k + 1}")}, enabled=False))
        comps.append(comp("PassengerDrop", {
            "points": [ref(f"{sp}/Aisle{k + 1}"), ref(f"{sp}/AisleFront"), ref(f"{sp}/DoorIn"),
                       ref(f"{sp}/DoorStep"), ref(f"{root}/Destinations/{dname}")],
            "speed": 1.5, "Passenger_Point": ref(f"{root}/Destinations/{dname}")}, enabled=False))
        f = figure(f"Passenger{k + 1}", stand, shirt, skin, pants, rot=(0, pick_yaw - 90 + 15 * (k % 3 - 1), 0))
        f["components"] = comps
        figures.append(f)
    passengers = obj("Passengers", children=figures)

    # autopilot
    ap = autopilot_points(path)
    ap_route = obj("AutopilotRoute", children=[obj(f"P{i}", r3((x, 0, z))) for i, (x, _, z) in enumerate(ap)])
    # Markers the autopilot slows for along each corner's arc, so that it takes the whole turn slowly.
    corners = [obj(f"Corner{i}_{k}", r3(p), tag="AutopilotCorner")
               for i, arc in turns(path).items() for k, p in enumerate(arc[1:])]
    corner_marks = obj("Corners", children=corners)

    # the intro flight: look at the bus, each stop and the destination from behind and a little aside
    intro, intro_points = intro_timeline(n, L, start, start_yaw, events, pick_pose, drop_pose)

    kids = [route, passengers, obj("Destinations", children=dests), ap_route, corner_marks, intro_points, intro,
            traffic(n, path, [(lane_point(p, y, 0), y) for k, p, y in events if k == "mid"])]
    mid = next((e for e in events if e[0] == "mid"), None)
    if mid:
        kids.append(mid_scene(root, mid[1], mid[2]))
    kids += streetlife.level_street_life(n, root, path, events)
    level = obj(f"Level{n}", active=False, children=kids)
    marker = obj(f"Start{n}", (start[0], START_Y, start[2]), (0, start_yaw, 0))
    info = dict(start=start, start_yaw=start_yaw, pick=(pick_pose, pick_yaw), drop=(drop_pose, drop_yaw),
                pumps=[(lane_point(p, y, STOP_LANE), y) for k, p, y in events if k == "pump"],
                route_len=sum(math.hypot(path[i + 1][0] - path[i][0], path[i + 1][1] - path[i][1])
                              for i in range(len(path) - 1)),
                gates=[(lane_point(p, y, 0), y) for k, p, y in events if k in ("cp", "cpc")],
                mid=[(lane_point(p, y, 0), y) for k, p, y in events if k == "mid"])
    return level, marker, info


INTRO_ORIGIN = (0.0, INTRO_HEIGHT, 0.0)  # where the shared intro camera waits until a level places it
APPROACH = 70.0  # the intro camera flies this far along the road's heading before each shot


def viewpoint(target, yaw, back=0.0):
    """Where the intro camera hangs to look at target along heading yaw (it looks where it flew)."""
    d = INTRO_HEIGHT / math.tan(math.radians(INTRO_PITCH)) + back
    p = add(target, mul(fwd(yaw), -d))
    return (p[0], INTRO_HEIGHT, p[2])


def hold_total_of(seq):
    return sum(sh[2] for sh in seq)


def intro_timeline(n, L, start, start_yaw, events, pick_pose, drop_pose):
    """The intro camera flies the route a little behind and above it (it looks where it flies) and
    stops over the stops for a moment, turning to look along the road there. Shots are
    (name, where the camera waits, seconds it waits, the heading it looks along)."""
    length = INTRO_LENGTHS[n - 1]
    path = L["path"]
    holds = {"pick": 5.0, "pump": 2.0, "drop": 4.0}
    # the guide on the shots puts the camera at the first one
    shots = [("start", viewpoint(start, start_yaw), 2.0, start_yaw)]
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        yaw = heading(a, b)
        seg = [(kind, p) for kind, p, _ in events if kind in holds and locate(path, p) == i]
        seg.sort(key=lambda e: math.hypot(e[1][0] - a[0], e[1][1] - a[1]))
        for kind, p in seg:
            shots.append((kind, viewpoint(lane_point(p, yaw, STOP_LANE), yaw), holds[kind], yaw))
        # From each corner it cuts across to the next road: a point behind the corner on the new
        # heading lies off the road grid, over the fields, where the route turns at the city's edge.
        if i + 1 < len(path) - 1:
            shots.append((f"corner{i + 1}", viewpoint(lane_point(b, yaw, 0), yaw), 0.0, yaw))
    # follow the route as long as there is time, then fly straight on to the drop-off
    drop_i = next(k for k, sh in enumerate(shots) if sh[0] == "drop")

    def tour(upto):
        seq = shots[:upto + 1]
        if upto < drop_i:
            last = seq[-1][1]
            d = sub((drop_pose[0], INTRO_HEIGHT, drop_pose[2]), last)
            yaw = yaw_of(d)
            seq = seq + [("drop", viewpoint(drop_pose, yaw), holds["drop"], yaw)]
        legs, prev = [], shots[0][1]
        for _, p, _h, _yaw in seq:
            legs.append(length_of(prev, p) / INTRO_SPEED)
            prev = p
        return seq, legs, sum(legs) + hold_total_of(seq)

    pick_i = next(k for k, sh in enumerate(shots) if sh[0] == "pick")
    best = pick_i
    for upto in range(pick_i, drop_i + 1):
        if tour(upto)[2] <= length - 2:
            best = upto
    seq, legs, total = tour(best)
    spare = max(-hold_total_of(seq) * 0.8, length - 2 - total)
    hold_sum = hold_total_of(seq)
    t = 0.0
    clips = []
    points = []
    for k, ((name, p, hold, yaw), leg) in enumerate(zip(seq, legs)):
        points.append(obj(f"Shot{k}_{name}", r3(p), (0, round(yaw, 2), 0)))
        # each shot is sent when the camera arrives at the one before (and has held there)
        clips.append({"start": round(t, 2), "duration": 0.5,
                      "data": {"destination": ref(f"Levels/Level{n}/IntroPoints/Shot{k}_{name}")}})
        t += leg + hold * (1 + spare / hold_sum)
    print(f"  intro {n}: {len(seq)} shots, tour {total:.1f} s of {length}")
    lines = L["lines"]
    sub_clips = []
    slot = (length - 4.0) / len(lines)
    for k, line in enumerate(lines):
        s = 1.5 + k * slot
        sub_clips.append({"start": round(s, 2), "duration": round(slot - 0.3, 2), "easeIn": 0.4, "easeOut": 0.4,
                          "data": {"subtitleData": {"text": line, "color": [1, 1, 1, 1]}}})
    title_clips = [{"start": 0.8, "duration": 5.5, "easeIn": 0.6, "easeOut": 0.8,
                    "data": {"subtitleData": {"text": L["title"], "color": [1, 0.85, 0.3, 1]}}}]
    fades = [{"start": 0, "duration": 2.5, "easeOut": 2.5},
             {"start": round(length - 1.6, 2), "duration": 1.6, "easeIn": 1.6}]
    ic = "CutScenes/IntroContent"
    timeline = obj("Intro", comps=[
        comp("Timeline", {"playOnAwake": True, "duration": length + 1, "wrapMode": "None"}),
        comp("NavAgentControlTrack", {"binding": ref(f"{ic}/IntroCamera", "NavAgent"), "clips": clips}),
        comp("SubtitleTrack", {"binding": ref(f"{ic}/IntroCanvas/Subtitle", "Text"), "clips": sub_clips}),
        comp("SubtitleTrack", {"binding": ref(f"{ic}/IntroCanvas/Title", "Text"), "clips": title_clips}),
        comp("ScreenFaderTrack", {"binding": ref(f"{ic}/IntroCanvas/Fader", "Image"), "clips": fades}),
    ])
    guide = comp("IntroCameraGuide", {"camera": ref("CutScenes/IntroContent/IntroCamera", "NavAgent")})
    return timeline, obj("IntroPoints", comps=[guide], children=points)


def length_of(a, b):
    return length(sub(a, b))


def mid_scene(root, p, yaw):
    """A school crossing: children walk over a zebra in front of the bus while it waits. Everything
    is placed in the trigger's own frame (x right, z ahead)."""
    here = f"{root}/MidScene/Scene"
    cross_z = 20.0
    kids = []
    targets = []
    for k in range(6):
        kids.append(obj(f"Child{k + 1}", (HALF + 1.5 + 0.7 * (k % 2), SLAB_TOP, cross_z - 1.2 + 0.5 * k),
                        (0, -90, 0), comps=[
            comp("NavAgent", {"speed": 2.0 + 0.1 * k, "angularSpeed": 360}),
            comp("Animator", {"states": ["Walk", "Idle"], "initialState": "Walk", "cullWhenUnseen": True})],
            children=[{"prefab": "Figure", "name": "Body", "overrides": {
                "transform": {"scale": [0.72, 0.72, 0.72]},
                "children": {"Hips": {"children": {"Torso": {"components": {"MeshRenderer": {
                    "material": SHIRTS[k % 5]}}}}}}}}]))
        targets.append(obj(f"Across{k + 1}", (-(HALF + 2.5), SLAB_TOP, cross_z - 1.2 + 0.5 * k)))
    cam = (-8.5, 2.4, cross_z + 9)  # across the road, looking back over the crossing at the bus
    look = (1.0, 1.0, cross_z - 3)
    stripes = [mobj(f"Zebra{k}", "Box", (0.6, 0.01, 3.0), "Crossing", (-4.8 + 1.2 * k, 0.034, cross_z))
               for k in range(9)]
    tracks = [comp("NavAgentControlTrack", {
        "binding": ref(f"{here}/Children/Child{k + 1}", "NavAgent"),
        "clips": [{"start": 0.3 + 0.25 * k, "duration": 0.5,
                   "data": {"destination": ref(f"{here}/Targets/Across{k + 1}")}}]}) for k in range(6)]
    # Slow motion while the children step off the kerb onto the zebra; the timeline lives in the
    # cutscene content, so hiding the content at the end puts the time scale back to 1.
    tracks.append(comp("TimeDilationTrack", {"clips": [
        {"start": 0.9, "duration": 3.0, "easeIn": 0.6, "easeOut": 0.9, "data": {"timeScale": 0.3}}]}))
    scene = obj("Scene", active=False, children=[
        obj("CrossingCamera", cam, look_rotation(cam, look),
            comps=[comp("Camera", {"depth": 3, "fieldOfView": 52, "farClip": 400})]),
        obj("Ground", (0, SLAB_TOP, cross_z), comps=[comp("NavSurface", {"size": [40, 40], "height": 1})]),
        obj("Children", children=kids),
        obj("Targets", children=targets),
        obj("Play", comps=[comp("Timeline", {"playOnAwake": True})] + tracks),
        caption_canvas("CrossingCanvas", "SCHOOL CROSSING", "Wait for the children to cross", "#ffe066"),
    ])
    return obj("MidScene", lane_point(p, yaw, 0), (0, yaw, 0),
               comps=[box_collider((12, 5, 3), (0, 2.5, 0), True), comp("MidSceneTrigger", {"Delay": 9})],
               children=[scene, obj("Crosswalk", children=stripes)])


CAR_PAINTS = ["BusPaint2", "Shirt2", "Shirt3", "Crossing", "Shirt5", "BusPaint4", "Pants1", "Shirt4"]


def directed_lanes(path):
    """(axis, road, direction, lo, hi) of every segment: axis 'x' for an avenue (x fixed)."""
    out = []
    for a, b in zip(path, path[1:]):
        if a[0] == b[0]:
            out.append(("x", a[0], 1 if b[1] > a[1] else -1, min(a[1], b[1]), max(a[1], b[1])))
        else:
            out.append(("z", a[1], 1 if b[0] > a[0] else -1, min(a[0], b[0]), max(a[0], b[0])))
    return out


def block_loop(i, j):
    """Corners of the right-turn loop round block (i, j): west on its south street, north on its
    west avenue, east on its north street, south on its east avenue."""
    from city import ROADS
    x0, x1, z0, z1 = ROADS[i], ROADS[i + 1], ROADS[j], ROADS[j + 1]
    return [(x1, z0), (x0, z0), (x0, z1), (x1, z1), (x1, z0)]


def traffic(n, path, mids):
    """A few cars per level, each looping round a block on lanes the level's route never drives in
    the same direction, so that they meet the bus only at junctions and from the other lane."""
    used = directed_lanes(path)
    loops = []
    for i in range(3):
        for j in range(3):
            corners = block_loop(i, j)
            lanes = directed_lanes(corners)
            clash = any(u[0] == l[0] and u[1] == l[1] and u[2] == l[2] and u[3] < l[4] and l[3] < u[4]
                        for u in used for l in lanes)
            near_mid = any(math.hypot(m[0][0] - c[0], m[0][2] - c[1]) < 60 for m in mids for c in corners)
            if not clash and not near_mid:
                loops.append((i, j, corners))
    loops = loops[:3]
    kids = []
    for k, (i, j, corners) in enumerate(loops):
        pts = []
        for c in range(4):
            a, b = corners[c], corners[c + 1]
            yaw = heading(a, b)
            nxt = heading(b, corners[(c + 2) % 4 if c + 2 < 5 else 1])
            seg = 100.0
            for s in (14.0, 32.0, 50.0, 68.0, 86.0):
                pts.append(lane_point((a[0] + (b[0] - a[0]) * s / seg, a[1] + (b[1] - a[1]) * s / seg), yaw, LANE))
            pts += corner_arc(b, yaw, nxt)[1:-1]
        name = f"Lane{k + 1}"
        here = f"Levels/Level{n}/Traffic/{name}"
        points = [obj(f"P{q}", r3(p)) for q, p in enumerate(pts)]
        lane = obj(name, comps=[comp("EditorPath", {"path_objs": [ref(f"{here}/P{q}") for q in range(len(pts))],
                                                     "rayColor": [1, 0.8, 0.2, 1]})], children=points)
        kids.append(lane)
        for c in range(2):
            start = (c * len(pts)) // 2 + 2
            p = pts[start]
            yaw = yaw_of(sub(pts[(start + 1) % len(pts)], p))
            kids.append({"prefab": "TrafficCar", "name": f"Car{k + 1}_{c + 1}", "overrides": {
                "transform": {"position": r3(p), "rotation": [0, round(yaw, 2), 0]},
                "components": {"TrafficCar": {"lane": ref(here, "EditorPath"), "currentPoint": (start + 1) % len(pts),
                                              "speed": 7.5 + 1.2 * c, "reachDistance": 2.5}},
                "children": {"Body": {"components": {"MeshRenderer": {
                    "material": CAR_PAINTS[(2 * k + c + n) % len(CAR_PAINTS)]}}}}}})
    return obj("Traffic", children=kids)
