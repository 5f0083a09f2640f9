#!/usr/bin/env python3
"""FinalArena.lvl: the final boss fight, and the two enemy archetypes only the boss spawns.

Run from the repository root: python3 tools/levelgen/finalarena.py, then resave the level (see
blocks.py). It also writes data/Archetypes/Charger_Enemy.archetype (the charger of
ChargerEnemy.archetype under the name the boss asks for) and data/Archetypes/Turret_Enemy.archetype
(a turret in arena mode: bursts of three), and gives the boss's hazards "Spike", "Rock" and
"LaserCool" the tag "ArenaHazard" with a `Hitbox` (15, 10 and 20 damage), so that touching one hurts
the player. The same script always writes the same files.

Layout (C = the arena's centre, (32100, 0): teleport "5" drops the player onto the middle
platform, which already starts the fight)
  - Floor "ArenaFloor" from C - 1000 to C + 900, top at y -220; walls close both ends.
  - The player starts at (C - 760, -180), just left of the arena's left side, and walks right.
  - "FinalBoss" at C holds the `FinalBossManager` (xScale 1400): the side blocks stand at
    C -/+ 700 (y -200..200), disabled until the fight starts; the centre block at C (40 x 400,
    y -200..200) starts the fight when the player's box touches it.
  - Platforms at (C - 450, 80), (C, 170), (C + 450, 80); floor spawners at (C - 420, -150),
    (C + 420, -150), (C - 200, -150).
  - "LeftLiquid" and "RightLiquid" (MaskRenderable tanks at C -/+ 550) drain after the phases.
  - "FinalBossAnim": the boss's figure (data/Animations/FinalBoss), "Final_Boss_Idle" looping
    from the start, "Final_Boss_Death" once the last phase is beaten.
  - The camera is held on the arena ("CameraArenaState", 1600 x 900 view).

How the fight goes, and what a script must do
  1. Walk right (hold D) until the player touches the centre block (from the start about 1.5 s;
     or teleport "5"). The side walls close and phase 0 starts.
  2. Each phase runs its waves in order. A wave shows its "Exclamation" markers for 1 s, then its
     enemies appear (basic enemies and chargers on the floor spawners, turrets on the
     platforms); the wave is beaten when none of them has Health above 0 (kill them, or a test
     sets their `Health` to 0). The next wave follows at once.
     Phase 0, "Basic Phase", no hazard:
       wave 0: basic, basic; wave 1: charger, basic.
     Phase 1, "Plattforms Phase", spikes: every 2.5 s a platform is marked for 1 s, then its "Spike" rises out of it:
       wave 0: turret, basic; wave 1: basic, charger, basic.
     Phase 2, "Rocks Phase", rocks: every 0.8 s a "Rock" falls from y 500 somewhere over C -/+ 600:
       wave 0: charger, charger; wave 1: turret, basic, basic.
     Phase 3, "Lasers Phase", lasers: every 2 s the middle beam, or both outer ones, over the platforms are marked for 1 s, widen to 60 and stay 1.5 s ("LaserCool"):
       wave 0: basic, basic, charger; wave 1: turret, turret; wave 2: basic, charger, turret.
  3. After a phase's last wave: the player is healed to 100, the camera shakes for 5 s and a
     liquid drains (phases 0, 1: the left one, by 250 then 300; phases 2, 3: the right one):
     about 480 frames after a 250 drain, 500 after a 300 drain. Then the next phase starts.
  4. After phase 3 the boss plays its death, the right liquid drains by 300 (about 500 frames),
     and in the frame after, the fight ends: the camera goes back to following the player and
     "./data/Levels/Credits.lvl" is requested (the switch happens at the end of that frame).
  Nothing else ends the fight; the player's death restarts the level. LCtrl+I (immortality)
  keeps the player alive through it.
"""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402

PATH = "data/Levels/FinalArena.lvl"
ARCHETYPES = "data/Archetypes"
CX, CY = 32100.0, 0.0
X_SCALE = 1400.0
FLOOR_TOP = -220.0
PLATFORMS = [(-450.0, 80.0), (0.0, 170.0), (450.0, 80.0)]
FLOOR_SPAWNERS = [(-420.0, -150.0), (420.0, -150.0), (-200.0, -150.0)]
TANK = "./data/Textures/Level/tank.png"  # the liquids' window, at their proportions (1 : 2)
CIRCUIT = "./data/Textures/circuit.png"
BOSS_FIGURE = "./data/Animations/FinalBoss/FinalBoss.anim"
TURRET_FIGURE = "./data/Animations/TurretEnemy/TurretEnemy.anim"

