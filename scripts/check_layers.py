#!/usr/bin/env python3
"""Checks the tree against the layer table in scripts/layers.txt.

- Every #include under src/, app/, tests/, bench/ and tools/: a file may include headers of its own
  folder and of the folders its folder may use, directly or through them; libraries outside the
  tree (SDL, SQLite, ...) count as folders of their own.
- With --targets FILE (the list of the build's targets cmake/layer_targets.cmake writes): every
  target has a row; it compiles sources only of its folder and of folders it may use; it links
  only targets and libraries its folder may use; and it links (or compiles) what its sources
  include from other folders.
- With --targets, also: every use the table grants is taken by some include or link, so the
  table says no more than the tree does.
- ARCHITECTURE.md's table is the one this table makes (--write-doc rewrites it).

Each problem is printed as `file:line: ...`; the exit status is 1 if there was any.
--graph prints the folder include graph instead (edges with the number of includes).
"""

import os
import re
import sys

TABLE = "scripts/layers.txt"
DOC = "ARCHITECTURE.md"
DOC_START = "<!-- The layer table, made from scripts/layers.txt by scripts/check_layers.py --write-doc. -->"
DOC_END = "<!-- End of the layer table. -->"

# Libraries outside the tree: the start of their headers' names in angle brackets, and the names
# their CMake targets go by.
LIBRARIES = {
    "SDL": (re.compile(r"SDL"), {"SDL2::SDL2", "SDL2_ttf::SDL2_ttf", "SDL2_image::SDL2_image"}),
    "fontconfig": (re.compile(r"fontconfig/"), {"Fontconfig::Fontconfig"}),
    "SQLite": (re.compile(r"sqlite3\.h$"), {"SQLite::SQLite3"}),
    "GoogleTest": (re.compile(r"(gtest|gmock)/"), {"GTest::gtest", "GTest::gmock", "GTest::gtest_main"}),
    "benchmark": (re.compile(r"benchmark/"), {"benchmark::benchmark", "benchmark::benchmark_main"}),
    "dl": (re.compile(r"dlfcn\.h$"), {"dl"}),
}

SOURCE_ROOTS = ["src", "app", "tests", "bench", "tools"]
INCLUDE_ROOTS = ["src", "tests"]
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY_KINDS = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}


class Table:
    """The rows of scripts/layers.txt: folder -> targets, uses, note."""

    def __init__(self, root, problems):
        self.uses = {}
        self.targets = {}
        self.notes = {}
        self.folderOfTarget = {}
        self.line = {}
        with open(os.path.join(root, TABLE), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                fields = [field.strip() for field in line.split("|")]
                if len(fields) != 4 or not fields[0]:
                    problems.append(f"{TABLE}:{number}: a row is folder | targets | uses | note")
                    continue
                folder, targets, uses, note = fields
                if folder in self.uses:
                    problems.append(f"{TABLE}:{number}: {folder} is listed twice (first on line {self.line[folder]})")
                    continue
                self.line[folder] = number
                self.uses[folder] = uses.split()
                self.targets[folder] = targets.split()
                self.notes[folder] = note
                for target in targets.split():
                    if target in self.folderOfTarget:
                        problems.append(f"{TABLE}:{number}: target {target} is listed twice "
                                        f"(first for {self.folderOfTarget[target]})")
                    self.folderOfTarget.setdefault(target, folder)

    def FolderOf(self, path):
        folder = os.path.dirname(path)
        while folder and folder not in self.uses:
            folder = os.path.dirname(folder)
        return folder or None

    def Allowed(self, folder):
        """Everything `folder` may use: itself and the folders it uses, transitively."""
        seen = {folder}
        stack = [folder]
        while stack:
            for used in self.uses.get(stack.pop(), []):
                if used not in seen:
                    seen.add(used)
                    stack.append(used)
        return seen

    def Cycle(self):
        """A cycle in the table as a list of folders, or None."""
        state = {}

        def Visit(folder, path):
            state[folder] = "open"
            for used in self.uses.get(folder, []):
                if state.get(used) == "open":
                    return path[path.index(used):] + [used]
                if used not in state:
                    found = Visit(used, path + [used])
                    if found:
                        return found
            state[folder] = "done"
            return None

        for folder in self.uses:
            if folder not in state:
                found = Visit(folder, [folder])
                if found:
                    return found
        return None


def Resolve(root, table, including, quoted, name):
    """The folder (or library) and file an include names, and an error text when it names nothing."""
    if not quoted:
        for library, (pattern, _) in LIBRARIES.items():
            if pattern.match(name):
                return library, None, None
        return None, None, None
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(include_root, name) for include_root in INCLUDE_ROOTS]
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            path = os.path.normpath(candidate)
            return table.FolderOf(path), path, None
    return None, None, f'"{name}" is no header of the tree'


