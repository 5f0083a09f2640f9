"""Pieces of the long gameplay levels (City, Forest): floors, walls, platforms, enemies, arenas,
checkpoints, camera triggers, parallax layers, contact props and the exit.

Every builder appends its objects to a Level and returns the main object. Positions are world
units; a floor is given by its top, since the sections are laid out by where the player stands
(the player is 40 x 80 around its centre, so it stands at top + 40).
"""

import json
import math

DOWN = -math.pi / 2

# Collision groups of data/CollisionGroups.txt.
DEFAULT, PLAYER, PLATFORM, PLATFORM_GHOST, WALL, ENEMY = 1, 2, 8, 16, 32, 64

# The player's cheat teleports (keys 1..5): the sections sit at these points.
TELEPORTS = [(14780, 974), (19065, 1423), (22000, 1460), (30062, 1375), (32100, 1457)]

TEX = "./data/Textures/"


def top_at(teleport):
    """The floor top under a teleport point: the player's feet."""
    return TELEPORTS[teleport - 1][1] - 40


class Level:
    """A level's JSON being built: spaces of objects, uids handed out in order."""

    def __init__(self):
        self.next_uid = 1000
        self.spaces = []

    def uid(self):
        self.next_uid += 1
        return self.next_uid

    def space(self, name, enabled=True):
        space = {"name": name, "mUID": len(self.spaces) + 1, "Order": len(self.spaces), "enabled": enabled,
                 "mSpacePartitioningEnabled": False, "objects": []}
        self.spaces.append(space)
        return space

    def add(self, space, name, components, tags=(), archetype=""):
        obj = {"_type": "GameObject", "name": name, "enabled": True, "deleted": False, "mUID": self.uid(),
               "spaceId": space["mUID"], "ArchetypeName": archetype, "tags": list(tags), "components": []}
        for component in components:
            component.setdefault("mUID", self.uid())
            obj["components"].append(component)
        space["objects"].append(obj)
        return obj

    def tags(self):
        seen = []
        for space in self.spaces:
            for obj in space["objects"]:
                for tag in obj["tags"]:
                    if tag not in seen:
                        seen.append(tag)
        return seen

    def write(self, path):
        doc = {"AllTags": self.tags(), "enabled": True, "mUID": 4294967295, "name": "", "spaces": self.spaces}
        with open(path, "w", encoding="utf-8") as out:
            json.dump(doc, out, indent=4, sort_keys=True)
            out.write("\n")


def comp(kind, **fields):
    fields.update({"_type": kind, "name": kind, "enabled": True})
    return fields


def transform(x, y, w=1.0, h=1.0, z=0.0):
    return comp("TransformComponent",
                world_transform={"Position": [float(x), float(y), float(z)], "Scale": [float(w), float(h)],
                                 "Orientation": 0.0})


def body(inv_mass=0.0, gravity=0.0):
    return comp("RigidBody", InvMass=inv_mass, gravity=[0.0, float(gravity)], Velocity=[0.0, 0.0])


def box(group, ignored=False):
    return comp("Collider", Shape=1, TypeOfObject=group, isignored=ignored,
                local_transform={"Position": [0.0, 0.0, 0.0], "Scale": [1.0, 1.0], "Orientation": 0.0})


def sprite(texture, color=(1.0, 1.0, 1.0, 1.0), translucent=False):
    return comp("Renderable", CurrentTex=TEX + texture, Translucent=translucent,
                Color_Modulation={"Color": [float(c) for c in color]})


def brain(*machines):
    return comp("BrainComponent", states=[dict(m, enabled=True) for m in machines])


def health(value):
    return {"_type": "Health", "mHealth": float(value), "can_get_damaged": True}


def ray(name, x, length):
    return {"name": name, "enabled": True, "mOrigin": [float(x), 0.0], "mLength": float(length),
            "mOrientation": DOWN, "DrawInGame": False}


def sound(path, music=False, loop=False, volume=0.0):
    return comp("SoundEmiter", CurrentSound=path, sound_name=path, queue_sounds=[path], loop_queue=loop,
                sound_type=1 if music else 0, volume=volume, positional=False, echo_effect=False,
                reverb_effect=False, echo_reducer=0.0, reverb_reducer=0.0, time_of_delay=0.0)


def particles():
    return comp("ParticleEmitter", CurrentTex=TEX + "particle.png", ActiveSystem=False)


