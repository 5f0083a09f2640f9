"""Pieces of the long gameplay levels (city, forest) beyond the shared blocks: stepped floors,
breakables, parallax layers, camera triggers, contact props, the enemy kinds and arenas.

Every builder returns a list of objects for the level's world (see blocks.gameplay_spaces).
Floors are given by their top, since the sections are laid out by where the player stands: the
player is 40 x 80 around its centre, so it stands at top + 40.
"""

import os

import blocks as b

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

TEX = "./data/Textures/"
DOWN = -1.5707963267948966


def write_shipped(file_name, doc):
    """Writes the level into the repository's data/Levels."""
    b.write_level(os.path.join(ROOT, "data", "Levels", file_name), doc)


def top_at(teleport):
    """The floor top under a cheat teleport point (1..5): the player's feet."""
    return b.TELEPORTS[teleport - 1][1] - b.PLAYER_SIZE[1] / 2


# --- World --------------------------------------------------------------------------------------

def run(prefix, steps, texture=b.GROUND, depth=400):
    """Floors one after another, each a block `depth` deep: steps is a list of (x0, x1, top)."""
    return [b.platform("%s%02d" % (prefix, i), (x0 + x1) / 2, top - depth / 2, x1 - x0, depth, texture=texture)
            for i, (x0, x1, top) in enumerate(steps)]


# The stretch every long level shares from x 13600: the floor tops the cheat teleports ask for,
# with steps of at most 120 between them (the player jumps about 270).
COURSE = [(13600, 16600, top_at(1)), (16600, 17000, 1044), (17000, 17400, 1154), (17400, 17800, 1264),
          (17800, 21000, top_at(2)), (21000, 23800, top_at(3)), (23800, 25600, 1530), (25600, 28200, 1640),
          (28200, 31000, top_at(4)), (31000, 33600, top_at(5))]


def course(prefix, lead_in, next_level, texture=b.GROUND):
    """A level's run: its own floors up to x 13600, then COURSE; walls at both ends, the checkpoint
    "Checkpoint1" at teleport 1 and the exit "ExitToNext" to next_level at teleport 5."""
    x1, y1 = b.TELEPORTS[0]
    x5, y5 = b.TELEPORTS[4]
    return (run(prefix, lead_in + COURSE, texture) +
            wall("WallStart", lead_in[0][0] - 40, lead_in[0][2], 1200) + wall("WallEnd", 33640, top_at(5), 1200) +
            [b.checkpoint("Checkpoint1", x1, top_at(1) + 100), b.exit_area("ExitToNext", x5, y5, next_level)])


def ledge(name, x, top, kind="oneway", width=300, texture=b.GROUND):
    """A 20-thick platform whose top is at `top`: "oneway" (jump up through it, drop with S) or "ghost"."""
    return [b.platform(name, x, top - 10, width, 20, kind=kind, texture=texture)]


def wall(name, x, bottom, height, width=80, texture=b.WALL_TEXTURE):
    return [b.wall(name, x, bottom + height / 2, width, height, texture=texture)]


def breakable(name, x, bottom, w=80, h=80, texture=None, group=b.WALL):
    """A crate the player's blaster breaks (it stands in the way until shot, then bursts into the
    "BreakableDebris" pieces); smaller ones are barrels, wide ones barrels on their side. In the
    group PLATFORM_GHOST the player walks through it, a target to practise on."""
    if texture is None:
        texture = TEX + ("Props/barrel_side.png" if w > 1.2 * h else "Props/crate.png" if w >= 80 else "Props/barrel.png")
    return [b.obj(name, [b.transform(x, bottom + h / 2, w, h), b.renderable(texture), b.body(), b.box(group),
                         b.comp("ShotReceiver"), b.comp("Breakable")], tags=["Wall", "Shootable"])]


def parallax(name, texture, factor_x, factor_y, w, h, z):
    """A layer standing at the camera's position times the factors, at depth z."""
    return [b.obj(name, [b.transform(0, 0, w, h, z), b.renderable(TEX + texture, translucent=True),
                         {"_type": "ParallaxComponent", "mRelativePositionX": factor_x,
                          "mRelativePositionY": factor_y}])]


def backdrop(prefix, sky, far, near):
    """The three layers of a level: the sky moving with the camera, far and near layers behind the world."""
    return (parallax(prefix + "Sky", sky, 1.0, 1.0, 1400, 800, -30) +
            parallax(prefix + "Far", far, 0.95, 0.97, 6000, 900, -20) +
            parallax(prefix + "Near", near, 0.85, 0.92, 14000, 900, -10))


def follow_view(name, x, bottom, focus, distance, y_offset, h=800):
    """A camera trigger: walked through rightwards it sets the follow view (focus size, follow
    distances, height offset); walked back through leftwards it hands back the state before."""
    fields = {"mCameraState": "CameraFollowStateIdle", "mTransitionSpeed": 2.0, "mTriggerOnce": False,
              "mTriggerAlwaysTheSame": False, "mHorizontal": False,
              "CameraFollowState": {"mFocusSize": [float(focus[0]), float(focus[1])],
                                    "mMaxDistanceX": float(distance), "mMaxDistanceY": float(distance),
                                    "mYOffSet": float(y_offset)}}
    return [_trigger(name, x, bottom + h / 2, 200, h, [b.comp("CameraTriggerer", **fields)])]


