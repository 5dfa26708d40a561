#!/usr/bin/env python3
"""Writes the stages' room templates (assets/templates/rooms/<stage>_<n>.json) and the stage
lists (assets/data/stages/<stage>.json) from the layouts below. Standard library only.

Each room: a tiled floor, capped walls around it, obstacles (walls that block walking, shots and
sight), cover spots (no rolling inside), the hero's spawn point and its waves of spawn points.
Enemies that wander pick points on a circle around the room's centre, so rooms are centred on
the origin; chargers run straight at the hero, so no obstacle stands between a charger's spawn
point and the hero's. Run it again after changing a layout: python3 scripts/make_rooms.py
"""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

KINDS = {
    "C": "charger",
    "W": "wanderer",
    "S": "sniper",
    "R": "ring_shooter",
    "K": "clock_shooter",
}

# Floor shades (three, picked per tile), wall, cap, base, obstacle, cover.
THEMES = {
    "meadow": (["#5f6d57", "#64725b", "#687760"], "#8d8f86", "#b0b2a7", "#696b64",
               "#7a5c3a", "#4f7f5a"),
    "dunes": (["#8a7a5a", "#8f7f5e", "#948463"], "#a39274", "#c4b493", "#7c6d53",
              "#6e5a3c", "#b58a4a"),
    "ruins": (["#5a5f6b", "#5f6470", "#646975"], "#7f8494", "#a3a8b8", "#5c606c",
              "#8a8696", "#3f6f8f"),
    "embers": (["#5b4442", "#604846", "#654c4a"], "#7d5a55", "#a07a72", "#56403c",
               "#4a3634", "#8f3f3a"),
}


def renderer(mesh, color):
    return {"type": "MeshRenderer", "mesh": mesh, "material": {"color": color}}


def block(name, x, z, w, d, h, color, cap, base, layer="Wall"):
    return {
        "name": name, "layer": layer, "position": [x, h / 2, z],
        "components": [{"type": "BoxCollider", "size": [w, h, d]}],
        "children": [
            {"name": "Model", "scale": [w, h, d], "components": [renderer("Box", color)]},
            {"name": "Cap", "position": [0, h / 2 + 0.05, 0], "scale": [w + 0.1, 0.1, d + 0.1],
             "components": [renderer("Box", cap)]},
            {"name": "Base", "position": [0, -h / 2 + 0.15, 0],
             "scale": [w + 0.06, 0.3, d + 0.06], "components": [renderer("Box", base)]},
        ],
    }


def floor(half, shades, rng):
    size = 2 * half + 2
    tiles = []
    steps = range(-half, half + 1, 2)
    for i, x in enumerate(steps):
        for j, z in enumerate(steps):
            if (i + j) % 2:
                continue
            tiles.append({"name": "T%d_%d" % (i, j), "position": [x, 0.502, z],
                          "scale": [1.94, 0.01, 1.94],
                          "components": [renderer("Box", rng.choice(shades[1:]))]})
    return {
        "name": "Floor", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [size, 1, size]}],
        "children": [
            {"name": "Model", "scale": [size, 1, size], "components": [renderer("Box", shades[0])]},
            {"name": "Tiles", "children": tiles},
        ],
    }


