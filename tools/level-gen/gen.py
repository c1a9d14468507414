"""Writes assets/scenes/Level.json and the level prefabs. Run from anywhere: python3 gen.py [repo]."""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
import buses
import city
import levels as lv

HERE = os.path.dirname(os.path.abspath(__file__))
# the checkout this script belongs to, unless told otherwise
REPO = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(HERE))


GM = "GameManager"
C = "Canvas"
BUS_PATHS = ["Buses/Bus_1", "Buses/Bus_2", "Buses/Bus_3"]
# The top-left banner is 50 dp tall: up to 150 canvas units on a phone held sideways.
BANNER_ROOM = 160
HUD = f"{C}/DrivingHud/Hud"
# Keyboard keys and pad buttons for the on-screen buttons (README, Controls).
ACTION_KEYS = ["E", "Enter", "PadX"]      # the engine, then the door at each stop
GO_KEYS = ["Enter", "PadA"]               # go on: the objective, the next level, skipping the intro
PAUSE_KEYS = ["P", "Escape", "PadStart"]  # pause and resume
RESTART_KEYS = ["R", "PadY"]              # the level again, from the pause, fail and complete panels
MENU_KEYS = ["PadBack"]                   # back to the menu from those panels
SKIP_KEYS = ["Backspace", "PadB"]         # the skip button's own: it keeps only these once the intro
#                                           has ended by itself and the driving keys are live
CONTROLS = f"{C}/DrivingHud/ControlBtns"


def round_button(name, x, caption, on_click, color="#22303ecc", size=116, y=-24, caption_size=30, keys=None,
                 active=None):
    return button(name, rect((1, 1), (1, 1), (1, 1), (x, y), (size, size)), color, caption, on_click,
                  caption_size=caption_size, springy_at=f"{HUD}/{name}", keys=keys, active=active)


def lights_button(name, caption, op, other, color, active=None):
    calls = gm_call(op) + [binding(f"{HUD}/{name}", "PanelSwitch", "Hide"), binding(f"{HUD}/{other}", "PanelSwitch", "Show")]
    b = round_button(name, -292, caption, calls, color, caption_size=24, keys=["H"], active=active)
    b["components"].append(comp("PanelSwitch"))
    return b


def gm_call(op):
    return [binding(GM, "GameManagr_ForBus", op)]


def each_bus(component, op):
    return [binding(b, component, op) for b in BUS_PATHS]


def wheel_calls(op):
    return [binding(b + "/Dashboard/SteeringWheel", "SteeringController", op) for b in BUS_PATHS]


def route_arrow():
    """Under the level panel: an arrow turning to the next gate, stop or pump, and its distance."""
    here = f"{HUD}/Navigation"
    yellow = "#ffcf4a"
    pointer = obj("Pointer", comps=[rect((0, 0.5), (0, 0.5), (0.5, 0.5), (84, 0), (124, 124)),
                                    image("#0e151ee6", "Circle", raycast=False)], children=[
        obj("Shaft", comps=[rect(pivot=(0.5, 1), pos=(0, 38), size=(20, 82)), image(yellow, raycast=False)]),
        obj("HeadL", rot=(0, 0, -42), comps=[rect(pivot=(0.5, 1), pos=(0, 46), size=(20, 58)),
                                             image(yellow, raycast=False)]),
        obj("HeadR", rot=(0, 0, 42), comps=[rect(pivot=(0.5, 1), pos=(0, 46), size=(20, 58)),
                                            image(yellow, raycast=False)])])
    distance = obj("Distance", comps=[rect((0, 0.5), (0, 0.5), (0, 0.5), (166, -14), (200, 70)),
                                      text("", 56, "#ffffff", True, "Left")], children=[
        label("Caption", "DISTANCE", 24, "#9fb3c8", True, rect((0, 1), (1, 1), (0, 0), (0, 2), (0, 34)), "Left")])
    fields = {"routes": [ref(f"Levels/Level{n}/Route") for n in range(1, 6)], "viewer": ref("VehicleCameraRig/Pivot/Eye"),
              "pointer": ref(f"{here}/Pointer"), "distance": ref(f"{here}/Distance", "Text")}
    comps = [rect((0, 1), (0, 1), (0, 1), (28, -BANNER_ROOM - 172), (380, 150)), panel_image("#1b2532cc", False),
             comp("RouteArrow", fields)]
    return obj("Navigation", comps=comps, children=[pointer, distance])


