#!/usr/bin/env python3
"""Authoring tool for the art of the application shell and the stage bar.

Writes the SVG sources of the start pictures, the home screen's buttons, the settings' colour swatch frames,
the information pages' help pictures, the gallery's wall, counter and buttons, the promotion banner and the further-apps pictures into
resources/art/shell/, and the stage bar's art into resources/art/editor/. The build rasterises every SVG
there into the bundle (name.png and name@2x.png). Run it after changing a recipe and look at the result
(tools/contact_sheet renders a sheet of any family).

The help pictures and the promotion banner carry words: they are written once for every language that has its
words in texts/<strings folder>.json, laid out with the text library the rasteriser uses (through ctypes, so
pango and its fonts must be installed, as the build needs them anyway).

Run from anywhere: python3 tools/shell_art/make_shell_art.py
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gallery_art  # noqa: E402
import help_pages  # noqa: E402
import home  # noqa: E402
import promotion  # noqa: E402
import settings_art  # noqa: E402
import stage_bar  # noqa: E402
from strings_tables import strings_table  # noqa: E402
from svg import set_language, write  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    shell = os.path.join(ROOT, "resources", "art", "shell")
    editor = os.path.join(ROOT, "resources", "art", "editor")
    os.makedirs(shell, exist_ok=True)
    os.makedirs(editor, exist_ok=True)
    home.write_all(shell, write)
    gallery_art.write_all(shell, write)
    settings_art.write_all(shell, write)
    stage_bar.write_all(editor, write)
    texts_folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "texts")
    for path in sorted(glob.glob(os.path.join(texts_folder, "*.json"))):
        language = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            texts = json.load(f)
        set_language(language)
        promotion.write_all(shell, write, language, texts, strings_table(language))
        help_pages.write_all(shell, write, language, texts)
    set_language("English")


if __name__ == "__main__":
    main()
