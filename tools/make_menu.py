#!/usr/bin/env python3
"""Writes the main menu scene (data/scenes/MainMenu.json) and, in the start-up scene, the rate-us
prompt, the age and consent popup and the popup service.

The menu is one canvas of panels over a small 3D room with the three character models. Each panel,
popup and video below is one function, so a later piece of the menu (another panel, the layout
editor, the chest) is one more function and one more entry in main_canvas(). The rate-us prompt and
the popup service live in the start-up scene, on objects of their own that survive every scene
change; this tool writes those objects and the consent popup's canvas into data/scenes/Startup.json
in place, leaving the rest of that file as it is.
Run it from anywhere: python3 tools/make_menu.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gameplay import BOTTOM_ROW, DATA, REFERENCE, backdrop, bind, button, dumps, full_screen, image, obj, text, ui  # noqa: E402

import gameplay_layout_editor  # noqa: E402  (the UI event system every scene with UI has)
import main_menu_chest  # noqa: E402  (the timed chest on the main panel)
import scene_looks  # noqa: E402  (the look of the menu's room and character models)

MENU = "/MenuManager"
CANVAS = "/MainCanvas"
# The menu's screens are laid out in UI units of a 1920 x 1080 screen; the canvas scales that to the real one.
FULL_SCREEN_CANVAS = {"type": "Canvas", "referenceResolution": list(REFERENCE)}
DEMO = CANVAS + "/AdsDemoPanel"
NATIVE_VIEW = DEMO + "/NativeView"
LEVEL_COUNT = 10
CHARACTERS = ["Boy", "Girl", "Grandpa"]  # the order of the level's character templates
DARK = [0.02, 0.02, 0.03, 0.94]
LOCKED = [0.35, 0.35, 0.38, 1]  # a locked level's thumbnail is dimmed to this until it unlocks
# The pictures under data/images: thumbnails by tools/make_thumbnails.sh, the rest by tools/make_images.py.
THUMBNAIL = "images/level%d.png"
LOCK_PICTURE = "images/lock.png"
CALLER_PICTURE = "images/caller.png"
SLIDER_ICONS = {"Music": "images/icon_music.png", "Sound": "images/icon_sound.png"}
# The sort orders of the start-up scene's canvases that outlive it: kept across scenes they come first
# in find order, and these put them over the menu's and the level's canvases (order 0).
RATE_US_ORDER = 10
POPUP_SERVICE_ORDER = 20

EXIT_TIPS = [
    "Tip: sprint only when he is close.",
    "Tip: the front door is always the way out.",
    "Tip: watch the floor for traps.",
]
EXIT_DESCRIPTIONS = [
    "Leaving so soon? He will still be waiting.",
    "The house is not finished with you.",
    "Are you sure you want to quit?",
]
# The prank videos by progress: clip, and the object name the controller's field names.
PRANK_VIDEOS = [
    ("FirstCutscene", "video/prank_call_1.mp4"),
    ("SecondCutScene", "video/prank_call_2.mp4"),
    ("ThirdCutScene", "video/prank_call_3.mp4"),
]


def menu_action(name, label, position, action, size=(420, 90), anchor=None):
    return button(name, label, position, size, on_click=[bind(MENU, "MenuManager", "UIManager", action)],
                  anchor=anchor)


def menu_call(name, label, position, method, argument=None, size=(420, 90)):
    return button(name, label, position, size, on_click=[bind(MENU, "MenuManager", method, argument)])


def panel(name, title, children, active=False):
    return full_screen(name, active=active, components=[image(DARK)], children=[
        ui("Title", (0, 380), (1200, 110), components=[text(title, 64)])] + children)


def popup_panel(name, title, children):
    """A question over the menu: a backdrop and its body, the title at the body's top."""
    return backdrop(name, (1500, 760), active=False, children=[
        ui("Title", (0, 300), (1200, 110), components=[text(title, 64)])] + children)


# --- the main panel ---------------------------------------------------------------------------------

