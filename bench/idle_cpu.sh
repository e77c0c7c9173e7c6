#!/bin/bash
# CPU of the game in a real window against a bare SDL window that clears and presents at the same
# frame rate (30 fps, the game's target) on the same renderer, in the same run. Each program runs
# under an X server without a GPU (Xvfb); after a 3 s warm-up its user+system time is read from
# /proc/PID/stat over 16 s (one whole cycle of the menu's tap hint: two breaths, then rest).
# Renderers: SDL's default, then software (SDL_RENDER_DRIVER=software).
# Scenes: the menu's first room (its tap hint breathes now and then), its second room (nothing moves), the
# restaurant's start screen, an autoplayed shift.
# Needs a Release build: cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release
# Usage: bench/idle_cpu.sh [build dir] [seconds]
set -euo pipefail
BUILD=${1:-build/release}
SECONDS_MEASURED=${2:-16}  # one whole cycle of the menu's tap hint (two breaths, then rest)
GAME=$BUILD/saffron
BARE=$BUILD/bench/bench_bare_sdl
for f in "$GAME" "$BARE"; do [ -x "$f" ] || { echo "missing $f (build the release first)"; exit 1; }; done
TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d /tmp/saffron-idle-XXXXXX)
DISPLAY_NUM=${IDLE_CPU_DISPLAY:-:97}
Xvfb "$DISPLAY_NUM" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
cleanup() { kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 1

# The menu's second room: tap the first room, then nothing.
printf 'wait 1\ntap 640 360\nwait 3600\n' > "$WORK/room2.txt"

# A save that has had the guided shift, for the start screen.
mkdir -p "$WORK/played"
"$GAME" --headless --data-dir "$WORK/played" --scene Market --autoplay --seed 7 --seconds 20 >/dev/null 2>&1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME CMD...: prints "NAME percent-of-a-core resident-MiB"
measure() {
  local name=$1; shift
  DISPLAY=$DISPLAY_NUM "$@" >"$WORK/$name.log" 2>&1 &
  local pid=$!
  sleep 3
  local a b rss
  a=$(cpu_ticks $pid)
  sleep "$SECONDS_MEASURED"
  b=$(cpu_ticks $pid)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v n="$name" -v d=$((b - a)) -v t="$TICKS" -v s="$SECONDS_MEASURED" -v r="$rss" \
    'BEGIN { printf "%-14s %6.1f%% of a core  %6.1f MiB resident\n", n, 100 * d / t / s, r / 1024 }'
}

pct() { awk '{print $2}' <<<"$1" | tr -d '%'; }

for driver in default software; do
  if [ "$driver" = software ]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  echo "== renderer: $driver"
  bare=$(measure bare "$BARE" --loop 30); echo "$bare"
  cp -r "$WORK/played" "$WORK/start-$driver"
  menu=$(measure menu "$GAME" --data-dir "$WORK/menu-$driver" --scene Menu); echo "$menu"
  room2=$(measure menu-room2 "$GAME" --data-dir "$WORK/room2-$driver" --scene Menu --script "$WORK/room2.txt"); echo "$room2"
  start=$(measure start-screen "$GAME" --data-dir "$WORK/start-$driver" --scene Market); echo "$start"
  cp -r "$WORK/played" "$WORK/shift-$driver"
  shift_=$(measure shift "$GAME" --data-dir "$WORK/shift-$driver" --scene Market --autoplay); echo "$shift_"
  grep -h "Drawing with" "$WORK/menu.log" || true
  awk -v b="$(pct "$bare")" -v m="$(pct "$menu")" -v m2="$(pct "$room2")" -v s="$(pct "$start")" -v r="$(pct "$shift_")" 'BEGIN {
    if (b <= 0) b = 0.1
    printf "idle menu %.2fx (second room %.2fx), idle start screen %.2fx (aim 2x), running shift %.2fx (aim 3x) the bare loop\n", m / b, m2 / b, s / b, r / b }'
done
