#!/usr/bin/env python3
"""Writes assets/Skeletons/Humanoid.json, the one humanoid rig every fighter shares: bones, slots,
procedural attachments coloured through palette keys, the skins (normal, super and the soldier
skins cr1-cr4), hit areas and every animation the hero records name.

Poses are authored below as a few key poses per animation: spine leans, wrist and ankle targets
(solved with two-bone IK) and hand/foot angles. The script eases between key poses, samples at
60 fps and keeps only the keys that linear playback needs, so the runtime's linear curves
reproduce the eased, foot-planted motion. The JSON is committed output. `--check` writes nothing
and fails when the committed file differs from what this script makes (a test runs it).

    tools/gen_rig.py           # rewrite the skeleton
    tools/gen_rig.py --check   # exit 1 when the committed skeleton is stale
"""

import argparse
import json
import math
import sys
from pathlib import Path

import rig_looks

ASSETS = Path(__file__).resolve().parent.parent / "assets"
OUT_PATH = "Skeletons/Humanoid"

FPS = 60
ROT_TOLERANCE = 0.7  # degrees a simplified curve may stray from the sampled one
POS_TOLERANCE = 0.006  # units

# Defaults of the recolourable keys; every hero record overrides all five.
PALETTE = {"skin": "#E8B896", "hair": "#5A2E1A", "cloth1": "#2F7F6F", "cloth2": "#E9DCC0",
           "accent": "#C8452F", "top": "#2F7F6F", "gear": "#8A5A3A"}
SHADE = "#0000003d"  # darkens the far limbs so they read behind the near ones
SHADOW = "#00000033"

# --------------------------------------------------------------------------------------------
# Bones. The figure faces +x; its right side (R-) is the near one, drawn in front. Every bone
# points along its own +x. Offsets are in the parent's space: spine bones point up, so their
# local +y is the figure's back (-x).

UPPER_ARM, FOREARM, HAND = 1.0, 0.95, 0.32
THIGH, SHIN, FOOT = 1.35, 1.3, 0.55
ANKLE_HEIGHT = 0.3

# name, parent, x, y, length (rotations come from the stance, below)
BONES = [
    ("root", None, 0, 0, 0),
    ("hip", "root", 0, 2.6, 0.3),
    ("torso", "hip", 0.3, 0, 0.75),
    ("chest", "torso", 0.75, 0, 0.9),
    ("neck", "chest", 0.9, 0, 0.3),
    ("head", "neck", 0.3, 0, 0.95),
    ("hair", "head", 0.48, 0, 0.5),
    ("L-upperarm", "chest", 0.75, -0.22, UPPER_ARM),
    ("L-forearm", "L-upperarm", UPPER_ARM, 0, FOREARM),
    ("L-hand", "L-forearm", FOREARM, 0, HAND),
    ("L-hand2", "L-hand", HAND, 0, 0.1),
    ("R-upperarm", "chest", 0.75, 0.3, UPPER_ARM),
    ("R-forearm", "R-upperarm", UPPER_ARM, 0, FOREARM),
    ("R-hand", "R-forearm", FOREARM, 0, HAND),
    ("R-hand2", "R-hand", HAND, 0, 0.1),
    ("L-thigh", "hip", -0.1, -0.1, THIGH),
    ("L-shin", "L-thigh", THIGH, 0, SHIN),
    ("L-foot", "L-shin", SHIN, 0, FOOT),
    ("R-thigh", "hip", -0.1, 0.1, THIGH),
    ("R-shin", "R-thigh", THIGH, 0, SHIN),
    ("R-foot", "R-shin", SHIN, 0, FOOT),
]
BONE = {b[0]: b for b in BONES}
SPINE = ["torso", "chest", "neck", "head"]


