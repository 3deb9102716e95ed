#!/usr/bin/env python3
"""Fails when a library links, or a file includes, anything its library may not build on.

Usage: check_layering.py SOURCE_DIR LINK_GRAPH

LINK_GRAPH is the file the build writes with every target's direct links ("name: link link ...").
A file belongs to the library named after its folder, the folder path joined with "_" (platform/ui ->
platform_ui, platform/host/sdl -> platform_host_sdl, model/balloon -> model), the deepest such folder
winning. A file may include headers of its own library and of every library that its library links,
directly or through others.

The application's libraries form a graph, not a line: LIBRARY_GRAPH names the libraries each may link,
and each may build on those and, through them, on theirs. Above model the graph forks: wifi and share
are siblings; the tray builds on wifi, the editor on the tray and on share, the shell on the editor.
"platform" stands for every platform_* library, which may link only one another.
"""

import re
import sys
from pathlib import Path

# The application's own libraries, each with the libraries it may link directly.
LIBRARY_GRAPH = {
    "foundation": ["platform"],
    "model": ["foundation"],
    "wifi": ["model"],
    "share": ["model"],
    "tray": ["wifi"],
    "editor": ["tray", "share"],
    "shell": ["editor"],
}
PLATFORM = "platform"
SCANNED_FOLDERS = [PLATFORM] + list(LIBRARY_GRAPH)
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


def is_platform(library):
    return library.startswith(PLATFORM + "_")


def transitive_links(graph, names):
    """Every node each of the names reaches in the graph, directly or through others."""

    def visit(name, seen):
        for link in graph.get(name, []):
            if link not in seen:
                seen.add(link)
                visit(link, seen)
        return seen

    return {name: visit(name, set()) for name in names}


def may_build_on(own, other, allowed):
    """Whether the library `own` may link or include the library `other` by the stated graph."""
    if is_platform(own):
        return is_platform(other)
    node = PLATFORM if is_platform(other) else other
    return node in allowed.get(own, set())


def library_of(relative_path, libraries):
    parts = Path(relative_path).parent.parts
    for depth in range(len(parts), 0, -1):
        name = "_".join(parts[:depth])
        if name in libraries:
            return name
    return None


def check_links(graph, libraries, allowed):
    problems = []
    for name in sorted(libraries):
        for link in graph[name]:
            if link in libraries and not may_build_on(name, link, allowed):
                problems.append(f"CMake: {name} links {link}, which it may not build on")
    return problems


def check_includes(source_dir, libraries, closure, allowed):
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
            elif target != own and not (target in closure[own] and may_build_on(own, target, allowed)):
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
    libraries = {name for name in graph if is_platform(name) or name in LIBRARY_GRAPH}
    missing = [name for name in LIBRARY_GRAPH if name not in libraries]
    problems = [f"CMake: no library {name}" for name in missing]
    allowed = transitive_links(LIBRARY_GRAPH, LIBRARY_GRAPH)
    problems += check_links(graph, libraries, allowed)
    include_problems, scanned = check_includes(source_dir, libraries, transitive_links(graph, libraries), allowed)
    problems += include_problems
    for problem in problems:
        print(problem)
    if problems:
        print(f"layering: {len(problems)} problem(s)")
        return 1
    print(f"layering: {scanned} files of {len(libraries)} libraries include only what their libraries build on")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
