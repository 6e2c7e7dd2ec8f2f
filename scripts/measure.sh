#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wall time and peak memory of one command: the peak of the summed resident
# memory of the command and all its descendants, sampled every 0.2 s, and the
# largest single process (from /usr/bin/time when it is there, else ps).
#   scripts/measure.sh <command> [arguments...]
# Prints one line to standard error at the end; the command's own output and
# exit status pass through.
set -uo pipefail
if [ $# -eq 0 ]; then
    echo "usage: scripts/measure.sh <command> [arguments...]" >&2
    exit 2
fi
samples=$(mktemp)
trap 'rm -f "$samples"' EXIT
start=$(date +%s.%N)
"$@" &
pid=$!

# The summed resident memory (KiB) of PID and its descendants, and the largest.
tree_rss() {
    ps -e -o pid=,ppid=,rss= | awk -v root="$1" '
        { parent[$1] = $2; rss[$1] = $3 }
        END {
            total = 0; largest = 0
            for (p in rss) {
                q = p
                while (q != root && q in parent && q > 1) q = parent[q]
                if (q == root) { total += rss[p]; if (rss[p] > largest) largest = rss[p] }
            }
            print total, largest
        }'
}
while kill -0 "$pid" 2>/dev/null; do
    tree_rss "$pid" >>"$samples"
    sleep 0.2
done
wait "$pid"
status=$?
end=$(date +%s.%N)
awk -v start="$start" -v end="$end" -v status="$status" '
    { if ($1 > total) total = $1; if ($2 > largest) largest = $2 }
    END { printf "measure: %.1f s wall, peak %.2f GiB in all processes, %.2f GiB in the largest, exit %d\n",
                 end - start, total / 1048576, largest / 1048576, status }' "$samples" >&2
exit "$status"