def rotate(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def angle_of(v):
    return math.degrees(math.atan2(v[1], v[0]))


def local_point(bone, parent_pos, parent_angle):
    """World (skeleton-space) origin of `bone` given its parent's world frame."""
    _, _, x, y, _ = BONE[bone]
    return add(parent_pos, rotate((x, y), parent_angle))


def two_bone_ik(origin, target, a, b, bend):
    """World angles of a two-bone chain from `origin` reaching for `target`. `bend` +1 puts the
    middle joint on the counter-clockwise side of the origin→target line, -1 clockwise."""
    dx, dy = target[0] - origin[0], target[1] - origin[1]
    d = math.hypot(dx, dy)
    d = min(max(d, abs(a - b) + 1e-4), a + b - 1e-4)
    base = math.degrees(math.atan2(dy, dx))
    cos_alpha = (a * a + d * d - b * b) / (2 * a * d)
    alpha = math.degrees(math.acos(max(-1.0, min(1.0, cos_alpha))))
    first = base + bend * alpha
    joint = add(origin, rotate((a, 0), first))
    second = angle_of((target[0] - joint[0], target[1] - joint[1]))
    return first, second


# --------------------------------------------------------------------------------------------
# Poses. A pose is a dict:
#   body  (dx, dy)       shifts the hip and every wrist/ankle target (hops, lunges)
#   hip   (x, y, lean)   pelvis position and forward lean in degrees
#   torso, chest, neck, head   forward lean of each spine bone relative to its parent
#   hair  sway in degrees
#   L, R  arms:  {"t": (x, y) wrist target, "bend": -1 (elbow down/back), "hand": angle to forearm}
#   LL, RL legs: {"t": (x, y) ankle target, "bend": +1 (knee forward), "foot": world angle}
# Angles are plain numbers so neighbouring poses interpolate the way they are written.


def arm(x, y, hand=0, bend=-1):
    return {"t": (x, y), "hand": hand, "bend": bend}


def leg(x, y, foot=0, bend=1):
    return {"t": (x, y), "foot": foot, "bend": bend}


STANCE = {
    "body": (0, 0),
    "hip": (0.0, 2.6, 6),
    "torso": 4, "chest": 4, "neck": -5, "head": -5, "hair": 0,
    "L": arm(1.25, 4.5, hand=15),
    "R": arm(0.6, 4.3, hand=10),
    "LL": leg(0.8, ANKLE_HEIGHT, foot=0),
    "RL": leg(-0.8, ANKLE_HEIGHT, foot=0),
}


def pose(base=None, **changes):
    """`base` (the stance by default) with some entries replaced; `L_` etc. stand for L etc."""
    p = dict(STANCE if base is None else base)
    for key, value in changes.items():
        p[key.rstrip("_")] = value
    return p


def solve(p):
    """Local rotations of every bone (and the hip position) for pose `p`."""
    bx, by = p["body"]
    hx, hy, hip_lean = p["hip"]
    world = {"root": 0.0}
    pos = {"root": (0.0, 0.0)}
    hip_pos = (hx + bx, hy + by)
    pos["hip"] = hip_pos
    world["hip"] = 90 - hip_lean
    parent = "hip"
    for name in SPINE:
        pos[name] = local_point(name, pos[parent], world[parent])
        world[name] = world[parent] - p[name]
        parent = name
    world["hair"] = world["head"] + p["hair"]

    for side in ("L", "R"):
        a = p[side]
        shoulder = local_point(side + "-upperarm", pos["chest"], world["chest"])
        target = (a["t"][0] + bx, a["t"][1] + by)
        upper, fore = two_bone_ik(shoulder, target, UPPER_ARM, FOREARM, a["bend"])
        world[side + "-upperarm"] = upper
        world[side + "-forearm"] = fore
        world[side + "-hand"] = fore + a["hand"]
        world[side + "-hand2"] = world[side + "-hand"]
        g = p[side + "L"]
        hip_joint = local_point(side + "-thigh", hip_pos, world["hip"])
        target = (g["t"][0] + bx, g["t"][1] + by)
        thigh, shin = two_bone_ik(hip_joint, target, THIGH, SHIN, g["bend"])
        world[side + "-thigh"] = thigh
        world[side + "-shin"] = shin
        world[side + "-foot"] = g["foot"]

    local = {}
    for name, parent_name, *_ in BONES:
        parent_world = world[parent_name] if parent_name else 0.0
        local[name] = wrap(world[name] - parent_world)
    return local, hip_pos


def wrap(deg):
    deg = math.fmod(deg, 360.0)
    if deg > 180:
        deg -= 360
    elif deg <= -180:
        deg += 360
    return deg


def lerp_pose(p0, p1, u):
    out = {}
    for key in p0:
        a, b = p0[key], p1[key]
        if isinstance(a, dict):
            out[key] = {k: (a[k] if k == "bend" and u < 1 else b[k] if k == "bend" else
                            lerp_value(a[k], b[k], u)) for k in a}
        else:
            out[key] = lerp_value(a, b, u)
    return out


def lerp_value(a, b, u):
    if isinstance(a, tuple):
        return tuple(x + (y - x) * u for x, y in zip(a, b))
    return a + (b - a) * u


EASES = {
    "linear": lambda u: u,
    "in": lambda u: u * u,
    "out": lambda u: 1 - (1 - u) * (1 - u),
    "inout": lambda u: u * u * (3 - 2 * u),
}


# --------------------------------------------------------------------------------------------
# Baking: eased key poses → sampled curves → the few linear keys that reproduce them.


def simplify(times, values, tolerance):
    """Indices of the samples to keep so that linear interpolation between them stays within
    `tolerance` of every sample. Segments never span more than 170 degrees, since playback
    turns rotations the short way."""
    # A flat curve needs only its first key: a channel holds after its last key.
    if all(abs(v - values[0]) <= tolerance for v in values):
        return [0]
    n = len(times)
    kept = [0]
    i = 0
    while i < n - 1:
        j = i + 1
        while j + 1 < n:
            cand = j + 1
            if abs(values[cand] - values[i]) > 170:
                break
            ok = True
            for k in range(i + 1, cand):
                u = (times[k] - times[i]) / (times[cand] - times[i])
                if abs(values[i] + (values[cand] - values[i]) * u - values[k]) > tolerance:
                    ok = False
                    break
            if not ok:
                break
            j = cand
        kept.append(j)
        i = j
    return kept


def unwrap(values):
    out = [values[0]]
    for v in values[1:]:
        prev = out[-1]
        while v - prev > 180:
            v -= 360
        while v - prev < -180:
            v += 360
        out.append(v)
    return out


def num(v, places=3):
    v = round(v, places)
    if v == 0:
        return 0
    if v == int(v):
        return int(v)
    return v


class Anim:
    """One animation being authored: key poses, slot switches and events."""

    def __init__(self, name, duration, loop=False):
        self.name = name
        self.duration = duration
        self.loop = loop
        self.keys = []  # (time, pose, ease into it)
        self.slots = {}  # slot -> [(time, attachment or None)]
        self.events = []  # (time, name)

    def key(self, t, p, ease="inout"):
        assert not self.keys or t > self.keys[-1][0], (self.name, t)
        self.keys.append((t, p, ease))
        return self

    def show(self, slot, t, attachment):
        self.slots.setdefault(slot, []).append((t, attachment))
        return self

    def window(self, slot, t0, t1, attachment=None):
        """Shows `attachment` (the slot's own name by default) from t0 until t1."""
        return self.show(slot, t0, attachment or slot).show(slot, t1, None)

    def flicker(self, slot, t0, t1, names, step, close=True):
        """Cycles `names` every `step` from t0; hides the slot at t1 when `close`."""
        t, i = t0, 0
        while t < t1 - 1e-6:
            self.show(slot, round(t, 4), names[i % len(names)])
            t += step
            i += 1
        return self.show(slot, round(t1, 4), None) if close else self

    def event(self, t, name):
        self.events.append((t, name))
        return self

    def pose_at(self, t):
        keys = self.keys
        if t <= keys[0][0]:
            return keys[0][1]
        for (t0, p0, _), (t1, p1, ease) in zip(keys, keys[1:]):
            if t <= t1:
                return lerp_pose(p0, p1, EASES[ease]((t - t0) / (t1 - t0)))
        return keys[-1][1]

    def bake(self):
        if self.loop:
            assert self.keys[0][1] == self.keys[-1][1] and self.keys[-1][0] == self.duration, \
                f"{self.name} loops: it must end on its first pose"
        frames = int(round(self.duration * FPS))
        times = sorted({round(f / FPS, 4) for f in range(frames + 1)} |
                       {round(t, 4) for t, _, _ in self.keys} | {round(self.duration, 4)})
        times = [t for t in times if t <= self.duration + 1e-9]
        samples = [solve(self.pose_at(t)) for t in times]
        timelines = []
        for name, *_ in BONES:
            if name in ("root", "L-hand2", "R-hand2"):
                continue  # never keyed: the root stays on the ground, the tips follow the hands
            channels = {"rotation": (unwrap([s[0][name] for s in samples]), ROT_TOLERANCE, 2)}
            if name == "hip":
                channels["x"] = ([s[1][0] for s in samples], POS_TOLERANCE, 3)
                channels["y"] = ([s[1][1] for s in samples], POS_TOLERANCE, 3)
            by_time = {}
            for channel, (values, tol, places) in channels.items():
                for i in simplify(times, values, tol):
                    by_time.setdefault(i, {})[channel] = num(values[i], places)
            keys = [dict(time=num(times[i], 4), **by_time[i]) for i in sorted(by_time)]
            timelines.append({"bone": name, "keys": keys})
        out = {"name": self.name, "duration": num(self.duration, 4), "bones": timelines}
        if self.slots:
            out["slots"] = [
                {"slot": slot, "keys": [{"time": num(t, 4), "attachment": a} for t, a in keys]}
                for slot, keys in sorted(self.slots.items(), key=lambda kv: SLOT_ORDER[kv[0]])]
        if self.events:
            out["events"] = [{"time": num(t, 4), "name": n}
                             for t, n in sorted(self.events, key=lambda e: e[0])]
        return out


# --------------------------------------------------------------------------------------------
# Slots (draw order, back to front) and attachments.

# Shapes on spine bones are written as (forward, up) in the figure's frame and turned into the
# bone's frame (x up, y back) here.
def up(points):
    return [[num(fy), num(-fx)] for fx, fy in points]


def shape(slot, kind, name=None, **fields):
    a = {"slot": slot}
    if name:
        a["name"] = name
    a["kind"] = kind
    for k, v in fields.items():
        a[k] = [[num(x), num(y)] for x, y in v] if k == "points" else (
            num(v) if isinstance(v, float) else v)
    return a


def limb(slot, length, thickness, key, overlap=0.8, **extra):
    """A capsule along a bone of `length`, rounded past both joints."""
    return shape(slot, "capsule", width=length + thickness * overlap, height=thickness,
                 x=length / 2, **{("palette" if key in PALETTE else "color"): key}, **extra)


def ellipse_points(cx, cy, rx, ry, a0, a1, n):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def spikes(tips, inner, centre=(0, 0)):
    """A crown of spikes: `tips` are (angle, length) around `centre`, valleys at radius `inner`
    half-way between neighbours; closed through the centre."""
    pts = [centre]
    for i, (angle, length) in enumerate(tips):
        if i:
            mid = (tips[i - 1][0] + angle) / 2
            pts.append(add(centre, rotate((inner, 0), mid)))
        pts.append(add(centre, rotate((length, 0), angle)))
    return pts


SLOTS = []  # (slot, bone, setup attachment or None)


def slot(name, bone, attachment=None):
    SLOTS.append((name, bone, attachment))


slot("shadow", "root", "shadow")
slot("aura", "hip", "aura")  # the super skin's aura; other looks show it only while charging
# Worn parts (tools/rig_looks.py) fill these slots only where a hero's look has them.
slot("cape", "chest", "cape")  # capes, scarf ends, packs: behind the whole figure
slot("tail-back", "hip", "tail-back")  # coat tails and skirts behind the legs
slot("headgear-back", "head", "headgear-back")  # band tails, bows
slot("hair-back", "hair", "hair-back")
slot("L-upperarm", "L-upperarm", "L-upperarm")
slot("L-sleeve", "L-upperarm", "L-sleeve")
slot("L-pad", "L-upperarm", "L-pad")
slot("L-upperarm-shade", "L-upperarm", "L-upperarm-shade")
slot("L-forearm", "L-forearm", "L-forearm")
slot("L-band", "L-forearm", "L-band")
slot("L-forearm-shade", "L-forearm", "L-forearm-shade")
slot("L-hand", "L-hand", "L-hand")
slot("L-hand-shade", "L-hand", "L-hand-shade")
slot("L-thigh", "L-thigh", "L-thigh")
slot("L-thigh-shade", "L-thigh", "L-thigh-shade")
slot("L-shin", "L-shin", "L-shin")
slot("L-boot", "L-shin", "L-boot")
slot("L-shin-shade", "L-shin", "L-shin-shade")
slot("L-foot", "L-foot", "L-foot")
slot("L-foot-shade", "L-foot", "L-foot-shade")
slot("pelvis", "hip", "pelvis")
slot("torso", "torso", "torso")
slot("chest", "chest", "chest")
slot("undershirt", "chest", "undershirt")
slot("emblem", "chest", "emblem")
slot("armour", "chest", "armour")
slot("belt", "hip", "belt")
slot("belt-tail", "hip", "belt-tail")
slot("R-thigh", "R-thigh", "R-thigh")
slot("R-shin", "R-shin", "R-shin")
slot("R-boot", "R-shin", "R-boot")
slot("R-foot", "R-foot", "R-foot")
slot("front-flap", "hip", "front-flap")  # coat fronts and aprons over the near leg
slot("neck", "neck", "neck")
slot("collar", "chest", "collar")
slot("head", "head", "head")
slot("jaw", "head", "jaw")
slot("beard", "head", "beard")
slot("eye", "head", "eye")
slot("pupil", "head", "pupil")
slot("brow", "head", "brow")
slot("hair-front", "hair", "hair-front")
slot("helmet", "head", "helmet")
slot("helmet-trim", "head", "helmet-trim")
slot("weapon", "R-hand")
slot("R-upperarm", "R-upperarm", "R-upperarm")
slot("R-sleeve", "R-upperarm", "R-sleeve")
slot("R-pad", "R-upperarm", "R-pad")
slot("R-forearm", "R-forearm", "R-forearm")
slot("R-band", "R-forearm", "R-band")
slot("R-hand", "R-hand", "R-hand")
slot("L-hand-fx", "L-hand")
slot("R-hand-fx", "R-hand")
# Hit areas: never drawn. The fighter template tags the four "-hit" slots "Attack"; the
# animations show them only during striking frames. The hurt box is always shown.
slot("L-fist-hit", "L-hand")
slot("R-fist-hit", "R-hand")
slot("L-foot-hit", "L-foot")
slot("R-foot-hit", "R-foot")
slot("hurtbox", "hip", "hurtbox")
SLOT_ORDER = {s[0]: i for i, s in enumerate(SLOTS)}


def body_attachments():
    """What every look shares (the default skin): the body, the hit areas and the effects."""
    out = [shape("shadow", "ellipse", width=2.6, height=0.38, color=SHADOW)]
    for side in ("L", "R"):
        far = side == "L"
        out += [
            limb(f"{side}-upperarm", UPPER_ARM, 0.44, "skin"),
            shape(f"{side}-sleeve", "capsule", width=0.62, height=0.54, x=0.2, palette="cloth2"),
            limb(f"{side}-forearm", FOREARM, 0.38, "skin"),
            shape(f"{side}-band", "box", width=0.24, height=0.44, x=0.78, palette="accent"),
            shape(f"{side}-hand", "ellipse", width=0.5, height=0.44, x=0.17, palette="skin"),
            limb(f"{side}-thigh", THIGH, 0.62, "cloth1"),
            limb(f"{side}-shin", SHIN, 0.5, "cloth1"),
            shape(f"{side}-boot", "capsule", width=0.7, height=0.54, x=0.95, palette="cloth2"),
            shape(f"{side}-foot", "polygon", palette="cloth2", points=[
                (-0.22, 0.16), (0.12, 0.2), (0.46, 0.02), (0.64, -0.16), (0.6, -0.3),
                (-0.24, -0.3)]),
        ]
        if far:
            out += [
                limb("L-upperarm-shade", UPPER_ARM, 0.54, SHADE),
                limb("L-forearm-shade", FOREARM, 0.44, SHADE),
                shape("L-hand-shade", "ellipse", width=0.5, height=0.44, x=0.17, color=SHADE),
                limb("L-thigh-shade", THIGH, 0.62, SHADE),
                limb("L-shin-shade", SHIN, 0.54, SHADE),
                shape("L-foot-shade", "polygon", color=SHADE, points=[
                    (-0.22, 0.16), (0.12, 0.2), (0.46, 0.02), (0.64, -0.16), (0.6, -0.3),
                    (-0.24, -0.3)]),
            ]
        out += [
            shape(f"{side}-hand-fx", "ellipse", "ki", width=0.62, height=0.62, x=0.3,
                  palette="accent"),
            shape(f"{side}-hand-fx", "ellipse", "ki-big", width=1.2, height=1.2, x=0.35,
                  palette="accent"),
            shape(f"{side}-fist-hit", "boundingbox", width=0.95, height=0.95, x=0.2),
            shape(f"{side}-foot-hit", "boundingbox", width=1.05, height=0.8, x=0.3),
        ]
    out += [
        shape("pelvis", "polygon", palette="cloth1", points=up(
            [(-0.52, -0.28), (0.52, -0.28), (0.5, 0.45), (-0.5, 0.45)])),
        shape("torso", "polygon", palette="top", points=up(
            [(-0.45, -0.1), (0.48, -0.1), (0.58, 0.85), (-0.55, 0.85)])),
        shape("chest", "polygon", palette="top", points=up(
            [(-0.55, -0.12), (0.58, -0.12), (0.74, 0.5), (0.56, 0.92), (-0.5, 0.95),
             (-0.76, 0.6)])),
        shape("undershirt", "polygon", palette="cloth2", points=up(
            [(0.0, 0.93), (0.52, 0.9), (0.3, 0.4)])),
        shape("emblem", "ellipse", width=0.3, height=0.3, **dict(zip(("x", "y"), up(
            [(0.25, 0.5)])[0])), palette="accent"),
        shape("belt", "box", width=0.24, height=1.12, x=0.5, palette="cloth2"),
        shape("neck", "capsule", width=0.52, height=0.38, x=0.15, palette="skin"),
        shape("head", "ellipse", width=1.02, height=0.92, x=0.48, y=-0.02, palette="skin"),
        shape("jaw", "polygon", palette="skin", points=up(
            [(-0.22, 0.14), (0.16, 0.0), (0.43, 0.16), (0.48, 0.44), (-0.2, 0.47)])),
        shape("eye", "polygon", color="#ffffff", points=up(
            [(0.15, 0.53), (0.39, 0.53), (0.43, 0.44), (0.19, 0.42)])),
        shape("pupil", "box", width=0.09, height=0.07, **dict(zip(("x", "y"), up(
            [(0.33, 0.48)])[0])), color="#17171d"),
        shape("brow", "polygon", palette="hair", points=up(
            [(0.1, 0.61), (0.45, 0.59), (0.48, 0.65), (0.14, 0.7)])),
        # The hurt box spans the body from the shins to the top of the head.
        shape("hurtbox", "boundingbox", width=5.4, height=1.6, x=0.55),
        # Effects: the charging aura (flickers between two flames) and the transformation burst.
        shape("aura", "polygon", "charge-aura", palette="accent", points=up(flame(2.2, 1.4, 0))),
        shape("aura", "polygon", "charge-aura2", palette="accent", points=up(flame(2.4, 1.3, 1))),
        shape("aura", "polygon", "burst", palette="accent", points=up(star(3.6, 1.6, 14))),
        shape("weapon", "polygon", "sword", color="#c3ccd8", points=[
            (-0.05, -0.08), (0.05, -0.1), (0.3, -0.04), (2.0, -0.08), (2.3, 0.05), (0.3, 0.12),
            (-0.05, 0.08)]),
    ]
    return out


def flame(height, width, phase):
    """A flame-shaped aura around the body, on the hip, (forward, up); tongues alternate with
    `phase` so two flames flicker."""
    pts = []
    n = 9
    for i in range(n + 1):
        a = math.radians(180 * i / n)
        r = 1.0 + (0.25 if (i + phase) % 2 else -0.05)
        pts.append((-width * math.cos(a) * r, 1.5 + height * math.sin(a) * r))
    pts += [(width * 0.75, -1.9), (0.0, -2.2), (-width * 0.75, -1.9)]
    return pts


def star(outer, inner, n):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + 180 * i / n)
        pts.append((r * math.cos(a) * 0.8, 1.3 + r * math.sin(a)))
    return pts


