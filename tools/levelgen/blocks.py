"""Pieces of Vorlune levels, as the level reader wants them (Python 3, standard library only).

Every gameplay level is made of the same blocks: this module returns them as JSON values (dicts
and lists) that a level script puts together and writes with `write_level`. The editor stores a
level with every key of every component, so after writing, resave the level as the editor writes
it (`VORLUNE_RESAVE_LEVELS=1 ctest --preset release -R ShippedLevels`, see DEVELOPERS.md).

Uids: every object and component takes the next uid of one counter; call `reset_uids(start)` at
the top of a script so the same script writes the same file. Spaces have fixed uids: 1 "Main",
2 "HUD", 3 "PauseMenu", 4 "Settings" (the in-game settings page of the pause menu).

Blocks (x, y are the centre of a box, w, h its size; y grows upwards):

  level(spaces)                      the level file's JSON: the spaces in order, "AllTags" filled in.
  space(name, uid, objects, enabled=True, order=None)
                                     one space; gives its objects their spaceId.
  gameplay_spaces(world, player_at, track=TRACK_CITY, camera_at=None)
                                     the contract's spaces: "Main" (Camera, Player, Music, the
                                     world objects), "HUD", "PauseMenu" and "Settings".
  player(x, y)                       the object "Player" (a 40 x 80 box centred at (x, y)): RigidBody,
                                     Collider in group Player, RayCaster "Down", "Down2", "Down3",
                                     "Left", "Right", SkeletonRenderable of Tavik, BrainComponent
                                     with the "MovementMachine" (its attacks' damage:
                                     ATTACK_DAMAGE), Health 100, ParticleEmitter,
                                     ParticleClustersOwner (4 emitters: dust, dash, damage, slam),
                                     SoundEmiter (dash), DmgParticleComponent with its flash
                                     Renderable, Cheats (keys 1-5, LCtrl+I) and AudioListener.
                                     (x, y) is the centre of its box: it stands on a floor whose
                                     top is at y - 40. The object's own position is its feet,
                                     (x, y - 40), at scale 1 (the figure and the cheat teleports
                                     place the feet; the collider is the box above them).
                                     What tests the object's own box sees 1 x 1 at the feet: a
                                     dialogue sign (scale 1) talks while the feet are within about
                                     25 of its position on both axes.
  camera(x, y, **machine)            the object "Camera" of "Main" with its "CameraMachine" (machine:
                                     more keys of the machine, e.g. the final arena's margins).
  music(track)                       the object "Music": a looping SoundEmiter and BackgroundMusic.
                                     TRACK_CITY (tutorial and city), TRACK_FOREST, TRACK_FINAL
                                     (hoverboard and final arena) or any shipped mp3 path.
  hud_space()                        "HUD": its camera, "LifeBar" (LifebarMachine) with "LifeEnd",
                                     and the call meter "CallBars"; the player's machine adds the
                                     three "DashBar"s beside them.
  pause_space()                      "PauseMenu" (disabled): "ResumeButton", "SettingsButton",
                                     "CheckpointButton" (restart from checkpoint), "MenuButton"
                                     (back to the main menu), "QuitButton" and the pad "Cursor".
  settings_space()                   "Settings" (disabled): music and SFX bars, mute boxes and
                                     "BackButton" back to the pause menu.
  platform(name, x, y, w, h, kind="normal", texture=GROUND)
                                     a floor or ledge tagged "Platform": kind "normal" (solid),
                                     "oneway" (jump up through it, drop with S; PlatformMachine)
                                     or "ghost" (the player passes, enemies stand on it).
  wall(name, x, y, w, h, texture=WALL_TEXTURE)
                                     a solid wall tagged "Wall" (stone blocks, 1 : 8).
  exit_area(name, x, y, level, w=400, h=400)
                                     a `GoBackToMenu` trigger: touching it loads `level`.
  checkpoint(name, x, y, w=80, h=200)
                                     a checkpoint post: lights up, heals and saves on first touch.
  sprite(name, x, y, w, h, texture, z=-5)
                                     scenery without collision.
  obj(name, components, tags=(), archetype="")
  comp(type, **fields), transform(x, y, w, h, z=0), body(inv_mass=0, gravity=0),
  box(group)                         the raw pieces, for anything the blocks above do not make.

Textures are drawn at their own proportions (a Renderable is one textured quad): `level` gives
every plain object of "Main" (a place, a look, a collider) whose quad would stretch its texture a
row of pieces "Piece<name>NNN" instead (look only, no collider; the object keeps its collider);
gradients and glows (SMOOTH) stretch without showing it. Objects with behaviour keep their one
quad, so their textures are painted at their proportions (tools/datagen, Textures/Level/).

Collision groups (data/CollisionGroups.txt): DEFAULT 1, PLAYER 2, PLAYER_SLAM 4, PLATFORM 8,
PLATFORM_GHOST 16, WALL 32, ENEMY 64, ENEMY_HITBOX 128, FLYING_ENEMY 256.

The player's cheat teleports (keys 1..5) go to TELEPORTS; each gameplay level puts a section at
each, with its floor top just under the point (y - 40), and its exit area at TELEPORTS[4].
"""

