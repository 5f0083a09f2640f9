#!/usr/bin/env python3
"""HoverBoardLevel.lvl: the hoverboard stretch between the forest and the final arena.

Run from the repository root: python3 tools/levelgen/hoverboard.py, then resave the level (see
blocks.py). The same script always writes the same file.

How the level is built
  The run is a chain of landing pads (floors tagged "Platform") over a canyon. On every pad but
  the last the player walks right into a LAUNCH gate (a `TriggerHoverBoard` with its mode on, 40
  wide and 400 high, centred 165 above the pad's top): the board dashes about 490 units in 0.4 s,
  its feet rising to the CRUISE height (the pad's top + 140), then flies right at 900 units a second
  without gravity. Between two pads the canyon has a floor of "Hazard"
  crystals and one or two crystal columns with a 420-high OPENING to fly through. Over the left
  end of the next pad a LANDING gate (a `TriggerHoverBoard` with its mode off, 40 wide, from the
  pad's top to 700 above it) ends the flight: gravity comes back, the player is put 200 further
  right and dashes, and lands on the pad. A hazard or a wall touched in flight blinks the player
  and puts it back on its pad, 300 left of the last launch gate it took (it walks in again).
  The player's body has no drag in this level (its RigidBody "drag" is 1.0): the board keeps the
  speed the gate gives it, as the flight expects.
  Camera: a trigger right of each launch gate turns the camera to "CameraHoverboardState"; one on
  each landing pad turns it back to "CameraFollowStateIdle".

Pads (left x, right x, top y); the launch gate stands at right x - 100, the landing gate at
left x + 100:
  0: (-400, 800, 934)
  1: (4400, 5600, 1000)
  2: (9400, 10600, 900)
  3: (14180, 15380, 934)
  4: (18465, 19665, 1383)
  5: (21400, 22600, 1420)
  6: (25400, 26600, 1300)
  7: (29462, 30662, 1335)
  8: (31400, 33000, 1417)
The last pad holds the exit: a `GoBackToMenu` 400 x 400 centred at (32100, 1457) that loads
"./data/Levels/FinalArena.lvl". The cheat teleports "1".."5" land on pads 3, 4, 5, 7 and the exit
floor.

Openings (x of the column's centre, y of the opening's centre), by leg (leg k flies from pad k
to pad k + 1); the column is 120 wide, so the player is past it once its x is above x + 80:
  leg 0: (2000, 1254), (3200, 1130)
  leg 1: (6867, 980), (8133, 1030)
  leg 2: (11793, 1240), (12987, 1064)
  leg 3: (16408, 1304), (17437, 1513)
  leg 4: (20532, 1550)
  leg 5: (23533, 1410), (24467, 1430)
  leg 6: (27554, 1600), (28508, 1465)
  leg 7: none

What a script does to get through (tested by tests/EndToEnd/FinalLevelsTest.cpp)
  - On a pad (any state not starting with "HoverBoard"): hold D (walk right) until the state is
    "HoverBoardEntryState"; then release D at once: in flight D (and S) dive, A (and W) rise.
  - In flight ("HoverBoardState"): aim at the centre y of the next opening of the leg (the first
    whose x + 80 is above the player's x; after the last one of the leg, aim at the next pad's
    top + 130): hold W while the centre of the player's box (its collider; the object itself
    stands at the feet, 40 lower) is more than 40 below the aim, S while more than 40 above it,
    nothing otherwise. Leaving the input alone the board flies level.
  - After the landing gate ("PlayerDashingFast", then on the pad) hold D again; on the last pad
    the dash and the walk carry the player into the exit.
  - Short cut: teleport "4" (key 4) onto pad 7, then the same: one launch, no column, the landing
    and the exit (about 4 s).
  A blind script works too: the flight is the same every time at 60 frames a second.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402

PATH = "data/Levels/HoverBoardLevel.lvl"
NEXT_LEVEL = "./data/Levels/FinalArena.lvl"
CRYSTAL_ROW = "./data/Textures/Level/crystal_row.png"
CRYSTAL_COLUMN = "./data/Textures/Level/crystal_column.png"
LIGHT = "./data/Textures/light.png"
BACKDROP = "./data/Textures/circuit.png"

FLYING_SPEED = 900.0
GATE_W = 40.0
LAUNCH_H = 400.0
LANDING_H = 700.0
# The launch gate's centre: the dash lifts the player's feet toward it until they are within 25,
# so the board cruises with its feet at the pad's top + CRUISE (the next pad's top is at most 82
# higher on the last leg).
LAUNCH_Y = 165.0
CRUISE = 140.0
# From the launch gate to just over the pad, where the player drops back onto it.
RESPAWN_OFFSET = (-300.0, 40.0 - LAUNCH_Y)
OPENING = 420.0
COLUMN_W = 120.0
CANYON_DEPTH = 600.0  # the crystal floor lies this far below the lower of two pads' tops
HOVER_VIEW = (1600.0, 900.0)
FOLLOW_VIEW = (1280.0, 720.0)

# (left x, right x, top y). Pads 3, 4, 5 and 7 carry the teleports "1".."4"; the last one is the
# exit floor under teleport "5".
PADS = [
    (-400.0, 800.0, 934.0),
    (4400.0, 5600.0, 1000.0),
    (9400.0, 10600.0, 900.0),
    (14180.0, 15380.0, 934.0),
    (18465.0, 19665.0, 1383.0),
    (21400.0, 22600.0, 1420.0),
    (25400.0, 26600.0, 1300.0),
    (29462.0, 30662.0, 1335.0),
    (31400.0, 33000.0, 1417.0),
]
PLAYER_START = (0.0, 974.0)
EXIT = blocks.TELEPORTS[4]

# The openings of each leg, as offsets of their centre y from the cruise height of the pad the
# leg starts on; None is "130 above the next pad's top", so the board arrives over it.
LEG_OPENINGS = [
    [+180.0, None],
    [-160.0, None],
    [+200.0, None],
    [+230.0, None],
    [None],
    [-150.0, None],
    [+160.0, None],
    [],  # the short last leg: straight on to the exit floor
]


def legs():
    """Every leg's openings as (column x, opening centre y)."""
    out = []
    for k, offsets in enumerate(LEG_OPENINGS):
        _, right, top = PADS[k]
        left_next, _, top_next = PADS[k + 1]
        cruise = top + CRUISE
        gates = []
        for i, offset in enumerate(offsets):
            x = right + (left_next - right) * (i + 1) / (len(offsets) + 1)
            y = top_next + 130.0 if offset is None else cruise + offset
            gates.append((round(x), y))
        out.append(gates)
    return out


