#!/usr/bin/env python3
"""Checks that the source tree keeps its layers.

The rooms and their order are declared below (LAYERS, BACKENDS, OUTSIDE). It checks:
- every quoted include of the project's code names a file that exists, and a room includes only
  itself and rooms of a lower layer; a backend is included by no room (the program gets its
  backend through the platform's factory, declared in the interfaces and defined by the backend
  that the build links);
- code above the system seam includes no system or toolkit header: only the standard library
  and the libraries of pure computation in ALLOWED_LIBRARY_HEADERS, each of which something uses;
- the CMake graph of the project's libraries runs downward too (a library links only libraries
  of its own room or of lower layers) and has no cycle.

Usage: check-structure.py BUILD_DIR            (reads the library graph from the configured build)
       check-structure.py --graph FILE.dot     (from a graph cmake --graphviz wrote)
       --root DIR: the tree to check (default: this repository)."""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

# The rooms of src/, lowest layer first. A room includes itself and the rooms of earlier layers.
LAYERS = [
    ["json", "platform"],           # plain data; the backend interfaces and their plain types
    ["system"],                     # the system's services and its conventions
    ["toolkit"],                    # windows, dialogs and controls on the interfaces
    ["res"],                        # the program's own texts, dialog templates and icon
    ["skin", "state"],              # the operator's skin; state the windows share
    ["ui", "web", "update"],        # skinned dialogs; browser windows; self-update
    ["chat", "launcher"],           # the chat window; the launcher window
    ["game"],                       # the game window
    ["app"],                        # the application object and the program's entry
]
# Backends implement the interfaces and deliver the desktop's events to the toolkit's windows;
# they may use the system's services and nothing above.
BACKEND_USES = ["platform", "system", "toolkit"]
BACKENDS = {"backends/gtk": BACKEND_USES, "backends/sim": BACKEND_USES, "backends/win32": BACKEND_USES}
# Folders beside src/ and the rooms of src/ they may include.
OUTSIDE = {
    "tools": {"json", "platform", "system", "toolkit", "res", "skin"},
    "demo": set(),
}
# Rooms of src/ whose code runs above the system seam: only backends and the system's services
# include system or toolkit headers.
BELOW_SEAM = {"system", "backends/gtk", "backends/win32"}
ALLOWED_LIBRARY_HEADERS = {"minizip/unzip.h", "SimpleIni.h"}
# The project's libraries and the room each belongs to.
LIBRARY_ROOMS = {
    "mc_json": "json", "mc_platform": "platform", "mc_system": "system", "mc_sqlite_store": "system",
    "mc_toolkit": "toolkit", "mc_res": "res", "mc_skin": "skin", "mc_state": "state", "mc_ui": "ui",
    "mc_web": "web", "mc_update": "update", "mc_chat": "chat", "mc_launcher": "launcher", "mc_game": "game",
    "mc_game_page": "game", "mc_account_requests": "game", "mc_app": "app",
    "mc_sim": "backends/sim", "mc_gtk": "backends/gtk", "mc_desktop_platform": "backends/gtk",
    "mc_win32": "backends/win32", "mc_win32_browser": "backends/win32",
    "mc_skintool": "tools", "demo_operator_core": "demo",
}
# The tests' own libraries: they may link anything; no project library links them.
TEST_LIBRARIES = {"mc_testsupport"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def layer_of():
    layers = {room: n for n, rooms in enumerate(LAYERS) for room in rooms}
    return layers


def room_of(root, path):
    """The room a file belongs to: the longest declared room folder holding it, or None."""
    rel = path.relative_to(root).as_posix()
    if rel.startswith("src/"):
        inside = rel[len("src/"):]
        rooms = [r for r in [*layer_of(), *BACKENDS] if inside.startswith(r + "/")]
        return max(rooms, key=len) if rooms else None
    top = rel.split("/", 1)[0]
    return top if top in OUTSIDE else None


def may_include(room, other):
    if room == other:
        return True
    if room in BACKENDS:
        return other in BACKENDS[room]
    if room in OUTSIDE:
        return other in OUTSIDE[room]
    layers = layer_of()
    return other in layers and layers[other] < layers[room]


def check_includes(root):
    problems, used = [], set()
    files = [p for folder in ["src", *OUTSIDE] for p in (root / folder).rglob("*") if p.suffix in (".h", ".cpp")]
    for path in sorted(files):
        rel = path.relative_to(root).as_posix()
        room = room_of(root, path)
        if room is None:
            problems.append(f"{rel}: in no declared room")
            continue
        for kind, header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if kind == "<":
                if room not in BELOW_SEAM and room not in OUTSIDE and ("/" in header or header.endswith(".h")):
                    if header in ALLOWED_LIBRARY_HEADERS:
                        used.add(header)
                    else:
                        problems.append(f"{rel}: system or toolkit header above the seam <{header}>")
                continue
            # The include path: src/, the repository, then the including file's folder.
            target = next((t for t in (root / "src" / header, root / header, path.parent / header) if t.is_file()), None)
            if target is None:
                problems.append(f'{rel}: includes "{header}", which is not in the tree')
                continue
            other = room_of(root, target.resolve())
            if other is None:
                problems.append(f'{rel}: includes "{header}" from no declared room')
            elif not may_include(room, other):
                problems.append(f'{rel}: room {room} includes "{header}" of room {other}, which is not below it')
    for header in sorted(ALLOWED_LIBRARY_HEADERS - used):
        problems.append(f"allowed library header <{header}> is included by nothing: drop it from the list")
    return problems


def library_graph(build_dir=None, graph_file=None):
    """The links among the project's libraries: {library: {library it links}}."""
    if graph_file is None:
        with tempfile.TemporaryDirectory() as tmp:
            dot = pathlib.Path(tmp) / "graph.dot"
            subprocess.run(["cmake", f"--graphviz={dot}", str(build_dir)], check=True, stdout=subprocess.DEVNULL)
            text = dot.read_text()
    else:
        text = pathlib.Path(graph_file).read_text()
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


def library_rooms(edges):
    """LIBRARY_ROOMS, with the desktop platform's library in the room of the backend it links: each
    build gives that name to the library of its own backend."""
    rooms = dict(LIBRARY_ROOMS)
    backends = {LIBRARY_ROOMS[t] for t in edges.get("mc_desktop_platform", ()) if LIBRARY_ROOMS.get(t) in BACKENDS}
    if len(backends) == 1:
        rooms["mc_desktop_platform"] = backends.pop()
    return rooms


def check_libraries(edges):
    problems = []
    rooms = library_rooms(edges)
    cycle = find_cycle(edges)
    if cycle:
        problems.append("library cycle: " + " -> ".join(cycle))
    for library in sorted(set(edges) | {b for targets in edges.values() for b in targets}):
        if library not in LIBRARY_ROOMS and library not in TEST_LIBRARIES:
            problems.append(f"library {library} belongs to no declared room")
    for library, targets in sorted(edges.items()):
        if library in TEST_LIBRARIES:
            continue
        for target in sorted(targets & TEST_LIBRARIES):
            problems.append(f"library {library} links the tests' library {target}")
        room = rooms.get(library)
        for target in sorted(targets):
            other = rooms.get(target)
            if other is not None and room is not None and not may_include(room, other):
                problems.append(f"library {library} ({room}) links {target} ({other}), which is not below it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--graph")
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parent.parent))
    args = parser.parse_args()
    if (args.build_dir is None) == (args.graph is None):
        parser.error("give a build folder or --graph")
    root = pathlib.Path(args.root).resolve()

    problems = check_includes(root) + check_libraries(library_graph(args.build_dir, args.graph))
    for line in problems:
        print("check-structure:", line)
    if problems:
        sys.exit(1)
    print("check-structure: every include and library link runs down the layers; no cycle")


if __name__ == "__main__":
    main()
