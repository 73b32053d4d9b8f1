#!/usr/bin/env python3
"""The looks of the game's scenes: the mesh and colour every wall, floor, door, prop, trap, fire,
character and enemy draws with, the pieces that only show (ceilings, lintels, open doors, windows,
lamp bulbs, the ground round the house), and the fog and the colour of the lights.

The scene generators build what plays and call in here last, on the finished documents:
- dress_level_scene(scene, room, wall, door, wall_height): the level scene (data/scenes/Gameplay.json)
- character(template, name) and enemy(template, name): the character and enemy templates
- dress_menu(scene): the main menu's room and its three character models

A look is a MeshRenderer: on the object itself when one mesh says it (a wall takes its collider's
size), on child objects of its own when it takes several (a figure, a chair). Nothing added here
collides or behaves, so the game plays as it did without it; what it changes beyond meshes is the
colour, reach and cone of the existing lights.
"""

import math
import re

# --- colours ---------------------------------------------------------------------------------------

WALLPAPER = [(0.46, 0.40, 0.31), (0.35, 0.41, 0.36), (0.43, 0.35, 0.37), (0.38, 0.38, 0.44)]
WAINSCOT = (0.22, 0.14, 0.08)
FLOORBOARDS = (0.30, 0.20, 0.12)
CEILING = (0.30, 0.29, 0.27)
DARK_WOOD = (0.17, 0.10, 0.05)
DOOR_WOOD = (0.34, 0.21, 0.11)
BRASS = (0.62, 0.48, 0.20)
IRON = (0.16, 0.16, 0.17)
STEEL = (0.72, 0.72, 0.76)
RUG = (0.36, 0.07, 0.07)
GROUND = (0.07, 0.08, 0.05)
PORCH = (0.27, 0.21, 0.15)
CRATE = (0.42, 0.29, 0.14)
MOON_GLASS = (0.05, 0.07, 0.10)
MOON_GLOW = (0.07, 0.11, 0.20)
LAMP_LIGHT = (1.0, 0.78, 0.50)
PORCH_LIGHT = (1.0, 0.86, 0.62)
MOONLIGHT = (0.55, 0.65, 1.0)
EMBER = (1.0, 0.32, 0.04)
FLAME = (1.0, 0.62, 0.15)
SKIN = (0.86, 0.66, 0.52)
FOG = (0.015, 0.017, 0.028)

# --- textures (light grey pictures written by tools/make_images.py; a mesh's colour tints them) -----

PAPER_TEXTURE = "images/wallpaper.png"
WOOD_TEXTURE = "images/wood.png"

# The level's fog: the lamp-lit rooms ahead fade out over about three rooms, so that the far clips of
# the quality choice (10 to 35 units) still cut off something a player sees.
FOG_START, FOG_END = 5.0, 30.0


def _n(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def _vec(values):
    return [_n(v) for v in values]


def _rgba(colour):
    return _vec(tuple(colour)[:3]) + [1]


def mesh(shape, colour, size=None, center=None, emissive=None, texture=None):
    """A MeshRenderer component: `size` and `center` in the object's own units; `texture` the path of
    a picture under data/ that the colour tints."""
    m = {"type": "MeshRenderer", "shape": shape}
    if size is not None:
        m["size"] = _vec(size)
    if center is not None and any(abs(c) > 1e-9 for c in center):
        m["center"] = _vec(center)
    m["color"] = _rgba(colour)
    if emissive is not None:
        m["emissive"] = _rgba(emissive)
    if texture is not None:
        m["texture"] = texture
    return m


def part(name, shape, colour, at, size, emissive=None, yaw=0.0, children=None, texture=None):
    """A child object that only shows: a mesh `size` big with its middle at `at`."""
    o = {"name": name, "position": _vec(at)}
    if abs(yaw) > 1e-9:
        o["rotation"] = [0, _n(yaw), 0]
    o["components"] = [mesh(shape, colour, size, emissive=emissive, texture=texture)]
    if children:
        o["children"] = children
    return o


def group(name, at=(0, 0, 0), yaw=0.0, children=None, components=None):
    """A plain object that places the parts under it."""
    o = {"name": name, "position": _vec(at)}
    if abs(yaw) > 1e-9:
        o["rotation"] = [0, _n(yaw), 0]
    if components:
        o["components"] = components
    o["children"] = children or []
    return o


def look_on(o, component):
    o.setdefault("components", []).append(component)


def add_children(o, children):
    o.setdefault("children", []).extend(children)


def component(o, kind):
    return next((c for c in o.get("components", []) if c.get("type") == kind), None)


def child(o, name):
    return next((c for c in o.get("children", []) if c["name"] == name), None)


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k)


