#!/usr/bin/env python3
# The control layout editor of the "Gameplay" scene, the live joystick beside the touch zone, and
# the UI event system with its density-scaled drag threshold. Each piece is a function over the scene
# document, so the scene's generator can call them; run alone, it applies them to the scene file.
#
#   tools/gameplay_layout_editor.py [SCENE_FILE]     (default: data/scenes/Gameplay.json)

import json
import os
import sys

WHITE = [1, 1, 1, 1]
DARK_RED = [0.35, 0.05, 0.05, 1]
TEXT = [0.95, 0.95, 0.95, 1]


def rect(x, y, w, h, anchor=None, stretch=None):
    """A UI rectangle: at (x, y) from its anchor in the parent's rectangle (its middle unless `anchor`
    names an edge or a corner), w x h large; along a `stretch`ed side its size is added to the parent's."""
    r = {"type": "RectArea", "anchoredPosition": [x, y], "size": [w, h]}
    if anchor is not None:
        r["anchor"] = anchor
    if stretch is not None:
        r["stretch"] = stretch
    return r


def full_screen_rect():
    """The rectangle of an element over the whole screen, whatever its shape: stretched over its
    parent's, which for a canvas's child is the screen."""
    return rect(0, 0, 0, 0, stretch="Both")


def image(color):
    return {"type": "Image", "color": color}


def label(text, w, h, size=30):
    return {"name": "Label", "components": [rect(0, 0, w, h), {"type": "Text", "text": text, "fontSize": size, "color": TEXT}]}


def call(method, argument=None, value=False):
    b = {"target": "/LayoutEditor", "component": "UICustomization", "method": method}
    if argument is not None:
        b["argument"] = argument
    if value:
        b["value"] = True
    return b


def backdrop(name, **kwargs):
    """The full-screen backdrop every popup and editor over the screen is made with."""
    from make_gameplay import backdrop as make  # noqa: E402  (the level's generator imports this file)
    return make(name, **kwargs)


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def replace_root(doc, obj):
    """Puts `obj` among the scene's roots, in place of an earlier one of the same name."""
    roots = doc["objects"]
    for i, o in enumerate(roots):
        if o["name"] == obj["name"]:
            roots[i] = obj
            return
    roots.append(obj)


def event_system_object():
    """The scene's UI event system and the component that scales its drag threshold with the density."""
    return {"name": "EventSystem", "components": [
        {"type": "EventSystem", "dragThreshold": 10},
        {"type": "uiSCrollerAdjustment", "eventSystem": "/EventSystem", "referenceDPI": 100, "referencePixelDrag": 8.0,
         "runOnAwake": True}]}


def add_event_system(doc):
    replace_root(doc, event_system_object())


# The live controls the editor edits: (name under /UI/PlayerControls, default position from its
# anchor, size, label). Each keeps to the corner of the screen it is anchored at, as on a phone, and
# stands clear of the bottom of the screen, where the banner shows (at most about 200 units high, see
# make_gameplay.BOTTOM_ROW); the copies on the editing canvas
# are anchored alike, so a copy and its control share one position.
CONTROLS = [
    ("SprintButton", (-200, 520), (200, 200), "Sprint"),
    ("JumpButton", (-200, 300), (200, 200), "Jump"),
    ("PauseButton", (-100, -80), (120, 120), "II"),
    ("Joystick", (400, 360), (300, 300), "Move"),
]
PLACES = {name: at for name, at, _, _ in CONTROLS}
ANCHORS = {"SprintButton": "BottomRight", "JumpButton": "BottomRight", "PauseButton": "TopRight",
           "Joystick": "BottomLeft"}


def add_live_joystick(doc):
    """The touch-input kit's joystick on the live canvas, over the touch zone's place; hidden until
    the joystick is chosen as the movement control."""
    controls = find(find(doc["objects"], "UI")["children"], "PlayerControls")["children"]
    controls[:] = [c for c in controls if c["name"] != "Joystick"]
    controls.append({"name": "Joystick", "active": False, "components": [rect(*PLACES["Joystick"], 300, 300, ANCHORS["Joystick"])],
                     "children": [
        {"name": "Kit", "components": [rect(0, 0, 300, 300), {"type": "TouchJoystick", "movementRange": 100}], "children": [
            {"name": "Base", "components": [rect(0, 0, 300, 300), {"type": "JoystickLook", "color": [1, 1, 1, 0.5]}]},
            {"name": "Knob", "components": [rect(0, 0, 120, 120), {"type": "JoystickLook", "color": WHITE}]}]}]})


def draggable_copy(i, name, at, size, text):
    """A copy on the editing canvas: its highlight (child 0), its face with the drag handle and its label."""
    w, h = size
    return {"name": name + "Copy", "components": [rect(at[0], at[1], w, h, ANCHORS[name])], "children": [
        {"name": "Highlight", "active": False, "components": [rect(0, 0, w + 20, h + 20), image([1, 0.9, 0.2, 0.6])]},
        {"name": "Face", "components": [rect(0, 0, w, h), image(DARK_RED),
                                        {"type": "DragWindow", "index": i, "isLockAcnhorPosition": False}]},
        # The label lets presses through to the face it lies on.
        {"name": "Label", "components": [dict(rect(0, 0, w, h), letsPointerThrough=True), {"type": "Image", "color": [1, 1, 1, 0]},
                                         {"type": "Text", "text": text, "fontSize": 30, "color": TEXT}]}]}


