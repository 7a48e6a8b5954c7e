#!/usr/bin/env python3
"""Writes the road table: one scenario per level and platform that wins the level
by a person's input alone (clicks, mouse motion, keys, touches).

    python3 tools/make_roads.py [--out tests/scenarios/roads] [--only PART] [--exe GAME]

It reads the level scenes (start points, targets and their colliders, the camera
height, the objective lists, the layout of Play and of the touch controls) and
aims each shot the way the game will turn: mouse motion is 0.1 axis units a
pixel and a drag on the look pad 45 units a screen height, and the look turns by
axis x speed (2). Every shot is checked against the scene's colliders with the
turn as it will really be (whole pixels), so a target behind another one that
still stands is taken later. Run it again when a level scene changes and commit
the result; the tests only run the files (docs/scenarios.md, "The road table").
The plane's fighters and soldiers move at random, so for those levels it asks
the built game (--exe) where they will be; their phone roads are the desktop
roads' input replayed on the flight HUD's touch controls.
"""

import argparse
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import textwrap

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FPS = 60              # the scenario's default frame length is 1/60 s
REF_W, REF_H = 1280, 720
MOTION_SCALE = 0.1  # axis units a pixel of mouse motion (the engine's motion axes)

# ---------------------------------------------------------------- scene reading


def load(path):
    with open(os.path.join(ROOT, path)) as f:
        return json.load(f)


def euler_matrix(e):
    """Rotation matrix of Euler degrees [x, y, z], applied z, then x, then y."""
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


class Node:
    """A scene object with its world placement (rotation and scale kept apart: the
    level props are axis-aligned, so boxes stay boxes)."""

    def __init__(self, obj, parent=None, origin=None):
        self.obj = obj
        self.name = obj["name"]
        self.id = obj.get("id", obj["name"])
        self.parent = parent
        self.active_self = obj.get("active", True)
        local = obj.get("position", [0, 0, 0])
        rot = obj.get("rotation", [0, 0, 0])
        scale = obj.get("scale", [1, 1, 1])
        if parent is None:
            base_pos, base_rot, base_scale = origin or [0, 0, 0], euler_matrix([0, 0, 0]), [1, 1, 1]
        else:
            base_pos, base_rot, base_scale = parent.pos, parent.rot, parent.scale
        scaled = [local[i] * base_scale[i] for i in range(3)]
        off = mat_vec(base_rot, scaled)
        self.pos = [base_pos[i] + off[i] for i in range(3)]
        self.rot = mat_mul(base_rot, euler_matrix(rot))
        self.scale = [base_scale[i] * scale[i] for i in range(3)]
        self.yaw = math.degrees(math.atan2(self.rot[0][2], self.rot[2][2]))
        self.children = [Node(c, self) for c in obj.get("children", [])]

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def component(self, kind):
        for c in self.obj.get("components", []):
            if c["type"] == kind:
                return c
        return None

    def active(self):
        n = self
        while n:
            if not n.active_self:
                return False
            n = n.parent
        return True


class Scene:
    def __init__(self, path):
        self.data = load(path)
        self.roots = [Node(o) for o in self.data["objects"]]
        self.nodes = [n for r in self.roots for n in r.walk()]
        self.by_id = {n.id: n for n in self.nodes}

    def find(self, name):
        for n in self.nodes:
            if n.name == name or n.id == name:
                return n
        raise KeyError(name)

    def component(self, kind):
        for n in self.nodes:
            c = n.component(kind)
            if c is not None:
                return n, c
        raise KeyError(kind)


def ref(scene, value):
    return scene.by_id[value[1:]]


def prefab_roots(path):
    data = load(path)
    return [Node(o) for o in data["objects"]]


# ---------------------------------------------------------------- colliders and rays


class Box:
    def __init__(self, node, comp):
        size = comp.get("size", [1, 1, 1])
        center = comp.get("center", [0, 0, 0])
        half = [abs(size[i] * node.scale[i]) / 2 for i in range(3)]
        c = [node.pos[i] + center[i] * node.scale[i] for i in range(3)]
        self.lo = [c[i] - half[i] for i in range(3)]
        self.hi = [c[i] + half[i] for i in range(3)]
        self.center = c
        self.node = node

    def ray(self, o, d):
        t0, t1 = 0.0, 1e9
        for i in range(3):
            if abs(d[i]) < 1e-12:
                if o[i] < self.lo[i] or o[i] > self.hi[i]:
                    return None
                continue
            a, b = (self.lo[i] - o[i]) / d[i], (self.hi[i] - o[i]) / d[i]
            if a > b:
                a, b = b, a
            t0, t1 = max(t0, a), min(t1, b)
            if t0 > t1:
                return None
        return t0 if t0 > 0 else None

    def aim_points(self):
        """The centre first, then points towards the edges (a target half hidden
        behind another one is still hit on its free side)."""
        pts = [self.center]
        for f in (0.3, 0.6):
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if dx or dy:
                        pts.append([self.center[0] + dx * f * (self.hi[0] - self.lo[0]) / 2,
                                    self.center[1] + dy * f * (self.hi[1] - self.lo[1]) / 2,
                                    self.center[2]])
        return pts