def speedometer():
    """A round dial above the pedals, clear of the bus in the chase view: a needle sweeping 0 to
    100 km/h and the speed in figures."""
    here = f"{CONTROLS}/Speedometer"
    sweep, full = 240, 100
    ticks = []
    for k in range(6):
        a = sweep / 2 - sweep * k / 5  # counter-clockwise from straight up
        upright = (-74 * math.sin(math.radians(a)), 74 * math.cos(math.radians(a)))
        ticks += [obj(f"Tick{k}", rot=(0, 0, a), comps=[rect(size=(0, 0))], children=[
                      obj("Mark", comps=[rect(pos=(0, 104), size=(8, 26)), image("#9fb3c8", raycast=False)])]),
                  label(f"Figure{k}", str(full * k // 5), 22, "#9fb3c8", True, rect(pos=upright, size=(60, 30)))]
    needle = obj("Needle", comps=[rect(pivot=(0.5, 0.12), size=(10, 112)), image("#e8553e", raycast=False)])
    comps = [rect((1, 0), (1, 0), (0.5, 0), (-255, 410), (260, 260)), image("#1b2532cc", "Circle", raycast=False),
             comp("Speedometer", {"readout": ref(f"{here}/Readout", "Text"), "needle": ref(f"{here}/Needle"),
                                  "gear": ref(f"{here}/Gear/Letter", "Text"),
                                  "fullScaleKmh": full, "sweepDegrees": sweep})]
    return obj("Speedometer", comps=comps, children=ticks + [
        needle, obj("Hub", comps=[rect(size=(34, 34)), image("#e8eef5", "Circle", raycast=False)]),
        label("Readout", "0", 46, "#ffffff", True, rect(pos=(0, -58), size=(140, 52))),
        label("Unit", "km/h", 22, "#9fb3c8", True, rect(pos=(0, -92), size=(100, 28))),
        # the gearbox beside the dial: braking to a stop and on turns into reverse, shown here
        obj("Gear", comps=[rect((0, 0.5), (0, 0.5), (1, 0.5), (-14, -60), (76, 76)),
                           image("#1b2532cc", "Circle", raycast=False)], children=[
            label("Letter", "N", 46, "#ffffff", True, rect(size=(76, 76)))])])


def hud():
    info = obj("Info", comps=[rect((0, 1), (0, 1), (0, 1), (28, -BANNER_ROOM), (380, 156)), panel_image("#1b2532cc", False)],
               children=[
                   label("TimeCaption", "TIME LEFT", 24, "#9fb3c8", True, rect((0, 1), (0, 1), (0, 1), (26, -14), (200, 34)),
                         "Left"),
                   label("Time", "270", 66, "#ffffff", True, rect((0, 1), (0, 1), (0, 1), (22, -44), (220, 80)), "Left"),
                   label("LevelCaption", "LEVEL", 24, "#9fb3c8", True, rect((1, 1), (1, 1), (1, 1), (-24, -14), (120, 34)),
                         "Right"),
                   label("LevelNo", " 1", 66, "#ffcf4a", True, rect((1, 1), (1, 1), (1, 1), (-24, -44), (120, 80)), "Right"),
               ])
    buttons = [
        round_button("PauseButton", -28, "II", gm_call("Pause"), caption_size=44, keys=PAUSE_KEYS),
        round_button("ViewButton", -160, "VIEW", [binding("VehicleCameraRig", "VehicleCamera", "ChangeView")]),
        # one switch: each half turns the lights on or off and hands over to the other; its caption
        # names what a press does
        lights_button("LightsOnButton", "LIGHTS\nON", "BusHeadLightOn", "LightsOffButton", "#7a6a1ecc"),
        lights_button("LightsOffButton", "LIGHTS\nOFF", "BusHeadLightOFF", "LightsOnButton", "#22303ecc", active=False),
        round_button("ControlButton", -424, "MODE", gm_call("ChangeControl"), caption_size=28),
    ]
    return obj("Hud", comps=[fill_rect()], children=[info, route_arrow()] + buttons)


def control_btns():
    spokes = [obj("SpokeH", comps=[rect(size=(300, 30)), image("#aab4c0", raycast=False)]),
              obj("SpokeV", comps=[rect(pos=(0, -70), size=(30, 140)), image("#aab4c0", raycast=False)]),
              obj("Hub", comps=[rect(size=(110, 110)), image("#2a323c", "Circle", raycast=False)]),
              obj("Mark", comps=[rect(pos=(0, 150), size=(44, 44)), image("#ffcf4a", "Circle", raycast=False)])]
    wheel = obj("SteeringWheel", comps=[rect((0, 0), (0, 0), (0.5, 0.5), (250, 240), (360, 360)),
                                        image("#1d242dd9", "Circle"), comp("Button", {"interactable": True})],
                children=[obj("Inner", comps=[rect(size=(250, 250)), image("#3c4654", "Circle", raycast=False)])] + spokes)
    arrows = f"{CONTROLS}/ArrowControls"
    left = button("LeftArrow", rect((0, 0), (0, 0), (0, 0), (50, 60), (210, 210)), "#1d242dd9", "<",
                  on_press=gm_call("ArrowButtonPress") + wheel_calls("StartRotateLeft"),
                  on_release=gm_call("ArrowButtonRelease") + wheel_calls("StopRotation"), caption_size=110,
                  texture="Circle", springy_at=f"{arrows}/LeftArrow")
    rightb = button("RightArrow", rect((0, 0), (0, 0), (0, 0), (290, 60), (210, 210)), "#1d242dd9", ">",
                    on_press=gm_call("ArrowButtonPress") + wheel_calls("StartRotateRight"),
                    on_release=gm_call("ArrowButtonRelease") + wheel_calls("StopRotation"), caption_size=110,
                    texture="Circle", springy_at=f"{arrows}/RightArrow")
    pedals = f"{CONTROLS}/Pedals"
    brake = button("Brake", rect((1, 0), (1, 0), (1, 0), (-270, 50), (190, 250)), "#b8413acc", "BRAKE",
                   caption_size=34, springy_at=f"{pedals}/Brake")
    # the keyboard's forward keys press the gas pedal as a finger would, so it shows them
    gas = button("Gas", rect((1, 0), (1, 0), (1, 0), (-50, 50), (200, 330)), "#2f9e5bcc", "GAS",
                 on_press=gm_call("GasPress"), on_release=gm_call("GasRelease"), caption_size=40,
                 springy_at=f"{pedals}/Gas", keys=["W", "Up"])
    horn = button("Horn", rect((1, 0), (1, 0), (1, 0), (-490, 60), (130, 130)), "#22303ecc", "HORN",
                  on_press=each_bus("VehicleController", "HornOn"),
                  on_release=each_bus("VehicleController", "HornOff"), caption_size=28, texture="Circle",
                  springy_at=f"{pedals}/Horn", keys=["B", "PadLeftShoulder"])
    return obj("ControlBtns", comps=[fill_rect()], children=[
        obj("SteeringWheelControls", comps=[fill_rect()], children=[wheel]),
        obj("ArrowControls", active=False, comps=[fill_rect()], children=[left, rightb]),
        obj("Pedals", comps=[fill_rect()], children=[brake, gas, horn]),
        speedometer(),
    ])


def backdrop():
    return obj("Backdrop", comps=[fill_rect(), image("#0b1220b0")])


def card(name, size, title, title_color, children, appear=True):
    comps = [rect(size=size), panel_image("#f4f6f8f5")]
    if appear:
        comps.append(comp("Animator", {"states": ["Exit_ 0"], "initialState": "Exit_ 0"}))
    return obj(name, comps=comps, children=[
        obj("Header", comps=[rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110)), panel_image(title_color, False)],
            children=[label("Title", title, 56, "#ffffff", True)])] + children)


def panel_button(name, x, caption, calls, color, keys=None):
    # three of them 310 apart stay inside a 900-wide card
    return button(name, rect((0.5, 0), (0.5, 0), (0.5, 0), (x, 40), (270, 104)), color, caption, calls,
                  caption_size=40, keys=keys)


def reward_rows(names):
    rows = []
    for k, (caption, field) in enumerate(zip(["Route bonus", "Time bonus", "Total"], names)):
        y = -150 - 78 * k
        rows.append(obj(f"Row{k}", comps=[rect((0, 1), (1, 1), (0.5, 1), (0, y), (-120, 70))], children=[
            label("Caption", caption, 40, "#3a4756", k == 2, rect((0, 0), (0.6, 1), (0, 0.5), (0, 0), (0, 0)), "Left"),
            label(field, "0", 48, "#1f8f4e" if k == 2 else "#22303e", True,
                  rect((0.6, 0), (1, 1), (1, 0.5), (0, 0), (0, 0)), "Right")]))
    return rows


def control_choice(name, x, caption, op):
    return button(name, rect((0.5, 1), (0.5, 1), (0.5, 1), (x, -256), (240, 90)), "#22303e", caption, gm_call(op),
                  caption_size=34)


def panels():
    pause = obj("PausePanel", active=False, comps=[fill_rect()], children=[backdrop(), card(
        "Card", (900, 560), "PAUSED", "#3b7dd8", [
            label("Hint", "Take a breather. The clock keeps its time.", 36, "#3a4756", False,
                  rect((0, 1), (1, 1), (0.5, 1), (0, -130), (-80, 70)), wrap=True),
            label("ControlsCaption", "STEER WITH", 28, "#5c6b7a", True, rect((0, 1), (1, 1), (0.5, 1), (0, -210), (0, 40))),
            control_choice("WheelControl", -260, "WHEEL", "Steering"),
            control_choice("ArrowControl", 0, "ARROWS", "Buttons_Arrow"),
            control_choice("TiltControl", 260, "TILT", "Tilt"),
            # an ad only for whoever asks for one
            button("WatchAd", rect((1, 1), (1, 1), (1, 1), (-20, -20), (230, 70)), "#ffffff40", "WATCH AN AD",
                   gm_call("Show_Inter"), caption_size=24),
            panel_button("Resume", -310, "RESUME", gm_call("Resume"), "#2f9e5b", PAUSE_KEYS),
            panel_button("Restart", 0, "RESTART", gm_call("Restart"), "#3b7dd8", RESTART_KEYS),
            panel_button("Menu", 310, "MENU", gm_call("Menu"), "#5c6b7a", MENU_KEYS)])])
    fail = obj("LevelFailPanel", active=False, comps=[fill_rect()], children=[backdrop(), card(
        "Card", (900, 600), "TIME IS UP!", "#c8443a",
        reward_rows(["LevelRewardF", "TimeRewardF", "TotalRewardF"]) + [
            panel_button("Restart", -170, "TRY AGAIN", gm_call("Restart"), "#2f9e5b", RESTART_KEYS + GO_KEYS),
            panel_button("Menu", 170, "MENU", gm_call("Menu"), "#5c6b7a", MENU_KEYS)])])
    complete = obj("LevelCompletePanel", active=False, comps=[fill_rect()], children=[backdrop(), card(
        "Card", (900, 600), "ROUTE COMPLETE!", "#2f9e5b",
        reward_rows(["LevelReward", "TimeReward", "TotalReward"]) + [
            panel_button("Next", 310, "NEXT", gm_call("Next"), "#2f9e5b", GO_KEYS),
            panel_button("Restart", 0, "REPLAY", gm_call("Restart"), "#3b7dd8", RESTART_KEYS),
            panel_button("Menu", -310, "MENU", gm_call("Menu"), "#5c6b7a", MENU_KEYS)])])
    content = obj("Content", comps=[fill_rect(), comp("Objective", {
        "ObjectiveText": ref(f"{C}/ObjectivePanel/Card/Content/ObjectiveText"),
        "Instructions": [L["instruction"] for L in lv.LEVELS],
        "EngineBtn": ref(f"{CONTROLS}/EngineButton")})], children=[
        obj("ObjectiveText", comps=[rect((0, 1), (1, 1), (0.5, 1), (0, -140), (-100, 270)),
                                    text("", 40, "#22303e", False, "Left", "Top", True),
                                    comp("TextTypeWritter", {"m_characterInterval": 0.025})]),
        # the driving HUD comes with it; the objective then shows the engine button
        panel_button("GoButton", 0, "LET'S GO", [binding(f"{C}/DrivingHud", "PanelSwitch", "Show"),
                                                 binding(f"{C}/ObjectivePanel/Card/Content", "Objective",
                                                         "DisableObjective")], "#2f9e5b", GO_KEYS)])
    objective = obj("ObjectivePanel", active=False, comps=[fill_rect()], children=[backdrop(), card(
        "Card", (1200, 560), "YOUR ROUTE", "#e39b1b", [content])])
    return [objective, pause, fail, complete]


VOICES = [("DesiredDestinationMsg", "passenger_destination"), ("EveryStopMsg", "passenger_every_stop"),
          ("WaterMsg", "passenger_water"), ("GetWaterMsg", "passenger_buy_water"),
          ("TurnOnACMsg", "passenger_air_conditioning"), ("ServiceMsg", "passenger_service"),
          ("WeatherGoodMsg", "passenger_weather"), ("ExcitedMsg", "passenger_excited")]


def spoken_lines():
    """What each voice clip says, read from the script that records them: the bubble shows that."""
    with open(os.path.join(HERE, "..", "make-sounds")) as f:
        said = dict(re.findall(r'^voice (\S+) \S+ "(.*)"$', f.read(), re.M))
    missing = [clip for _, clip in VOICES if clip not in said]
    if missing:
        sys.exit(f"tools/make-sounds records no voice line {', '.join(missing)}")
    return [said[clip] for _, clip in VOICES]


MESSAGES = spoken_lines() + ["..."]
VOICE_HOLDER = f"{GM}/PassengerVoices"  # not under the messages panel: switching it off cuts no one short


def messages_panel():
    here = f"{C}/MessagesPanel"
    f = {"Comunication": ref(f"{here}/Bubble/Comunication"), "AllMessages": MESSAGES}
    for field, clip in VOICES:
        f[field] = ref(f"{VOICE_HOLDER}/{field}")
    comps = [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -160), (860, 116)), comp("TextManager", f)]
    bubble = obj("Bubble", active=False, comps=[fill_rect(), panel_image("#fffdf2f2", False)], children=[
        obj("Avatar", comps=[rect((0, 0.5), (0, 0.5), (0, 0.5), (22, 0), (96, 96)), image("#e39b1b", "Circle", raycast=False)],
            children=[label("Face", ":)", 44, "#ffffff", True)]),
        label("Comunication", " ...", 36, "#22303e", False, rect((0, 0), (1, 1), (0, 0.5), (140, 0), (-170, -20)),
              "Left", True)])
    return obj("MessagesPanel", active=False, comps=comps, children=[bubble])


