"""The structure checker on a copy of the tree: it passes on the tree as it is and fails on each
planted fault (an include that runs up or into a backend, a system header above the seam, a
library link that runs up, a library cycle).

    python3 tests/structure/test_check_structure.py BUILD_DIR"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = ROOT / "scripts" / "check-structure.py"
BUILD = None  # set from the command line


class CheckStructure(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        tmp = tempfile.TemporaryDirectory()
        cls.addClassCleanup(tmp.cleanup)
        cls.tmp = pathlib.Path(tmp.name)
        cls.graph = cls.tmp / "graph.dot"
        subprocess.run(["cmake", f"--graphviz={cls.graph}", str(BUILD)], check=True, stdout=subprocess.DEVNULL)

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(dir=self.tmp))
        for folder in ("src", "tools", "demo"):
            shutil.copytree(ROOT / folder, self.root / folder,
                            ignore=lambda _, names: [n for n in names if n == "__pycache__"])

    def check(self, graph=None):
        result = subprocess.run([sys.executable, str(CHECKER), "--graph", str(graph or self.graph),
                                 "--root", str(self.root)], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def plant(self, file, line):
        path = self.root / file
        path.write_text(path.read_text(encoding="utf-8") + line + "\n", encoding="utf-8")

    def test_the_tree_as_it_is_passes(self):
        code, output = self.check()
        self.assertEqual(code, 0, output)

    def test_each_planted_include_fails(self):
        cases = [
            ("the toolkit includes a window above it", "src/toolkit/Window.cpp",
             '#include "launcher/LauncherContext.h"', "room toolkit includes"),
            ("a skinned control includes the game window", "src/ui/SkinButton.cpp",
             '#include "game/GameDialog.h"', "room ui includes"),
            ("the game window includes a backend", "src/game/GameDialog.cpp",
             '#include "backends/sim/SimPlatform.h"', "room game includes"),
            ("the interfaces include a backend", "src/platform/Canvas.cpp",
             '#include "backends/gtk/GtkPlatform.h"', "room platform includes"),
            ("the interfaces include the toolkit", "src/platform/ScriptValue.cpp",
             '#include "toolkit/Window.h"', "room platform includes"),
            ("the system's services include the toolkit", "src/system/posix/Files.cpp",
             '#include "toolkit/Dialog.h"', "room system includes"),
            ("a toolkit header above the seam", "src/game/GameFrame.cpp", "#include <gtk/gtk.h>",
             "system or toolkit header above the seam"),
            ("an include of nothing", "src/web/WebPage.cpp", '#include "web/Gone.h"', "not in the tree"),
        ]
        for what, file, line, expected in cases:
            with self.subTest(what):
                self.setUp()
                self.plant(file, line)
                code, output = self.check()
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_a_library_that_links_up_or_in_a_cycle_fails(self):
        text = self.graph.read_text()
        nodes = {label: node for node, label in
                 re.findall(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', text)}
        cases = [
            ("the skin links the game", [("mc_skin", "mc_game")], "links mc_game (game), which is not below it"),
            ("the interfaces link a backend", [("mc_platform", "mc_sim")],
             "links mc_sim (backends/sim), which is not below it"),
            ("two libraries of one room link each other", [("mc_account_requests", "mc_game"),
                                                           ("mc_game", "mc_account_requests")], "library cycle"),
        ]
        for what, links, expected in cases:
            with self.subTest(what):
                graph = self.tmp / "planted.dot"
                extra = "".join(f'    "{nodes[a]}" -> "{nodes[b]}"\n' for a, b in links)
                graph.write_text(text.rstrip().rstrip("}") + extra + "}\n")
                code, output = self.check(graph)
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)


if __name__ == "__main__":
    BUILD = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
