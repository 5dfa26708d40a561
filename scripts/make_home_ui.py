#!/usr/bin/env python3
"""Writes the home scene and its screen templates: assets/scenes/HomeScene.json, the screens in
assets/templates/ui/ (home, coins, hero selector, hero tile, hero unlocked, stage node) and their
settings assets/data/ui/home.json. The layout is a phone column of 1080 x 1920 canvas units,
centred, so that a landscape window shows the same screen with room at its sides.

References written as "#SELF..." are resolved to the object's own path inside its template (or
scene), so that a button can name its own image without spelling the whole path.

Run it again after changing the layout: python3 scripts/make_home_ui.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

GOLD = "#ffb627"
GREEN = "#3ccf6e"
BLUE = "#3d8bfd"
RED = "#ef4b4b"
INK = "#ffffff"
MUTED = "#9aa7bd"
PANEL = "#22304a"
PANEL_LIGHT = "#2e3f60"
LOCKED = "#4a5468"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin),
            "anchorMax": list(amax if amax is not None else amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def fill(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def image(sprite="", color=INK, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size=48, color=INK, align="MiddleCenter", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color,
         "alignment": align, "raycastTarget": False}
    c.update(extra)
    return c


def button(**extra):
    c = {"type": "Button", "targetGraphic": "#SELF:Image", "pressedColor": "#b0b0b0",
         "disabledColor": "#8a8f99aa"}
    c.update(extra)
    return c


def obj(name, *components, children=(), active=True):
    o = {"name": name, "components": list(components)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def label(name, value, size=48, color=INK, align="MiddleCenter", r=None, **extra):
    return obj(name, r or fill(), text(value, size, color, align, **extra))


def big_button(name, r, color, caption, size=64, children=()):
    return obj(name, r, image("button", color, sliced=True, raycast=True), button(),
               children=[label("Label", caption, size, r=rect((0, 0), (1, 1), (0, 6), (0, 0)))]
               + list(children))


def resolve(o, path):
    """Replaces "#SELF" in the object's component fields with its own path."""
    own = "#" + path

    def fix(v):
        if isinstance(v, str) and v.startswith("#SELF"):
            rest = v[len("#SELF"):]
            if rest.startswith("/") and not path:
                rest = rest[1:]
            return own + rest
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {k: fix(x) for k, x in v.items()}
        return v

    o["components"] = [fix(c) for c in o["components"]]
    for child in o.get("children", []):
        resolve(child, (path + "/" if path else "") + child["name"])
    return o


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def phone(*children):
    """The centred phone column."""
    return obj("Phone", rect((0.5, 0), (0.5, 1), (0, 0), (1080, 0)), children=children)


def screen_root(name, screen, children, animated=False, injected=False):
    comps = [fill(), screen]
    if injected:
        comps.append({"type": "AutoInjector", "injectedBehaviors": ["#:" + screen["type"]]})
    if animated:
        comps += [{"type": "Animator", "updateMode": "UnscaledTime"},
                  {"type": "UIScreenAnimation", "animator": "#", "openClip":
                   "@ui/anim/screen_open", "closeClip": "@ui/anim/screen_close"}]
    return resolve(obj(name, *comps, children=children), "")


# ---- stage node -------------------------------------------------------------------------------

