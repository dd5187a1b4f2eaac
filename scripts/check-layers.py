#!/usr/bin/env python3
"""Fails, naming the file and line, when a product folder includes a header of a folder it
may not use: one above it, or one beside it. Every include form counts: "x/...", <x/...>, and
a path relative to the including file ("../x/...", "../../x/..."). Also refuses layer rules
that form a cycle, and includes that form a cycle between files (a header and its source are
one file here: a.cpp including b.h while b.cpp includes a.h is a cycle).

Usage: check-layers.py SOURCE_DIR LAYER:BELOW,BELOW ...  (the rules the build links by)
"""
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def included(root, path, quote, name):
    """The included file as a path relative to root, or None when it lies outside. A quoted
    name is looked for beside the including file first, as the compiler does; an existing
    file there wins, else the name is taken from the source root (the include path)."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.normpath(os.path.join(path.parent, name)))
    candidates.append(os.path.normpath(os.path.join(root, name)))
    for c in candidates:
        if os.path.exists(c):
            break
    else:
        # Missing files still name their folder: the first form the compiler would try.
        c = candidates[-1] if not name.startswith(".") else candidates[0]
    rel = os.path.relpath(c, root)
    if rel.startswith(".."):
        return None
    return pathlib.PurePosixPath(rel.replace(os.sep, "/"))


def include_cycles(edges):
    """Groups of two or more files that include one another, each sorted (Tarjan)."""
    index, low, stack, on, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(groups)


def main(argv):
    root = pathlib.Path(argv[1]).resolve()
    below = {}
    for rule in argv[2:]:
        layer, _, deps = rule.partition(":")
        below[layer] = {d for d in deps.split(",") if d}
    # The rules themselves: every layer only on layers listed before it, hence no cycle.
    seen = set()
    for layer in argv[2:]:
        name = layer.partition(":")[0]
        if not below[name] <= seen:
            print(f"layer {name} relies on {sorted(below[name] - seen)}, not below it")
            return 1
        seen.add(name)
    faults = []
    edges = {}
    for layer in below:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            where = path.relative_to(root)
            unit = str(where.with_suffix(""))
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = included(root, path, m.group(1), m.group(2))
                if target is None or len(target.parts) < 2:
                    continue
                used = target.parts[0]
                if used in below and used != layer and used not in below[layer]:
                    faults.append(f"{where}:{number}: {layer}/ may not include {used}/")
                if used in below and target.suffix == ".h":
                    other = str(target.with_suffix(""))
                    if other != unit:
                        edges.setdefault(unit, set()).add(other)
    if faults:
        print("Includes across the layers (" + " < ".join(below) + "):")
        print("\n".join("  " + f for f in faults))
        return 1
    cycles = include_cycles(edges)
    if cycles:
        print("Files that include one another (a header and its source counted as one):")
        print("\n".join("  " + " <-> ".join(c) for c in cycles))
        return 1
    print(f"{len(below)} layers, no include upward or across, no include cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
