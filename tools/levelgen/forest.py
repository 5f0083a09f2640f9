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
            (120 x 240 standing on the floor at x 14780). The teleport lands inside it, so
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
  "3"       teleport 3 (22000, 1460), top 1420 over x 21000..24000: a ticketed pair of basic
            enemies ("BasicGroup", x 22600 and 23000) and a one-way branch over x 21600.
  rise      x 24000..28200, tops 1530 / 1640: chargers ("ChargerGroup", x 25000 and 25400), a
            second gas-toad clearing ("GasToads2", x 27000), glowing motes.
  "4"       teleport 4 (30062, 1375), top 1335 over x 28200..31000: contact props. The skull
            trap "SkullTrigger" (x 28700) drops "skull" onto the floor; the bush "FadeBush"
            (x 29400) hides while the player is inside and shows "Bush"; the lever "Lever"
            (x 29900, interact: E or the pad's left shoulder) destroys the fallen trunk "Gate" at
            x 30500, which blocks the way on.
  "5"       teleport 5 (32100, 1457), top 1417 over x 31000..33600: the exit "ExitToNext"
            (GoBackToMenu, 400 x 400 centred at the teleport) changes to HoverBoardLevel.lvl.
Parallax: "Sky" (moves with the camera), "HillsFar" and "PinesNear" behind the world.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sections as s  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
NEXT = "./data/Levels/HoverBoardLevel.lvl"


def build():
    level = s.Level()
    main = level.space("Main")
    s.camera(level, main, 0, 165)
    s.player(level, main, 0, 0)
    s.music(level, main, "./data/Sounds/menu_theme_b.mp3")

    s.parallax(level, main, "Sky", "Backdrops/forest_sky.png", 1.0, 1.0, 1400, 800, -30)
    s.parallax(level, main, "HillsFar", "Backdrops/forest_far.png", 0.95, 0.97, 6000, 900, -20)
    s.parallax(level, main, "PinesNear", "Backdrops/forest_near.png", 0.85, 0.92, 14000, 900, -10)

    s.run(level, main, "Ground", [
        (-1000, 3000, 0), (3000, 3800, 110), (3800, 4600, 220), (4600, 6200, 330), (6200, 7000, 440),
        (7000, 8600, 550), (8600, 10000, 660), (10000, 11000, 770), (11000, 13600, 880),
        (13600, 16600, s.top_at(1)), (16600, 17000, 1044), (17000, 17400, 1154), (17400, 17800, 1264),
        (17800, 21000, s.top_at(2)), (21000, 24000, s.top_at(3)), (24000, 26000, 1530), (26000, 28200, 1640),
        (28200, 31000, s.top_at(4)), (31000, 33600, s.top_at(5))])
    s.wall(level, main, "WallStart", -1040, 0, 1200)
    s.wall(level, main, "WallEnd", 33640, s.top_at(5), 1200)

    # start
    s.gas_toads(level, main, "GasToads", 2000, 0)

    # climb
    s.basic_enemy(level, main, "Basic_Enemy", 5000, 330)
    s.one_way(level, main, "Branch0", 6400, 650, texture="ground.png")
    s.one_way(level, main, "Branch1", 6900, 800, texture="ground.png")
    s.one_way(level, main, "Ghost0", 7400, 950, ghost=True, texture="ground.png")
    s.breakable(level, main, "Log0", 7900, 550, 100, 70)
    s.breakable(level, main, "Log1", 7990, 550, 70, 50)

    # canopy
    s.camera_trigger(level, main, "CamWide", 9000, 660, "CameraFollowStateIdle",
                     CameraFollowState={"mFocusSize": [1600.0, 900.0], "mMaxDistanceX": 150.0,
                                        "mMaxDistanceY": 150.0, "mYOffSet": 200.0})
    s.flock(level, main, "Flock", 10600, 770 + 380, birds=5)
    s.turret(level, main, "Turret", 12200, 880)
    s.camera_trigger(level, main, "CamNormal", 12600, 880, "CameraFollowStateIdle",
                     CameraFollowState={"mFocusSize": [1280.0, 720.0], "mMaxDistanceX": 125.0,
                                        "mMaxDistanceY": 125.0, "mYOffSet": 125.0})

    # "1": the checkpoint
    s.checkpoint(level, main, "Checkpoint1", s.TELEPORTS[0][0], s.top_at(1))

    # "2": the arena
    top = s.top_at(2)
    enemies = [s.basic_enemy(level, main, "ArenaBasic%d" % i, x, top, arena=True, hp=10, purify=100)
               for i, x in enumerate((18750, 19400))]
    enemies.append(s.turret(level, main, "ArenaTurret", 19650, top, arena=True))
    s.arena(level, main, "Arena", s.TELEPORTS[1][0], top, enemies)

    # "3": a ticketed pair under a branch
    s.basic_group(level, main, "BasicGroup", [22600, 23000], s.top_at(3))
    s.one_way(level, main, "Branch2", 21600, s.top_at(3) + 220, texture="ground.png")

    # rise
    s.charger_group(level, main, "ChargerGroup", [25000, 25400], 1530)
    s.gas_toads(level, main, "GasToads2", 27000, 1640, toads=2)
    for i, x in enumerate((26200, 26900, 27600)):
        s.glow(level, main, "Mote%d" % i, x, 1900)

    # "4": contact props
    top = s.top_at(4)
    s.skull_trap(level, main, 28700, top)
    s.fade_cover(level, main, "FadeBush", 29400, top, 300, 220, "cloud.png")
    gate = s.wall(level, main, "Gate", 30500, top, 600, width=80)
    s.lever(level, main, "Lever", 29900, top, gate)

    # "5": the exit
    s.exit_area(level, main, NEXT)

    s.menus_from_default(level, ROOT)
    return level


if __name__ == "__main__":
    build().write(os.path.join(ROOT, "data", "Levels", "ForestLevel.lvl"))