# Hair around the head centre (the hair bone), (forward, up). Normal: swept-back spikes; super:
# taller spikes that stand up and a flame aura behind the body.
def hair_normal():
    back = spikes([(75, 0.72), (100, 0.86), (122, 0.96), (142, 1.04), (162, 1.02), (182, 0.92),
                   (202, 0.76), (222, 0.58)], 0.42)
    front = [(-0.42, 0.1), (-0.35, 0.35), (-0.1, 0.5), (0.15, 0.5), (0.35, 0.38), (0.56, 0.32),
             (0.42, 0.22), (0.6, 0.1), (0.38, 0.13), (0.47, 0.02), (0.28, 0.15), (0.15, 0.2),
             (0.0, 0.25), (-0.2, 0.22), (-0.35, 0.1)]
    return up(back), up(front)


def hair_super():
    back = spikes([(40, 0.95), (62, 1.25), (84, 1.45), (106, 1.5), (128, 1.45), (150, 1.3),
                   (172, 1.1), (196, 0.85), (220, 0.6)], 0.42)
    front = [(-0.42, 0.1), (-0.3, 0.45), (-0.05, 0.78), (0.1, 0.5), (0.35, 0.72), (0.35, 0.4),
             (0.64, 0.32), (0.42, 0.2), (0.56, 0.05), (0.3, 0.15), (0.15, 0.22), (0.0, 0.25),
             (-0.2, 0.22), (-0.35, 0.1)]
    return up(back), up(front)


def hair_crop():
    back = [(0, 0)] + ellipse_points(-0.04, 0.02, 0.52, 0.54, 10, 215, 10)
    front = [(-0.42, 0.1), (-0.32, 0.44), (0.05, 0.56), (0.38, 0.46), (0.54, 0.26), (0.36, 0.3),
             (0.12, 0.34), (-0.2, 0.26)]
    return back, front


def hair_long():
    back = [(0.1, 0.0), (0.2, 0.5), (-0.12, 0.58), (-0.46, 0.44), (-0.64, 0.05), (-0.72, -0.55),
            (-0.62, -1.05), (-0.36, -0.95), (-0.3, -0.4), (-0.1, -0.1)]
    front = [(-0.42, 0.1), (-0.3, 0.46), (0.08, 0.58), (0.44, 0.46), (0.58, 0.12), (0.46, 0.16),
             (0.4, 0.3), (0.18, 0.34), (-0.2, 0.26)]
    return back, front


