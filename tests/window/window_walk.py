#!/usr/bin/env python3
# A first launch played in a real window under Xvfb (Mesa's software renderer) by real X input events
# alone (xdotool): mouse clicks where the buttons are on the screen, and keys held down and let go.
# The game's scenario only waits for each scene and prints where its buttons are (`where`) and saves
# its frame (`screenshot`); it clicks nothing and sets nothing. The way through:
# - the consent popup: Confirm, then Yes;
# - the main menu: Play opens the level list; the level 0 button starts "Loading", then level 0;
# - level 0 after the story intro: the house's three rooms run east in a row, with the player's spawn
#   point in the middle room and the win point on the porch outside the front door, on one straight
#   line through the doorways; the traps and crates stand in the room corners, off it. The spawn point
#   faces east and the keys move the character relative to the camera it carries, so W held (with
#   Shift, to sprint) walks it straight out of the house. At the jump hint the walk stops, Space jumps,
#   and W goes down again; the win panel ends the walk.
# Then each saved frame is checked against what that scene must show (not pixel for pixel):
# - the consent popup: its body's colour at its rectangle, the Confirm button's grey, the question's
#   text drawn;
# - the main menu: the Play button's colour at its rectangle and a button label's text drawn;
# - the level list shown; "Loading": the bar's filled fraction equals the fill amount the scenario waited
#   for, and its percentage text is drawn;
# - level 0: the move hint's hand picture at its place; once the level has looks (renderer
#   components in its data), the view above the controls must not be black;
# - the win panel: its dark panel, its title's text and the Next button's colour.
#
#   window_walk.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb or xdotool is not installed.
import json
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, skipped, window_env

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data")
WINDOW_TITLE = "House of Fear"
STAGE_SECONDS = 240  # real seconds the test waits for one scene (slow sanitizer builds included)

POPUP = "Startup:/Canvas/ConsentPopup"
MENU = "MainMenu:/MainCanvas"
LEVEL0_BUTTON = MENU + "/LevelSelectionPanel/LevelList/Content/Level0"
BAR = "Loading:/Canvas/LoadingBar"
WIN = "Gameplay:/UI/Win_Panel"

# Each stage: what the scenario waits for, then the frame it saves and the elements it places.
STAGES = [
    ("consent", ["until active %s within 30" % POPUP, "frames 2"],
     [POPUP + "/Body", POPUP + "/AgePage/Question", POPUP + "/AgePage/Confirm", POPUP + "/ConsentPage/Yes"]),
    ("menu", ["until scene MainMenu within 120", "until active %s/MainPanel/PlayButton within 60" % MENU,
              "frames 10"],
     [MENU + "/MainPanel/PlayButton", MENU + "/MainPanel/SettingsButton/Label"]),
    ("levels", ["until active MenuManager.LevelSelectionPanel within 120", "frames 2"],
     [MENU + "/LevelSelectionPanel", LEVEL0_BUTTON]),
    # The bar's fill follows the scene's load; the frame is saved at a fill amount the check knows.
    ("loading", ["until scene Loading within 120", "until field Loading.loadingBar.fillAmount 0 within 5"],
     [BAR + "/Fill", BAR + "/Counter"]),
    ("level", ["until scene Gameplay within 60", "until active GameManager.PlayerControls within 120", "frames 2"],
     ["Gameplay:/UI/PlayerControls/MoveAroundHand", "Gameplay:/UI/PlayerControls/PauseButton"]),
    ("jump-hint", ["until active GameManager.handTutorialjump within 60"], ["GameManager.jumpButton"]),
    ("jumped", ["until inactive GameManager.handTutorialjump within 60"], ["GameManager.jumpButton"]),
    ("win", ["until active GameManager.Win_Panel within 60", "frames 2"],
     [WIN, WIN + "/Title", WIN + "/NextButton"]),
]
# What the end of the walk must have left behind (read-only checks of the game's state).
AFTER = ["expect pref TotalLevel 1", "expect event level_0_completed count=1"]


class StageFailed(Exception):
    pass


