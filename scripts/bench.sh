#!/usr/bin/env bash
# Builds the benchmark program (Release) and runs it: the libraries, audio files and peak
# files it measures are generated in a temporary folder and deleted again. Prints Google
# Benchmark's own report, then one table of every figure beside its baseline from the same
# run and their ratio.
#
#   scripts/bench.sh                 every benchmark (about an hour on a loaded machine)
#   scripts/bench.sh scale           the library-scale cases only (searches, counts, message
#                                    thread, editor and program at 250,000 files)
#   scripts/bench.sh REGEX           the benchmarks whose names match REGEX
#   scripts/bench.sh --benchmark_... arguments for the program itself
#
# The program runs without a display, with its home folder pointed at an empty scratch folder
# (besides the scratch data folders it makes itself); the run fails when anything of the
# program's own was written there, that is into what would have been the user's folders.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

args=()
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    case "$1" in
        scale) args+=("--benchmark_filter=searchAgainstSqlite/[a-zA-Z]+/(1000|100000|250000)/|tagCounts|selection|restartWhileSearching|messageThreadDrains|editor|resultSetMemory|programStart") ;;
        *) args+=("--benchmark_filter=$1") ;;
    esac
    shift
fi
args+=("$@")

BUILD_DIR="$build" BUILD_TARGET=kestrelo_bench "$here/scripts/build.sh" -DKESTRELO_BUILD_BENCH=ON >&2

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir "$out/home"

# No display: the benchmarks paint into images. (Without DISPLAY, JUCE would connect to ":0",
# which may be another program's server that comes and goes; this one names none there is.)
started=$(date +%s)
env HOME="$out/home" XDG_CONFIG_HOME= XDG_DATA_HOME= MORV_USER_DATA_DIR= MORV_COMMON_DATA_DIR= DISPLAY=:65535 \
    "$build/bench/kestrelo_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json ${args[@]+"${args[@]}"}
echo "Ran in $(( $(date +%s) - started )) s; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ -n "$(find "$out/home" -path '*Morv*' -print -quit)" ]; then
    echo "ERROR: the benchmarks wrote into the user's folders:" >&2
    find "$out/home" -path '*Morv*' >&2
    exit 1
fi

