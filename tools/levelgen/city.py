#!/usr/bin/env python3
"""Writes data/Levels/CityLevel.lvl: the rooftops of the city, the first gameplay level after the
tutorial. Run from anywhere: python3 tools/levelgen/city.py; then store it as the editor writes it
(VORLUNE_RESAVE_LEVELS=1 ctest --preset release -R ShippedLevels, twice).

Sections (x grows to the right; "top" is the floor top, the player stands at top + 40):
  start     x -1000..2600, top 0. The player starts at (0, 40). A basic enemy ("Basic_Enemy")
            patrols at x 1800; two breakable crates ("Crate0/1", shot by the blaster) at x 900.
  climb     x 2600..8200, tops 110..550: a ticketed group of three basic enemies ("BasicGroup",
            x 5200, 5600, 6000 on top 330); one-way platforms "OneWay0/1" and a ghost platform
            "Ghost0" above x 7200..8000.
  turret    x 8200..10400, top 660: a turret ("Turret", x 9800). The camera trigger "CamWide" at
            x 10300 widens the follow view when walked through rightwards; "CamNormal" at 12300
            puts it back.
  flock     x 10400..13600, tops 770..880: a flock of four flying enemies ("Flock", x 11600).
  "1"       teleport 1 (14780, 974), top 934 over x 13600..16600: the checkpoint "Checkpoint1"
            (120 x 240 standing on the floor at x 14780). The teleport lands inside it, so
            the checkpoint is reached the frame after: it heals the player and snapshots the level.
            A death after that (PlayerDie, about a second) respawns the level from the snapshot,
            with the player where it was when it reached the checkpoint, i.e. at (14780, 974).
  "2"       teleport 2 (19065, 1423), top 1383 over x 17800..21000: the arena. The trigger
            "ArenaTrigger" (400 x 400 centred at (19065, 1583)) closes two "ArenaBlock" locks at
            x 18365 and 19765 when the player touches it (the teleport lands inside it). The
            manager "ArenaManager" counts two basic enemies, "ArenaBasic0" (x 18800) and
            "ArenaBasic1" (x 19330), 10 health each, in arena mode (they chase the player),
            purifiable (purification probability 100). When both are at 0 health, the locks
            open (disabled) and the trigger and manager objects are destroyed.
  "3"       teleport 3 (22000, 1460), top 1420 over x 21000..23800: a charger pair
            ("ChargerGroup", x 22700 and 23200); a one-way platform over x 21700.
  rise      x 23800..28200, tops 1530 / 1640: breakable crates "Crate2/3" and a ceiling turret
            "CeilingTurret" (under a beam at x 26800).
  "4"       teleport 4 (30062, 1375), top 1335 over x 28200..31000: contact props. The skull
            trap "SkullTrigger" (x 28700) drops "skull" onto the floor; the cover "FadeShed"
            (x 29400) hides while the player is inside and shows "Shed"; the lever "Lever"
            (x 29900, interact: E or the pad's left shoulder) destroys the barrier "Gate" at
            x 30500, which blocks the way on.
  "5"       teleport 5 (32100, 1457), top 1417 over x 31000..33600: the exit "ExitToNext"
            (GoBackToMenu, 400 x 400 centred at the teleport) changes to ForestLevel.lvl.
Parallax: "Sky" (moves with the camera), "SkylineFar" and "SkylineNear" behind the world.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sections as s  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
NEXT = "./data/Levels/ForestLevel.lvl"


def build():
    level = s.Level()
    main = level.space("Main")
    s.camera(level, main, 0, 165)
    s.player(level, main, 0, 0)
    s.music(level, main, "./data/Sounds/menu_theme_a.mp3")

    s.parallax(level, main, "Sky", "Backdrops/city_sky.png", 1.0, 1.0, 1400, 800, -30)
    s.parallax(level, main, "SkylineFar", "Backdrops/city_far.png", 0.95, 0.97, 6000, 900, -20)
    s.parallax(level, main, "SkylineNear", "Backdrops/city_near.png", 0.85, 0.92, 14000, 900, -10)

    s.run(level, main, "Roof", [
        (-1000, 2600, 0), (2600, 3400, 110), (3400, 4200, 220), (4200, 6800, 330), (6800, 7400, 440),
        (7400, 8200, 550), (8200, 10400, 660), (10400, 11000, 770), (11000, 13600, 880),
        (13600, 16600, s.top_at(1)), (16600, 17000, 1044), (17000, 17400, 1154), (17400, 17800, 1264),
        (17800, 21000, s.top_at(2)), (21000, 23800, s.top_at(3)), (23800, 25600, 1530), (25600, 28200, 1640),
        (28200, 31000, s.top_at(4)), (31000, 33600, s.top_at(5))], texture="Backdrops/roof.png")
    s.wall(level, main, "WallStart", -1040, 0, 1200)
    s.wall(level, main, "WallEnd", 33640, s.top_at(5), 1200)

    # start
    s.basic_enemy(level, main, "Basic_Enemy", 1800, 0)
    s.breakable(level, main, "Crate0", 900, 0)
    s.breakable(level, main, "Crate1", 980, 0, 60, 60)

    # climb
    s.basic_group(level, main, "BasicGroup", [5200, 5600, 6000], 330)
    s.one_way(level, main, "OneWay0", 7200, 700)
    s.one_way(level, main, "OneWay1", 7650, 850)
    s.one_way(level, main, "Ghost0", 8050, 1000, ghost=True)
    s.glow(level, main, "Beacon", 8050, 1200)

    # turret and flock, camera triggers around the open view
    s.turret(level, main, "Turret", 9800, 660)
    s.camera_trigger(level, main, "CamWide", 10300, 660, "CameraFollowStateIdle",
                     CameraFollowState={"mFocusSize": [1600.0, 900.0], "mMaxDistanceX": 150.0,
                                        "mMaxDistanceY": 150.0, "mYOffSet": 200.0})
    s.flock(level, main, "Flock", 11600, 880 + 350)
    s.camera_trigger(level, main, "CamNormal", 12300, 880, "CameraFollowStateIdle",
                     CameraFollowState={"mFocusSize": [1280.0, 720.0], "mMaxDistanceX": 125.0,
                                        "mMaxDistanceY": 125.0, "mYOffSet": 125.0})

    # "1": the checkpoint
    s.checkpoint(level, main, "Checkpoint1", s.TELEPORTS[0][0], s.top_at(1))

    # "2": the arena
    top = s.top_at(2)
    enemies = [s.basic_enemy(level, main, "ArenaBasic%d" % i, x, top, arena=True, hp=10, purify=100)
               for i, x in enumerate((18800, 19330))]
    s.arena(level, main, "Arena", s.TELEPORTS[1][0], top, enemies)

    # "3": chargers under a one-way platform
    s.charger_group(level, main, "ChargerGroup", [22700, 23200], s.top_at(3))
    s.one_way(level, main, "OneWay2", 21700, s.top_at(3) + 220)

    # rise
    s.breakable(level, main, "Crate2", 24400, 1530)
    s.breakable(level, main, "Crate3", 24480, 1530, 60, 60)
    s.floor(level, main, "Beam", 26500, 27100, 2140, depth=60)
    s.turret(level, main, "CeilingTurret", 26800, 2080, ceiling=True)

    # "4": contact props
    top = s.top_at(4)
    s.skull_trap(level, main, 28700, top)
    s.fade_cover(level, main, "FadeShed", 29400, top, 300, 260, "cloud.png")
    gate = s.wall(level, main, "Gate", 30500, top, 600, width=60, texture="stripes.png")
    s.lever(level, main, "Lever", 29900, top, gate)

    # "5": the exit
    s.exit_area(level, main, NEXT)

    s.menus_from_default(level, ROOT)
    return level


if __name__ == "__main__":
    build().write(os.path.join(ROOT, "data", "Levels", "CityLevel.lvl"))
