"""The parts a hero's look is put together from on the shared humanoid rig, for tools/gen_rig.py:
builds ("build-<name>": part scales only, so every bone and hit area stays where it is) and worn
parts ("gear-<name>": headgear and costume pieces, each a small skin laid over the haircut).
A hero record names its build, headgear and costume; the game stacks the skins.

Shapes on spine bones are (forward, up) in the figure's frame, on the head measured from the
head's centre; the rig module's helpers turn them into bone space.
"""

# Part scales per build: (bone, along, across). Across is a limb's thickness, and for the spine
# the depth of the body from chest to back.
BUILDS = {
    "slim": [("neck", 1, 0.9), ("chest", 1, 0.86), ("torso", 1, 0.82), ("hip", 1, 0.88)] +
            [(f"{s}-{b}", 1, k) for s in "LR" for b, k in
             (("upperarm", 0.8), ("forearm", 0.82), ("thigh", 0.84), ("shin", 0.84))],
    "lean": [("chest", 1, 0.95), ("torso", 1, 0.86), ("hip", 1, 0.9)] +
            [(f"{s}-{b}", 1, k) for s in "LR" for b, k in
             (("upperarm", 0.86), ("forearm", 0.86), ("thigh", 0.9), ("shin", 0.88))],
    "broad": [("neck", 1, 1.25), ("chest", 1, 1.3), ("torso", 1, 1.08)] +
             [(f"{s}-{b}", 1, k) for s in "LR" for b, k in
              (("upperarm", 1.3), ("forearm", 1.22), ("thigh", 1.08), ("shin", 1.06))] +
             [(f"{s}-hand", 1.12, 1.12) for s in "LR"],
    "heavy": [("neck", 1, 1.35), ("chest", 1, 1.32), ("torso", 1, 1.5), ("hip", 1, 1.32)] +
             [(f"{s}-{b}", 1, k) for s in "LR" for b, k in
              (("upperarm", 1.32), ("forearm", 1.26), ("thigh", 1.32), ("shin", 1.2))] +
             [(f"{s}-hand", 1.15, 1.15) for s in "LR"] +
             [(f"{s}-foot", 1.1, 1.1) for s in "LR"],
    "stocky": [("neck", 1, 1.3), ("chest", 1, 1.14), ("torso", 1, 1.2), ("hip", 1, 1.2)] +
              [(f"{s}-{b}", 1, k) for s in "LR" for b, k in
               (("upperarm", 1.2), ("forearm", 1.25), ("thigh", 1.3), ("shin", 1.32))] +
              [(f"{s}-hand", 1.15, 1.15) for s in "LR"] +
              [(f"{s}-foot", 1.15, 1.15) for s in "LR"],
}

HEAD_CENTRE = 0.48  # the head's centre on the head bone, where the hair bone sits
STEEL = "#c9ced8"
GOLD = "#e2bf5a"
LENS = "#9fe8ff"
CLEAR = "#00000000"  # hides a part of the body the piece replaces


