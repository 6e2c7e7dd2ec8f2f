#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs each benchmark against its std::vector companion and prints a Markdown
table of the medians and their ratios.

    scripts/compare-std.py [--runs N] [--pause S] [--build DIR] [--against DIR] [PROGRAM ...]

Each program (skarrow, plinnet, mordask, gaverin by default) and its companion
(programs/benchmarks/std/<program>_std) run as pairs, one after the other, A B A B ..., N
pairs (default 5); never two at once, since skarrow alone holds over 6 GiB.
For each run the wall time is taken around the process and the user time,
system time, peak resident size and minor page faults are the kernel's
accounting of the finished child (wait4). The table shows the medians of A and
B and A / B. A is the program; B is its companion, or with --against DIR the
same program from another build (to compare two builds of the library).

--pause S waits S seconds before every run (default 0). On a virtual machine
whose balloon device hands free memory back to the host, memory freed by the
run before is still backed for a fraction of a second and much cheaper to
fault as huge pages; a pause of a few seconds makes every run start as on an
idle machine.

Builds nothing: configure and build first (cmake --preset release &&
cmake --build build/release). Needs only Python 3 (Debian: python3).
"""

import argparse
import os
import statistics
import subprocess
import sys
import time


def benchmarks():
    """The programs of the benchmarks folder, in the order of programs/programs.list."""
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs", "programs.list")
    with open(listed, encoding="utf-8") as lines:
        entries = [line.split() for line in lines if line[:1].isalpha()]
    return [name for folder, name in entries if folder == "benchmarks"]


PROGRAMS = benchmarks()


def measure(path):
    """Runs `path` once, its output discarded; returns its figures."""
    start = time.monotonic()
    child = subprocess.Popen([path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    return {
        "status": os.waitstatus_to_exitcode(status),
        "wall": wall,
        "user": usage.ru_utime,
        "sys": usage.ru_stime,
        "rss": usage.ru_maxrss / 1024.0,  # kilobytes to MiB
        "faults": usage.ru_minflt,
    }


def ratio(a, b):
    return a / b if b > 0 else float("inf")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("programs", nargs="*", default=PROGRAMS, metavar="PROGRAM")
    parser.add_argument("--runs", type=int, default=5, help="pairs of runs (default 5)")
    parser.add_argument("--pause", type=float, default=0.0, help="seconds to wait before each run (default 0)")
    parser.add_argument("--build", default="build/release", help="build folder (default build/release)")
    parser.add_argument("--against", metavar="DIR", help="B is the program of this build, not the companion")
    args = parser.parse_args()

    rows = []
    for name in args.programs:
        a = os.path.join(args.build, "programs", "benchmarks", name)
        b = (os.path.join(args.against, "programs", "benchmarks", name) if args.against
             else os.path.join(args.build, "programs", "benchmarks", "std", name + "_std"))
        for path in (a, b):
            if not os.access(path, os.X_OK):
                sys.exit(f"{path}: not built (cmake --build {args.build})")
        runs = {a: [], b: []}
        for i in range(args.runs):
            for path in (a, b):
                time.sleep(args.pause)
                runs[path].append(measure(path))
                print(f"{name} pair {i + 1}/{args.runs}: {path} {runs[path][-1]['wall']:.2f} s",
                      file=sys.stderr)
        med = {path: {key: statistics.median(r[key] for r in runs[path])
                      for key in ("wall", "user", "sys", "rss", "faults")} for path in (a, b)}
        statuses = {path: sorted({r["status"] for r in runs[path]}) for path in (a, b)}
        rows.append((name, med[a], med[b], statuses[a], statuses[b]))

    b_name = "B (" + args.against + ")" if args.against else "std::vector"
    pause = f", {args.pause:g} s before each run" if args.pause else ""
    print(f"A = vec8 program ({args.build}), B = {b_name}; medians of {args.runs} paired runs{pause}")
    print()
    print("| program | wall A / B (s) | wall A/B | user A / B (s) | user A/B "
          "| system A / B (s) | peak RSS A / B (MiB) | minor faults A / B |")
    print("|---|---|---|---|---|---|---|---|")
    for name, ma, mb, sa, sb in rows:
        print(f"| {name} | {ma['wall']:.2f} / {mb['wall']:.2f} | {ratio(ma['wall'], mb['wall']):.2f} "
              f"| {ma['user']:.2f} / {mb['user']:.2f} | {ratio(ma['user'], mb['user']):.2f} "
              f"| {ma['sys']:.2f} / {mb['sys']:.2f} | {ma['rss']:.0f} / {mb['rss']:.0f} "
              f"| {ma['faults']:.0f} / {mb['faults']:.0f} |")
    odd = [(name, sa, sb) for name, _, _, sa, sb in rows if sa != [0] or sb != [0]]
    for name, sa, sb in odd:
        print(f"\nnote: {name} exit status A {sa}, B {sb}")


if __name__ == "__main__":
    main()
