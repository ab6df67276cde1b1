#!/usr/bin/env python3
"""Reads the JSON results scripts/bench wrote and prints each performance target's number
with PASS or MISS. Exit status 1 when a target is missed or has no number."""
import json
import os
import statistics
import sys


def load(folder, name):
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [b for b in json.load(f).get("benchmarks", []) if b.get("run_type") == "iteration"]


def runs(results, prefix):
    return [b for b in results if b["run_name"].startswith(prefix) and not b.get("error_occurred")]


def seconds(b, key):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b[key] * scale


rows = []  # (target, number text, limit text, passed or None)


def judge(name, value, limit, lower_is_better, fmt):
    if value is None:
        rows.append((name, "no result", fmt(limit), None))
        return
    ok = value <= limit if lower_is_better else value >= limit
    rows.append((name, fmt(value), ("<= " if lower_is_better else ">= ") + fmt(limit), ok))


def main(folder):
    # Text meshes: the 30-character line, per character, same triangles (about 2,805 a character).
    gm = runs(load(folder, "glyphmesh"), "Generate/thirty_characters")
    if gm:
        per_char = statistics.median(seconds(b, "cpu_time") / 30 for b in gm) * 1e3
        triangles = gm[0]["triangles/char"]
        judge("text meshes ms/char (%.0f triangles/char)" % triangles, per_char, 0.45, True, lambda v: "%.3f" % v)
    else:
        judge("text meshes ms/char", None, 0.45, True, lambda v: "%.3f" % v)

    # GIF optimiser: every input at most gifsicle -O2's size, at most twice its time.
    gif = load(folder, "gif")
    for case in range(3):
        cs = runs(gif, "BM_Vexlimize/%d" % case)
        label = cs[0].get("label", str(case)) if cs else str(case)
        size = statistics.median(b["size_ratio"] for b in cs) if cs and "size_ratio" in cs[0] else None
        time = statistics.median(b["time_ratio"] for b in cs) if cs and "time_ratio" in cs[0] else None
        judge("GIF size vs gifsicle -O2, %s" % label, size, 1.0, True, lambda v: "%.4fx" % v)
        judge("GIF time vs gifsicle -O2, %s" % label, time, 2.0, True, lambda v: "%.2fx" % v)

    # Rasteriser kit: speed relative to llvmpipe on one thread, in the same run.
    vq = load(folder, "vq")
    kit, mesa = runs(vq, "BM_KitTorus"), runs(vq, "BM_OsMesaTorus")
    speed = None
    if kit and mesa:
        speed = statistics.median(seconds(b, "real_time") for b in mesa) / statistics.median(
            seconds(b, "real_time") for b in kit)
    judge("rasteriser kit speed vs llvmpipe", speed, 1.0, False, lambda v: "%.2fx" % v)

    start = runs(load(folder, "start"), "BM_SpawnToFirstPaint")
    judge("start, median of 10 (%s)" % (start[0].get("label", "") if start else "-"),
          start[0]["median_s"] if start else None, 1.0, True, lambda v: "%.3f s" % v)

    preview = runs(load(folder, "preview"), "BM_PreviewAfterStyleChange")
    judge("preview after a style change, median of 50", preview[0]["median_ms"] if preview else None, 33.0, True,
          lambda v: "%.1f ms" % v)

    width = max(len(r[0]) for r in rows)
    failed = False
    for name, number, limit, ok in rows:
        verdict = "PASS" if ok else "MISS"
        failed = failed or not ok
        print("%-*s  %12s  (%s)  %s" % (width, name, number, limit, verdict))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/release-bench/bench-results"))
