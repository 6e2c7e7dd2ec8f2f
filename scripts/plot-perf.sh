#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the speed comparison from vec8_perf's JSON output, and prints its
# markdown tables of medians and ratios: the appends, removal and clearing
# (with the chart), and the bulk operations. Each part is printed when the
# JSON holds its runs, so a run of vec8_perf --benchmark_filter=bulk gives the
# bulk tables alone, without the chart.
#   scripts/plot-perf.sh PERF_JSON [PNG]     (PNG defaults to docs/perf.png)
#   scripts/plot-perf.sh --sweep GCC_JSON CLANG_JSON [PNG]
#                                            (PNG defaults to docs/perf-sweep.png)
#   scripts/plot-perf.sh --bulk GCC_JSON CLANG_JSON [PNG]
#                                            (PNG defaults to docs/perf-bulk.png)
# The second form draws the size sweep of two runs, one built with g++ and one
# with clang++: nanoseconds per appended byte against N, both scales
# logarithmic, one line per container and compiler; and prints each run's
# sweep table. The third draws the bulk appends of two such runs (vec8_perf
# --benchmark_filter=bulk) the same way: one append of N bytes, N bytes in
# 4096-byte chunks, and the memcpy limit; the first form prints their tables.
# The JSON comes from the perf_json target (cmake --build BUILD --target
# perf_json), which runs vec8_perf with five repetitions and keeps the
# aggregates. Needs jq, and gnuplot (Debian: gnuplot-nox) for the charts.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every N of the append benchmarks, and how the tables write it.
sizes=(16 256 4096 65536 1048576 10485760 100000000 1000000000)
labels=("16" "256" "4 KiB" "64 KiB" "1 MiB" "10 MiB" "10^8" "10^9")
kinds=(inplace copying std_vector std_string memset_limit)

# Median real time of the benchmark $2 in the run $1, in its own time unit.
median_of() {
    jq -r --arg run "$2" '.benchmarks[]
        | select(.run_name == $run and .aggregate_name == "median") | .real_time' "$1"
}

sweep_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Nanoseconds, as the append benchmarks report them, in a readable unit.
duration() {
    awk -v ns="$1" 'BEGIN {
        if (ns >= 1e6) { x = ns / 1e6; u = "ms" } else if (ns >= 1e3) { x = ns / 1e3; u = "us" }
        else { x = ns; u = "ns" }
        if (x >= 100) printf "%.0f %s", x, u; else if (x >= 10) printf "%.1f %s", x, u;
        else printf "%.2f %s", x, u }'
}

# Nanoseconds per byte of the append benchmarks of run $1 at the sizes whose
# indexes follow, one line per size: the label or N (per $2: label or n),
# then one column per kind.
per_byte() {
    local json=$1 first=$2 i kind ns row
    shift 2
    for i in "$@"; do
        if [[ $first == label ]]; then row="\"${labels[$i]}\""; else row=${sizes[$i]}; fi
        for kind in "${kinds[@]}"; do
            ns=$(median_of "$json" "append/$kind/${sizes[$i]}/real_time")
            row+=" $(awk -v ns="$ns" -v n="${sizes[$i]}" 'BEGIN { printf "%.5f", ns / n }')"
        done
        echo "$row"
    done
}

# The sweep table of run $1: medians, and each edition against std::vector.
sweep_table() {
    echo "| N | in-place | copying | std::vector | std::string | memset limit | in-place / vector | copying / vector |"
    echo "|---|---|---|---|---|---|---|---|"
    local i kind
    for i in "${!sizes[@]}"; do
        declare -A t=()
        for kind in "${kinds[@]}"; do
            t[$kind]=$(median_of "$1" "append/$kind/${sizes[$i]}/real_time")
        done
        printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "${labels[$i]}" \
            "$(duration "${t[inplace]}")" "$(duration "${t[copying]}")" \
            "$(duration "${t[std_vector]}")" "$(duration "${t[std_string]}")" \
            "$(duration "${t[memset_limit]}")" \
            "$(sweep_ratio "${t[inplace]}" "${t[std_vector]}")" "$(sweep_ratio "${t[copying]}" "${t[std_vector]}")"
    done
}

