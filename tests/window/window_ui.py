#!/usr/bin/env python3
# The screen-space UI in a real window under Xvfb (Mesa's software renderer), on a small UI scene of its
# own in a temporary data folder:
# - a sprite drawn with its PNG's colours (top row red, bottom row blue), a raw image's texture tinted
#   by its colour, a slider's track, fill and handle at its value, a scroll view clipping its wider
#   content, a text too long for its rectangle wrapped onto lines inside it, and the touch joystick's
#   round base and knob;
# - real X mouse input (xdotool): pressing on the joystick's knob and dragging right moves the knob with
#   the pointer up to its range (and back when let go), and dragging across the slider sets its value,
#   both checked through the game's state (scenario `until` lines) and the screenshots.
#
#   window_ui.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb or xdotool is not installed.
import json
import os
import subprocess
import sys
import tempfile
import time

from window_support import HEIGHT, RUN_SECONDS, WIDTH, missing_tool, private_display, read_png, report, skipped, window_env, write_png


def ui(name, position, size, *components, children=None, active=True):
    o = {"name": name, "components": [{"type": "RectArea", "anchoredPosition": list(position), "size": list(size)}] + list(components)}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


LONG_TEXT = "the quick brown fox jumps over the lazy dog"

# UI units are pixels here: the canvas's reference resolution is the window's size. Positions are from
# the middle of the screen, y up.
SCENE = {"objects": [
    {"name": "Events", "components": [{"type": "EventSystem", "dragThreshold": 5}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        ui("Sprite", (-500, 250), (160, 120), {"type": "Image", "sprite": "images/halves.png"}),
        ui("Raw", (-300, 250), (120, 120), {"type": "RawImage", "texture": "images/green.png", "color": [1, 0.5, 1, 1]}),
        ui("Volume", (100, 250), (400, 40), {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5, "wholeNumbers": True}),
        ui("View", (-400, 0), (200, 100), {"type": "ScrollView"}, children=[
            ui("Content", (0, 0), (600, 100), {"type": "Image", "color": [1, 1, 0, 1]}),
        ]),
        ui("Words", (200, 0), (300, 200), {"type": "Text", "text": LONG_TEXT, "fontSize": 36, "color": [1, 1, 1, 1]}),
        ui("Stick", (-400, -220), (240, 240), {"type": "TouchJoystick", "movementRange": 100}, children=[
            ui("Base", (0, 0), (240, 240), {"type": "JoystickLook", "color": [1, 1, 1, 0.5]}),
            ui("Knob", (0, 0), (110, 110), {"type": "JoystickLook", "color": [1, 1, 1, 1]}),
        ]),
    ]},
]}

# The knob is the only element 110 wide.
KNOB = "RectArea[size.x=110].anchoredPosition.x"


def make_data(tmp):
    data = os.path.join(tmp, "data")
    os.makedirs(os.path.join(data, "scenes"))
    os.makedirs(os.path.join(data, "images"))
    with open(os.path.join(data, "build.json"), "w") as f:
        json.dump({"scenes": [{"name": "Ui", "file": "scenes/Ui.json"}]}, f)
    with open(os.path.join(data, "scenes", "Ui.json"), "w") as f:
        json.dump(SCENE, f)
    red, blue = (255, 0, 0, 255), (0, 0, 255, 255)
    write_png(os.path.join(data, "images", "halves.png"), [[red] * 4] * 4 + [[blue] * 4] * 4)
    write_png(os.path.join(data, "images", "green.png"), [[(0, 200, 0, 255)] * 2] * 2)
    return data


def xdo(env, *words):
    subprocess.run(["xdotool"] + [str(w) for w in words], env=env, check=True, timeout=10)


def wait_for(path, game_run, seconds=60):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path) and game_run.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(0.2)  # the file is written whole before the next frame; let the writer finish
    return os.path.exists(path)


def drag(env, points):
    """Presses at the first point (X coordinates, from the top-left), moves through the rest, holds."""
    xdo(env, "mousemove", *points[0])
    xdo(env, "mousedown", 1)
    for p in points[1:]:
        time.sleep(0.1)
        xdo(env, "mousemove", *p)


