#!/usr/bin/env python3
"""Cases of the layering check (tools/check_layering.py): small source trees with their link graphs, each
with the problems the check must report (none for a tree that keeps to the library graph)."""

import contextlib
import importlib.util
import io
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "tools" / "check_layering.py"
spec = importlib.util.spec_from_file_location("check_layering", CHECK)
check_layering = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layering)

# The links of a tree that keeps to the graph: the application's libraries link what the graph lets them
# (the platform being platform_ui, which links platform_core), and the program links the shell.
GOOD_LINKS = {
    "platform_core": [],
    "platform_ui": ["platform_core"],
    **{
        name: ["platform_ui" if below == "platform" else below for below in links]
        for name, links in check_layering.LIBRARY_GRAPH.items()
    },
    "quiltorama": ["shell"],
}

# One header per library, each including the headers of what its library builds on.
GOOD_FILES = {
    "platform/core/run_loop.h": [],
    "platform/ui/view.h": ["platform/core/run_loop.h"],
    "foundation/texts.h": ["platform/ui/view.h"],
    "model/page.h": ["foundation/texts.h"],
    "wifi/http_server.h": ["model/page.h"],
    "share/form/share_view.h": ["model/page.h", "platform/core/run_loop.h"],
    "tray/browse_view.h": ["wifi/http_server.h"],
    "editor/editor.h": ["tray/browse_view.h", "share/form/share_view.h", "wifi/http_server.h"],
    "shell/main.cpp": ["editor/editor.h", "share/form/share_view.h", "platform/ui/view.h"],
}



# (name, files, links, the problems expected, each a piece of one line of the report)
CASES = [
    ("the true graph passes", GOOD_FILES, GOOD_LINKS, []),
    ("share includes wifi",
     {**GOOD_FILES, "share/share_screen.h": ["wifi/http_server.h"]}, GOOD_LINKS,
     ["share/share_screen.h:1: includes wifi/http_server.h of wifi"]),
    ("wifi includes share",
     {**GOOD_FILES, "wifi/panel.cpp": ["share/form/share_view.h"]}, GOOD_LINKS,
     ["wifi/panel.cpp:1: includes share/form/share_view.h of share"]),
    ("tray includes share",
     {**GOOD_FILES, "tray/source.cpp": ["share/form/share_view.h"]}, GOOD_LINKS,
     ["tray/source.cpp:1: includes share/form/share_view.h of share"]),
    ("foundation includes model",
     {**GOOD_FILES, "foundation/archive.cpp": ["model/page.h"]}, GOOD_LINKS,
     ["foundation/archive.cpp:1: includes model/page.h of model"]),
    ("the platform includes foundation",
     {**GOOD_FILES, "platform/ui/label.cpp": ["foundation/texts.h"]}, GOOD_LINKS,
     ["platform/ui/label.cpp:1: includes foundation/texts.h of foundation"]),
    ("share links wifi, even with no file including it",
     GOOD_FILES, {**GOOD_LINKS, "share": ["model", "wifi"]},
     ["CMake: share links wifi"]),
    ("tray links share, and so may include it, but the graph forbids both",
     {**GOOD_FILES, "tray/source.cpp": ["share/form/share_view.h"]}, {**GOOD_LINKS, "tray": ["wifi", "share"]},
     ["CMake: tray links share", "tray/source.cpp:1: includes share/form/share_view.h of share"]),
    ("share links wifi and the tray links share, as a chain would",
     GOOD_FILES, {**GOOD_LINKS, "share": ["wifi"], "tray": ["share"]},
     ["CMake: share links wifi", "CMake: tray links share"]),
    ("a library reaches past what it links",
     {**GOOD_FILES, "editor/editor.h": ["wifi/http_server.h"]}, {**GOOD_LINKS, "editor": ["share"]},
     ["editor/editor.h:1: includes wifi/http_server.h of wifi"]),
    ("the platform links an application library",
     GOOD_FILES, {**GOOD_LINKS, "platform_ui": ["platform_core", "foundation"]},
     ["CMake: platform_ui links foundation"]),
    ("an application library is missing",
     {k: v for k, v in GOOD_FILES.items() if not k.startswith("wifi/")},
     {**{k: v for k, v in GOOD_LINKS.items() if k != "wifi"}, "tray": ["model"]},
     ["CMake: no library wifi", "tray/browse_view.h:1: includes wifi/http_server.h, which lies in no library",
      "editor/editor.h:3: includes wifi/http_server.h, which lies in no library"]),
    ("a header of no library",
     {**GOOD_FILES, "model/page.cpp": ["gadgets/widget.h"]}, GOOD_LINKS,
     ["model/page.cpp:1: includes gadgets/widget.h, which lies in no library"]),
]


def run_check(files, links):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for relative, includes in files.items():
            path = root / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{header}"\n' for header in includes) + "#include <vector>\n")
        graph = root / "link_graph.txt"
        graph.write_text("".join(f"{name}: {' '.join(below)}\n" for name, below in links.items()))
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = check_layering.main(["check_layering.py", str(root), str(graph)])
        return status, output.getvalue().splitlines()


class LayeringCheck(unittest.TestCase):
    def test_cases(self):
        for name, files, links, expected in CASES:
            with self.subTest(name):
                status, lines = run_check(files, links)
                problems = lines[:-1]
                self.assertEqual(status, 1 if expected else 0, "\n".join(lines))
                self.assertEqual(len(problems), len(expected), "\n".join(lines))
                for piece in expected:
                    self.assertTrue(any(piece in line for line in problems), f"{piece!r} not in {lines}")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