def room(name, layout):
    theme = THEMES[layout["theme"]]
    shades, wall, cap, base, obstacle, cover = theme
    half = layout.get("half", 10)
    rng = random.Random(name)
    edge = half + 1
    length = 2 * edge + 0.5
    children = [floor(half, shades, rng)]
    children.append(block("WallNorth", 0, edge, length, 0.5, 2.5, wall, cap, base))
    children.append(block("WallSouth", 0, -edge, length, 0.5, 2.5, wall, cap, base))
    children.append(block("WallEast", edge, 0, 0.5, length, 2.5, wall, cap, base))
    children.append(block("WallWest", -edge, 0, 0.5, length, 2.5, wall, cap, base))
    # Thick unseen backs behind the thin outer walls: a hero pressed into a wall by a crowd is
    # pushed back out the way it came, never out through the far side of 0.5 m.
    back = 2.0
    offset = edge + 0.25 + back / 2
    span = length + 2 * back
    for wall_name, x, z, w, d in (("North", 0, offset, span, back), ("South", 0, -offset, span, back),
                                  ("East", offset, 0, back, span), ("West", -offset, 0, back, span)):
        children.append({"name": "Back" + wall_name, "layer": "Wall", "position": [x, 1.25, z],
                         "components": [{"type": "BoxCollider", "size": [w, 2.5, d]}]})
    for k, (x, z, w, d) in enumerate(layout.get("obstacles", [])):
        h = 1.2 if min(w, d) > 0.9 else 1.6
        children.append(block("Obstacle%d" % k, x, z, w, d, h, obstacle, cap, base))
    for k, (x, z, w, d) in enumerate(layout.get("covers", [])):
        children.append({
            "name": "CoverSpot%d" % k, "layer": "CoverSpot", "position": [x, 0, z],
            "components": [{"type": "CoverSpotController"},
                           {"type": "BoxCollider", "isTrigger": True, "size": [w, 2, d],
                            "center": [0, 1, 0]}],
            "children": [{"name": "Marker", "position": [0, 0.03, 0], "scale": [w, 0.05, d],
                          "components": [renderer("Box", cover)]}],
        })
    hx, hz = layout.get("hero", (0, 0))
    children.append({"name": "HeroSpawn", "position": [hx, 0, hz]})
    waves = []
    for w, (minimum, points) in enumerate(layout["waves"]):
        spawns = []
        for p, (kind, x, z) in enumerate(points):
            spawns.append({"name": "%s%d" % (KINDS[kind].title().replace("_", ""), p),
                           "position": [x, 0, z],
                           "components": [{"type": "EnemySpawnPoint",
                                           "EnemyData": "@data/enemies/" + KINDS[kind]}]})
        waves.append({"name": "Wave%d" % (w + 1),
                      "components": [{"type": "WaveController",
                                      "MinimumBeforeNextWave": minimum}],
                      "children": spawns})
    children += waves
    return {
        "name": layout["title"],
        "components": [{"type": "RoomController", "HeroSpawnPoint": "#HeroSpawn",
                        "waves": ["#Wave%d:WaveController" % (w + 1)
                                  for w in range(len(waves))]}],
        "children": children,
    }


# The tutorial: small rooms, the hero in the middle where every enemy comes within its reach,
# nothing between a charger's spawn point and the hero (chargers run straight at it).
TUTORIAL = [
    {"title": "FirstSteps", "theme": "meadow", "half": 8, "waves": [
        (0, [("C", -4, 6), ("C", 4, 6)]),
        (0, [("C", -6, -4), ("C", 6, -4), ("C", 0, 7)])]},
    {"title": "RollingPractice", "theme": "meadow", "half": 8,
     "obstacles": [(-3.5, 1, 1.4, 1.4), (3.5, -1, 1.4, 1.4)], "waves": [
        (0, [("W", -5, 5), ("W", 5, 5)]),
        (0, [("C", -6, -5), ("W", 0, -7), ("C", 6, -5)])]},
    {"title": "PerfectTiming", "theme": "meadow", "half": 8,
     "obstacles": [(-5, 5, 0.6, 2.4)], "covers": [(-5, -5, 2.5, 2.5)], "waves": [
        (0, [("W", -6, 2), ("C", 0, 7), ("W", 6, 3)]),
        (0, [("W", -6, -3), ("W", 5, -5), ("C", 0, -7)])]},
]

