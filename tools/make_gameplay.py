#!/usr/bin/env python3
"""Writes the level scene (data/scenes/Gameplay.json) and the templates it uses (data/templates/).

Every level is a house of square rooms on a grid. The enemy's path runs from the centre of the first
room through the doorway in the middle of each shared wall to the centre of the next room, and ends at
the front door of the last room, so consecutive waypoints are always in a straight line through an
open doorway. Along that path stand the level's trigger volumes (scares, a light change, the win
point on the porch and, on level 0, the tutorial's move and jump volumes); traps and fires stand in
room corners under the level's hurdle parent, off the path. Run it from anywhere:
python3 tools/make_gameplay.py
"""

import json
import math
import os

import gameplay_layout_editor  # noqa: E402  (the layout editor's part of the scene)
import gameplay_motion  # noqa: E402  (scare props' clips, particles, path gizmos)
import scene_looks  # noqa: E402  (what the scene's objects look like in a window)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
# The UI is laid out in units of a 1920 x 1080 screen; canvases scale it to the real one.
REFERENCE = (1920, 1080)
# The centre of the lowest row of buttons, from the bottom edge of the screen, where that row is
# anchored ("Bottom"). The banner's height is in pixels of the screen, at most 90, and is at most about
# 200 units of a canvas scaled to any screen from 720 pixels wide up (135 on a 16:9 screen, 192 on a
# tall 720 x 1280 one); a button 90 high at this height stays clear of it.
BOTTOM_ROW = 250

ROOM = 8.0          # inner width of a room
WALL = 0.2          # wall thickness
WALL_HEIGHT = 3.0
DOOR = 1.6          # doorway width
LEVEL_SPACING = 60.0  # level roots stand apart along x

# The rooms of each level in path order, as grid cells (x, z); +x is east, +z is north. The path
# length is two waypoints a room (its centre, and the doorway or front door that leads on).
LEVELS = [
    [(0, 0), (1, 0), (2, 0)],                                   # 0: three rooms in a row
    [(0, 0), (1, 0), (1, 1), (0, 1)],                           # 1: four rooms round a corner
    [(0, 0), (1, 0), (2, 0)],                                   # 2
    [(0, 0), (-1, 0), (-2, 0)],                                 # 3: runs west (the level faces -90)
    [(0, 0), (0, 1), (1, 1), (1, 0)],                           # 4
    [(0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1)],           # 5
    [(0, 0), (1, 0), (2, 0), (3, 0)],                           # 6: runs east (the player faces 90)
    [(0, 0), (1, 0), (2, 0), (3, 0), (4, 0)],                   # 7
    [(0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1), (0, 2), (1, 2), (2, 2)],  # 8
    [(0, 0), (0, 1), (1, 1), (1, 0)],                           # 9
]

# The shortest path each level needs: the fail cutscene stands on one of its waypoints, and the
# enemy's intro run ends on the advance to index 3.
SHORTEST_PATH = [4, 4, 4, 5, 6, 10, 6, 8, 17, 7]

FAILED_TEXT = ["He caught you!", "Too slow this time...", "Nowhere left to hide."]
WIN_TEXT = ["You escaped!", "Out alive, for now.", "The door slams behind you!"]
TIPS_TEXT = [
    "Sprint when he gets close.",
    "He never stops: keep moving.",
    "Watch the floor for traps.",
]

CHARACTERS = ["PlayerBoy", "PlayerGirl", "PlayerGrandpa"]
ENEMIES = [("EnemyWalker", "levels 0 to 6"), ("EnemyRunner", "levels 7 and above")]


# --- small builders --------------------------------------------------------------------------------

def r(v):
    """Rounds a number for the file: no float noise in the diffs."""
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(*values):
    return [r(v) for v in values]


def obj(name, position=None, rotation=None, scale=None, active=None, tag=None, components=None,
        children=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, position, size):
    """A solid box (floor, wall, crate): a non-trigger box collider a window can draw."""
    return obj(name, position=position, components=[{"type": "BoxCollider", "size": vec(*size)}])


def yaw_to(frm, to):
    """The yaw (degrees about the vertical axis) that turns +z from `frm` towards `to`."""
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def look(frm, to):
    """Euler angles (pitch down, yaw) that point a camera at `frm` towards `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return (math.degrees(math.atan2(-dy, math.hypot(dx, dz))), yaw_to(frm, to), 0.0)


def camera(name, position, target, far_clip=60.0, active=None):
    return obj(name, position=position, rotation=look(position, target), active=active,
               components=[{"type": "Camera", "farClip": far_clip}])


def add(a, b, scale=1.0):
    return (a[0] + b[0] * scale, a[1] + b[1] * scale, a[2] + b[2] * scale)


def ui(name, position=(0, 0), size=(100, 100), active=None, components=None, children=None, anchor=None,
       lets_through=False):
    """A UI element at `position` from its anchor (the parent's middle, or the edge or corner `anchor`
    names), `size` large; `lets_through`: its picture lets the pointer through to what lies beneath."""
    rect = gameplay_layout_editor.rect(*vec(*position), *vec(*size), anchor=anchor)
    if lets_through:
        rect["letsPointerThrough"] = True
    return obj(name, active=active, components=[rect] + (components or []), children=children)


def full_screen(name, active=None, components=None, children=None, lets_through=False):
    """An element over the whole window, whatever the screen's shape: a backdrop, a panel, the fade.
    Its children are placed in it as in the screen."""
    rect = gameplay_layout_editor.full_screen_rect()
    if lets_through:
        rect["letsPointerThrough"] = True
    return obj(name, active=active, components=[rect] + (components or []), children=children)


# A modal popup's full-screen backdrop dims what lies beneath and takes every press that misses the
# popup; its body is opaque, so nothing beneath reads through it.
BACKDROP = [0, 0, 0, 0.6]
BODY = [0.06, 0.06, 0.07, 1]


def backdrop(name, body=None, children=None, active=None, components=None, color=BACKDROP, body_color=BODY):
    """A backdrop named `name` (the object a popup shows and hides) over the whole window, whatever the
    screen's shape, with, when `body` gives its size, the popup's opaque body as its first child;
    `children` lie over the body, placed from the screen's middle."""
    inner = [ui("Body", size=body, components=[image(list(body_color))])] if body else []
    return full_screen(name, active=active, components=[image(list(color))] + (components or []),
                       children=inner + (children or []))