class Capsule:
    """An upright capsule (the guards)."""

    def __init__(self, node, comp):
        self.r = comp.get("radius", 0.5) * max(abs(node.scale[0]), abs(node.scale[2]))
        h = comp.get("height", 2.0) * abs(node.scale[1])
        center = comp.get("center", [0, 0, 0])
        c = [node.pos[i] + center[i] * node.scale[i] for i in range(3)]
        half = max(h / 2 - self.r, 0)
        self.a = [c[0], c[1] - half, c[2]]
        self.b = [c[0], c[1] + half, c[2]]
        self.center = c
        self.node = node

    def ray(self, o, d):
        # Walk along the ray near the capsule in small steps: plenty for a test of
        # which collider a ray meets first.
        oc = [self.center[i] - o[i] for i in range(3)]
        tc = sum(oc[i] * d[i] for i in range(3))
        reach = self.r + (self.b[1] - self.a[1]) / 2 + 0.01
        t, end, step = max(tc - reach - 0.05, 0.0), tc + reach + 0.05, 0.005
        while t <= end:
            p = [o[i] + d[i] * t for i in range(3)]
            y = min(max(p[1], self.a[1]), self.b[1])
            if (p[0] - self.a[0]) ** 2 + (p[1] - y) ** 2 + (p[2] - self.a[2]) ** 2 <= self.r * self.r:
                return t
            t += step
        return None

    def aim_points(self):
        c = self.center
        return [c, [c[0], c[1] + 0.3, c[2]], [c[0], c[1] - 0.3, c[2]]]


def colliders_of(node):
    out = []
    for comp in node.obj.get("components", []):
        if comp.get("isTrigger") or comp.get("enabled", True) is False:
            continue
        if comp["type"] == "BoxCollider":
            out.append(Box(node, comp))
        elif comp["type"] == "CapsuleCollider":
            out.append(Capsule(node, comp))
    return out


def direction(yaw, pitch):
    y, p = math.radians(yaw), math.radians(pitch)
    return [math.sin(y) * math.cos(p), math.sin(p), math.cos(y) * math.cos(p)]


def first_hit(o, d, solids):
    best, who = None, None
    for s in solids:
        t = s.ray(o, d)
        if t is not None and (best is None or t < best):
            best, who = t, s
    return who


class Aimer:
    """Tracks the view in whole steps of input (pixels of mouse motion or of a
    drag on the look pad), as the game will turn it."""

    def __init__(self, eye, yaw, deg_per_step, pitch=0.0):
        self.eye, self.yaw0, self.pitch0, self.k = eye, yaw, pitch, deg_per_step
        self.px, self.py = 0, 0

    def view(self, px=None, py=None):
        px = self.px if px is None else px
        py = self.py if py is None else py
        return self.yaw0 + px * self.k, self.pitch0 + py * self.k

    def steps_to(self, point):
        d = [point[i] - self.eye[i] for i in range(3)]
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
        cur = self.yaw0 + self.px * self.k
        turn = (yaw - cur + 180) % 360 - 180
        return round(turn / self.k), round((pitch - self.pitch0) / self.k) - self.py

    def plan(self, target, solids):
        """(dx, dy) steps that put a ray on `target` first, or None."""
        for p in target.aim_points():
            dx, dy = self.steps_to(p)
            yaw, pitch = self.view(self.px + dx, self.py + dy)
            if first_hit(self.eye, direction(yaw, pitch), solids) is target:
                return dx, dy
        return None

    def move(self, dx, dy):
        self.px += dx
        self.py += dy


def shoot_order(aimer, targets, solids, count):
    """Greedy: the standing target that is free to hit with the smallest turn."""
    left, order = list(targets), []
    solids = list(solids)
    while len(order) < count:
        best = None
        for t in left:
            plan = aimer.plan(t, solids)
            if plan and (best is None or abs(plan[0]) + abs(plan[1]) < best[0]):
                best = (abs(plan[0]) + abs(plan[1]), t, plan)
        if best is None:
            raise RuntimeError("no free shot at any of %s" % [t.node.name for t in left])
        _, t, plan = best
        aimer.move(*plan)
        order.append((t, plan))
        left.remove(t)
        solids.remove(t)
    return order


# ---------------------------------------------------------------- screen layout


def canvas_scale(w, h):
    # The canvases' default: the whole reference rectangle fits the screen.
    return min(w / REF_W, h / REF_H)


def screen_rect(node, w, h):
    """Screen rectangle (x0, y0, x1, y1), origin bottom-left, of a RectTransform
    under a canvas that scales the reference size; a SafeArea keeps its margin
    (a share of the short side) clear on every edge."""
    chain = []
    n = node
    while n is not None and n.component("RectTransform"):
        chain.append(n)
        n = n.parent
    s = canvas_scale(w, h)
    x0, y0, x1, y1 = 0.0, 0.0, w / s, h / s  # the canvas in reference units
    for n in reversed(chain):
        rt = dict(n.component("RectTransform"))
        safe = n.component("SafeArea")
        if safe is not None:
            m = safe.get("margin", 0) * min(w, h) / s
            rt.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-2 * m, -2 * m],
                      anchoredPosition=[0, 0])
        amin, amax = rt.get("anchorMin", [0.5, 0.5]), rt.get("anchorMax", [0.5, 0.5])
        pos, size = rt.get("anchoredPosition", [0, 0]), rt.get("sizeDelta", [100, 100])
        pivot = rt.get("pivot", [0.5, 0.5])
        ax0, ay0 = x0 + (x1 - x0) * amin[0], y0 + (y1 - y0) * amin[1]
        ax1, ay1 = x0 + (x1 - x0) * amax[0], y0 + (y1 - y0) * amax[1]
        rw, rh = ax1 - ax0 + size[0], ay1 - ay0 + size[1]
        px = ax0 + (ax1 - ax0) * pivot[0] + pos[0]
        py = ay0 + (ay1 - ay0) * pivot[1] + pos[1]
        x0, y0 = px - pivot[0] * rw, py - pivot[1] * rh
        x1, y1 = x0 + rw, y0 + rh
    return x0 * s, y0 * s, x1 * s, y1 * s


def rect_center(node, w, h):
    x0, y0, x1, y1 = screen_rect(node, w, h)
    return round((x0 + x1) / 2), round((y0 + y1) / 2)


# ---------------------------------------------------------------- input


