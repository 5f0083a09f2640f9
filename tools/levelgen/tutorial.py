#!/usr/bin/env python3
"""Writes data/Levels/Tutorial.lvl, the first gameplay level (MainMenu's Start leads here).

Store it afterwards as the editor writes it:
    python3 tools/levelgen/tutorial.py
    VORLUNE_RESAVE_LEVELS=1 ctest --preset release -R ShippedLevels   (twice; then put back the
    levels this script does not write)

Where things are (world units; the player is 40 x 80 around its centre, so it stands at floor top + 40):

  Start      Player at (200, 974) on the floor whose top is y 934 (x -400 to 16000), a wall at x -420.
  Dialogues  Each sign is a DialogComponent at (x, floor top) on the floor: stand within about 25
             of its x, press E (or the pad's left shoulder) to open it; every further press first
             completes the typed line, the next one moves on; after the last line the dialogue
             closes (walking away closes it too). Its prompt floats 220 above that point and the
             lines type above the board. A sign is seen from afar: a lit board ("<Sign>Board", the
             move and its keys, ./data/Textures/Signs/) on a post ("<Sign>Post") with a warm glow
             behind ("<Sign>Lamp"); a sign with a demonstration shows the player's figure as a
             hologram (translucent, on a projector "<Sign>Projector", in a cyan glow "<Sign>Beam")
             at its x, the board 130 left of it.
               x  500  "WelcomeSign"   lines 2 (welcome), 0 (move with A/D)
               x 1200  "JumpSign"      line 1 (jump), demonstration JUMP; a box to jump on at x 1600-1760
               x 2200  "DashSign"      line 3 (dash), demonstration DASH; ledges (top 1084) at x
                                       2500-2800 and 3200-3500 to dash between
               x 4000  "ComboSign"     line 4 (three light attacks), demonstration DEFAULT_COMBO
               x 4500  "HeavySign"     line 5 (light, light, heavy), demonstration HEAVY_COMBO
               x 5000  "BlastSign"     line 6 (light, heavy: hit and blaster), demonstration HIT_BLAST
               x 5600  "DummySign"     line 8 (beat the dummy to open the way)
               x 7700  "WellDoneSign"  line 9 (the way is open)
               x 9000  "SlamSign"      line 7 (ground slam: in the air, hold S and right click),
                                       demonstration GROUND_SLAM
  Dummy      "Dummy" stands at x 6200 (feet on the floor, health 10; its box is 60 x 160 above its feet).
             Every sword hit takes the attack record's damage (light strikes 2: the player's machine gets
             the sword damage below where the shared player leaves it at 0). At health 1 or less it runs
             right at 250 units/s; within 100 of "DummyTrigger" (x 7000) it plays its death and, 0.3 s
             later (at the latest 5 s after being beaten), "DummyTrigger", "Barricada1".."Barricada6"
             (walls 30 x 300 at x 7100, 7150, ... 7350 that block the way on) and the dummy are removed.
             A script: walk right until x > 6090, then click the left button every 18 frames; the
             lunges carry the player on, so whenever it is past x 6160 or faces left, hold A back to
             x < 6110 and tap D to face right again. About ten clicks beat it; wait until
             "Barricada6" is gone (at most 5 s) and walk on through x 7100-7400.
  On foot    "JumpBox" (x 1600-1760, 120 high) must be jumped over; the dash ledges are 110 above the
             floor, so the player walks under them. The training boxes below must be jumped too.
  Training   Boxes to jump over and on between x 10000 and 14000.
  Teleport 1 (14780, 974): the same first floor.
  Climb      Terraces at x 16000-18000 rising by 90 each (tops 1024, 1114, 1204, 1294).
  Teleport 2 (19065, 1423): floor top 1383, x 18000-20500.
  Teleport 3 (22000, 1460): floor top 1420, x 20500-24000 (a 37 step up: jump).
  Teleport 4 (30062, 1375): floor top 1335, x 24000-31000.
  Teleport 5 (32100, 1457): floor top 1417, x 31000-33000; "Exit", a GoBackToMenu 400 x 400 centred
             there, changes to "./data/Levels/CityLevel.lvl" as soon as the player touches it. A wall
             at x 33020 ends the run.
  Also      The cheat teleport keys 1..5 land on these floors; the run from the start to the exit is
             walkable (jumping the boxes) without them.
  Backdrop   "TutorialSky" (moves with the camera), "TutorialFar" (misty hills) and "TutorialNear"
             (dark pines) behind the world. Floors and walls are drawn in pieces at their textures'
             proportions ("Piece<name>NNN", no collider; the named object keeps the collider).
  Spaces     "Main" (Camera, Player, "Music" with the city track, the world), "HUD", "PauseMenu" and
             "Settings", as the shared blocks build them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402
import sections  # noqa: E402
from blocks import ENEMY, TAVIK, comp, obj, transform  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "Levels", "Tutorial.lvl")
NEXT_LEVEL = "./data/Levels/CityLevel.lvl"

FLOOR_BOTTOM = 634.0
FLOOR_TOP = 934.0  # the first floor, from the start past teleport 1
DASH, JUMP, DEFAULT_COMBO, HEAVY_COMBO, HIT_BLAST, GROUND_SLAM = 0, 1, 2, 3, 4, 5


def solid(name, left, right, top, bottom=FLOOR_BOTTOM):
    """A floor, terrace or box between those edges."""
    return blocks.platform(name, (left + right) / 2, (top + bottom) / 2, right - left, top - bottom)


def post(name, x, bottom, w, h, texture=blocks.WALL_TEXTURE):
    return blocks.wall(name, x, bottom + h / 2, w, h, texture)


# Where a sign's board stands from its dialogue's place: on it, or left of the hologram when the
# sign has a demonstration.
BOARD_BESIDE = 130.0
BOARD = (220.0, 88.0)  # the board textures' proportions (320 x 128)
POST = (14.0, 112.0)  # the post's (16 x 128)
HOLOGRAM = (0.55, 0.95, 1.0, 0.35)  # the glow around a demonstration


def sign(name, x, floor_top, lines, board, demo=None, side=-1):
    """A dialogue sign on the floor: a lit board (./data/Textures/Signs/<board>.png) on a post, and
    the DialogComponent at (x, floor top), where the player reads it. With a demonstration the
    player's figure stands there as a hologram, on its projector, and the board stands beside it
    (side -1 left of it, 1 right)."""
    # In front of the floor, behind the player (the typed text does not show from in front of the
    # player); the text types above the board, where the prompt floated before the dialogue opened.
    text = comp("TextRenderable", Text="", IsVisible=True, Text_Color={"Color": [1.0, 1.0, 1.0, 1.0]},
                Text_Transform={"Scale": [2.0, 2.0, 1.0], "Translation": [360.0, -620.0, 0.0]})
    components = [transform(x, floor_top, 1, 1, 0.5), text]
    bx = x
    props = []
    if demo is not None:
        components.insert(1, comp("SkeletonRenderable", mSpineData=TAVIK))
        components.append({"_type": "DialogAnim", "mAnim": demo, "mIndexSelectable": demo})
        bx = x + side * BOARD_BESIDE
        props += [blocks.sprite(name + "Projector", x, floor_top + 4, 64, 16, "./data/Textures/Level/projector.png",
                                z=1.5),
                  blocks.sprite(name + "Beam", x, floor_top + 90, 200, 200, "./data/Textures/light.png", z=-0.5,
                                color=HOLOGRAM)]
    components.append(comp("DialogComponent", TotalDialogs=len(lines), DialogsID=lines, timed=False, time=0.0))
    bw, bh = BOARD
    props += [blocks.sprite(name + "Lamp", bx, floor_top + 150, 320, 320, "./data/Textures/light.png", z=-1.5,
                            color=(1.0, 0.85, 0.55, 0.6)),
              blocks.sprite(name + "Post", bx, floor_top + POST[1] / 2, POST[0], POST[1],
                            "./data/Textures/Level/signpost.png", z=-1.0),
              blocks.sprite(name + "Board", bx, floor_top + POST[1] + bh / 2 - 10, bw, bh,
                            "./data/Textures/Signs/%s.png" % board, z=-0.9)]
    return [obj(name, components)] + props


def dummy(x, floor_top):
    """The training dummy, feet on the floor; its box (60 x 160 above them) reaches the height of the
    player's sword hitbox."""
    collider = blocks.box(ENEMY)
    collider["local_transform"] = {"Position": [0.0, 80.0, 0.0], "Scale": [60.0, 160.0], "Orientation": 0.0}
    return obj("Dummy", [transform(x, floor_top),
                         comp("SkeletonRenderable", mSpineData="./data/Animations/Decoy/Decoy.anim"),
                         blocks.body(1.0, -1000.0), collider, comp("Health", mHealth=10.0, can_get_damaged=True),
                         comp("ParticleEmitter", ActiveSystem=False), comp("TutorialDummy", deathSpeed=250.0)])


