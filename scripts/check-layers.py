#!/usr/bin/env python3
"""Fails, naming the file and line, when a product folder includes a header of a folder it
may not use: one above it, or one beside it. Also refuses layer rules that form a cycle.

Usage: check-layers.py SOURCE_DIR LAYER:BELOW,BELOW ...  (the rules the build links by)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def main(argv):
    root = pathlib.Path(argv[1])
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
    for layer in below:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                used = m.group(1)
                if used in below and used != layer and used not in below[layer]:
                    where = path.relative_to(root)
                    faults.append(f"{where}:{number}: {layer}/ may not include {used}/")
    if faults:
        print("Includes across the layers (" + " < ".join(below) + "):")
        print("\n".join("  " + f for f in faults))
        return 1
    print(f"{len(below)} layers, no include upward or across")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
