#!/usr/bin/env python3
# The simulated ads in a real window under Xvfb, closed by real X mouse clicks (xdotool), on level 2's
# revive offer (the fail panel's rewarded ad), with the shows waiting for a person (close=person):
# - closed early: the overlay is drawn over the fail panel (its dark backdrop, the white "Simulated
#   ad - test network" line, the grey close button), and the banner strip over the game's UI before
#   it; a click on the overlay where the revive button lies under it does nothing; a click on its
#   close button before the ad's end closes it, and no reward comes: the fail panel stays;
# - watched to its end: a click on the close button after the countdown grants the revive.
#
#   window_ads.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb or xdotool is not installed.
import os
import sys
import tempfile

from window_support import HEIGHT, missing_tool, private_display, read_png, report, run_with_clicks, skipped, window_env

# Level 2 from the start-up scene up to the fail panel, as tests/scenarios/revive_level2.scn plays it.
TO_FAIL_PANEL = """set-pref int isConsentYes 1
set-pref int CurrentLevel 2
set-pref int StoryCutscene 1
set-pref int isTutorial 1
launch
until scene MainMenu within 4
load Gameplay
click Gameplay:/UI/InvinciblePanel/NoThanksButton
until active GameManager.PlayerControls within 10
place GameManager.CurrentPlayer at AI_Controller.waypoints[2]
until active GameManager.Fail_Panel within 20
"""

# X counts from the top of the window, which sits at the screen's top-left corner (no window manager).
CLOSE_BUTTON = (1150, 60)   # the overlay's close button: 130, 60 pixels in from the top-right corner
REVIVE_BUTTON = (640, 400)  # the fail panel's revive button, under the overlay


def check_overlay(shot, banner_shot, failures):
    _, _, rows = read_png(shot)

    def at(x, y_up):  # pixels from the bottom-left corner
        return rows[HEIGHT - 1 - y_up][x]

    def near(pixel, want, slack=6):
        return all(abs(p - w) <= slack for p, w in zip(pixel, want))

    backdrop = (round(0.05 * 255), round(0.06 * 255), round(0.1 * 255))
    for x, y in [(40, 360), (1240, 360), (640, 20), (300, 200)]:
        if not near(at(x, y), backdrop):
            failures.append(f"the overlay's backdrop at ({x}, {y}): {at(x, y)}, not about {backdrop}")
    grey = (round(0.35 * 255), round(0.35 * 255), round(0.4 * 255))
    close = (CLOSE_BUTTON[0] - 80, HEIGHT - CLOSE_BUTTON[1] - 25)  # inside the button, clear of its label
    if not near(at(*close), grey):
        failures.append(f"the close button's colour at {close}: {at(*close)}, not about {grey}")
    # "Simulated ad - test network" in white, 120 pixels above the middle.
    white = sum(1 for x in range(300, 980) for y in range(460, 500) if min(at(x, y)) > 200)
    if white < 300:
        failures.append(f"the overlay's title: {white} white pixels in its line")

    _, _, before = read_png(banner_shot)
    strip = (round(0.16 * 255), round(0.18 * 255), round(0.26 * 255))
    pixel = before[HEIGHT - 1 - 5][20]
    if not near(pixel, strip):
        failures.append(f"the banner strip at the bottom of the fail panel: {pixel}, not about {strip}")


def main():
    game = sys.argv[1]
    missing = missing_tool("Xvfb", "xdotool")
    if missing:
        return skipped(missing)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        with private_display() as display:
            env = window_env(display)
            # Closed early: a 30 s ad closed at once after its screenshot.
            panel, shot = os.path.join(tmp, "panel.png"), os.path.join(tmp, "early.png")
            early = os.path.join(tmp, "early.scn")
            with open(early, "w") as f:
                f.write("ads first rewarded fill close=person duration=30\n" + TO_FAIL_PANEL +
                        f"frames 2\nscreenshot {panel}\n"
                        "click Gameplay:/UI/Fail_Panel/ReviveButton\n"
                        "until active Top:/SimulatedAds/FullScreen within 1\n"
                        f"frames 2\nscreenshot {shot}\n"
                        "until inactive Top:/SimulatedAds/FullScreen within 600\n"
                        "run 1\n"
                        "expect no-log \"granted a reward\"\n"
                        "expect log \"Rewarded ad full screen content closed.\"\n"
                        "expect active GameManager.Fail_Panel\n"
                        "expect inactive GameManager.CurrentPlayer\n"
                        "expect ads first rewarded shows=1\n")
            if not run_with_clicks(game, env, early, shot, [REVIVE_BUTTON, CLOSE_BUTTON]):
                failures.append("a real click on the close button of a rewarded ad before its end did not close it without a reward")
            elif os.path.exists(shot):
                check_overlay(shot, panel, failures)

            # Watched to its end: the click comes after the ad's 2 s.
            ended = os.path.join(tmp, "ended.png")
            watched = os.path.join(tmp, "watched.scn")
            with open(watched, "w") as f:
                f.write("ads first rewarded fill close=person duration=2\n" + TO_FAIL_PANEL +
                        "click Gameplay:/UI/Fail_Panel/ReviveButton\n"
                        "run 2.5\n"
                        "expect text Top:/SimulatedAds/FullScreen/Countdown \"Reward earned - close the ad\"\n"
                        "expect no-log \"granted a reward\"\n"
                        f"screenshot {ended}\n"
                        "until inactive Top:/SimulatedAds/FullScreen within 600\n"
                        "until log \"Rewarded ad granted a reward: 10 coins\" within 1\n"
                        "until inactive GameManager.Fail_Panel within 0.1\n"
                        "expect active GameManager.CurrentPlayer\n"
                        "expect active GameManager.PlayerControls\n")
            if not run_with_clicks(game, env, watched, ended, [CLOSE_BUTTON]):
                failures.append("a real click on the close button of a rewarded ad watched to its end did not grant the revive")
    return report(failures, "ok: the overlay is drawn over the game; a real early close grants nothing, a close after the end revives")


if __name__ == "__main__":
    sys.exit(main())