class Game:
    """The game running the waiting scenario; its `where` lines are read as they come."""

    def __init__(self, game, env, scenario):
        self.proc = subprocess.Popen([game, "--quiet", "--data", DATA, "--scenario", scenario], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.output, self.errors = [], []
        threading.Thread(target=self._read, args=(self.proc.stdout, self.output, True), daemon=True).start()
        threading.Thread(target=self._read, args=(self.proc.stderr, self.errors, False), daemon=True).start()

    def _read(self, stream, keep, queued):
        for line in stream:
            keep.append(line)
            if queued:
                self.lines.put(line.rstrip("\n"))
        if queued:
            self.lines.put(None)

    def places(self, stage, selectors):
        """The screen rectangles (centre x, centre y, width, height; pixels from the bottom-left) the
        stage's `where` lines give, once the last of them came (its frame is saved by then)."""
        found = {}
        deadline = time.monotonic() + STAGE_SECONDS
        while len(found) < len(selectors):
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise StageFailed(f"the {stage} scene did not come within {STAGE_SECONDS} s")
            if line is None:
                raise StageFailed(f"the game ended before the {stage} scene")
            words = line.split()
            if len(words) == 8 and words[0] == "where" and words[2] == "centre" and words[5] == "size":
                found[words[1]] = tuple(float(v) for v in words[3:5] + words[6:8])
            elif line.startswith("FAIL"):
                raise StageFailed(f"waiting for the {stage} scene: {line}")
        return found

    def finish(self):
        try:
            self.proc.wait(timeout=STAGE_SECONDS)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return self.proc.returncode

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Input:
    """Real X input into the game's window: clicks at screen rectangles, keys down and up."""

    def __init__(self, env):
        self.env = env
        window = self._run("search", "--sync", "--name", "^%s$" % WINDOW_TITLE).split()[0]
        self._run("windowfocus", "--sync", window)
        geometry = dict(kv.split("=") for kv in self._run("getwindowgeometry", "--shell", window).split())
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])

    def _run(self, *args):
        try:
            return subprocess.run(["xdotool"] + list(args), env=self.env, check=True, timeout=30,
                                  capture_output=True, text=True).stdout
        except subprocess.CalledProcessError as e:
            raise StageFailed(f"xdotool {' '.join(args)}: {e.stderr.strip() or 'failed'}")
        except subprocess.TimeoutExpired:
            raise StageFailed(f"xdotool {' '.join(args)}: no answer within 30 s (is there a game window?)")

    def click(self, name, rect):
        """A left click at the middle of the part of `rect` that lies on the screen."""
        box = visible_box(rect)
        if box is None:
            raise StageFailed(f"{name} is off the screen at {rect}: there is nothing to click")
        x, y_up = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        self._run("mousemove", str(self.left + round(x)), str(self.top + HEIGHT - 1 - round(y_up)), "click", "1")

    def keys(self, action, *names):
        self._run(action, *names)


def visible_box(rect, margin=0):
    """(left, bottom, right, top) of the part of a rectangle on the screen, shrunk by `margin`; None
    when less than a few pixels of it are on the screen."""
    cx, cy, w, h = rect
    left, right = max(0.0, cx - w / 2) + margin, min(float(WIDTH), cx + w / 2) - margin
    bottom, top = max(0.0, cy - h / 2) + margin, min(float(HEIGHT), cy + h / 2) - margin
    if right - left < 4 or top - bottom < 4:
        return None
    return left, bottom, right, top


class Shot:
    def __init__(self, path):
        width, height, self.rows = read_png(path)
        if (width, height) != (WIDTH, HEIGHT):
            raise StageFailed(f"{path} is {width}x{height}, not the window's {WIDTH}x{HEIGHT}")

    def at(self, x, y_up):  # pixels from the bottom-left corner, as the game counts
        return self.rows[HEIGHT - 1 - int(y_up)][int(x)]

    def grid(self, box, across=5, up=3):
        left, bottom, right, top = box
        return [(left + (right - left - 1) * i / (across - 1), bottom + (top - bottom - 1) * j / (up - 1))
                for i in range(across) for j in range(up)]

    def count(self, box, test, step=1):
        left, bottom, right, top = (int(v) for v in box)
        return sum(1 for y in range(bottom, top, step) for x in range(left, right, step) if test(self.at(x, y)))


def component(path, kind):
    """The first component of a kind on the object at Scene:/Path in the scene's data file."""
    scene, _, rest = path.partition(":")
    with open(os.path.join(DATA, "scenes", scene + ".json")) as f:
        objects = json.load(f)["objects"]
    node = None
    for name in rest.strip("/").split("/"):
        node = next((o for o in objects if o["name"] == name), None)
        if node is None:
            raise StageFailed(f"the scene data of {scene} has no object {rest}")
        objects = node.get("children", [])
    found = next((c for c in node.get("components", []) if c["type"] == kind), None)
    if found is None:
        raise StageFailed(f"{path} has no {kind} in the scene data")
    return found