def hair_topknot():
    back = [(0, 0)] + ellipse_points(-0.04, 0.02, 0.5, 0.5, 20, 210, 10)
    front = [(-0.42, 0.1), (-0.34, 0.42), (-0.2, 0.5), (-0.24, 0.66), (-0.12, 0.86), (0.08, 0.88),
             (0.2, 0.7), (0.12, 0.54), (0.38, 0.44), (0.5, 0.26), (0.28, 0.32), (-0.3, 0.18)]
    return back, front


def hair_crest():
    back = [(0, 0), (0.3, 0.42), (0.22, 0.72), (-0.05, 0.95), (-0.35, 0.92), (-0.55, 0.6),
            (-0.56, 0.2), (-0.4, 0.0)]
    front = [(-0.1, 0.4), (0.02, 0.62), (0.3, 0.62), (0.42, 0.44), (0.2, 0.46)]
    return back, front


def hair_shaved():
    back = [(0, 0)] + ellipse_points(-0.06, 0.0, 0.5, 0.5, 60, 200, 8)
    front = [(-0.3, 0.3), (-0.2, 0.46), (0.05, 0.52), (0.02, 0.46), (-0.2, 0.38)]
    return back, front


def taller(points, by):
    """A super form's hair: the same cut, standing a little taller."""
    return [(x * (1 + by * 0.4), y * (1 + by) if y > 0 else y) for x, y in points]


# Cuts a hero can wear, each also in a super form. The spiky cut is the plain "normal" and
# "super" skins; the others are "normal-<cut>" and "super-<cut>".
HAIR_CUTS = {"crop": hair_crop, "long": hair_long, "topknot": hair_topknot, "crest": hair_crest,
             "shaved": hair_shaved}


def hair_shapes(back, front):
    return [shape("hair-back", "polygon", palette="hair", points=up(back)),
            shape("hair-front", "polygon", palette="hair", points=up(front))]


def super_aura():
    return [shape("aura", "polygon", palette="accent", points=up(flame(1.8, 1.2, 0))),
            shape("aura", "polygon", "aura2", palette="accent", points=up(flame(1.95, 1.15, 1))),
            shape("aura", "polygon", "charge-aura", palette="accent",
                  points=up(flame(2.7, 1.7, 0))),
            shape("aura", "polygon", "charge-aura2", palette="accent",
                  points=up(flame(2.9, 1.6, 1)))]


def skin_normal():
    back, front = hair_normal()
    return [shape("hair-back", "polygon", palette="hair", points=back),
            shape("hair-front", "polygon", palette="hair", points=front)]


def skin_super():
    back, front = hair_super()
    return [shape("hair-back", "polygon", palette="hair", points=back),
            shape("hair-front", "polygon", palette="hair", points=front)] + super_aura()


# Soldier ranks: fixed armour colours over the hero's palette, one helmet shape per rank.
SOLDIERS = {
    "cr1": dict(shell="#6b7550", trim="#4a5236", plate="#7d8760"),
    "cr2": dict(shell="#4f6f9a", trim="#1d2533", plate="#6a88b0"),
    "cr3": dict(shell="#8e2b2b", trim="#e0c060", plate="#a63a3a"),
    "cr4": dict(shell="#26262c", trim="#d9a93a", plate="#3a3a44"),
}


def skin_soldier(rank):
    c = SOLDIERS[rank]
    dome = ellipse_points(0.0, 0.46, 0.5, 0.56, -10, 190, 12)
    out = [
        shape("helmet", "polygon", color=c["shell"], points=up(
            dome + [(-0.52, 0.3), (0.15, 0.32), (0.56, 0.3)])),
        shape("armour", "polygon", color=c["plate"], points=up(
            [(-0.5, -0.05), (0.62, -0.05), (0.72, 0.6), (0.5, 0.9), (-0.45, 0.9), (-0.62, 0.55)])),
    ]
    for side in ("L", "R"):
        out.append(shape(f"{side}-pad", "ellipse", width=0.78, height=0.7, x=0.12,
                         color=c["plate"] if side == "R" else c["trim"]))
    trims = {
        "cr1": [(-0.5, 0.3), (0.6, 0.3), (0.62, 0.22), (-0.5, 0.22)],  # brim
        "cr2": [(0.05, 0.36), (0.48, 0.36), (0.5, 0.54), (0.1, 0.56)],  # visor
        "cr3": [(-0.55, 0.7), (-0.3, 1.08), (0.05, 1.22), (0.3, 1.12), (0.0, 0.98),
                (-0.3, 0.82)],  # crest
        "cr4": [(-0.2, 0.92), (-0.45, 1.45), (-0.05, 1.0), (0.2, 0.98), (0.1, 1.5),
                (0.42, 0.86)],  # horns
    }
    out.append(shape("helmet-trim", "polygon", color=c["trim"], points=up(trims[rank])))
    return out


def skins():
    result = [{"name": "default", "attachments": body_attachments()},
              {"name": "normal", "attachments": skin_normal()},
              {"name": "super", "attachments": skin_super()}]
    for cut, make in HAIR_CUTS.items():
        back, front = make()
        result.append({"name": f"normal-{cut}", "attachments": hair_shapes(back, front)})
        result.append({"name": f"super-{cut}",
                       "attachments": hair_shapes(taller(back, 0.15), taller(front, 0.15)) +
                       super_aura()})
    for rank in SOLDIERS:
        result.append({"name": rank, "attachments": skin_soldier(rank)})
    return result + rig_looks.skins(sys.modules[__name__])


# --------------------------------------------------------------------------------------------
# Animations. Times are seconds at speed 1 (the game plays attacks, charging lead-ins and the
# energy shot at 1.5×). Strike windows last at least 0.1 s, four frames at 1.5× and 60 fps.

GUARD_LOW = dict(L=arm(1.1, 4.1, hand=10), R=arm(0.5, 3.95, hand=10))
HURT = pose(hip=(-0.1, 2.56, 0), chest=-2, head=0, **GUARD_LOW)
POWER = pose(hip=(0.0, 2.38, 4), torso=2, chest=-2, neck=0, head=-4,
             L=arm(0.55, 3.0, hand=-20), R=arm(0.1, 3.0, hand=-20),
             LL=leg(1.15, ANKLE_HEIGHT), RL=leg(-1.1, ANKLE_HEIGHT))
POWER_TENSE = pose(POWER, hip=(0.0, 2.32, 2), chest=-8, neck=-4, head=-10, hair=6,
                   L=arm(0.62, 2.95, hand=-25), R=arm(0.18, 2.95, hand=-25))
DASH = pose(hip=(0.25, 2.18, 42), torso=8, chest=6, neck=-20, head=-20, hair=-18,
            L=arm(-0.5, 3.3, hand=-10), R=arm(-0.95, 3.25, hand=-10),
            LL=leg(1.2, ANKLE_HEIGHT, foot=0), RL=leg(-1.5, 0.7, foot=-35))


def loop_anims():
    idle = Anim("Idle", 1.2, loop=True)
    breathe = pose(hip=(0.0, 2.54, 7), chest=5, hair=4,
                   L=arm(1.22, 4.38, hand=12), R=arm(0.58, 4.2, hand=8))
    idle.key(0, STANCE).key(0.6, breathe).key(1.2, STANCE)
    idle.flicker("aura", 0, 1.2, ["aura", "aura2"], 0.1, close=False)

    fwd = Anim("MoveForward", 0.5, loop=True)
    lean = dict(hip=(0.05, 2.6, 12), chest=6)
    fwd.key(0, pose(**lean))
    fwd.key(0.125, pose(**lean, body=(0, 0.08), LL_=leg(1.25, 0.62, foot=10),
                        RL_=leg(-0.6, ANKLE_HEIGHT)))
    fwd.key(0.25, pose(**lean, LL_=leg(1.1, ANKLE_HEIGHT), RL_=leg(-0.4, ANKLE_HEIGHT)))
    fwd.key(0.375, pose(**lean, body=(0, 0.08), LL_=leg(0.9, ANKLE_HEIGHT),
                        RL_=leg(-0.2, 0.6, foot=-15)))
    fwd.key(0.5, pose(**lean))

    back = Anim("MoveBackward", 0.5, loop=True)
    lean_back = dict(hip=(-0.05, 2.6, 0), chest=0, head=0)
    back.key(0, pose(**lean_back))
    back.key(0.125, pose(**lean_back, body=(0, 0.08), RL_=leg(-1.2, 0.6, foot=-10),
                         LL_=leg(0.6, ANKLE_HEIGHT)))
    back.key(0.25, pose(**lean_back, RL_=leg(-1.1, ANKLE_HEIGHT), LL_=leg(0.4, ANKLE_HEIGHT)))
    back.key(0.375, pose(**lean_back, body=(0, 0.08), RL_=leg(-0.9, ANKLE_HEIGHT),
                         LL_=leg(0.25, 0.6, foot=10)))
    back.key(0.5, pose(**lean_back))

    push = Anim("PushBack", 0.3, loop=True)
    thrown = pose(hip=(-0.2, 2.68, -22), torso=-8, chest=-6, neck=8, head=10, hair=15,
                  L=arm(1.5, 5.0, hand=30), R=arm(1.1, 5.35, hand=30),
                  LL=leg(1.25, 0.55, foot=20), RL=leg(0.3, ANKLE_HEIGHT, foot=10))
    push.key(0, thrown)
    push.key(0.15, pose(thrown, L=arm(1.6, 4.7, hand=40), R=arm(1.25, 5.6, hand=20), hair=22))
    push.key(0.3, thrown)

    surf = Anim("Surf", 0.2, loop=True)
    surf.key(0, DASH).key(0.1, pose(DASH, hair=-24, RL=leg(-1.6, 0.85, foot=-40))).key(0.2, DASH)

    buff1 = Anim("BuffMana1", 0.4)
    buff1.key(0, STANCE).key(0.4, POWER)
    buff2 = Anim("BuffMana2", 0.4, loop=True)
    buff2.key(0, POWER).key(0.1, POWER_TENSE).key(0.2, POWER).key(0.3, POWER_TENSE).key(0.4, POWER)
    buff2.flicker("aura", 0, 0.4, ["charge-aura", "charge-aura2"], 0.1, close=False)
    return [idle, fwd, back, push, surf, buff1, buff2]