import json
import os

TAVIK = "./data/Animations/Tavik/Tavik.anim"
GROUND = "./data/Textures/ground.png"
WALL_TEXTURE = "./data/Textures/Level/wall.png"
CHECKPOINT = "./data/Textures/Level/checkpoint.png"
PARTICLE = "./data/Textures/particle.png"
TRACK_CITY = "./data/Sounds/level_city.mp3"
TRACK_FOREST = "./data/Sounds/level_forest.mp3"
TRACK_FINAL = "./data/Sounds/level_final.mp3"

DEFAULT, PLAYER, PLAYER_SLAM, PLATFORM, PLATFORM_GHOST = 1, 2, 4, 8, 16
WALL, ENEMY, ENEMY_HITBOX, FLYING_ENEMY = 32, 64, 128, 256

TELEPORTS = [(14780, 974), (19065, 1423), (22000, 1460), (30062, 1375), (32100, 1457)]
PLAYER_SIZE = (40, 80)

MAIN, HUD, PAUSE, SETTINGS = 1, 2, 3, 4
NO_UID = 4294967295

_next_uid = [1000]


def reset_uids(start=1000):
    """Restarts the uid counter (call once at the top of a level script)."""
    _next_uid[0] = start


def uid():
    value = _next_uid[0]
    _next_uid[0] += 1
    return value


# Components that store no base keys (name, enabled, mUID) of their own.
_BARE = {"Health", "Hitbox", "BackgroundMusic", "TriggerHoverBoard", "RespawnHoverboard", "BulletTimer"}


def comp(type_name, name=None, **fields):
    """A component of that type with its base keys; fields are its own keys."""
    out = {"_type": type_name}
    if type_name not in _BARE:
        out.update({"name": name or type_name, "enabled": True, "mUID": uid()})
    out.update(fields)
    return out


def _tr(x, y, w, h, z=0.0, angle=0.0):
    return {"Position": [float(x), float(y), float(z)], "Scale": [float(w), float(h)], "Orientation": float(angle)}


def transform(x, y, w=1.0, h=1.0, z=0.0, angle=0.0):
    return comp("TransformComponent", world_transform=_tr(x, y, w, h, z, angle))


def body(inv_mass=0.0, gravity=0.0):
    return comp("RigidBody", InvMass=float(inv_mass), gravity=[0.0, float(gravity)], Velocity=[0.0, 0.0])


def box(group):
    """A box collider the size of its owner, in the collision group of that id."""
    return comp("Collider", Shape=1, TypeOfObject=group, local_transform=_tr(0, 0, 1, 1))


