#!/usr/bin/env bash
# Generates the game's voices, sounds and music from the recipe files under the assets folder.
#   build_audio.sh <assets source dir> <assets output dir>
#
# Recipe lines (output paths are relative to the recipe's own folder; blank lines and # comments skipped):
#   voice  <out.wav> <espeak voice> <pitch> <speed> <text...> [|| <sox effects>]
#   sound  <out.wav> <sox synth arguments and effects...>
#   music  <out.wav> <instrument> <unit ms> <notes...> [|| <sox effects>]
#   mix    <out.wav> <in.wav>... [|| <sox effects>]      inputs played together
#   concat <out.wav> <in.wav>... [|| <sox effects>]      inputs one after another
#
# A music note is <letter><accidentals><octave>[:<units>], e.g. D4, Ep4:2, Bb3:3, or r:<units> for a
# rest. Accidentals: b flat, # sharp, p koron (quarter-tone flat), s sori (quarter-tone sharp); the
# length is <units> x <unit ms> (default one unit). Instruments are sox synth types (pluck, sine,
# triangle, square, sawtooth, trapezium) plus the percussive "drum" (low thump) and "tak" (rim click),
# which strike briefly and leave the rest of the note silent.
#
# voice, sound and music lines are independent and run in parallel; mix and concat lines run after
# them, in file order, so they may use any output (or an earlier mix). A target newer than its recipe,
# this script and its inputs is left alone.
set -euo pipefail

RATE=22050

fmt_seconds() {  # milliseconds -> seconds with three decimals
  printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
}

note_pitch() {  # note name -> semitones from A4 as sox wants it ("%-4.5")
  local n="$1" q rest oct
  case "${n:0:1}" in
    C) q=-18 ;; D) q=-14 ;; E) q=-10 ;; F) q=-8 ;; G) q=-4 ;; A) q=0 ;; B) q=4 ;;
    *) echo "build_audio: bad note '$n'" >&2; return 1 ;;
  esac
  rest="${n:1}"
  while [[ -n "$rest" && "$rest" == [b#ps]* ]]; do
    case "${rest:0:1}" in b) q=$((q - 2)) ;; '#') q=$((q + 2)) ;; p) q=$((q - 1)) ;; s) q=$((q + 1)) ;; esac
    rest="${rest:1}"
  done
  oct="$rest"
  [[ "$oct" =~ ^[0-9]$ ]] || { echo "build_audio: bad octave in note '$n'" >&2; return 1; }
  q=$((q + (oct - 4) * 24))  # quarter tones
  local sign="" a=$q
  if ((a < 0)); then sign="-"; a=$((-a)); fi
  if ((a % 2)); then printf '%%%s%d.5' "$sign" $((a / 2)); else printf '%%%s%d' "$sign" $((a / 2)); fi
}

# Splits "<args> || <effects>" into the globals ARGS and EFFECTS.
split_effects() {
  if [[ "$1" == *"||"* ]]; then ARGS="${1%%||*}"; EFFECTS="${1#*||}"; else ARGS="$1"; EFFECTS=""; fi
}

up_to_date() {  # target, then the files it is made from
  local target="$1"; shift
  [ -s "$target" ] || return 1
  for dep in "$@"; do [ "$target" -nt "$dep" ] || return 1; done
}

make_music() {  # target instrument unit-ms effects notes...
  local target="$1" inst="$2" unit="$3" effects="$4"; shift 4
  local tmp="$target.notes"
  rm -rf "$tmp"; mkdir -p "$tmp"
  local i=0 files=() name units ms dur
  for note in "$@"; do
    name="${note%%:*}"; units=1
    [[ "$note" == *:* ]] && units="${note#*:}"
    [[ "$units" =~ ^[0-9]+$ ]] || { echo "build_audio: bad length in note '$note'" >&2; return 1; }
    ms=$((unit * units)); dur="$(fmt_seconds "$ms")"
    local f; f="$tmp/$(printf '%05d' $i).wav"; i=$((i + 1))
    if [[ "$name" == r ]]; then
      sox -q -n -r $RATE -c 1 "$f" trim 0 "$dur"
    else
      local p; p="$(note_pitch "$name")"
      case "$inst" in
        drum | tak)
          local hit=90 wave=sine
          [[ "$inst" == tak ]] && { hit=35; wave=triangle; }
          ((hit > ms)) && hit=$ms
          local hs; hs="$(fmt_seconds "$hit")"
          sox -q -n -r $RATE -c 1 "$f" synth "$hs" "$wave" "$p" fade q 0.002 "$hs" "$hs" pad 0 "$(fmt_seconds $((ms - hit)))" ;;
        *)
          local rel=40; ((rel > ms)) && rel=$ms
          sox -q -n -r $RATE -c 1 "$f" synth "$dur" "$inst" "$p" fade q 0.004 "$dur" "$(fmt_seconds "$rel")" ;;
      esac
    fi
    files+=("$f")
  done
  # shellcheck disable=SC2086
  sox -q "${files[@]}" "$target" $effects
  rm -rf "$tmp"
}

