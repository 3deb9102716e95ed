#!/usr/bin/env python3
"""Fails when a file of a library includes a header of a library above its own.

Usage: check_layering.py SOURCE_DIR LINK_GRAPH

LINK_GRAPH is the file the build writes with every target's direct links ("name: link link ...").
A file belongs to the library named after its folder, the folder path joined with "_" (platform/ui ->
platform_ui, platform/host/sdl -> platform_host_sdl, model/balloon -> model), the deepest such folder
winning. A file may include headers of its own library and of every library that its library links,
directly or through others. The application's libraries must also link in their stated order:
the platform's libraries, then foundation, model, wifi, share, tray, editor and shell; each may link
only libraries that come before it.
"""

import re
import sys
from pathlib import Path

# The application's own libraries from the bottom up; every platform_* library lies below all of them.
SYSTEM_ORDER = ["foundation", "model", "wifi", "share", "tray", "editor", "shell"]
SCANNED_FOLDERS = ["platform"] + SYSTEM_ORDER
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_link_graph(path):
    graph = {}
    for line in Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, _, links = line.partition(":")
        graph[name.strip()] = links.split()
    return graph


def level(library):
    """Position in the stated order; every platform library shares the lowest place."""
    return 0 if library.startswith("platform_") else SYSTEM_ORDER.index(library) + 1


def library_of(relative_path, libraries):
    parts = Path(relative_path).parent.parts
    for depth in range(len(parts), 0, -1):
        name = "_".join(parts[:depth])
        if name in libraries:
            return name
    return None


def reachable(graph, libraries):
    """Every library each library links, directly or through others."""
    closure = {}

    def visit(name, seen):
        for link in graph.get(name, []):
            if link in libraries and link not in seen:
                seen.add(link)
                visit(link, seen)
        return seen

    for name in libraries:
        closure[name] = visit(name, set())
    return closure


def check_link_order(graph, libraries):
    problems = []
    for name in sorted(libraries):
        own = level(name)
        for link in graph[name]:
            if link not in libraries:
                continue
            if level(link) > own:
                problems.append(f"CMake: {name} links {link}, which lies above it")
    return problems


def check_includes(source_dir, libraries, closure):
    problems = []
    files = sorted(
        path
        for folder in SCANNED_FOLDERS
        if (source_dir / folder).is_dir()
        for path in (source_dir / folder).rglob("*")
        if path.suffix in SOURCE_SUFFIXES and path.is_file()
    )
    for path in files:
        relative = path.relative_to(source_dir).as_posix()
        own = library_of(relative, libraries)
        if own is None:
            problems.append(f"{relative}: lies in no library's folder")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            target = library_of(header, libraries)
            if target is None:
                problems.append(f"{relative}:{number}: includes {header}, which lies in no library")
            elif target != own and target not in closure[own]:
                problems.append(
                    f"{relative}:{number}: includes {header} of {target}, which {own} does not build on"
                )
    return problems, len(files)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source_dir = Path(argv[1]).resolve()
    graph = read_link_graph(argv[2])
    libraries = {
        name for name in graph if name.startswith("platform_") or name in SYSTEM_ORDER
    }
    missing = [name for name in SYSTEM_ORDER if name not in libraries]
    problems = [f"CMake: no library {name}" for name in missing]
    problems += check_link_order(graph, libraries)
    include_problems, scanned = check_includes(source_dir, libraries, reachable(graph, libraries))
    problems += include_problems
    for problem in problems:
        print(problem)
    if problems:
        print(f"layering: {len(problems)} problem(s)")
        return 1
    print(f"layering: {scanned} files of {len(libraries)} libraries include only what lies below them")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
