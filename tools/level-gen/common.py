"""Small helpers shared by the level generator: objects, meshes, UI and vector maths."""
import math


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def mesh(kind, size, material, variant=None, center=None, bend=None, segments=None):
    f = {"mesh": kind, "size": r3(size), "material": material}
    if variant is not None:
        f["variant"] = variant
    if center is not None:
        f["center"] = r3(center)
    if bend is not None:
        f["bend"] = bend
    if segments is not None:
        f["segments"] = segments
    return comp("MeshRenderer", f)


def mobj(name, kind, size, material, pos=None, rot=None, **kw):
    return obj(name, pos, rot, comps=[mesh(kind, size, material, **kw)])


def box_collider(size, center, trigger=False, meets_triggers=True):
    f = {"size": r3(size), "center": r3(center)}
    if trigger:
        f["isTrigger"] = True
    if not meets_triggers:
        f["meetsTriggers"] = False
    return comp("BoxCollider", f)


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


# ---- yaw maths: forward (sin, 0, cos), right (cos, 0, -sin), as the engine's +X is right ----

def fwd(yaw):
    a = math.radians(yaw)
    return (math.sin(a), 0.0, math.cos(a))


def right(yaw):
    a = math.radians(yaw)
    return (math.cos(a), 0.0, -math.sin(a))


def add(*vs):
    return tuple(sum(c) for c in zip(*vs))


def mul(v, s):
    return tuple(c * s for c in v)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def length(v):
    return math.sqrt(sum(c * c for c in v))


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2]))


def look_rotation(frm, to):
    d = sub(to, frm)
    flat = math.hypot(d[0], d[2])
    return [math.degrees(math.atan2(-d[1], flat)), math.degrees(math.atan2(d[0], d[2])), 0]


def local_to_world(origin, yaw, local):
    """A point given in an object's frame (x right, y up, z forward) placed at origin with yaw."""
    return add(origin, mul(right(yaw), local[0]), (0, local[1], 0), mul(fwd(yaw), local[2]))


# ---- UI ----

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    anchor_max = anchor_max or anchor_min
    return comp("UiRect", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
                           "anchoredPosition": list(pos), "sizeDelta": list(size)})


def fill_rect():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def image(color, texture=None, sliced=False, raycast=True, border=22):
    f = {"color": color, "raycastTarget": raycast}
    if texture:
        f["texture"] = texture
    if sliced:
        f.update({"type": "Sliced", "border": [border] * 4, "borderScale": 1})
    return comp("Image", f)


def panel_image(color, raycast=True):
    return image(color, "RoundedPanel", True, raycast)


def text(value, size=36, color="#ffffff", bold=False, align="Center", valign="Middle", wrap=None):
    f = {"text": value, "fontSize": size, "color": color, "bold": bold, "alignment": align,
         "verticalAlignment": valign}
    if wrap is not None:
        f["wrap"] = wrap
    return comp("Text", f)


def binding(target, component, operation, argument=""):
    return {"target": ref(target), "component": component, "operation": operation, "argument": argument}


def label(name, value, size=36, color="#ffffff", bold=True, r=None, align="Center", wrap=None, valign="Middle"):
    return obj(name, comps=[r or fill_rect(), text(value, size, color, bold, align, valign, wrap)])


def button(name, r, color, caption=None, on_click=None, on_press=None, on_release=None, caption_size=40,
           texture="RoundedPanel", children=None, active=None, caption_color="#ffffff", springy_at=None,
           keys=None):
    """A button with its image and caption. Given the button's own scene path as springy_at, its look
    moves to a child "Face" that shrinks while held and springs back (ButtonAnimation), while the
    button keeps its full rect to answer touches in: a press near the edge still counts as a click.
    keys are the keyboard keys and pad buttons that work it too."""
    on_press, on_release = list(on_press or []), list(on_release or [])
    fields = {"interactable": True}
    if keys:
        fields["shortcuts"] = keys
    img = image(color, texture, texture == "RoundedPanel", True)
    kids = list(children or [])
    if caption is not None:
        kids.append(label("Label", caption, caption_size, caption_color))
    comps = [r, img]
    if springy_at:
        face = f"{springy_at}/Face"
        on_press.insert(0, binding(face, "ButtonAnimation", "Go_Press"))
        on_release.insert(0, binding(face, "ButtonAnimation", "Go_Release"))
        fields["targetGraphic"] = ref(face, "Image")
        kids = [obj("Face", comps=[fill_rect(), img, comp("ButtonAnimation", {"factor": 0.85})], children=kids or None)]
        comps = [r]
    if on_click:
        fields["onClick"] = on_click
    if on_press:
        fields["onPress"] = on_press
    if on_release:
        fields["onRelease"] = on_release
    return obj(name, comps=comps + [comp("Button", fields)], children=kids or None, active=active)