def canvas_root():
    door = button("DoorButton", rect((1, 0), (1, 0), (1, 0), (-50, 60), (440, 190)), "#f0b429", "OPEN DOOR",
                  gm_call("DoorOpen"), caption_size=52, active=False, caption_color="#22303e",
                  springy_at=f"{C}/DoorButton", keys=ACTION_KEYS)
    engine = button("EngineButton", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (300, 100)), "#2f9e5bd9",
                    "ENGINE ON", each_bus("VehicleController", "StartEngine") +
                    [binding(f"{CONTROLS}/EngineButton", "PanelSwitch", "Hide")], caption_size=38,
                    springy_at=f"{CONTROLS}/EngineButton", keys=ACTION_KEYS, active=False)
    engine["components"].append(comp("PanelSwitch"))  # the engine runs on till the last stop
    # The driving HUD appears with the engine button once the objective is dismissed.
    controls = control_btns()
    controls["children"].append(engine)  # hidden with the controls while the bus stands at a stop
    driving = obj("DrivingHud", active=False, comps=[fill_rect(), comp("PanelSwitch")], children=[hud(), controls])
    return obj(C, comps=[comp("Canvas", {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                                         "sortOrder": 10})],
               children=[driving, door, messages_panel()] + panels())


def audio(name, clip, volume=1.0, loop=False, awake=False):
    fields = {"clip": clip, "volume": volume, "loop": loop, "playOnAwake": awake}
    if clip.startswith("music"):
        fields["group"] = "Music"
    return obj(name, comps=[comp("AudioSource", fields)])