# --- World --------------------------------------------------------------------------------------

def floor(level, main, name, x0, x1, top, depth=400, texture="ground.png"):
    """A solid block whose top is at `top`, from x0 to x1."""
    return level.add(main, name, [transform((x0 + x1) / 2, top - depth / 2, x1 - x0, depth, -1),
                                  sprite(texture), body(), box(PLATFORM)], ["Platform"])


def wall(level, main, name, x, bottom, height, width=80, texture="ground.png"):
    return level.add(main, name, [transform(x, bottom + height / 2, width, height, -1), sprite(texture),
                                  body(), box(WALL)], ["Wall"])


def run(level, main, prefix, steps, texture="ground.png"):
    """Floors one after another: steps is a list of (x0, x1, top)."""
    for i, (x0, x1, top) in enumerate(steps):
        floor(level, main, "%s%02d" % (prefix, i), x0, x1, top, texture=texture)


def one_way(level, main, name, x, top, width=300, ghost=False, texture="stripes.png"):
    """A platform the player jumps up through and drops down through; a ghost one starts passable."""
    machine = {"name": "PlatformMachine"}
    return level.add(main, name, [transform(x, top - 10, width, 20), sprite(texture, translucent=ghost), body(),
                                  box(PLATFORM_GHOST if ghost else PLATFORM), brain(machine)], ["Platform"])


def breakable(level, main, name, x, bottom, w=80, h=80, texture="crystal.png"):
    """Broken by the player's blaster."""
    return level.add(main, name, [transform(x, bottom + h / 2, w, h), sprite(texture), body(), box(WALL),
                                  comp("ShotReceiver"), comp("Breakable")], ["Wall"])


def parallax(level, main, name, texture, factor_x, factor_y, w, h, z):
    """A layer standing at the camera's position times the factors."""
    return level.add(main, name, [transform(0, 0, w, h, z), sprite(texture),
                                  {"_type": "ParallaxComponent", "mRelativePositionX": factor_x,
                                   "mRelativePositionY": factor_y}])


def camera_trigger(level, main, name, x, bottom, state, w=200, h=800, **settings):
    """Hands the camera to `state` when the player walks out of it rightwards, back when leftwards."""
    fields = {"mCameraState": state, "mTransitionSpeed": 2.0, "mTriggerOnce": False,
              "mTriggerAlwaysTheSame": False, "mHorizontal": False}
    fields.update(settings)
    return level.add(main, name, [transform(x, bottom + h / 2, w, h), body(), box(DEFAULT, True),
                                  comp("CameraTriggerer", **fields)])


def music(level, main, path):
    return level.add(main, "Music", [transform(0, 0), sound(path, music=True, loop=True, volume=0.6),
                                     {"_type": "BackgroundMusic"}])


def checkpoint(level, main, name, x, top):
    """A 120 x 240 respawn point standing on the floor."""
    return level.add(main, name, [transform(x, top + 120, 120, 240, -0.5), sprite("light.png", translucent=True),
                                  particles(), comp("Checkpoint")])


def exit_area(level, main, next_level):
    """The GoBackToMenu area at teleport 5, with its floor."""
    x, y = TELEPORTS[4]
    return level.add(main, "ExitToNext", [transform(x, y, 400, 400, -0.5),
                                          sprite("porthole.png", (0.6, 0.9, 1.0, 0.8), translucent=True),
                                          comp("GoBackToMenu", mLevelName=next_level)])


# --- Contact props ------------------------------------------------------------------------------

def prop(level, main, name, x, bottom, w, h, extra, texture=None):
    components = [transform(x, bottom + h / 2, w, h, -0.2)]
    if texture:
        components.append(sprite(texture, translucent=True))
    components += [body(), box(DEFAULT, True)] + extra
    return level.add(main, name, components)


def lever(level, main, name, x, top, target):
    """Used with the interact input: destroys its target (a barrier)."""
    return prop(level, main, name, x, top, 60, 100,
                [{"_type": "InteractableComp", "mAction": 0,
                  "mDestroyObject": {"Name": target["name"], "UID": target["mUID"]}}], "crystal.png")