if [[ ${1:-} == --bulk ]]; then
    usage="usage: scripts/plot-perf.sh --bulk GCC_JSON CLANG_JSON [PNG]"
    gcc_json=${2:?$usage}
    clang_json=${3:?$usage}
    png=${4:-"$(dirname "$0")/../docs/perf-bulk.png"}
    bulk_kinds=(inplace_one copying_one inplace_chunks copying_chunks std_vector_chunks memcpy_limit)
    # Nanoseconds per byte (the bulk runs report milliseconds), one line per N.
    bulk_per_byte() {
        local n kind ms row
        for n in 10000 100000 1000000 10000000 100000000 1000000000; do
            row=$n
            for kind in "${bulk_kinds[@]}"; do
                ms=$(median_of "$1" "bulk/$kind/$n/real_time")
                row+=" $(awk -v ms="$ms" -v n="$n" 'BEGIN { printf "%.5f", ms * 1e6 / n }')"
            done
            echo "$row"
        done
    }
    bulk_per_byte "$gcc_json" > "$work/gcc.dat"
    bulk_per_byte "$clang_json" > "$work/clang.dat"
    reps=$(jq -r '[.benchmarks[].repetitions] | max' "$gcc_json")
    gnuplot <<EOF
set terminal pngcairo size 1100,640 font "sans,11"
set output "$png"
set title "Appending N bytes from a buffer to a new vector, release included\n(medians of $reps repetitions; solid: g++, dashed: clang++)"
set logscale xy
set xlabel "N (bytes)"
set ylabel "nanoseconds per byte"
set grid xtics ytics mytics
set key outside right top
set xtics ("10^4" 1e4, "10^5" 1e5, "10^6" 1e6, "10^7" 1e7, "10^8" 1e8, "10^9" 1e9)
set style line 1 lc rgb "#1f77b4" lw 2 pt 7
set style line 2 lc rgb "#ff7f0e" lw 2 pt 5
set style line 3 lc rgb "#9467bd" lw 2 pt 9
set style line 4 lc rgb "#8c564b" lw 2 pt 11
set style line 5 lc rgb "#2ca02c" lw 2 pt 13
set style line 6 lc rgb "#7f7f7f" lw 2 pt 15
plot "$work/gcc.dat" using 1:2 with linespoints ls 1 title "in-place, one append, g++", \
     "" using 1:3 with linespoints ls 2 title "copying, one append, g++", \
     "" using 1:4 with linespoints ls 3 title "in-place, 4 KiB chunks, g++", \
     "" using 1:5 with linespoints ls 4 title "copying, 4 KiB chunks, g++", \
     "" using 1:6 with linespoints ls 5 title "std::vector insert, 4 KiB chunks, g++", \
     "" using 1:7 with linespoints ls 6 title "memcpy limit, g++", \
     "$work/clang.dat" using 1:2 with linespoints ls 1 dt 2 title "in-place, one append, clang++", \
     "" using 1:3 with linespoints ls 2 dt 2 title "copying, one append, clang++", \
     "" using 1:4 with linespoints ls 3 dt 2 title "in-place, 4 KiB chunks, clang++", \
     "" using 1:5 with linespoints ls 4 dt 2 title "copying, 4 KiB chunks, clang++", \
     "" using 1:6 with linespoints ls 5 dt 2 title "std::vector insert, 4 KiB chunks, clang++", \
     "" using 1:7 with linespoints ls 6 dt 2 title "memcpy limit, clang++"
EOF
    exit 0
fi

if [[ ${1:-} == --sweep ]]; then
    usage="usage: scripts/plot-perf.sh --sweep GCC_JSON CLANG_JSON [PNG]"
    gcc_json=${2:?$usage}
    clang_json=${3:?$usage}
    png=${4:-"$(dirname "$0")/../docs/perf-sweep.png"}
    per_byte "$gcc_json" n "${!sizes[@]}" > "$work/gcc.dat"
    per_byte "$clang_json" n "${!sizes[@]}" > "$work/clang.dat"
    reps=$(jq -r '[.benchmarks[].repetitions] | max' "$gcc_json")
    host=$(jq -r '.context.host_name' "$gcc_json")
    gnuplot <<EOF
