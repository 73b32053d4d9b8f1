#!/usr/bin/env python3
# What moves on screen, in a real window under Xvfb (Mesa's software renderer), in a small scene of
# its own driven by a scenario:
# - a rocking chair (boxes for its seat, back and runners) with the level generator's own rocking
#   clip, whose animator a scare volume turns on: it stands still until a player steps into the
#   volume, then two screenshots a moment apart show it tipped one way and then the other;
# - a fire with the level generator's own flames: the fire's part of the screen is dark until its
#   effect plays, then lit by its particles, except where a box in front of it hides them.
#
#   window_motion.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import json
import math
import os
import sys
import tempfile

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, run_game, skipped

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gameplay_motion  # noqa: E402  (the clips and particle looks the level data is made with)

BROWN = [0.6, 0.4, 0.2, 1]
EYE_HEIGHT = 1.0
DISTANCE = 5.0
FIRE_Z = 2.5
SCREEN = {"x": -1.0, "y": 0.45, "z": FIRE_Z - 0.3, "size": [0.1, 0.5, 0.3]}  # a box between the eye and the fire


def part(name, position, scale):
    return {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "shape": "Box", "color": BROWN}]}


def scene():
    rock = gameplay_motion.rocking_chair([0, 0, 0], [0, 0, 0])
    fire = gameplay_motion.flames("/Fire")
    return {"objects": [
        # From the side: the camera at -x looks along +x, so the chair tips across the screen and
        # +z lies to the screen's left.
        {"name": "Camera", "position": [-DISTANCE, EYE_HEIGHT, 0], "rotation": [0, 90, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 50}]},
        {"name": "Lamp", "position": [-3, 2.5, 0], "components": [{"type": "Light", "kind": "Point", "intensity": 2, "range": 12}]},
        {"name": "Chair", "components": [
            {"type": "Animator", "enabled": False, "clips": [rock], "playOnStart": rock["name"]}], "children": [
            part("Seat", [0, 0.5, 0], [0.6, 0.08, 0.6]),
            part("Back", [0, 0.95, -0.28], [0.6, 0.9, 0.06]),
            part("RunnerL", [0.28, 0.05, 0], [0.05, 0.06, 0.9]),
            part("RunnerR", [-0.28, 0.05, 0], [0.05, 0.06, 0.9]),
            part("Leg", [0, 0.27, 0], [0.5, 0.45, 0.05]),
        ]},
        {"name": "Scare", "position": [0, 1, -8], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 2]},
            {"type": "TriggerDetector", "Name": "EnableAnimator", "objectAnimator": "/Chair"}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, -20], "components": [
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
            {"type": "Character"}]},
        {"name": "Fire", "position": [0, 0.2, FIRE_Z], "components": [{"type": "VisualEffect"}, fire]},
        {"name": "Screen", "position": [SCREEN["x"], SCREEN["y"], SCREEN["z"]], "scale": SCREEN["size"],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.3, 0.3, 0.3, 1]}]},
    ]}


def on_screen(z, y, depth=DISTANCE):
    """Pixel (x, row from the top) of a point `depth` ahead of the eye, at height y and side z."""
    per_unit = HEIGHT / 2 / (depth * math.tan(math.radians(30)))
    return round(WIDTH / 2 - z * per_unit), round(HEIGHT / 2 - (y - EYE_HEIGHT) * per_unit)


def pixels(box, outside=None):
    """The pixels of a screen box (x0, y0, x1, y1), leaving out those of the box `outside`."""
    x0, y0, x1, y1 = box
    inner = set(pixels(outside)) if outside else set()
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if (x, y) not in inner]


def differing(a, b, box, outside=None):
    return sum(1 for x, y in pixels(box, outside) if max(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 40)


def lit(rows, box, level=90, outside=None):
    return sum(1 for x, y in pixels(box, outside) if max(rows[y][x]) > level)


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb")
    if missing:
        return skipped(missing)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        os.makedirs(os.path.join(data, "scenes"))
        with open(os.path.join(data, "build.json"), "w") as f:
            json.dump({"scenes": [{"name": "Motion", "file": "scenes/Motion.json"}]}, f)
        with open(os.path.join(data, "scenes", "Motion.json"), "w") as f:
            json.dump(scene(), f)
        shot = {name: os.path.join(tmp, name + ".png") for name in ("still1", "still2", "rock1", "rock2", "fire")}
        scenario = os.path.join(tmp, "motion.scn")
        with open(scenario, "w") as f:
            f.write(f"launch\nframes 2\nscreenshot {shot['still1']}\nrun 1\nscreenshot {shot['still2']}\n"
                    # The player steps into the scare: the volume goes and the chair's clip starts.
                    "place Motion:/Player 0 0 -8\nframes 2\nexpect inactive Motion:/Scare\n"
                    # 0.2 s in it leans one way, 1.0 s in the other (a lap is 1.6 s).
                    f"frames 10\nscreenshot {shot['rock1']}\nframes 48\nscreenshot {shot['rock2']}\n"
                    f"call VisualEffect.play\nframes 30\nscreenshot {shot['fire']}\n")
        with private_display() as display:
            ran = run_game(game, display, ["--data", data, "--scenario", scenario])
        if not ran:
            print("FAIL: the game did not run the motion scenario in a window")
            return 1
        rows = {name: read_png(path)[2] for name, path in shot.items()}

        left, top = on_screen(0.8, 1.6)
        right, bottom = on_screen(-0.8, -0.1)
        chair = (left, top, right, bottom)
        if lit(rows["still1"], chair, 20) < 2000:
            failures.append("the chair is not drawn in its part of the screen")
        if differing(rows["still1"], rows["still2"], chair):
            failures.append("the chair moved before its scare")
        moved = differing(rows["rock1"], rows["rock2"], chair)
        if moved < 300:
            failures.append(f"the chair after its scare: {moved} pixels changed between two screenshots, not rocking")
        if differing(rows["still2"], rows["rock1"], chair) < 150:
            failures.append("the chair 0.2 s after its scare still stands as it did before")

        fx0, fy0 = on_screen(FIRE_Z + 0.5, 1.3)
        fx1, fy1 = on_screen(FIRE_Z - 0.5, 0.2)
        flames = (fx0, fy0, fx1, fy1)
        depth = SCREEN["x"] + DISTANCE
        sx0, sy0 = on_screen(SCREEN["z"] + 0.1, SCREEN["y"] + 0.2, depth)
        sx1, sy1 = on_screen(SCREEN["z"] - 0.1, SCREEN["y"] - 0.2, depth)
        hidden = (sx0, sy0, sx1, sy1)
        if lit(rows["still2"], hidden, 20) < (sx1 - sx0) * (sy1 - sy0) * 0.9:
            failures.append("the box in front of the fire is not drawn")
        if differing(rows["still2"], rows["fire"], hidden):
            failures.append("the fire's particles show through the box in front of them")
        if lit(rows["still2"], flames, outside=hidden):
            failures.append("the fire's part of the screen is lit before its effect plays")
        glow = lit(rows["fire"], flames, outside=hidden)
        if glow < 400:
            failures.append(f"the burning fire: {glow} lit pixels in its part of the screen, too few")
        else:
            r, g, b = (sum(rows["fire"][y][x][i] for x, y in pixels(flames, hidden)) for i in range(3))
            if not (r > g > b):
                failures.append(f"the fire's light is not warm: red {r}, green {g}, blue {b} summed")
    return report(failures, "ok: the chair stands still until its scare, then rocks; the fire's particles light its part of the screen")


if __name__ == "__main__":
    sys.exit(main())