# Stage one: two waves a room, the gentler kinds, a few obstacles, the hero near the middle.
STAGE1 = [
    {"title": "Courtyard", "theme": "dunes", "hero": (0, -1), "waves": [
        (0, [("W", -4, 6), ("W", 4, 6), ("W", 0, 8)]),
        (0, [("C", -7, -2), ("C", 7, -2), ("W", 0, 7)])]},
    {"title": "Pillars", "theme": "dunes", "hero": (0, 0),
     "obstacles": [(-3.5, 2, 1.2, 1.2), (3.5, 2, 1.2, 1.2), (-3.5, -2, 1.2, 1.2),
                   (3.5, -2, 1.2, 1.2)], "waves": [
        (0.25, [("C", -6, 7), ("C", 6, 7), ("W", -7, 0), ("W", 7, 0)]),
        (0, [("S", 0, 8), ("W", -5, 6)])]},
    {"title": "Oasis", "theme": "dunes", "hero": (0, -1.5),
     "obstacles": [(0, 1, 6, 0.6)], "covers": [(-6, -6, 3, 3), (6, -6, 3, 3)], "waves": [
        (0, [("W", -6, 5), ("W", 6, 5), ("W", 0, 7)]),
        (0, [("R", 0, 6), ("C", -7, 0), ("C", 7, 0)])]},
    {"title": "Crossing", "theme": "dunes", "hero": (-2, -2),
     "obstacles": [(-2, 2, 1.4, 1.4), (3, -3, 1.4, 1.4), (5, 5, 1.4, 1.4)], "waves": [
        (0, [("C", 2, 8), ("C", 7, 0), ("C", 4, 7), ("C", -6, 6)]),
        (0, [("W", 3, 7), ("W", -5, 4), ("S", 7, -6)])]},
    {"title": "Gatehouse", "theme": "dunes", "hero": (0, -1),
     "obstacles": [(-5, 3, 4, 0.6), (5, 3, 4, 0.6)], "covers": [(0, -3, 3, 2)], "waves": [
        (0, [("W", -6, 7), ("W", 6, 7), ("R", 0, 6)]),
        (0, [("K", 0, 5), ("C", -7, -2), ("C", 7, -2)])]},
]

# Stage two: sharpshooters and ring casters join; waves overlap more.
STAGE2 = [
    {"title": "Colonnade", "theme": "ruins", "hero": (0, -7),
     "obstacles": [(-6, 0, 1.2, 1.2), (-2, 0, 1.2, 1.2), (2, 0, 1.2, 1.2), (6, 0, 1.2, 1.2)],
     "waves": [
        (0.5, [("W", -6, 6), ("W", 6, 6), ("S", 0, 8), ("C", -8, -4)]),
        (0, [("S", -7, 5), ("S", 7, 5), ("C", 8, -4)])]},
    {"title": "Sanctum", "theme": "ruins", "hero": (0, -6),
     "obstacles": [(-4, 4, 2, 2), (4, 4, 2, 2)], "covers": [(0, -2, 3, 3)], "waves": [
        (0.5, [("R", -4, 7), ("R", 4, 7), ("W", -7, -2), ("W", 7, -2)]),
        (0, [("C", -6, -7), ("C", 6, -7), ("W", 0, 8), ("S", 0, 6)])]},
    {"title": "Broken Hall", "theme": "ruins", "hero": (-7, -7),
     "obstacles": [(-3, -2, 0.6, 5), (3, 2, 0.6, 5), (0, 6, 4, 0.6)], "waves": [
        (0.4, [("C", 7, -5), ("C", 7, -1), ("C", -5, 8), ("W", 5, 4), ("W", -5, 5)]),
        (0, [("K", 6, 6), ("S", -6, 7), ("W", 7, -5)])]},
    {"title": "Reliquary", "theme": "ruins", "hero": (0, -7),
     "obstacles": [(-6, 4, 1.4, 1.4), (6, 4, 1.4, 1.4)], "covers": [(-6, -5, 3, 3), (6, -5, 3, 3)],
     "waves": [
        (0.5, [("W", -6, 7), ("W", 6, 7), ("R", 0, 5), ("S", -8, 0)]),
        (0.34, [("C", -7, -7), ("C", 7, -7), ("S", 8, 0)]),
        (0, [("K", 0, 7), ("W", -4, 3), ("W", 4, 3)])]},
    {"title": "Throne", "theme": "ruins", "hero": (0, -7),
     "obstacles": [(-4, 1, 1.2, 1.2), (4, 1, 1.2, 1.2), (0, 4, 3, 0.6)], "waves": [
        (0.5, [("R", -6, 6), ("R", 6, 6), ("W", 0, 8), ("C", -8, -4), ("C", 8, -4)]),
        (0.34, [("S", -7, 7), ("S", 7, 7), ("W", -5, -2), ("W", 5, -2)]),
        (0, [("K", 0, 6), ("R", 0, -3)])]},
]

