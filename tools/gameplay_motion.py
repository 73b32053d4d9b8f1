#!/usr/bin/env python3
"""What moves in the level scene, as the level generator (tools/make_gameplay.py) calls it:

- the scare props that an animator scare enables get their clips, started when the scare enables
  their animator: the rocking chair rocks for as long as the level runs, the hanging doll swings
  from the ceiling, the wardrobe rattles now and then;
- the fires' flames and embers, the chandeliers' dust, the death effect and the hit effect are
  particle emitters, timed by the visual effect on the same object;
- every level's waypoint parent carries the path gizmo that draws the enemy's path for a designer.

Each function works on the scene or template document in place and returns it. A prop's clip holds
the position and rotation the prop has in the scene when apply() runs (a curve sets the whole local
value), so whatever places or turns a prop must run before it.
"""

import math
import zlib

CEILING = 3.0  # a hanging prop swings about a point this far above its own origin (the wall height)


def r(v):
    """Rounds a number for the file: no float noise in the diffs."""
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(values):
    return [r(v) for v in values]


def curve(prop, keys, path=None):
    c = {"property": prop, "keys": [{"time": r(t), "value": vec(v)} for t, v in keys]}
    if path:
        c["path"] = path
    return c


def wave(period, samples, f):
    """Keys over one period of a looping motion: f(phase in 0..1) at `samples` even steps, and the
    period's end back at the start so the loop joins up."""
    return [(period * i / samples, f(i / samples)) for i in range(samples)] + [(period, f(0.0))]


def rocking_chair(position, rotation):
    # Tips forward and back on its runners, which stand on the object's origin.
    period, swing = 1.6, 12.0
    keys = wave(period, 16, lambda s: (rotation[0] + swing * math.sin(2 * math.pi * s), rotation[1], rotation[2]))
    return {"name": "Rock", "length": period, "loop": True, "curves": [curve("Rotation", keys)]}


def hanging_doll(position, rotation):
    # Swings sideways as if hung from the ceiling right above it: it turns about z and its origin
    # follows the arc round that point.
    period, swing = 2.4, 22.0

    def angle(s):
        return math.radians(swing * math.sin(2 * math.pi * s))

    turn = wave(period, 16, lambda s: (rotation[0], rotation[1], rotation[2] + math.degrees(angle(s))))
    place = wave(period, 16, lambda s: (position[0] + CEILING * math.sin(angle(s)),
                                        position[1] + CEILING * (1 - math.cos(angle(s))), position[2]))
    return {"name": "Swing", "length": period, "loop": True,
            "curves": [curve("Rotation", turn), curve("Position", place)]}


def wardrobe(position, rotation):
    # Something inside shakes it: a short rattle about its upright axis, then stillness, again and again.
    rattle = [0, 4, -4, 3, -3, 2, -2, 1, 0]
    keys = [(0.1 * i, (rotation[0], rotation[1] + a, rotation[2])) for i, a in enumerate(rattle)]
    keys.append((2.4, tuple(rotation)))
    hop = [(0.0, position), (0.1, (position[0], position[1] + 0.04, position[2])), (0.2, position),
           (0.3, (position[0], position[1] + 0.03, position[2])), (0.4, position)]
    return {"name": "Rattle", "length": 2.4, "loop": True,
            "curves": [curve("Rotation", keys), curve("Position", hop)]}


PROP_CLIPS = {"RockingChair": rocking_chair, "HangingDoll": hanging_doll, "Wardrobe": wardrobe}


# --- particles -----------------------------------------------------------------------------------

def emitter(seed_of, **settings):
    e = {"type": "ParticleEmitter"}
    for k, v in settings.items():
        e[k] = vec(v) if isinstance(v, (list, tuple)) else r(v) if isinstance(v, float) else v
    e["seed"] = zlib.crc32(seed_of.encode()) & 0x7FFFFFFF  # its own stream, the same in every run
    return e


def flames(seed_of):
    return emitter(seed_of, rate=70, maxParticles=120, lifetime=0.8, lifetimeSpread=0.4, startSpeed=1.2, spread=12.0,
                   radius=0.25, startSize=0.55, endSize=0.12, startColor=[1.0, 0.55, 0.12, 0.9],
                   endColor=[0.7, 0.08, 0.02, 0.0], gravity=-1.0, additive=True)