def skull_trap(level, main, x, top, hang=500):
    """A trigger that drops the "skull" down onto the floor once the player touches it."""
    level.add(main, "skull", [transform(x + 300, top + hang, 120, 120), sprite("keldmark.png"), body(),
                              box(WALL)], ["Wall"])
    return prop(level, main, "SkullTrigger", x, top, 120, 300,
                [comp("ObjectRotator", mDesiredPosition=float(top + 60), MovementSpeed=0.0)])


def fade_cover(level, main, name, x, top, w, h, texture):
    """A cover ("Fade" + linked name) that hides while the player is inside and shows the linked object."""
    linked = name[4:]
    level.add(main, linked, [transform(x, top + h / 2, w * 0.3, h * 0.3, -0.3), sprite("crystal.png")])
    return prop(level, main, name, x, top, w, h, [{"_type": "FadeObject", "mAppear": True}], texture)


def glow(level, main, name, x, y, size=20):
    return level.add(main, name, [transform(x, y, size, size, -25), sprite("light.png", translucent=True),
                                  comp("GlowEffect")])


# --- Enemies ------------------------------------------------------------------------------------

def basic_machine(arena=False, purify=50, left=300, right=300):
    return {"name": "BasicEnemyMachine", "ArenaMode": arena, "purif_prob": purify, "mAttackCooldown": 1.0,
            "mAttackDistance": 150.0, "mAttackRange.x": -150.0, "mAttackRange.y": 100.0,
            "mBackAttackSpeed": 150.0, "mBackwardsDistance": 40.0, "mChaseSpeed": 200.0,
            "mDetectRange.x": 900.0 if arena else 500.0, "mDetectRange.y": 300.0 if arena else 200.0,
            "mFacingRight": False, "mJumpAttackSpeed": 700.0, "mLeftRange": float(left),
            "mMoveInRange": True, "mMoveSpeed": 100.0, "mRightRange": float(right), "mShakingDuration": 0.25,
            "mStunDuration": 1.5, "mTimeEatingWall": 0.25, "mViewRange.x": -400.0, "mViewRange.y": 150.0,
            "mWaitingTime": 2.0, "mWanderingDistance": 150.0, "mWanderingVelocity": 60.0}


def basic_enemy(level, main, name, x, top, arena=False, hp=30, purify=50):
    """The basic enemy standing on the floor (60 x 120)."""
    return level.add(main, name, [
        transform(x, top + 60, 60, 120), comp("SkeletonRenderable", mSpineData="./data/Animations/Basic/basic.anim"),
        body(1.0, -1000.0), box(ENEMY), comp("RayCaster", rays=[ray("LeftRay", -30, 100), ray("RightRay", 30, 100)]),
        health(hp), {"_type": "Hitbox", "mTemplated": True, "mTemplate": 1, "Damage": 19.0, "Enemy": True,
                     "Knocback": False},
        comp("ShotReceiver"), brain(basic_machine(arena, purify)), sound("./data/Sounds/short_sound.mp3"),
        particles()], ["Enemy"], archetype="Basic_Enemy")


def turret(level, main, name, x, top, ceiling=False, arena=False):
    y = top - 40 if ceiling else top + 40
    machine = {"name": "TurretEnemyMachine", "Ammo": 4, "ArenaMode": arena, "BurstRate": 0.1, "FireRate": 1.5,
               "OnCeiling": ceiling, "PurificationProb": 50, "Range": 520.0, "ReloadTime": 3.0,
               "ShootSpeed": 450.0, "ShootingOffset_X": 0.0, "ShootingOffset_Y": -30.0 if ceiling else 30.0}
    return level.add(main, name, [
        transform(x, y, 80, 80), comp("SkeletonRenderable", mSpineData="./data/Animations/TurretEnemy/TurretEnemy.anim"),
        body(), box(ENEMY), health(30), brain(machine), sound("./data/Sounds/short_sound.mp3"), particles()],
        ["Enemy"])


def basic_group(level, main, name, xs, top, escape=400.0):
    """Ticketed basic enemies (BasicEnemyTicket), one at each x, taking turns to attack."""
    y = top + 60
    return level.add(main, name, [transform(sum(xs) / len(xs), y, 20, 20),
                                  comp("BasicTicketer", mNumberOfEnemies=len(xs), mScapeRange=escape,
                                       mTimeToDeactivate=3.0, positions=[{"X": float(x), "Y": float(y)} for x in xs])])