def renderable(texture, color=(1.0, 1.0, 1.0, 1.0), translucent=True, bloom=False):
    return comp("Renderable", CurrentTex=texture, Color_Modulation={"Color": [float(c) for c in color]},
                Translucent=translucent, Bloom=bloom)


def brain(*machines):
    """A BrainComponent holding the named state machines (each as {"name": ..., other keys})."""
    states = []
    for machine in machines:
        entry = {"enabled": True, "mUID": uid()}
        entry.update(machine)
        states.append(entry)
    return comp("BrainComponent", states=states)


def obj(name, components, tags=(), archetype=""):
    return {"_type": "GameObject", "name": name, "enabled": True, "mUID": uid(), "spaceId": 0,
            "ArchetypeName": archetype, "deleted": False, "tags": list(tags), "components": components}


def space(name, space_uid, objects, enabled=True, order=None):
    for o in objects:
        o["spaceId"] = space_uid
    return {"name": name, "mUID": space_uid, "enabled": enabled, "Order": space_uid - 1 if order is None else order,
            "objects": objects}


def level(spaces):
    for s in spaces:
        if s["mUID"] == MAIN:
            s["objects"] = tiled(s["objects"])
    tags = sorted({t for s in spaces for o in s["objects"] for t in o.get("tags", [])})
    return {"AllTags": tags, "enabled": True, "mUID": NO_UID, "name": "", "spaces": spaces}


# --- Textures at their own proportions --------------------------------------------------------

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Gradients and soft glows look the same at any proportions; everything else is drawn in pieces.
SMOOTH = {"light.png", "particle.png", "city_sky.png", "forest_sky.png", "tutorial_sky.png"}
# Objects that are only a place, a look and a collider: their look may be cut into pieces.
_PLAIN = {"TransformComponent", "Renderable", "RigidBody", "Collider", "BrainComponent"}
# How far a piece may be off its texture's proportions (both ways).
_SLACK = 1.15


