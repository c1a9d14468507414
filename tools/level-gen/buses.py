"""The three bus prefabs. The bus object's origin is its centre of mass, 1.2 m above the road."""
from common import *

ROAD_Y = -1.2          # the road in the bus's frame
FLOOR_Y = -0.5         # the passenger floor in the bus's frame
DOOR_Z = 4.45          # centre of the front door opening
DOOR_X = 1.31


def figure(name, pos, shirt, skin, pants, rot=None, states=None, initial=None):
    """A Figure instance with its materials; an Animator on the root when states are given."""
    body = {"children": {"Hips": {"children": {
        "Torso": {"components": {"MeshRenderer": {"material": shirt}}, "children": {
            "Head": {"components": {"MeshRenderer": {"material": skin}}},
            "ArmL": {"components": {"MeshRenderer": {"material": shirt}}},
            "ArmR": {"components": {"MeshRenderer": {"material": shirt}}}}},
        "LegL": {"components": {"MeshRenderer": {"material": pants}}},
        "LegR": {"components": {"MeshRenderer": {"material": pants}}}}}}}
    inst = {"prefab": "Figure", "name": "Body", "overrides": body}
    comps = [comp("Animator", {"states": states, "initialState": initial})] if states else None
    return obj(name, pos, rot, comps=comps, children=[inst])


def steering_wheel():
    # The wheel turns about its own Z (the column); the rim's axle (X) is laid along that Z.
    rim = mobj("Rim", "Wheel", (0.05, 0.42, 0.42), "Pants3", rot=(0, 90, 0))
    spokes = [mobj("SpokeH", "Box", (0.38, 0.035, 0.03), "Metal", (0, 0, -0.03)),
              mobj("SpokeV", "Box", (0.035, 0.19, 0.03), "Metal", (0, -0.095, -0.03)),
              mobj("Hub", "Cylinder", (0.12, 0.05, 0.12), "Pants3", rot=(90, 0, 0))]
    return obj("SteeringWheel", (-0.62, 0.66, 5.3), (24, 0, 0), comps=[comp("SteeringController")],
               children=[rim] + spokes)


def dashboard():
    """What the driver's view shows of the cab: the dash, the gauges over the wheel, the frame."""
    gauges = [mobj(f"Gauge{k}", "Cylinder", (0.1, 0.02, 0.1), "Glow", (-0.72 + 0.2 * k, 0.55, 5.69), (-70, 0, 0))
              for k in range(2)]
    return obj("Dashboard", active=False, children=[
        mobj("Dash", "Box", (2.45, 0.16, 0.75), "Pants3", (0, 0.37, 5.62)),
        mobj("Cluster", "Box", (0.46, 0.13, 0.05), "Pants1", (-0.62, 0.53, 5.72), (-20, 0, 0)),
        mobj("Header", "Box", (2.5, 0.18, 0.5), "Pants1", (0, 1.58, 5.75)),
        mobj("PillarL", "Box", (0.12, 1.3, 0.12), "Pants1", (-1.2, 0.95, 5.9), (0, 0, -4)),
        mobj("PillarR", "Box", (0.12, 1.3, 0.12), "Pants1", (1.2, 0.95, 5.9), (0, 0, 4)),
        mobj("Mirror", "Box", (0.22, 0.06, 0.03), "Metal", (-0.15, 1.45, 5.75)),
        mobj("TicketMachine", "Box", (0.3, 0.5, 0.3), "Metal", (0.35, 0.25, 5.2)),
        steering_wheel(),
    ] + gauges)


def road_wheel(name, pos):
    """A wheel, and beside it its water variant, which WaterWheelsScript shows instead while the
    wheel is in water: a wet tyre, foam round it at the water line and spray thrown back off it.
    The variant hangs from the body, not the wheel, so that the spray keeps its direction while the
    wheel spins. The wheel's trigger rides on a kinematic body of its own, or the bus's handlers
    would hear every volume the wheels touch."""
    x, y, z = pos
    out = 1 if x > 0 else -1
    spray = obj("Spray", (0, -0.35, -0.45), (-35, 180 + 25 * out, 0), comps=[comp("ParticleEffect", {
        "shape": "Burst", "looping": True, "rate": 220, "lifetime": 0.7, "speed": 5, "spread": 30,
        "gravity": 9, "size": 0.18, "color": "#f4fbffe0", "endColor": "#b0d8ff00",
        "emitterSize": [0.35, 0.05, 0.35], "maxParticles": 200})])
    wet = obj(f"{name}Water", pos, active=False, children=[
        mobj("Tyre", "Wheel", (0.33, 1.02, 1.02), "ShelterRoof"),
        mobj("Foam", "Cylinder", (1.5, 0.08, 2.2), "Crossing", (0.25 * out, -0.3, 0)),
        spray])
    wheel = obj(name, pos, comps=[
        mesh("Wheel", (0.32, 1, 1), "Fixed"),
        comp("RigidBody", {"isKinematic": True, "useGravity": False}),
        comp("SphereCollider", {"isTrigger": True, "radius": 0.5}),
        comp("WaterWheelsScript", {"WaterTyre": ref(f"{name}Water")})])
    return [wheel, wet]