def charger_group(level, main, name, xs, top):
    y = top + 50
    return level.add(main, name, [transform(sum(xs) / len(xs), y, 20, 20),
                                  comp("ChargerTicketer", mNumberOfEnemies=len(xs), mScapeRange=0.0,
                                       positions=[{"X": float(x), "Y": float(y)} for x in xs])])


def flock(level, main, name, x, y, birds=4):
    return level.add(main, name, [transform(x, y), comp("FlockComp", detect_radius=300.0, follow_range_height=600.0,
                                                       follow_range_width=900.0, height_range=80.0,
                                                       minimun_distance=180.0, number_of_birds=birds,
                                                       starting_pos={"Position": [0.0, 0.0]}, width_range=320.0)])


def gas_toads(level, main, name, x, top, toads=3):
    return level.add(main, name, [transform(x, top + 55), {
        "_type": "GasTicketer", "EventTimer": {"MaximumTime": 4.0}, "TicketsTimer": {"MaximumTime": 1.5},
        "mArea": [300.0, 100.0], "mEventProbability": 50, "mMaxTickets": 2, "mMultiTicketProbability": 30,
        "mNumOfToads": toads, "mOffSet": [0.0, 0.0], "mShuffleProbability": 30}])


def arena(level, main, name, x, top, enemies, half_width=700):
    """An arena centred at x on a floor: a 400 x 400 trigger at the centre locks it (two ArenaBlock
    locks half_width left and right of the centre), the manager opens it once its enemies are down."""
    centre_y = top + 200
    trigger = level.add(main, name + "Trigger", [
        transform(x, centre_y, 400, 400), body(), box(DEFAULT, True),
        comp("TriggerArena", Properties=[{"YOffSet": {"Data": 0.0, "Type": 1}},
                                         {"mLeftLock": {"Data": float(half_width), "Type": 1}},
                                         {"mRightLock": {"Data": float(half_width), "Type": 1}}],
             mCenter=[float(x), float(centre_y), 20.0], mSize=[1280.0, 720.0],
             mHorizontalMargins=[300.0, 300.0], mVerticalMargins=[100.0, 200.0])])
    level.add(main, name + "Manager", [transform(x, top + 500, 10, 10), {
        "_type": "ArenaManager", "Enemies": {"Count": len(enemies), "EnemyName": [e["name"] for e in enemies],
                                             "EnemyUID": [e["mUID"] for e in enemies]},
        "Triggerer": {"Name": trigger["name"], "UID": trigger["mUID"]}}])
    return trigger


# --- Player, camera and the HUD / pause spaces (stand-in until blocks.py lands) -----------------

def camera(level, main, x, y):
    return level.add(main, "Camera", [transform(x, y, 1, 1, 20), comp("CameraComponent", Camera={
        "ViewRectangle": [1280.0, 720.0]}), brain({"name": "CameraMachine"})])


def player(level, main, x, top):
    rays = [dict(ray(n, o, 100), mOrientation=a) for n, o, a in
            (("Down", 0, DOWN), ("Down2", -15, DOWN), ("Down3", 15, DOWN), ("Left", 0, math.pi), ("Right", 0, 0.0))]
    return level.add(main, "Player", [
        transform(x, top + 40, 40, 80), body(1.0, -900.0), box(PLAYER), comp("RayCaster", rays=rays),
        comp("SkeletonRenderable", mSpineData="./data/Animations/Tavik/Tavik.anim"),
        brain({"name": "MovementMachine"}), {"_type": "Health", "mHealth": 100.0, "can_get_damaged": True},
        comp("ParticleEmitter"), comp("ParticleClustersOwner", **{"Total emitters: ": 2, "Emitter_0": {},
                                                                 "Emitter_1": {}}),
        comp("SoundEmiter"), comp("DmgParticleComponent"), comp("Cheats", Inmortal=False)], ["Player"])


def menus_from_default(level, root):
    """The pause menu and HUD spaces of Default.lvl, renumbered into this level."""
    with open(root + "/data/Levels/Default.lvl", encoding="utf-8") as src:
        default = json.load(src)
    for name, enabled in (("PauseMenu", False), ("HUD", True)):
        space = level.space(name, enabled)
        for obj in next(s for s in default["spaces"] if s["name"] == name)["objects"]:
            components = [{k: v for k, v in c.items() if k != "mUID"} for c in obj["components"]]
            level.add(space, obj["name"], components, obj.get("tags", []), obj.get("ArchetypeName", ""))