def game_manager():
    f = {"pausePanel": ref(f"{C}/PausePanel"), "levelFailPanel": ref(f"{C}/LevelFailPanel"),
         "levelCompletePanel": ref(f"{C}/LevelCompletePanel"), "ControlBtns": ref(f"{C}/DrivingHud/ControlBtns"),
         "VehicleCamera": ref("VehicleCameraRig"), "ObjectivePanel": ref(f"{C}/ObjectivePanel"),
         "Music": ref(f"{GM}/Music"), "CheckpointSound": ref(f"{GM}/CheckpointSound"),
         "DeathSound": ref(f"{GM}/DeathSound"), "CrowdSound": ref(f"{GM}/CrowdSound"),
         "WelcomeMsg": ref(f"{GM}/WelcomeMsg"), "DestinationMsg": ref(f"{GM}/DestinationMsg"),
         "HitSound": ref(f"{GM}/HitSound"), "SkipButton": ref("CutScenes/SkipCanvas/SkipButton"), "DoorButton": ref(f"{C}/DoorButton"),
         "_Messages_Panels": ref(f"{C}/MessagesPanel"),
         "Peoples": [ref(f"Levels/Level{n}/Passengers") for n in range(1, 6)]}
    for field in ("LevelReward", "TimeReward", "TotalReward"):
        f[field] = ref(f"{C}/LevelCompletePanel/Card/Row{['LevelReward', 'TimeReward', 'TotalReward'].index(field)}/{field}")
    for field in ("LevelRewardF", "TimeRewardF", "TotalRewardF"):
        f[field] = ref(f"{C}/LevelFailPanel/Card/Row{['LevelRewardF', 'TimeRewardF', 'TotalRewardF'].index(field)}/{field}")
    # the passengers' voices first: the scene's first audio source is the console's @AudioSource
    return obj(GM, comps=[comp("GameManagr_ForBus", f)], children=[
        obj("PassengerVoices", children=[audio(field, clip) for field, clip in VOICES]),
        audio("Music", "music_level", 0.4, True, True), audio("CheckpointSound", "checkpoint"),
        audio("DeathSound", "death"), audio("CrowdSound", "crowd", 0.8), audio("WelcomeMsg", "voice_welcome"),
        audio("DestinationMsg", "voice_destination_reached"), audio("HitSound", "hit")])