set terminal pngcairo size 1100,640 font "sans,11"
set output "$png"
set title "Appending N bytes one at a time to a new vector, release included\n(medians of $reps repetitions; $host; solid: g++, dashed: clang++)"
set logscale xy
set xlabel "N (bytes)"
set ylabel "nanoseconds per byte"
set grid xtics ytics mytics
set key outside right top
set xtics ("16" 16, "256" 256, "4 KiB" 4096, "64 KiB" 65536, "1 MiB" 1048576, "10 MiB" 10485760, "10^8" 1e8, "10^9" 1e9)
set style line 1 lc rgb "#1f77b4" lw 2 pt 7
set style line 2 lc rgb "#ff7f0e" lw 2 pt 5
set style line 3 lc rgb "#2ca02c" lw 2 pt 9
set style line 4 lc rgb "#d62728" lw 2 pt 11
set style line 5 lc rgb "#7f7f7f" lw 2 pt 13
plot "$work/gcc.dat" using 1:2 with linespoints ls 1 title "vec8 in-place, g++", \
     "" using 1:3 with linespoints ls 2 title "vec8 copying, g++", \
     "" using 1:4 with linespoints ls 3 title "std::vector<int8\\\\_t>, g++", \
     "" using 1:5 with linespoints ls 4 title "std::string, g++", \
     "" using 1:6 with linespoints ls 5 title "memset limit, g++", \
     "$work/clang.dat" using 1:2 with linespoints ls 1 dt 2 title "vec8 in-place, clang++", \
     "" using 1:3 with linespoints ls 2 dt 2 title "vec8 copying, clang++", \
     "" using 1:4 with linespoints ls 3 dt 2 title "std::vector<int8\\\\_t>, clang++", \
     "" using 1:5 with linespoints ls 4 dt 2 title "std::string, clang++", \
     "" using 1:6 with linespoints ls 5 dt 2 title "memset limit, clang++"
EOF
    echo "g++ ($gcc_json):"
    echo
    sweep_table "$gcc_json"
    echo
    echo "clang++ ($clang_json):"
    echo
    sweep_table "$clang_json"
    exit 0
fi

json=${1:?usage: scripts/plot-perf.sh PERF_JSON [PNG]}
png=${2:-"$(dirname "$0")/../docs/perf.png"}

# Median real time of one benchmark, in its own time unit.
median() {
    jq -r --arg run "$1" '.benchmarks[]
        | select(.run_name == $run and .aggregate_name == "median") | .real_time' "$json"
}

# True when the JSON holds the median of that run.
has() {
    [[ -n $(median "$1") ]]
}

# Medians to three figures, and ratios to two decimals.
# A ratio is "-" when one of its runs is missing from the JSON.
ratio() {
    if [[ -z $1 || -z $2 ]]; then
        echo -
    else
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
    fi
}
fig() {
    awk -v x="$1" 'BEGIN {
        if (x >= 100) printf "%.0f", x; else if (x >= 10) printf "%.1f", x;
        else if (x >= 1) printf "%.2f", x; else printf "%.3f", x }'
}

printed=0
if has "append/inplace/1048576/real_time"; then
printed=1

# Appending, at 1 MiB, 10^8 and 10^9: nanoseconds per byte.
per_byte "$json" label 4 6 7 > "$work/append.dat"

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

# The tables: medians, and each vec8 figure as a ratio of its counterparts.
sweep_table "$json"
echo
echo "| operation | vec8 in-place | std | vec8 / std |"
echo "|---|---|---|---|"
e=$(median erase_front/inplace); ev=$(median erase_front/std_vector)
c=$(median clear/inplace); cf=$(median clear/std_fill)
echo "| erase at index 0, 500000 bytes | $(fig "$e") us | $(fig "$ev") us (vector::erase(begin())) | $(ratio "$e" "$ev") |"
echo "| clear, 10^6 bytes | $(fig "$c") us | $(fig "$cf") us (std::fill) | $(ratio "$c" "$cf") |"

fi

# ---- The bulk operations ------------------------------------------------------

bulk_sizes=(10000 100000 1000000 10000000 100000000 1000000000)
bulk_labels=("10^4" "10^5" "10^6" "10^7" "10^8" "10^9")
reserve_sizes=(1000000 100000000 1000000000)
reserve_labels=("10^6" "10^8" "10^9")

# Three significant figures, also below a microsecond.
sig() {
    if awk -v x="$1" 'BEGIN { exit !(x < 1) }'; then
        awk -v x="$1" 'BEGIN { printf "%.3g", x }'
    else
        fig "$1"
    fi
}

# Median of bulk/KIND/N, in milliseconds; empty when it did not run.
bulk() {
    median "bulk/$1/$2/real_time"
}

# The worst (largest) of the ratios on standard input, "-" for none.
worst() {
    awk 'BEGIN { w = "" } $1 != "-" { if (w == "" || $1 + 0 > w + 0) w = $1 }
        END { print (w == "" ? "-" : w) }'
}

# The ratios each goal covers, per edition: *_i in-place, *_c copying.
one_limit_i=() one_limit_c=() chunks_limit_i=() chunks_limit_c=()
chunks_vector_i=() chunks_vector_c=() reserve_vector_i=() reserve_vector_c=()