# Each phase: its kind, its own tuning and its waves, each a list of "basic", "charger", "turret".
PHASES = [
    ("Basic Phase", {}, [["basic", "basic"], ["charger", "basic"]]),
    ("Plattforms Phase", {"number_between_spikes": 2.5, "advise_time": 1.0},
     [["turret", "basic"], ["basic", "charger", "basic"]]),
    ("Rocks Phase", {"number_of_rocks": 5, "possible_width": 600.0, "height": 500.0, "end_height": 400.0,
                     "time_between_rocks": 0.8},
     [["charger", "charger"], ["turret", "basic", "basic"]]),
    ("Lasers Phase", {"max_width": 60.0, "time_between_lasers": 2.0, "time_of_stay": 1.5, "advise_time": 1.0},
     [["basic", "basic", "charger"], ["turret", "turret"], ["basic", "charger", "turret"]]),
]
HAZARDS = {
    "Basic Phase": "no hazard",
    "Plattforms Phase": "spikes: every 2.5 s a platform is marked for 1 s, then its \"Spike\" rises out of it",
    "Rocks Phase": "rocks: every 0.8 s a \"Rock\" falls from y 500 somewhere over C -/+ 600",
    "Lasers Phase": "lasers: every 2 s the middle beam, or both outer ones, over the platforms are marked for "
                    "1 s, widen to 60 and stay 1.5 s (\"LaserCool\")",
}


def phase_json(kind, tuning, waves):
    out = {"mname": kind, "number_of_waves": len(waves) - 1}
    out.update(tuning)
    for enemy in ("turret", "basic", "charger"):
        entries = [w for w, wave in enumerate(waves) for e in wave if e == enemy]
        out["number_of_%ss" % enemy] = len(entries)
        for i, w in enumerate(entries):
            out["%s_wave%d" % (enemy, i)] = {"wave": w}
    return out


def boss_manager():
    fields = {"xScale": X_SCALE, "number_of_phases": len(PHASES),
              "number_of_plattforms": len(PLATFORMS), "number_of_floor_spawners": len(FLOOR_SPAWNERS)}
    for i, phase in enumerate(PHASES):
        fields["phase%d" % i] = phase_json(*phase)
    for i, (x, y) in enumerate(PLATFORMS):
        fields["world_transform%d" % i] = {"Position": [CX + x, CY + y, 0.0]}
    for i, (x, y) in enumerate(FLOOR_SPAWNERS):
        fields["floor_transform%d" % i] = {"Position": [CX + x, CY + y, 0.0]}
    return blocks.obj("FinalBoss", [blocks.transform(CX, CY, 10.0, 10.0), blocks.comp("FinalBossManager", **fields)])


def liquid(name, x):
    # The filler's height inside the tank is the mask's y: the boss drains it by moving it down.
    return blocks.obj(name, [
        blocks.transform(x, -100.0, 300.0, 600.0, -3.0),
        blocks.comp("MaskRenderable", CurrentTex=TANK, CurrentTexTwo=CIRCUIT, Translucent=True,
                    Color_Modulation={"Color": [1.0, 1.0, 1.0, 1.0]},
                    mask_transform={"Position": [x, 300.0, 0.0], "Scale": [300.0, 600.0], "Orientation": 0.0}),
    ])


def world():
    return [
        blocks.platform("ArenaFloor", CX - 50.0, FLOOR_TOP - 50.0, 1900.0, 100.0),
        blocks.wall("LeftWall", CX - 1020.0, FLOOR_TOP + 400.0, 40.0, 800.0),
        blocks.wall("RightWall", CX + 920.0, FLOOR_TOP + 400.0, 40.0, 800.0),
        blocks.sprite("ArenaBackdrop", CX, 100.0, 2000.0, 1000.0, CIRCUIT, z=-10.0, color=(0.3, 0.25, 0.4, 1.0)),
        blocks.obj("FinalBossAnim", [blocks.transform(CX, -150.0, 1.0, 1.0, -4.0),
                                     blocks.comp("SkeletonRenderable", mSpineData=BOSS_FIGURE)]),
        liquid("LeftLiquid", CX - 550.0),
        liquid("RightLiquid", CX + 550.0),
        boss_manager(),
    ]


def arena_camera(spaces):
    main = spaces[0]["objects"]
    camera = next(o for o in main if o["name"] == "Camera")
    brain = next(c for c in camera["components"] if c["_type"] == "BrainComponent")
    brain["states"][0].update({"mViewRectangle": [1600.0, 900.0], "mLeftMargin": 150.0, "mRightMargin": 150.0,
                               "mBotMargin": 0.0, "mTopMargin": 0.0})


