#!/usr/bin/env python3
"""Checks the project's structure on a configured build folder:
- the CMake target graph has no cycle among the project's own libraries;
- no folder but src/app includes the application object;
- code above the platform seam (everything under src/ but the platform's host/ and gtk/
  backends) includes no system or toolkit header: only the standard library and the libraries
  of pure computation that design.md allows.
Usage: check-structure.py BUILD_DIR"""
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
# Libraries of pure computation that code above the seam may use.
ALLOWED_LIBRARY_HEADERS = {"openssl/evp.h", "minizip/unzip.h", "SimpleIni.h", "zlib.h"}
BACKEND_DIRS = [SRC / "platform" / "host", SRC / "platform" / "gtk"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def sources():
    return [p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp")]


def project_library_graph(build_dir):
    with tempfile.TemporaryDirectory() as tmp:
        dot = pathlib.Path(tmp) / "graph.dot"
        subprocess.run(["cmake", f"--graphviz={dot}", str(build_dir)], check=True, stdout=subprocess.DEVNULL)
        text = dot.read_text()
    names = dict(re.findall(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', text))
    edges = {}
    for a, b in re.findall(r'"(node\d+)"\s*->\s*"(node\d+)"', text):
        la, lb = names.get(a, a), names.get(b, b)
        if la.startswith("mc_") and lb.startswith("mc_"):
            edges.setdefault(la, set()).add(lb)
    return edges


def find_cycle(edges):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path + [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = []

    cycle = find_cycle(project_library_graph(pathlib.Path(sys.argv[1])))
    if cycle:
        problems.append("library cycle: " + " -> ".join(cycle))

    for path in sources():
        rel = path.relative_to(ROOT)
        above_seam = not any(d in path.parents for d in BACKEND_DIRS)
        for kind, header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if kind == '"' and header.startswith("app/") and (SRC / "app") not in path.parents:
                problems.append(f"{rel}: includes the application object ({header})")
            if kind == "<" and above_seam and ("/" in header or header.endswith(".h")) \
                    and header not in ALLOWED_LIBRARY_HEADERS:
                problems.append(f"{rel}: system or toolkit header above the platform seam <{header}>")

    for line in problems:
        print("check-structure:", line)
    if problems:
        sys.exit(1)
    print("check-structure: no library cycle, no upward include, no system header above the seam")


if __name__ == "__main__":
    main()