# "met" or "not met": the worst ratio against its bound.
verdict() {
    if [[ $1 == - ]]; then
        echo "not run"
    else
        awk -v w="$1" -v b="$2" 'BEGIN { print (w <= b ? "met" : "not met") }'
    fi
}

if has "bulk/memcpy_limit/1000000/real_time"; then
    ((printed)) && echo
    printed=1
    echo "| N | in-place one | copying one | in-place chunks | copying chunks | std::vector chunks | memcpy limit | chunked memcpy | in-place one / limit | copying one / limit | in-place chunks / limit | copying chunks / limit | in-place chunks / chunked memcpy | in-place chunks / vector | copying chunks / vector |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    for i in "${!bulk_sizes[@]}"; do
        n=${bulk_sizes[$i]}
        has "bulk/memcpy_limit/$n/real_time" || continue
        declare -A b=()
        for kind in inplace_one copying_one inplace_chunks copying_chunks std_vector_chunks \
            memcpy_limit memcpy_chunks; do
            b[$kind]=$(bulk "$kind" "$n")
        done
        row="| ${bulk_labels[$i]}"
        for kind in inplace_one copying_one inplace_chunks copying_chunks std_vector_chunks \
            memcpy_limit memcpy_chunks; do
            # A filtered run may leave some kinds out.
            if [[ -n ${b[$kind]} ]]; then row+=" | $(sig "${b[$kind]}") ms"; else row+=" | -"; fi
        done
        r=()
        for kind in inplace_one copying_one inplace_chunks copying_chunks; do
            r+=("$(ratio "${b[$kind]}" "${b[memcpy_limit]}")")
        done
        r+=("$(ratio "${b[inplace_chunks]}" "${b[memcpy_chunks]}")")
        r+=("$(ratio "${b[inplace_chunks]}" "${b[std_vector_chunks]}")")
        r+=("$(ratio "${b[copying_chunks]}" "${b[std_vector_chunks]}")")
        echo "$row | ${r[0]} | ${r[1]} | ${r[2]} | ${r[3]} | ${r[4]} | ${r[5]} | ${r[6]} |"
        if ((n >= 1000000)); then
            one_limit_i+=("${r[0]}") one_limit_c+=("${r[1]}")
            chunks_limit_i+=("${r[2]}") chunks_limit_c+=("${r[3]}")
        fi
        if ((n == 1000000000)); then
            chunks_vector_i+=("${r[5]}") chunks_vector_c+=("${r[6]}")
        fi
    done
fi

if has "bulk/reserve_std_vector/1000000/real_time"; then
    ((printed)) && echo
    printed=1
    echo "| N | reserve + add_back in-place | reserve + add_back copying | reserve + push_back std::vector | in-place / vector | copying / vector |"
    echo "|---|---|---|---|---|---|"
    for i in "${!reserve_sizes[@]}"; do
        n=${reserve_sizes[$i]}
        has "bulk/reserve_std_vector/$n/real_time" || continue
        ri=$(bulk reserve_inplace "$n") rc=$(bulk reserve_copying "$n")
        rv=$(bulk reserve_std_vector "$n")
        a=$(ratio "$ri" "$rv") c=$(ratio "$rc" "$rv")
        echo "| ${reserve_labels[$i]} | $(sig "$ri") ms | $(sig "$rc") ms | $(sig "$rv") ms | $a | $c |"
        reserve_vector_i+=("$a") reserve_vector_c+=("$c")
    done
fi

# The goals: for each edition the worst ratio over the sizes a goal covers.
goal() {
    local bound=$1 text=$2 name=$3
    local -n in_place=${name}_i copying=${name}_c
    local wi=- wc=-
    ((${#in_place[@]})) && wi=$(printf '%s\n' "${in_place[@]}" | worst)
    ((${#copying[@]})) && wc=$(printf '%s\n' "${copying[@]}" | worst)
    echo "| $text | $wi | $(verdict "$wi" "$bound") | $wc | $(verdict "$wc" "$bound") |"
}
if ((${#one_limit_i[@]})); then
    echo
    echo "| goal | in-place (worst) | | copying (worst) | |"
    echo "|---|---|---|---|---|"
    goal 1.15 "one append, N >= 10^6: at most 1.15 x the memcpy limit" one_limit
    goal 1.3 "4096-byte chunks, N >= 10^6: at most 1.3 x the memcpy limit" chunks_limit
    goal 0.5 "4096-byte chunks, N = 10^9: at most 0.5 x std::vector" chunks_vector
    if ((${#reserve_vector_i[@]})); then
        goal 1 "reserve + add_back: no slower than reserve + push_back" reserve_vector
    fi
fi
