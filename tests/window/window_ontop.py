#!/usr/bin/env python3
# What is on top, in a real window under Xvfb (Mesa's software renderer) with real X clicks (xdotool):
# - the prank call's ring over the settings: a click where the settings' Back button lies (on the
#   ring's body, between its two buttons) changes nothing beneath, the settings stay up;
# - every popup the menu can show (the menu's popups and panels of questions, the ring, the rate-us
#   prompt, the popup service's popup) is drawn twice, over the main panel and over the settings,
#   and its opaque body looks the same both times: nothing beneath reads through it;
# - the consent popup's two pages look the same over the start-up scene's "Startup" label and over a
#   start-up scene without it.
#
#   window_ontop.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb or xdotool is not installed.
import json
import os
import sys
import tempfile

from window_support import HEIGHT, WIDTH, missing_tool, private_display, read_png, report, run_with_clicks, skipped, window_env

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data")
MENU = "MainMenu:/MainCanvas"
POPUPS = MENU + "/Popups"
MENU_SCALE = HEIGHT / 1080  # the menu's canvases are laid out for 1920 x 1080
STARTUP_SCALE = HEIGHT / 720  # the start-up scene's for 1280 x 720

# Each popup: its name in the shots, how the scenario shows it, its backdrop (Scene:/Path), the scale
# of its canvas, and how the scenario closes it.
SHOWN = [
    ("exit", "call MainMenuButton.OnClickExit", POPUPS + "/ExitPopup", MENU_SCALE,
     "click %s/ExitPopup/NoButton" % POPUPS),
    ("more-games", "call MainMenuButton.OnClickMoreGames", POPUPS + "/MoreGamesPopup", MENU_SCALE,
     "click %s/MoreGamesPopup/NoButton" % POPUPS),
    ("privacy", "call MainMenuButton.OnClickPrivcyPolicy", POPUPS + "/PrivacyPopup", MENU_SCALE,
     "click %s/PrivacyPopup/NoButton" % POPUPS),
    ("social", "call MainMenuButton.OnclickFacebook", POPUPS + "/SocialPopup", MENU_SCALE,
     "click %s/SocialPopup/NoButton" % POPUPS),
    ("free-cash", "call MainMenuButton.OnClickbtnFreeCash", POPUPS + "/FreeCashPopup", MENU_SCALE,
     "click %s/FreeCashPopup/CloseButton" % POPUPS),
    ("rate-prompt", "set RateUS_Popup.rateUScount 3\ncall RateUS_Popup.CheckRateUS", "Startup:/RateUsPrompt/Prompt",
     MENU_SCALE, "click Kept:/RateUsPrompt/Prompt/LaterButton"),
    ("popup-service", 'call GenericPopup.ShowPopup "popup" "NETWORK ERROR" "Rewarded ad not available." false',
     "Startup:/PopupService/Popup", STARTUP_SCALE, "click Kept:/PopupService/Popup/Ok"),
    # The menu's panels of questions take the main panel's place: each closes back to it.
    ("rate-us", "call MenuManager.UIManager RateUsOn", MENU + "/RateUsPanel", MENU_SCALE,
     "click %s/RateUsPanel/NoButton" % MENU),
    ("quit", "call MenuManager.UIManager ExitPanelOn", MENU + "/ExitPanel", MENU_SCALE,
     "click %s/ExitPanel/NoButton" % MENU),
]
RING = MENU + "/PrankCallPopup"
# Where the settings' Back button lies, in X's coordinates (from the top-left corner): the middle of
# the bottom row of buttons (355 units below the middle), on the ring's body between its buttons.
BACK_CLICK = (WIDTH // 2, round(HEIGHT / 2 + 355 * MENU_SCALE))


def find(path):
    """The object at Scene:/Path in the scene's data file."""
    scene, _, rest = path.partition(":")
    with open(os.path.join(DATA, "scenes", scene + ".json")) as f:
        objects = json.load(f)["objects"]
    node = None
    for name in rest.strip("/").split("/"):
        node = next(o for o in objects if o["name"] == name)
        objects = node.get("children", [])
    return node


def body_box(path, scale):
    """The screen box (left, top, right, bottom; X's pixels) of a popup's body, which sits at the
    middle of the screen, a few pixels inside its edges."""
    body = find(path + "/Body")
    rect = next(c for c in body["components"] if c["type"] == "RectArea")
    w, h = (v * scale for v in rect["size"])
    return (int(WIDTH / 2 - w / 2) + 3, int(HEIGHT / 2 - h / 2) + 3, int(WIDTH / 2 + w / 2) - 3,
            int(HEIGHT / 2 + h / 2) - 3)


def scenario(tmp, run, over_settings):
    """The scenario of one run: the consent pages, then in the menu the ring and every popup, each
    saved as a frame; `over_settings` opens the settings first, under all of them."""
    shot = lambda name: "screenshot " + os.path.join(tmp, f"{run}-{name}.png")  # noqa: E731
    # No interstitial comes up over the popups.
    lines = ["ads first interstitial nofill", "ads second interstitial nofill", "launch", "until active Startup:/Canvas/ConsentPopup within 30", "frames 2", shot("consent-age"),
             "tap Startup:/Canvas/ConsentPopup/AgePage/Confirm", "frames 2", shot("consent-page"),
             "tap Startup:/Canvas/ConsentPopup/ConsentPage/Yes",
             "until scene MainMenu within 60", "until active MenuManager.MainMenuPanel within 30"]
    if over_settings:
        lines += ["call MenuManager.UIManager SettingPanelOn"]
    lines += ["until active MenuManager.PrankCallPopup within 30", "frames 3", shot("ring")]
    if over_settings:
        # The real click comes once the ring's frame is saved; it must change nothing beneath.
        lines += ["run 3", "expect active MenuManager.SettingPanel", "expect inactive MenuManager.MainMenuPanel",
                  "expect active MenuManager.PrankCallPopup"]
    lines += ["click %s/RejectButton" % RING, "frames 2"]
    for name, show, _, _, close in SHOWN:
        if over_settings:
            lines += ["call MenuManager.UIManager SettingPanelOn"]
        lines += show.split("\n") + ["frames 3", shot(name), close, "frames 2"]
    path = os.path.join(tmp, f"{run}.scn")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def same_inside(a, b, box, failures, name):
    """The two frames agree inside `box` but for a few pixels (the renderer's rounding)."""
    left, top, right, bottom = box
    differ = total = 0
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            total += 1
            if max(abs(p - q) for p, q in zip(a[y][x][:3], b[y][x][:3])) > 3:
                differ += 1
    if differ > total // 200:
        failures.append(f"{name}: {differ} of {total} points of its body differ with other things beneath it: "
                        f"what lies beneath reads through")


def data_without_label(tmp):
    """The game's data with the start-up scene's "Startup" label left blank, the rest as it is."""
    data = os.path.join(tmp, "data")
    os.makedirs(os.path.join(data, "scenes"))
    for name in os.listdir(DATA):
        if name != "scenes":
            os.symlink(os.path.join(DATA, name), os.path.join(data, name))
    for name in os.listdir(os.path.join(DATA, "scenes")):
        if name != "Startup.json":
            os.symlink(os.path.join(DATA, "scenes", name), os.path.join(data, "scenes", name))
    with open(os.path.join(DATA, "scenes", "Startup.json")) as f:
        scene = json.load(f)
    label = next(o for o in scene["objects"] if o["name"] == "Canvas")["children"][0]
    next(c for c in label["components"] if c["type"] == "Text")["text"] = ""
    with open(os.path.join(data, "scenes", "Startup.json"), "w") as f:
        json.dump(scene, f)
    return data


def main():
    if len(sys.argv) != 2:
        print(__doc__ or "usage: window_ontop.py GAME_EXECUTABLE")
        return 2
    game = sys.argv[1]
    tool = missing_tool("Xvfb", "xdotool")
    if tool:
        return skipped(tool)
    failures = []
    with tempfile.TemporaryDirectory() as tmp, private_display() as display:
        env = window_env(display)
        # The second run has the settings under the menu's popups and no "Startup" label under the
        # consent popup.
        for run, over, data in (("main", False, DATA), ("settings", True, data_without_label(tmp))):
            scn = scenario(tmp, run, over)
            ready = os.path.join(tmp, f"{run}-ring.png")
            clicks = [BACK_CLICK] if over else []
            if not run_with_clicks(game, env, scn, ready, clicks, args=["--data", data]):
                failures.append(f"the {run} run failed (with the ring over the settings, a click on Back "
                                f"must change nothing)")
                return report(failures, "")
        shots = {}
        for run in ("main", "settings"):
            for name in ["consent-age", "consent-page", "ring"] + [s[0] for s in SHOWN]:
                shots[run, name] = read_png(os.path.join(tmp, f"{run}-{name}.png"))[2]
        consent = "Startup:/Canvas/ConsentPopup"
        for name, _, path, scale, _ in [("consent-age", None, consent, STARTUP_SCALE, None),
                                        ("consent-page", None, consent, STARTUP_SCALE, None),
                                        ("ring", None, RING, MENU_SCALE, None)] + SHOWN:
            same_inside(shots["main", name], shots["settings", name], body_box(path, scale), failures, name)
    return report(failures, "ok: the ring keeps the click off the settings; no popup shows what lies beneath")


if __name__ == "__main__":
    sys.exit(main())