def Sources(root):
    for source_root in SOURCE_ROOTS:
        for folder, folders, files in os.walk(os.path.join(root, source_root)):
            folders.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def Includes(root, table, path):
    """(line, name, folder or library, header path, error) for each #include of `path`."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                target, header, error = Resolve(root, table, path, match.group(1) == '"', match.group(2))
                found.append((number, match.group(2), target, header, error))
    return found


def ReadTargets(path):
    """The build's targets: name -> {type, sources, links, interface}."""
    targets = {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            fields = line.rstrip("\n").split("\t")
            kind, name, values = fields[0], fields[1], [value for value in fields[2:] if value]
            entry = targets.setdefault(name, {"type": "", "cmake": "", "sources": [], "links": [], "interface": []})
            if kind == "TARGET":
                entry["type"] = values[0]
                entry["cmake"] = os.path.join(values[1], "CMakeLists.txt")
            elif kind == "SOURCES":
                entry["sources"] = values
            elif kind == "LINK_LIBRARIES":
                entry["links"] = values
            elif kind == "INTERFACE_LINK_LIBRARIES":
                entry["interface"] = values
    return targets


def LinkName(item):
    """The target or library a link item names: $<LINK_ONLY:x> links x."""
    match = re.fullmatch(r"\$<LINK_ONLY:([^>]+)>", item)
    return match.group(1) if match else item


def LibraryOf(name):
    for library, (_, cmake_names) in LIBRARIES.items():
        if name in cmake_names:
            return library
    return None


def Short(folder):
    return folder[len("src/"):] if folder.startswith("src/") else folder


def DocTable(table):
    lines = [DOC_START, "", "| Folder | Targets | Uses | Note |", "|---|---|---|---|"]
    for folder, uses in table.uses.items():
        targets = ", ".join(f"`{target}`" for target in table.targets[folder])
        used = ", ".join(Short(name) for name in uses) or "nothing"
        lines.append(f"| `{folder}/` | {targets} | {used} | {table.notes[folder]} |")
    lines += ["", DOC_END]
    return "\n".join(lines)


def CheckDoc(root, table, problems, write):
    path = os.path.join(root, DOC)
    with open(path, encoding="utf-8") as text:
        doc = text.read()
    start, end = doc.find(DOC_START), doc.find(DOC_END)
    if start < 0 or end < start:
        problems.append(f"{DOC}: no layer table between the lines {DOC_START} and {DOC_END}")
        return
    made = DocTable(table)
    if doc[start:end + len(DOC_END)] == made:
        return
    if write:
        with open(path, "w", encoding="utf-8") as text:
            text.write(doc[:start] + made + doc[end + len(DOC_END):])
        return
    problems.append(f"{DOC}: its layer table is not the one {TABLE} makes; "
                    f"rewrite it with scripts/check_layers.py --write-doc")


def CheckTargets(root, table, targets, edges, problems):
    """Each target against its row: sources, links, and links for what its sources include."""
    libraries_of = {}
    for name, entry in targets.items():
        folder = table.folderOfTarget.get(name)
        if folder is not None and entry["type"] in LIBRARY_KINDS:
            libraries_of.setdefault(folder, set()).add(name)

    def Reached(name):
        """The targets and libraries `name` links, through the interfaces of what it links."""
        seen = set()
        stack = [LinkName(item) for item in targets[name]["links"] + targets[name]["interface"]]
        while stack:
            item = stack.pop()
            if item in seen:
                continue
            seen.add(item)
            if item in targets:
                stack += [LinkName(more) for more in targets[item]["interface"]]
        return seen

    for name, entry in sorted(targets.items()):
        cmake = os.path.relpath(entry["cmake"], root)
        folder = table.folderOfTarget.get(name)
        if folder is None:
            problems.append(f"{cmake}: target {name} has no row in the layer table ({TABLE})")
            continue
        allowed = table.Allowed(folder)
        compiled = []
        for source in entry["sources"]:
            if source.startswith("$<"):
                problems.append(f"{cmake}: target {name} has a source the check cannot read: {source}")
                continue
            relative = os.path.relpath(source, root)
            if relative.startswith("..") or relative.split(os.sep)[0] not in SOURCE_ROOTS:
                continue  # made by the build
            home = table.FolderOf(relative)
            if home not in allowed:
                problems.append(f"{cmake}: target {name} ({folder}) compiles {relative}, but {folder} may not use "
                                f"{home}")
            compiled.append(relative)
        for linked in dict.fromkeys(LinkName(item) for item in entry["links"] + entry["interface"]):
            used = table.folderOfTarget.get(linked) or LibraryOf(linked)
            if used is None:
                problems.append(f"{cmake}: target {name} ({folder}) links {linked}, which the layer table does "
                                f"not know")
            elif used not in allowed:
                problems.append(f"{cmake}: target {name} ({folder}) links {linked} ({used}), but the layer table "
                                f"({TABLE}) does not let {folder} use {used}")
            else:
                edges.add((folder, used))

        # What the compiled sources include from other folders, following the folder's own headers.
        reached = Reached(name)
        reached_folders = {table.folderOfTarget.get(item) for item in reached}
        reached_folders |= {table.FolderOf(path) for path in compiled}
        seen = set(compiled)
        stack = list(compiled)
        while stack:
            path = stack.pop()
            for number, _, used, header, _ in Includes(root, table, path):
                if header and used in (folder, table.FolderOf(path)) and header not in seen:
                    seen.add(header)
                    stack.append(header)
                elif header and used not in reached_folders and used in libraries_of:
                    problems.append(f"{path}:{number}: target {name} includes {header} from {used}, but links "
                                    f"none of {', '.join(sorted(libraries_of[used]))}")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = []
    table = Table(root, problems)
    for folder, used in table.uses.items():
        for name in used:
            if name not in table.uses and name not in LIBRARIES:
                problems.append(f"{TABLE}:{table.line[folder]}: {folder} uses {name}, which the table does not know")
    cycle = table.Cycle()
    if cycle:
        problems.append(f"{TABLE}: the layer table has a cycle: " + " -> ".join(cycle))

    edges = {}
    for path in Sources(root):
        folder = table.FolderOf(path)
        if folder is None:
            problems.append(f"{path}: its folder has no row in the layer table ({TABLE})")
            continue
        allowed = table.Allowed(folder)
        for number, name, target, _, error in Includes(root, table, path):
            if error:
                problems.append(f"{path}:{number}: {error}")
                continue
            if target is None or target == folder:
                continue
            edges[(folder, target)] = edges.get((folder, target), 0) + 1
            if target not in allowed:
                may = ", ".join(table.uses[folder]) or "nothing outside itself"
                problems.append(f"{path}:{number}: {folder} may not include {name} (from {target}); "
                                f"{folder} may use {may}")

    arguments = sys.argv[1:]
    linked = set()
    if "--targets" in arguments:
        CheckTargets(root, table, ReadTargets(arguments[arguments.index("--targets") + 1]), linked, problems)

    # A use the table grants but nothing takes, neither an include nor a link (so only once the
    # build's targets are read: some uses are links only, such as a test program's support library).
    taken = set(edges) | linked
    for folder, used in table.uses.items() if "--targets" in arguments else []:
        for name in used:
            if (folder, name) not in taken:
                problems.append(f"{TABLE}:{table.line[folder]}: {folder} may use {name}, but nothing in {folder} "
                                f"includes or links it")

    CheckDoc(root, table, problems, "--write-doc" in arguments)

    if "--graph" in arguments:
        for (folder, target), count in sorted(edges.items()):
            print(f"{folder} -> {target} ({count})")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