def image(color, sprite=None):
    """A UI image of `color`, or of the picture at `sprite` (a path under data/) tinted by it."""
    i = {"type": "Image", "color": color}
    if sprite is not None:
        i["sprite"] = sprite
    return i


def text(value, size=36, color=(0.95, 0.95, 0.95, 1)):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color)}


def button(name, label, position, size=(320, 90), active=None, on_click=None, color=(0.35, 0.05, 0.05, 1),
           anchor=None):
    b = {"type": "Button"}
    if on_click:
        b["onClick"] = on_click
    return ui(name, position, size, active=active, components=[image(list(color)), b],
              children=[ui("Label", size=size, components=[text(label, 34)])], anchor=anchor)


def bind(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


# --- levels ----------------------------------------------------------------------------------------

DIRS = {(1, 0): "East", (-1, 0): "West", (0, 1): "North", (0, -1): "South"}


def cell_centre(c):
    return (c[0] * ROOM, 0.0, c[1] * ROOM)


def room_walls(openings):
    """Walls of one room around its centre: a side with an opening is split around a doorway."""
    parts = []
    half = ROOM / 2 - WALL / 2
    for d, side in DIRS.items():
        centre = (d[0] * half, WALL_HEIGHT / 2, d[1] * half)
        along_x = d[1] != 0  # a north or south wall runs along x
        if d not in openings:
            size = (ROOM, WALL_HEIGHT, WALL) if along_x else (WALL, WALL_HEIGHT, ROOM)
            parts.append(box(side, centre, size))
            continue
        piece = (ROOM - DOOR) / 2
        offset = DOOR / 2 + piece / 2
        size = (piece, WALL_HEIGHT, WALL) if along_x else (WALL, WALL_HEIGHT, piece)
        for label, sign in (("A", -1), ("B", 1)):
            shift = (sign * offset, 0, 0) if along_x else (0, 0, sign * offset)
            parts.append(box(side + label, add(centre, shift), size))
    return parts


def level(index, cells):
    root = "/Level%d" % index
    steps = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(cells, cells[1:])]
    assert all(s in DIRS for s in steps), "rooms of level %d must be neighbours" % index
    assert len(set(cells)) == len(cells), "level %d visits a room twice" % index
    exit_dir = steps[-1]
    assert (cells[-1][0] + exit_dir[0], cells[-1][1] + exit_dir[1]) not in cells

    # The path: room centre, doorway, room centre, ..., front door.
    points = [cell_centre(cells[0])]
    for c, s in zip(cells[1:], steps):
        prev = points[-1]
        points.append(add(prev, (s[0], 0, s[1]), ROOM / 2))
        points.append(cell_centre(c))
    front_door = add(points[-1], (exit_dir[0], 0, exit_dir[1]), ROOM / 2)
    points.append(front_door)
    assert len(points) >= SHORTEST_PATH[index]
    # Consecutive points share an axis: each move is straight along x or z through a doorway.
    for a, b in zip(points, points[1:]):
        assert (a[0] == b[0]) != (a[2] == b[2])

    waypoints = []
    for i, p in enumerate(points):
        rot = (0, yaw_to(p, points[i + 1]), 0) if i == 0 else None
        waypoints.append(obj("WP%d" % i, position=p, rotation=rot))

    rooms = []
    for i, c in enumerate(cells):
        openings = set()
        if i > 0:
            openings.add((-steps[i - 1][0], -steps[i - 1][1]))
        if i < len(steps):
            openings.add(steps[i])
        else:
            openings.add(exit_dir)
        parts = [box("Floor", (0, -0.1, 0), (ROOM, 0.2, ROOM))] + room_walls(openings)
        rooms.append(obj("Room%d" % i, position=cell_centre(c), children=parts))

    # A porch outside the front door, where the end cutscene plays.
    out = (exit_dir[0], 0, exit_dir[1])
    porch_centre = add(front_door, out, ROOM / 4)
    porch_size = (ROOM / 2, 0.2, ROOM) if exit_dir[0] else (ROOM, 0.2, ROOM / 2)
    rooms.append(box("Porch", add(porch_centre, (0, -0.1, 0)), porch_size))

    # The player starts in the second room, ahead of the enemy on the way on.
    second, onward = cells[1], steps[1] if len(steps) > 1 else exit_dir
    spawn = add(cell_centre(second), (onward[0], 0, onward[1]), 2.0)
    spawn_point = obj("PlayerSpawnPoint", position=spawn, rotation=(0, yaw_to((0, 0, 0), (onward[0], 0, onward[1])), 0))

    # The start cutscene watches the enemy's intro run (waypoints 0 to 2) from a corner of room 0.
    first_dir = (steps[0][0], 0, steps[0][1])
    side = (-first_dir[2], 0, first_dir[0])
    eye = add(add(add(points[0], first_dir, -ROOM / 2 + 1.0), side, ROOM / 2 - 1.0), (0, 2.6, 0), 1.0)
    start_cutscene = obj("StartCutscene", active=False if index == 0 else None,
                         children=[camera("Camera", eye, add(points[1], (0, 1.0, 0)))])

    # The end cutscene looks back at the front door from the porch; its first child is where the
    # enemy stares after the player who got away.
    end_side = (-out[2], 0, out[0])
    end_eye = add(add(front_door, out, ROOM / 2 - 0.5), add(end_side, (0, 1.8, 0)), 1.0)
    end_cutscene = obj("EndCutscene", active=False, children=[
        obj("EscapePoint", position=add(front_door, out, 6.0)),
        camera("Camera", add(end_eye, end_side, 1.0), add(front_door, (0, 1.0, 0))),
    ])

    # Crates in the room corners, clear of the path that runs along the rooms' middle lines.
    hurdles = []
    for i, c in enumerate(cells[2:], start=2):
        corner = (crate_side(i) * (ROOM / 2 - 1.0), 0.4, (ROOM / 2 - 1.0))
        hurdles.append(box("Crate%d" % i, add(cell_centre(c), corner), (0.8, 0.8, 0.8)))
    hurdles += hazards(index, cells)

    controller = {
        "type": "LevelController",
        "playerSpawnPoint": root + "/PlayerSpawnPoint",
        "StartCutscene": root + "/StartCutscene",
        "EndCutscene": root + "/EndCutscene",
        "Waypoints": root + "/Waypoints",
        "HurdlesParent": root + "/Hurdles",
    }
    node = obj("Level%d" % index, position=(index * LEVEL_SPACING, 0, 0), active=False,
               components=[controller], children=[
                   spawn_point, start_cutscene, end_cutscene,
                   obj("Waypoints", children=waypoints),
                   obj("Hurdles", children=hurdles),
                   obj("House", children=rooms + lamps(index, cells, out, front_door)),
               ] + level_triggers(index, root, cells, points, spawn, out, front_door))
    world_points = [add(p, (index * LEVEL_SPACING, 0, 0)) for p in points]
    return node, world_points