def texture_size(path):
    """(width, height) of a shipped PNG, read from its header."""
    with open(os.path.join(_ROOT, path.replace("\\", "/")), "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def pieces(w, h, aspect):
    """(columns, rows) that cut a w x h box into pieces within _SLACK of the aspect (width / height)."""
    best = None
    for rows in range(1, 201):
        th = h / rows
        cols = max(1, round(w / (th * aspect)))
        off = max((w / cols) / th / aspect, th * aspect / (w / cols))
        if off <= _SLACK:
            return cols, rows
        if best is None or off < best[0]:
            best = (off, cols, rows)
    return best[1], best[2]


def tiled(objects):
    """Every plain object whose texture would be stretched loses its Renderable to pieces drawn at
    the texture's proportions, placed right after it (its collider stays one object)."""
    out = []
    for o in objects:
        out.append(o)
        if not all(c["_type"] in _PLAIN for c in o["components"]):
            continue
        look = next((c for c in o["components"] if c["_type"] == "Renderable"), None)
        if look is None or os.path.basename(look["CurrentTex"]) in SMOOTH:
            continue
        tr = next(c for c in o["components"] if c["_type"] == "TransformComponent")["world_transform"]
        (x, y, z), (w, h) = tr["Position"], tr["Scale"]
        tw, th = texture_size(look["CurrentTex"])
        cols, rows = pieces(w, h, tw / th)
        if cols * rows == 1:
            continue
        o["components"].remove(look)
        pw, ph = w / cols, h / rows
        for r in range(rows):
            for c in range(cols):
                px, py = x - w / 2 + pw * (c + 0.5), y + h / 2 - ph * (r + 0.5)
                part = renderable(look["CurrentTex"], color=look["Color_Modulation"]["Color"],
                                  translucent=look["Translucent"], bloom=look["Bloom"])
                out.append(obj("Piece%s%03d" % (o["name"], r * cols + c), [transform(px, py, pw, ph, z), part]))
    return out


def write_level(path, doc):
    """Writes the level JSON as the editor indents it (keys sorted, 4 spaces)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps(doc, indent=4, sort_keys=True))


def camera_component(clear=True, clear_color=(0.0, 0.0, 0.0, 1.0)):
    return comp("CameraComponent", Camera={"ViewRectangle": [1280.0, 720.0], "ShouldClear": clear,
                                           "ClearColor": [float(c) for c in clear_color],
                                           "Viewport": [1.0, 0.0, 0.0, 1.0]})


# --- The player and its camera ----------------------------------------------------------------

# What each step of the combo table takes from an enemy's Health (the machine's own table leaves
# every damage at 0): basic enemies have 30, chargers 20, flying and gas enemies and the dummy 10.
ATTACK_DAMAGE = {"LightNormal1Damage": 4.0, "LightNormal2Damage": 4.0, "HeavyNormal3Damage": 7.0,
                 "PointBlankNormal3Damage": 6.0, "HeavyerHeavy3Damage": 8.0, "SpammedHeavy1Damage": 5.0}


def _ray(name, x, y, orientation):
    return {"name": name, "enabled": True, "mUID": uid(), "mOrigin": [float(x), float(y)], "mLength": 100.0,
            "mOrientation": orientation, "DrawInGame": False}


def player(x, y):
    """The playable "Player" whose 40 x 80 box is centred at (x, y).

    The object itself stands at its feet, (x, y - 40), at scale 1: the figure is drawn at its own
    size from the feet up, the collider is the 40 x 80 box above the feet, and the attack hitbox,
    which the machine puts 50 above the object, comes at chest height."""
    w, h = PLAYER_SIZE
    down, left = -1.5707963267948966, 3.141592653589793
    # From the box's centre, so a ray meets the floor half the box's height away.
    rays = [_ray("Down", 0, h / 2, down), _ray("Down2", -15, h / 2, down), _ray("Down3", 15, h / 2, down),
            _ray("Left", 0, h / 2, left), _ray("Right", 0, h / 2, 0.0)]
    # The states load their effects into these: 0 dust, 1 dash, 2 damage burst, 3 slam dust.
    clusters = {"Total emitters: ": 4}
    for i in range(4):
        clusters["Emitter_%d" % i] = {"CurrentTex": PARTICLE, "ActiveSystem": False}
    collider = box(PLAYER)
    collider["local_transform"] = _tr(0, h / 2, w, h)
    return obj("Player", [
        transform(x, y - h / 2, 1, 1, 1.0),
        body(1.0, -900.0),
        collider,
        comp("RayCaster", rays=rays),
        comp("SkeletonRenderable", mSpineData=TAVIK),
        brain(dict(name="MovementMachine", **ATTACK_DAMAGE)),
        comp("Health", mHealth=100.0, can_get_damaged=True),
        comp("ParticleEmitter", CurrentTex=PARTICLE, ActiveSystem=False),
        comp("ParticleClustersOwner", **clusters),
        comp("SoundEmiter", CurrentSound="./data/Sounds/dash.mp3", sound_name="./data/Sounds/dash.mp3",
             queue_sounds=["./data/Sounds/dash.mp3"], sound_type=0, volume=0.7, positional=False,
             loop_queue=False),
        # The damage flash fades this one in and out over the figure (it starts transparent).
        renderable(PARTICLE, color=(1.0, 0.35, 0.35, 1.0)),
        comp("DmgParticleComponent"),
        comp("Cheats", Inmortal=False),
        comp("AudioListener", min_range=400.0, max_range=1800.0),
    ], tags=["Player"])


def camera(x, y, **machine):
    """The level's "Camera": it follows the player through its CameraMachine. machine: further
    keys of the machine (the final arena's "mLeftMargin", "mRightMargin", "mTopMargin", ...)."""
    fields = {"name": "CameraMachine", "mViewRectangle": [1280.0, 720.0]}
    fields.update(machine)
    return obj("Camera", [transform(x, y, 1, 1, 20.0), camera_component(), brain(fields)])


def music(track=TRACK_CITY, volume=0.5):
    """The level's "Music": plays the track in a loop from the level's start."""
    return obj("Music", [
        transform(0, 0),
        comp("SoundEmiter", CurrentSound=track, sound_name=track, queue_sounds=[track], loop_queue=True,
             sound_type=1, volume=float(volume), positional=False),
        comp("BackgroundMusic"),
    ])


# --- HUD and menus ----------------------------------------------------------------------------

# The player's machine puts the dash bars at x -2240, -2180, -2120 and y 309 of the "HUD" space,
# so the HUD's camera looks at that corner: its view spans x -2440..-1160 and y -360..360.
HUD_CAMERA = (-1800.0, 0.0)
_HUD_LEFT = -2410.0


def hud_space():
    # Both bars keep their left edge at _HUD_LEFT and are 250 wide when full.
    life = obj("LifeBar", [transform(_HUD_LEFT + 125, 340, 250, 16), renderable("./data/Textures/HUD/LifeBar.png"),
                           brain({"name": "LifebarMachine"})])
    end = obj("LifeEnd", [transform(_HUD_LEFT + 258, 340, 16, 24), renderable("./data/Textures/HUD/LifeEnd.png")])
    call = obj("CallBars", [transform(_HUD_LEFT + 125, 290, 250, 12),
                            renderable("./data/Textures/HUD/CallBar.png", color=(0.45, 0.7, 0.5, 1.0), bloom=False),
                            comp("CallBars")])
    cam = obj("Camera", [transform(HUD_CAMERA[0], HUD_CAMERA[1], 1, 1, 20.0), camera_component(clear=False)])
    return space("HUD", HUD, [cam, life, end, call])


def button(name, x, y, label, action, go_to="./data/Levels/Default.lvl", w=240, h=60):
    """A menu button showing ./data/Textures/Menu/<label>.png (and _hot while hovered)."""
    tex = "./data/Textures/Menu/%s.png" % label
    hot = "./data/Textures/Menu/%s_hot.png" % label
    return obj(name, [transform(x, y, w, h, 1.0), renderable(tex),
                      comp("SelectableComp", name="SelectableComponent", go_to_name=go_to, my_action=action,
                           mChangeTexture=True, mInitialTex=tex, mFinalTex=hot, play_sound=False,
                           change_color=False, color_changed={"Color": [0.0, 1.0, 1.0, 1.0]})])


# SelectableComp actions.
CHANGE_LEVEL, QUIT, GO_TO_MENU, RESTART, RESTART_FROM_CHECKPOINT, RESUME = 1, 3, 4, 5, 6, 7
SETTINGS_IN_GAME, BACK_TO_MENU_IN_GAME = 22, 23


def menu_camera(clear=True):
    return obj("Camera", [transform(0, 0, 1, 1, 20.0), camera_component(clear, (0.02, 0.02, 0.05, 1.0))])


def cursor():
    """The pad's pointer: the left stick moves it, A clicks what it overlaps."""
    return obj("Cursor", [transform(0, 0, 24, 24, 19.0), renderable("./data/Textures/Menu/Cursor.png"),
                          comp("Cursor")])


def pause_space():
    panel = obj("PausePanel", [transform(0, -10, 340, 400), renderable("./data/Textures/Menu/PauseFrame.png")])
    buttons = [button("ResumeButton", 0, 130, "RESUME", RESUME),
               button("SettingsButton", 0, 60, "SETTINGS", SETTINGS_IN_GAME),
               button("CheckpointButton", 0, -10, "CHECKPOINT", RESTART_FROM_CHECKPOINT),
               button("MenuButton", 0, -80, "MENU", GO_TO_MENU),
               button("QuitButton", 0, -150, "QUIT", QUIT)]
    return space("PauseMenu", PAUSE, [menu_camera(), panel] + buttons + [cursor()], enabled=False)


def _label(name, x, y, label):
    return obj(name, [transform(x, y, 200, 50, 1.0), renderable("./data/Textures/Menu/%s.png" % label)])


def settings_space():
    def bar(name, x, y, action):
        return obj(name, [transform(x, y, 40, 40),
                          comp("TextRenderable", Text="10", IsVisible=True, Text_Color={"Color": [1.0, 1.0, 1.0, 1.0]},
                               Text_Transform={"Scale": [80.0, 80.0, 1.0], "Translation": [14.0, 18.0, 0.0]}),
                          comp("InGameButtonBar", my_action=action)])

    def mute(name, x, y, action):
        # Clear while the sound plays, checked while it is muted, as in the main menu's settings.
        clear, check = "./data/Textures/Settings_Menu\\Box_Clear.png", "./data/Textures/Settings_Menu\\Box_Check.png"
        return obj(name, [transform(x, y, 48, 48, 1.0), renderable(clear),
                          comp("InGameCheckBox", my_action=action, mInitialTex=clear, mFinalTex=check)])

    objects = [menu_camera(),
               _label("MusicLabel", -200, 150, "MUSIC"), bar("MusicBar", 60, 150, 0), mute("MusicMute", 220, 150, 0),
               _label("SfxLabel", -200, 60, "SFX"), bar("SfxBar", 60, 60, 1), mute("SfxMute", 220, 60, 1),
               _label("MasterLabel", -200, -30, "MASTER"), mute("MasterMute", 220, -30, 2),
               button("BackButton", 0, -150, "BACK", BACK_TO_MENU_IN_GAME),
               cursor()]  # the pause page's cursor stops while this page shows
    return space("Settings", SETTINGS, objects, enabled=False)


def gameplay_spaces(world, player_at, track=TRACK_CITY, camera_at=None):
    """The four spaces of a gameplay level around its world objects."""
    cx, cy = camera_at or player_at
    main = [camera(cx, cy), player(*player_at), music(track)] + list(world)
    return [space("Main", MAIN, main), hud_space(), pause_space(), settings_space()]


# --- World pieces -----------------------------------------------------------------------------

def platform(name, x, y, w, h, kind="normal", texture=GROUND):
    """A floor or ledge: kind "normal", "oneway" or "ghost"."""
    group = PLATFORM_GHOST if kind == "ghost" else PLATFORM
    components = [transform(x, y, w, h), renderable(texture), body(), box(group)]
    if kind == "oneway":
        components.append(brain({"name": "PlatformMachine"}))
    elif kind == "ghost":
        components[1] = renderable(texture, color=(0.6, 0.7, 1.0, 0.6))
    elif kind != "normal":
        raise ValueError("platform kind %r" % kind)
    return obj(name, components, tags=["Platform"])


def wall(name, x, y, w, h, texture=WALL_TEXTURE):
    return obj(name, [transform(x, y, w, h), renderable(texture), body(), box(WALL)], tags=["Wall"])


def exit_area(name, x, y, level_path, w=400, h=400):
    """Touching it loads level_path (and forgets the reached checkpoint)."""
    return obj(name, [transform(x, y, w, h), renderable("./data/Textures/light.png", color=(0.6, 0.9, 1.0, 0.5)),
                      comp("GoBackToMenu", mLevelName=level_path)])


def checkpoint(name, x, y, w=80, h=200):
    return obj(name, [transform(x, y, w, h), renderable(CHECKPOINT),
                      comp("ParticleEmitter", CurrentTex=PARTICLE, ActiveSystem=False), comp("Checkpoint")])


def sprite(name, x, y, w, h, texture, z=-5.0, color=(1.0, 1.0, 1.0, 1.0)):
    return obj(name, [transform(x, y, w, h, z), renderable(texture, color=color)])