def check_drawn(rows, failures):
    def at(x, y_up):
        return rows[HEIGHT - 1 - y_up][x]

    def near(pixel, want, slack=12):
        return all(abs(p - w) <= slack for p, w in zip(pixel, want))

    def expect(what, x, y, want, slack=12):
        if not near(at(x, y), want, slack):
            failures.append(f"{what} at ({x}, {y}): {at(x, y)}, not about {want}")

    # The sprite (160 x 120 around (140, 610)): its PNG's top half red, bottom half blue.
    expect("the sprite's top half", 140, 650, (255, 0, 0))
    expect("the sprite's bottom half", 140, 570, (0, 0, 255))
    # The raw image (around (340, 610)): its green 200 texture tinted by 0.5 green.
    expect("the raw image", 340, 610, (0, 100, 0))
    # The slider (400 x 40 from x 540 to 940 at y 610) at 5 of 0..10: filled up to x 740.
    expect("the slider's fill", 580, 610, (191, 31, 26))
    expect("the slider's empty track", 900, 610, (51, 51, 56))
    expect("the slider's handle", 740, 610, (235, 235, 235))
    # The scroll view (200 x 100 from x 140 to 340, y 310 to 410): its 600-wide yellow content only inside.
    expect("the scroll view's content", 160, 360, (255, 255, 0))
    expect("the scroll view's content", 320, 360, (255, 255, 0))
    for x in (100, 130, 350, 420, 530):
        expect("beside the scroll view (its content clipped)", x, 360, (0, 0, 0), 0)
    # The long text, wrapped into its 300 x 200 rectangle around (840, 360): nothing beside the
    # rectangle, and lines above and below the middle (one line would sit on the middle only).
    beside = [(x, y) for y in range(260, 460) for x in list(range(560, 688)) + list(range(992, 1120)) if max(at(x, y)) > 100]
    if beside:
        failures.append(f"text drawn beside its rectangle, e.g. at {beside[0]}: not wrapped")
    above = sum(1 for y in range(392, 460) for x in range(690, 990) if min(at(x, y)) > 200)
    below = sum(1 for y in range(260, 328) for x in range(690, 990) if min(at(x, y)) > 200)
    if above < 50 or below < 50:
        failures.append(f"the wrapped text: {above} white pixels well above its middle, {below} well below; not on several lines")
    # The joystick around (240, 140): the white knob on the half see-through base, both round.
    expect("the joystick's knob", 240, 140, (255, 255, 255), 4)
    expect("the joystick's base", 240 + 90, 140, (128, 128, 128), 6)
    expect("the corner of the joystick's square (outside its round base)", 240 + 115, 140 + 115, (0, 0, 0), 0)


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb", "xdotool")
    if missing:
        return skipped(missing, "the window UI test")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        data = make_data(tmp)
        drawn, held, slid = (os.path.join(tmp, n) for n in ("drawn.png", "held.png", "slid.png"))
        scenario = os.path.join(tmp, "ui.scn")
        with open(scenario, "w") as f:
            f.write("launch\nframes 3\n"
                    f"screenshot {drawn}\n"
                    f"until field {KNOB} 100 within 60\nframes 2\n"
                    f"screenshot {held}\n"
                    f"until field {KNOB} 0 within 60\n"
                    "until field Slider.value 9 within 60\nframes 2\n"
                    f"screenshot {slid}\n")
        with private_display() as display:
            env = window_env(display)
            game_run = subprocess.Popen([game, "--quiet", "--data", data, "--scenario", scenario], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                if wait_for(drawn, game_run):
                    # The knob's middle is at (240, 140) from the bottom: X counts from the top.
                    drag(env, [(240, 580), (290, 580), (340, 580), (440, 580)])
                    if wait_for(held, game_run):
                        xdo(env, "mouseup", 1)
                    # The slider at 30 % of its width, then dragged to 90 %.
                    drag(env, [(660, 110), (700, 110), (800, 110), (900, 110)])
                    xdo(env, "mouseup", 1)
                out, err = game_run.communicate(timeout=RUN_SECONDS)
            except subprocess.TimeoutExpired:
                game_run.kill()
                out, err = game_run.communicate()
        if game_run.returncode != 0 or "running headless" in err:
            print(out, err)
            failures.append("the UI scenario did not pass in a window (the knob or the slider did not follow the real mouse)")
        if os.path.exists(drawn):
            width, height, rows = read_png(drawn)
            if (width, height) != (WIDTH, HEIGHT):
                failures.append(f"the screenshot is {width}x{height}, not the window's {WIDTH}x{HEIGHT}")
            else:
                check_drawn(rows, failures)
        else:
            failures.append("no screenshot of the UI scene")
        if os.path.exists(held):
            _, _, rows = read_png(held)
            knob, centre = rows[HEIGHT - 1 - 140][340], rows[HEIGHT - 1 - 140][240]
            if min(knob) < 250 or max(centre) > 140:
                failures.append(f"the knob held 100 to the right: {knob} there and {centre} at the middle; not drawn where it went")
        if os.path.exists(slid):
            _, _, rows = read_png(slid)
            filled = rows[HEIGHT - 1 - 610][850]  # left of the handle at 9 (x 880 to 920)
            if abs(filled[0] - 191) > 12 or filled[1] > 50:
                failures.append(f"the slider's fill at 9 of 10 reaches x 850: {filled} there")
    return report(failures, "ok: sprite, raw image, slider, clipped scroll view, wrapped text and joystick drawn; real drags move the knob and the slider")


if __name__ == "__main__":
    sys.exit(main())