def stage_node():
    circle = 200
    return resolve(obj(
        "StageNode",
        rect(size=(1080, 270)),
        {"type": "LayoutElement", "preferredHeight": 270},
        {"type": "SagaMapNodeController",
         "nodeNumberLabels": ["#SELF/Node/Number", "#SELF/Node/Active/Number",
                              "#SELF/Node/Locked/Number"],
         "activeRoot": "#SELF/Node/Active", "lockedRoot": "#SELF/Node/Locked",
         "pathUp": "#SELF/Path/PathUp", "selectionObjects": ["#SELF/Node/Selection"],
         "button": "#SELF/Node", "NodeRect": "#SELF/Node"},
        children=[
            obj("Path", rect((0.5, 0), (0.5, 1), (0, 0), (26, 0)), children=[
                obj("PathUp", fill(), image("", "#3a4d70"))]),
            obj("Node", rect(size=(circle, circle)), image("circle", GREEN, raycast=True),
                button(), children=[
                    obj("Shine", rect(size=(circle - 30, circle - 30)), image("ring", "#ffffff40")),
                    label("Number", "1", 72, "#0f3d22", r=rect((0, 0), (1, 1), (0, 22), (0, -50))),
                    obj("Star", rect((0.5, 0), pos=(0, 46), size=(60, 60)), image("star")),
                    obj("Selection", rect(size=(circle + 40, circle + 40)), image("ring", INK),
                        active=False),
                    obj("Active", fill(-30), image("circle", GOLD), children=[
                        obj("Ring", fill(-18), image("ring", "#ffe29a")),
                        label("Number", "1", 96, "#3b2300"),
                        label("Here", "NEXT", 38, "#3b2300",
                              r=rect((0.5, 0), pos=(0, 46), size=(240, 50)))]),
                    obj("Locked", fill(), image("circle", LOCKED), children=[
                        label("Number", "1", 64, "#c8cfdb",
                              r=rect((0, 0), (1, 1), (0, 26), (0, -60))),
                        obj("Lock", rect((0.5, 0), pos=(0, 52), size=(56, 56)),
                            image("lock", "#c8cfdb"))])])]), "")


# ---- home screen ------------------------------------------------------------------------------