def bus_instance(n, prefab):
    cb = f"{C}/DrivingHud/ControlBtns"
    return {"prefab": prefab, "name": f"Bus_{n}", "overrides": {
        "active": False, "transform": {"position": [0, lv.START_Y, 0]},
        "components": {
            "DrivingControls": {
                "steeringWheelControls": ref(f"{cb}/SteeringWheelControls"),
                "arrowControls": ref(f"{cb}/ArrowControls"),
                "steeringWheel": ref(f"{cb}/SteeringWheelControls/SteeringWheel"),
                "leftButton": ref(f"{cb}/ArrowControls/LeftArrow"),
                "rightButton": ref(f"{cb}/ArrowControls/RightArrow"),
                "gasPedal": ref(f"{cb}/Pedals/Gas"), "brakePedal": ref(f"{cb}/Pedals/Brake")},
            "Autopilot": {"routes": [ref(f"Levels/Level{n}/AutopilotRoute") for n in range(1, 6)]}},
        # a prefab cannot name the scene's pedestrian manager; the instance does
        "children": {"PedestrianSpawnerZone": {"components": {"PedestrianSpawner": {
            "pediSystemManager": ref("Environment/Pedestrians")}}}}}}


def camera_rig():
    return obj("VehicleCameraRig", comps=[comp("VehicleCamera", {
        "view": "Chase", "followSharpness": 4, "chaseOffset": [0, 3.6, -14.5], "farChaseOffset": [0, 7.5, -25],
        "driverOffset": [-0.62, 1.02, 4.72], "lookHeight": 0.9})], children=[
        obj("Pivot", children=[obj("Eye", comps=[comp("Camera", {"fieldOfView": 60, "nearClip": 0.1, "farClip": 700,
                                                                 "depth": 0}, enabled=False)])]),
        obj("Rain", (0, 16, 10), active=False, comps=[comp("ParticleEffect", {
            "shape": "Rain", "looping": True, "rate": 2500, "lifetime": 0.9, "speed": 22, "size": 0.035,
            "stretch": 0.02, "color": "#c8d4e0b0", "endColor": "#c8d4e060", "emitterSize": [60, 2, 70],
            "maxParticles": 3000})])])


