#!/usr/bin/env python3
"""Default.lvl: the sandbox level, a small sample of the game played with the real player.

Run from the repository root: python3 tools/levelgen/make_default.py; then resave the level (see
blocks.py). The same script always writes the same file.

Layout: the floor "Ground" spans x -1200..1200 with its top at y -300, walls close both ends;
the player starts at (-1000, -260) (feet at y -300) beside the sign "TutorialSign" (x -990: the
welcome line and the dash, its hologram dashing), the one-way ledge "Ledge" is at (-1130, -170),
the checkpoint "Checkpoint" at (-700, -200), the sign "ComboSign" (x -450: the light and heavy
combos). Right of x 0, one enemy of each kind: the basic enemy "Basic_Enemy" (x 250, patrolling
300 either way), a flying enemy ("Flock", one bird circling (100, 50)), a gas toad ("GasToads",
x 550), a charger ("ChargerGroup", x 800) and a turret on the floor ("Turret_Enemy", x 1100).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402
import sections  # noqa: E402
import tutorial  # noqa: E402

PATH = "data/Levels/Default.lvl"
TOP = -300.0


def world():
    w = sections.backdrop("Default", "Level/tutorial_sky.png", "Backdrops/forest_far.png",
                          "Backdrops/forest_near.png")
    w += [blocks.platform("Ground", 0, TOP - 30, 2400, 60),
          blocks.wall("LeftWall", -1220, 0, 40, 700), blocks.wall("RightWall", 1220, 0, 40, 700),
          blocks.platform("Ledge", -1130, -170, 140, 20, kind="oneway"),
          blocks.checkpoint("Checkpoint", -700, -200)]
    w += tutorial.sign("TutorialSign", -990, TOP, [2, 3], "Dash", tutorial.DASH, side=1)
    w += tutorial.sign("ComboSign", -450, TOP, [4, 5], "Combo", tutorial.DEFAULT_COMBO, side=1)
    w += sections.basic_enemy("Basic_Enemy", 250, TOP)
    w += sections.flock("Flock", 100, 50, birds=1)
    w += sections.gas_toads("GasToads", 550, TOP, toads=1)
    w += sections.charger_group("ChargerGroup", [800], TOP)
    w += sections.turret("Turret_Enemy", 1100, TOP)
    return w


def main():
    blocks.reset_uids(40000)
    spaces = blocks.gameplay_spaces(world(), player_at=(-1000, TOP + 40), track=blocks.TRACK_CITY)
    blocks.write_level(PATH, blocks.level(spaces))


if __name__ == "__main__":
    main()