def embers(seed_of):
    return emitter(seed_of, rate=14, maxParticles=40, lifetime=1.4, lifetimeSpread=0.5, startSpeed=2.0, spread=25.0,
                   radius=0.3, startSize=0.07, endSize=0.03, startColor=[1.0, 0.75, 0.3, 1.0],
                   endColor=[1.0, 0.3, 0.05, 0.0], gravity=-0.4, additive=True)


def dust(seed_of):
    # Raised where the chandelier lands and left hanging there as it settles.
    return emitter(seed_of, rate=12, burst=40, maxParticles=90, lifetime=2.2, lifetimeSpread=0.4, startSpeed=1.4,
                   spread=80.0, radius=0.4, startSize=0.35, endSize=1.1, startColor=[0.55, 0.52, 0.48, 0.6],
                   endColor=[0.5, 0.48, 0.45, 0.0], gravity=-0.15)


FIRE_PARTS = {"Flames": flames, "Embers": embers}


# --- the scene -----------------------------------------------------------------------------------

def walk(o, path, visit):
    here = path + "/" + o["name"]
    visit(o, here)
    for child in o.get("children", []):
        walk(child, here, visit)


def components(o, kind):
    return [c for c in o.get("components", []) if c.get("type") == kind]


def apply(scene, scare_props):
    """Clips for the animator scares' props, particles for fires and dust, gizmos on the paths."""
    missing = [p for p in scare_props if p not in PROP_CLIPS]
    assert not missing, "no clip for the scare props %s" % missing
    by_path, scared = {}, set()

    def note(o, path):
        by_path[path] = o
        for d in components(o, "TriggerDetector"):
            if d.get("Name") == "EnableAnimator":
                scared.add(d["objectAnimator"])

    for root in scene["objects"]:
        walk(root, "", note)

    for path in sorted(scared):
        prop = by_path[path]
        kinds = [k for k in scare_props if prop["name"].endswith(k)]
        assert len(kinds) == 1, "%s: not one scare prop by its name" % path
        animator = components(prop, "Animator")
        assert len(animator) == 1, "%s: a scare prop needs its animator" % path
        clip = PROP_CLIPS[kinds[0]](prop.get("position", [0, 0, 0]), prop.get("rotation", [0, 0, 0]))
        # The scare enables the animator; its first enabling starts the clip.
        animator[0]["clips"] = animator[0].get("clips", []) + [clip]
        animator[0]["playOnStart"] = clip["name"]

    for path, o in by_path.items():
        for controller in components(o, "LevelController"):
            waypoints = by_path[controller["Waypoints"]]
            waypoints.setdefault("components", []).append({"type": "WaypointPathGizmo"})
        if components(o, "FlameControl"):
            for child in o.get("children", []):
                if components(child, "VisualEffect"):
                    assert child["name"] in FIRE_PARTS, "%s/%s: a fire part of no known look" % (path, child["name"])
                    child["components"].append(FIRE_PARTS[child["name"]](path + "/" + child["name"]))
        if components(o, "SmokeControl") and components(o, "VisualEffect"):
            o["components"].append(dust(path))
    return scene


# --- the templates -------------------------------------------------------------------------------

def effect_part(template, part, effect, particles):
    for child in template["object"].get("children", []):
        if child["name"] == part:
            child.setdefault("components", []).extend([effect, particles])
            return template
    raise AssertionError("%s has no part %s" % (template["object"]["name"], part))


def death_effect(template):
    """The burst where the character fell: dark red drops thrown up and out, falling back."""
    return effect_part(template, "Burst", {"type": "VisualEffect", "playOnAwake": True, "loop": False, "duration": 0.25},
                       emitter("DeathEffect", rate=120, burst=60, maxParticles=140, lifetime=1.1, lifetimeSpread=0.3,
                               startSpeed=3.2, spread=70.0, radius=0.2, startSize=0.16, endSize=0.08,
                               startColor=[0.55, 0.0, 0.02, 1.0], endColor=[0.25, 0.0, 0.0, 0.0], gravity=7.0))


def hit_effect(template):
    """The strike: a spray of hot sparks every way from the enemy's hand."""
    return effect_part(template, "Flash", {"type": "VisualEffect", "playOnAwake": True, "loop": False, "duration": 0.1},
                       emitter("HitEffect", rate=0, burst=36, maxParticles=36, lifetime=0.45, lifetimeSpread=0.4,
                               startSpeed=4.0, spread=180.0, startSize=0.1, endSize=0.02,
                               startColor=[1.0, 0.95, 0.7, 1.0], endColor=[1.0, 0.4, 0.1, 0.0], gravity=4.0,
                               additive=True))
