"""Reads the application's strings tables (resources/strings/<folder>.lproj/*.strings), so that the art's
words that the application also shows are the same words."""
import glob
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
_ENTRY = re.compile(r'^\s*"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;\s*$')


def _unescape(text):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def strings_table(language):
    """Every key and text of the language's tables."""
    table = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "resources", "strings", language + ".lproj", "*.strings"))):
        with open(path, encoding="utf-8") as f:
            for line in f:
                match = _ENTRY.match(line)
                if match:
                    table[_unescape(match.group(1))] = _unescape(match.group(2))
    return table
