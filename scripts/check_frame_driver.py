#!/usr/bin/env python3
"""Every backend runs its frames through the draw core's frame driver: outside src/engine/draw/
no source hands the touch tracker's frame to the engine, builds the draw frame, compares pictures
or decides whether to sleep itself. Tests and benchmarks may, to look at the pieces one by one.

  check_frame_driver.py [--root DIR]   the tree at DIR (the repository by default)
  check_frame_driver.py --self-test    shows that a backend calling a piece itself is caught
"""
import argparse
import pathlib
import re
import sys
import tempfile

# The frame's pieces, each a call that only the frame driver makes.
PIECES = re.compile(r"\b(GiveNextFrame|BuildDrawFrame|SamePicture|FindDamage|DecideSleep)\s*\(|"
                    r"\b(?:Touches\(\)|touches_|tracker_)\s*\.\s*(NextFrame)\s*\(")
SOURCES = ("src", "app")
ALLOWED = ("src/engine/draw/",)


def findings(root):
    found = []
    for top in SOURCES:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root).as_posix()
            if relative.startswith(ALLOWED):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                code = line.split("//", 1)[0]
                for match in PIECES.finditer(code):
                    piece = match.group(1) or match.group(2)
                    found.append(f"{relative}:{number}: calls {piece} itself; the frame driver "
                                 "(src/engine/draw/frame_driver.h) runs the frame's pieces")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        (root / "src/backends/made_up").mkdir(parents=True)
        (root / "src/engine/draw").mkdir(parents=True)
        (root / "app").mkdir()
        (root / "src/backends/made_up/loop.cpp").write_text(
            "void Loop() {\n  // BuildDrawFrame( in a comment is fine\n"
            "  DrawFrame next = BuildDrawFrame(engine, screen, &ads);\n"
            "  const auto input = router_.Touches().NextFrame();\n}\n")
        (root / "src/engine/draw/frame_driver.cpp").write_text("void F() { DecideSleep(quiet); }\n")
        got = findings(root)
        expected = ["src/backends/made_up/loop.cpp:3: calls BuildDrawFrame",
                    "src/backends/made_up/loop.cpp:4: calls NextFrame"]
        if len(got) != 2 or any(not line.startswith(start) for line, start in zip(got, expected)):
            print("self-test: expected exactly\n  " + "\n  ".join(expected) + "\ngot\n  " + "\n  ".join(got))
            return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    found = findings(args.root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