# Stage three: three waves a room, crossfire from every side, tough casters.
STAGE3 = [
    {"title": "Cinder Yard", "theme": "embers", "hero": (0, -7),
     "obstacles": [(-5, 0, 1.4, 1.4), (5, 0, 1.4, 1.4)], "waves": [
        (0.5, [("C", -6, 8), ("C", 6, 8), ("C", 0, 8), ("W", -8, -3), ("W", 8, -3)]),
        (0.5, [("S", -6, 7), ("S", 6, 7), ("R", 0, 5)]),
        (0, [("K", -5, 5), ("K", 5, 5), ("W", 0, 8)])]},
    {"title": "Forge", "theme": "embers", "hero": (0, -8),
     "obstacles": [(-6, 3, 0.6, 4), (6, 3, 0.6, 4), (0, 0, 3, 0.6)], "covers": [(0, -5, 3, 2)],
     "waves": [
        (0.5, [("R", -4, 6), ("R", 4, 6), ("W", -8, 0), ("W", 8, 0), ("S", 0, 8)]),
        (0.5, [("C", -7, -6), ("C", 7, -6), ("C", -4.5, 8), ("C", 4.5, 8)]),
        (0, [("K", 0, 6), ("R", -7, 7), ("R", 7, 7)])]},
    {"title": "Ash Maze", "theme": "embers", "hero": (-8, -8),
     "obstacles": [(-4, -4, 0.6, 6), (0, 2, 6, 0.6), (4, -2, 0.6, 6), (-5, 6, 4, 0.6)],
     "waves": [
        (0.4, [("C", -8, 3), ("C", 7, -7), ("C", 1, -8), ("S", 8, 0), ("S", 0, 8)]),
        (0.5, [("W", 5, 5), ("W", -6, 3), ("W", 6, -5), ("R", 2, 6)]),
        (0, [("K", 7, 7), ("K", -7, 7), ("S", 7, -7)])]},
    {"title": "Caldera", "theme": "embers", "hero": (0, -8),
     "obstacles": [(-3, 3, 1.2, 1.2), (3, 3, 1.2, 1.2), (-3, -3, 1.2, 1.2), (3, -3, 1.2, 1.2)],
     "covers": [(-7, -7, 3, 3), (7, -7, 3, 3)], "waves": [
        (0.5, [("R", -6, 7), ("R", 6, 7), ("R", 0, 0), ("W", -8, 0), ("W", 8, 0)]),
        (0.5, [("S", -7, 8), ("S", 7, 8), ("S", 0, 8), ("C", -6, -3), ("C", 6, -3)]),
        (0, [("K", -6, 6), ("K", 6, 6), ("R", 0, 7), ("C", 0, -4)])]},
    {"title": "Heart of Fire", "theme": "embers", "hero": (0, -8),
     "obstacles": [(-5, 4, 3, 0.6), (5, 4, 3, 0.6), (-7, -4, 1.2, 1.2), (7, -4, 1.2, 1.2)],
     "waves": [
        (0.6, [("C", -8.5, 3), ("C", 8.5, 3), ("C", -3, 8), ("C", 3, 8), ("W", -8, 0), ("W", 8, 0)]),
        (0.5, [("R", -5, 7), ("R", 5, 7), ("S", -8, -6), ("S", 8, -6), ("W", 0, 6)]),
        (0, [("K", -4, 6), ("K", 4, 6), ("K", 0, 2), ("R", 0, 8)])]},
]

STAGES = {"tutorial": TUTORIAL, "stage1": STAGE1, "stage2": STAGE2, "stage3": STAGE3}


def main():
    for stage, layouts in STAGES.items():
        paths = []
        for n, layout in enumerate(layouts, 1):
            name = "%s_%d" % (stage, n)
            layout = dict(layout, title=layout["title"].replace(" ", ""))
            with open(os.path.join(ROOT, "templates", "rooms", name + ".json"), "w") as f:
                json.dump(room(name, layout), f, indent=1)
                f.write("\n")
            paths.append("@templates/rooms/" + name)
        with open(os.path.join(ROOT, "data", "stages", stage + ".json"), "w") as f:
            f.write('{\n  "type": "StageData",\n  "rooms": [\n    ' +
                    ",\n    ".join(json.dumps(p) for p in paths) + "\n  ]\n}\n")
        print(stage, len(layouts), "rooms,",
              sum(len(w[1]) for l in layouts for w in l["waves"]), "enemies")


if __name__ == "__main__":
    main()