def attack_anims():
    jab = Anim("Attack1", 0.3)
    jab.key(0, STANCE)
    jab.key(0.06, pose(chest=0, L=arm(1.0, 4.45, hand=10)))
    jab.key(0.11, pose(hip=(0.2, 2.6, 12), chest=10, L=arm(2.8, 4.6, hand=0),
                       LL=leg(1.05, ANKLE_HEIGHT)), "in")
    jab.key(0.18, pose(hip=(0.2, 2.6, 12), chest=10, L=arm(2.7, 4.6, hand=0),
                       LL=leg(1.05, ANKLE_HEIGHT)))
    jab.key(0.3, STANCE, "out")
    jab.window("L-fist-hit", 0.09, 0.19)

    cross_pose = pose(hip=(0.3, 2.56, 16), torso=6, chest=12, head=-12,
                      L=arm(0.75, 4.35, hand=15), R=arm(2.75, 4.55, hand=0),
                      LL=leg(1.0, ANKLE_HEIGHT), RL=leg(-0.6, 0.42, foot=25))
    cross = Anim("Attack2", 0.32)
    cross.key(0, STANCE)
    cross.key(0.07, pose(chest=-2, R=arm(0.3, 4.2, hand=10)))
    cross.key(0.12, cross_pose, "in")
    cross.key(0.2, pose(cross_pose, R=arm(2.65, 4.55, hand=0)))
    cross.key(0.32, STANCE, "out")
    cross.window("R-fist-hit", 0.1, 0.2)

    kick = Anim("Attack3", 0.38)
    chamber = pose(hip=(0.05, 2.68, -8), chest=-6, head=4, L=arm(1.15, 4.6, hand=15),
                   R=arm(-0.1, 4.0), LL=leg(0.55, ANKLE_HEIGHT), RL=leg(0.45, 1.9, foot=-40))
    extend = pose(hip=(0.0, 2.73, -22), torso=-6, chest=-4, neck=10, head=12,
                  L=arm(1.1, 4.7, hand=15), R=arm(-0.7, 3.9), LL=leg(0.45, ANKLE_HEIGHT, foot=-15),
                  RL=leg(2.45, 3.75, foot=25))
    kick.key(0, STANCE)
    kick.key(0.09, chamber)
    kick.key(0.16, extend, "in")
    kick.key(0.25, pose(extend, RL=leg(2.35, 3.65, foot=20)))
    kick.key(0.31, chamber)
    kick.key(0.38, STANCE, "out")
    kick.window("R-foot-hit", 0.13, 0.25)

    upper = Anim("Attack4", 0.36)  # a stepping uppercut: it must reach as far as the jab
    dip = pose(body=(0.15, 0), hip=(0.1, 2.3, 18), chest=8, head=-10, R=arm(1.0, 3.3, hand=20),
               LL=leg(0.95, ANKLE_HEIGHT), RL=leg(-0.75, ANKLE_HEIGHT))
    rise = pose(body=(0.45, 0.12), hip=(0.2, 2.8, -8), torso=-6, chest=-6, head=-4, hair=10,
                L=arm(0.4, 4.1, hand=10), R=arm(2.3, 5.4, hand=40),
                LL=leg(0.85, ANKLE_HEIGHT - 0.1, foot=-10), RL=leg(-0.9, 0.26, foot=30))
    upper.key(0, STANCE)
    upper.key(0.09, dip)
    upper.key(0.16, rise, "in")
    upper.key(0.24, pose(rise, R=arm(2.15, 5.5, hand=45)))
    upper.key(0.36, STANCE, "out")
    upper.window("R-fist-hit", 0.13, 0.24)

    heavy = Anim("Attack5", 0.45)
    crouch = pose(hip=(0.0, 2.23, 12), chest=6, L=arm(0.9, 4.0), R=arm(0.4, 3.9),
                  LL=leg(0.9, ANKLE_HEIGHT), RL=leg(-0.9, ANKLE_HEIGHT))
    hop = pose(body=(0.35, 0.55), hip=(0.0, 2.63, -10), chest=-4, L=arm(1.0, 4.6),
               R=arm(0.2, 4.3), LL=leg(0.1, 0.9, foot=-20), RL=leg(0.6, 2.0, foot=-10))
    side_kick = pose(body=(0.7, 0.45), hip=(-0.1, 2.63, -32), torso=-8, chest=-2, neck=14,
                     head=18, hair=14, L=arm(0.9, 4.8, hand=20), R=arm(-0.9, 3.7),
                     LL=leg(-0.1, 0.75, foot=-25), RL=leg(2.75, 2.85, foot=75))
    heavy.key(0, STANCE)
    heavy.key(0.1, crouch)
    heavy.key(0.18, hop, "out")
    heavy.key(0.24, side_kick, "in")
    heavy.key(0.33, pose(side_kick, body=(0.75, 0.4), RL=leg(2.7, 2.8, foot=75)))
    heavy.key(0.4, pose(body=(0.3, 0), hip=(0.0, 2.38, 10), LL=leg(0.9, ANKLE_HEIGHT),
                        RL=leg(-0.7, ANKLE_HEIGHT)), "in")
    heavy.key(0.45, STANCE)
    heavy.window("R-foot-hit", 0.21, 0.33)

    # The guard counts once this animation completes, so it lasts one frame: a blow 0.08 s after
    # the press or a beam released at 6 units must meet a raised guard. The 0.1 s blend from the
    # previous pose is what the eye sees as the raise.
    defend = Anim("Defend", 1 / 60)
    block = pose(hip=(-0.05, 2.48, 10), chest=8, neck=4, head=8,
                 L=arm(0.95, 5.0, hand=75), R=arm(0.8, 4.75, hand=70),
                 LL=leg(0.9, ANKLE_HEIGHT), RL=leg(-0.9, ANKLE_HEIGHT))
    defend.key(0, block).key(1 / 60, block)
    return [jab, cross, kick, upper, heavy, defend]