def write_archetype(name, doc):
    with open(os.path.join(ARCHETYPES, name + ".archetype"), "w", encoding="utf-8") as out:
        out.write(json.dumps(doc, indent=4, sort_keys=True))


def archetypes():
    with open(os.path.join(ARCHETYPES, "ChargerEnemy.archetype"), encoding="utf-8") as f:
        charger = json.load(f)
    charger = copy.deepcopy(charger)
    charger["ArchetypeName"] = charger["name"] = "Charger_Enemy"
    write_archetype("Charger_Enemy", charger)

    def c(type_name, uid, **fields):
        out = {"_type": type_name, "enabled": True, "mUID": uid, "name": type_name}
        out.update(fields)
        return out

    turret = {"ArchetypeName": "Turret_Enemy", "_type": "GameObject", "deleted": False, "enabled": True, "mUID": 1,
              "name": "Turret_Enemy", "spaceId": 0, "tags": ["Enemy"], "components": [
                  c("TransformComponent", 2, world_transform={"Orientation": 0.0, "Position": [0.0, 0.0, 0.0],
                                                             "Scale": [80.0, 80.0]}),
                  c("SkeletonRenderable", 3, mSpineData=TURRET_FIGURE),
                  c("RigidBody", 4, InvMass=0.0, gravity=[0.0, 0.0], Velocity=[0.0, 0.0]),
                  c("Collider", 5, Shape=1, TypeOfObject=blocks.ENEMY, isignored=False,
                    local_transform={"Orientation": 0.0, "Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0]}),
                  {"_type": "Health", "can_get_damaged": True, "enabled": True, "mHealth": 30.0, "mUID": 6,
                   "name": "Health"},
                  c("BrainComponent", 7, states=[{"Ammo": 4, "ArenaMode": True, "BurstRate": 0.15, "FireRate": 1.5,
                                                  "OnCeiling": False, "PurificationProb": 50, "Range": 900.0,
                                                  "ReloadTime": 3.0, "ShootSpeed": 450.0, "ShootingOffset_X": 0.0,
                                                  "ShootingOffset_Y": 30.0, "enabled": True, "mUID": 8,
                                                  "name": "TurretEnemyMachine"}]),
                  c("SoundEmiter", 9, CurrentSound="./data/Sounds/short_sound.mp3",
                    sound_name="./data/Sounds/short_sound.mp3", queue_sounds=["./data/Sounds/short_sound.mp3"],
                    sound_type=0, volume=0.5, positional=False, loop_queue=False),
                  c("ParticleEmitter", 10),
              ]}
    write_archetype("Turret_Enemy", turret)


# Damage of the hazards the phases spawn; the player reads it on contact ("ArenaHazard").
HAZARD_DAMAGE = {"Spike": 15.0, "Rock": 10.0, "LaserCool": 20.0}


def hazard_archetypes():
    for name, damage in HAZARD_DAMAGE.items():
        with open(os.path.join(ARCHETYPES, name + ".archetype"), encoding="utf-8") as f:
            doc = json.load(f)
        if "ArenaHazard" not in doc.setdefault("tags", []):
            doc["tags"].append("ArenaHazard")
        doc["components"] = [c for c in doc["components"] if c["_type"] != "Hitbox"]
        # An enemy's hitbox: it takes no part in the player's own hits (no shake, no call meter).
        doc["components"].append({"_type": "Hitbox", "Damage": damage, "Enemy": True, "Knocback": False,
                                  "KnockbackSpeed": 0.0, "KnockbackTime": 0.0, "mTemplate": 0,
                                  "mTemplated": False})
        write_archetype(name, doc)


def docs():
    lines = []
    for i, (kind, _, waves) in enumerate(PHASES):
        lines.append("     Phase %d, \"%s\", %s:" % (i, kind, HAZARDS[kind]))
        lines.append("       " + "; ".join("wave %d: %s" % (w, ", ".join(wave)) for w, wave in enumerate(waves)) + ".")
    return "\n".join(lines)


def main():
    blocks.reset_uids(1000)
    spaces = blocks.gameplay_spaces(world(), player_at=(CX - 760.0, FLOOR_TOP + 40.0), track=blocks.TRACK_FINAL,
                                    camera_at=(CX, 60.0))
    arena_camera(spaces)
    blocks.write_level(PATH, blocks.level(spaces))
    archetypes()
    hazard_archetypes()


if __name__ == "__main__":
    if sys.argv[1:] == ["--phases"]:
        print(docs())
    else:
        main()