def spawner_zone():
    """The pedestrian spawner zone the bus carries, on the road round the bus. Its manager is the
    level scene's (city.PEDESTRIANS), set where the scene places the bus."""
    return {"prefab": "PedestrianSpawnerZone", "overrides": {"transform": {"position": [0, ROAD_Y, 0]}}}


WHEELS = (("WheelFL", -1.075, 3.5), ("WheelFR", 1.075, 3.5), ("WheelRL", -1.075, -2.8), ("WheelRR", 1.075, -2.8))


def hull(paint, height, sounding=False):
    """The body, its shadow and the doors: what every bus shows of its paint. A sounding bus's door
    hisses as it opens and closes."""
    sy = height / 3.1
    door_sounds = [comp("StateSounds", {"sounds": [{"state": st, "sound": ref("FrontDoor/DoorSound", "AudioSource")}
                                                   for st in ("DoorOpen", "DoorClose")]})] if sounding else []
    door_bottom = ROAD_Y + 0.4 * sy
    door_h = 2.27 * sy
    return [
        mobj("Body", "Bus", (2.55, height, 12), paint, (0, ROAD_Y, 0)),
        mobj("Shadow", "BlobShadow", (3.8, 1, 13.2), "Shadow", (0, ROAD_Y + 0.02, 0)),
        obj("FrontDoor", comps=[comp("Animator", {"states": ["DoorOpen", "DoorClose"]})] + door_sounds, children=[
            obj("Door", (DOOR_X, door_bottom, DOOR_Z + 0.6), comps=[
                mesh("BusDoor", (0.06, door_h, 1.2), paint, center=(0, 0, -0.6))])] + ([
            obj("DoorSound", (DOOR_X, 0, DOOR_Z), comps=[comp("AudioSource", {
                "clip": "door", "playOnAwake": False, "volume": 0.8})])] if sounding else [])),
        mobj("MiddleDoor", "BusDoor", (0.06, door_h, 1.3), paint, (DOOR_X, door_bottom, -0.6)),
    ]


def look_prefab(name, paint, height, extras):
    """How the bus looks and nothing more, for the showroom: drawn by the same code as the bus the
    level drives, so the two always match."""
    sy = height / 3.1
    wheels = [obj(nm, (x, ROAD_Y + 0.5, z), comps=[mesh("Wheel", (0.32, 1, 1), "Fixed")]) for nm, x, z in WHEELS]
    return {"object": obj(name, children=hull(paint, height) + wheels + extras(sy) + roof_flag(sy))}


