#!/usr/bin/env bash
# Start-up against a server that never answers, beside the same start-up offline.
#
# The online run points --services at saffron-services in its "stall" mode: it takes every
# connection and never answers. Both runs are headless, open the menu and play 8 s of engine time
# (past the reachability wait and the login request, which then hangs), then quit. The figure is
# the median wall time of each, and their ratio; the aim is at most 1.2.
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

online=() offline=()
# One warm-up of each (fills the page cache; the online one also stores the title id, as a
# player's second start has it).
micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/a" --services "$url" --seconds 8 >/dev/null
micros "$build/saffron" --headless --data-dir "$tmp/b" --seconds 8 >/dev/null
for _ in $(seq "$runs"); do
  online+=("$(micros env SAFFRON_CA_FILE="$ca" "$build/saffron" --headless --data-dir "$tmp/a" --services "$url" --seconds 8)")
  offline+=("$(micros "$build/saffron" --headless --data-dir "$tmp/b" --seconds 8)")
done
on="$(median "${online[@]}")"
off="$(median "${offline[@]}")"
echo "online, server never answers: ${on} us (median of $runs)"
echo "offline:                      ${off} us (median of $runs)"
awk -v a="$on" -v b="$off" 'BEGIN { printf "ratio online/offline: %.2f\n", a / b }'
