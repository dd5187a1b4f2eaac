#!/usr/bin/env python3
"""Prints the benchmark table: each figure, its reference measured in the same run, the
ratio and the goal. Reads Google Benchmark JSON files and the start-up probe's output."""
import json
import statistics
import sys
from pathlib import Path

out = Path(sys.argv[1])
times = {}
for f in sorted(out.glob("*.json")):
    data = json.loads(f.read_text())
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        name = b["run_name"] if "run_name" in b else b["name"]
        name = name.split("/repeats:")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        runs.setdefault(name, []).append(b["real_time"] * scale)
    for name, values in runs.items():
        times[name] = min(values)  # the least disturbed repetition on a shared machine


def probe(name):
    p = out / f"{name}.txt"
    if not p.exists():
        return None, None
    rows = [l.split() for l in p.read_text().splitlines() if l.strip()]
    # Further runs that only time the start (their memory is read too early to count).
    extra = out / f"{name}_time.txt"
    timed = rows + ([l.split() for l in extra.read_text().splitlines() if l.strip()]
                    if extra.exists() else [])
    return (statistics.median(float(r[0]) for r in timed),
            statistics.median(float(r[1]) / 1024 for r in rows))


rows = []


def add(label, figure, reference, goal, unit="ms"):
    if figure is None or reference is None:
        rows.append((label, "-", "-", "-", f"< {goal}", "missing"))
        return
    ratio = figure / reference
    rows.append((label, f"{figure:.3f} {unit}", f"{reference:.3f} {unit}", f"{ratio:.2f}",
                 f"< {goal}", "ok" if ratio < goal else "NOT MET"))


t = times.get
for what, key in (("move", 0), ("edge", 1)):
    add(f"Mask drag step ({what}), 4K vs 1080p", t(f"BM_WindowDragStep/1/{key}"),
        t(f"BM_WindowDragStep/0/{key}"), 1.5)
    add(f"Mask drag step ({what}) 4K vs 4K full paint+shape", t(f"BM_WindowDragStep/1/{key}"),
        t("BM_WindowFullPaintAndShape/1"), 0.25)
add("Band change, 4K vs 1080p", t("BM_WindowBandStep/1"), t("BM_WindowBandStep/0"), 1.5)
add("Band change 4K vs 4K full paint+shape", t("BM_WindowBandStep/1"),
    t("BM_WindowFullPaintAndShape/1"), 0.25)
for panel, label in (("MaskPanel>/1/0", "mask"), ("AxesPanel>/1/0", "axes"),
                     ("TimelinePanel>/1/0", "time line, horizontal"),
                     ("TimelinePanel>/1/1", "time line, vertical")):
    add(f"Full repaint 4K, {label} vs plain fill", t(f"BM_WholeRepaint<{panel}"),
        t("BM_PlainFill/1"), 3)
add("Settings dialog opening vs QFontComboBox dialog", t("BM_OptionsDialog/0"),
    t("BM_PlainFontCombo/0"), 2)
s_ms, s_mib = probe("startup_tavrel")
r_ms, r_mib = probe("startup_minimal")
add("Start-up to window mapped vs minimal Qt window", s_ms, r_ms, 1.3)
add("Resident memory when idle vs minimal Qt window", s_mib, r_mib, 1.3, unit="MiB")
# For information, no goal: the same against a minimal window that shows one line of text.
x_ms, x_mib = probe("startup_text")
for label, figure, reference, unit in (
        ("Start-up vs minimal window with a line of text", s_ms, x_ms, "ms"),
        ("Memory vs minimal window with a line of text", s_mib, x_mib, "MiB")):
    if figure is not None and reference is not None:
        rows.append((label, f"{figure:.3f} {unit}", f"{reference:.3f} {unit}",
                     f"{figure / reference:.2f}", "-", "info"))
# For information: without a session bus, where Qt's first accessibility event waits for a bus
# launcher (before the map for Tavrel, after it for the minimal window).
n_ms, _ = probe("nobus_tavrel")
m_ms, _ = probe("nobus_minimal")
if n_ms is not None and m_ms is not None:
    rows.append(("Start-up vs minimal window, no session bus", f"{n_ms:.3f} ms", f"{m_ms:.3f} ms",
                 f"{n_ms / m_ms:.2f}", "-", "info"))



def drag(name):
    # Processor time per drag step on a real X server: the program, the server and the
    # compositing manager; and the program's wake-ups while idle.
    p = out / f"drag_{name}.txt"
    if not p.exists():
        return None, None
    rows = [l.split() for l in p.read_text().splitlines() if l.strip()]
    return (statistics.median(float(r[0]) for r in rows), max(int(r[1]) for r in rows))


d = {name: drag(name) for name in ("translucent_1080p", "translucent_4k", "opaque_comp_1080p",
                                    "opaque_comp_4k", "opaque_1080p", "opaque_4k",
                                    "before_opaque_comp_1080p", "before_opaque_comp_4k",
                                    "before_opaque_1080p", "before_opaque_4k")}
add("Translucent mask drag step under compositor (CPU of program, X, compositor), 4K vs 1080p",
    d["translucent_4k"][0], d["translucent_1080p"][0], 1.5)
add("Opaque mask drag step under compositor (the three), 4K vs 1080p",
    d["opaque_comp_4k"][0], d["opaque_comp_1080p"][0], 1.5)
for label, figure, reference in (
        ("Opaque mask drag step, no compositor (CPU of program and X), 4K vs 1080p",
         d["opaque_4k"][0], d["opaque_1080p"][0]),
        ("Translucent vs opaque mask drag step under compositor, 4K",
         d["translucent_4k"][0], d["opaque_comp_4k"][0]),
        ("Opaque mask drag step under compositor, 4K, this build vs the earlier one",
         d["opaque_comp_4k"][0], d["before_opaque_comp_4k"][0]),
        ("Earlier build: opaque mask drag step under compositor, 4K vs 1080p",
         d["before_opaque_comp_4k"][0], d["before_opaque_comp_1080p"][0]),
        ("Opaque mask drag step, no compositor, 1080p, this build vs the earlier one",
         d["opaque_1080p"][0], d["before_opaque_1080p"][0]),
        ("Opaque mask drag step, no compositor, 4K, this build vs the earlier one",
         d["opaque_4k"][0], d["before_opaque_4k"][0])):
    if figure is not None and reference:
        rows.append((label, f"{figure:.3f} ms", f"{reference:.3f} ms",
                     f"{figure / reference:.2f}", "-", "info"))
wake = [v[1] for v in d.values() if v[1] is not None]
if wake:
    rows.append(("Wake-ups of the idle program in 5 s, every drag case", str(max(wake)), "0", "-",
                 "0", "ok" if max(wake) == 0 else "NOT MET"))

widths = [max(len(r[i]) for r in rows + [("Figure", "Measured", "Reference", "Ratio", "Goal",
                                             "")]) for i in range(6)]
head = ("Figure", "Measured", "Reference", "Ratio", "Goal", "")
print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
sys.exit(0 if all(r[5] in ("ok", "info") for r in rows) else 1)