def gear(rig):
    """Every worn part: name -> attachments. A "<name>-super" entry replaces the part in super
    form (empty: the part comes off, so the taller super hair shows)."""
    shape, up = rig.shape, rig.up

    def head(slot, points, name=None, **fields):
        return shape(slot, "polygon", name, points=up([(f, u + HEAD_CENTRE) for f, u in points]),
                     **fields)

    def body(slot, points, **fields):
        return shape(slot, "polygon", points=up(points), **fields)

    def arc(cx, cy, rx, ry, a0, a1, n):
        return rig.ellipse_points(cx, cy, rx, ry, a0, a1, n)

    both = ("L", "R")
    parts = {
        # Headgear.
        "band": [
            head("helmet", [(-0.5, 0.11), (0.47, 0.2), (0.45, 0.34), (-0.48, 0.27)],
                 palette="gear"),
            head("headgear-back", [(-0.42, 0.26), (-0.72, 0.3), (-1.18, 0.06), (-1.36, -0.24),
                                   (-1.02, -0.1), (-1.12, -0.42), (-0.74, -0.12), (-0.44, 0.1)],
                 palette="gear"),
        ],
        "hood": [
            shape("hair-back", "polygon", "hair-back", palette="gear", points=up(
                arc(-0.06, 0.04, 0.66, 0.64, 40, 250, 12) + [(-0.62, -0.9), (-0.1, -0.74),
                                                              (0.3, -0.45)])),
            shape("hair-front", "polygon", "hair-front", palette="gear", points=up(
                arc(-0.06, 0.04, 0.66, 0.64, 14, 214, 12) +
                arc(0.1, -0.1, 0.47, 0.3, 214, 14, 10))),
        ],
        "wrap": [
            head("helmet", arc(-0.03, 0.06, 0.55, 0.47, 196, -6, 12), palette="gear"),
            head("headgear-back", [(-0.46, 0.14), (-0.84, 0.02), (-1.14, -0.38), (-0.92, -0.34),
                                   (-0.8, -0.5), (-0.58, -0.12), (-0.44, -0.02)],
                 palette="gear"),
        ],
        "cap": [
            head("helmet", arc(0.0, 0.12, 0.54, 0.44, 182, -2, 12) +
                 [(0.98, 0.08), (0.94, 0.0), (0.36, 0.04), (-0.52, 0.07)], palette="gear"),
        ],
        "cap-super": [],
        "beret": [
            head("helmet", [(-0.6, 0.2), (-0.5, 0.44), (-0.12, 0.62), (0.36, 0.6), (0.66, 0.44),
                            (0.6, 0.3), (0.3, 0.3), (-0.2, 0.22)], palette="gear"),
            shape("helmet-trim", "ellipse", width=0.16, height=0.18,
                  **dict(zip(("x", "y"), up([(0.3, 0.44 + HEAD_CENTRE)])[0])), palette="accent"),
        ],
        "beanie": [
            head("helmet", arc(0.0, 0.1, 0.56, 0.52, 192, -12, 12), palette="gear"),
            head("helmet-trim", [(-0.57, -0.01), (0.56, 0.02), (0.55, 0.17), (-0.56, 0.14)],
                 palette="cloth2"),
            shape("headgear-back", "ellipse", width=0.36, height=0.34,
                  **dict(zip(("x", "y"), up([(-0.12, 0.66 + HEAD_CENTRE)])[0])), palette="gear"),
        ],
        "conehat": [
            head("helmet", [(-1.1, 0.18), (-0.2, 0.62), (0.06, 0.8), (0.32, 0.62), (1.12, 0.26),
                            (1.06, 0.16), (0.2, 0.3), (-1.04, 0.1)], palette="gear"),
            head("helmet-trim", [(-0.5, 0.22), (0.52, 0.28), (0.5, 0.37), (-0.48, 0.32)],
                 palette="cloth2"),
        ],
        "conehat-super": [],
        "goggles": [
            head("helmet", [(-0.52, 0.12), (0.3, 0.2), (0.32, 0.34), (-0.5, 0.27)],
                 palette="cloth2"),
            shape("helmet-trim", "ellipse", width=0.3, height=0.26,
                  **dict(zip(("x", "y"), up([(0.42, 0.27 + HEAD_CENTRE)])[0])), color=LENS),
        ],
        "circlet": [
            head("helmet", [(-0.52, 0.15), (0.48, 0.23), (0.48, 0.3), (-0.52, 0.22)], color=GOLD),
            head("helmet-trim", [(0.46, 0.18), (0.55, 0.27), (0.46, 0.38), (0.37, 0.27)],
                 palette="accent"),
        ],
        "ribbon": [
            head("headgear-back", [(-0.38, 0.36), (-0.66, 0.72), (-0.9, 0.56), (-0.62, 0.32),
                                   (-0.98, 0.18), (-0.86, -0.06), (-0.56, 0.2), (-0.7, -0.5),
                                   (-0.5, -0.46), (-0.4, 0.18)], palette="gear"),
        ],
        # Face.
        "mask": [
            head("beard", [(-0.3, -0.1), (0.2, -0.07), (0.56, -0.08), (0.52, -0.26), (0.3, -0.46),
                           (-0.04, -0.53), (-0.3, -0.4)], palette="gear"),
        ],
        "beard": [
            head("beard", [(-0.28, -0.04), (-0.08, -0.2), (0.18, -0.16), (0.44, -0.1),
                           (0.56, -0.3), (0.42, -0.62), (0.12, -0.76), (-0.2, -0.56)],
                 palette="hair"),
        ],
        # Neck and shoulders.
        "scarf": [
            body("collar", [(-0.44, 0.78), (0.46, 0.82), (0.54, 1.12), (0.1, 1.2), (-0.46, 1.12)],
                 palette="accent"),
            body("cape", [(-0.3, 1.1), (-0.9, 1.02), (-1.5, 0.7), (-1.95, 0.8), (-1.45, 1.0),
                          (-1.8, 1.22), (-1.1, 1.24), (-0.4, 1.22)], palette="accent"),
        ],
        "collar": [
            body("collar", [(-0.46, 0.8), (0.3, 0.84), (0.4, 1.2), (0.16, 1.02), (-0.3, 1.08),
                            (-0.6, 1.34)], palette="gear"),
        ],
        "cape": [
            body("cape", [(0.05, 0.98), (-0.45, 1.0), (-0.82, 0.72), (-1.02, -0.3), (-1.28, -1.6),
                          (-1.5, -2.12), (-0.92, -2.0), (-0.56, -2.16), (-0.22, -1.9),
                          (-0.3, -0.5), (-0.1, 0.4)], palette="gear"),
        ],
        "mantle": [
            body("cape", [(0.12, 1.0), (-0.5, 1.04), (-0.88, 0.76), (-1.1, -0.12), (-0.78, -0.38),
                          (-0.46, -0.22), (-0.24, 0.3)], palette="gear"),
            body("collar", [(-0.46, 0.8), (0.36, 0.84), (0.46, 1.06), (-0.5, 1.1)],
                 palette="gear"),
        ],
        "pack": [
            body("cape", [(-0.5, 0.86), (-1.12, 0.8), (-1.2, 0.5), (-1.18, -0.24), (-1.04, -0.36),
                          (-0.5, -0.3)], palette="gear"),
        ],
        # Body.
        "bare": [shape("undershirt", "polygon", points=up([(0, 0), (0.1, 0), (0, 0.1)]),
                       color=CLEAR),
                 shape("emblem", "ellipse", width=0.1, height=0.1, color=CLEAR)] +
                [shape(f"{s}-sleeve", "capsule", width=0.2, height=0.1, color=CLEAR)
                 for s in both],
        "vest": [
            body("armour", [(-0.82, 0.6), (-0.6, -0.14), (0.3, -0.14), (0.18, 0.42), (0.36, 0.94),
                            (-0.52, 0.98)], palette="gear"),
        ],
        "overalls": [
            body("armour", [(0.04, -0.14), (0.64, -0.14), (0.72, 0.48), (0.46, 0.6), (0.22, 0.98),
                            (0.02, 0.95), (0.16, 0.52)], palette="gear"),
        ],
        "bandolier": [
            body("armour", [(-0.5, 0.94), (-0.22, 0.98), (0.76, 0.08), (0.66, -0.12),
                            (0.46, -0.1)], palette="gear"),
            body("belt-tail", [(0.16, 0.46), (0.64, 0.46), (0.66, 0.0), (0.18, 0.0)],
                 palette="gear"),
        ],
        "sash": [
            shape("belt", "box", width=0.36, height=1.2, x=0.5, palette="gear"),
            body("belt-tail", [(-0.34, 0.66), (-0.62, 0.58), (-1.02, 0.0), (-1.16, -0.52),
                               (-0.9, -0.42), (-0.76, -0.06), (-0.46, 0.32)], palette="gear"),
        ],
        "tabard": [
            body("front-flap", [(0.14, 0.52), (0.62, 0.52), (0.64, -1.2), (0.4, -1.36),
                                (0.16, -1.2)], palette="gear"),
        ],
        "robe": [
            body("tail-back", [(-0.48, 0.52), (-0.78, -0.5), (-0.9, -1.46), (-0.1, -1.52),
                               (0.1, 0.0)], palette="gear"),
            body("front-flap", [(0.18, 0.52), (0.64, 0.48), (0.84, -1.4), (0.22, -1.5)],
                 palette="gear"),
        ],
        "skirt": [
            body("tail-back", [(-0.62, 0.48), (0.0, 0.48), (0.0, -0.52), (-0.32, -0.62),
                               (-0.6, -0.46), (-0.9, -0.56)], palette="gear"),
            body("front-flap", [(-0.08, 0.48), (0.62, 0.48), (0.86, -0.56), (0.52, -0.46),
                                (0.3, -0.62), (0.04, -0.46)], palette="gear"),
        ],
        "coat": [
            body("tail-back", [(-0.42, 0.56), (-0.62, 0.0), (-0.98, -1.3), (-1.14, -1.92),
                               (-0.62, -1.76), (-0.26, -1.86), (-0.1, -0.8), (0.2, 0.3)],
                 palette="gear"),
            body("front-flap", [(0.34, 0.52), (0.64, 0.46), (0.74, -0.5), (0.88, -1.62),
                                (0.52, -1.76), (0.36, -0.6)], palette="gear"),
        ],
        "jacket": [
            body("tail-back", [(-0.46, 0.56), (-0.74, -0.34), (-0.5, -0.52), (-0.2, -0.4),
                               (0.0, 0.2)], palette="gear"),
        ],
        # Arms and legs.
        "pads": [shape(f"{s}-pad", "polygon", palette="gear", points=[
            (-0.34, -0.36), (0.1, -0.44), (0.48, -0.32), (0.56, 0.0), (0.48, 0.32), (0.1, 0.44),
            (-0.34, 0.38), (-0.44, 0.0)]) for s in both],
        "gloves": [a for s in both for a in (
            shape(f"{s}-hand", "ellipse", width=0.56, height=0.5, x=0.19, palette="gear"),
            shape(f"{s}-band", "box", width=0.34, height=0.5, x=0.8, palette="gear"))] +
            [shape("L-hand-shade", "ellipse", width=0.56, height=0.5, x=0.19, color=rig.SHADE)],
        "wraps": [shape(f"{s}-band", "box", width=0.62, height=0.46, x=0.6, palette="cloth2")
                  for s in both],
        "boots": [a for s in both for a in (
            shape(f"{s}-boot", "capsule", width=1.02, height=0.62, x=0.84, palette="gear"),
            shape(f"{s}-foot", "polygon", palette="gear", points=[
                (-0.26, 0.2), (0.12, 0.24), (0.5, 0.04), (0.7, -0.16), (0.66, -0.32),
                (-0.28, -0.32)]))],
        "sandals": [a for s in both for a in (
            shape(f"{s}-boot", "box", width=0.16, height=0.54, x=1.18, palette="cloth2"),
            shape(f"{s}-foot", "polygon", palette="skin", points=[
                (-0.22, 0.16), (0.12, 0.2), (0.46, 0.02), (0.64, -0.16), (0.6, -0.3),
                (-0.24, -0.3)]))],
    }
    return parts


def skins(rig):
    out = []
    for name, scales in BUILDS.items():
        out.append({"name": f"build-{name}", "scales": [
            {"bone": bone, **({"x": along} if along != 1 else {}), "y": across}
            for bone, along, across in scales]})
    for name, attachments in gear(rig).items():
        out.append({"name": f"gear-{name}", "attachments": attachments})
    return out