# --- level content: hazards, scares, lights, the win point and the tutorial volumes ------------------
#
# Everything that stands on the enemy's path (the scare, light, tutorial and win volumes) is a trigger
# the player walks through; everything that harms (traps, fires) stands in a room corner, at least
# 2.5 units off the rooms' middle lines, so the straight run along the path never touches it.

SCARY_IMAGES = ["images/scary%d.png" % i for i in range(4)]  # written by tools/make_images.py
HAND_PICTURE = "images/hand.png"  # the tutorial's pointing hand, written by tools/make_images.py
SCARE_PROPS = ["RockingChair", "HangingDoll", "Wardrobe"]  # what an animator scare sets moving
VOLUME_HEIGHT = 2.2


def crate_side(room):
    """The x side (+1 east, -1 west) of the corner that holds room `room`'s crate (it stands north)."""
    return 1 if room % 2 else -1


def trigger_box(size, center=None):
    c = {"type": "BoxCollider", "isTrigger": True, "size": vec(*size)}
    if center is not None:
        c["center"] = vec(*center)
    return c


def detector(kind, **references):
    d = {"type": "TriggerDetector", "Name": kind}
    d.update(references)
    return d


def light(kind, intensity):
    return {"type": "Light", "kind": kind, "intensity": intensity}


def effect():
    return {"type": "VisualEffect"}


def path_at(points, t):
    """The point at waypoint index t (fractions lie on the straight move between two waypoints) and
    the unit direction of that move."""
    i = min(int(math.floor(t)), len(points) - 2)
    a, b = points[i], points[i + 1]
    f = t - i
    d = (b[0] - a[0], 0.0, b[2] - a[2])
    n = math.hypot(d[0], d[2])
    return add(a, d, f), (d[0] / n, 0.0, d[2] / n)


def across(direction, width, height, depth):
    """Box size of a volume `depth` long along `direction` (x or z) and `width` across it."""
    return (depth, height, width) if abs(direction[0]) > 0.5 else (width, height, depth)


def side_of(direction):
    """The horizontal unit vector to the left of `direction`."""
    return (-direction[2], 0.0, direction[0])