class Road:
    def __init__(self, title, platform, screen):
        self.lines = ["# " + l for l in textwrap.wrap(" ".join(title), 86)]
        self.platform, self.screen = platform, screen
        if platform != "desktop" or tuple(screen) != (REF_W, REF_H):
            self.lines.append("# args: --platform %s --screen %dx%d" % (platform, screen[0], screen[1]))

    def add(self, *lines):
        for line in lines:
            # Waits in a row are one wait.
            if line.startswith("frames ") and self.lines and self.lines[-1].startswith("frames "):
                self.lines[-1] = "frames %d" % (int(self.lines[-1][7:]) + int(line[7:]))
            else:
                self.lines.append(line)

    def write(self, path):
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")


class Desktop:
    """Mouse and keyboard: the captured cursor turns the view, the left button fires."""
    name = "desktop"

    def __init__(self, scene, look_speed, screen=(REF_W, REF_H)):
        self.scene, self.screen = scene, screen
        self.deg_per_step = MOTION_SCALE * look_speed
        self.centre = (screen[0] // 2, screen[1] // 2)

    def play(self, road, touch_rig=True):
        road.add("click %d %d" % rect_center(self.scene.find("PlayButton"), *self.screen), "frames 3",
                 "expect timescale 1", "expect field DesktopControls.captured true")

    def turn(self, road, dx, dy):
        road.add("mouse move %d %d" % (dx, dy), "frames 1")

    def fire(self, road):
        road.add("click %d %d" % self.centre)

    def walk(self, road, seconds):
        road.add("key W down", "seconds %.1f" % seconds, "key W up", "frames 2")

    def hold(self, road, what, seconds):
        keys = {"throttle": "LeftShift"}
        if what == "fire":
            road.add("mouse down %d %d" % self.centre, "seconds %.1f" % seconds,
                     "mouse up %d %d" % self.centre)
        else:
            road.add("key %s down" % keys[what], "seconds %.1f" % seconds, "key %s up" % keys[what])


class Phone:
    """Touches alone: a drag on the look pad turns, the fire button shoots, the
    move stick walks; each control's place is computed from the scene."""
    name = "android"
    LOOK, FIRE, STICK = 1, 2, 3

    def __init__(self, scene, look_speed, screen):
        self.scene, self.screen = scene, screen
        pad = scene.find("LookPad")
        units = pad.component("TouchPad").get("unitsPerScreenHeight", 45)
        self.deg_per_step = units / screen[1] * look_speed
        self.pad = screen_rect(pad, *screen)

    def at(self, name):
        return rect_center(self.scene.find(name), *self.screen)

    def play(self, road, touch_rig=True):
        road.add("tap %d %d" % self.at("PlayButton"), "frames 3", "expect timescale 1")
        if touch_rig:
            road.add("# The touch controls come 0.5 s after Play.", "seconds 0.6",
                     "expect active TouchControls true", "expect active OnScreenSticks true")

    def turn(self, road, dx, dy):
        x0, y0, x1, y1 = self.pad
        # The buttons lie over the pad's lower part: strokes start in its upper
        # middle, and a long turn takes several.
        bx, by = round((x0 + x1) / 2), round(y0 + (y1 - y0) * 0.75)
        for name in ("FireButton", "JumpButton", "ScopeButton", "AimButton", "MoveStick"):
            try:
                r = screen_rect(self.scene.find(name), *self.screen)
            except KeyError:
                continue
            if r[0] <= bx <= r[2] and r[1] <= by <= r[3]:
                raise RuntimeError("the look pad's stroke start is under %s" % name)
        mx, my = int((x1 - x0) * 0.45), int((y1 - y0) * 0.2)
        while dx or dy:
            sx = max(-mx, min(mx, dx))
            sy = max(-my, min(my, dy))
            road.add("touch %d began %d %d" % (self.LOOK, bx, by), "frames 1",
                     "touch %d moved %d %d" % (self.LOOK, bx + sx, by + sy), "frames 1",
                     "touch %d ended %d %d" % (self.LOOK, bx + sx, by + sy), "frames 1")
            dx, dy = dx - sx, dy - sy

    def fire(self, road):
        road.add("tap %d %d" % self.at(self.fire_button))

    def walk(self, road, seconds):
        stick = self.scene.find("MoveStick")
        x, y = rect_center(stick, *self.screen)
        reach = stick.component("VirtualJoystick").get("movementRange", 90) * canvas_scale(*self.screen)
        road.add("touch %d began %d %d" % (self.STICK, x, y), "frames 1",
                 "touch %d moved %d %d" % (self.STICK, x, y + math.ceil(reach)),
                 "seconds %.1f" % seconds,
                 "touch %d ended %d %d" % (self.STICK, x, y + math.ceil(reach)), "frames 2")

    def hold(self, road, what, seconds):
        button = {"throttle": "ThrottleButton", "fire": "GunsButton"}[what]
        x, y = self.at(button)
        road.add("touch %d began %d %d" % (self.FIRE, x, y), "seconds %.1f" % seconds,
                 "touch %d ended %d %d" % (self.FIRE, x, y), "frames 1")


def controls(kind, scene, look_speed, screen):
    c = Desktop(scene, look_speed, screen) if kind == "desktop" else Phone(scene, look_speed, screen)
    c.fire_button = "FireButton"
    return c


def wait_for_play(road):
    road.add("seconds 1", "expect timescale 0", "expect active PlayButton true")


def screen_word(kind, screen):
    return "" if kind == "desktop" else " on a %dx%d phone" % screen


# First mission: the points levels of "GamePlay 7".
TARGETS = [5000, 7500, 10000, 12500, 15000, 17500, 20000, 22500, 25000, 30000]


def mission1_road(level, kind="desktop", screen=(REF_W, REF_H)):
    scene = Scene("scenes/gameplay7.json")
    _, setup = scene.component("LevelManger")
    player = scene.find("Player")
    look = player.component("FPSController")
    camera = ref(scene, look["cameraTransform"])
    ctl = controls(kind, scene, look.get("sensitivityX", 2), screen)
    start = scene.find("StartPoints").children[level - 1]
    env_slot = 0 if level <= 5 else 1
    props = [n for r in prefab_roots(setup["Environments"][env_slot][1:]) for n in r.walk()]
    if level >= 9:
        props.extend(ref(scene, setup["ActiveLevels"][level - 1]).walk())
    targets, solids = [], []
    for n in props:
        for c in colliders_of(n):
            solids.append(c)
            if n.component("BreakableObject"):
                targets.append(c)
    eye = [start.pos[0], start.pos[1] + camera.obj["position"][1], start.pos[2]]
    aimer = Aimer(eye, start.yaw, ctl.deg_per_step)
    goal = TARGETS[level - 1]
    order = shoot_order(aimer, targets, solids, goal // 500)

    how = ("the mouse turns onto each appliance and a left click fires" if kind == "desktop" else
           "a drag on the look pad turns onto each appliance and a tap on the fire button shoots")
    road = Road(["Level %d of the first mission (\"GamePlay 7\")%s, won by input alone:" % (level, screen_word(kind, screen)),
                 "Play is %s, %s;" % ("clicked" if kind == "desktop" else "tapped", how),
                 "every broken appliance is 500 points, and %d reach the target of %d." % (goal // 500, goal),
                 "Written by tools/make_roads.py."], ctl.name, screen)
    road.add("pref set CurrentLevel int %d" % level, "pref set LevelOpen int %d" % level,
             "static set GlobalScripts.CurrLevelIndex %d" % (level - 1), 'start "GamePlay 7"')
    road.add("frames 1", 'expect text ScoreLabel "0/%d"' % goal)
    wait_for_play(road)
    ctl.play(road)
    for i, (t, (dx, dy)) in enumerate(order):
        road.add("# %s" % t.node.name)
        if dx or dy:
            # The kit's controller turns in the frame after the look input.
            ctl.turn(road, dx, dy)
            road.add("frames 1")
        ctl.fire(road)
        # The bolt comes back 1.2 s after a shot.
        road.add("frames 74", 'expect text ScoreLabel "%d/%d"' % ((i + 1) * 500, goal))
    # The points mode asks for the success dialog 3 s after the target.
    road.add("expect active SuccessPanel false", "seconds 3", "expect active SuccessPanel true",
             "expect active FailedPanel false")
    return road


# Missions 2-4 on foot and free battle: "GamePlay".


def fight_road(index, environment=None, kind="desktop", screen=(REF_W, REF_H)):
    scene = Scene("scenes/gameplay.json")
    player = scene.find("Player")
    camera = scene.find("Main Camera")
    ctl = controls(kind, scene, player.component("FPSPlayer").get("lookSpeed", 2), screen)
    _, tracker = scene.component("ObjectiveHandler")
    objectives = tracker["AllObjectives"][index]["All"]
    rifle = scene.find("Rifle").component("WeaponBehavior")
    damage, per_clip = rifle.get("damage", 25), rifle.get("bulletsPerClip", 30)
    bullets = rifle.get("bulletsLeft", per_clip)
    fire_gap = math.ceil(rifle.get("fireRate", 0.1) * FPS) + 1
    reload_frames = math.ceil(rifle.get("reloadTime", 1.5) * FPS) + 6

    # What stands in the way: the ground and everything solid but the player and the guards.
    statics = []
    for n in scene.nodes:
        if n.component("NpcCharacter") or not n.active():
            continue
        if n is player or n.parent is player:
            continue
        statics.extend(colliders_of(n))
    eye = [player.pos[0], player.pos[1] + camera.obj["position"][1], player.pos[2]]
    aimer = Aimer(eye, player.yaw, ctl.deg_per_step)

    mission, level = index // 10 + 1, index % 10 + 1
    what = "Free battle" if environment is not None else "Level %d of mission %d" % (level, mission)
    how = ("the mouse turns onto each guard of each objective and two left clicks" if kind == "desktop" else
           "a drag on the look pad turns onto each guard of each objective and two taps on the fire button")
    road = Road(["%s (global index %d, \"GamePlay\")%s, won by input alone:" % (what, index, screen_word(kind, screen)),
                 "Play is %s, and after the 3 s intro %s" % ("clicked" if kind == "desktop" else "tapped", how),
                 "bring it down; the rifle reloads by itself when the magazine runs dry.",
                 "Written by tools/make_roads.py."], ctl.name, screen)
    if environment is not None:
        road.add("pref set Enviroment int %d" % environment)
    road.add("static set GlobalScripts.CurrLevelIndex %d" % index, 'start "GamePlay"', "frames 1")
    wait_for_play(road)
    ctl.play(road)
    road.add("seconds 3.2", "expect field ObjectiveHandler.Started true",
             "expect field ObjectiveHandler.currentLevel %d" % index)
    for k, objective in enumerate(objectives):
        objs = [ref(scene, a["AObject"]) for a in objective["AsociatedObjects"]]
        guards = [o for o in objs if o.component("NpcCharacter")]
        if k > 0:
            # The fade covers the screen in about a second and swaps the wave in.
            road.add("seconds 1.2")
        road.add("expect field ObjectiveHandler.Progress %d" % k,
                 "expect field ObjectiveHandler.Enemies %d" % len(objs))
        if len(guards) == len(objs):
            targets = [c for g in guards for c in colliders_of(g)]
            hp = {id(t): t.node.component("NpcCharacter").get("hitPoints", 100) for t in targets}
            order = shoot_order(aimer, targets, statics + targets, len(targets))
            for left, (t, (dx, dy)) in enumerate(order):
                road.add("# %s" % t.node.name)
                if dx or dy:
                    ctl.turn(road, dx, dy)
                for _ in range(math.ceil(hp[id(t)] / damage)):
                    if bullets == 0:
                        # The magazine ran dry on the last shot: it refills by itself.
                        road.add("frames %d" % reload_frames)
                        bullets = per_clip
                    ctl.fire(road)
                    road.add("frames %d" % fire_gap)
                    bullets -= 1
                road.add("expect field ObjectiveHandler.Enemies %d" % (len(order) - left - 1))
            continue
        # An exit to walk into: turn back to the way in and walk to it.
        exits = [o for o in objs if o.component("successout")]
        if len(exits) != len(objs):
            raise RuntimeError("index %d objective %d: nothing the generator can do" % (index, k))
        ex = exits[0]
        road.add("# Walk to %s" % ex.name)
        if aimer.px or aimer.py:
            ctl.turn(road, -aimer.px, -aimer.py)
            aimer.move(-aimer.px, -aimer.py)
        walk = max(ex.pos[2] - player.pos[2], 0)
        speed = player.component("FPSPlayer").get("walkSpeed", 4)
        ctl.walk(road, walk / speed + 0.5)
        road.add("expect field ObjectiveHandler.Enemies 0")
    road.add("expect active SuccessPanel false", "seconds 1.2", "expect active SuccessPanel true",
             "expect active FailedPanel false")
    return road


def plane_road(index, kind="desktop", screen=(REF_W, REF_H)):
    """The fourth mission's first level: the gunships wait in a line ahead of the
    plane's guns, so take-off and a held trigger win it (the later levels are
    `dogfight_road`)."""
    scene = Scene("scenes/gameplay.json")
    ctl = controls(kind, scene, 2, screen)
    _, tracker = scene.component("ObjectiveHandler")
    objectives = tracker["AllObjectives"][index]["All"]
    if len(objectives) != 1:
        raise RuntimeError("index %d: moving targets after the gunships, no road" % index)
    guns = scene.find("Guns")
    launcher = guns.component("FlightWeaponLauncher")
    muzzle, aim = guns.pos, mat_vec(guns.rot, [0, 0, 1])
    ships = [ref(scene, a["AObject"]) for a in objectives[0]["AsociatedObjects"]]
    shots = 0
    for s in ships:
        if colliders_of(s)[0].ray(muzzle, aim) is None:
            raise RuntimeError("index %d: %s is off the guns' line" % (index, s.name))
        shots += math.ceil(s.component("DamageManager").get("HP", 100) / launcher.get("Damage", 10))
    fire_seconds = max(shots * launcher.get("FireRate", 0.1) * 2, 3.0)
    how = (("Left Shift", "the held left button") if kind == "desktop" else
           ("the throttle button", "the held guns button"))
    road = Road(["Level %d of the fourth mission (global index %d, \"GamePlay\") in the plane%s," % (index % 10 + 1, index, screen_word(kind, screen)),
                 "won by input alone: Play is %s; after the 3 s intro %s opens the" % ("clicked" if kind == "desktop" else "tapped", how[0]),
                 "throttle until the plane flies, and %s fires the guns down the line" % how[1],
                 "of %d gunships ahead. Written by tools/make_roads.py." % len(ships)], ctl.name, screen)
    road.add("static set GlobalScripts.CurrLevelIndex %d" % index, 'start "GamePlay"', "frames 1",
             'expect active "VUDAZA PLANE" true', "expect active Player false")
    wait_for_play(road)
    # The plane levels hide the on-foot touch rig; the flight HUD has its own buttons.
    ctl.play(road, touch_rig=False)
    road.add("seconds 3.2", "expect field ObjectiveHandler.Started true",
             "expect field ObjectiveHandler.Enemies %d" % len(ships),
             'expect text KillLabel "0/%d"' % len(ships), "# Take-off.")
    ctl.hold(road, "throttle", 2)
    road.add("expect field VUDAZA_PLANE_SCRIPT.is_flying true", "# Guns.")
    ctl.hold(road, "fire", fire_seconds)
    for s in ships:
        road.add('expect active "%s" false' % s.name)
    road.add('expect text KillLabel "%d/%d"' % (len(ships), len(ships)),
             "expect field ObjectiveHandler.Enemies 0", "seconds 1.2",
             "expect active SuccessPanel true", "expect active FailedPanel false")
    return road



# ---------------------------------------------------------------- the plane's dogfights


class Probe:
    """Asks the built game where things are: it runs the road so far plus a wait
    and one expectation that cannot hold, and reads the value from the failure
    line. The game is deterministic, so the road replays exactly."""

    def __init__(self, exe, args=()):
        self.exe, self.args, self.runs = exe, list(args), 0

    def value(self, lines, what):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "probe.scn")
            with open(path, "w") as f:
                f.write("\n".join(lines + [what]) + "\n")
            r = subprocess.run([self.exe, "--script", path, "--data-dir", os.path.join(tmp, "d")] + self.args,
                               capture_output=True, text=True)
        self.runs += 1
        for line in r.stderr.splitlines():
            if "found " in line and "probe.scn" in line:
                return line.split("found ", 1)[1]
        raise RuntimeError("probe %r: no answer (exit %d)" % (what, r.returncode))

    def position(self, lines, name, frames):
        v = self.value(lines + (["frames %d" % frames] if frames else []),
                       'expect position "%s" [0,0,0]' % name)
        if v.startswith("no active object"):
            return None
        return json.loads(v)

    def field(self, lines, field):
        return self.value(lines, "expect field %s -12345" % field)


def rot_x(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


class Turret:
    """The plane parked on its start point, turned on the spot by the stick
    (W/S pitch the nose 1 degree a frame, A/D roll 2) and the yaw keys (Q/E, 0.2 a
    frame). Each frame turns by the rates the keys set in the frame before."""
    PITCH, ROLL, YAW = 1.0, 2.0, 0.2

    def __init__(self, position, muzzle_local):
        self.pos, self.muzzle = position, muzzle_local
        self.rot = euler_matrix([0, 0, 0])

    def ray(self, rot=None):
        rot = rot or self.rot
        off = mat_vec(rot, self.muzzle)
        return [self.pos[i] + off[i] for i in range(3)], mat_vec(rot, [-1, 0, 0])

    def plan(self, target, radius, half_height=0.0, max_roll=20):
        """(frames, kr, kp, ky, miss, distance): frames of roll, then pitch, then yaw
        (signed) that put the guns' ray through an upright capsule around `target`
        (a ball when `half_height` is 0), fewest frames first. The guns sit on the
        nose's line, so the ray is the line from the plane along the nose. With
        roll free, the coarse pitch and fine yaw steps cover every direction."""
        u = [target[i] - self.pos[i] for i in range(3)]
        dist = math.sqrt(sum(x * x for x in u))
        u = [x / dist for x in u]
        best = None
        for kr in sorted(range(-max_roll, max_roll + 1), key=abs):
            r0 = mat_mul(self.rot, rot_x(kr * self.ROLL))
            ul = mat_vec(list(map(list, zip(*r0))), u)
            # Pitch turns the nose (-x) in the local x-y plane.
            p0 = math.degrees(math.atan2(-ul[1], -ul[0]))
            for kp in range(round(p0) - 2, round(p0) + 3):
                r1 = mat_mul(r0, rot_z(kp * self.PITCH))
                vl = mat_vec(list(map(list, zip(*r1))), u)
                # Yaw turns it in the local x-z plane: d = (-cos, 0, sin).
                y0 = math.degrees(math.atan2(vl[2], -vl[0])) / self.YAW
                for ky in (math.floor(y0), math.ceil(y0)):
                    cost = abs(kr) + abs(kp) + abs(ky)
                    if best and cost >= best[0]:
                        continue
                    d = mat_vec(mat_mul(r1, rot_y(ky * self.YAW)), [-1, 0, 0])
                    if miss_of(self.pos, d, target, half_height) < radius:
                        t = sum((target[i] - self.pos[i]) * d[i] for i in range(3))
                        if t > 10:
                            best = (cost, kr, kp, ky, miss_of(self.pos, d, target, half_height), t)
        return best

    def apply(self, kr, kp, ky):
        self.rot = mat_mul(mat_mul(mat_mul(self.rot, rot_x(kr * self.ROLL)), rot_z(kp * self.PITCH)),
                           rot_y(ky * self.YAW))


def miss_of(origin, d, target, half_height):
    """How far the line from `origin` along `d` passes from an upright segment
    of `half_height` around `target`."""
    best = None
    steps = 8 if half_height else 0
    for i in range(steps + 1):
        y = target[1] + (half_height * (2 * i / steps - 1) if steps else 0)
        v = [target[0] - origin[0], y - origin[1], target[2] - origin[2]]
        t = sum(v[k] * d[k] for k in range(3))
        m = math.sqrt(max(sum(x * x for x in v) - t * t, 0))
        best = m if best is None else min(best, m)
    return best


def held(road, key, count):
    if count:
        road.add("key %s down" % key, "frames %d" % count, "key %s up" % key)


def hunt(road, probe, turret, kinds, screen):
    """Shoots down what the current objective wants from the parked plane: each
    shot aims at where the game says the target will be when the guns fire.
    `kinds`: (object name, hit radius, half height, farthest distance)."""
    x, y = screen[0] // 2, screen[1] // 2
    enemies = int(probe.field(road.lines, "ObjectiveHandler.Enemies"))
    progress = probe.field(road.lines, "ObjectiveHandler.Progress")
    shots = 0
    while enemies > 0:
        if shots > 60:
            raise RuntimeError("the targets got away")
        plan = None
        for name, radius, half, far in kinds:
            for ahead in range(4, 200, 4):
                p = probe.position(road.lines, name, ahead)
                if p is None:
                    break
                if math.dist(p, turret.pos) > far:
                    continue
                aim = turret.plan(p, radius, half)
                if aim and aim[0] + 2 <= ahead:
                    plan = (ahead, aim, name)
                    break
            if plan:
                break
        if not plan:
            road.add("frames 30")
            continue
        ahead, (cost, kr, kp, ky, miss, dist), name = plan
        road.add("# %s, %.0f m away in %d frames" % (name, dist, ahead))
        held(road, "D" if kr > 0 else "A", abs(kr))
        held(road, "W" if kp > 0 else "S", abs(kp))
        held(road, "E" if ky > 0 else "Q", abs(ky))
        turret.apply(kr, kp, ky)
        # The last turn lands in the frame after its key; the press is seen in the next frame.
        road.add("frames %d" % (ahead - cost - 1), "click %d %d" % (x, y), "frames 2")
        shots += 1
        if probe.field(road.lines, "ObjectiveHandler.Progress") != progress:
            break
        enemies = int(probe.field(road.lines, "ObjectiveHandler.Enemies"))


def dogfight_road(index, exe, kind="desktop", screen=(REF_W, REF_H)):
    """Mission 4's levels with fighters (and soldiers on the ground) after the
    gunships: the plane stays on its start point and turns there like a turret;
    the road asks the game where its targets go (they move at random, from the
    seeded generator)."""
    if not exe:
        raise RuntimeError("index %d: needs --exe to ask the game" % index)
    scene = Scene("scenes/gameplay.json")
    _, tracker = scene.component("ObjectiveHandler")
    objectives = tracker["AllObjectives"][index]["All"]
    plane, guns = scene.find("VUDAZA PLANE"), scene.find("Guns")
    ships = [ref(scene, a["AObject"]) for a in objectives[0]["AsociatedObjects"]]
    road = Road(["Level %d of the fourth mission (global index %d, \"GamePlay\") in the plane, won by" % (index % 10 + 1, index),
                 "input alone: Play is clicked; the plane stays on its start point, the held left",
                 "button fires down the line of gunships, then A/D roll, W/S pitch and Q/E yaw it",
                 "on the spot onto each target where it will be when a click fires. Written by",
                 "tools/make_roads.py, which asked the game where the targets go."], kind, screen)
    road.add("static set GlobalScripts.CurrLevelIndex %d" % index, 'start "GamePlay"', "frames 1",
             'expect active "VUDAZA PLANE" true', "expect active Player false")
    wait_for_play(road)
    desk = Desktop(scene, 2, screen)
    desk.play(road)
    road.add("seconds 3.2", "expect field ObjectiveHandler.Started true",
             "expect field ObjectiveHandler.Enemies %d" % len(ships), "# The gunships.")
    desk.hold(road, "fire", 3.0)
    for s in ships:
        road.add('expect active "%s" false' % s.name)
    turret = Turret(plane.pos, guns.obj["position"])
    probe = Probe(exe)
    for k, objective in enumerate(objectives[1:], start=1):
        objs = [ref(scene, a["AObject"]) for a in objective["AsociatedObjects"]]
        kinds = []
        for o in objs:
            spawner = o.component("Spawner") or o.component("Spawner1")
            template = prefab_roots(spawner["Objectman"][1:])[0] if spawner else o
            hit = (1.2, 0.0, 260) if template.component("BoxCollider") else (0.35, 0.5, 320)
            if template.name not in [kd[0] for kd in kinds]:
                kinds.append((template.name,) + hit)
        # The ones placed in the scene first, then the spawned copies.
        kinds.sort(key=lambda kd: kd[0] not in [o.name for o in objs])
        road.add("seconds 1.2", "expect field ObjectiveHandler.Progress %d" % k,
                 "expect field ObjectiveHandler.Enemies %d" % len(objs))
        hunt(road, probe, turret, kinds, screen)
    road.add("expect field ObjectiveHandler.Enemies 0", "seconds 1.2",
             "expect active SuccessPanel true", "expect active FailedPanel false")
    print("  index %d: %d runs of the game asked" % (index, probe.runs), file=sys.stderr)
    return road


def f32(v):
    """`v` rounded to the game's single precision."""
    return struct.unpack("f", struct.pack("f", v))[0]


class FlightPad:
    """The flight HUD's touch controls ("Plane Touch Controls") on a phone, placed
    the way the game places them, in its single precision: the HUD canvas scales
    the 1280 x 720 reference by the smaller of W/1280 and H/720, the SafeArea keeps
    its margin clear, and the stick's value is its finger's offset from the
    stick's centre over movementRange (scaled with the canvas), clamped to the
    rim. A finger put down exactly on the rim along an axis gives that axis
    exactly +-1 and the other one exactly 0, as a held key does."""
    GUNS, FIRST_HOLD = 2, 10

    def __init__(self, scene, screen):
        self.scene, (self.w, self.h) = scene, screen
        self.s = min(f32(self.w / REF_W), f32(self.h / REF_H))
        area = scene.find("Plane Touch Controls")
        margin = f32(f32(f32(area.component("SafeArea").get("margin", 0)) * min(self.w, self.h)) / self.s)
        self.area = (f32(f32(self.w / self.s) - f32(2 * margin)), f32(f32(self.h / self.s) - f32(2 * margin)))
        stick = scene.find("FlightStick")
        self.centre = self.place(stick)
        joy = stick.component("VirtualJoystick")
        self.range = f32(f32(joy.get("movementRange", 100)) * self.s)
        self.axes = {joy.get("horizontalAxisName", "Horizontal"): 0, joy.get("verticalAxisName", "Vertical"): 1}

    def place(self, node):
        """The element's pivot on the screen (pixels, origin bottom-left), as the
        game computes it for an element straight under the safe area."""
        rt = node.component("RectTransform")
        amin, amax = rt.get("anchorMin", [0.5, 0.5]), rt.get("anchorMax", [0.5, 0.5])
        pivot, pos = rt.get("pivot", [0.5, 0.5]), rt.get("anchoredPosition", [0, 0])
        out = []
        for i, size in enumerate(self.area):
            a = f32(amin[i] + f32((amax[i] - amin[i]) * pivot[i]))
            local = f32(f32(f32(-0.5 * size) + f32(size * a)) + pos[i])
            out.append(f32(f32((self.w, self.h)[i] / 2) + f32(self.s * local)))
        return out

    def button(self, name):
        x, y = self.place(self.scene.find(name))
        return round(x), round(y)

    def rim(self, axis, sign):
        """The touch point that holds `axis` at `sign` (+-1) exactly."""
        i = self.axes[axis]
        p = list(self.centre)
        p[i] = f32(p[i] + sign * self.range)
        # Step the point a float at a time until the game's offset is the range exactly.
        for _ in range(8):
            off = f32(p[i] - self.centre[i])
            if off == sign * self.range:
                break
            outwards = abs(off) < self.range
            p[i] = math.nextafter(p[i], sign * math.inf if outwards else -sign * math.inf)
            p[i] = f32(p[i])
        off = [f32(p[k] - self.centre[k]) for k in range(2)]
        length = f32(math.sqrt(f32(f32(off[0] * off[0]) + f32(off[1] * off[1]))))
        value = [f32(o / self.range) for o in off]
        if length > self.range or value[i] != sign or value[1 - i] != 0:
            raise RuntimeError("no touch point gives %s exactly %+d" % (axis, sign))
        return "%r %r" % (p[0], p[1])


# The dogfight keys as the flight controller reads them: the stick's axis and sign,
# or the virtual button and the on-screen button that publishes it.
DOGFIGHT_KEYS = {"A": ("Horizontal", -1), "D": ("Horizontal", 1), "S": ("Vertical", -1),
                 "W": ("Vertical", 1), "Q": "YawLeftButton", "E": "YawRightButton",
                 "LeftShift": "ThrottleButton"}


def phone_dogfight_road(index, screen, source=None):
    """The desktop dogfight road of `index` replayed on a phone's flight controls,
    line by line: the game is seeded and touches draw no random numbers, so the
    same axis and button values in the same frames put the targets where the
    desktop road found them. A held A/D/W/S is a finger on the stick's rim, Q/E
    and Left Shift fingers on the yaw and throttle buttons, the held left button a
    finger on the guns button, a click a tap on it, the Play click a tap on Play."""
    name = "desktop_m4_l%02d" % (index % 10 + 1)
    source = source or os.path.join(ROOT, "tests", "scenarios", "roads", name + ".scn")
    with open(source) as f:
        lines = f.read().splitlines()
    scene = Scene("scenes/gameplay.json")
    pad = FlightPad(scene, screen)
    # Every hold gets a finger of its own, numbered upwards: a change of a finger
    # shows in a frame of its own, and the fingers of a frame are seen in order of
    # their ids, so a key that goes up as another goes down (the stick let go and
    # taken again at once) is a release and then a press in the same frame, as on
    # the desktop. A tap takes the first free id.
    next_id = pad.FIRST_HOLD
    road = Road(["Level %d of the fourth mission (global index %d, \"GamePlay\") in the plane on a %dx%d" % ((index % 10 + 1, index) + tuple(screen)),
                 "phone, won by input alone: Play is tapped; the plane stays on its start point, the",
                 "held guns button fires down the line of gunships, then the flight stick (roll and",
                 "pitch) and the yaw buttons turn it on the spot onto each target where it will be",
                 "when a tap on the guns button fires. Written by tools/make_roads.py from %s.scn," % name,
                 "the same input frame by frame."], "android", screen)
    held = {}  # key name: (touch id, place, control)
    played = False
    body = lines[next(i for i, l in enumerate(lines) if not l.startswith("#")):]
    for line in body:
        words = line.split()
        if line.startswith("expect field DesktopControls."):
            continue
        if words[0] == "click":
            if not played:
                road.add("tap %d %d" % rect_center(scene.find("PlayButton"), *screen))
                played = True
            else:
                road.add("tap %d %d" % pad.button("GunsButton"))
        elif words[0] == "mouse" and words[1] in ("down", "up"):
            if len(words) > 4 and words[4] != "left":
                raise RuntimeError("%s: only the left button has a control: %s" % (name, line))
            road.add("touch %d %s %d %d" % ((pad.GUNS, "began" if words[1] == "down" else "ended")
                                            + pad.button("GunsButton")))
        elif words[0] == "key":
            if len(words) != 3 or words[1] not in DOGFIGHT_KEYS:
                raise RuntimeError("%s: no touch for %r" % (name, line))
            what = DOGFIGHT_KEYS[words[1]]
            if words[2] == "down":
                at = pad.rim(*what) if isinstance(what, tuple) else "%d %d" % pad.button(what)
                control = "stick" if isinstance(what, tuple) else what
                if words[1] in held or control in [c for _, _, c in held.values()]:
                    raise RuntimeError("%s: two holds on one control: %s" % (name, line))
                if next_id > 1000:
                    raise RuntimeError("%s: more holds than touch ids" % name)
                touch_id, next_id = next_id, next_id + 1
                held[words[1]] = (touch_id, at, control)
                road.add("touch %d began %s" % (touch_id, at))
            else:
                road.add("touch %d ended %s" % held.pop(words[1])[:2])
        elif words[0] in ("mouse", "tap", "touch"):
            raise RuntimeError("%s: no touch for %r" % (name, line))
        else:
            road.add(line)
    return road


PHONES = [(800, 480), (1920, 1080), (2340, 1080)]


def table(exe=None):
    """Every road by file name. The dogfights need the built game (`exe`) to ask."""
    roads = {}
    for level in range(1, 11):
        roads["desktop_m1_l%02d" % level] = lambda level=level: mission1_road(level)
    for index in range(10, 30):
        roads["desktop_m%d_l%02d" % (index // 10 + 1, index % 10 + 1)] = lambda index=index: fight_road(index)
    roads["desktop_free_battle"] = lambda: fight_road(10, environment=3)
    roads["desktop_m4_l01"] = lambda: plane_road(30)
    for index in range(31, 40):
        roads["desktop_m4_l%02d" % (index % 10 + 1)] = lambda index=index: dogfight_road(index, exe)
    for w, h in PHONES:
        tag = "android_%dx%d" % (w, h)
        for level in PHONE_M1:
            roads["%s_m1_l%02d" % (tag, level)] = lambda level=level, s=(w, h): mission1_road(level, "android", s)
        for index in PHONE_FIGHTS:
            roads["%s_m%d_l%02d" % (tag, index // 10 + 1, index % 10 + 1)] = \
                lambda index=index, s=(w, h): fight_road(index, None, "android", s)
        roads["%s_free_battle" % tag] = lambda s=(w, h): fight_road(10, 3, "android", s)
        roads["%s_m4_l01" % tag] = lambda s=(w, h): plane_road(30, "android", s)
        for index in range(31, 40):
            roads["%s_m4_l%02d" % (tag, index % 10 + 1)] = lambda index=index, s=(w, h): phone_dogfight_road(index, s)
    return roads


# The phone roads: every first-person level on each screen, and the plane's first.
PHONE_M1 = list(range(1, 11))
PHONE_FIGHTS = list(range(10, 30))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "tests", "scenarios", "roads"))
    ap.add_argument("--only", help="write only the roads whose name contains this")
    ap.add_argument("--exe", help="the built game, asked where the fighters fly (the plane's "
                    "levels 2-10; without it those files are left as they are)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in table(args.exe).items():
        if args.only and args.only not in name:
            continue
        if args.exe is None and name.startswith("desktop_m4_") and name != "desktop_m4_l01":
            print("%s: left as it is (needs --exe)" % name, file=sys.stderr)
            continue
        try:
            road = make()
        except RuntimeError as e:
            print("%s: %s" % (name, e), file=sys.stderr)
            continue
        road.write(os.path.join(args.out, name + ".scn"))
        print("wrote", name)


if __name__ == "__main__":
    main()
