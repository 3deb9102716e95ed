#!/usr/bin/env python3
"""Authoring tool for the art of the editor screen.

Writes the SVG sources of the stage tab bars, the tool bars, every palette, the slide views' backgrounds and the
first-start guide sheet's check box into resources/art/editor/. The build rasterises every SVG there into the
bundle (name.png and name@2x.png). Run it after changing a recipe and look at the result with tools/contact_sheet.

Run from anywhere: python3 tools/editor_art/make_editor_art.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The palette, the bare shapes and the file writer are the shell art's, so the two families stay one.
sys.path.insert(1, os.path.join(HERE, "..", "shell_art"))

import bars  # noqa: E402
import palettes  # noqa: E402
from svg import write  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def main():
    folder = os.path.join(ROOT, "resources", "art", "editor")
    os.makedirs(folder, exist_ok=True)
    bars.write_all(folder, write)
    palettes.write_all(folder, write)


if __name__ == "__main__":
    main()