def hazard(name, x, y, w, h):
    """Crystals that blink the flying player back to its respawn point (touched, never pushed)."""
    # Crystals in a row along the hazard's long side.
    texture = CRYSTAL_ROW if w >= h else CRYSTAL_COLUMN
    return blocks.obj(name, [blocks.transform(x, y, w, h, 2.0),
                             blocks.renderable(texture, color=(0.75, 0.55, 1.0, 1.0)),
                             blocks.body(), blocks.box(blocks.ENEMY_HITBOX)], tags=["Hazard"])


def board_trigger(name, x, y, h, mode):
    fields = {"mMode": mode, "mFlyingSpeed": FLYING_SPEED if mode else 0.0, "mOrientation": 0.0,
              "mResetYvelocity": mode, "mRespawnPosition": list(RESPAWN_OFFSET) if mode else [0.0, 0.0]}
    color = (0.4, 0.9, 1.0, 0.6) if mode else (1.0, 0.8, 0.3, 0.6)
    return blocks.obj(name, [blocks.transform(x, y, GATE_W, h, 3.0), blocks.renderable(LIGHT, color=color),
                             blocks.body(), blocks.box(blocks.ENEMY_HITBOX),
                             blocks.comp("TriggerHoverBoard", **fields)])


def camera_trigger(name, x, y, state, view):
    w, h = view
    focus = [w, h]
    return blocks.obj(name, [blocks.transform(x, y, 40.0, 1400.0), blocks.body(), blocks.box(blocks.ENEMY_HITBOX),
                             blocks.comp("CameraTriggerer", mCameraState=state, mTransitionSpeed=1.0,
                                         mTriggerOnce=False, mTriggerAlwaysTheSame=True, mHorizontal=False,
                                         CameraStaticState={"mFocusPosition": [0.0, 0.0], "mFocusSize": focus},
                                         CameraFollowState={"mFocusSize": focus, "mMaxDistanceX": 125.0,
                                                            "mMaxDistanceY": 125.0, "mYOffSet": 0.0},
                                         CameraArenaState={"mCenter": [0.0, 0.0], "mViewRectangle": focus,
                                                           "mHorizontalMargins": [0.0, 0.0],
                                                           "mVerticalMargins": [0.0, 0.0]},
                                         CameraFollowStatic={"mYHeight": 0.0, "mFocusSize": focus})])