def bus_prefab(name, paint, height, extras):
    sy = height / 3.1
    body_bottom, body_top = ROAD_Y + 0.35 * sy, ROAD_Y + 3.0 * sy
    wheels = []
    for nm, x, z in WHEELS:
        wheels += road_wheel(nm, (x, ROAD_Y + 0.5, z))
    head = [obj(nm, (x, ROAD_Y + 0.75, 6.1), (6, 0, 0), active=False, comps=[
        comp("Light", {"type": "Spot", "color": "#fff1d6", "intensity": 1.8, "range": 34, "spotAngle": 55})])
        for nm, x in (("HeadlightL", -0.9), ("HeadlightR", 0.9))]
    # white lamps low on the back, lit in reverse, and the light they throw on the road behind
    head.append(obj("ReverseLights", active=False, children=[
        mobj(f"ReverseLamp{s}", "Box", (0.34, 0.2, 0.06), "Glow", (s * 0.85, ROAD_Y + 0.95, -6.03)) for s in (-1, 1)
    ] + [obj("ReverseLight", (0, ROAD_Y + 0.95, -6.1), (10, 180, 0), comps=[
        comp("Light", {"type": "Spot", "color": "#f4f8ff", "intensity": 1.2, "range": 16, "spotAngle": 70})])]))
    cam_at = (4.9, 2.5, 13.0)
    look_at = (1.2, FLOOR_Y, 3.0)
    body, shadow, front_door, middle_door = hull(paint, height, sounding=True)
    children = [body, shadow] + wheels + [spawner_zone(), front_door, middle_door] + head + [
        dashboard(),
        figure("Driver", (-0.62, FLOOR_Y + 0.05, 3.95), "Shirt2", "Skin2", "Pants3", states=["Sit"], initial="Sit"),
        obj("PassengerCam", cam_at, look_rotation(cam_at, look_at), active=False, comps=[
            comp("Camera", {"depth": 2, "fieldOfView": 50, "nearClip": 0.3, "farClip": 500})]),
        obj("EngineSound", comps=[comp("AudioSource", {"clip": "engine_loop", "loop": True, "playOnAwake": False,
                                                        "volume": 0.5})]),
        obj("Horn", (0, ROAD_Y + 0.9, 5.8), comps=[comp("AudioSource", {"clip": "horn", "loop": True,
                                                                       "playOnAwake": False, "volume": 0.8})]),
        obj("BrakeHiss", (0, ROAD_Y + 0.5, 0), comps=[comp("AudioSource", {"clip": "brake_hiss",
                                                                          "playOnAwake": False, "volume": 0.7})]),
        obj("ReverseBeeper", (0, ROAD_Y + 1.2, -5.9), comps=[comp("AudioSource", {
            "clip": "reverse_beep", "loop": True, "playOnAwake": False, "volume": 0.35})]),
        obj("HitEffect", (0, ROAD_Y + 1.0, 6.3), comps=[comp("ParticleEffect", {
            "shape": "Sparks", "playOnAwake": False, "looping": False, "duration": 0.1, "rate": 0, "burst": 80,
            "lifetime": 0.6, "speed": 9, "spread": 60, "gravity": 9, "size": 0.08, "stretch": 0.03,
            "color": "#ffe9a8ff", "endColor": "#ff7a3000", "maxParticles": 200})]),
        obj("CheckpointFx", (0, body_top - ROAD_Y + ROAD_Y + 0.6, 0), (-90, 0, 0), comps=[comp("ParticleEffect", {
            "shape": "Burst", "playOnAwake": False, "looping": False, "duration": 0.1, "rate": 0, "burst": 140,
            "lifetime": 1.4, "speed": 6, "spread": 70, "gravity": 4, "size": 0.35, "color": "#8dff6bff",
            "endColor": "#30c0ff00", "maxParticles": 400})]),
    ] + extras(sy) + roof_flag(sy)

    bc = {"Player": ref("."), "HoodCanvas": ref("Dashboard"), "PassengerCam": ref("PassengerCam"),
          "Door": ref("FrontDoor"), "HitEffect": ref("HitEffect", "ParticleEffect"),
          "CheckPointParticles": ref("CheckpointFx", "ParticleEffect")}
    comps = [
        comp("RigidBody", {"mass": 12000, "drag": 0.05, "angularDrag": 0.05}),
        box_collider((2.5, body_top - body_bottom, 11.9), (0, (body_top + body_bottom) / 2, 0)),
        comp("VehicleController", {
            "wheels": [{"object": "WheelFL", "steered": True}, {"object": "WheelFR", "steered": True},
                       {"object": "WheelRL", "driven": True, "handbrake": True},
                       {"object": "WheelRR", "driven": True, "handbrake": True}],
            "wheelRadius": 0.5, "headlights": [ref("HeadlightL"), ref("HeadlightR")],
            "reverseLights": [ref("ReverseLights")], "engineRunning": False,
            # The level's steering sensitivity (0.35) slows the road wheels to a third of this
            # rate, about 0.35 s to the lock of 20 km/h. The lock narrows to 23 degrees by 20 km/h
            # (turning on a 15 m radius), so a held key or arrow takes the 11 m right turns and the 17 m left
            # ones of the city's corners at that speed (bench/CornerBench.cpp).
            "steerRate": 200, "maxSteerAngle": 35, "steerFadeKmh": 40, "highSpeedSteering": 0.3,
            "engineSound": ref("EngineSound"), "horn": ref("Horn", "AudioSource"),
            "brakeHiss": ref("BrakeHiss", "AudioSource"), "reverseBeeper": ref("ReverseBeeper", "AudioSource"),
            "hoodOverlay": ref("Dashboard")}),
        comp("DrivingControls", {"mode": "SteeringWheel"}),
        comp("Autopilot", {"slowForTags": ["PickPoint", "DropPoint", "Fuel_Pump", "AutopilotCorner"], "cruiseKmh": 36, "cornerKmh": 12,
                            "reachRadius": 4, "lookAhead": 7}, enabled=False),
        comp("BusCollision", bc),
    ]
    return {"object": obj(name, tag="Player", comps=comps, children=children)}


