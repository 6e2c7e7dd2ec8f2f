#!/usr/bin/env bash
# Draws the speed comparison from vec8_perf's JSON output, and prints its
# markdown table of medians and ratios.
#   scripts/plot-perf.sh PERF_JSON [PNG]     (PNG defaults to docs/perf.png)
# The JSON comes from the perf_json target (cmake --build BUILD --target
# perf_json), which runs vec8_perf with five repetitions and keeps the
# aggregates. Needs jq and gnuplot (Debian: gnuplot-nox).
set -euo pipefail

json=${1:?usage: scripts/plot-perf.sh PERF_JSON [PNG]}
png=${2:-"$(dirname "$0")/../docs/perf.png"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median real time of one benchmark, in its own time unit.
median() {
    jq -r --arg run "$1" '.benchmarks[]
        | select(.run_name == $run and .aggregate_name == "median") | .real_time' "$json"
}

kinds=(inplace copying std_vector std_string memset_limit)
sizes=(1000000 100000000 1000000000)
labels=("10^6" "10^8" "10^9")

# Appending: nanoseconds per byte (the runs report milliseconds).
{
    for i in "${!sizes[@]}"; do
        row=${labels[$i]}
        for kind in "${kinds[@]}"; do
            ms=$(median "append/$kind/${sizes[$i]}/real_time")
            row+=" $(awk -v ms="$ms" -v n="${sizes[$i]}" 'BEGIN { printf "%.4f", ms * 1e6 / n }')"
        done
        echo "$row"
    done
} > "$work/append.dat"

# Removal and clearing: microseconds per operation.
{
    echo "\"erase(0), 500000 B\" $(median erase_front/inplace) $(median erase_front/std_vector)"
    echo "\"clear, 10^6 B\" $(median clear/inplace) $(median clear/std_fill)"
} > "$work/remove.dat"

host=$(jq -r '.context.host_name' "$json")
reps=$(jq -r '[.benchmarks[].repetitions] | max' "$json")
when=$(jq -r '.context.date' "$json")

gnuplot <<EOF
set terminal pngcairo size 1200,520 font "sans,11"
set output "$png"
set multiplot layout 1,2 title "vec8 against the standard containers (medians of $reps repetitions; $host, $when)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set grid ytics
set key below
set yrange [0:*]

set title "Appending N bytes to a new vector, release included"
set ylabel "nanoseconds per byte"
set xlabel "N"
set xrange [-0.6:2.6]
plot "$work/append.dat" using 2:xtic(1) title "vec8 in-place", \
     "" using 3 title "vec8 copying", \
     "" using 4 title "std::vector<int8\\\\_t>", \
     "" using 5 title "std::string", \
     "" using 6 title "memset (write limit)"

set title "Removal at the front and clearing"
set ylabel "microseconds per operation"
set xlabel ""
set xrange [-0.6:1.6]
plot "$work/remove.dat" using 2:xtic(1) title "vec8 in-place", \
     "" using 3 title "std::vector (erase(begin()) / std::fill)"
unset multiplot
EOF

# The table: medians to three figures, and each vec8 figure as a ratio of its
# counterparts.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
fig() {
    awk -v x="$1" 'BEGIN {
        if (x >= 100) printf "%.0f", x; else if (x >= 10) printf "%.1f", x;
        else if (x >= 1) printf "%.2f", x; else printf "%.3f", x }'
}
echo "| N | in-place | copying | std::vector | std::string | memset limit | in-place / vector | in-place / limit | copying / vector |"
echo "|---|---|---|---|---|---|---|---|---|"
for i in "${!sizes[@]}"; do
    declare -A t=()
    for kind in "${kinds[@]}"; do
        t[$kind]=$(median "append/$kind/${sizes[$i]}/real_time")
    done
    printf '| %s | %s ms | %s ms | %s ms | %s ms | %s ms | %s | %s | %s |\n' "${labels[$i]}" \
        "$(fig "${t[inplace]}")" "$(fig "${t[copying]}")" "$(fig "${t[std_vector]}")" \
        "$(fig "${t[std_string]}")" "$(fig "${t[memset_limit]}")" \
        "$(ratio "${t[inplace]}" "${t[std_vector]}")" "$(ratio "${t[inplace]}" "${t[memset_limit]}")" \
        "$(ratio "${t[copying]}" "${t[std_vector]}")"
done
echo
echo "| operation | vec8 in-place | std | vec8 / std |"
echo "|---|---|---|---|"
e=$(median erase_front/inplace); ev=$(median erase_front/std_vector)
c=$(median clear/inplace); cf=$(median clear/std_fill)
echo "| erase at index 0, 500000 bytes | $(fig "$e") us | $(fig "$ev") us (vector::erase(begin())) | $(ratio "$e" "$ev") |"
echo "| clear, 10^6 bytes | $(fig "$c") us | $(fig "$cf") us (std::fill) | $(ratio "$c" "$cf") |"