def world():
    objects = []
    all_legs = legs()
    for k, (left, right, top) in enumerate(PADS):
        last = k == len(PADS) - 1
        objects.append(blocks.platform("Pad%d" % k, (left + right) / 2, top - 50.0, right - left, 100.0))
        # Under the pad, down to the canyon floor: the pad is a cliff, not a shelf.
        objects.append(blocks.sprite("Cliff%d" % k, (left + right) / 2, top - 100.0 - 400.0, right - left - 40.0,
                                     800.0, blocks.GROUND, z=-2.0, color=(0.45, 0.4, 0.5, 1.0)))
        if k > 0:
            # Flying in too low hits the pad's face.
            objects.append(hazard("Face%d" % k, left - 30.0, top - 320.0, 20.0, 600.0))
            objects.append(board_trigger("LandingGate%d" % k, left + 100.0, top + LANDING_H / 2, LANDING_H, False))
            objects.append(camera_trigger("CameraFollow%d" % k, left + 400.0, top + 400.0, "CameraFollowStateIdle",
                                          FOLLOW_VIEW))
        if last:
            objects.append(blocks.wall("EndWall", right + 20.0, top + 400.0, 40.0, 800.0))
            continue
        gate_x = right - 100.0
        objects.append(board_trigger("LaunchGate%d" % k, gate_x, top + LAUNCH_Y, LAUNCH_H, True))
        # The editor marker of where a fall from this leg puts the player back.
        objects.append(blocks.obj("Respawn%d" % k, [blocks.transform(gate_x, top + LAUNCH_Y, 10.0, 10.0),
                                                     blocks.comp("RespawnHoverboard",
                                                                 mRespawnPosition=list(RESPAWN_OFFSET))]))
        objects.append(camera_trigger("CameraBoard%d" % k, gate_x + 120.0, top + 400.0, "CameraHoverboardState",
                                      HOVER_VIEW))
        left_next, _, top_next = PADS[k + 1]
        floor_y = min(top, top_next) - CANYON_DEPTH
        span = left_next - right
        objects.append(hazard("CanyonFloor%d" % k, right + span / 2, floor_y, span, 60.0))
        objects.append(blocks.sprite("Backdrop%d" % k, right + span / 2, floor_y + 700.0, span + 200.0, 1600.0,
                                     BACKDROP, z=-10.0, color=(0.35, 0.35, 0.5, 1.0)))
        for i, (x, y) in enumerate(all_legs[k]):
            low, high = y - OPENING / 2, y + OPENING / 2
            objects.append(hazard("Column%d_%dLow" % (k, i), x, (floor_y + low) / 2, COLUMN_W, low - floor_y))
            objects.append(hazard("Column%d_%dHigh" % (k, i), x, high + 700.0, COLUMN_W, 1400.0))
    objects.append(blocks.wall("StartWall", PADS[0][0] - 20.0, PADS[0][2] + 400.0, 40.0, 800.0))
    objects.append(blocks.exit_area("Exit", EXIT[0], EXIT[1], NEXT_LEVEL))
    return objects


def main():
    blocks.reset_uids(1000)
    spaces = blocks.gameplay_spaces(world(), player_at=PLAYER_START, track=blocks.TRACK_FINAL)
    player = next(o for o in spaces[0]["objects"] if o["name"] == "Player")
    next(c for c in player["components"] if c["_type"] == "RigidBody")["drag"] = 1.0
    blocks.write_level(PATH, blocks.level(spaces))


def docs():
    """The two tables of the comment above, as this script builds them."""
    pads = "\n".join("  %d: (%g, %g, %g)" % (k, *pad) for k, pad in enumerate(PADS))
    gates = "\n".join("  leg %d: %s" % (k, ", ".join("(%d, %g)" % g for g in gates) or "none")
                      for k, gates in enumerate(legs()))
    return pads, gates


if __name__ == "__main__":
    if sys.argv[1:] == ["--tables"]:
        print("\n\n".join(docs()))
    else:
        main()
