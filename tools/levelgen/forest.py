#!/usr/bin/env python3
"""Writes data/Levels/ForestLevel.lvl: the forest after the city, before the hoverboard stretch.
Run from anywhere: python3 tools/levelgen/forest.py; then store it as the editor writes it
(VORLUNE_RESAVE_LEVELS=1 ctest --preset release -R ShippedLevels, twice).

Sections (x grows to the right; "top" is the floor top, the player stands at top + 40):
  start     x -1000..3000, top 0. The player starts at (0, 40). Gas toads ("GasToads", three
            toads taking tickets) in a clearing at x 2000.
  climb     x 3000..8600, tops 110..550: a basic enemy ("Basic_Enemy", x 5000); one-way
            branches "Branch0/1" and a ghost branch "Ghost0" above x 6400..7400; breakable
            logs "Log0/1" (shot by the blaster) at x 7900.
  canopy    x 8600..13600, tops 660..880: a flock of five flying enemies ("Flock", x 10600); the
            camera trigger "CamWide" at x 9000 widens the view, "CamNormal" at x 12600 puts it
            back. A turret on a stump ("Turret", x 12200).
  "1"       teleport 1 (14780, 974), top 934 over x 13600..16600: the checkpoint "Checkpoint1"
            (80 x 200 standing on the floor at x 14780). The teleport lands inside it, so
            the checkpoint is reached the frame after: it heals the player and snapshots the level.
            A death after that (PlayerDie, about a second) respawns the level from the snapshot,
            with the player where it was when it reached the checkpoint, i.e. at (14780, 974).
  "2"       teleport 2 (19065, 1423), top 1383 over x 17800..21000: the arena. The trigger
            "ArenaTrigger" (400 x 400 centred at (19065, 1583)) closes two "ArenaBlock" locks at
            x 18365 and 19765 when the player touches it (the teleport lands inside it). The
            manager "ArenaManager" counts three enemies: "ArenaBasic0" (x 18750) and
            "ArenaBasic1" (x 19400), basic enemies in arena mode with 10 health, purifiable
            (probability 100), and "ArenaTurret" (x 19650, arena-mode turret, 30 health). When all
            three are at 0 health, the locks open and the trigger and manager objects are destroyed.
  "3"       teleport 3 (22000, 1460), top 1420 over x 21000..23800: a ticketed pair of basic
            enemies ("BasicGroup", x 22600 and 23000) and a one-way branch over x 21600.
  rise      x 23800..28200, tops 1530 / 1640: chargers ("ChargerGroup", x 25000 and 25400), a
            second gas-toad clearing ("GasToads2", x 27000), glowing motes.
  "4"       teleport 4 (30062, 1375), top 1335 over x 28200..31000: contact props. The skull
            trap "SkullTrigger" (x 28700) drops "skull" onto the floor; the bush "FadeBush"
            (x 29400) hides while the player is inside and shows "Bush"; the lever "Lever"
            (x 29900, interact: E or the pad's left shoulder) destroys the fallen trunk "Gate" at
            x 30500, which blocks the way on.
  "5"       teleport 5 (32100, 1457), top 1417 over x 31000..33600: the exit "ExitToNext"
            (GoBackToMenu, 400 x 400 centred at the teleport) changes to HoverBoardLevel.lvl.
Parallax: "ForestSky" (moves with the camera), "ForestFar" and "ForestNear" behind the world.
Spaces: "Main", "HUD", "PauseMenu", "Settings" as tools/levelgen/blocks.py makes them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks as b  # noqa: E402
import sections as s  # noqa: E402

NEXT = "./data/Levels/HoverBoardLevel.lvl"


def world():
    w = s.backdrop("Forest", "Backdrops/forest_sky.png", "Backdrops/forest_far.png", "Backdrops/forest_near.png")
    w += s.course("Ground", [(-1000, 3000, 0), (3000, 3800, 110), (3800, 4600, 220), (4600, 6200, 330),
                             (6200, 7000, 440), (7000, 8600, 550), (8600, 10000, 660), (10000, 11000, 770),
                             (11000, 13600, 880)], NEXT)

    # start
    w += s.gas_toads("GasToads", 2000, 0)

    # climb
    w += s.basic_enemy("Basic_Enemy", 5000, 330)
    w += s.ledge("Branch0", 6400, 650) + s.ledge("Branch1", 6900, 800)
    w += s.ledge("Ghost0", 7400, 950, kind="ghost")
    w += s.breakable("Log0", 7900, 550, 100, 70) + s.breakable("Log1", 7990, 550, 70, 50)

    # canopy
    w += s.follow_view("CamWide", 9000, 660, (1600, 900), 150, 200)
    w += s.flock("Flock", 10600, 770 + 380, birds=5)
    w += s.turret("Turret", 12200, 880)
    w += s.follow_view("CamNormal", 12600, 880, (1280, 720), 125, 125)

    # "2": the arena
    top = s.top_at(2)
    enemies = [s.basic_enemy("ArenaBasic%d" % i, x, top, arena=True, hp=10, purify=100)[0]
               for i, x in enumerate((18750, 19400))]
    enemies += s.turret("ArenaTurret", 19650, top, arena=True)
    w += s.arena("Arena", b.TELEPORTS[1][0], top, enemies)

    # "3": a ticketed pair under a branch
    w += s.basic_group("BasicGroup", [22600, 23000], s.top_at(3))
    w += s.ledge("Branch2", 21600, s.top_at(3) + 220)

    # rise
    w += s.charger_group("ChargerGroup", [25000, 25400], 1530)
    w += s.gas_toads("GasToads2", 27000, 1640, toads=2)
    for i, x in enumerate((26200, 26900, 27600)):
        w += s.glow("Mote%d" % i, x, 1900)

    # "4": contact props
    top = s.top_at(4)
    w += s.skull_trap(28700, top)
    w += s.fade_cover("FadeBush", 29400, top, 220, "./data/Textures/cloud.png")
    w += s.lever_and_gate(29900, top, 30500)
    return w


def build():
    b.reset_uids(1000)
    return b.level(b.gameplay_spaces(world(), player_at=(0, 40), track=b.TRACK_FOREST, camera_at=(0, 165)))


if __name__ == "__main__":
    s.write_shipped("ForestLevel.lvl", build())