def main_panel():
    # The row of small popups calls the MainMenuButton component on the canvas.
    def row_button(name, label, x, method):
        return button(name, label, (x, BOTTOM_ROW), (260, 80), anchor="Bottom",
                      on_click=[bind(CANVAS, "MainMenuButton", method)])

    return full_screen("MainPanel", children=[
        ui("Title", (0, 400), (1400, 120), components=[text("NIGHTMARE HOUSE", 80, (0.85, 0.1, 0.1, 1))]),
        # Two columns of the panels' buttons, above the row of popup buttons.
        menu_action("PlayButton", "Play", (-620, 255), "LevelSelectionOn"),
        menu_call("ContinueButton", "Continue", (-620, 145), "OnContinueBtn"),
        menu_action("SettingsButton", "Settings", (-620, 35), "SettingPanelOn"),
        menu_action("RateUsButton", "Rate us", (-620, -75), "RateUsOn"),
        menu_action("MoreGamesButton", "More games", (-620, -185), "MoreGamePanelOn"),
        menu_action("PrivacyButton", "Privacy policy", (620, -75), "PrivacyPolicyPanelOn"),
        menu_action("ExitButton", "Exit", (620, -185), "ExitPanelOn"),
        menu_call("BackCharacter", "<", (-200, -160), "backPlayer", size=(120, 120)),
        menu_call("NextCharacter", ">", (200, -160), "nextPlayer", size=(120, 120)),
        row_button("ExitPopupButton", "Quit", -780, "OnClickExit"),
        row_button("RatePromptButton", "Rate", -500, "OnClickRateus"),
        row_button("MoreGamesPopupButton", "Games", -220, "OnClickMoreGames"),
        row_button("PrivacyPopupButton", "Privacy", 60, "OnClickPrivcyPolicy"),
        row_button("SocialButton", "Follow us", 340, "OnclickFacebook"),
        row_button("FreeCashButton", "Free cash", 620, "OnClickbtnFreeCash"),
    ])


# --- the panels of the sixteen actions --------------------------------------------------------------

def quality_choice(name, label, x, index):
    return ui(name, (x, -80), (260, 90), components=[
        {"type": "Button", "onClick": [bind(MENU, "MenuManager", "QualityManager", index)]}], children=[
        ui("NotChosen", size=(260, 90), components=[image([0.25, 0.25, 0.28, 1])],
           children=[ui("Label", size=(260, 90), components=[text(label, 32)])]),
        ui("Chosen", size=(260, 90), active=False, components=[image([0.7, 0.1, 0.1, 1])],
           children=[ui("Label", size=(260, 90), components=[text(label, 32)])]),
    ])


def volume_slider(name, label, y, check):
    return ui(name, (80, y), (600, 40), components=[{
        "type": "Slider", "value": 1.0,
        "onValueChanged": [bind(MENU, "MenuManager", "SoundAndMusicManager", check)]}],
        children=[ui("Icon", (-620, 0), (72, 72), components=[image([1, 1, 1, 1], SLIDER_ICONS[label])]),
                  ui("Label", (-480, 0), (300, 60), components=[text(label, 32)])])


def setting_panel():
    return panel("SettingPanel", "Settings", [
        volume_slider("MusicSlider", "Music", 200, "Music"),
        volume_slider("SoundSlider", "Sound", 100, "Sound"),
        quality_choice("LowQuality", "Low", -300, 0),
        quality_choice("MediumQuality", "Medium", 0, 1),
        quality_choice("HighQuality", "High", 300, 2),
        button("AdsDemoButton", "Ads demo", (0, -190), (420, 90),
               on_click=[bind(DEMO, "RectArea", "setShown", True)]),
        menu_action("BackButton", "Back", (0, BOTTOM_ROW), "SettingPanelOff", anchor="Bottom"),
    ])


def yes_no_panel(name, title, message, yes, no, yes_label="Yes", no_label="No", message_name="Message"):
    return popup_panel(name, title, [
        ui(message_name, (0, 120), (1400, 160), components=[text(message, 40)]),
        menu_action("YesButton", yes_label, (-260, -200), yes, (360, 90)),
        menu_action("NoButton", no_label, (260, -200), no, (360, 90)),
    ])