def drawn_colour_range(rgba):
    """The pixel values an image of this colour can show: exact when opaque, else between the colour
    over black and the colour over white."""
    a = rgba[3]
    return [(a * c * 255 - 6, a * c * 255 + (1 - a) * 255 + 6) for c in rgba[:3]]


def check_colour(shot, failures, name, rect, rgba, share=0.5):
    """At least `share` of a grid of points in the element's visible part shows its colour (its label
    and overlapping elements may cover the rest)."""
    box = visible_box(rect, margin=3)
    if box is None:
        failures.append(f"{name} is off the screen at {rect}")
        return
    ranges = drawn_colour_range(rgba)
    points = shot.grid(box)
    seen = [shot.at(x, y) for x, y in points]
    good = sum(1 for p in seen if all(lo <= v <= hi for v, (lo, hi) in zip(p, ranges)))
    if good < share * len(points):
        failures.append(f"{name}: {good} of {len(points)} points show its colour {rgba[:3]} "
                        f"(seen {sorted(set(seen))[:6]})")


def check_hand(shot, failures, name, rect, share=0.15):
    """The tutorial's hand picture (data/images/hand.png) in the element's rectangle: a good share of
    a grid of points shows its skin, a light warm colour (red over green over blue), that neither the
    floor nor a plain rectangle shows."""
    box = visible_box(rect, margin=3)
    if box is None:
        failures.append(f"{name} is off the screen at {rect}")
        return
    points = shot.grid(box, 12, 12)
    seen = [shot.at(x, y) for x, y in points]
    skin = sum(1 for r, g, b in (p[:3] for p in seen) if r > 190 and r > g + 10 and g > b + 10 and b > 90)
    if skin < share * len(points):
        failures.append(f"{name}: {skin} of {len(points)} points show the hand's skin (seen {sorted(set(seen))[:6]})")


def check_text(shot, failures, name, rect, least=40):
    box = visible_box(rect)
    light = shot.count(box, lambda p: min(p) > 170) if box else 0
    if light < least:
        failures.append(f"{name}: {light} light pixels of text in its rectangle, want {least} or more")


def has_looks(scene, root):
    """True when the scene data gives any object under `root` a renderer component."""
    with open(os.path.join(DATA, "scenes", scene + ".json")) as f:
        objects = json.load(f)["objects"]

    def any_renderer(o):
        return any(c["type"] == "MeshRenderer" for c in o.get("components", [])) or any(
            any_renderer(c) for c in o.get("children", []))

    return any(any_renderer(o) for o in objects if o["name"] == root)


def scenario_text(tmp):
    lines = ["launch"]
    for stage, waits, selectors in STAGES:
        lines += waits
        lines.append("screenshot " + os.path.join(tmp, stage + ".png"))
        lines += ["where " + s for s in selectors]
    return "\n".join(lines + AFTER) + "\n"


def play(game, env, tmp):
    """Plays the way through with real input; returns the places each stage printed."""
    scenario = os.path.join(tmp, "walk.scn")
    with open(scenario, "w") as f:
        f.write(scenario_text(tmp))
    run = Game(game, env, scenario)
    selectors = {stage: s for stage, _, s in STAGES}
    places = {}
    keys = None
    try:
        places["consent"] = p = run.places("consent", selectors["consent"])
        keys = Input(env)
        keys.click("Confirm", p[POPUP + "/AgePage/Confirm"])
        time.sleep(0.5)
        keys.click("Yes", p[POPUP + "/ConsentPage/Yes"])
        places["menu"] = p = run.places("menu", selectors["menu"])
        keys.click("Play", p[MENU + "/MainPanel/PlayButton"])
        places["levels"] = p = run.places("levels", selectors["levels"])
        keys.click("the level 0 button", p[LEVEL0_BUTTON])
        places["loading"] = run.places("loading", selectors["loading"])
        places["level"] = run.places("level", selectors["level"])
        keys.keys("keydown", "Shift_L", "w")
        places["jump-hint"] = run.places("jump-hint", selectors["jump-hint"])
        keys.keys("keyup", "w")
        keys.keys("key", "space")
        places["jumped"] = run.places("jumped", selectors["jumped"])
        keys.keys("keydown", "w")
        places["win"] = run.places("win", selectors["win"])
        keys.keys("keyup", "w", "Shift_L")
        status = run.finish()
        if status != 0:
            raise StageFailed(f"the scenario ended with status {status}")
    except StageFailed:
        if keys:
            subprocess.run(["xdotool", "keyup", "w", "Shift_L"], env=env, timeout=30)
        run.stop()
        print("".join(run.output), "".join(run.errors))
        raise
    if "running headless" in "".join(run.errors):
        raise StageFailed("the game ran headless, not in the window")
    return places