def cutscenes():
    ic = obj("IntroContent", children=[
        obj("IntroSky", (0, lv.INTRO_HEIGHT, 0), comps=[comp("NavSurface", {"size": [1000, 1000], "height": 6})]),
        obj("IntroCamera", lv.INTRO_ORIGIN, comps=[comp("NavAgent", {"speed": lv.INTRO_SPEED,
                                                                             "angularSpeed": 150})], children=[
            obj("Lens", rot=(lv.INTRO_PITCH, 0, 0), comps=[comp("Camera", {"depth": 1, "fieldOfView": 55,
                                                                          "nearClip": 0.5, "farClip": 900})])]),
        obj("IntroCanvas", comps=[comp("Canvas", {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                                                  "sortOrder": 15})], children=[
            obj("LetterTop", comps=[rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110)), image("#000000", raycast=False)]),
            obj("LetterBottom", comps=[rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 150)), image("#000000", raycast=False)]),
            label("Title", "", 72, "#ffd84d", True, rect((0, 1), (1, 1), (0.5, 1), (0, -130), (-200, 100))),
            # on the black bar, so it reads over any view
            label("Subtitle", "", 42, "#ffffff", False, rect((0, 0), (1, 0), (0.5, 0), (0, 15), (-500, 120)),
                  wrap=True),
            obj("Fader", comps=[fill_rect(), image([0, 0, 0, 0], raycast=False)]),
        ])])
    # top centre, on the letterbox bar during the intro and clear of every driving control after it
    skip = button("SkipButton", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -24), (280, 96)), "#22303ee0", "SKIP  >>",
                  [binding("CutScenes", "CutSceneManager", "SkipFunction")], caption_size=40, active=False,
                  keys=GO_KEYS + SKIP_KEYS)
    skip_canvas = obj("SkipCanvas", comps=[comp("Canvas", {"referenceResolution": [1920, 1080],
                                                           "matchWidthOrHeight": 0.5, "sortOrder": 16})],
                      children=[skip])
    return obj("CutScenes", comps=[comp("CutSceneManager", {"skipKeysAfterIntro": SKIP_KEYS})],
               children=[ic, skip_canvas])