def reaction_anims():
    hit1 = Anim("Hit1", 0.4)  # head snapped back
    snap = pose(hip=(-0.2, 2.6, -4), chest=-10, neck=-14, head=-26, hair=18,
                L=arm(0.7, 3.7, hand=30), R=arm(-0.1, 3.9, hand=30))
    hit1.key(0, STANCE).key(0.06, snap, "out").key(0.18, pose(snap, head=-16, neck=-8))
    hit1.key(0.4, HURT)

    hit2 = Anim("Hit2", 0.4)  # folded over a body blow
    fold = pose(hip=(-0.28, 2.48, 28), torso=10, chest=16, neck=6, head=8, hair=-10,
                L=arm(0.8, 3.15, hand=20), R=arm(0.55, 3.3, hand=20),
                LL=leg(0.85, ANKLE_HEIGHT), RL=leg(-0.95, ANKLE_HEIGHT))
    hit2.key(0, STANCE).key(0.06, fold, "out").key(0.2, pose(fold, hip=(-0.25, 2.5, 22)))
    hit2.key(0.4, HURT)

    hit3 = Anim("Hit3", 0.45)  # staggered a step back
    recoil = pose(body=(-0.35, 0), hip=(-0.1, 2.63, -18), torso=-6, chest=-10, neck=-8,
                  head=-16, hair=20, L=arm(0.2, 5.0, hand=40), R=arm(-0.9, 4.3, hand=30),
                  LL=leg(1.1, 0.45, foot=15), RL=leg(-0.7, ANKLE_HEIGHT))
    hit3.key(0, STANCE).key(0.08, recoil, "out")
    hit3.key(0.25, pose(recoil, body=(-0.25, 0), LL=leg(0.9, ANKLE_HEIGHT), hip=(-0.1, 2.58, -6)))
    hit3.key(0.45, HURT)

    die = Anim("Die", 1.3)  # knocked off the feet, falls on the back and stays down
    buckle = pose(hip=(-0.5, 2.13, -25), torso=-8, chest=-10, neck=-10, head=-18, hair=20,
                  L=arm(0.6, 4.9, hand=40), R=arm(-0.8, 4.6, hand=30),
                  LL=leg(1.2, ANKLE_HEIGHT, foot=10), RL=leg(-0.3, ANKLE_HEIGHT))
    falling = pose(hip=(-0.95, 1.1, -62), torso=-4, chest=-4, neck=-6, head=-8, hair=30,
                   L=arm(0.9, 3.6, hand=30), R=arm(-0.6, 4.2, hand=20),
                   LL=leg(1.5, 0.55, foot=30), RL=leg(0.8, ANKLE_HEIGHT, foot=20))
    lying = pose(hip=(-1.2, 0.56, -90), torso=3, chest=3, neck=6, head=4, hair=-30,
                 L=arm(-2.2, 1.6, hand=20, bend=1), R=arm(-4.6, 0.5, hand=10, bend=1),
                 LL=leg(1.0, 0.85, foot=60), RL=leg(1.25, 0.3, foot=80))
    bounce = pose(lying, hip=(-1.15, 0.68, -84), head=-14, L=arm(-2.0, 2.0, hand=30, bend=1),
                  LL=leg(0.95, 1.05, foot=55))
    die.key(0, HURT).key(0.08, buckle, "out").key(0.4, falling).key(0.62, lying, "in")
    die.key(0.74, bounce, "out").key(0.9, lying, "inout").key(1.3, lying, "linear")
    return [hit1, hit2, hit3, die]


def transformation_anim():
    ss = Anim("SuperSayan", 2.2)
    scream = pose(hip=(0.0, 2.73, -6), torso=-6, chest=-14, neck=-10, head=-20, hair=20,
                  L=arm(1.9, 5.3, hand=-10), R=arm(-1.5, 5.5, hand=-10),
                  LL=leg(1.2, ANKLE_HEIGHT), RL=leg(-1.15, ANKLE_HEIGHT))
    ss.key(0, STANCE).key(0.3, POWER)
    t = 0.3
    while t < 1.0:
        ss.key(round(t + 0.08, 3), POWER_TENSE if int(round(t / 0.08)) % 2 else POWER, "linear")
        t = round(t + 0.08, 3)
    ss.key(1.2, scream, "in").key(1.6, pose(scream, head=-12, chest=-8)).key(1.9, POWER)
    ss.key(2.2, STANCE)
    ss.flicker("aura", 0.3, 1.15, ["charge-aura", "charge-aura2"], 0.08, close=False)
    ss.show("aura", 1.15, "burst").show("aura", 1.5, "charge-aura").show("aura", 1.9, None)
    ss.event(1.2, "change_skill")
    return [ss]


# Skills ---------------------------------------------------------------------------------------


def shot(name, side):
    """An energy shot from one arm, fired at "spiritcanon_call" (played at 1.5×)."""
    a = Anim(name, 0.4)
    other = "R" if side == "L" else "L"
    cocked = pose(chest=-4, **{side: arm(0.25, 4.15, hand=40)})
    thrust = pose(hip=(0.18, 2.58, 12), chest=12,
                  **{side: arm(2.75, 4.55, hand=75), other: arm(0.5, 4.0, hand=10)})
    a.key(0, STANCE).key(0.1, cocked).key(0.16, thrust, "in").key(0.28, thrust).key(0.4, STANCE)
    a.show(f"{side}-hand-fx", 0.05, "ki").show(f"{side}-hand-fx", 0.2, None)
    a.event(0.17, "spiritcanon_call")
    return a


def beam_skill(name, charge_event, release_event, charge_pose, release_pose, charge_t,
               release_t, duration, glow="ki", hands=("L", "R")):
    """A held charge-up, then a release that holds its pose while the beam (or ball) flies."""
    a = Anim(name, duration)
    a.key(0, STANCE).key(charge_t, charge_pose)
    # A tremble while the energy gathers.
    t, i = charge_t, 0
    while t + 0.12 < release_t - 0.1:
        t = round(t + 0.12, 3)
        a.key(t, pose(charge_pose, body=(0.02 if i % 2 else -0.02, 0)), "linear")
        i += 1
    a.key(release_t, release_pose, "in")
    hold_end = duration - 0.2
    a.key(hold_end, pose(release_pose, body=(release_pose["body"][0] - 0.05,
                                             release_pose["body"][1])), "linear")
    a.key(duration, STANCE)
    for side in hands:
        a.show(f"{side}-hand-fx", charge_t, glow).show(f"{side}-hand-fx", release_t + 0.12, None)
    a.event(charge_t, charge_event).event(release_t, release_event)
    return a


WIDE = dict(LL=leg(1.2, ANKLE_HEIGHT), RL=leg(-1.05, ANKLE_HEIGHT))
CUPPED_BACK = pose(hip=(-0.15, 2.38, -4), torso=-4, chest=-12, neck=4, head=-2,
                   L=arm(-0.95, 3.35, hand=70), R=arm(-1.0, 3.1, hand=-60), **WIDE)
PUSH_FORWARD = pose(body=(0.25, 0), hip=(0.1, 2.43, 16), torso=4, chest=8, head=-14,
                    L=arm(2.55, 4.05, hand=80), R=arm(2.5, 3.75, hand=80), **WIDE)
OVERHEAD = pose(hip=(0.0, 2.48, -2), chest=-10, neck=-10, head=-22, hair=10,
                L=arm(0.3, 7.0, hand=60), R=arm(0.05, 7.0, hand=60), **WIDE)
THROW_FORWARD = pose(body=(0.2, 0), hip=(0.15, 2.48, 20), torso=6, chest=10, head=-16,
                     L=arm(2.35, 5.0, hand=50), R=arm(2.2, 4.7, hand=50), **WIDE)