def hazards(index, cells):
    """Traps and fires of a level, all under its hurdle parent: the invincibility moves this parent's
    descendants to the layer that no longer meets the player's."""
    out = []
    for k, c in enumerate(cells[2:], start=2):
        s = crate_side(k)
        trap_at = add(cell_centre(c), (-s * 2.5, 0.0, -2.5))
        out.append(obj("Trap%d" % k, position=trap_at, components=[
            trigger_box((1.4, 0.3, 1.4), (0, 0.15, 0)), detector("Fail")],
            children=[obj("Spikes", position=(0, 0.05, 0))]))
        if index >= 1 and k % 2 == 0:
            fire_path = "/Level%d/Hurdles/Fire%d" % (index, k)
            out.append(obj("Fire%d" % k, position=add(cell_centre(c), (s * 2.5, 0.0, -2.5)), components=[
                {"type": "FlameControl", "capsuleCollider": fire_path},
                # Off until the fire first flares up 1 s in; while it burns, touching it is a trap.
                {"type": "CapsuleCollider", "enabled": False, "isTrigger": True, "radius": 0.5, "height": 1.8,
                 "center": [0, 0.9, 0]},
                detector("Fail"),
            ], children=[
                obj("Flames", position=(0, 0.3, 0), components=[effect()]),
                obj("Embers", position=(0, 0.1, 0), components=[effect()]),
            ]))
    return out


def lamps(index, cells, out, front_door):
    """A flickering ceiling lamp in every room and a spot light over the front door."""
    result = []
    for k, c in enumerate(cells):
        result.append(obj("Lamp%d" % k, position=add(cell_centre(c), (0, WALL_HEIGHT - 0.2, 0)), components=[
            {"type": "Animator", "initialState": "Flicker"}, light("Point", 1.2)]))
    result.append(obj("PorchLight", position=add(add(front_door, out, 0.6), (0, WALL_HEIGHT - 0.3, 0)),
                      rotation=(90, 0, 0), components=[
                          {"type": "Animator", "initialState": "Flicker"}, light("Spot", 2.0)]))
    return result


def scare_slots(cells):
    """Waypoint indices along the path where scare volumes may stand: inside the rooms after the
    spawn room, clear of the doorways (a doorway is an odd index, a room centre an even one)."""
    slots = []
    for k in range(2, len(cells)):
        if len(cells) == 3:
            slots += [2 * k - 0.4, 2 * k + 0.1, 2 * k + 0.6]
        else:
            slots += [2 * k - 0.5, 2 * k + 0.5]
    return slots


def scares(index, root, cells, points):
    kinds = ["EnableAnimator", "EnableObject", "ScaryPicture"]
    kinds = kinds[index % 3:] + kinds[:index % 3]
    slots = scare_slots(cells)
    count = min(len(slots), len(cells))  # three to nine scares: one a room, roughly
    result = []
    for j in range(count):
        t = slots[int(j * len(slots) / count)]
        kind = kinds[j % 3]
        at, d = path_at(points, t)
        left = side_of(d)
        name = "Scare%d" % j
        volume = obj(name, position=add(at, (0, VOLUME_HEIGHT / 2, 0)),
                     components=[trigger_box(across(d, 2.4, VOLUME_HEIGHT, 1.0))])
        if kind == "EnableAnimator":
            # A piece of furniture by the wall starts to move.
            prop = SCARE_PROPS[(index + j) % len(SCARE_PROPS)]
            volume["components"].append(detector(kind, objectAnimator="%s/Scares/%s%s" % (root, name, prop)))
            result += [volume, obj(name + prop, position=add(at, left, -3.2), components=[
                {"type": "Animator", "enabled": False, "initialState": "Still",
                 "transitions": [{"trigger": "scare", "state": "Scare"}]}])]
        elif kind == "EnableObject" and index >= 2 and (index + j) % 2 == 0:
            # A chandelier ahead of the player drops from the ceiling beside the path; where it lands
            # a patch of floor marked "Ground" raises a cloud of dust from it. It falls as a body of its
            # own (a character that takes no input), which walls hold but the player passes through.
            ahead = add(add(at, d, 1.0), left, 1.4)
            drop = "%s/Scares/%sChandelier" % (root, name)
            volume["components"].append(detector(kind, jumpScareObject=drop))
            result += [volume,
                       obj(name + "Chandelier", position=add(ahead, (0, WALL_HEIGHT - 0.8, 0)), active=False,
                           components=[
                               {"type": "Character", "walkSpeed": 0, "runSpeed": 0, "sprintSpeed": 0},
                               {"type": "CapsuleCollider", "radius": 0.3, "height": 0.6, "center": [0, 0.3, 0]},
                               {"type": "CharacterInput", "moveInputLocked": True, "jumpSpeed": 0},
                               {"type": "SmokeControl"},
                               {"type": "VisualEffect", "loop": False, "duration": 3.0}]),
                       obj(name + "DustFloor", tag="Ground", position=ahead,
                           components=[trigger_box((1.6, 0.2, 1.6), (0, 0.1, 0))])]
        elif kind == "EnableObject":
            # A figure darts across the room just ahead of the player and is gone.
            ahead = add(at, d, 1.0)
            figure = "%s/Scares/%sFigure" % (root, name)
            volume["components"].append(detector(kind, jumpScareObject=figure))
            result += [volume,
                       obj(name + "Figure", position=add(ahead, left, 2.8), active=False, components=[
                           {"type": "JumpScareRunController", "Parent": figure,
                            "target": "%s/Scares/%sFigureEnd" % (root, name), "speed": 6.0, "reach": 2.0},
                           {"type": "Animator", "initialState": "Run"}]),
                       obj(name + "FigureEnd", position=add(ahead, left, -2.8))]
        else:
            volume["components"].append(detector(kind))
            result.append(volume)
    return result