def dump(v, depth):
    """Objects one per line, nested children indented: readable and diffable without megabytes."""
    pad = "  " * depth
    if isinstance(v, dict) and "children" in v and isinstance(v["children"], list) and \
            any(isinstance(c, dict) for c in v["children"]):
        head = {k: x for k, x in v.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[:-1]
        kids = ",\n".join(dump(c, depth + 1) for c in v["children"])
        return f'{pad}{inner}, "children": [\n{kids}\n{pad}]}}'
    return pad + json.dumps(v, separators=(", ", ": "))


def write(path, data):
    with open(path, "w") as f:
        if "objects" in data:
            f.write('{"objects": [\n' + ",\n".join(dump(o, 1) for o in data["objects"]) + "\n]}\n")
        else:
            f.write('{"object":\n' + dump(data["object"], 1) + "\n}\n")


def main():
    level_objs, markers, infos = [], [], []
    for i in range(5):
        lo, mk, info = lv.build_level(i)
        level_objs.append(lo)
        markers.append(mk)
        infos.append(info)
    stops = []
    pumps = []
    for n, info in enumerate(infos, 1):
        stops.append((f"L{n}Pick", info["pick"][0], info["pick"][1]))
        stops.append((f"L{n}Drop", info["drop"][0], info["drop"][1]))
        for k, (p, y) in enumerate(info["pumps"]):
            pumps.append((f"L{n}Pump{k}", p, y))
    keepout = [(p, 8) for info in infos for p, _ in info["gates"] + info["mid"]]
    env = city.environment(stops, pumps, keepout)

    objects = [
        {"prefab": "Ads"},
        obj("Sky", comps=[comp("Environment", {"skyMaterial": "SkyDay", "ambientSky": "#a3b8cf",
                                               "ambientGround": "#7d7466", "fog": True, "fogColor": "#cfe3ef",
                                               "fogStart": 90, "fogEnd": 420})]),
        obj("Sun", rot=(42, 35, 0), comps=[comp("Light", {"type": "Directional", "color": "#fff1dc", "intensity": 0.85})]),
        obj("Weather", comps=[comp("WeatherSelection", {"sunnySkybox": "SkyDay", "rainySkybox": "SkyOvercast",
                                                        "rainEffect": ref("VehicleCameraRig/Rain"),
                                                        "DirectionLight": ref("Sun")})]),
        game_manager(),
        obj("Buses", comps=[comp("Bus_Load", {"Bus_1": ref("Buses/Bus_1"), "Bus_2": ref("Buses/Bus_2"),
                                              "Bus_3": ref("Buses/Bus_3"),
                                              "Cam": ref("VehicleCameraRig", "VehicleCamera")})],
            children=[bus_instance(1, "BusCity"), bus_instance(2, "BusCoach"), bus_instance(3, "BusElectric")]),
        camera_rig(),
        lv.seats(),
        obj("StartPoints", children=markers),
        obj("LevelSelection", comps=[comp("LevelSeletion", {
            "levels": [ref(f"Levels/Level{n}") for n in range(1, 6)],
            "PlayerPos": [ref(f"StartPoints/Start{n}") for n in range(1, 6)],
            "Environment": ref("Environment"), "Sitting_Points": ref("Seating/Sitting_Points")})]),
        obj("Levels", children=level_objs),
        env,
        cutscenes(),
        canvas_root(),
        # counts from the level's first frame, while the HUD that shows it waits for the objective
        obj("LevelTimer", comps=[comp("TimerTest", {"levelTime": ref(f"{C}/DrivingHud/Hud/Info/Time"),
                                                    "levelNo": ref(f"{C}/DrivingHud/Hud/Info/LevelNo")})]),
    ]
    write(os.path.join(REPO, "assets/scenes/Level.json"), {"objects": objects})
    for name, data in buses.prefabs().items():
        write(os.path.join(REPO, f"assets/prefabs/{name}.json"), data)
    for n, info in enumerate(infos, 1):
        print(f"level {n}: route {info['route_len']:.0f} m, start {r3(info['start'])}")


main()