# One independent line: build_audio.sh --line <recipe> <output dir of the recipe> <line>
build_line() {
  local recipe="$1" dir="$2" line="$3" self="$4"
  local kind file rest target
  read -r kind file rest <<<"$line"
  target="$dir/$file"; mkdir -p "$(dirname "$target")"
  up_to_date "$target" "$recipe" "$self" && return 0
  split_effects "$rest"
  case "$kind" in
    voice)
      local voice pitch speed text
      read -r voice pitch speed text <<<"$ARGS"
      [ -n "$text" ] || { echo "build_audio: $recipe: voice line without text: $line" >&2; return 1; }
      # Espeak leaves silence at both ends; trim it so a clip's length is the line itself.
      espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$target.tmp.wav" "$text"
      # shellcheck disable=SC2086
      sox -q "$target.tmp.wav" -r $RATE -c 1 "$target.part.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse $EFFECTS norm -3
      rm -f "$target.tmp.wav" ;;
    sound)
      # shellcheck disable=SC2086
      sox -q -n -r $RATE -c 1 "$target.part.wav" $rest ;;
    music)
      local inst unit
      # shellcheck disable=SC2086
      set -- $ARGS
      inst="$1"; unit="$2"; shift 2
      [[ "$unit" =~ ^[0-9]+$ ]] || { echo "build_audio: $recipe: music unit must be whole milliseconds: $line" >&2; return 1; }
      make_music "$target.part.wav" "$inst" "$unit" "$EFFECTS" "$@" ;;
    *) echo "build_audio: $recipe: unknown kind '$kind'" >&2; return 1 ;;
  esac
  mv -f "$target.part.wav" "$target"
}

# A mix or concat line, run after every independent line.
build_combined() {
  local recipe="$1" dir="$2" line="$3" self="$4"
  local kind file rest target inputs=()
  read -r kind file rest <<<"$line"
  target="$dir/$file"; mkdir -p "$(dirname "$target")"
  split_effects "$rest"
  for f in $ARGS; do
    [ -s "$dir/$f" ] || { echo "build_audio: $recipe: '$file' needs '$f', which no line made" >&2; return 1; }
    inputs+=("$dir/$f")
  done
  ((${#inputs[@]})) || { echo "build_audio: $recipe: $kind line without inputs: $line" >&2; return 1; }
  up_to_date "$target" "$recipe" "$self" "${inputs[@]}" && return 0
  local opt=()
  [[ "$kind" == mix && ${#inputs[@]} -gt 1 ]] && opt=(-m)
  # shellcheck disable=SC2086
  sox -q "${opt[@]}" "${inputs[@]}" "$target.part.wav" $EFFECTS
  mv -f "$target.part.wav" "$target"
}

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

if [[ "${1:-}" == --line ]]; then
  failed_line="$4"
  trap 'rc=$?; ((rc == 0)) || echo "build_audio: failed: $failed_line" >&2' EXIT
  build_line "$2" "$3" "$4" "$self"
  exit 0
fi

[ $# -eq 2 ] || { echo "usage: build_audio.sh <assets source dir> <assets output dir>" >&2; exit 2; }
src="$1"; out="$2"
command -v espeak-ng >/dev/null || { echo "build_audio: espeak-ng missing (run scripts/setup)" >&2; exit 1; }
command -v sox >/dev/null || { echo "build_audio: sox missing (run scripts/setup)" >&2; exit 1; }

jobs="$(mktemp)"; combined="$(mktemp)"
trap 'rm -f "$jobs" "$combined"' EXIT
while IFS= read -r -d '' recipe; do
  rel="$(dirname "${recipe#"$src"/}")"
  dir="$out/$rel"; mkdir -p "$dir"
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line%$'\r'}"
    [[ -z "${line// /}" || "$line" =~ ^[[:space:]]*# ]] && continue
    read -r kind _ <<<"$line"
    case "$kind" in
      mix | concat) printf '%s\0%s\0%s\0' "$recipe" "$dir" "$line" >>"$combined" ;;
      *) printf '%s\0%s\0%s\0' "$recipe" "$dir" "$line" >>"$jobs" ;;
    esac
  done <"$recipe"
done < <(find "$src" -name '*.recipe' -print0 | sort -z)

cpus="$(nproc 2>/dev/null || echo 4)"
if [ -s "$jobs" ]; then
  xargs -0 -n 3 -P "$cpus" bash "$self" --line <"$jobs" || { echo "build_audio: some lines failed" >&2; exit 1; }
fi
while IFS= read -r -d '' recipe && IFS= read -r -d '' dir && IFS= read -r -d '' line; do
  build_combined "$recipe" "$dir" "$line" "$self"
done <"$combined"