def level_triggers(index, root, cells, points, spawn, out, front_door):
    """The trigger volumes of a level root: the win point on the porch, the scares, the light change
    at the spawn room's far doorway and, on level 0, the tutorial's volumes."""
    _, d3 = path_at(points, 3.0)
    light_paths = ["%s/House/Lamp%d" % (root, k) for k in range(2, len(cells))] + [root + "/House/PorchLight"]
    result = [
        obj("WinPoint", position=add(add(front_door, out, 1.0), (0, VOLUME_HEIGHT / 2, 0)), components=[
            trigger_box(across(out, 2.4, VOLUME_HEIGHT, 1.2)), detector("WinPoint")]),
        obj("Scares", children=scares(index, root, cells, points)),
        obj("LightChange", position=add(points[3], (0, VOLUME_HEIGHT / 2, 0)), components=[
            trigger_box(across(d3, 2.0, VOLUME_HEIGHT, 0.6)), detector("DisableAnimator", Light=light_paths)]),
    ]
    if index == 0:
        # The move hint shows as the character appears at the spawn point; the jump hint once the
        # player has left the spawn room.
        jump_at, dj = path_at(points, 3.25)
        result += [
            obj("MoveAroundTutorial", position=add(spawn, (0, VOLUME_HEIGHT / 2, 0)), components=[
                trigger_box((2.4, VOLUME_HEIGHT, 2.4)), detector("MoveAroundTutorial")]),
            obj("JumpTutorial", tag="ActiveJumpBt", position=add(jump_at, (0, VOLUME_HEIGHT / 2, 0)),
                components=[trigger_box(across(dj, 2.4, VOLUME_HEIGHT, 0.6))]),
        ]
    return result


# --- the fail cutscene, the story intro and the interface --------------------------------------------

def fail_cutscene(position):
    # Each enemy model strikes while it is shown: its looping attack clip calls the hit effect, whose
    # first strike plays the death of the shown player model. The clip stands still while the
    # cutscene is hidden, so after a revive the next catch strikes again.
    attack = {"name": "Attack", "length": 4.0, "loop": True, "events": [{"time": 0.4, "method": "enableEffect"}]}
    players = ["/FailCutscene/Player%d" % i for i in range(len(CHARACTERS))]
    models = []
    for i, (name, _) in enumerate(ENEMIES):
        p = "/FailCutscene/Enemy%d" % i
        models.append(obj("Enemy%d" % i, position=(0, 0.2, 0.9), rotation=(0, 180, 0), active=False, components=[
            {"type": "Animator", "initialState": "Attack", "clips": [attack], "playOnStart": "Attack",
             "transitions": [{"trigger": "idle", "state": "Idle"}]},
            {"type": "CapsuleCollider", "radius": 0.45, "height": 2.1, "center": [0, 1.05, 0]},
            {"type": "SpwanEffect", "spwanPoint": p + "/HitPoint", "Effect": {"template": "templates/HitEffect.json"},
             "playerAnimator": players},
        ], children=[obj("HitPoint", position=(0, 1.3, 0.8))]))
    for i, name in enumerate(CHARACTERS):
        models.append(obj("Player%d" % i, position=(0, 0.2, -0.6), active=False, components=[
            {"type": "Animator", "initialState": "Idle", "transitions": [{"trigger": "death", "state": "Dying"}]},
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
        ]))
    cam = camera("Camera", (2.2, 1.9, 1.6), (0, 1.0, 0.1))
    return obj("FailCutscene", position=position, active=False, children=[cam] + models)


def story_intro():
    def events(*pairs):
        return [{"time": t, "method": m} for t, m in pairs]

    clip = {"name": "Intro", "length": 11.0, "events": events(
        (0.5, "PlayWalk"), (3.5, "PlayIdle"), (4.5, "PlayYelling"), (6.0, "PlayStab"),
        (7.5, "PlayRun"), (10.5, "StartGame"))}
    character = obj("Character", position=(0, 0, -3), components=[
        {"type": "Animator", "initialState": "Idle", "transitions": [
            {"trigger": "walk", "state": "Walk"}, {"trigger": "idle", "state": "Idle"},
            {"trigger": "stab", "state": "Stab"}, {"trigger": "run", "state": "Run"}]},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
    ])
    enemy = obj("Enemy", position=(0, 0, 4), rotation=(0, 180, 0), components=[
        {"type": "Animator", "initialState": "Idle", "transitions": [
            {"trigger": "yelling", "state": "Yelling"}, {"trigger": "run", "state": "Run"}]},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 2.1, "center": [0, 1.05, 0]},
    ])
    return obj("StoryIntro", position=(-40, 0, 0), active=False, components=[
        {"type": "StoryCutscene", "Character": "/StoryIntro/Character", "Enemy": "/StoryIntro/Enemy"},
        {"type": "Animator", "clips": [clip], "playOnStart": "Intro"},
    ], children=[
        box("Ground", (0, -0.1, 0), (12, 0.2, 16)),
        camera("Camera", (5, 2.5, -6), (0, 1, 0.5)),
        character, enemy,
    ])