def skill_anims():
    anims = [shot("SpiritCannon1", "L"), shot("SpiritCannon2", "R")]

    anims.append(beam_skill("Kamekameha", "kame_ball_start", "kameha_start", CUPPED_BACK,
                            PUSH_FORWARD, 0.3, 1.0, 2.0, glow="ki-big", hands=("R",)))
    anims.append(beam_skill("KamekamehaSuper", "kame_ball_start", "kameha_start",
                            pose(CUPPED_BACK, hip=(-0.2, 2.28, -8), head=-8, hair=12),
                            pose(PUSH_FORWARD, body=(0.35, 0.05)), 0.35, 1.2, 2.3, glow="ki-big",
                            hands=("R",)))
    anims.append(beam_skill("LuffyKameha", "kame_ball_start", "kameha_start",
                            pose(hip=(-0.25, 2.48, -6), chest=-14, head=-4,
                                 L=arm(1.3, 4.5, hand=10), R=arm(-1.55, 4.35), **WIDE),
                            pose(body=(0.35, 0), hip=(0.2, 2.48, 18), chest=14, head=-14,
                                 L=arm(0.4, 4.0), R=arm(2.9, 4.6), **WIDE),
                            0.25, 0.75, 1.6, hands=("R",)))
    anims.append(beam_skill("Heatdom", "heatdom_call", "heatdom_start",
                            pose(hip=(0.0, 2.53, -4), chest=-12, neck=-6, head=-10,
                                 L=arm(1.9, 5.3, hand=-60), R=arm(-1.6, 5.3, hand=-60), **WIDE),
                            pose(body=(0.15, 0), hip=(0.1, 2.48, 12), chest=8, head=-12,
                                 L=arm(2.55, 4.7, hand=80), R=arm(2.5, 4.5, hand=80), **WIDE),
                            0.35, 1.05, 2.1))
    anims.append(beam_skill("GreenLantern", "lantern_ball_start", "lantern_start",
                            pose(chest=-4, L=arm(0.7, 4.2, hand=20), R=arm(0.95, 4.95, hand=10),
                                 **WIDE),
                            pose(body=(0.1, 0), hip=(0.1, 2.53, 12), chest=10, head=-12,
                                 L=arm(1.4, 4.3, hand=10), R=arm(2.85, 4.65), **WIDE),
                            0.3, 0.9, 1.8, hands=("R",)))
    special_call = pose(chest=-4, head=-8, L=arm(0.4, 3.4, hand=-10),
                        R=arm(0.55, 5.75, hand=70), **WIDE)
    special_shot = pose(body=(0.1, 0), hip=(0.05, 2.53, 8), chest=8, head=-12,
                        L=arm(0.2, 3.5, hand=-10), R=arm(2.85, 4.85), **WIDE)
    anims.append(beam_skill("SpecialBeam", "Special_Beam_Canon_call", "Special_Beam_Canon_start",
                            special_call, special_shot, 0.35, 1.0, 1.9, hands=("R",)))
    anims.append(beam_skill("SpecialBeamSuper", "Special_Beam_Canon_call",
                            "Special_Beam_Canon_start", pose(special_call, hair=12),
                            pose(special_shot, body=(0.2, 0)), 0.4, 1.15, 2.1, glow="ki-big",
                            hands=("R",)))
    anims.append(beam_skill("BadmanThunder", "thunder_start", "thunder_shoot",
                            pose(chest=-10, head=-22, L=arm(0.6, 3.6), R=arm(0.3, 6.85, hand=0),
                                 **WIDE),
                            pose(body=(0.1, 0), hip=(0.1, 2.53, 14), chest=10, head=-12,
                                 L=arm(0.4, 3.7), R=arm(2.8, 4.4, hand=-10), **WIDE),
                            0.3, 0.9, 1.7, hands=("R",)))
    anims.append(beam_skill("DeadpoolKameha", "kame_ball_start", "kame_ball_end",
                            pose(chest=-6, L=arm(0.75, 4.1, hand=10), R=arm(0.6, 3.95, hand=10),
                                 **WIDE),
                            pose(body=(0.1, 0), hip=(0.05, 2.53, 10), chest=8, head=-12,
                                 L=arm(2.6, 4.5), R=arm(2.55, 4.3), **WIDE),
                            0.3, 0.95, 1.8))
    anims.append(beam_skill("KamehaAsuka", "spiritbomb_start", "spiritbomb_shoot",
                            pose(OVERHEAD, L=arm(0.5, 6.6, hand=70), R=arm(0.25, 6.6, hand=70)),
                            PUSH_FORWARD, 0.35, 1.05, 2.0))
    anims.append(beam_skill("ThunderBullet", "thunder_start", "thunder_shoot",
                            pose(OVERHEAD, L=arm(0.35, 6.9, hand=20), R=arm(0.25, 6.9, hand=20)),
                            pose(hip=(0.0, 2.53, -6), chest=-10, head=-14, hair=14,
                                 L=arm(2.1, 5.6, hand=-20), R=arm(-1.5, 5.5, hand=-20), **WIDE),
                            0.3, 0.95, 1.6))

    # Balls: charge, then throw; the projectile flies on its own.
    anims.append(beam_skill("SuperBall", "super_ball_call", "super_ball_start",
                            pose(chest=-8, head=-16, L=arm(0.9, 4.2), R=arm(0.1, 6.5, hand=90),
                                 **WIDE),
                            pose(body=(0.2, 0), hip=(0.15, 2.53, 18), chest=10, head=-14,
                                 L=arm(0.5, 3.9), R=arm(2.6, 4.9, hand=60), **WIDE),
                            0.2, 0.85, 1.4, glow="ki-big", hands=("R",)))
    anims.append(beam_skill("SuperRasengan", "super_ball_call", "super_ball_start",
                            pose(hip=(0.0, 2.48, 10), chest=6, L=arm(1.25, 4.5, hand=-80),
                                 R=arm(1.35, 3.9, hand=80), **WIDE),
                            pose(body=(0.4, 0), hip=(0.2, 2.43, 22), chest=10, head=-16,
                                 L=arm(0.3, 3.8), R=arm(2.8, 4.2, hand=80), **WIDE),
                            0.2, 0.85, 1.4, glow="ki-big", hands=("R",)))
    anims.append(beam_skill("SuperBallAsuka", "kame_ball_start", "kameha_start", CUPPED_BACK,
                            pose(PUSH_FORWARD, L=arm(2.5, 4.2, hand=80), R=arm(2.45, 3.9, hand=80)),
                            0.2, 0.85, 1.4, glow="ki-big", hands=("R",)))
    cyras_charge = pose(chest=-8, head=-8, L=arm(1.5, 5.4, hand=-30), R=arm(-1.2, 3.3, hand=30),
                        **WIDE)
    cyras_throw = pose(body=(0.15, 0), hip=(0.1, 2.53, 10), chest=6, head=-12,
                       L=arm(2.6, 5.3, hand=70), R=arm(2.45, 3.3, hand=70), **WIDE)
    anims.append(beam_skill("SuperBallCyras", "kame_ball_start", "kameha_start", cyras_charge,
                            cyras_throw, 0.2, 0.9, 1.5))
    anims.append(beam_skill("SuperBallCyrasSuper", "kame_ball_start", "kameha_start",
                            pose(cyras_charge, hair=14), pose(cyras_throw, body=(0.25, 0)),
                            0.25, 1.0, 1.6, glow="ki-big"))

    # Bombs: formed overhead at "spiritbomb_start", thrown at "spiritbomb_shoot". The growing
    # bomb needs about 0.85 s to reach full size before it is thrown.
    def bomb(name, charge_pose, charge_t, shoot_t, duration, throw_pose=THROW_FORWARD,
             glow="ki-big", hands=("L", "R")):
        return beam_skill(name, "spiritbomb_start", "spiritbomb_shoot", charge_pose, throw_pose,
                          charge_t, shoot_t, duration, glow=glow, hands=hands)

    anims.append(bomb("SpiritBomb", OVERHEAD, 0.35, 1.7, 2.4))
    anims.append(bomb("SpiritBombCyras", pose(OVERHEAD, L=arm(0.5, 6.8, hand=60)), 0.3, 1.2, 2.0))
    anims.append(bomb("SpiritRasengan", pose(OVERHEAD, L=arm(0.8, 5.9, hand=30),
                                             R=arm(0.15, 7.0, hand=90)), 0.3, 1.2, 2.0,
                      throw_pose=pose(THROW_FORWARD, L=arm(0.6, 3.9), R=arm(2.5, 5.0, hand=60)),
                      hands=("R",)))
    fize = pose(chest=-8, head=-20, L=arm(0.6, 3.7), R=arm(0.25, 7.0, hand=0), **WIDE)
    fize_flick = pose(body=(0.1, 0), hip=(0.05, 2.58, 8), chest=6, head=-12, L=arm(0.5, 3.8),
                      R=arm(2.6, 5.4, hand=-20), **WIDE)
    anims.append(bomb("SpiritBombFize", fize, 0.3, 1.2, 2.0, throw_pose=fize_flick,
                      glow="ki", hands=("R",)))
    anims.append(bomb("SpiritBombFizeSuper", pose(OVERHEAD, hair=14), 0.35, 1.35, 2.2))

    # Three fire balls: formed in front, then thrown; the game launches the second and third
    # 0.3 s and 0.6 s after the first, and the arms follow them.
    sake = Anim("SpiritBombSake", 2.0)
    form = pose(hip=(0.0, 2.53, 8), chest=4, L=arm(1.2, 4.7, hand=-70), R=arm(1.4, 4.1, hand=70),
                **WIDE)
    throw_r = pose(body=(0.15, 0), hip=(0.15, 2.48, 16), chest=10, head=-14, L=arm(0.4, 4.0),
                   R=arm(2.7, 4.5, hand=70), **WIDE)
    throw_l = pose(throw_r, L=arm(2.7, 4.7, hand=70), R=arm(0.3, 4.0))
    sake.key(0, STANCE).key(0.3, form).key(0.62, pose(form, R=arm(0.2, 4.2, hand=60)))
    sake.key(0.8, throw_r, "in").key(0.98, pose(throw_r, R=arm(0.4, 4.1)))
    sake.key(1.1, throw_l, "in").key(1.28, pose(throw_l, L=arm(0.7, 4.2)))
    sake.key(1.4, throw_r, "in").key(1.7, throw_r).key(2.0, STANCE)
    sake.show("R-hand-fx", 0.3, "ki-big").show("R-hand-fx", 0.8, None)
    sake.event(0.3, "spiritbomb_start").event(0.8, "spiritbomb_shoot")
    anims.append(sake)

    # Grenades: the opponent is released at once, one grenade per throw, the last marked.
    gren = Anim("Grenade", 1.3)
    wind_r = pose(hip=(-0.1, 2.58, -6), chest=-8, L=arm(1.2, 4.4), R=arm(-1.1, 5.1, hand=30))
    throw_r = pose(body=(0.1, 0), hip=(0.15, 2.56, 16), chest=12, head=-12, L=arm(0.4, 3.9),
                   R=arm(2.4, 4.6, hand=-20), **WIDE)
    wind_l = pose(throw_r, L=arm(-0.5, 5.1, hand=30), R=arm(0.7, 4.0), hip=(0.0, 2.56, 0))
    throw_l = pose(throw_r, L=arm(2.5, 4.6, hand=-20), R=arm(0.3, 4.0))
    gren.key(0, STANCE).key(0.15, pose(R=arm(0.1, 3.2, hand=20))).key(0.32, wind_r)
    gren.key(0.45, throw_r, "in").key(0.62, wind_l).key(0.75, throw_l, "in")
    gren.key(1.0, throw_l).key(1.3, STANCE)
    gren.event(0.15, "grenade_start").event(0.45, "grenade_shoot").event(0.75, "grenade_end")
    anims.append(gren)

    # Circle power: gather, then a burst of power that grows around the caster until it ends.
    circle = Anim("CirclePower", 2.3)
    gather = pose(hip=(0.0, 2.33, 12), chest=8, head=6, L=arm(0.9, 4.45, hand=60),
                  R=arm(0.75, 4.2, hand=60), **WIDE)
    burst = pose(hip=(0.0, 2.78, -6), torso=-6, chest=-14, neck=-10, head=-18, hair=20,
                 L=arm(2.0, 5.7, hand=-20), R=arm(-1.6, 5.7, hand=-20), **WIDE)
    circle.key(0, STANCE).key(0.3, gather)
    for i, t in enumerate((0.42, 0.54, 0.66, 0.78)):
        circle.key(t, pose(gather, body=(0.02 if i % 2 else -0.02, 0)), "linear")
    circle.key(0.85, burst, "in").key(1.9, pose(burst, head=-12), "linear").key(2.3, STANCE)
    circle.flicker("aura", 0.3, 0.85, ["charge-aura", "charge-aura2"], 0.08, close=False)
    circle.show("aura", 0.85, "burst")
    circle.flicker("aura", 1.15, 1.9, ["charge-aura", "charge-aura2"], 0.08)
    circle.show("L-hand-fx", 0.3, "ki").show("L-hand-fx", 0.85, None)
    circle.show("R-hand-fx", 0.3, "ki").show("R-hand-fx", 0.85, None)
    circle.event(0.3, "circle-call").event(0.85, "circle-start").event(1.9, "circl-end")
    anims.append(circle)

    anims += flash_anims()
    return anims