def level_button(i):
    """A level's button: frame, picture and, from level 1 on, the lock mark over the picture."""
    locked = i > 0
    return ui("Level%d" % i, (-720 + 360 * i, 0), (300, 300), components=[
        image([0.12, 0.12, 0.14, 1]),
        {"type": "Button", "interactable": not locked,
         "onClick": [bind(MENU, "MenuManager", "StartGame", i)]}], children=[
        ui("Frame", size=(280, 280), children=[
            ui("Picture", size=(260, 146), components=[image(LOCKED if locked else [1, 1, 1, 1], THUMBNAIL % i)], children=[
                ui("Lock", size=(110, 110), active=locked, components=[image([1, 1, 1, 1], LOCK_PICTURE)]),
            ]),
        ]),
        ui("Number", (0, -180), (200, 60), components=[text(str(i + 1), 40)]),
    ])


def level_selection_panel():
    return panel("LevelSelectionPanel", "Choose a level", [
        ui("LevelList", (0, 40), (1800, 420), components=[{"type": "ScrollView"}], children=[
            ui("Content", size=(3600, 400), children=[level_button(i) for i in range(LEVEL_COUNT)]),
        ]),
        menu_action("BackButton", "Back", (0, BOTTOM_ROW), "LevelSelectionOff", anchor="Bottom"),
    ])


# --- the popups of MainMenuButton -------------------------------------------------------------------

def popup(name, title, components, children):
    return backdrop(name, (1100, 640), active=False, components=components,
                    children=[ui("Title", (0, 240), (1000, 90), components=[text(title, 52)])] + children)


def popup_button(name, label, x, component, method, y=-220):
    path = CANVAS + "/Popups/%s"
    return lambda owner: button(name, label, (x, y), (320, 90),
                                on_click=[bind(path % owner, component, method)])


def popups():
    def exit_popup():
        owner = "ExitPopup"
        return popup(owner, "Quit?", [{
            "type": "popupExit", "descritions": EXIT_DESCRIPTIONS, "showRandomDescriptions": True,
            "descriptionText": CANVAS + "/Popups/ExitPopup/Description"}], [
            ui("Description", (0, 60), (1000, 160), components=[text(EXIT_DESCRIPTIONS[2], 38)]),
            popup_button("YesButton", "Quit", -220, "popupExit", "btnYes")(owner),
            popup_button("NoButton", "Stay", 220, "popupExit", "btnNo")(owner),
        ])

    def more_games_popup():
        owner = "MoreGamesPopup"
        return popup(owner, "More games", [{"type": "_MoreGames"}], [
            ui("Message", (0, 60), (1000, 160), components=[text("More scary games are on the way.", 38)]),
            popup_button("YesButton", "Show me", -220, "_MoreGames", "btnYes")(owner),
            popup_button("NoButton", "Close", 220, "_MoreGames", "btnNo")(owner),
        ])

    def privacy_popup():
        owner = "PrivacyPopup"
        return popup(owner, "Privacy policy", [{"type": "PrivacyPolicy"}], [
            ui("Message", (0, 60), (1000, 160), components=[text("Read how the game uses your data?", 38)]),
            popup_button("YesButton", "Read", -220, "PrivacyPolicy", "btnYes")(owner),
            popup_button("NoButton", "Close", 220, "PrivacyPolicy", "btnNo")(owner),
        ])

    def social_popup():
        # The social page's popup: its visit button opens nothing and its close button hides it, the
        # same two answers as the more-games popup, so it carries that component.
        owner = "SocialPopup"
        return popup(owner, "Follow us", [{"type": "_MoreGames"}], [
            ui("Message", (0, 60), (1000, 160), components=[text("News of the house, first.", 38)]),
            popup_button("YesButton", "Visit", -220, "_MoreGames", "btnYes")(owner),
            popup_button("NoButton", "Close", 220, "_MoreGames", "btnNo")(owner),
        ])

    def free_cash_popup():
        owner = "FreeCashPopup"
        base = CANVAS + "/Popups/FreeCashPopup"
        return popup(owner, "Free cash", [{
            "type": "FreeCash", "reward": 500,
            "popupGetReward": base + "/GetReward", "popupRewardNotAvailble": base + "/RewardNotAvailable",
            "popupViewAddsConfirmation": base + "/Confirmation", "cash": base + "/GetReward/Cash"}], [
            ui("Confirmation", size=(1000, 400), children=[
                ui("Message", (0, 60), (1000, 120), components=[text("Watch an ad for free cash?", 38)]),
                popup_button("ViewAdButton", "Watch", -220, "FreeCash", "btnViewAdd", -120)(owner),
            ]),
            ui("GetReward", (0, 40), (1000, 200), active=False, children=[
                ui("Label", (0, 40), (600, 60), components=[text("You get", 36)]),
                ui("Cash", (0, -30), (600, 80), components=[text("0", 56, (0.95, 0.8, 0.2, 1))]),
            ]),
            ui("RewardNotAvailable", (0, -120), (1000, 80), active=False,
               components=[text("No reward available right now.", 32, (0.9, 0.4, 0.4, 1))]),
            popup_button("CloseButton", "Close", 0, "FreeCash", "btnClosePopup", -250)(owner),
        ])

    return full_screen("Popups", children=[
        exit_popup(), more_games_popup(), privacy_popup(), social_popup(), free_cash_popup()])