def interface():
    gm = "/GameManager"
    at = gameplay_layout_editor.PLACES
    corner = gameplay_layout_editor.ANCHORS
    # A tutorial hand sits below the button it points at, its raised finger on the button's lower left,
    # in the button's corner.
    hand = lambda name: (at[name][0] - 20, at[name][1] - 85)  # noqa: E731
    controls = full_screen("PlayerControls", active=False, children=[
        ui("MoveTouchArea", at["Joystick"], (700, 500), components=[image([1, 1, 1, 0.05])], anchor=corner["Joystick"]),
        # The move hint: a hand over the move area. Touching it starts the tutorial's next step, the
        # sprint hint (the hand shows only while the tutorial is pending).
        ui("MoveAroundHand", at["Joystick"], (160, 160), active=False, anchor=corner["Joystick"], components=[
            image([1, 1, 1, 1], HAND_PICTURE),
            {"type": "Button", "onClick": [bind(gm, "GameManager", "AfterCheckMoveAroundButtons")]}]),
        button("SprintButton", "Sprint", at["SprintButton"], (200, 200), anchor=corner["SprintButton"]),
        button("JumpButton", "Jump", at["JumpButton"], (200, 200), anchor=corner["JumpButton"]),
        # The hints point at the buttons and let their touches through.
        ui("SprintHand", hand("SprintButton"), (140, 140), active=False, components=[image([1, 1, 1, 1], HAND_PICTURE)],
           anchor=corner["SprintButton"], lets_through=True),
        ui("JumpHand", hand("JumpButton"), (140, 140), active=False, components=[image([1, 1, 1, 1], HAND_PICTURE)],
           anchor=corner["JumpButton"], lets_through=True),
        button("PauseButton", "II", at["PauseButton"], (120, 120), anchor=corner["PauseButton"],
               on_click=[bind(gm, "GameManager", "UIManager", "PausePanelOn")]),
    ])

    def leave(method):
        return [bind(gm, "GameManager", method)]

    def quality(name, label, x, index):
        return ui(name, (x, -120), (260, 90), components=[
            {"type": "Button", "onClick": [bind(gm, "GameManager", "QualityManager", index)]}],
            children=[
                ui("NotChosen", size=(260, 90), components=[image([0.25, 0.25, 0.28, 1])],
                   children=[ui("Label", size=(260, 90), components=[text(label, 32)])]),
                ui("Chosen", size=(260, 90), active=False, components=[image([0.7, 0.1, 0.1, 1])],
                   children=[ui("Label", size=(260, 90), components=[text(label, 32)])]),
            ])

    def slider(name, label, y, check):
        return ui(name, (80, y), (600, 40), components=[{
            "type": "Slider", "value": 1.0,
            "onValueChanged": [bind(gm, "GameManager", "SoundAndMusicManager", check)]}],
                  children=[ui("Label", (-480, 0), (300, 60), components=[text(label, 32)])])

    pause = backdrop("PausePanel", (1400, 900), active=False, children=[
        ui("Title", (0, 380), (800, 100), components=[text("Paused", 64)]),
        ui("Settings", (0, 60), (1200, 500), children=[
            slider("MusicSlider", "Music", 180, "Music"),
            slider("SoundSlider", "Sound", 80, "Sound"),
            quality("LowQuality", "Low", -300, 0),
            quality("MediumQuality", "Medium", 0, 1),
            quality("HighQuality", "High", 300, 2),
        ]),
        button("ResumeButton", "Resume", (-400, BOTTOM_ROW), anchor="Bottom",
               on_click=[bind(gm, "GameManager", "UIManager", "PausePanelOff")]),
        button("MenuButton", "Menu", (0, BOTTOM_ROW), anchor="Bottom", on_click=leave("MainMenu")),
    ])
    win = backdrop("Win_Panel", (1300, 880), active=False, children=[
        ui("Title", (0, 360), (900, 120), components=[text("Level complete", 72)]),
        ui("Message", (0, 200), (1200, 90), components=[text(WIN_TEXT[0], 48)]),
        ui("Tip", (0, 80), (1200, 70), components=[text(TIPS_TEXT[0], 32, (0.8, 0.8, 0.6, 1))]),
        button("NextButton", "Next", (0, -140), on_click=leave("Next")),
        button("ReplayButton", "Replay", (-360, -280), on_click=leave("Replay")),
        button("MenuButton", "Menu", (360, -280), on_click=leave("MainMenu")),
    ])
    fail = backdrop("Fail_Panel", (1300, 880), active=False, children=[
        ui("Title", (0, 360), (900, 120), components=[text("Caught", 72, (0.9, 0.2, 0.2, 1))]),
        ui("Message", (0, 200), (1200, 90), components=[text(FAILED_TEXT[0], 48)]),
        ui("Tip", (0, 80), (1200, 70), components=[text(TIPS_TEXT[0], 32, (0.8, 0.8, 0.6, 1))]),
        # The revive hides the panel itself when the reward comes; a missed ad leaves it up.
        button("ReviveButton", "Revive (watch ad)", (0, -60), (420, 90),
               on_click=[bind(gm, "GameManager", "OnClickRevive")]),
        ui("RetryAndMenu", (0, -220), (900, 200), active=False, children=[
            # The fail panel leaves through the game-over interstitial.
            button("RetryButton", "Retry", (-220, 0), on_click=leave("RetryFromGameOver")),
            button("MenuButton", "Menu", (220, 0), on_click=leave("MainMenuFromGameOver")),
        ]),
    ])
    invincible = backdrop("InvinciblePanel", (1300, 600), active=False, children=[
        ui("Offer", (0, 200), (1200, 120), components=[text("Play this level invincible?", 56)]),
        # The watch button leaves the offer up: the granted reward closes it, and after a missed ad
        # the offer stays with its no-thanks way out of the paused level.
        button("WatchButton", "Watch ad", (0, -40), on_click=[bind(gm, "GameManager", "OnClickInvincible")]),
        button("NoThanksButton", "No thanks", (0, -180), color=(0.2, 0.2, 0.22, 1), on_click=[
            bind(gm, "GameManager", "OnNoThanks"), bind("/UI/InvinciblePanel", "RectArea", "setShown", False)]),
    ])
    return obj("UI", components=[{"type": "Canvas", "referenceResolution": list(REFERENCE)}], children=[
        controls,
        button("SkipLevelButton", "Skip level", (-200, -240), (300, 100), active=False, anchor="TopRight",
               on_click=[bind("/GameManager", "GameManager", "SkipLevel")]),
        pause, win, fail, invincible,
        # Over the controls during play, not popups: the pointer goes through to the controls.
        full_screen("ScaryPicture", active=False, components=[image([1, 1, 1, 1])], lets_through=True),
        full_screen("FadePanel", active=False, components=[image([0, 0, 0, 1])], lets_through=True),
    ])