def check_shots(tmp, places, failures):
    def shot(stage):
        return Shot(os.path.join(tmp, stage + ".png"))

    p, s = places["consent"], shot("consent")
    check_colour(s, failures, "the consent popup's body", p[POPUP + "/Body"], component(POPUP + "/Body", "Image")["color"])
    check_colour(s, failures, "the Confirm button", p[POPUP + "/AgePage/Confirm"],
                 component(POPUP + "/AgePage/Confirm", "Image")["color"])
    check_text(s, failures, "the age question", p[POPUP + "/AgePage/Question"])

    p, s = places["menu"], shot("menu")
    play_button = MENU + "/MainPanel/PlayButton"
    check_colour(s, failures, "the Play button", p[play_button], component(play_button, "Image")["color"])
    check_text(s, failures, "the Settings button's label", p[MENU + "/MainPanel/SettingsButton/Label"])

    p, s = places["levels"], shot("levels")
    panel = MENU + "/LevelSelectionPanel"
    check_colour(s, failures, "the level list", p[panel], component(panel, "Image")["color"], share=0.3)

    p, s = places["loading"], shot("loading")
    bar = p[BAR + "/Fill"]
    fill = component(BAR + "/Fill", "Image")["color"]
    box = visible_box(bar)
    if box is None:
        failures.append(f"the loading bar is off the screen at {bar}")
    else:
        ranges = drawn_colour_range(fill)
        y = (box[1] + box[3]) / 2
        filled = sum(1 for x in range(int(box[0]), int(box[2]))
                     if all(lo <= v <= hi for v, (lo, hi) in zip(s.at(x, y), ranges)))
        fraction = filled / bar[2]
        if abs(fraction - 0.0) > 0.03:
            failures.append(f"the loading bar at a fill amount of 0 shows {fraction:.2f} of its width filled")
    check_text(s, failures, "the loading percentage", p[BAR + "/Counter"], least=20)

    p, s = places["level"], shot("level")
    hand = "Gameplay:/UI/PlayerControls/MoveAroundHand"
    check_hand(s, failures, "the move hint", p[hand])
    # The view above the touch controls (the pause button aside): the walls and lamps ahead of the
    # player once the level has looks.
    pause = visible_box(p["Gameplay:/UI/PlayerControls/PauseButton"])

    def lit(x, y):
        if pause and pause[0] <= x <= pause[2] and pause[1] <= y <= pause[3]:
            return False
        return max(s.at(x, y)) > 24

    region = [(x, y) for y in range(int(HEIGHT * 0.55), HEIGHT, 4) for x in range(0, WIDTH, 4)]
    lit_share = sum(1 for x, y in region if lit(x, y)) / len(region)
    if has_looks("Gameplay", "Level0"):
        if lit_share < 0.005:
            failures.append(f"the level view above the controls is black ({lit_share:.1%} of it lit)")
    else:
        print(f"note: level 0 has no looks in its data yet; its view is {lit_share:.1%} lit, not checked")

    p, s = places["win"], shot("win")
    check_colour(s, failures, "the win panel", p[WIN], component(WIN, "Image")["color"])
    check_text(s, failures, "the win panel's title", p[WIN + "/Title"])
    next_button = WIN + "/NextButton"
    check_colour(s, failures, "the Next button", p[next_button], component(next_button, "Image")["color"])


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb", "xdotool")
    if missing:
        return skipped(missing, "the walk")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        with private_display() as display:
            try:
                places = play(game, window_env(display), tmp)
                check_shots(tmp, places, failures)
            except StageFailed as e:
                failures.append(str(e))
    return report(failures, "ok: real clicks and held keys took a first launch through consent, the menu, Loading and "
          "level 0 to the win panel, and each scene's frame shows what it must")


if __name__ == "__main__":
    sys.exit(main())