# --- the ads demo panel and its native-ad view ------------------------------------------------------

def native_ad_view():
    """A native-ad view: its panel stays hidden until the view fills it from a loaded ad."""
    views = NATIVE_VIEW + "/Panel/"
    return ui("NativeView", (420, 40), (700, 560), components=[{
        "type": "DisplayNativeAd", "adIcon": views + "Icon", "adChoices": views + "Choices",
        "adHeadline": views + "Headline", "adAdvertiser": views + "Advertiser",
        "adCallToAction": views + "Action", "NativeAdPanel": NATIVE_VIEW + "/Panel"}], children=[
        ui("Panel", size=(700, 560), active=False, components=[image([0.92, 0.92, 0.9, 1])], children=[
            ui("Icon", (-220, 150), (192, 192), components=[{"type": "RawImage"}]),
            ui("Choices", (318, 248), (48, 48), components=[{"type": "RawImage"}]),
            ui("Headline", (110, 180), (420, 70), components=[text("", 40, (0.1, 0.1, 0.1, 1))]),
            ui("Advertiser", (110, 110), (420, 50), components=[text("", 30, (0.3, 0.3, 0.3, 1))]),
            ui("Action", (0, -180), (420, 100), components=[image([0.1, 0.45, 0.2, 1]), text("", 40)]),
        ]),
    ])


def ads_demo_panel():
    """The ads demo panel over the settings: each button exercises one road of the ads module; the
    native button hides the view beside them and shows it again 5 s later, filled from a fresh ad."""
    def demo(name, label, y, method, argument=None):
        return button(name, label, (-420, y), (520, 90), on_click=[bind(DEMO, "SampleScript", method, argument)])

    return full_screen("AdsDemoPanel", active=False, components=[image(DARK), {"type": "SampleScript"}],
              children=[
                  ui("Title", (0, 400), (1200, 110), components=[text("Ads demo", 64)]),
                  demo("InterstitialButton", "Interstitial", 290, "OnInterstitial"),
                  demo("NativeButton", "Refresh native ad", 170, "OnNAtivveAd", NATIVE_VIEW),
                  demo("RewardedButton", "Rewarded", 50, "OnRewarded"),
                  demo("SceneSwitchButton", "Reload menu", -70, "OnSceneSwitch", "MainMenu"),
                  demo("RateUsButton", "Rate us", -190, "OnRateUs"),
                  native_ad_view(),
                  button("BackButton", "Back", (0, BOTTOM_ROW), (420, 90), anchor="Bottom",
                         on_click=[bind(DEMO, "RectArea", "setShown", False)]),
              ])