# The JSON report has one "key": value pair per line; each benchmark is one object.
awk '
    function flush() {
        if (name == "") return
        fig = ""; base = ""; ratio = ""
        if ("search_ms" in v) {
            fig = sprintf ("%.3f ms (%.3f ms on the CPU)", v["search_ms"], v["search_cpu_ms"]); base = sprintf ("%.3f ms (SQLite alone, kept statement; %.3f ms on the CPU)", v["sqlite_ms"], v["sqlite_cpu_ms"]); ratio = v["search_ms"] / v["sqlite_ms"]
        } else if ("count_ms" in v && "best_ms" in v) {
            fig = sprintf ("%.3f ms", v["count_ms"]); base = sprintf ("%.3f ms (SQLite: count query %.3f ms, GROUP BY over the tag index %.3f ms)", v["best_ms"], v["query_ms"], v["group_by_ms"]); ratio = v["count_ms"] / v["best_ms"]
        } else if ("count_ms" in v) {
            fig = sprintf ("%.3f ms", v["count_ms"]); base = sprintf ("%.3f ms (the count query in SQLite)", v["query_ms"]); ratio = v["count_ms"] / v["query_ms"]
        } else if ("model_add_ms" in v) {
            printf "| %s (whole add) | %.1f ms, %.0f files/s | %.1f ms (walking the tree) | %.3f | %s |\n", name, v["model_add_ms"], v["files_per_s"], v["walk_ms"], v["model_add_ms"] / v["walk_ms"], "-"
            fig = sprintf ("%.1f ms (database part)", v["db_ms"]); base = sprintf ("%.1f ms (walking the tree and opening each reader)", v["walk_readers_ms"]); ratio = v["db_ms"] / v["walk_readers_ms"]
        } else if ("overview_ms" in v) {
            fig = sprintf ("%.3f ms", v["overview_ms"]); base = sprintf ("%.3f ms (plain decode)", v["decode_ms"]); ratio = v["ratio"]
        } else if ("node_pct" in v) {
            fig = sprintf ("%.3f %% of a block", v["node_pct"]); base = sprintf ("%.3f %% (the player alone)", v["player_pct"]); ratio = v["node_pct"] / v["player_pct"]
        } else if ("budget_pct" in v) {
            fig = sprintf ("%.3f %% of a block", v["budget_pct"]); base = "100 % (the block in real time)"; ratio = v["budget_pct"] / 100
        } else if ("batch_ms" in v) {
            fig = sprintf ("%.1f ms (one batch)", v["batch_ms"]); base = sprintf ("%.1f ms (one query per row)", v["per_row_ms"]); ratio = v["batch_ms"] / v["per_row_ms"]
        } else if ("index_ms" in v) {
            fig = sprintf ("%.3f ms (with the tag index)", v["index_ms"]); base = sprintf ("%.3f ms (without it)", v["no_index_ms"]); ratio = v["index_ms"] / v["no_index_ms"]
        } else if ("ours_us" in v) {
            fig = sprintf ("%.2f us per block", v["ours_us"]); base = sprintf ("%.2f us (juce::dsp::Oversampling, float; %.2f us in double)", v["juce_us"], v["juce_double_us"]); ratio = v["ours_us"] / v["juce_us"]
        } else if ("look_ms" in v) {
            fig = sprintf ("%.3f ms", v["look_ms"]); base = sprintf ("%.3f ms (plain fills and texts of the same cells)", v["plain_ms"]); ratio = v["look_ms"] / v["plain_ms"]
        } else if ("cached_us" in v) {
            printf "| %s (path fill) | %.2f us | %.2f us (the cached path filled) | %.3f | %s |\n", name, v["cached_us"], v["path_us"], v["cached_us"] / v["path_us"], "-"
            fig = sprintf ("%.2f us", v["cached_us"]); base = sprintf ("%.2f us (path data parsed and filled)", v["uncached_us"]); ratio = v["cached_us"] / v["uncached_us"]
        } else if ("settled_ms" in v) {
            printf "| %s (message thread) | %.3f ms (longest busy at once; %.3f ms of it on the CPU) | 8 ms (limit) | %.3f | %s |\n", name, v["blocked_ms"], v["blocked_cpu_ms"], v["blocked_ms"] / 8, "-"
            fig = sprintf ("%.2f ms median (worst %.2f ms; first row %.2f ms)", v["settled_ms"], v["settled_worst_ms"], v["first_row_ms"]); base = sprintf ("%.0f ms (limit)", v["settled_limit_ms"]); ratio = v["settled_ms"] / v["settled_limit_ms"]
        } else if ("restart_ms" in v) {
            printf "| %s (first start, builds the tag index) | %.1f ms | - | - | reported |\n", name, v["first_start_ms"]
            printf "| %s (resident memory after the start) | %.1f MB | 150 MB (limit) | %.3f | %s |\n", name, v["rss_mb"], v["rss_mb"] / 150, "-"
            fig = sprintf ("%.1f ms median on a restart (worst %.1f ms)", v["restart_ms"], v["restart_worst_ms"]); base = "200 ms (limit)"; ratio = v["restart_ms"] / 200
        } else if ("key_to_row_ms" in v) {
            printf "| %s (message thread) | %.3f ms (longest busy at once) | 8 ms (limit) | %.3f | %s |\n", name, v["blocked_ms"], v["blocked_ms"] / 8, "-"
            fig = sprintf ("%.2f ms (worst %.2f ms)", v["key_to_row_ms"], v["key_to_row_worst_ms"]); base = "50 ms (limit)"; ratio = v["key_to_row_worst_ms"] / 50
        } else if ("open_ms" in v) {
            fig = sprintf ("%.2f ms (worst %.2f ms)", v["open_ms"], v["open_worst_ms"]); base = "200 ms (limit)"; ratio = v["open_worst_ms"] / 200
        } else if ("set_mb" in v) {
            fig = sprintf ("%.0f bytes per file (%.1f MB)", v["bytes_per_file"], v["set_mb"]); base = "200 bytes per file (limit)"; ratio = v["bytes_per_file"] / 200
        } else if ("list_ms" in v) {
            fig = sprintf ("%.3f ms (worst %.3f ms)", v["list_ms"], v["list_worst_ms"]); base = sprintf ("%.3f ms (a plain list box, same rows)", v["plain_ms"]); ratio = v["list_ms"] / v["plain_ms"]
        } else if ("worst_ms" in v) {
            fig = sprintf ("%.3f ms (worst)", v["worst_ms"]); base = "-"; ratio = "-"
        } else {
            fig = sprintf ("%.3f %s", v["real_time"], unit); base = "-"; ratio = "-"
        }
        if (ratio != "-") ratio = sprintf ("%.3f", ratio)
        printf "| %s | %s | %s | %s | %s |\n", name, fig, base, ratio, label
        name = ""; label = ""; unit = ""; delete v
    }
    BEGIN {
        print ""
        print "| Benchmark | Figure | Baseline (same run) | Ratio | What, limit |"
        print "|---|---|---|---|---|"
    }
    /"benchmarks": \[/ { inside = 1; next }
    !inside { next }
    /^ *\{ *$/ { flush(); next }
    /^ *"name":/ { line = $0; sub (/^ *"name": "/, "", line); sub (/",? *$/, "", line); name = line; next }
    /^ *"label":/ { line = $0; sub (/^ *"label": "/, "", line); sub (/",? *$/, "", line); label = line; next }
    /^ *"time_unit":/ { line = $0; sub (/^ *"time_unit": "/, "", line); sub (/",? *$/, "", line); unit = line; next }
    /^ *"error_message":/ { line = $0; sub (/^ *"error_message": "/, "", line); sub (/",? *$/, "", line); label = "ERROR: " line; next }
    /^ *"[a-z_]+": -?[0-9.eE+-]+,? *$/ {
        line = $0; sub (/^ *"/, "", line); key = line; sub (/".*/, "", key)
        val = line; sub (/^[^:]*: */, "", val); sub (/,? *$/, "", val); v[key] = val + 0
        next
    }
    END { flush() }
' "$out/bench.json"
