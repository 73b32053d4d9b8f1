#!/usr/bin/env python3
# The level's UI on screens of other shapes than the 16:9 the layout is made for, in a real window
# under Xvfb (Mesa's software renderer): a tall 720 x 1280 one and a wide 2400 x 1080 phone screen.
# - the joystick, Sprint, Jump and the pause button sit at their corners of the screen (by the rectangles
#   the UI event system hits, printed by `where`), and each is drawn there;
# - the pause panel's backdrop covers the whole window: its rectangle is the screen's, and every pixel
#   along the screen's top, left and right edges is dark under it, where the level would show through
#   a backdrop of the layout's 16:9 size;
# - with no window size asked for, the window opens at the largest 16:9 size that fits the screen.
#
#   window_layout.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import os
import re
import subprocess
import sys
import tempfile

from window_support import RUN_SECONDS, missing_tool, private_display, read_png, report, skipped, window_env

SIZES = [(720, 1280), (2400, 1080)]
CONTROLS = "Gameplay:/UI/PlayerControls/"
# Each control, the corner it keeps to, and the colour it shows at its middle, or for a button below
# its label: the buttons' dark red, the joystick's white knob.
PLACES = {
    "PauseButton": ("top right", (89, 13, 13)),
    "SprintButton": ("bottom right", (89, 13, 13)),
    "JumpButton": ("bottom right", (89, 13, 13)),
    "Joystick": ("bottom left", (255, 255, 255)),
}
# The layout is made for a 1920 x 1080 screen and scaled by the smaller side's ratio; no control of a
# corner stands further than this many layout units from the screen's side edge there, and from its
# top or bottom edge (Sprint stands above Jump). Controls placed from the screen's middle stand
# further out on any screen wider than 16:9, and far further on a tall one.
SIDE_UNITS, END_UNITS = 260, 450


def scenario(shots):
    # Level 0 with its tutorial and story already seen: every control shows from the start.
    lines = ["set-pref int isTutorial 1", "set-pref int StoryCutscene 1", "launch Gameplay",
             "until active GameManager.PlayerControls within 30",
             # The live joystick in place of the touch zone, so that each control draws something.
             "call UICustomization.Joystick", "frames 3"]
    lines += [f"where {CONTROLS}{name}" for name in PLACES]
    lines += [f"screenshot {shots}/controls.png", f"click {CONTROLS}PauseButton", "frames 3",
              "where Gameplay:/UI/PausePanel", f"screenshot {shots}/paused.png"]
    return "\n".join(lines) + "\n"


def run(game, env, args):
    try:
        run = subprocess.run([game, "--quiet"] + args, env=env, capture_output=True, text=True, timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        return None, "the game did not end"
    if run.returncode != 0 or "running headless" in run.stderr:
        return None, run.stdout + run.stderr
    return run.stdout, ""


def places(out):
    """{selector: (centre x, centre y, width, height)} from the `where` lines (y up from the bottom)."""
    found = {}
    for m in re.finditer(r"^where (\S+) centre (\S+) (\S+) size (\S+) (\S+)$", out, re.M):
        found[m.group(1)] = tuple(float(v) for v in m.groups()[1:])
    return found


def check_size(game, size, tmp, failures):
    width, height = size
    shots = os.path.join(tmp, f"{width}x{height}")
    os.makedirs(shots)
    path = os.path.join(shots, "layout.scn")
    with open(path, "w") as f:
        f.write(scenario(shots))
    with private_display(size) as display:
        out, problem = run(game, window_env(display), ["--window", f"{width}x{height}", "--scenario", path])
    if out is None:
        failures.append(f"{width}x{height}: the level did not run in the window: {problem}")
        return
    at = places(out)
    scale = min(width / 1920, height / 1080)
    _, _, rows = read_png(os.path.join(shots, "controls.png"))
    for name, (corner, colour) in PLACES.items():
        x, y, w, h = at[CONTROLS + name]
        left, right, bottom, top = x - w / 2, x + w / 2, y - h / 2, y + h / 2
        if left < 0 or bottom < 0 or right > width or top > height:
            failures.append(f"{width}x{height}: {name} at {left:.0f}..{right:.0f} x {bottom:.0f}..{top:.0f} leaves the screen")
        gaps = (height - top if "top" in corner else bottom, width - right if "right" in corner else left)
        if gaps[0] > END_UNITS * scale or gaps[1] > SIDE_UNITS * scale:
            failures.append(f"{width}x{height}: {name} stands {gaps[0]:.0f} and {gaps[1]:.0f} pixels from its "
                            f"{corner} corner's edges, not at the corner")
        seen = y if name == "Joystick" else y - h * 0.35
        drawn = rows[height - 1 - round(seen)][round(x)]
        if any(abs(d - c) > 24 for d, c in zip(drawn, colour)):
            failures.append(f"{width}x{height}: {name} at ({x:.0f}, {seen:.0f}) shows {drawn}, not its colour {colour}")
    x, y, w, h = at["Gameplay:/UI/PausePanel"]
    if (round(x), round(y), round(w), round(h)) != (width // 2, height // 2, width, height):
        failures.append(f"{width}x{height}: the pause panel's backdrop is {w:.0f}x{h:.0f} at ({x:.0f}, {y:.0f}), not the screen")
    _, _, rows = read_png(os.path.join(shots, "paused.png"))
    # The banner may cover the bottom fifth of the screen; every other pixel of the edges is dark.
    edges = [(px, 0) for px in range(width)] + [(px, py) for py in range(height * 4 // 5) for px in (0, width - 1)]
    light = [(px, py, rows[py][px]) for px, py in edges if max(rows[py][px]) > 45]
    if light:
        failures.append(f"{width}x{height}: {len(light)} edge pixels show through the pause panel's backdrop, "
                        f"the first at {light[0][:2]}: {light[0][2]}")


def check_fit(game, tmp, failures):
    """Without --window, a window on a 1600 x 1200 screen opens 1600 x 900."""
    shot = os.path.join(tmp, "fit.png")
    path = os.path.join(tmp, "fit.scn")
    with open(path, "w") as f:
        f.write(f"launch\nframes 2\nscreenshot {shot}\n")
    with private_display((1600, 1200)) as display:
        out, problem = run(game, window_env(display), ["--scenario", path])
    if out is None:
        failures.append(f"the window on a 1600x1200 screen did not open: {problem}")
        return
    width, height, _ = read_png(shot)
    if (width, height) != (1600, 900):
        failures.append(f"on a 1600x1200 screen the window opened {width}x{height}, not the largest 16:9 size, 1600x900")


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb")
    if missing:
        return skipped(missing, "the window layout test")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for size in SIZES:
            check_size(game, size, tmp, failures)
        check_fit(game, tmp, failures)
    return report(failures, "ok: on 720x1280 and 2400x1080 the controls sit at their corners and the pause "
                            "panel's backdrop covers the window; the window fits the screen at 16:9")


if __name__ == "__main__":
    sys.exit(main())
