#!/usr/bin/env python3
"""Checks every #include under src/, app/, tests/ and bench/ against the layer table below.

A file may include headers of its own folder and of the folders its folder may use, directly or
through them; libraries outside the tree (SDL, SQLite, ...) count as folders of their own. Each
wrong include is printed as `file:line: ...`; the exit status is 1 if there was any.
--graph prints the folder include graph instead (edges with the number of includes).
"""

import os
import re
import sys

# Folder -> the folders and libraries it may use. The same cut as the CMake targets in src/.
LAYERS = {
    "src/engine": [],
    "src/engine/draw": ["src/engine"],
    "src/backends/standin_ads": ["src/engine", "src/engine/draw"],
    "src/backends/headless": ["src/engine"],
    "src/backends/web": ["src/engine", "src/engine/draw", "src/backends/standin_ads"],
    "src/backends/sqlite_store": ["src/engine", "SQLite"],
    "src/backends/text_store": ["src/engine", "src/backends/headless"],
    "src/backends/sdl": ["src/engine", "src/engine/draw", "src/backends/standin_ads", "SDL", "fontconfig"],
    "src/board": ["src/engine"],
    "src/sound": ["src/engine"],
    "src/ads": ["src/engine"],
    "src/menu": ["src/board", "src/sound"],
    "src/boardscene": ["src/board", "src/sound", "src/ads", "src/menu"],
    "src/assets": ["src/board", "src/boardscene", "src/menu", "src/sound", "src/ads"],
    "src/fixtures": ["src/boardscene"],
    "src/scenario": ["src/sound", "src/fixtures", "src/backends/headless"],
    "src/scenario/window": ["src/scenario", "src/backends/sdl"],
    "app": ["src/assets", "src/scenario", "src/scenario/window", "src/backends/sqlite_store", "src/backends/text_store"],
    "app/web": ["src/assets", "src/fixtures", "src/backends/web"],
    "bench": ["src/assets", "src/fixtures", "src/backends/headless", "src/backends/sqlite_store", "src/backends/sdl",
              "benchmark"],
    "tests/engine": ["src/backends/headless", "GoogleTest"],
    "tests/backends/headless": ["src/backends/headless", "GoogleTest"],
    "tests/engine/draw": ["src/engine/draw", "GoogleTest"],
    "tests/backends/sqlite_store": ["src/backends/sqlite_store", "GoogleTest"],
    "tests/backends/text_store": ["src/backends/text_store", "GoogleTest"],
    "tests/backends/sdl": ["src/backends/sdl", "tests/engine/draw", "GoogleTest"],
    "tests/backends/web": ["src/backends/web", "GoogleTest"],
    "tests/backends/standin_ads": ["src/backends/standin_ads", "GoogleTest"],
    "tests/scenario": ["src/scenario", "GoogleTest"],
    "tests/support": ["src/assets", "src/fixtures", "src/backends/headless", "GoogleTest"],
    "tests/board": ["tests/support"],
    "tests/boardscene": ["tests/support", "src/backends/sqlite_store", "tests/backends/sqlite_store", "src/engine/draw"],
    "tests/menu": ["tests/support"],
    "tests/sound": ["tests/support"],
    "tests/ads": ["tests/support"],
    "tests/assets": ["tests/support", "src/backends/standin_ads"],
    "tests/scenario": ["src/scenario", "GoogleTest"],
    "tests/e2e": ["src/assets", "SDL"],
}

# Headers in angle brackets that belong to a library, by the start of their name.
LIBRARIES = [
    (re.compile(r"SDL"), "SDL"),
    (re.compile(r"fontconfig/"), "fontconfig"),
    (re.compile(r"sqlite3\.h$"), "SQLite"),
    (re.compile(r"(gtest|gmock)/"), "GoogleTest"),
    (re.compile(r"benchmark/"), "benchmark"),
]

SOURCE_ROOTS = ["src", "app", "tests", "bench"]
INCLUDE_ROOTS = ["src", "tests"]
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


def FolderOf(path):
    folder = os.path.dirname(path)
    while folder and folder not in LAYERS:
        folder = os.path.dirname(folder)
    return folder or None


def Uses(folder):
    """Everything `folder` may include: its own headers and the folders it uses, transitively."""
    seen = {folder}
    stack = [folder]
    while stack:
        for used in LAYERS.get(stack.pop(), []):
            if used not in seen:
                seen.add(used)
                stack.append(used)
    return seen


def Cycle():
    """A cycle in the table as a list of folders, or None."""
    state = {}

    def Visit(folder, path):
        state[folder] = "open"
        for used in LAYERS.get(folder, []):
            if state.get(used) == "open":
                return path[path.index(used):] + [used] if used in path else path + [used]
            if used not in state:
                found = Visit(used, path + [used])
                if found:
                    return found
        state[folder] = "done"
        return None

    for folder in LAYERS:
        if folder not in state:
            found = Visit(folder, [folder])
            if found:
                return found
    return None


def Resolve(root, including, quoted, name):
    """The folder (or library) an include names, and an error text when it names nothing."""
    if not quoted:
        for pattern, library in LIBRARIES:
            if pattern.match(name):
                return library, None
        return None, None
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(include_root, name) for include_root in INCLUDE_ROOTS]
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return FolderOf(os.path.normpath(candidate)), None
    return None, f'"{name}" is no header of the tree'


def Sources(root):
    for source_root in SOURCE_ROOTS:
        for folder, folders, files in os.walk(os.path.join(root, source_root)):
            folders.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = []
    for folder, used in LAYERS.items():
        for name in used:
            if name not in LAYERS and name not in {library for _, library in LIBRARIES}:
                problems.append(f"scripts/check_layers.py: {folder} uses {name}, which the table does not know")
    cycle = Cycle()
    if cycle:
        problems.append("scripts/check_layers.py: the layer table has a cycle: " + " -> ".join(cycle))

    edges = {}
    for path in Sources(root):
        folder = FolderOf(path)
        if folder is None:
            problems.append(f"{path}: its folder has no entry in the layer table of scripts/check_layers.py")
            continue
        allowed = Uses(folder)
        with open(os.path.join(root, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(2)
                target, error = Resolve(root, path, match.group(1) == '"', name)
                if error:
                    problems.append(f"{path}:{number}: {error}")
                    continue
                if target is None or target == folder:
                    continue
                edges[(folder, target)] = edges.get((folder, target), 0) + 1
                if target not in allowed:
                    may = ", ".join(LAYERS[folder]) or "nothing outside itself"
                    problems.append(f"{path}:{number}: {folder} may not include {name} (from {target}); "
                                    f"{folder} may use {may}")

    if "--graph" in sys.argv[1:]:
        for (folder, target), count in sorted(edges.items()):
            print(f"{folder} -> {target} ({count})")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
