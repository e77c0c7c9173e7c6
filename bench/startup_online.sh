#!/usr/bin/env bash
# Start-up against a server that never answers, beside the same start-up offline.
#
# The online run points --services at saffron-services in its "stall" mode: it takes every
# connection and never answers. Both runs are headless. Two figures: a run that quits on the
# menu's first frames, and one that goes on for 8 s of engine time (past the reachability wait
# and the login request, which then hangs). Each is the median wall time of the whole process,
# online against offline; the aim is at most 1.2.
#
#   bench/startup_online.sh [build folder, default build/release]   (RUNS=11 by default)
set -euo pipefail
build="${1:-build/release}"
runs="${RUNS:-11}"
tmp="$(mktemp -d)"
"$build/saffron-services" --port 0 --dir "$tmp/svc" --mode stall >"$tmp/svc.out" 2>&1 &
svc=$!
trap 'kill "$svc" 2>/dev/null; wait "$svc" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do grep -q " ca=" "$tmp/svc.out" && break; sleep 0.05; done
url="$(sed -n 's/.* \(https:[^ ]*\) ca=.*/\1/p' "$tmp/svc.out")"
ca="$(sed -n 's/.* ca=\(.*\)/\1/p' "$tmp/svc.out")"
[ -n "$url" ] || { echo "saffron-services did not start" >&2; exit 1; }

micros() { local s; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; echo $(( ($(date +%s%N) - s) / 1000 )); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Runs both starts RUNS times in turn (after one warm-up of each, which also stores the title id
# online, as a player's second start has it) and prints the medians and their ratio.
compare() {
  local label="$1"; shift
  local online=() offline=()
  micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/a" --services "$url" "$@" >/dev/null
  micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/b" "$@" >/dev/null
  for _ in $(seq "$runs"); do
    online+=("$(micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/a" --services "$url" "$@")")
    offline+=("$(micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/b" "$@")")
  done
  local on off
  on="$(median "${online[@]}")"
  off="$(median "${offline[@]}")"
  awk -v l="$label" -v a="$on" -v b="$off" -v n="$runs" \
    'BEGIN { printf "%-34s online %6.1f ms, offline %6.1f ms (medians of %d): %.2fx\n", l, a / 1000, b / 1000, n, a / b }'
}
compare "to the menu (3 frames)" --frames 3
compare "menu + 8 s, login in flight" --seconds 8
