#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times large operations cold and warm, one fresh process per measurement, and
prints Markdown tables of the medians and their ratios to std::vector.

    perf/cold.py [--reps N] [--pause S] [--runs R] [--sizes N,...] [--ops OP,...]
                 [--policies P,...] [--out FILE] BUILD ...

Each BUILD is a build folder holding perf/vec8_cold_perf (one per compiler:
build/ci-gcc build/ci-clang). For every repetition, size, operation and build,
the std::vector form and the vec8 form under each huge-page policy
(VEC8_HUGE_PAGES=auto, on, off; default all three) run one after the other,
each in a new process, with a pause of S seconds (default 3) before each:
long enough for the memory the run before released to be handed back to the
host of a virtual machine, so that every process starts as a program on an
idle machine does.

Cold is the operation's first run in its process: the first large block the
process faults in. Warm, with --runs R > 1, is the median of the last R // 2
of the R runs in the same process, each after the release of the one before
(the first half leaves the automatic policy the releases it waits for).

Sizes default to 10 MiB, 10^8 and 10^9 bytes; operations to push_back,
insert, resize, copy and add_back (perf/cold_perf.cpp says what each does).
--out FILE keeps every process's output line. Builds nothing; needs Python 3.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

OPERATIONS = ["push_back", "insert", "resize", "copy", "add_back"]
SIZES = [10 << 20, 100_000_000, 1_000_000_000]
POLICIES = ["auto", "on", "off"]


def size_name(n):
    return {10 << 20: "10 MiB", 100_000_000: "10^8", 1_000_000_000: "10^9"}.get(n, str(n))


def run(binary, operation, kind, n, runs, policy):
    env = dict(os.environ)
    env.pop("VEC8_HUGE_PAGES", None)
    if policy is not None:
        env["VEC8_HUGE_PAGES"] = policy
    out = subprocess.run([binary, operation, kind, str(n), str(runs)], env=env, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return out.strip(), [int(t) for t in out.split()[3:]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--sizes", default=",".join(map(str, SIZES)))
    parser.add_argument("--ops", default=",".join(OPERATIONS))
    parser.add_argument("--policies", default=",".join(POLICIES))
    parser.add_argument("--out")
    args = parser.parse_args()
    args.sizes = [int(n) for n in args.sizes.split(",")]
    args.ops = args.ops.split(",")
    args.policies = args.policies.split(",")
    for value, known in ((args.ops, OPERATIONS), (args.policies, POLICIES)):
        if not set(value) <= set(known):
            parser.error(f"choose from {','.join(known)}")

    kinds = [("std", None)] + [("vec8", p) for p in args.policies]
    cold = {}
    warm = {}
    log = open(args.out, "w", encoding="utf-8") if args.out else None
    for rep in range(args.reps):
        for n in args.sizes:
            for operation in args.ops:
                for build in args.builds:
                    binary = os.path.join(build, "perf", "vec8_cold_perf")
                    for kind, policy in kinds:
                        time.sleep(args.pause)
                        line, times = run(binary, operation, kind, n, args.runs, policy)
                        key = (build, operation, n, kind, policy)
                        cold.setdefault(key, []).append(times[0])
                        if args.runs > 1:
                            warm.setdefault(key, []).extend(times[args.runs - args.runs // 2:])
                        if log:
                            print(f"{build} {policy or '-'} {line}", file=log, flush=True)
        print(f"repetition {rep + 1} of {args.reps} done", file=sys.stderr)

    def ms(us):
        return f"{us / 1000:.2f}" if us < 10_000 else f"{us / 1000:.1f}"

    def table(title, samples):
        print(f"\n{title}: medians in ms, vec8 / std::vector under each policy\n")
        header = "| build | operation | size | std | " + " | ".join(
            f"vec8 {p}" for p in args.policies) + " | " + " | ".join(
            f"{p} / std" for p in args.policies) + " |"
        print(header)
        print("|" + "---|" * (header.count("|") - 1))
        for build in args.builds:
            for operation in args.ops:
                for n in args.sizes:
                    base = statistics.median(samples[(build, operation, n, "std", None)])
                    medians = [statistics.median(samples[(build, operation, n, "vec8", p)])
                               for p in args.policies]
                    print(f"| {os.path.basename(os.path.normpath(build))} | {operation} | "
                          f"{size_name(n)} | {ms(base)} | "
                          + " | ".join(ms(m) for m in medians) + " | "
                          + " | ".join(f"{m / base:.2f}" for m in medians) + " |")

    table(f"Cold ({args.reps} processes each, {args.pause:g} s pause)", cold)
    if args.runs > 1:
        table(f"Warm (the last {args.runs // 2} of {args.runs} runs in each process)", warm)
    return 0


if __name__ == "__main__":
    sys.exit(main())