def glow(name, x, y, size=20):
    """A mote that swells and restarts somewhere else (GlowEffect), far behind the world."""
    return [b.obj(name, [b.transform(x, y, size, size, -25), b.renderable(TEX + "light.png"), b.comp("GlowEffect")])]


# --- Contact props ------------------------------------------------------------------------------

def _trigger(name, x, y, w, h, extra, texture=None):
    """A static box the player passes through, its contacts reported to the extra components."""
    components = [b.transform(x, y, w, h, -0.2)]
    if texture:
        components.append(b.renderable(texture))
    collider = b.box(b.DEFAULT)
    collider["isignored"] = True
    return b.obj(name, components + [b.body(), collider] + extra)


def lever_and_gate(x, top, gate_x, gate_texture=TEX + "Level/gate.png"):
    """The barrier "Gate" (blocks the way) and the "Lever" before it: used with the interact
    input (E or the pad's left shoulder) it destroys the gate."""
    gate = wall("Gate", gate_x, top, 600, width=70, texture=gate_texture)[0]
    lever = _trigger("Lever", x, top + 50, 60, 100,
                     [{"_type": "InteractableComp", "mAction": 0,
                       "mDestroyObject": {"Name": gate["name"], "UID": gate["mUID"]}}], TEX + "crystal.png")
    return [gate, lever]


def skull_trap(x, top, hang=500):
    """The "skull" hanging over the floor and the trigger before it that drops it (ObjectRotator)."""
    skull = b.obj("skull", [b.transform(x + 300, top + hang, 120, 120), b.renderable(TEX + "Level/skull.png"),
                            b.body(), b.box(b.WALL)], tags=["Wall"])
    trigger = _trigger("SkullTrigger", x, top + 150, 120, 300,
                       [b.comp("ObjectRotator", mDesiredPosition=float(top + 60), MovementSpeed=0.0)])
    return [skull, trigger]


def fade_cover(name, x, top, h, texture):
    """A cover ("Fade" + linked name) that hides while the player is inside it and shows what it hid;
    both at their textures' proportions (the cover as wide as its texture makes it at height h)."""
    tw, th = b.texture_size(texture)
    w = h * tw / th
    hidden = b.sprite(name[4:], x, top + h * 0.3, h * 0.3 * 32 / 48, h * 0.3, TEX + "crystal.png", z=-0.3)
    cover = _trigger(name, x, top + h / 2, w, h, [{"_type": "FadeObject", "mAppear": True}], texture)
    return [hidden, cover]


# --- Enemies ------------------------------------------------------------------------------------

def _particles():
    return b.comp("ParticleEmitter", CurrentTex=b.PARTICLE, ActiveSystem=False)


def _growl():
    path = "./data/Sounds/short_sound.mp3"
    return b.comp("SoundEmiter", CurrentSound=path, sound_name=path, queue_sounds=[path], sound_type=0,
                  volume=0.0, positional=False, loop_queue=False)


BASIC_SIZE = (60, 120)


def basic_enemy(name, x, top, arena=False, hp=30.0, purify=50):
    """The basic enemy (60 x 120) on the floor: patrols 300 either way, or in arena mode goes for the player."""
    machine = {"name": "BasicEnemyMachine", "ArenaMode": arena, "purif_prob": purify, "mAttackCooldown": 1.0,
               "mAttackDistance": 150.0, "mAttackRange.x": -150.0, "mAttackRange.y": 100.0,
               "mBackAttackSpeed": 150.0, "mBackwardsDistance": 40.0, "mChaseSpeed": 200.0,
               "mDetectRange.x": 900.0 if arena else 500.0, "mDetectRange.y": 300.0 if arena else 200.0,
               "mFacingRight": False, "mJumpAttackSpeed": 700.0, "mLeftRange": 300.0, "mMoveInRange": True,
               "mMoveSpeed": 100.0, "mRightRange": 300.0, "mShakingDuration": 0.25, "mStunDuration": 1.5,
               "mTimeEatingWall": 0.25, "mViewRange.x": -400.0, "mViewRange.y": 150.0, "mWaitingTime": 2.0,
               "mWanderingDistance": 150.0, "mWanderingVelocity": 60.0}
    rays = [{"name": n, "enabled": True, "mUID": b.uid(), "mOrigin": [float(o), 0.0], "mLength": 100.0,
             "mOrientation": DOWN, "DrawInGame": False} for n, o in (("LeftRay", -30), ("RightRay", 30))]
    return [b.obj(name, [
        b.transform(x, top + BASIC_SIZE[1] / 2, *BASIC_SIZE),
        b.comp("SkeletonRenderable", mSpineData="./data/Animations/Basic/basic.anim"),
        b.body(1.0, -1000.0), b.box(b.ENEMY), b.comp("RayCaster", rays=rays),
        b.comp("Health", mHealth=float(hp), can_get_damaged=True),
        b.comp("Hitbox", mTemplated=True, mTemplate=1, Damage=19.0, Enemy=True, Knocback=False),
        b.comp("ShotReceiver"), b.brain(machine), _growl(), _particles()], tags=["Enemy"], archetype="Basic_Enemy")]