def home_screen():
    top, bottom = 250, 440
    stage_map = obj(
        "StageMap",
        rect((0, 0), (1, 1), (0, (bottom - top) / 2), (0, -(top + bottom))),
        image("", "#00000000", raycast=True),
        {"type": "ScrollRect", "content": "#SELF/Viewport/Content", "viewport": "#SELF/Viewport",
         "horizontal": False, "vertical": True},
        {"type": "SagaMapController", "nodeTemplate": "@templates/ui/stage_node",
         "previousStageCount": 10, "nextStageCount": 10, "content": "#SELF/Viewport/Content",
         "scrollRect": "#SELF"},
        children=[obj("Viewport", fill(), {"type": "RectMask2D"}, children=[
            obj("Content", rect((0.5, 0.5), pos=(0, 0), size=(1080, 0), pivot=(0.5, 1)),
                {"type": "VerticalLayoutGroup", "spacing": 0, "childControlWidth": False,
                 "childControlHeight": False, "childForceExpandWidth": False,
                 "childForceExpandHeight": False, "childAlignment": "UpperCenter",
                 "padding": {"left": 0, "right": 0, "top": 40, "bottom": 60}},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"})])])
    badge = obj("Badge", rect((1, 1), pos=(-24, -24), size=(76, 76)), image("circle", RED),
                children=[label("Mark", "!", 54)], active=False)
    heroes = obj("Heroes", rect((0.5, 0.5), pos=(-340, 0), size=(320, 210)),
                 image("button", BLUE, sliced=True, raycast=True), button(),
                 {"type": "UpgradeBadgeController", "badge": "#SELF/Badge",
                  "heroConfigData": "@data/heroes/config",
                  "upgradeCurrencyCost": "@data/currencies/coin"},
                 {"type": "AutoInjector", "injectedBehaviors": ["#SELF:UpgradeBadgeController"]},
                 children=[label("Label", "HEROES", 56, r=rect((0, 0), (1, 1), (0, 6), (0, 0))),
                           badge])
    play = obj("Play", rect((0.5, 0.5), pos=(175, 0), size=(590, 230)),
               image("button", GREEN, sliced=True, raycast=True), button(),
               children=[label("Label", "PLAY", 96, r=rect((0, 0), (1, 1), (0, 8), (0, 0)))])
    return screen_root("HomeScreen", {
        "type": "HomeScreen", "sagaMapController": "#Phone/StageMap:SagaMapController",
        "heroSelectorButton": "#Phone/Bottom/Heroes:Button",
        "playButton": "#Phone/Bottom/Play:Button",
        "settingsButton": "#Phone/Top/Settings:Button"}, [
        phone(
            stage_map,
            obj("Top", rect((0, 1), (1, 1), (0, -125), (0, 250)), children=[
                obj("Settings", rect((0, 0.5), pos=(110, 0), size=(150, 150)),
                    image("circle", PANEL_LIGHT, raycast=True), button(), children=[
                        obj("Bar0", rect(pos=(0, 24), size=(74, 12)), image("", INK)),
                        obj("Bar1", rect(pos=(0, 0), size=(74, 12)), image("", INK)),
                        obj("Bar2", rect(pos=(0, -24), size=(74, 12)), image("", INK))]),
                label("Title", "ROLLSHOT", 70, INK, "MiddleLeft",
                      r=rect((0, 0.5), pos=(210, 0), size=(440, 140), pivot=(0, 0.5)))]),
            obj("Bottom", rect((0, 0), (1, 0), (0, 220), (0, 440)),
                image("panel", "#0f1a2c", sliced=True), children=[heroes, play]))],
        injected=True)


def currency_screen():
    return screen_root("HomeCurrencyScreen", {
        "type": "HomeCurrencyScreen", "coinCurrencyBar": "#Phone/Coins:CurrencyBar"}, [
        phone(obj("Coins", rect((1, 1), pos=(-190, -125), size=(310, 120)),
                  image("pill", "#0f1a2c", sliced=True, pixelsPerUnitMultiplier=0.3),
                  {"type": "CurrencyBar", "currencyText": "#Phone/Coins/Amount:Text",
                   "currencyData": "@data/currencies/coin"}, children=[
                      obj("Icon", rect((0, 0.5), pos=(62, 0), size=(90, 90)), image("coin")),
                      label("Amount", "{0}", 60, GOLD, "MiddleLeft",
                            r=rect((0, 0), (1, 1), (55, 0), (-140, 0), (0.5, 0.5)),
                            horizontalOverflow="Overflow")]))],
        injected=True)


# ---- hero selector ----------------------------------------------------------------------------

def hero_tile():
    w, h = 300, 400

    def group(name, color, outline=None):
        children = [obj("Outline", fill(-6), image("outline", outline, sliced=True))] \
            if outline else []
        return obj(name, fill(), image("panel", color, sliced=True), children=children,
                   active=False)

    return resolve(obj(
        "HeroTile", rect(size=(w, h)),
        {"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h},
        image("", "#00000000", raycast=True), button(),
        {"type": "HeroPreviewController", "previewButton": "#SELF:Button",
         "heroNameText": "#SELF/Name:Text", "levelText": "#SELF/Unlocked/Level:Text",
         "icon": "#SELF/Icon:Image", "focusGroup": "#SELF/Focus",
         "unFocusGroup": "#SELF/Unfocus", "lockedFocusGroup": "#SELF/LockedFocus",
         "lockedUnfocusGroup": "#SELF/LockedUnfocus", "selectedIcon": "#SELF/Selected",
         "unlockedGroup": "#SELF/Unlocked", "lockedGroup": "#SELF/Locked",
         "upgradeBadge": "#SELF/Badge"},
        children=[
            group("Unfocus", PANEL_LIGHT),
            group("Focus", "#35507e", GOLD),
            group("LockedUnfocus", "#1a2233"),
            group("LockedFocus", "#1a2233", "#c8cfdb"),
            obj("Icon", rect((0.5, 1), pos=(0, -130), size=(210, 210)), image("")),
            label("Name", "Hero", 44, INK, r=rect((0, 0), (1, 0), (0, 115), (-20, 60))),
            obj("Unlocked", rect((0, 0), (1, 0), (0, 50), (0, 60)), children=[
                label("Level", "Lv. {0}", 40, GOLD)]),
            obj("Locked", fill(), children=[
                obj("Shade", rect((0.5, 1), pos=(0, -130), size=(210, 210)),
                    image("circle", "#0b1020b0")),
                obj("Lock", rect((0.5, 1), pos=(0, -130), size=(100, 100)),
                    image("lock", "#c8cfdb")),
                label("Label", "LOCKED", 36, MUTED, r=rect((0, 0), (1, 0), (0, 50), (0, 60)))]),
            obj("Selected", rect((0, 1), pos=(48, -48), size=(80, 80)), image("star"),
                active=False),
            obj("Badge", rect((1, 1), pos=(-36, -36), size=(66, 66)), image("circle", RED),
                children=[label("Mark", "!", 46)], active=False)]), "")


def hero_selector():
    stat = obj(
        "Stats", rect((0, 1), (1, 1), (0, -245), (-60, 820), (0.5, 1)),
        image("panel", PANEL_LIGHT, sliced=True),
        {"type": "HeroStatController", "nameText": "#SELF/Name:Text",
         "levelUpCostText": "#SELF/Unlocked/Upgrade/Label:Text",
         "levelText": "#SELF/Unlocked/Level:Text", "unlockText": "#SELF/Locked/Unlock:Text",
         "attackPowerText": "#SELF/Unlocked/Attack/Value:Text",
         "healthText": "#SELF/Unlocked/Health/Value:Text",
         "levelUpButton": "#SELF/Unlocked/Upgrade:Button",
         "selectButton": "#SELF/Unlocked/Select:Button",
         "unlockedGroup": "#SELF/Unlocked", "lockedGroup": "#SELF/Locked",
         "portraitImages": ["#SELF/Portrait:Image"]},
        children=[
            obj("PortraitBack", rect((0, 1), pos=(225, -225), size=(390, 390)),
                image("circle", "#1b2a44")),
            obj("Portrait", rect((0, 1), pos=(225, -225), size=(370, 370)), image("")),
            label("Name", "Hero", 76, INK, "MiddleLeft",
                  r=rect((0, 1), pos=(450, -80), size=(480, 110), pivot=(0, 0.5))),
            obj("Unlocked", fill(), children=[
                label("Level", "Level {0}", 50, GOLD, "MiddleLeft",
                      r=rect((0, 1), pos=(450, -165), size=(480, 70), pivot=(0, 0.5))),
                obj("Health", rect((0, 1), pos=(450, -260), size=(480, 80), pivot=(0, 0.5)),
                    children=[obj("Icon", rect((0, 0.5), pos=(36, 0), size=(66, 66)),
                                  image("heart")),
                              label("Value", "{0}", 54, INK, "MiddleLeft",
                                    r=rect((0, 0), (1, 1), (50, 0), (-100, 0)))]),
                obj("Attack", rect((0, 1), pos=(450, -355), size=(480, 80), pivot=(0, 0.5)),
                    children=[obj("Icon", rect((0, 0.5), pos=(36, 0), size=(66, 66)),
                                  image("ammo")),
                              label("Value", "{0}  {1}", 54, INK,
                                    "MiddleLeft", r=rect((0, 0), (1, 1), (50, 0), (-100, 0)))]),
                big_button("Select", rect((0, 0), pos=(250, 130), size=(400, 170)), BLUE,
                           "SELECT", 56),
                big_button("Upgrade", rect((1, 0), pos=(-250, 130), size=(400, 170)), GREEN,
                           "UPGRADE  <sprite name=\"{0}\">{1}", 46)]),
            obj("Locked", fill(), children=[
                obj("Lock", rect((0, 1), pos=(225, -225), size=(140, 140)),
                    image("lock", "#c8cfdb")),
                label("Unlock", "Reach stage {0} to unlock", 50, MUTED, "MiddleLeft",
                      r=rect((0, 1), pos=(450, -220), size=(450, 160), pivot=(0, 0.5)))],
                active=False)])
    panel = obj(
        "Panel", rect((0.5, 0), (0.5, 1), (0, 0), (1040, -60)),
        image("panel", PANEL, sliced=True, raycast=True), children=[
            label("Title", "HEROES", 80, INK, "MiddleLeft",
                  r=rect((0, 1), pos=(60, -120), size=(500, 120), pivot=(0, 0.5))),
            obj("CountPill", rect((0, 1), pos=(530, -120), size=(170, 90)),
                image("pill", "#0f1a2c", sliced=True, pixelsPerUnitMultiplier=0.3), children=[
                    label("Count", "{0}/{1}", 50, GOLD)]),
            obj("Close", rect((1, 1), pos=(-110, -120), size=(150, 150)),
                image("circle", RED, raycast=True), button(),
                children=[label("X", "X", 70)]),
            stat,
            label("Choose", "TAP A HERO", 40, MUTED,
                  r=rect((0, 1), (1, 1), (0, -1150), (0, 80))),
            obj("Tiles", rect((0, 1), (1, 1), (0, -1440), (-40, 420)),
                {"type": "HorizontalLayoutGroup", "spacing": 30, "childControlWidth": False,
                 "childControlHeight": False, "childForceExpandWidth": False,
                 "childForceExpandHeight": False, "childAlignment": "MiddleCenter"}),
        ])
    return screen_root("HeroSelectorScreen", {
        "type": "HeroSelectorScreen", "heroStatController": "#Panel/Stats:HeroStatController",
        "heroPreviewTemplate": "@templates/ui/hero_tile", "container": "#Panel/Tiles",
        "heroConfigData": "@data/heroes/config", "closeButton": "#Panel/Close:Button",
        "heroCountText": "#Panel/CountPill/Count:Text", "levelUpCurrency": "@data/currencies/coin"}, [
        obj("Dim", fill(), image("", "#050a14e0", raycast=True)), panel],
        animated=True, injected=True)


def hero_unlocked():
    panel = obj("Panel", rect(size=(900, 1050)), image("panel", PANEL, sliced=True, raycast=True),
                children=[
                    label("Title", "NEW HERO!", 90, GOLD, r=rect((0, 1), (1, 1), (0, -120),
                                                                  (0, 140))),
                    obj("Back", rect(pos=(0, 80), size=(420, 420)), image("circle", "#35507e")),
                    obj("Portrait", rect(pos=(0, 80), size=(400, 400)), image("")),
                    label("Name", "Hero", 76, INK, r=rect(pos=(0, -220), size=(800, 110))),
                    big_button("Ok", rect((0.5, 0), pos=(0, 140), size=(460, 180)), GREEN,
                               "GREAT!", 64)])
    return screen_root("HeroUnlockedScreen", {
        "type": "HeroUnlockedScreen", "closeButton": "#Panel/Ok:Button",
        "heroNameText": "#Panel/Name:Text", "portraitImage": "#Panel/Portrait:Image"}, [
        obj("Dim", fill(), image("", "#050a14d0", raycast=True)), panel], animated=True)


def slider(name, y):
    return obj(name, rect((0, 1), (1, 1), (0, y), (-160, 90)),
               {"type": "Slider", "fillRect": "#SELF/Fill Area/Fill",
                "handleRect": "#SELF/Handle Area/Handle", "value": 1},
               children=[
                   obj("Background", rect((0, 0.5), (1, 0.5), (0, 0), (0, 34)),
                       image("pill", "#0e1422", sliced=True, raycast=True)),
                   obj("Fill Area", rect((0, 0.5), (1, 0.5), (0, 0), (0, 34)), children=[
                       obj("Fill", rect((0, 0), (0, 1), (0, 0), (0, 0)),
                           image("pill", GREEN, sliced=True))]),
                   obj("Handle Area", fill(), children=[
                       obj("Handle", rect((0, 0), (0, 1), (0, 0), (90, 0)),
                           image("circle", INK, raycast=True))])])


def switch_row(name, caption, y):
    return obj(name, rect((0, 1), (1, 1), (0, y), (-160, 150)), children=[
        label("Label", caption, 54, INK, "MiddleLeft", r=rect((0, 0), (1, 1), (0, 0), (0, 0))),
        big_button("Switch", rect((1, 0.5), pos=(-120, 0), size=(240, 130), pivot=(0.5, 0.5)),
                   GREEN, "ON", 52)])


def settings_screen():
    panel = obj("Panel", rect(size=(940, 1140)), image("panel", PANEL, sliced=True, raycast=True),
                children=[
                    label("Title", "SETTINGS", 80, INK, "MiddleLeft",
                          r=rect((0, 1), pos=(80, -120), size=(600, 120), pivot=(0, 0.5))),
                    obj("Close", rect((1, 1), pos=(-110, -120), size=(150, 150)),
                        image("circle", RED, raycast=True), button(),
                        children=[label("X", "X", 70)]),
                    label("MusicLabel", "MUSIC", 48, MUTED, "MiddleLeft",
                          r=rect((0, 1), (1, 1), (0, -270), (-160, 70))),
                    slider("Music", -360),
                    label("EffectsLabel", "SOUND EFFECTS", 48, MUTED, "MiddleLeft",
                          r=rect((0, 1), (1, 1), (0, -500), (-160, 70))),
                    slider("Effects", -590),
                    switch_row("Haptics", "Vibration", -790),
                    switch_row("Shake", "Camera shake", -990)])
    return screen_root("SettingsScreen", {
        "type": "SettingsScreen", "musicSlider": "#Panel/Music:Slider",
        "effectsSlider": "#Panel/Effects:Slider",
        "hapticsButton": "#Panel/Haptics/Switch:Button",
        "cameraShakeButton": "#Panel/Shake/Switch:Button", "closeButton": "#Panel/Close:Button",
        "musicGroup": "@audio/mixer/music", "effectsGroup": "@audio/mixer/sfx",
        "onColor": GREEN, "offColor": "#7b8494"}, [
        obj("Dim", fill(), image("", "#050a14d0", raycast=True)), panel], animated=True)


def home_scene(showcase=False):
    manager = {"type": "HomeManager", "uiSettingsData": "@data/ui/home",
               "heroConfigData": "@data/heroes/config", "musicData": "@audio/music",
               "musicGroup": "@audio/mixer/music", "effectsGroup": "@audio/mixer/sfx",
               "heroModelViewer": "#HeroStand/Turntable:HeroModelViewer"}
    if showcase:
        manager["openHeroSelectorAtStart"] = True
    return {"objects": [
        {"name": "Camera", "position": [0, 1.1, -6.5], "components": [
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#1b2b47"},
            {"type": "AutoBinder", "infos": [{"Behaviour": "#Camera:Camera"}]}]},
        {"name": "Sun", "rotation": [40, -30, 0], "components": [
            {"type": "Light", "lightType": "Directional", "color": "#fff4e0", "intensity": 1.1},
            {"type": "RenderSettings", "ambientLight": "#8a93a6", "ambientIntensity": 0.6}]},
        # The hero on show, right of the stage map.
        {"name": "HeroStand", "position": [1.4, 0.3, 0.5], "children": [
            {"name": "Plinth", "position": [0, -0.05, 0], "scale": [1.3, 0.1, 1.3],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                             "material": {"color": "#2e3f60"}}]},
            {"name": "Turntable", "components": [
                {"type": "HeroModelViewer", "heroConfigData": "@data/heroes/config",
                 "turnSpeed": 30},
                {"type": "AutoInjector", "injectedBehaviors": ["#HeroStand/Turntable:HeroModelViewer"]}]}]},
        {"name": "Home", "components": [
            manager,
            {"type": "HomeContext"}]}]}


def main():
    write("templates/ui/stage_node.json", stage_node())
    write("templates/ui/home_screen.json", home_screen())
    write("templates/ui/home_currency.json", currency_screen())
    write("templates/ui/hero_tile.json", hero_tile())
    write("templates/ui/hero_selector.json", hero_selector())
    write("templates/ui/hero_unlocked.json", hero_unlocked())
    write("templates/ui/settings.json", settings_screen())
    write("data/ui/home.json", {
        "type": "UISettingsData", "CanvasRoot": "@templates/ui/canvas", "screens": [
            {"UIScreen": "@templates/ui/home_screen", "CreateOnOpen": True},
            {"UIScreen": "@templates/ui/home_currency", "CreateOnOpen": True},
            {"UIScreen": "@templates/ui/hero_selector", "CreateOnOpen": True},
            {"UIScreen": "@templates/ui/hero_unlocked", "CreateOnOpen": True},
            {"UIScreen": "@templates/ui/settings", "CreateOnOpen": True}]})
    write("scenes/HomeScene.json", home_scene())
    # The home scene with the hero selector open, for docs/heroes.png.
    write("scenes/HeroesShowcase.json", home_scene(showcase=True))


if __name__ == "__main__":
    main()
