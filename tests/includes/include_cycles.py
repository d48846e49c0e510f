#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when our own units include each other in a ring, or a unit
includes one of a higher layer.

A unit is a source file's path without its extension, so a header and its
.cpp are one node: a ring through a unit's .cpp knots its users to it as
surely as one through its header. Only `#include "..."` lines count; a name
is looked for beside the including file first, then at the top of the
tree, as the compiler does with our include path. Names found in neither
(generated headers) are not ours to check.

The layers, lowest first, are catalog < platform < toolkit < pages < shell:
a unit may include units of its own layer and of the ones below. tools/
stands apart and may include any layer.

    include_cycles.py [ROOT]   ROOT defaults to the checkout this file is in
"""

import os
import re
import sys

FOLDERS = ("catalog", "platform", "toolkit", "pages", "shell", "tools")
LAYERS = ("catalog", "platform", "toolkit", "pages", "shell")
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)


def unit_of(path, root):
    return os.path.splitext(os.path.relpath(path, root))[0].replace(os.sep, "/")


def include_graph(root, folders=FOLDERS):
    """Each unit with the units it includes (never itself)."""
    graph = {}
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                unit = unit_of(path, root)
                targets = graph.setdefault(unit, set())
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                for included in INCLUDE.findall(text):
                    for candidate in (os.path.join(directory, included), os.path.join(root, included)):
                        if os.path.isfile(candidate):
                            target = unit_of(os.path.normpath(candidate), root)
                            if target != unit:
                                targets.add(target)
                            break
    return graph


def strongly_connected(graph):
    """Tarjan's components, without recursion (the graph may be deep)."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            advanced = False
            for target in successors:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[unit] = min(low[unit], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                components.append(sorted(component))
    return components


def ring_through(graph, component):
    """One shortest ring inside a component, from its first unit back to it."""
    members = set(component)
    start = component[0]
    came_from = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for unit in frontier:
            for target in sorted(graph.get(unit, ())):
                if target == start:
                    ring = [unit]
                    while came_from[ring[-1]] is not None:
                        ring.append(came_from[ring[-1]])
                    return list(reversed(ring)) + [start]
                if target in members and target not in came_from:
                    came_from[target] = unit
                    following.append(target)
        frontier = following
    raise AssertionError("a component of more than one unit holds a ring")


def include_knots(root, folders=FOLDERS):
    """Every knot of units that include each other: its units and one ring through them."""
    graph = include_graph(root, folders)
    return [(c, ring_through(graph, c)) for c in strongly_connected(graph) if len(c) > 1]


def layer_of(unit):
    top = unit.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def layer_breaches(root, folders=FOLDERS):
    """Every include of a unit of a higher layer: (unit, included unit), sorted."""
    graph = include_graph(root, folders)
    breaches = []
    for unit in sorted(graph):
        own = layer_of(unit)
        if own is None:
            continue
        for target in sorted(graph[unit]):
            other = layer_of(target)
            if other is not None and other > own:
                breaches.append((unit, target))
    return breaches


def main(arguments):
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    if not all(os.path.isdir(os.path.join(root, folder)) for folder in FOLDERS):
        print(f"{root}: not a checkout of the program (no {', '.join(FOLDERS)})", file=sys.stderr)
        return 2
    knots = include_knots(root)
    for units, ring in knots:
        line = "include ring: " + " -> ".join(ring)
        if len(units) > len(ring) - 1:
            line += " (the knot holds " + ", ".join(units) + ")"
        print(line, file=sys.stderr)
    if knots:
        print(f"{len(knots)} include ring(s): split what the units of a ring need from each other "
              "into a unit of its own", file=sys.stderr)
    breaches = layer_breaches(root)
    for unit, target in breaches:
        print(f"layer breach: {unit} includes {target}, of a higher layer", file=sys.stderr)
    if breaches:
        print(f"{len(breaches)} layer breach(es): the layers are " + " < ".join(LAYERS)
              + "; move what the lower unit needs down, or hand it in from above", file=sys.stderr)
    return 1 if knots or breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