def _yaw(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def _solid_box(o, colour, texture=None):
    """A box mesh the size of the object's solid box collider."""
    box = component(o, "BoxCollider")
    look_on(o, mesh("Box", colour, box["size"], box.get("center"), texture=texture))
    return box["size"]


# --- figures ---------------------------------------------------------------------------------------
#
# A figure stands on its object's origin and faces +z, as the characters and the enemies move.

CHARACTER_LOOKS = {
    # height, top, legs, hair, extra
    "Boy": {"height": 1.45, "top": (0.16, 0.30, 0.62), "legs": (0.12, 0.14, 0.26), "hair": (0.30, 0.18, 0.08)},
    "Girl": {"height": 1.45, "top": (0.66, 0.12, 0.16), "legs": (0.85, 0.80, 0.75), "hair": (0.14, 0.07, 0.04),
             "dress": True},
    "Grandpa": {"height": 1.70, "top": (0.42, 0.31, 0.20), "legs": (0.33, 0.33, 0.35), "hair": (0.88, 0.88, 0.86),
                "cane": True},
}


def character_parts(kind, glow=None):
    """The parts of a character model: `glow` lights them up (the invincible look)."""
    spec = CHARACTER_LOOKS[kind]
    s = spec["height"] / 1.45

    def p(name, shape, colour, at, size):
        return part(name, shape, colour, [a * s for a in at], [v * s for v in size], emissive=glow)

    parts = [
        p("LegLeft", "Capsule", spec["legs"], (-0.085, 0.33, 0), (0.15, 0.33, 0.15)),
        p("LegRight", "Capsule", spec["legs"], (0.085, 0.33, 0), (0.15, 0.33, 0.15)),
        p("Body", "Capsule", spec["top"], (0, 0.88, 0), (0.38, 0.27, 0.25)),
        p("ArmLeft", "Capsule", spec["top"], (-0.245, 0.86, 0), (0.1, 0.27, 0.1)),
        p("ArmRight", "Capsule", spec["top"], (0.245, 0.86, 0), (0.1, 0.27, 0.1)),
        p("Head", "Sphere", SKIN, (0, 1.29, 0), (0.27, 0.28, 0.27)),
        p("Hair", "Sphere", spec["hair"], (0, 1.32, -0.03), (0.29, 0.26, 0.27)),
        p("EyeLeft", "Sphere", (0.05, 0.04, 0.04), (-0.055, 1.3, 0.125), (0.04, 0.04, 0.03)),
        p("EyeRight", "Sphere", (0.05, 0.04, 0.04), (0.055, 1.3, 0.125), (0.04, 0.04, 0.03)),
    ]
    if spec.get("dress"):
        parts.append(p("Skirt", "Capsule", spec["top"], (0, 0.62, 0), (0.46, 0.23, 0.34)))
        parts.append(p("LongHair", "Box", spec["hair"], (0, 1.12, -0.1), (0.28, 0.36, 0.07)))
    if spec.get("cane"):
        parts.append(p("Moustache", "Box", spec["hair"], (0, 1.24, 0.13), (0.12, 0.03, 0.03)))
        parts.append(p("Cane", "Box", DARK_WOOD, (0.34, 0.4, 0.08), (0.03, 0.8, 0.03)))
    return parts


ENEMY_LOOKS = {
    # The walker: a tall pale-faced man in a long black coat with a cleaver; the runner: a lean one
    # in a sack mask and a blood-red coat. Both have eyes that glow in the dark.
    "EnemyWalker": {"coat": (0.07, 0.06, 0.06), "face": (0.62, 0.62, 0.56), "eyes": (1.0, 0.06, 0.02)},
    "EnemyRunner": {"coat": (0.30, 0.05, 0.04), "face": (0.46, 0.38, 0.24), "eyes": (1.0, 0.55, 0.05)},
}


def enemy_parts(kind):
    spec = ENEMY_LOOKS[kind]
    coat, face, eyes = spec["coat"], spec["face"], spec["eyes"]
    return [
        part("LegLeft", "Capsule", coat, (-0.12, 0.46, 0), (0.18, 0.46, 0.18)),
        part("LegRight", "Capsule", coat, (0.12, 0.46, 0), (0.18, 0.46, 0.18)),
        part("Coat", "Capsule", coat, (0, 1.12, 0), (0.58, 0.52, 0.38)),
        part("Shoulders", "Sphere", coat, (0, 1.55, 0), (0.74, 0.22, 0.36)),
        part("ArmLeft", "Capsule", coat, (-0.38, 1.14, 0.04), (0.14, 0.41, 0.14)),
        part("ArmRight", "Capsule", coat, (0.38, 1.14, 0.08), (0.14, 0.41, 0.14)),
        part("HandLeft", "Sphere", face, (-0.38, 0.68, 0.04), (0.12, 0.14, 0.12)),
        part("HandRight", "Sphere", face, (0.38, 0.7, 0.1), (0.12, 0.14, 0.12)),
        part("Blade", "Box", STEEL, (0.38, 0.48, 0.2), (0.03, 0.34, 0.14)),
        part("Head", "Sphere", face, (0, 1.84, 0.02), (0.3, 0.34, 0.3)),
        part("EyeLeft", "Sphere", eyes, (-0.07, 1.88, 0.15), (0.07, 0.05, 0.04), emissive=eyes),
        part("EyeRight", "Sphere", eyes, (0.07, 1.88, 0.15), (0.07, 0.05, 0.04), emissive=eyes),
        part("Mouth", "Box", (0.03, 0.0, 0.0), (0, 1.74, 0.15), (0.12, 0.04, 0.03)),
    ]


def ghost_parts():
    """The figure that darts across a room: a pale robed girl, her hair over her face."""
    robe, glow, hair = (0.72, 0.74, 0.78), (0.10, 0.11, 0.14), (0.03, 0.03, 0.03)
    return [
        part("Robe", "Capsule", robe, (0, 0.72, 0), (0.46, 0.66, 0.34), emissive=glow),
        part("Head", "Sphere", robe, (0, 1.5, 0), (0.26, 0.28, 0.26), emissive=glow),
        part("Hair", "Box", hair, (0, 1.4, 0.05), (0.3, 0.5, 0.24)),
    ]


# The layer of a character's own body: the camera at its eyes leaves it out, so the head and body
# never block the view; every other camera (the cutscenes', the menu's) shows it.
OWN_BODY_LAYER = 8


def eye_height(template_name):
    """How high a character's eyes are above where it stands."""
    spec = CHARACTER_LOOKS[template_name[len("Player"):]]
    return _n(1.3 * spec["height"] / 1.45)


def _on_layer(parts, layer):
    for p in parts:
        p["layer"] = layer
        _on_layer(p.get("children", []), layer)
    return parts


def character(template, name):
    """A character template (PlayerBoy, ...) with its normal and its invincible look."""
    kind = name[len("Player"):]
    root = template["object"]
    # The window shows the eye camera, the one the touch controls steer by, over the front one.
    rig = child(root, "CameraRig")
    component(child(rig, "FrontCamera"), "Camera")["depth"] = -1
    add_children(child(root, "SimpleMesh"), _on_layer(character_parts(kind), OWN_BODY_LAYER))
    add_children(child(root, "InvincibleMesh"),
                 _on_layer(character_parts(kind, glow=(0.45, 0.36, 0.08)), OWN_BODY_LAYER))
    return template


def enemy(template, name):
    add_children(template["object"], [group("Look", children=enemy_parts(name))])
    return template


# --- the level's houses ----------------------------------------------------------------------------

SIDES = {"East": (1, 0), "West": (-1, 0), "North": (0, 1), "South": (0, -1)}


class House:
    """The measures of the level's rooms, as the level generator builds them."""

    def __init__(self, room, wall, door, wall_height):
        self.room, self.wall, self.door, self.height = room, wall, door, wall_height

    def side_centre(self, d):
        half = self.room / 2 - self.wall / 2
        return (d[0] * half, 0.0, d[1] * half)

    def along(self, d):
        """The unit vector along the wall on side `d`."""
        return (abs(d[1]), 0.0, abs(d[0]))

    def wall_size(self, d, length, height, thickness):
        return (length, height, thickness) if d[1] else (thickness, height, length)

    def doorway(self, d, index, inward, door_leaf):
        """Lintel and frame of the doorway on side `d` and, when `door_leaf` says to which side of
        the doorway it is hinged (+1 or -1 along the wall), its door standing open towards `inward`."""
        c, a, h, t = self.side_centre(d), self.along(d), self.height, self.wall
        top = 2.2
        parts = [
            part("Lintel", "Box", WALLPAPER[index % len(WALLPAPER)], _add(c, (0, (top + h) / 2, 0)),
                 self.wall_size(d, self.door, h - top, t)),
            part("FrameTop", "Box", DARK_WOOD, _add(c, (0, top + 0.05, 0)),
                 self.wall_size(d, self.door + 0.2, 0.1, t + 0.06)),
        ]
        for label, sign in (("FrameLeft", -1), ("FrameRight", 1)):
            parts.append(part(label, "Box", DARK_WOOD, _add(_add(c, a, sign * (self.door / 2 + 0.02)), (0, top / 2, 0)),
                              self.wall_size(d, 0.1, top, t + 0.06)))
        if door_leaf:
            width = self.door - 0.12
            hinge = _add(_add(c, a, door_leaf * (self.door / 2 - 0.06)), inward, t / 2 + 0.04)
            hinge = _add(hinge, a, -door_leaf * 0.025)
            yaw = _yaw((0, 0, 0), inward)
            parts.append(group("Door", hinge, yaw, children=[
                part("Leaf", "Box", DOOR_WOOD, (0, 1.07, width / 2), (0.05, 2.14, width), texture=WOOD_TEXTURE),
                part("PanelUpper", "Box", DARK_WOOD, (0, 1.55, width / 2), (0.07, 0.6, width - 0.3)),
                part("PanelLower", "Box", DARK_WOOD, (0, 0.55, width / 2), (0.07, 0.6, width - 0.3)),
                part("Knob", "Sphere", BRASS, (0, 1.0, width - 0.12), (0.14, 0.07, 0.07)),
            ]))
        return parts

    def window(self, d):
        """A moonlit window in the full wall on side `d`, its parts placed from the wall's middle."""
        t, h = self.wall, self.height
        y = 1.65 - h / 2
        return [
            part("WindowPane", "Box", MOON_GLASS, (0, y, 0), self.wall_size(d, 1.2, 1.1, t + 0.02), emissive=MOON_GLOW),
            part("WindowBarUp", "Box", DARK_WOOD, (0, y, 0), self.wall_size(d, 0.07, 1.1, t + 0.05)),
            part("WindowBarAcross", "Box", DARK_WOOD, (0, y, 0), self.wall_size(d, 1.2, 0.07, t + 0.05)),
            part("WindowSill", "Box", DARK_WOOD, (0, y - 0.6, 0), self.wall_size(d, 1.4, 0.08, t + 0.16)),
            part("WindowHead", "Box", DARK_WOOD, (0, y + 0.6, 0), self.wall_size(d, 1.4, 0.1, t + 0.08)),
        ]

    def picture(self, d):
        """A dark portrait on the full wall on side `d` between two rooms."""
        t, h = self.wall, self.height
        y = 1.7 - h / 2
        return [
            part("PictureFrame", "Box", BRASS, (0, y, 0), self.wall_size(d, 0.75, 0.95, t + 0.04)),
            part("Portrait", "Box", (0.20, 0.15, 0.13), (0, y, 0), self.wall_size(d, 0.6, 0.8, t + 0.06)),
            part("PortraitFace", "Sphere", (0.45, 0.38, 0.32), (0, y + 0.1, 0), self.wall_size(d, 0.22, 0.28, t + 0.08)),
        ]


def dress_room(house, room, index, cells, here, entry, exit_dir, hinge):
    """Floor, walls, ceiling, doorways and windows of one room; `entry` and `exit_dir` are the sides
    of its doorways (entry None for the first room); `hinge` places the exit's door."""
    h, t = house.height, house.wall
    paper = WALLPAPER[index % len(WALLPAPER)]
    sides = {}
    for o in room.get("children", []):
        if o["name"] == "Floor":
            _solid_box(o, FLOORBOARDS, WOOD_TEXTURE)
            continue
        side = o["name"].rstrip("AB")
        if side not in SIDES or not component(o, "BoxCollider"):
            continue
        size = _solid_box(o, paper, PAPER_TEXTURE)
        d = SIDES[side]
        sides.setdefault(side, []).append(o)
        length = size[0] if d[1] else size[2]
        # A dark wooden panel along the wall's foot, on both its faces.
        add_children(o, [part("Wainscot", "Box", WAINSCOT, (0, 0.45 - h / 2, 0), house.wall_size(d, length, 0.9, t + 0.03))])
    extras = [part("Ceiling", "Box", CEILING, (0, h + 0.1, 0), (house.room, 0.2, house.room))]
    if index % 2 == 0:
        extras.append(part("Rug", "Plane", RUG, (0, 0.01, 0), (3.2, 1, 2.2)))
    for side, d in SIDES.items():
        pieces = sides.get(side, [])
        if len(pieces) == 2:
            leaf = hinge if d == exit_dir else None
            inward = (-d[0], 0, -d[1])
            # The front door opens out onto the porch, the others into their room.
            if d == exit_dir and index == len(cells) - 1:
                inward = (d[0], 0, d[1])
            extras += house.doorway(d, index, inward, leaf)
        elif len(pieces) == 1:
            neighbour = (here[0] + d[0], here[1] + d[1])
            add_children(pieces[0], house.picture(d) if neighbour in cells else house.window(d))
    add_children(room, extras)


def dress_lamps(house_node):
    for o in house_node.get("children", []):
        light = component(o, "Light")
        if not light:
            continue
        if light.get("kind") == "Spot":
            # The porch lantern: a wide cone down onto the porch and the front door.
            light.update({"color": _rgba(PORCH_LIGHT), "range": 7, "spotAngle": 110})
            look_on(o, mesh("Box", BRASS, (0.22, 0.22, 0.3), emissive=PORCH_LIGHT))
        else:
            light.update({"color": _rgba(LAMP_LIGHT), "range": 8})
            look_on(o, mesh("Sphere", LAMP_LIGHT, (0.16, 0.2, 0.16), emissive=LAMP_LIGHT))
            add_children(o, [
                part("Shade", "Sphere", (0.25, 0.16, 0.08), (0, 0.12, 0), (0.55, 0.2, 0.55), emissive=(0.22, 0.12, 0.04)),
                part("Cord", "Box", IRON, (0, 0.18, 0), (0.02, 0.2, 0.02)),
            ])


def porch_parts(house, porch, out):
    """Posts and a roof over the porch, from the porch's middle."""
    size = component(porch, "BoxCollider")["size"]
    deep = size[0] if out[0] else size[2]
    wide = size[2] if out[0] else size[0]
    side = (-out[2], 0, out[0])
    h = house.height
    parts = [part("Roof", "Box", DARK_WOOD, (0, h - 0.05 + 0.1, 0), (size[0], 0.12, size[2]))]
    for label, sign in (("PostLeft", -1), ("PostRight", 1)):
        at = _add(_add((0, h / 2 + 0.1, 0), out, deep / 2 - 0.15), side, sign * (wide / 2 - 0.15))
        parts.append(part(label, "Box", DARK_WOOD, at, (0.15, h, 0.15)))
    return parts


def dress_hurdles(hurdles):
    for o in hurdles.get("children", []):
        name = o["name"]
        if name.startswith("Crate"):
            size = _solid_box(o, CRATE, WOOD_TEXTURE)
            add_children(o, [part("Band", "Box", DARK_WOOD, (0, 0, 0), (size[0] + 0.02, 0.12, size[2] + 0.02))])
        elif name.startswith("Trap"):
            # A rusty plate of steel spikes, a dark stain round it.
            look_on(o, mesh("Box", (0.24, 0.10, 0.07), (1.3, 0.04, 1.3), (0, 0.02, 0)))
            spikes = child(o, "Spikes")
            add_children(spikes, [part("Spike%d" % (i * 3 + j), "Box", STEEL, ((i - 1) * 0.4, 0.16, (j - 1) * 0.4),
                                       (0.07, 0.32, 0.07), emissive=(0.06, 0.02, 0.02))
                                  for i in range(3) for j in range(3)])
            add_children(o, [part("Stain", "Plane", (0.18, 0.02, 0.02), (0, 0.005, 0), (1.9, 1, 1.9))])
        elif name.startswith("Fire"):
            # An iron brazier of glowing coals with small flames; the flare-ups are its effects.
            add_children(o, [
                part("Brazier", "Sphere", IRON, (0, 0.2, 0), (0.9, 0.4, 0.9)),
                part("Stand", "Box", IRON, (0, 0.05, 0), (0.5, 0.1, 0.5)),
                part("Coals", "Sphere", EMBER, (0, 0.38, 0), (0.7, 0.12, 0.7), emissive=EMBER),
                part("FlameA", "Capsule", FLAME, (-0.12, 0.55, 0.05), (0.16, 0.12, 0.16), emissive=FLAME),
                part("FlameB", "Capsule", FLAME, (0.12, 0.52, -0.06), (0.13, 0.1, 0.13), emissive=FLAME),
                group("Glow", (0, 0.8, 0), components=[
                    {"type": "Light", "kind": "Point", "intensity": 1.5, "range": 2.8, "color": _rgba(EMBER)}]),
            ])


def rocking_chair_parts():
    wood = (0.36, 0.22, 0.12)
    parts = [
        part("Seat", "Box", wood, (0, 0.5, 0), (0.6, 0.07, 0.55)),
        part("Back", "Box", wood, (0, 0.98, -0.27), (0.6, 0.9, 0.06)),
        part("Cushion", "Box", (0.40, 0.12, 0.10), (0, 0.56, 0.02), (0.5, 0.06, 0.45)),
    ]
    for label, x in (("Left", -0.28), ("Right", 0.28)):
        parts += [
            part("Rocker" + label, "Box", DARK_WOOD, (x, 0.04, 0), (0.05, 0.06, 0.95)),
            part("LegFront" + label, "Box", wood, (x, 0.27, 0.22), (0.05, 0.46, 0.05)),
            part("LegBack" + label, "Box", wood, (x, 0.27, -0.22), (0.05, 0.46, 0.05)),
            part("Arm" + label, "Box", wood, (x, 0.75, 0), (0.06, 0.05, 0.55)),
        ]
    return parts


def hanging_doll_parts(height):
    cloth, pale = (0.70, 0.64, 0.52), (0.82, 0.74, 0.64)
    return [
        part("Rope", "Box", (0.45, 0.38, 0.25), (0, height - 0.45, 0), (0.02, 0.9, 0.02)),
        part("Head", "Sphere", pale, (0, height - 1.0, 0), (0.26, 0.28, 0.26)),
        part("EyeLeft", "Sphere", (0.02, 0.02, 0.02), (-0.05, height - 0.98, 0.12), (0.05, 0.05, 0.03)),
        part("EyeRight", "Sphere", (0.02, 0.02, 0.02), (0.05, height - 0.98, 0.12), (0.05, 0.05, 0.03)),
        part("Dress", "Capsule", cloth, (0, height - 1.38, 0), (0.32, 0.26, 0.24)),
        part("ArmLeft", "Capsule", pale, (-0.2, height - 1.38, 0), (0.07, 0.14, 0.07)),
        part("ArmRight", "Capsule", pale, (0.2, height - 1.38, 0), (0.07, 0.14, 0.07)),
        part("LegLeft", "Capsule", pale, (-0.07, height - 1.78, 0), (0.08, 0.14, 0.08)),
        part("LegRight", "Capsule", pale, (0.07, height - 1.78, 0), (0.08, 0.14, 0.08)),
    ]


def wardrobe_parts():
    wood = (0.26, 0.16, 0.09)
    return [
        part("Body", "Box", wood, (0, 1.1, 0), (1.2, 2.2, 0.6)),
        part("Crown", "Box", DARK_WOOD, (0, 2.25, 0), (1.3, 0.1, 0.66)),
        part("Gap", "Box", (0.02, 0.01, 0.01), (0, 1.1, 0.3), (0.03, 1.9, 0.02)),
        part("KnobLeft", "Sphere", BRASS, (-0.08, 1.1, 0.32), (0.06, 0.06, 0.05)),
        part("KnobRight", "Sphere", BRASS, (0.08, 1.1, 0.32), (0.06, 0.06, 0.05)),
    ]


def chandelier_parts():
    flame = [part("Flame", "Sphere", FLAME, (0, 0.1, 0), (0.05, 0.08, 0.05), emissive=FLAME)]
    parts = [
        part("Ring", "Sphere", BRASS, (0, 0.3, 0), (0.9, 0.07, 0.9)),
        part("Stem", "Box", BRASS, (0, 0.45, 0), (0.05, 0.35, 0.05)),
        part("Chain", "Box", IRON, (0, 0.75, 0), (0.03, 0.3, 0.03)),
    ]
    for i in range(4):
        a = math.radians(90 * i + 45)
        parts.append(part("Candle%d" % i, "Box", (0.9, 0.88, 0.8), (0.36 * math.cos(a), 0.38, 0.36 * math.sin(a)),
                          (0.05, 0.12, 0.05), children=flame))
    return parts


def dress_scares(scares, house):
    """The props the scares set moving or show, turned to face the path they stand beside."""
    volumes = {o["name"]: o for o in scares.get("children", [])}
    looks = {
        "RockingChair": rocking_chair_parts,
        "HangingDoll": lambda: hanging_doll_parts(house.height),
        "Wardrobe": wardrobe_parts,
        "Figure": ghost_parts,
    }
    for o in scares.get("children", []):
        # A scare's objects are named after its volume: Scare2Wardrobe beside the volume Scare2.
        found = re.fullmatch(r"(Scare\d+)(\w+)", o["name"])
        if not found or found.group(1) not in volumes:
            continue
        kind = found.group(2)
        if kind == "Chandelier":
            add_children(o, chandelier_parts())
        elif kind in looks:
            yaw = _yaw(o["position"], volumes[found.group(1)]["position"])
            add_children(o, [group("Look", yaw=yaw, children=looks[kind]())])


def dress_level(level, house):
    node = child(level, "House")
    rooms = [o for o in node["children"] if o["name"].startswith("Room")]
    cells = [(round(o["position"][0] / house.room), round(o["position"][2] / house.room)) for o in rooms]
    porch = child(node, "Porch")
    last = rooms[-1]["position"]
    out = tuple(int(math.copysign(1, porch["position"][i] - last[i])) if abs(porch["position"][i] - last[i]) > 1
                else 0 for i in (0, 2))
    for i, (room, here) in enumerate(zip(rooms, cells)):
        exit_dir = (cells[i + 1][0] - here[0], cells[i + 1][1] - here[1]) if i + 1 < len(cells) else out
        entry = (cells[i - 1][0] - here[0], cells[i - 1][1] - here[1]) if i > 0 else None
        # The doors hinge on the side of the doorway to the right of the way on, the front door so
        # away from the end cutscene's camera, which looks back at it from the porch's left.
        a = house.along(exit_dir)
        hinge = -1 if exit_dir[0] * a[2] - exit_dir[1] * a[0] > 0 else 1
        dress_room(house, room, i, set(cells), here, entry, exit_dir, hinge)
    _solid_box(porch, PORCH)
    add_children(porch, porch_parts(house, porch, (out[0], 0, out[1])))
    dress_lamps(node)

    # The ground round the house, below its floors.
    xs = [c[0] * house.room for c in cells] + [porch["position"][0]]
    zs = [c[1] * house.room for c in cells] + [porch["position"][2]]
    margin = 14.0
    centre = ((min(xs) + max(xs)) / 2, -0.05, (min(zs) + max(zs)) / 2)
    add_children(node, [part("Ground", "Plane", GROUND, centre,
                             (max(xs) - min(xs) + 2 * margin, 1, max(zs) - min(zs) + 2 * margin))])

    dress_hurdles(child(level, "Hurdles"))
    dress_scares(child(level, "Scares"), house)


def dress_cutscenes(scene, characters):
    """The fail cutscene's and the story intro's models, and the intro's ground and street lamp."""
    fail = child({"children": scene["objects"]}, "FailCutscene")
    for o in fail["children"]:
        if o["name"].startswith("Enemy"):
            kind = ["EnemyWalker", "EnemyRunner"][int(o["name"][len("Enemy"):])]
            add_children(o, [group("Look", children=enemy_parts(kind))])
        elif o["name"].startswith("Player"):
            kind = characters[int(o["name"][len("Player"):])][len("Player"):]
            add_children(o, [group("Look", children=character_parts(kind))])
    intro = child({"children": scene["objects"]}, "StoryIntro")
    _solid_box(child(intro, "Ground"), (0.15, 0.16, 0.11))
    add_children(child(intro, "Character"), [group("Look", children=character_parts("Boy"))])
    add_children(child(intro, "Enemy"), [group("Look", children=enemy_parts("EnemyWalker"))])
    add_children(intro, [
        group("StreetLamp", (-2.5, 0, 1.5), children=[
            part("Post", "Box", IRON, (0, 1.6, 0), (0.12, 3.2, 0.12)),
            part("Lantern", "Box", PORCH_LIGHT, (0, 3.3, 0), (0.3, 0.35, 0.3), emissive=PORCH_LIGHT),
            group("Light", (0, 3.0, 0), components=[
                {"type": "Light", "kind": "Point", "intensity": 2.5, "range": 14, "color": _rgba(PORCH_LIGHT)}]),
        ]),
        group("Fence", (0, 0, 7), children=[
            part("Rail", "Box", DARK_WOOD, (0, 0.8, 0), (12, 0.1, 0.08)),
            part("RailLow", "Box", DARK_WOOD, (0, 0.35, 0), (12, 0.1, 0.08)),
        ] + [part("Picket%d" % i, "Box", DARK_WOOD, (-5.5 + i, 0.55, 0), (0.1, 1.1, 0.1)) for i in range(12)]),
    ])


def scene_atmosphere():
    """The level scene's own objects: its fog and a faint moonlight over every level."""
    return [
        {"name": "Fog", "components": [{"type": "Fog", "color": _rgba(FOG), "start": FOG_START, "end": FOG_END}]},
        {"name": "Moonlight", "rotation": [50, 30, 0], "components": [
            {"type": "Light", "kind": "Directional", "intensity": 0.18, "color": _rgba(MOONLIGHT)}]},
    ]


def dress_level_scene(scene, room, wall, door, wall_height, characters):
    house = House(room, wall, door, wall_height)
    for o in scene["objects"]:
        if o["name"].startswith("Level") and child(o, "House"):
            dress_level(o, house)
    dress_cutscenes(scene, characters)
    # The canvas's overlay camera shows the level only while no other camera is live.
    component(child({"children": scene["objects"]}, "OverlayCamera"), "Camera")["depth"] = -1
    scene["objects"][1:1] = scene_atmosphere()
    return scene


# --- the main menu's room --------------------------------------------------------------------------

def dress_menu(scene):
    """The menu's room: a parlour lit by a hanging lamp, moonlight at its window and a candle, with
    the three character models turned to the camera."""
    env = child({"children": scene["objects"]}, "Enviroment")
    room = child(env, "Room")
    _solid_box(child(room, "Floor"), FLOORBOARDS, WOOD_TEXTURE)
    back = child(room, "BackWall")
    _solid_box(back, WALLPAPER[2], PAPER_TEXTURE)
    add_children(back, [
        part("Wainscot", "Box", WAINSCOT, (0, -1.05, -0.02), (8, 0.9, 0.22)),
        part("WindowPane", "Box", MOON_GLASS, (-2.2, 0.3, 0), (1.3, 1.2, 0.22), emissive=MOON_GLOW),
        part("WindowBarUp", "Box", DARK_WOOD, (-2.2, 0.3, -0.01), (0.07, 1.2, 0.24)),
        part("WindowBarAcross", "Box", DARK_WOOD, (-2.2, 0.3, -0.01), (1.3, 0.07, 0.24)),
        part("WindowSill", "Box", DARK_WOOD, (-2.2, -0.34, -0.06), (1.5, 0.08, 0.34)),
        part("PictureFrame", "Box", BRASS, (2.2, 0.4, -0.03), (0.8, 1.0, 0.24)),
        part("Portrait", "Box", (0.20, 0.15, 0.13), (2.2, 0.4, -0.04), (0.64, 0.84, 0.24)),
        part("PortraitFace", "Sphere", (0.45, 0.38, 0.32), (2.2, 0.5, -0.12), (0.24, 0.3, 0.1)),
    ])
    add_children(room, [
        part("WallLeft", "Box", WALLPAPER[0], (-4.1, 1.5, 0), (0.2, 3, 8.4), texture=PAPER_TEXTURE),
        part("WallRight", "Box", WALLPAPER[0], (4.1, 1.5, 0), (0.2, 3, 8.4), texture=PAPER_TEXTURE),
        part("Ceiling", "Box", CEILING, (0, 3.1, 0), (8.4, 0.2, 8.4)),
        part("Rug", "Plane", RUG, (0, 0.01, 0.6), (3.4, 1, 2.4)),
        group("Door", (4.0, 0, 1.8), children=[
            part("Leaf", "Box", DOOR_WOOD, (0, 1.07, 0), (0.06, 2.14, 1.0), texture=WOOD_TEXTURE),
            part("Frame", "Box", DARK_WOOD, (0.01, 1.12, 0), (0.06, 2.3, 1.2)),
            part("Knob", "Sphere", BRASS, (-0.05, 1.0, -0.38), (0.07, 0.07, 0.07)),
        ]),
        group("Armchair", (-2.6, 0, 2.4), yaw=150, children=[
            part("Seat", "Box", (0.35, 0.08, 0.08), (0, 0.4, 0), (0.9, 0.3, 0.8)),
            part("Back", "Box", (0.35, 0.08, 0.08), (0, 0.9, -0.33), (0.9, 0.8, 0.18)),
            part("ArmLeft", "Box", (0.30, 0.07, 0.07), (-0.4, 0.6, 0), (0.15, 0.35, 0.8)),
            part("ArmRight", "Box", (0.30, 0.07, 0.07), (0.4, 0.6, 0), (0.15, 0.35, 0.8)),
        ]),
        group("SideTable", (2.6, 0, 2.8), children=[
            part("Top", "Box", DARK_WOOD, (0, 0.75, 0), (0.7, 0.05, 0.7)),
            part("Leg", "Box", DARK_WOOD, (0, 0.37, 0), (0.08, 0.74, 0.08)),
            part("Candle", "Box", (0.9, 0.88, 0.8), (0, 0.87, 0), (0.06, 0.2, 0.06)),
            part("CandleFlame", "Sphere", FLAME, (0, 1.01, 0), (0.05, 0.09, 0.05), emissive=FLAME),
            group("CandleLight", (0, 1.1, 0), components=[
                {"type": "Light", "kind": "Point", "intensity": 1.0, "range": 4, "color": _rgba(FLAME)}]),
        ]),
        group("Bookcase", (-3.6, 0, 0.6), yaw=90, children=[
            part("Case", "Box", DARK_WOOD, (0, 1.0, 0), (1.6, 2.0, 0.4)),
        ] + [part("Books%d" % i, "Box", colour, (0, 0.35 + 0.55 * i, 0.05), (1.4, 0.35, 0.32))
             for i, colour in enumerate([(0.35, 0.08, 0.06), (0.10, 0.18, 0.12), (0.30, 0.24, 0.10)])]),
    ])
    lamp = child(env, "Lamp")
    component(lamp, "Light").update({"intensity": 1.6, "range": 9, "color": _rgba(LAMP_LIGHT)})
    lamp["position"] = [0, 2.5, -0.9]
    look_on(lamp, mesh("Sphere", LAMP_LIGHT, (0.16, 0.2, 0.16), emissive=LAMP_LIGHT))
    add_children(lamp, [
        part("Shade", "Sphere", (0.25, 0.16, 0.08), (0, 0.12, 0), (0.55, 0.2, 0.55), emissive=(0.22, 0.12, 0.04)),
        part("Cord", "Box", IRON, (0, 0.35, 0), (0.02, 0.5, 0.02)),
    ])
    add_children(env, [{"name": "Moonlight", "rotation": [35, 160, 0], "components": [
        {"type": "Light", "kind": "Directional", "intensity": 0.2, "color": _rgba(MOONLIGHT)}]}])
    for o in child(env, "Characters")["children"]:
        add_children(o, [group("Look", yaw=180, children=character_parts(o["name"]))])
    return scene
