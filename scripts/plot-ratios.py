#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Draws the README's picture, vec8's time over std::vector's against the size,
# from the tables of the performance page: the in-place free functions' byte
# appends ("Appending one byte at a time") and the drop-in's push_back and
# copy ("Against std::vector<uint8_t>"), one line per compiler. Run it by hand
# after the tables change; it needs matplotlib (Debian: python3-matplotlib).
#   scripts/plot-ratios.py [docs/perf.md [docs/speed.png]]
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SIZES = {"16": 16, "256": 256, "4 KiB": 4096, "64 KiB": 65536, "1 MiB": 1 << 20,
         "10 MiB": 10 << 20, "10^8": 10**8, "10^9": 10**9}

# (label, the row's leading cells, colour, line style)
SERIES = [
    ("free functions, in place, append (g++)", ["in-place, g++ 12"], "C0", "-"),
    ("free functions, in place, append (clang)", ["in-place, clang++ 14"], "C0", "--"),
    ("drop-in, push_back (g++)", ["push_back", "g++ 12"], "C1", "-"),
    ("drop-in, push_back (clang)", ["push_back", "clang 14"], "C1", "--"),
    ("drop-in, copy (g++)", ["copy", "g++ 12"], "C2", "-"),
    ("drop-in, copy (clang)", ["copy", "clang 14"], "C2", "--"),
]


def cells(line):
    return [c.strip().strip("*").strip() for c in line.strip().strip("|").split("|")]


def tables(text):
    """Yields (header, row) for every row of every table of the page."""
    lines = text.splitlines()
    header = None
    for i, line in enumerate(lines):
        if not line.startswith("|"):
            header = None
            continue
        if header is None:
            if i + 1 < len(lines) and re.match(r"^\|(\s*:?-+:?\s*\|)+\s*$", lines[i + 1]):
                header = cells(line)
            continue
        if not re.match(r"^\|(\s*:?-+:?\s*\|)+\s*$", line):
            yield header, cells(line)


def series(text, lead):
    for header, row in tables(text):
        if row[: len(lead)] != lead:
            continue
        points = []
        for name, value in zip(header, row):
            number = re.match(r"^[0-9.]+", value)
            if name in SIZES and number:
                points.append((SIZES[name], float(number.group(0))))
        if points:
            return points
    raise SystemExit(f"no table row starts with {' | '.join(lead)}")


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else "docs/perf.md"
    png = sys.argv[2] if len(sys.argv) > 2 else "docs/speed.png"
    with open(page, encoding="utf-8") as f:
        text = f.read()
    fig, ax = plt.subplots(figsize=(8, 5), dpi=100)
    ax.axhline(1.0, color="black", linewidth=1)
    ax.text(17, 1.04, "std::vector", fontsize=9)
    for label, lead, colour, style in SERIES:
        xs, ys = zip(*series(text, lead))
        ax.plot(xs, ys, style, color=colour, marker="o", markersize=4, label=label)
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xticks(list(SIZES.values()), [re.sub(r"10\^(\d+)", r"$10^{\1}$", k) for k in SIZES])
    ax.set_yticks([0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5],
                  ["0.2", "0.3", "0.5", "0.7", "1", "1.5", "2", "3", "5"])
    ax.minorticks_off()
    ax.set_xlabel("bytes")
    ax.set_ylabel("vec8 time / std::vector time")
    ax.set_title("vec8 against std::vector<uint8_t>, below 1: vec8 faster (medians; g++ solid, clang dashed)",
                 fontsize=10)
    ax.grid(True, which="major", alpha=0.3)
    ax.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.15), ncol=3, frameon=False)
    fig.tight_layout()
    fig.savefig(png)


if __name__ == "__main__":
    main()
