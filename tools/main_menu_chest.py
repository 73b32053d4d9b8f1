#!/usr/bin/env python3
# The timed chest of the main menu's main panel, as a function over a scene document, and the UI event
# system every scene with UI carries. Run alone it places both on a scene file:
#
#   tools/main_menu_chest.py [SCENE_FILE [PANEL_PATH]]
#       (default: data/scenes/MainMenu.json and its /Canvas)
#
# PANEL_PATH is the object path of the panel that carries the chest ("/Canvas/MainPanel", say).

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameplay_layout_editor as layout  # noqa: E402  (shares the scene files' writer and helpers)

TEXT = [0.95, 0.95, 0.95, 1]
# The chest's two looks, written by tools/make_images.py.
CLOSED_PICTURE = "images/chest_closed.png"
OPEN_PICTURE = "images/chest_open.png"


def picture(path):
    return {"type": "Image", "color": [1, 1, 1, 1], "sprite": path}


def text(name, x, y, w, h, value="", size=30):
    return {"name": name, "components": [layout.rect(x, y, w, h),
                                         {"type": "Text", "text": value, "fontSize": size, "color": TEXT}]}


def chest_object(panel_path, reward_cash=500, hours=24.0):
    """The chest, to be placed among the children of the object at `panel_path`."""
    me = panel_path.rstrip("/") + "/Chest"
    return {"name": "Chest", "components": [
        layout.rect(700, 180, 300, 300),
        {"type": "ChestByTime", "rewardCash": reward_cash, "timeInHours": hours,
         "lockedObject": me + "/Locked", "unlockedObject": me + "/Unlocked",
         "cashDisplayerText": me + "/Unlocked/Amount", "recievedCash": me + "/Unlocked/Receive",
         "hours": me + "/Locked/Hours", "min": me + "/Locked/Minutes", "sec": me + "/Locked/Seconds",
         "chestInfo": me + "/Info", "clearPrefs": False}], "children": [
        {"name": "Locked", "components": [layout.rect(0, 0, 300, 300), picture(CLOSED_PICTURE)], "children": [
            text("Hours", -80, -60, 70, 50), text("Minutes", 0, -60, 70, 50), text("Seconds", 80, -60, 70, 50)]},
        {"name": "Unlocked", "active": False, "components": [layout.rect(0, 0, 300, 300), picture(OPEN_PICTURE)],
         "children": [
            # The amount on the open lid's dark inside, the offer on the chest's front below the clasp.
            text("Amount", 0, 84, 260, 60, size=40),
            text("Receive", 0, -52, 280, 40, size=24),
            {"name": "GetButton", "components": [
                layout.rect(0, -118, 220, 60), layout.image([0.35, 0.05, 0.05, 1]),
                {"type": "Button", "onClick": [{"target": me, "component": "ChestByTime", "method": "GetReward"}]}],
             "children": [layout.label("Get", 220, 70)]}]},
        text("Info", 0, -180, 420, 50, size=26)]}


def add_chest(doc, panel_path):
    parts = [p for p in panel_path.split("/") if p]
    node = layout.find(doc["objects"], parts[0])
    for p in parts[1:]:
        node = layout.find(node.setdefault("children", []), p)
    children = node.setdefault("children", [])
    children[:] = [c for c in children if c["name"] != "Chest"]
    children.append(chest_object(panel_path))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    path = argv[1] if len(argv) > 1 else os.path.join(here, "..", "data", "scenes", "MainMenu.json")
    panel = argv[2] if len(argv) > 2 else "/Canvas"
    with open(path) as f:
        doc = json.load(f)
    add_chest(doc, panel)
    layout.add_event_system(doc)
    with open(path, "w") as f:
        f.write(layout.dumps(doc) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