def turret(name, x, top, ceiling=False, arena=False):
    """A turret (80 x 80) on the floor, or hanging under a ceiling whose bottom is `top` (its figure
    then hangs from its base)."""
    figure = "TurretCeiling/TurretCeiling" if ceiling else "TurretEnemy/TurretEnemy"
    machine = {"name": "TurretEnemyMachine", "Ammo": 4, "ArenaMode": arena, "BurstRate": 0.1, "FireRate": 1.5,
               "OnCeiling": ceiling, "PurificationProb": 50, "Range": 520.0, "ReloadTime": 3.0,
               "ShootSpeed": 450.0, "ShootingOffset_X": 0.0, "ShootingOffset_Y": -30.0 if ceiling else 30.0}
    return [b.obj(name, [
        b.transform(x, top - 40 if ceiling else top + 40, 80, 80),
        b.comp("SkeletonRenderable", mSpineData="./data/Animations/%s.anim" % figure),
        b.body(), b.box(b.ENEMY), b.comp("Health", mHealth=30.0, can_get_damaged=True), b.brain(machine),
        _growl(), _particles()], tags=["Enemy"])]


def basic_group(name, xs, top, escape=400.0):
    """Ticketed basic enemies (BasicEnemyTicket), one made at each x, taking turns to attack."""
    y = top + 60
    return [b.obj(name, [b.transform(sum(xs) / len(xs), y, 20, 20),
                         b.comp("BasicTicketer", mNumberOfEnemies=len(xs), mScapeRange=escape, mTimeToDeactivate=3.0,
                                positions=[{"X": float(x), "Y": float(y)} for x in xs])])]


def charger_group(name, xs, top):
    """Chargers (ChargerEnemy) made at each x, charging in turns."""
    y = top + 50
    return [b.obj(name, [b.transform(sum(xs) / len(xs), y, 20, 20),
                         b.comp("ChargerTicketer", mNumberOfEnemies=len(xs), mScapeRange=0.0,
                                positions=[{"X": float(x), "Y": float(y)} for x in xs])])]


def flock(name, x, y, birds=4):
    """A flock of flying enemies (FlyingEnemy) circling (x, y) until the player comes near."""
    return [b.obj(name, [b.transform(x, y), b.comp("FlockComp", detect_radius=300.0, follow_range_height=600.0,
                                                  follow_range_width=900.0, height_range=80.0,
                                                  minimun_distance=180.0, number_of_birds=birds,
                                                  starting_pos={"Position": [0.0, 0.0]}, width_range=320.0)])]


def gas_toads(name, x, top, toads=3):
    """Gas toads (GasEnemy) hopping about x, taking tickets to spit their gas."""
    return [b.obj(name, [b.transform(x, top + 55), {
        "_type": "GasTicketer", "EventTimer": {"MaximumTime": 4.0}, "TicketsTimer": {"MaximumTime": 1.5},
        "mArea": [300.0, 100.0], "mEventProbability": 50, "mMaxTickets": 2, "mMultiTicketProbability": 30,
        "mNumOfToads": toads, "mOffSet": [0.0, 0.0], "mShuffleProbability": 30}])]


def arena(name, x, top, enemies, half_width=700):
    """An arena centred at x on a floor: touching the 400 x 400 trigger at the centre closes two
    ArenaBlock locks half_width left and right of it; once every enemy is down the locks open and
    the trigger and manager objects go."""
    centre_y = top + 200
    trigger = _trigger(name + "Trigger", x, centre_y, 400, 400, [b.comp(
        "TriggerArena", Properties=[{"YOffSet": {"Data": 0.0, "Type": 1}},
                                    {"mLeftLock": {"Data": float(half_width), "Type": 1}},
                                    {"mRightLock": {"Data": float(half_width), "Type": 1}}],
        mCenter=[float(x), float(centre_y), 20.0], mSize=[1280.0, 720.0],
        mHorizontalMargins=[300.0, 300.0], mVerticalMargins=[100.0, 200.0])])
    manager = b.obj(name + "Manager", [b.transform(x, top + 500, 10, 10), {
        "_type": "ArenaManager", "Enemies": {"Count": len(enemies), "EnemyName": [e["name"] for e in enemies],
                                             "EnemyUID": [e["mUID"] for e in enemies]},
        "Triggerer": {"Name": trigger["name"], "UID": trigger["mUID"]}}])
    return enemies + [trigger, manager]

