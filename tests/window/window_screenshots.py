#!/usr/bin/env python3
# The game in a real window under Xvfb (Mesa's software renderer), its frames saved through the
# scenario word `screenshot`:
# - a first launch's start-up scene must show the consent popup: the popup's dark body at its
#   rectangle, its grey button, white question text, and the black around it;
# - a small 3D scene of its own: a white box lit by a point light, an unlit sphere that glows red, and
#   the box gone once the camera's far clip is shorter than its distance; a box wearing a texture of
#   four coloured quarters shows each quarter where it belongs on the face towards the camera, and
#   its white quarter is lit as the plain box mirrored beside it, which has no texture;
# - real X mouse clicks (xdotool) at the consent popup's Confirm and Yes buttons answer it, through
#   the window's events and the UI event system;
# - the shipped data: level 0 seen through the character's eyes is lit, the main menu's room and
#   character model are drawn behind its panel, and the level's low and high quality show the same
#   view alike near the camera but differently in the distance, where the far clips differ.
#
#   window_screenshots.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import json
import math
import os
import shutil
import sys
import tempfile

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, run_game, run_with_clicks, skipped, window_env, write_png


VIEW_SCENE = {"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 50}]},
    {"name": "Box", "position": [0, 0, 6], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 1, 1, 1]}]},
    {"name": "Glow", "position": [-4, 0, 8],
     "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": [0, 0, 0, 1], "emissive": [0.8, 0, 0, 1]}]},
    {"name": "Lamp", "position": [0, 0, 2], "components": [{"type": "Light", "kind": "Point", "intensity": 2, "range": 10}]},
    {"name": "Fog", "components": [{"type": "Fog", "start": 20, "end": 40}]},
    # Below them, mirrored about x = 0 and lit alike: a box wearing the quarters texture and a plain one.
    {"name": "Quarters", "position": [3, -2.5, 8], "scale": [1.6, 1.6, 1.6],
     "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 1, 1, 1], "texture": "images/quarters.png"}]},
    {"name": "Twin", "position": [-3, -2.5, 8], "scale": [1.6, 1.6, 1.6],
     "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 1, 1, 1]}]},
    {"name": "LowLamp", "position": [0, -2.5, 5], "components": [{"type": "Light", "kind": "Point", "intensity": 2, "range": 12}]},
]}

# The quarters texture, as the image shows it: red top-left, green top-right, blue bottom-left and
# white bottom-right.
QUARTERS = {"top left": (255, 0, 0), "top right": (0, 255, 0), "bottom left": (0, 0, 255), "bottom right": (255, 255, 255)}


def quarters_image(path, size=16):
    half = size // 2
    def colour(x, y):
        return QUARTERS[("top " if y < half else "bottom ") + ("left" if x < half else "right")] + (255,)
    write_png(path, [[colour(x, y) for x in range(size)] for y in range(size)])


def on_screen(x, y, z):
    """The pixel (column, row from the top) showing the world point, through the view's camera."""
    focal = HEIGHT / 2 / math.tan(math.radians(30))
    return round(WIDTH / 2 + x / z * focal - 0.5), round(HEIGHT / 2 - y / z * focal - 0.5)


def check_quarters(lit, failures):
    # The face towards the camera lies at z = 8 - 0.8; each quarter's middle is 0.4 from the face's.
    for name, want in QUARTERS.items():
        dx = 0.4 if "right" in name else -0.4
        dy = 0.4 if "top" in name else -0.4
        x, y = on_screen(3 + dx, -2.5 + dy, 7.2)
        pixel = lit[y][x]
        if max(pixel) < 80 or any((w == 0) != (p < max(pixel) * 0.25) for p, w in zip(pixel, want)):
            failures.append(f"the textured box's {name} quarter at ({x}, {y}): {pixel}, not the texture's {want}")
        if name == "bottom right":
            # The plain twin's mirrored pixel: white in the texture is the mesh's own lit colour.
            twin = lit[y][WIDTH - 1 - x]
            if any(abs(p - t) > 4 for p, t in zip(pixel, twin)):
                failures.append(f"the textured box's white quarter {pixel} and the plain twin's mirrored pixel {twin} differ")