def prank_call_popup():
    # The last of the canvas's children: the call rings over every panel and popup of the menu.
    return backdrop("PrankCallPopup", (700, 780), active=False, body_color=[0.03, 0.03, 0.03, 1],
                    children=[
                  ui("CallerPicture", (0, 20), (300, 300), components=[image([1, 1, 1, 1], CALLER_PICTURE)]),
                  ui("Caller", (0, 300), (600, 90), components=[text("Unknown caller", 52)]),
                  ui("Ringing", (0, 200), (600, 60), components=[text("incoming call...", 34, (0.7, 0.7, 0.7, 1))]),
                  menu_call("AcceptButton", "Accept", (-170, -300), "OnPrankVideoStart", size=(260, 110)),
                  menu_call("RejectButton", "Reject", (170, -300), "OnCancelCall", size=(260, 110)),
              ])


def main_canvas():
    # Hidden until the controller's first frame shows it.
    return obj("MainCanvas", active=False, components=[
        FULL_SCREEN_CANVAS,
        {"type": "MainMenuButton",
         "popupMoreGame": CANVAS + "/Popups/MoreGamesPopup",
         "popupPrivcyPolicy": CANVAS + "/Popups/PrivacyPopup",
         "popupFacebook": CANVAS + "/Popups/SocialPopup",
         "popupFreeCash": CANVAS + "/Popups/FreeCashPopup",
         "popupExit": CANVAS + "/Popups/ExitPopup"}], children=[
        full_screen("Background", components=[image([0, 0, 0, 0.35])]),
        main_panel(),
        setting_panel(),
        ads_demo_panel(),
        yes_no_panel("RateUsPanel", "Rate us", "Enjoying the house? Tell others.", "RateUs", "RateUsOff",
                     "Rate", "Later"),
        yes_no_panel("ExitPanel", "Quit?", EXIT_TIPS[0], "Exit", "ExitPanelOff", message_name="Tip"),
        yes_no_panel("MoreGamePanel", "More games", "See our other games?", "MoreGames", "MoreGamePanelOff"),
        yes_no_panel("PrivacyPolicyPanel", "Privacy policy", "Open the privacy policy?", "PrivacyPolicy",
                     "PrivacyPolicyPanelOff"),
        level_selection_panel(),
        popups(),
        prank_call_popup(),
    ])


# --- the 3D room, the prank videos and the controller -----------------------------------------------

def environment():
    # Hidden until the controller's first frame shows it; the character models stay hidden until it
    # shows the chosen one.
    return obj("Enviroment", active=False, children=[
        obj("Camera", position=(0, 1.6, -4), components=[{"type": "Camera", "farClip": 30}]),
        obj("Lamp", position=(0, 3, 0), components=[{"type": "Light", "kind": "Point", "intensity": 0.6, "range": 10}]),
        obj("Room", children=[
            obj("Floor", position=(0, -0.1, 0), components=[{"type": "BoxCollider", "size": [8, 0.2, 8]}]),
            obj("BackWall", position=(0, 1.5, 4), components=[{"type": "BoxCollider", "size": [8, 3, 0.2]}]),
        ]),
        obj("Characters", children=[obj(name, active=False, components=[
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}])
            for name in CHARACTERS]),
    ])


def prank_videos():
    def video(name, clip):
        path = "/PrankVideos/" + name
        # The player's pictures go to the Screen's raw image, its soundtrack to the object's own
        # audio source. The canvas is laid out in units of a 1920 x 1080 screen, so the Screen fills
        # the view with the whole picture and the hang-up button stays on it.
        return obj(name, active=False, components=[
            FULL_SCREEN_CANVAS,
            {"type": "AudioSource"},
            {"type": "VideoPlayer", "clip": clip, "playOnAwake": True,
             "targetImage": path + "/Screen", "audioOutput": path},
            {"type": "VideoCompleteChecker", "videoPlayer": path}], children=[
            ui("Screen", size=(1920, 1080), components=[{"type": "RawImage"}]),
            button("HangUpButton", "Hang up", (0, -300), (300, 90),
                   on_click=[bind(path, "VideoCompleteChecker", "QuitVideoCall")]),
        ])

    return obj("PrankVideos", children=[video(name, clip) for name, clip in PRANK_VIDEOS])