def world():
    ft = FLOOR_TOP
    objects = sections.backdrop("Tutorial", "Level/tutorial_sky.png", "Backdrops/forest_far.png",
                                "Backdrops/forest_near.png")
    objects += [post("LeftWall", -420, FLOOR_BOTTOM, 40, 1200), solid("Floor1", -400, 16000, ft)]
    objects += [solid("Terrace%d" % (i + 1), 16000 + 500 * i, 16500 + 500 * i, ft + 90 * (i + 1)) for i in range(4)]
    objects += [solid("Floor2", 18000, 20500, 1383), solid("Floor3", 20500, 24000, 1420),
                solid("Floor4", 24000, 31000, 1335), solid("Floor5", 31000, 33000, 1417),
                post("RightWall", 33020, FLOOR_BOTTOM, 40, 2000)]
    # Dialogues with their demonstrations, and something to practise on.
    objects += sign("WelcomeSign", 500, ft, [2, 0], "Move")
    objects += sign("JumpSign", 1200, ft, [1], "Jump", JUMP) + [solid("JumpBox", 1600, 1760, ft + 120, ft)]
    objects += sign("DashSign", 2200, ft, [3], "Dash", DASH)
    objects += [solid("DashLedge1", 2500, 2800, ft + 150, ft + 110), solid("DashLedge2", 3200, 3500, ft + 150, ft + 110)]
    objects += sign("ComboSign", 4000, ft, [4], "Combo", DEFAULT_COMBO)
    objects += sign("HeavySign", 4500, ft, [5], "Heavy", HEAVY_COMBO)
    objects += sign("BlastSign", 5000, ft, [6], "Shot", HIT_BLAST)
    objects += sign("DummySign", 5600, ft, [8], "Dummy")
    # The training dummy, the trigger it runs to and the barricades it opens.
    objects += [dummy(6200, ft), obj("DummyTrigger", [transform(7000, ft + 150, 30, 300)])]
    objects += [post("Barricada%d" % (i + 1), 7100 + 50 * i, ft, 30, 300, "./data/Textures/Level/barricade.png")
                for i in range(6)]
    objects += sign("WellDoneSign", 7700, ft, [9], "WellDone") + sign("SlamSign", 9000, ft, [7], "Slam", GROUND_SLAM)
    # Boxes to jump over on the long run.
    for i, (left, height) in enumerate([(10000, 100), (10600, 180), (11300, 100), (12000, 220), (12800, 120),
                                        (13500, 160)]):
        objects.append(solid("TrainingBox%d" % (i + 1), left, left + 200, ft + height, ft))
    for i, left in enumerate([25000, 27000, 29000]):
        objects.append(solid("RunBox%d" % (i + 1), left, left + 250, 1335 + 110, 1335))
    objects.append(blocks.exit_area("Exit", *blocks.TELEPORTS[4], NEXT_LEVEL))
    return objects


# Sword damage for records the player's machine leaves at 0 (a shared value, when it has one, wins).
SWORD_DAMAGE = {"LightNormal1Damage": 2.0, "LightNormal2Damage": 2.0, "HeavyNormal3Damage": 3.0,
                "PointBlankNormal3Damage": 3.0, "HeavyerHeavy3Damage": 4.0, "SpammedHeavy1Damage": 3.0}


def with_sword_damage(spaces):
    for o in spaces[0]["objects"]:
        if o["name"] == "Player":
            for c in o["components"]:
                for machine in c.get("states", []):
                    if machine["name"] == "MovementMachine":
                        for key, value in SWORD_DAMAGE.items():
                            machine.setdefault(key, value)
    return spaces


def main():
    blocks.reset_uids(20000)
    spaces = with_sword_damage(blocks.gameplay_spaces(world(), (200, FLOOR_TOP + 40), blocks.TRACK_CITY))
    blocks.write_level(sys.argv[1] if len(sys.argv) > 1 else OUT, blocks.level(spaces))


if __name__ == "__main__":
    main()