def choice(name, x, method, text):
    """A mode button with its two looks: child NotChosen and child Chosen."""
    return {"name": name, "components": [rect(x, 330, 300, 90), {"type": "Button", "onClick": [call(method)]}], "children": [
        {"name": "NotChosen", "components": [rect(0, 0, 300, 90), image([0.2, 0.2, 0.2, 1])]},
        {"name": "Chosen", "active": False, "components": [rect(0, 0, 300, 90), image([0.6, 0.1, 0.1, 1])]},
        label(text, 300, 90)]}


def button(name, x, y, method, text, then=()):
    """An editor button: its call, then the further bindings in `then`."""
    return {"name": name, "components": [rect(x, y, 240, 90), image(DARK_RED),
                                         {"type": "Button", "onClick": [call(method)] + list(then)}],
            "children": [label(text, 240, 90)]}


# The editor opens from the pause panel and goes back to it, the level still paused.
BACK_TO_PAUSE = {"target": "/GameManager", "component": "GameManager", "method": "UIManager", "argument": "PausePanelOn"}


def slider(name, y, low, high, value, method, text):
    return {"name": name, "components": [rect(0, y, 600, 40), {"type": "Slider", "minValue": low, "maxValue": high,
                                                               "value": value, "onValueChanged": [call(method, value=True)]}],
            "children": [{"name": "Label", "components": [rect(-420, 0, 200, 60),
                                                         {"type": "Text", "text": text, "fontSize": 30, "color": TEXT}]}]}


def add_layout_editor(doc):
    """The editor object, its editing canvas (hidden until opened) and the button that opens it in the
    pause panel's settings."""
    live = "/UI/PlayerControls/"
    edit = "/LayoutEditorCanvas/"
    replace_root(doc, {"name": "LayoutEditorCanvas", "active": False, "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
        backdrop("Backdrop", color=[0, 0, 0, 0.4]),
        slider("SizeSlider", -60, 0.5, 1.5, 1.0, "ButtonSize", "Size"),
        slider("TransparencySlider", -140, 0.1, 1.0, 1.0, "ButtonTranparency", "Transparency"),
        choice("JoystickChoice", -200, "Joystick", "Joystick"),
        choice("TouchZoneChoice", 200, "Touchzone", "Touch zone"),
        button("SaveButton", -300, 430, "SaveData", "Save", [BACK_TO_PAUSE]),
        button("ResetButton", 0, 430, "ResetData", "Reset"),
        button("ExitButton", 300, 430, "Exit", "Exit", [BACK_TO_PAUSE]),
    ] + [draggable_copy(i, n, at, size, text) for i, (n, at, size, text) in enumerate(CONTROLS)]})
    replace_root(doc, {"name": "LayoutEditor", "components": [{
        "type": "UICustomization",
        "uiButtons": [{"controllButton": live + n, "dragableButton": edit + n + "Copy",
                       "vectorPosition": {"x": at[0], "y": at[1], "z": 0}} for n, at, _, _ in CONTROLS],
        "drageableUICanvas": "/LayoutEditorCanvas",
        "playerControllCanvas": "/UI/PlayerControls",
        "buttonSize": edit + "SizeSlider",
        "transparency": edit + "TransparencySlider",
        "color": [0.35, 0.05, 0.05, 1],
        "joytick": [edit + "JoystickChoice/NotChosen", edit + "JoystickChoice/Chosen"],
        "touchZone": [edit + "TouchZoneChoice/NotChosen", edit + "TouchZoneChoice/Chosen"],
        "controlJoystick": live + "Joystick",
        "controlTouchzone": live + "MoveTouchArea",
        "drageableJoystick": edit + "JoystickCopy"}]})
    settings = find(find(find(doc["objects"], "UI")["children"], "PausePanel")["children"], "Settings")["children"]
    settings[:] = [c for c in settings if c["name"] != "ControlsButton"]
    settings.append({"name": "ControlsButton", "components": [
        # In the pause panel's bottom row, right of Resume and Menu; the editor takes the pause panel's place.
        rect(400, -350, 300, 90), image(DARK_RED), {"type": "Button", "onClick": [
            call("CustomizeControll"), {"target": "/UI/PausePanel", "component": "RectArea", "method": "setShown", "argument": False}]}],
        "children": [label("Controls", 300, 90)]})


def apply(doc):
    add_event_system(doc)
    add_live_joystick(doc)
    add_layout_editor(doc)


def compact(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def dumps(value, indent=0, prefix="", width=115):
    """The scene files' layout: a value on one line when it fits, else one member a line."""
    pad = " " * indent
    one_line = compact(value)
    if not isinstance(value, (dict, list)) or not value or len(pad) + len(prefix) + len(one_line) + 1 <= width:
        return pad + prefix + one_line
    if isinstance(value, dict):
        items = [dumps(v, indent + 2, json.dumps(k, ensure_ascii=False) + ": ", width) for k, v in value.items()]
        return pad + prefix + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [dumps(v, indent + 2, "", width) for v in value]
    return pad + prefix + "[\n" + ",\n".join(items) + "\n" + pad + "]"


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    path = argv[1] if len(argv) > 1 else os.path.join(here, "..", "data", "scenes", "Gameplay.json")
    with open(path) as f:
        doc = json.load(f)
    apply(doc)
    with open(path, "w") as f:
        f.write(dumps(doc) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