def game_manager():
    u = "/UI"
    settings = u + "/PausePanel/Settings"

    def looks(name):
        return [settings + "/" + name + "/NotChosen", settings + "/" + name + "/Chosen"]

    return obj("GameManager", components=[{
        "type": "GameManager",
        "Player": [{"template": "templates/%s.json" % n} for n in CHARACTERS],
        "TotalEnemy": [{"template": "templates/%s.json" % n} for n, _ in ENEMIES],
        "FadePanel": u + "/FadePanel",
        "PlayerControls": u + "/PlayerControls",
        "Fail_Panel": u + "/Fail_Panel",
        "InvinciblePanel": u + "/InvinciblePanel",
        "Win_Panel": u + "/Win_Panel",
        "nextButton": u + "/Win_Panel/NextButton",
        "PausePanel": u + "/PausePanel",
        "FailedTextGameobject": u + "/Fail_Panel/Message",
        "FailedText": FAILED_TEXT,
        "WinTextGameobject": u + "/Win_Panel/Message",
        "WinText": WIN_TEXT,
        "TipsTextGameobject": [u + "/Win_Panel/Tip", u + "/Fail_Panel/Tip"],
        "TipsText": TIPS_TEXT,
        "failMenuRetryPar": u + "/Fail_Panel/RetryAndMenu",
        "soundSlider": settings + "/SoundSlider",
        "musicSlider": settings + "/MusicSlider",
        "lowQuality": looks("LowQuality"),
        "mediumQuality": looks("MediumQuality"),
        "highQuality": looks("HighQuality"),
        "Levels": ["/Level%d" % i for i in range(len(LEVELS))],
        "currentLevel": 0,
        "FailCutscene": "/FailCutscene",
        "FailEnemy": ["/FailCutscene/Enemy%d" % i for i in range(len(ENEMIES))],
        "FailPlayer": ["/FailCutscene/Player%d" % i for i in range(len(CHARACTERS))],
        "playCutscene": True,
        "selectedLevel": False,
        "ScaryPicture": u + "/ScaryPicture",
        "ScaryImages": SCARY_IMAGES,
        "StoryCutscene": "/StoryIntro",
        "tutorialMoveAroundHand": u + "/PlayerControls/MoveAroundHand",
        "SprintButton": u + "/PlayerControls/SprintButton",
        "jumpButton": u + "/PlayerControls/JumpButton",
        "moveTouchArea": u + "/PlayerControls/MoveTouchArea",
        "handTutorialjump": u + "/PlayerControls/JumpHand",
        "handTutorialSprint": u + "/PlayerControls/SprintHand",
        "cameraCanvasOverlay": "/OverlayCamera",
        "SkipLevelBtn": u + "/SkipLevelButton",
    }])


def first_person_ui(scene):
    """The level's look area and its fading fade panel. The look area is the first child of the
    controls, so every control drawn after it lies above it and keeps its own touches; a drag anywhere
    else turns the view. The fade panel darkens, holds while the view behind it changes and clears
    again each time it is shown, so the cutscenes behind a panel that stays shown are seen."""
    interface_root = next(o for o in scene["objects"] if o["name"] == "UI")
    controls = next(c for c in interface_root["children"] if c["name"] == "PlayerControls")
    controls["children"].insert(0, ui("LookArea", size=REFERENCE, components=[{"type": "TouchLookArea"}]))
    fade = next(c for c in interface_root["children"] if c["name"] == "FadePanel")
    fade["components"].append({"type": "FadeOnShow", "darkenTime": 0.4, "holdUntil": 0.6, "clearBy": 1.0})