def flash_dash(name, move_event, sword=False):
    """Dash-in of a flash skill: a crouch, the move event, then the dash pose held while the
    caster closes in (the strike starts when it arrives)."""
    a = Anim(name, 0.6)
    ready = pose(hip=(-0.1, 2.18, 24), chest=10, head=-14, L=arm(0.2, 3.6, hand=10),
                 R=arm(-0.3, 3.5, hand=10), LL=leg(1.0, ANKLE_HEIGHT), RL=leg(-1.1, ANKLE_HEIGHT))
    a.key(0, STANCE).key(0.25, ready).key(0.34, DASH, "in").key(0.6, DASH, "linear")
    a.event(0.28, move_event)
    if sword:
        a.show("weapon", 0.1, "sword")
    return a


def flash_strike(name, release_event, finish_event, sword=False):
    """The flash strike: three blows through the basic hit areas; the finish event turns the
    third into a finishing blow that throws the target back."""
    a = Anim(name, 0.9)
    jab = pose(hip=(0.2, 2.58, 14), chest=10, L=arm(2.8, 4.6), LL=leg(1.05, ANKLE_HEIGHT))
    cross = pose(hip=(0.3, 2.56, 16), chest=12, head=-12, L=arm(0.75, 4.35),
                 R=arm(2.75, 4.55), RL=leg(-0.6, 0.42, foot=25))
    if sword:
        # Slash down, back-hand slash up, thrust.
        jab = pose(hip=(0.2, 2.58, 14), chest=10, R=arm(2.3, 3.6, hand=-30),
                   L=arm(0.8, 4.2), LL=leg(1.05, ANKLE_HEIGHT))
        cross = pose(hip=(0.25, 2.58, 4), chest=-2, head=-10, R=arm(2.2, 5.6, hand=40),
                     L=arm(0.5, 4.0), RL=leg(-0.6, 0.42, foot=25))
    chamber = pose(hip=(0.05, 2.68, -8), chest=-6, L=arm(1.15, 4.6), R=arm(-0.1, 4.0),
                   LL=leg(0.55, ANKLE_HEIGHT), RL=leg(0.45, 1.9, foot=-40))
    kick = pose(hip=(0.0, 2.73, -22), torso=-6, chest=-4, neck=10, head=12, L=arm(1.1, 4.7),
                R=arm(-0.7, 3.9), LL=leg(0.45, ANKLE_HEIGHT, foot=-15),
                RL=leg(2.45, 3.75, foot=25))
    if sword:
        chamber = pose(hip=(-0.1, 2.48, 4), R=arm(-0.2, 4.4, hand=0), L=arm(0.6, 4.2))
        kick = pose(body=(0.3, 0), hip=(0.3, 2.48, 20), chest=12, head=-14,
                    R=arm(2.9, 4.3, hand=0), L=arm(-0.4, 4.2), LL=leg(1.3, ANKLE_HEIGHT),
                    RL=leg(-1.0, ANKLE_HEIGHT, foot=20))
    a.key(0, DASH).key(0.1, jab, "in").key(0.18, jab).key(0.28, cross, "in").key(0.36, cross)
    a.key(0.46, chamber).key(0.54, kick, "in").key(0.64, kick).key(0.9, STANCE)
    first, second = ("R-fist-hit", "R-fist-hit") if sword else ("L-fist-hit", "R-fist-hit")
    third = "R-fist-hit" if sword else "R-foot-hit"
    a.window(first, 0.08, 0.19).window(second, 0.26, 0.37)
    # The third window uses another box than the second, or the same one hidden in between,
    # so every blow is a new contact.
    a.window(third, 0.52, 0.64)
    a.event(0.03, release_event).event(0.44, finish_event)
    if sword:
        a.show("weapon", 0, "sword").show("weapon", 0.85, None)
    return a


def flash_anims():
    out = [flash_dash("Flash1", "flash-move"), flash_strike("Flash2", "flash-start", "flash-end"),
           flash_dash("DeadpoolFlash1", "sword_pre", sword=True),
           flash_strike("DeadpoolFlash2", "sword_start", "sword_end", sword=True),
           flash_dash("GomuJ4Flash1", "flash_move")]
    # Arrives, gathers for a moment and fires a beam point-blank; its blast is the strike.
    j4 = Anim("GomuJ4Flash2", 1.6)
    j4.key(0, DASH).key(0.2, pose(CUPPED_BACK, hip=(-0.1, 2.43, 0)), "out")
    j4.key(0.4, pose(PUSH_FORWARD, body=(0.15, 0)), "in")
    j4.key(1.35, pose(PUSH_FORWARD, body=(0.1, 0)), "linear").key(1.6, STANCE)
    j4.show("L-hand-fx", 0.15, "ki-big").show("L-hand-fx", 0.5, None)
    j4.show("R-hand-fx", 0.15, "ki-big").show("R-hand-fx", 0.5, None)
    j4.event(0.4, "flash_kame_start")
    out.append(j4)
    return out


def animations():
    anims = loop_anims() + attack_anims() + reaction_anims() + transformation_anim() + \
        skill_anims()
    names = [a.name for a in anims]
    assert len(names) == len(set(names)), "duplicate animation"
    return [a.bake() for a in anims]


# --------------------------------------------------------------------------------------------
# Document.


def bones_json():
    local, hip_pos = solve(STANCE)
    out = []
    for name, parent, x, y, length in BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if name == "hip":
            x, y = hip_pos
        if x:
            b["x"] = num(x)
        if y:
            b["y"] = num(y)
        if local[name]:
            b["rotation"] = num(local[name], 2)
        if length:
            b["length"] = num(length)
        out.append(b)
    return out


def document():
    slots = []
    for name, bone, attachment in SLOTS:
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        slots.append(s)
    return {"palette": PALETTE, "bones": bones_json(), "slots": slots, "skins": skins(),
            "animations": animations()}


def dumps(value, indent=0, width=100):
    """JSON with small objects and lists on one line, and lists of small objects (keys) packed
    several to a line, so the file stays compact and diffs readable."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 2, width).lstrip()}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    parts = [dumps(v, indent + 2, width) for v in value]
    if all(isinstance(v, dict) and "\n" not in p for v, p in zip(value, parts)):
        lines, line = [], ""
        for part in parts:
            if line and len(pad) + len(line) + len(part) + 2 > width:
                lines.append(pad + line + ",")
                line = ""
            line = part if not line else line + ", " + part
        lines.append(pad + line)
        return "[\n" + "\n".join(lines) + "\n" + " " * indent + "]"
    return "[\n" + ",\n".join(pad + p for p in parts) + "\n" + " " * indent + "]"


def render():
    return dumps(document()) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed skeleton with this script; write nothing")
    args = parser.parse_args()

    wanted = render()
    path = ASSETS / (OUT_PATH + ".json")
    existing = path.read_text(encoding="utf-8") if path.exists() else None
    if args.check:
        if existing != wanted:
            state = "missing" if existing is None else "differs"
            print(f"gen_rig: {state}: assets/{OUT_PATH}.json; run tools/gen_rig.py and commit the "
                  "result", file=sys.stderr)
            return 1
        print(f"gen_rig: assets/{OUT_PATH}.json matches")
        return 0
    path.parent.mkdir(parents=True, exist_ok=True)
    if existing != wanted:
        path.write_text(wanted, encoding="utf-8")
    print(f"gen_rig: assets/{OUT_PATH}.json {'unchanged' if existing == wanted else 'written'} "
          f"({len(wanted) // 1024} KiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
