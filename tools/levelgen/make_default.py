#!/usr/bin/env python3
"""Default.lvl: the sandbox level with a bit of everything, played with the real player.

Run from the repository root: python3 tools/levelgen/make_default.py
It keeps the world objects of data/Levels/Default.lvl (the enemies, the arena, the dummy, the
signs) and rebuilds what the blocks make: "Camera", "Player", "Music", the end walls, the
one-way ledge, the checkpoint and the spaces "HUD", "PauseMenu" and "Settings". Running it again
gives the same file. Then resave the level (see blocks.py).

Layout: the floor "Ground" spans x -1200..1200 with its top at y -300; the player starts at
(-1000, -260); walls close both ends; the one-way ledge "Ledge" is at (-1130, -170), left of
the start, the checkpoint "Checkpoint" at (-700, -200); the signs stand on the floor, "TutorialSign" beside
the player's start (-990, -290) and "ComboSign" at (420, -290).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402

PATH = "data/Levels/Default.lvl"
# Rebuilt by this script; every other object of "Main" is kept as it is.
OWN = {"Camera", "Player", "Music", "LeftWall", "RightWall", "Ledge", "Checkpoint"}
SIGNS = {"TutorialSign": (-990.0, -290.0), "ComboSign": (420.0, -290.0)}


def place(o, at):
    for c in o["components"]:
        if c["_type"] == "TransformComponent":
            c["world_transform"]["Position"][:2] = list(at)


def main():
    with open(PATH, encoding="utf-8") as f:
        old = json.load(f)
    main_space = next(s for s in old["spaces"] if s["name"] == "Main")
    world = [o for o in main_space["objects"] if o["name"] not in OWN]
    # The signs talk to a player standing on the floor beside them.
    for o in world:
        if o["name"] in SIGNS:
            place(o, SIGNS[o["name"]])
    # Above every uid of the kept objects.
    blocks.reset_uids(40000)
    world += [blocks.wall("LeftWall", -1220, 0, 40, 700), blocks.wall("RightWall", 1220, 0, 40, 700),
              blocks.platform("Ledge", -1130, -170, 140, 20, kind="oneway"),
              blocks.checkpoint("Checkpoint", -700, -200)]
    spaces = blocks.gameplay_spaces(world, player_at=(-1000, -260), track=blocks.TRACK_CITY)
    blocks.write_level(PATH, blocks.level(spaces))


if __name__ == "__main__":
    main()