def check_view(game, display, tmp, failures):
    data = os.path.join(tmp, "data")
    os.makedirs(os.path.join(data, "scenes"))
    os.makedirs(os.path.join(data, "images"))
    quarters_image(os.path.join(data, "images", "quarters.png"))
    with open(os.path.join(data, "build.json"), "w") as f:
        json.dump({"scenes": [{"name": "View", "file": "scenes/View.json"}]}, f)
    with open(os.path.join(data, "scenes", "View.json"), "w") as f:
        json.dump(VIEW_SCENE, f)
    near_shot, far_shot = os.path.join(tmp, "lit.png"), os.path.join(tmp, "clipped.png")
    scenario = os.path.join(tmp, "view.scn")
    with open(scenario, "w") as f:
        f.write(f"launch\nframes 2\nscreenshot {near_shot}\nset Camera.farClip 4\nframes 1\nscreenshot {far_shot}\n")
    if not run_game(game, display, ["--data", data, "--scenario", scenario]):
        failures.append("the game did not run the 3D view's scenario in a window")
        return
    _, _, lit = read_png(near_shot)
    _, _, clipped = read_png(far_shot)
    centre = lit[HEIGHT // 2][WIDTH // 2]
    if min(centre) < 60:
        failures.append(f"the lit box at the middle of the view: {centre}, not lit")
    # The sphere 4 units left at depth 8: on screen left of the middle, at the middle's height.
    glow_x = round(WIDTH / 2 - (4 / 8) / math.tan(math.radians(30)) * HEIGHT / 2)
    glow = lit[HEIGHT // 2][glow_x]
    if not (glow[0] > 150 and glow[1] < 40 and glow[2] < 40):
        failures.append(f"the glowing sphere at ({glow_x}, {HEIGHT // 2}): {glow}, not red")
    if clipped[HEIGHT // 2][WIDTH // 2] != (0, 0, 0):
        failures.append(f"the box beyond a far clip of 4: {clipped[HEIGHT // 2][WIDTH // 2]}, not gone")
    check_quarters(lit, failures)


# Level 0 through the character's eyes, once the start cutscene and its fade are over (played four
# times as fast: the window draws every frame, and software drawing is slow), after a walk of 4 units
# into the first room towards the doorway on its far side.
LEVEL_VIEW = ("set-pref int StoryCutscene 1\nset-pref int isTutorial 1\nset-pref int QualityIndex {quality}\n"
              "launch Gameplay\ntimescale 4\n"
              "until active GameManager.CurrentPlayer within 15\nuntil active GameManager.PlayerControls within 2\n"
              "timescale 1\naxis Vertical 0.5\nrun 2\naxis Vertical 0\nframes 2\nscreenshot {shot}\n")


def lit_share(rows, box, brightness):
    """The share of the pixels in `box` (x0, y0, x1, y1; rows from the top) brighter than `brightness`."""
    x0, y0, x1, y1 = box
    pixels = [rows[y][x] for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
    return sum(1 for p in pixels if max(p) > brightness) / len(pixels)


def check_shipped_views(game, display, tmp, failures):
    shots = {}
    for name, text in [("low", LEVEL_VIEW.replace("{quality}", "0")),
                       ("high", LEVEL_VIEW.replace("{quality}", "2")),
                       ("menu", "launch MainMenu\nframes 5\nscreenshot {shot}\n")]:
        shot, scenario = os.path.join(tmp, name + ".png"), os.path.join(tmp, name + ".scn")
        with open(scenario, "w") as f:
            f.write(text.replace("{shot}", shot))
        # Each run has a fresh store: the quality and the intro's mark come from the scenario alone.
        if not run_game(game, display, ["--scenario", scenario]):
            failures.append(f"the game did not run the {name} view's scenario on the shipped data")
            return
        shots[name] = read_png(shot)[2]
    low, high, menu = shots["low"], shots["high"], shots["menu"]
    whole = (0, 0, WIDTH, HEIGHT)
    for name, rows in [("low", low), ("high", high)]:
        share = lit_share(rows, whole, 30)
        if share < 0.4:
            failures.append(f"level 0 at {name} quality: {share:.0%} of the view brighter than 30, not lit")
    # Behind the menu's panel, between its button columns and above the character arrows.
    share = lit_share(menu, (400, 150, 880, 480), 20)
    if share < 0.4:
        failures.append(f"the main menu's room and character: {share:.0%} of the middle drawn, not the 3D view")
    # The same view at two qualities: the eye camera's far clip is 10 at low and 25 at high, so the
    # room beyond the doorway ahead (dim in the fog) shows only at high, and the doorway is black at
    # low; the floor ahead of the character's feet, close to the camera, is the same in both.
    def changed(box, by):
        x0, y0, x1, y1 = box
        diff = [(sum(high[y][x]) - sum(low[y][x])) for y in range(y0, y1) for x in range(x0, x1)]
        return sum(1 for d in diff if abs(d) > by), sum(diff)
    doorway = (WIDTH * 42 // 100, HEIGHT * 35 // 100, WIDTH * 58 // 100, HEIGHT * 70 // 100)
    far_changed, far_gain = changed(doorway, 10)
    near_changed, _ = changed((WIDTH // 4, 5 * HEIGHT // 6, 3 * WIDTH // 4, HEIGHT), 30)
    if far_changed < 1500 or far_gain <= 0:
        failures.append(f"low and high quality in the distance: {far_changed} pixels differ, brightness gain {far_gain}; "
                        "the far clips do not show")
    if near_changed > 200:
        failures.append(f"low and high quality close to the camera: {near_changed} pixels differ, not the same view")


def check_clicks(game, display, tmp, failures):
    if not shutil.which("xdotool"):
        print("SKIP (part): xdotool is not installed (tools/setup.sh installs it); no real clicks sent")
        return
    ready = os.path.join(tmp, "ready.png")
    scenario = os.path.join(tmp, "clicks.scn")
    with open(scenario, "w") as f:
        f.write("launch\nuntil active Startup:/Canvas/ConsentPopup within 10\n"
                f"screenshot {ready}\nuntil pref isConsentYes 1 within 600\n")
    # Confirm is at (640, 430) from the window's top-left corner; Yes, on the page that takes the age
    # page's place, at (340, 380).
    if not run_with_clicks(game, window_env(display), scenario, ready, [(640, 430), (340, 380)], pause=0.3):
        failures.append("real clicks at Confirm and Yes did not answer the consent popup")


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb")
    if missing:
        return skipped(missing)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "startup.png")
        scenario = os.path.join(tmp, "startup.scn")
        with open(scenario, "w") as f:
            f.write("launch\nuntil active Startup:/Canvas/ConsentPopup within 10\nframes 5\n"
                    f"screenshot {shot}\n")
        with private_display() as display:
            started = run_game(game, display, ["--scenario", scenario])
            check_view(game, display, tmp, failures)
            check_shipped_views(game, display, tmp, failures)
            check_clicks(game, display, tmp, failures)
        if not started:
            print("FAIL: the game did not run the start-up scenario in a window")
            return 1
        width, height, rows = read_png(shot)
        if (width, height) != (WIDTH, HEIGHT):
            failures.append(f"the screenshot is {width}x{height}, not the window's {WIDTH}x{HEIGHT}")
        else:
            def at(x, y_up):  # UI coordinates: pixels from the bottom-left corner
                return rows[HEIGHT - 1 - y_up][x]

            def near(pixel, want, slack=6):
                return all(abs(p - w) <= slack for p, w in zip(pixel, want))

            # The popup's opaque body: 1000 x 640 UI units at the middle, colour (0.06, 0.06, 0.07).
            panel = (round(0.06 * 255), round(0.06 * 255), round(0.07 * 255))
            for x, y in [(160, 360), (1120, 360), (640, 60), (640, 660)]:
                if not near(at(x, y), panel):
                    failures.append(f"the consent popup's colour at ({x}, {y}): {at(x, y)}, not about {panel}")
            # Outside it, the backdrop dims the black clear: black.
            for x, y in [(60, 360), (640, 700)]:
                if at(x, y) != (0, 0, 0):
                    failures.append(f"outside the popup at ({x}, {y}): {at(x, y)}, not black")
            # The Confirm button: grey 0.3 at (0, -70) from the middle, 260 x 80.
            grey = round(0.3 * 255)
            if not near(at(640 - 120, 290 - 30), (grey,) * 3):
                failures.append(f"the Confirm button's colour: {at(520, 260)}, not about {grey}")
            # The question "How old are you?" (white, at (0, 150) from the middle) is drawn as text.
            white = sum(1 for x in range(240, 1040) for y in range(490, 530) if min(at(x, y)) > 200)
            if white < 200:
                failures.append(f"the question text: {white} white pixels in its line")
    return report(failures, "ok: the start-up screenshot shows the consent popup; the 3D view is lit, glows and clips; the level and the menu "
          "are drawn and the far clips show; real clicks answer the popup")


if __name__ == "__main__":
    sys.exit(main())