def menu_manager():
    def looks(name):
        base = CANVAS + "/SettingPanel/" + name
        return [base + "/NotChosen", base + "/Chosen"]

    levels = CANVAS + "/LevelSelectionPanel/LevelList/Content/Level%d"
    return obj("MenuManager", components=[
        {"type": "MenuManager",
         "MainCanvas": CANVAS,
         "Enviroment": "/Enviroment",
         "MainMenuPanel": CANVAS + "/MainPanel",
         "SettingPanel": CANVAS + "/SettingPanel",
         "RateUsPanel": CANVAS + "/RateUsPanel",
         "ExitPanel": CANVAS + "/ExitPanel",
         "MoreGamePanel": CANVAS + "/MoreGamePanel",
         "PrivacyPolicyPanel": CANVAS + "/PrivacyPolicyPanel",
         "LevelSelectionPanel": CANVAS + "/LevelSelectionPanel",
         "Levels": [levels % i for i in range(LEVEL_COUNT)],
         "ExitTextTipsGameobject": CANVAS + "/ExitPanel/Tip",
         "ExitTextTips": EXIT_TIPS,
         "soundSlider": CANVAS + "/SettingPanel/SoundSlider",
         "musicSlider": CANVAS + "/SettingPanel/MusicSlider",
         "lowQuality": looks("LowQuality"),
         "mediumQuality": looks("MediumQuality"),
         "highQuality": looks("HighQuality"),
         "Players": ["/Enviroment/Characters/" + name for name in CHARACTERS],
         "VideoPlayerList": ["/PrankVideos/%s" % name for name, _ in PRANK_VIDEOS],
         "PrankCallPopup": CANVAS + "/PrankCallPopup",
         "NextPrankTimer": 10,
         "scrollRect": CANVAS + "/LevelSelectionPanel/LevelList",
         "FirstCutscene": "/PrankVideos/FirstCutscene",
         "SecondCutScene": "/PrankVideos/SecondCutScene",
         "ThirdCutScene": "/PrankVideos/ThirdCutScene"},
        # The menu opening rings the first prank call: an event at its first moment.
        {"type": "Animator", "clips": [{"name": "MenuOpens", "length": 0.1,
                                        "events": [{"time": 0.0, "method": "InvokePrankCall"}]}],
         "playOnStart": "MenuOpens"},
    ])


def rate_us_prompt():
    """The start-up scene's rate-us prompt: kept across scenes, its panel hidden until asked for."""
    base = "/RateUsPrompt"
    # Kept across scenes, so first in find order: its sort order puts it over the menu and the level.
    return obj("RateUsPrompt", components=[
        dict(FULL_SCREEN_CANVAS, sortOrder=RATE_US_ORDER),
        {"type": "RateUS_Popup", "displayPopupAfter": 3, "popUp": base + "/Prompt"}], children=[
        backdrop("Prompt", (1000, 600), active=False, children=[
            ui("Title", (0, 200), (900, 90), components=[text("Enjoying the game?", 52)]),
            ui("Message", (0, 60), (900, 120), components=[text("A rating helps us make more of it.", 36)]),
            button("RateButton", "Rate now", (-200, -180), (320, 90),
                   on_click=[bind(base, "RateUS_Popup", "btnRateClick")]),
            button("LaterButton", "Later", (200, -180), (320, 90),
                   on_click=[bind(base, "RateUS_Popup", "btnNoClick")]),
        ]),
    ])


STARTUP_BUTTON = [0.3, 0.3, 0.3, 1]
ADS = "/AdsManager"
CONSENT = "/Canvas/ConsentPopup"


def startup_button(name, label, position, on_click):
    return ui(name, position, (260, 80), components=[image(STARTUP_BUTTON), {"type": "Button", "onClick": on_click}],
              children=[obj("Label", components=[text(label, 32, (1, 1, 1, 1))])])