def roof_flag(sy):
    """The flag the menu's customisation repaints (material BusFlag), on the roof, front left."""
    roof = ROAD_Y + 3.0 * sy
    return [mobj("FlagPole", "Cylinder", (0.06, 1.2, 0.06), "Metal", (-1.0, roof + 0.55, 4.8)),
            mobj("Flag", "Box", (0.03, 0.55, 0.85), "BusFlag", (-1.0, roof + 0.85, 4.35))]


def seats(material):
    """Passenger seats under the level's sitting points (the rows of levels.seats())."""
    out = []
    for k, z in enumerate([2.6, 1.2, -0.2, -1.6, -3.0, -4.4]):
        x = -0.75 if k % 2 == 0 else 0.75
        out.append(obj(f"Seat{k + 1}", (x, FLOOR_Y, z), children=[
            mobj("Cushion", "Box", (0.9, 0.12, 0.5), material, (0, 0.45, 0)),
            mobj("Back", "Box", (0.9, 0.62, 0.1), material, (0, 0.8, -0.22))]))
    return [obj("Seats", children=out)]


def city_extras(sy):
    return [mobj(f"Advert{s}", "Box", (0.03, 0.55, 3.2), "Shirt2", (s * 1.29, ROAD_Y + 0.78 * sy, -3.2))
            for s in (-1, 1)] + [
        mobj("AdvertText", "Box", (0.035, 0.2, 2.4), "Crossing", (-1.292, ROAD_Y + 0.78 * sy, -3.2))]


def coach_extras(sy):
    out = []
    for s in (-1, 1):
        out.append(mobj(f"Chrome{s}", "Box", (0.03, 0.08, 11.2), "Metal", (s * 1.292, ROAD_Y + 1.12 * sy, 0)))
        for k, z in enumerate((-1.8, 0.6) if s > 0 else (-1.8, 0.6, 3.0)):
            out.append(mobj(f"Luggage{s}_{k}", "Box", (0.03, 0.5 * sy, 1.9), "Pants1",
                            (s * 1.29, ROAD_Y + 0.68 * sy, z)))
    out.append(mobj("Spoiler", "Box", (2.3, 0.18, 1.2), "Pants1", (0, ROAD_Y + 3.05 * sy, -5.2)))
    out.append(mobj("RoofStripe", "Box", (2.2, 0.04, 9), "Crossing", (0, ROAD_Y + 3.06 * sy, 0.2)))
    return out


def electric_extras(sy):
    top = ROAD_Y + 3.05 * sy
    return [mobj("Battery", "Box", (2.0, 0.32, 5.4), "Crossing", (0, top + 0.16, -1.6)),
            mobj("BatteryCap", "Box", (2.05, 0.06, 5.5), "BusPaint4", (0, top + 0.34, -1.6)),
            mobj("Leaf", "Sphere", (0.05, 0.5, 0.9), "TreeLime", (-1.3, ROAD_Y + 1.95 * sy, -3.5)),
            mobj("LeafR", "Sphere", (0.05, 0.5, 0.9), "TreeLime", (1.3, ROAD_Y + 1.95 * sy, -3.5)),
            mobj("ChargePort", "Box", (0.04, 0.3, 0.5), "Glow", (-1.29, ROAD_Y + 1.0 * sy, -5.0)),
            ] + seats("Bus3Seats")


BUSES = (("BusCity", "Bus1Body", 3.1, city_extras), ("BusCoach", "Bus2Body", 3.5, coach_extras),
         ("BusElectric", "Bus3Body", 3.0, electric_extras))


def prefabs():
    out = {}
    for name, paint, height, extras in BUSES:
        out[name] = bus_prefab(name, paint, height, extras)
        out[name + "Look"] = look_prefab(name + "Look", paint, height, extras)
    return out
