#!/usr/bin/env bash
# Generates the game's voices and sounds from the recipe files under the assets folder.
# A recipe line is:  voice <out.wav> <espeak voice> <pitch> <speed> <text...>
#               or:  sound <out.wav> <sox synth arguments...>
# Output paths are relative to the recipe's own folder. Blank lines and # comments are skipped.
set -euo pipefail
src="$1"; out="$2"
command -v espeak-ng >/dev/null || { echo "build_audio: espeak-ng missing (run scripts/setup)" >&2; exit 1; }
command -v sox >/dev/null || { echo "build_audio: sox missing (run scripts/setup)" >&2; exit 1; }
while IFS= read -r -d '' recipe; do
  rel="$(dirname "${recipe#$src/}")"
  dir="$out/$rel"; mkdir -p "$dir"
  while IFS= read -r line || [ -n "$line" ]; do
    [[ -z "${line// }" || "$line" == \#* ]] && continue
    read -r kind file rest <<<"$line"
    target="$dir/$file"; mkdir -p "$(dirname "$target")"
    [ -s "$target" ] && [ "$target" -nt "$recipe" ] && continue
    case "$kind" in
      voice)
        read -r voice pitch speed text <<<"$rest"
        espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$target.tmp.wav" "$text" 2>/dev/null
        sox -q "$target.tmp.wav" -r 22050 -c 1 "$target" norm -3
        rm -f "$target.tmp.wav" ;;
      sound)
        # shellcheck disable=SC2086
        sox -q -n -r 22050 -c 1 "$target" $rest ;;
      *) echo "build_audio: $recipe: unknown kind '$kind'" >&2; exit 1 ;;
    esac
  done < "$recipe"
done < <(find "$src" -name '*.recipe' -print0 | sort -z)