# --- templates -------------------------------------------------------------------------------------

def character_template(name):
    """A character seen through its own eyes: the rig's shown camera (the `backCamera` of its
    PlayerController) sits at the eyes on the capsule's axis and leaves out the character's own body;
    the front camera faces the character and is never shown."""
    p = "/" + name
    eye = scene_looks.eye_height(name)
    eye_camera = camera("EyeCamera", (0, eye, 0), (0, eye, 1.0), far_clip=15)
    # A near clip of 0.1 keeps the whole near plane (0.16 from the eye at most on a 16:9 screen)
    # inside the capsule's radius of 0.35, which keeps walls away, so no wall is ever cut open.
    eye_camera["components"][0].update({"nearClip": 0.1, "hiddenLayers": [scene_looks.OWN_BODY_LAYER]})
    return {"object": obj(name, tag="Player", active=False, components=[
        {"type": "Character", "walkSpeed": 2.0, "runSpeed": 4.0, "sprintSpeed": 6.0},
        # The stick moves the character along where it looks and sideways; a drag on the screen
        # (the look area) turns it and tilts its eyes.
        {"type": "CharacterInput", "view": p + "/CameraRig/EyeCamera", "jumpSpeed": 5.0, "gravity": 9.81,
         "facesMovement": False, "lookPitchLimit": 70.0},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "PlayerController",
         "Camera": p + "/CameraRig",
         "DeathSpawnPoint": p + "/DeathSpawnPoint",
         "DeathEffect": {"template": "templates/DeathEffect.json"},
         "frontCamera": p + "/CameraRig/FrontCamera",
         "backCamera": p + "/CameraRig/EyeCamera",
         "SimpleMesh": p + "/SimpleMesh",
         "InvincibleMesh": p + "/InvincibleMesh",
         "InvincibleObj": p + "/InvincibleObj"},
    ], children=[
        obj("CameraRig", children=[
            eye_camera,
            camera("FrontCamera", (0, 1.9, 2.6), (0, 1.0, -2.0), far_clip=25),
        ]),
        obj("DeathSpawnPoint", position=(0, 0.9, 0)),
        obj("SimpleMesh", components=[{"type": "Animator", "initialState": "Idle"}]),
        obj("InvincibleMesh", active=False, components=[{"type": "Animator", "initialState": "Idle"}]),
        obj("InvincibleObj", position=(0, 1.0, 0), active=False),
    ])}


def enemy_template(name):
    return {"object": obj(name, tag="Enemy", active=False, components=[
        {"type": "AI_Controller", "waypointRadius": 1.0},
        {"type": "NavAgent", "speed": 2.0},
        {"type": "Animator", "initialState": "Idle", "transitions": [
            {"trigger": "run", "state": "Run"}, {"trigger": "idle", "state": "Idle"},
            {"trigger": "attack", "state": "Attack"}]},
        # The catch: a character entering this trigger is caught.
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.5, "height": 2.1, "center": [0, 1.05, 0]},
    ])}


def hit_effect_template():
    # The fail cutscene's strike: a flash at the enemy's hand, destroyed after a while.
    return {"object": obj("HitEffect", children=[obj("Flash", scale=(0.3, 0.3, 0.3))])}


def death_effect_template():
    # A burst where the character fell; it has no behaviour of its own and is destroyed after a while.
    return {"object": obj("DeathEffect", children=[obj("Burst", position=(0, 0.6, 0), scale=(0.6, 0.6, 0.6))])}


# --- output ----------------------------------------------------------------------------------------

def dumps(value, indent=0, width=110):
    """JSON with one object per line where it fits, so the file is compact and its diffs read well."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(v, indent + 2, width).lstrip() for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, document):
    full = os.path.join(DATA, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(dumps(document) + "\n")


def main():
    levels, paths = [], []
    for i, cells in enumerate(LEVELS):
        node, points = level(i, cells)
        levels.append(node)
        paths.append(points)
    # Level 0 leaves the fail cutscene where the scene puts it: in its second room, lowered like the
    # others.
    stage = add(paths[0][2], (0, -0.2, 0))
    scene = {"objects": [
        game_manager(),
        obj("OverlayCamera", components=[{"type": "Camera", "farClip": 100}]),
        story_intro(),
        fail_cutscene(stage),
    ] + levels + [interface()]}
    # The control layout editor, the live joystick and the UI event system.
    gameplay_layout_editor.apply(scene)
    first_person_ui(scene)
    # Looks first: the motion curves start from the props' final placement.
    scene_looks.dress_level_scene(scene, ROOM, WALL, DOOR, WALL_HEIGHT, CHARACTERS)
    gameplay_motion.apply(scene, SCARE_PROPS)
    write("scenes/Gameplay.json", scene)
    for name in CHARACTERS:
        write("templates/%s.json" % name, scene_looks.character(character_template(name), name))
    for name, _ in ENEMIES:
        write("templates/%s.json" % name, scene_looks.enemy(enemy_template(name), name))
    write("templates/DeathEffect.json", gameplay_motion.death_effect(death_effect_template()))
    write("templates/HitEffect.json", gameplay_motion.hit_effect(hit_effect_template()))


if __name__ == "__main__":
    main()