def consent_canvas():
    """The start-up scene's label and the age and consent popup over it, in two pages: the age page
    first; its Confirm puts the consent page in its place and hides the popup, and the ads manager's
    age check shows the popup again, with the consent page, when the age is 16 or more."""
    def shown(path, on):
        return bind(path, "RectArea", "setShown", on)

    age = ui("AgePage", (0, 40), (900, 300), children=[
        ui("Question", (0, 110), (800, 60), components=[text("How old are you?", 40, (1, 1, 1, 1))]),
        ui("AgeLabel", (0, 40), (800, 60), components=[text("I am 16 Years Old", 32, (1, 1, 1, 1))]),
        ui("AgeSlider", (0, -30), (600, 40), components=[{
            "type": "Slider", "minValue": 5, "maxValue": 19, "value": 16, "wholeNumbers": True,
            "onValueChanged": [bind(ADS, "AdsManager", "OnAgeChange")]}]),
        startup_button("Confirm", "Confirm", (0, -110), [
            shown(CONSENT, False), shown(CONSENT + "/AgePage", False), shown(CONSENT + "/ConsentPage", True),
            bind(ADS, "AdsManager", "CheckAge")]),
    ])
    consent = ui("ConsentPage", (0, 0), (900, 260), active=False, children=[
        ui("Question", (0, 80), (860, 60), components=[text("May we show ads chosen for you?", 32, (1, 1, 1, 1))]),
        startup_button("Yes", "Yes", (-300, -20), [bind(ADS, "AdsManager", "SetConsent", True)]),
        startup_button("No", "No", (0, -20), [bind(ADS, "AdsManager", "SetConsent", False)]),
        startup_button("Privacy", "Privacy", (300, -20), [bind(ADS, "AdsManager", "OnPrivacyPolicy")]),
    ])
    return obj("Canvas", components=[{"type": "Canvas"}], children=[
        ui("Label", size=(600, 80), components=[text("Startup", 48, (0.9, 0.9, 0.9, 1))]),
        backdrop("ConsentPopup", (1000, 640), active=False, children=[age, consent]),
    ])


def popup_service():
    """The popup service: one popup (heading, description, OK) over whatever scene is up."""
    base = "/PopupService/Popup"
    return obj("PopupService", components=[
        {"type": "Canvas", "sortOrder": POPUP_SERVICE_ORDER}, {"type": "AudioSource"},
        {"type": "GenericPopup", "startAudioSource": "/PopupService", "popups": [{
            "popupName": "popup", "panel": base, "heading": base + "/Heading", "description": base + "/Description",
            "audio": "audio/popup.wav", "btn_ok": base + "/Ok", "additionalObjs": []}]}], children=[
        backdrop("Popup", (900, 500), children=[
            ui("Heading", (0, 160), (800, 80), components=[text("", 44, (0.9, 0.2, 0.2, 1))]),
            ui("Description", (0, 0), (800, 200), components=[text("", 30, (0.9, 0.9, 0.9, 1))]),
            ui("Ok", (0, -170), (240, 80), components=[image(STARTUP_BUTTON), {"type": "Button"}],
               children=[obj("Label", components=[text("OK", 32, (1, 1, 1, 1))])]),
        ]),
    ])


def place_root(scene, o):
    """In place: an object keeps its position among the scene's objects; a new one goes last."""
    objects = scene["objects"]
    at = next((i for i, x in enumerate(objects) if x.get("name") == o["name"]), None)
    if at is None:
        objects.append(o)
    else:
        objects[at] = o


def write_startup_prompt():
    path = os.path.join(DATA, "scenes", "Startup.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    for o in (consent_canvas(), popup_service(), rate_us_prompt()):
        place_root(scene, o)
    gameplay_layout_editor.add_event_system(scene)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def main():
    scene = {"objects": [menu_manager(), environment(), main_canvas(), prank_videos()]}
    main_menu_chest.add_chest(scene, "/MainCanvas/MainPanel")
    gameplay_layout_editor.add_event_system(scene)
    scene_looks.dress_menu(scene)
    with open(os.path.join(DATA, "scenes", "MainMenu.json"), "w", encoding="utf-8") as f:
        f.write(dumps(scene) + "\n")
    write_startup_prompt()


if __name__ == "__main__":
    main()
