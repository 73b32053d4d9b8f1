#!/usr/bin/env python3
# Checks the include arrows between the layers: game -> services -> engine, app -> everything, and
# src/engine/core includes nothing from its sibling engine folders. Names each offending file and line.
#
#   tools/check_layers.py [ROOT]     check ROOT (default: the repository holding this script)
#   tools/check_layers.py --self-test

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Where a file sits, as (layer, engine folder or None). Tests of a layer are held to that layer's rules.
FOLDERS = [
    ("src/engine/", "engine"),
    ("src/services/", "services"),
    ("src/game/", "game"),
    ("src/app/", "app"),
    ("tests/engine/", "engine"),
    ("tests/engine_window/", "engine"),
    ("tests/engine_gl/", "engine"),
    ("tests/services/", "services"),
    ("tests/game/", "game"),
    ("tests/game_window/", "game"),
    ("tests/app/", "app"),
]

# What each layer must not include.
FORBIDDEN = {
    "engine": {"services", "game", "app"},
    "services": {"game", "app"},
    "game": {"app"},
    "app": set(),
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def place(rel):
    """(layer, engine folder) of a repository-relative path, or None outside the layers."""
    for prefix, layer in FOLDERS:
        if rel.startswith(prefix):
            folder = None
            if prefix == "src/engine/":
                rest = rel[len(prefix):]
                folder = rest.split("/", 1)[0] if "/" in rest else ""
            return layer, folder
    return None


def resolve(root, includer, quote, name):
    """The repository-relative path of an included project file, or None for outside headers."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.join(os.path.dirname(includer), name))
    candidates.append(os.path.join("src", name))
    for candidate in candidates:
        rel = os.path.normpath(candidate).replace(os.sep, "/")
        if not rel.startswith("..") and os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def offence(from_place, to_place):
    """Why an include from one place to another breaks the arrows, or None when it is allowed."""
    (from_layer, from_folder), (to_layer, to_folder) = from_place, to_place
    if to_layer in FORBIDDEN[from_layer]:
        return f"the {from_layer} layer must not include a {to_layer} header"
    if from_folder == "core" and to_layer == "engine" and to_folder != "core":
        return f"src/engine/core must not include a header from src/engine/{to_folder or '.'}"
    return None


def check(root):
    """Every offending include under root as (file, line number, included name, reason)."""
    found = []
    scanned = sorted({prefix.split("/", 1)[0] for prefix, _ in FOLDERS})
    for top in scanned:
        for directory, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")
                from_place = place(rel)
                if from_place is None:
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, rel, match.group(1), match.group(2))
                        to_place = place(target) if target else None
                        if to_place is None:
                            continue
                        reason = offence(from_place, to_place)
                        if reason:
                            found.append((rel, number, match.group(2), reason))
    return found


def report(root):
    found = check(root)
    for rel, number, name, reason in found:
        print(f"{rel}:{number}: includes \"{name}\": {reason}")
    if found:
        print(f"{len(found)} include(s) break the layering")
        return 1
    print("layering: every include follows the arrows")
    return 0


def self_test():
    """Runs the check on a small tree holding one include of each kind, allowed and not."""
    files = {
        "src/engine/core/Object.h": '#include "engine/core/Ref.h"\n#include "engine/ui/Button.h"\n',
        "src/engine/core/Ref.h": "#include <vector>\n",
        "src/engine/core/Log.cpp": '#include "../physics/Body.h"\n',  # relative to the includer
        "src/engine/physics/Body.h": '#include "engine/core/Ref.h"\n#include "services/Net.h"\n',
        "src/engine/platform/TouchInput.h": "",
        "src/engine/ui/Button.h": '#include "engine/physics/Body.h"\n',  # siblings may include siblings
        "src/services/Net.h": '#include "engine/core/Ref.h"\n\n#include <game/Player.h>\n',
        "src/game/Player.h": '#include "services/Net.h"\n  #  include "app/Runner.h"\n',
        "src/app/Runner.h": '#include "game/Player.h"\n#include "engine/core/World.h"\n',
        "tests/engine/WorldTest.cpp": '#include "engine/core/World.h"\n#include "game/Player.h"\n',
        "tests/game/PlayerTest.cpp": '#include "game/Player.h"\n',
        "tools/notes.h": '#include "app/Runner.h"\n',  # outside the layers
    }
    expected = [
        ("src/engine/core/Log.cpp", 1, "../physics/Body.h"),
        ("src/engine/core/Object.h", 2, "engine/ui/Button.h"),
        ("src/engine/physics/Body.h", 2, "services/Net.h"),
        ("src/game/Player.h", 2, "app/Runner.h"),
        ("src/services/Net.h", 3, "game/Player.h"),
        ("tests/engine/WorldTest.cpp", 2, "game/Player.h"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as out:
                out.write(text)
        got = sorted((rel, number, name) for rel, number, name, _ in check(root))
    if got != sorted(expected):
        print("self-test failed")
        print("  expected:", sorted(expected))
        print("  got:     ", got)
        return 1
    print("self-test passed")
    return 0


def main(args):
    if args == ["--self-test"]:
        return self_test()
    if len(args) > 1:
        print("usage: check_layers.py [ROOT] | --self-test", file=sys.stderr)
        return 2
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return report(root)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
