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
            (80 x 200 standing on the floor at x 14780). The teleport lands inside it, so
            the checkpoint is reached the frame after: it heals the player and snapshots the level.
            A death after that (PlayerDie, about a second) respawns the level from the snapshot,
            with the player where it was when it reached the checkpoint, i.e. at (14780, 974).
  "2"       teleport 2 (19065, 1423), top 1383 over x 17800..21000: the arena. The trigger
            "ArenaTrigger" (400 x 400 centred at (19065, 1583)) closes two "ArenaBlock" locks at
            x 18365 and 19765 when the player touches it (the teleport lands inside it). The
            manager "ArenaManager" counts two basic enemies, "ArenaBasic0" (x 18800) and
            "ArenaBasic1" (x 19330), 6 health each (two light hits), in arena mode (they come
            for the player), purifiable: a beaten one offers its purification (E, then three
            prompts) with a chance that follows the player's health, 100 minus it, 90 at 10 or
            less. When both are at 0 health, the locks open (disabled, still there) and the
            trigger and manager objects are destroyed. The swing reaches 50..100 in front of the player: face the enemy.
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
Parallax: "CitySky" (moves with the camera), "CityFar" and "CityNear" behind the world.
Spaces: "Main", "HUD", "PauseMenu", "Settings" as tools/levelgen/blocks.py makes them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks as b  # noqa: E402
import sections as s  # noqa: E402

NEXT = "./data/Levels/ForestLevel.lvl"
ROOF = "./data/Textures/Backdrops/roof.png"


def world():
    w = s.backdrop("City", "Backdrops/city_sky.png", "Backdrops/city_far.png", "Backdrops/city_near.png")
    w += s.course("Roof", [(-1000, 2600, 0), (2600, 3400, 110), (3400, 4200, 220), (4200, 6800, 330),
                           (6800, 7400, 440), (7400, 8200, 550), (8200, 10400, 660), (10400, 11000, 770),
                           (11000, 13600, 880)], NEXT, texture=ROOF)

    # start
    w += s.basic_enemy("Basic_Enemy", 1800, 0)
    w += s.breakable("Crate0", 900, 0) + s.breakable("Crate1", 980, 0, 60, 60)

    # climb
    w += s.basic_group("BasicGroup", [5200, 5600, 6000], 330)
    w += s.ledge("OneWay0", 7200, 700, texture=ROOF) + s.ledge("OneWay1", 7650, 850, texture=ROOF)
    w += s.ledge("Ghost0", 8050, 1000, kind="ghost", texture=ROOF)
    w += s.glow("Beacon", 8050, 1200)

    # turret and flock, and the camera triggers around the open view
    w += s.turret("Turret", 9800, 660)
    w += s.follow_view("CamWide", 10300, 660, (1600, 900), 150, 200)
    w += s.flock("Flock", 11600, 880 + 350)
    w += s.follow_view("CamNormal", 12300, 880, (1280, 720), 125, 125)

    # "2": the arena
    top = s.top_at(2)
    enemies = [s.basic_enemy("ArenaBasic%d" % i, x, top, arena=True, hp=6, purify=100)[0]
               for i, x in enumerate((18800, 19330))]
    w += s.arena("Arena", b.TELEPORTS[1][0], top, enemies)

    # "3": chargers under a one-way platform
    w += s.charger_group("ChargerGroup", [22700, 23200], s.top_at(3))
    w += s.ledge("OneWay2", 21700, s.top_at(3) + 220, texture=ROOF)

    # rise
    w += s.breakable("Crate2", 24400, 1530) + s.breakable("Crate3", 24480, 1530, 60, 60)
    w.append(b.platform("Beam", 26800, 2110, 600, 60, texture=ROOF))
    w += s.turret("CeilingTurret", 26800, 2080, ceiling=True)

    # "4": contact props
    top = s.top_at(4)
    w += s.skull_trap(28700, top)
    w += s.fade_cover("FadeShed", 29400, top, 260, "./data/Textures/cloud.png")
    w += s.lever_and_gate(29900, top, 30500)
    return w


def build():
    b.reset_uids(1000)
    return b.level(b.gameplay_spaces(world(), player_at=(0, 40), track=b.TRACK_CITY, camera_at=(0, 165)))


if __name__ == "__main__":
    s.write_shipped("CityLevel.lvl", build())
