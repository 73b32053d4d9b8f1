#!/usr/bin/env python3
# The shipped level in a real window under Xvfb (Mesa's software renderer), through the character's
# eyes:
# - at the level's start the view is the house ahead, lit, and the middle of the screen is not the
#   character's own back (its body is left out of the camera at its eyes);
# - the catch: half a second after it the fade panel is opaque and the screen black, while the fail
#   cutscene takes the view's place behind it; 1.5 s after it the panel has cleared and the fail
#   cutscene (the enemy over the caught character) shows, though the panel stays shown until the
#   fail panel opens.
#
#   window_first_person.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import os
import sys
import tempfile

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, run_game, skipped

# Level 2 with the intro seen; the player stands on the enemy's way and is caught. A shot half a second
# after the catch and one a second later.
CAUGHT = """set-pref int CurrentLevel 2
set-pref int StoryCutscene 1
set-pref int isTutorial 1
launch Gameplay
until active GameManager.PlayerControls within 20
frames 3
screenshot {start}
place GameManager.CurrentPlayer at AI_Controller.waypoints[2]
until active GameManager.FadePanel within 10
run 0.5
screenshot {opaque}
expect active GameManager.FailCutscene
run 1.0
screenshot {after}
expect active GameManager.FadePanel
expect inactive GameManager.Fail_Panel
"""


def lit_share(rows, box, brightness):
    """The share of the pixels in `box` (x0, y0, x1, y1; rows from the top) brighter than `brightness`."""
    x0, y0, x1, y1 = box
    pixels = [rows[y][x] for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
    return sum(1 for p in pixels if max(p) > brightness) / len(pixels)


def main():
    if len(sys.argv) < 2:
        print("usage: window_first_person.py GAME_EXECUTABLE")
        return 2
    game = sys.argv[1]
    tool = missing_tool("Xvfb")
    if tool:
        return skipped(tool)
    failures = []
    with tempfile.TemporaryDirectory() as tmp, private_display() as display:
        shots = {name: os.path.join(tmp, name + ".png") for name in ("start", "opaque", "after")}
        scenario = os.path.join(tmp, "caught.scn")
        with open(scenario, "w") as f:
            f.write(CAUGHT.format(**shots))
        if not run_game(game, display, ["--scenario", scenario]):
            return report(["the caught scenario did not run in the window"], "")
        rows = {name: read_png(path)[2] for name, path in shots.items()}
        whole = (0, 0, WIDTH, HEIGHT)
        middle = (WIDTH // 2 - 80, HEIGHT // 2 - 80, WIDTH // 2 + 80, HEIGHT // 2 + 80)
        start = lit_share(rows["start"], whole, 30)
        if start < 0.4:
            failures.append(f"the first-person view at the start: {start:.0%} of the screen lit, not the house")
        # The character's clothes are saturated blue, red or brown; the house ahead is dim and greyish.
        body = sum(1 for y in range(middle[1], middle[3], 2) for x in range(middle[0], middle[2], 2)
                   if max(rows["start"][y][x]) - min(rows["start"][y][x]) > 90)
        if body > 400:
            failures.append(f"the middle of the first-person view: {body} strongly coloured pixels, the body in the way")
        opaque = lit_share(rows["opaque"], whole, 12)
        if opaque > 0.02:
            failures.append(f"0.5 s after the catch: {opaque:.0%} of the screen not black, the fade panel is not opaque")
        after = lit_share(rows["after"], whole, 30)
        if after < 0.25:
            failures.append(f"1.5 s after the catch: {after:.0%} of the screen lit, the fail cutscene is not seen")
    return report(failures, "ok: the level is seen through the character's eyes; the fade darkens over the catch "
                            "and clears to show the fail cutscene")


if __name__ == "__main__":
    sys.exit(main())
