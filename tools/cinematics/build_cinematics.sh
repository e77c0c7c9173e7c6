#!/usr/bin/env bash
# Makes the story's clips from their recipes at build time.
#   build_cinematics.sh <assets source dir> <assets output dir> <cache file> <saffron> <saffron-shape>
#
# Every <Name>.cinematic under <source>/Videos becomes <output>/Videos/<Name>.mp4 (1280x720, 24 fps,
# H.264 with AAC sound). Recipe lines (blank lines and # comments skipped):
#   music   <sound>                          the clip's music (a built sound, looped to the clip's length)
#   picture <id> <scene> <seed> | <script>   a picture drawn by the game itself, headless: <script> is
#                                            automation lines joined by ";", a screenshot follows them
#   shot    <seconds> pic=<id> crop=x:y:w:h [zoom=a:b] [grade=G] [voice=<sound>] | <caption>
#   repaint <seconds> pic=<id> crop=x:y:w:h [zoom=a:b] [voice=<sound>] | <caption>
#                                            the picture faded and dusty, repainted by a wipe to bright
#   card    <seconds> [voice=<sound>] | <title> || <subtitle>
# Shots and cards play in order, each dipping through black; a voice starts 0.4 s into its shot,
# which lasts at least the voice and a second more. Grades: dawn, dusk, plain. Captions and titles
# are logical-order Persian, shaped with saffron-shape. Sounds are resource paths of built WAVs.
#
# A clip whose recipe, pictures, sounds and this script hash to what the cache holds, and whose file
# is still there, is left alone.
set -euo pipefail

SRC="$1"; OUT="$2"; CACHE="$3"; GAME="$4"; SHAPE="$5"
W=1280; H=720; FPS=24
FONT="$OUT/Fonts/NotoSansArabic-Bold.ttf"
SELF="${BASH_SOURCE[0]}"
command -v ffmpeg >/dev/null || { echo "build_cinematics: ffmpeg is missing (run scripts/setup)" >&2; exit 1; }
[ -f "$FONT" ] || { echo "build_cinematics: $FONT is missing" >&2; exit 1; }
mkdir -p "$OUT/Videos"
touch "$CACHE"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/saffron-cinematics.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
shape() { printf '%s\n' "$1" | "$SHAPE"; }
seconds_of() { soxi -D "$1"; }
maxf() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
addf() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
frames_of() { awk -v s="$1" -v f="$FPS" 'BEGIN { printf "%d", s * f + 0.5 }'; }
sound_file() { echo "$OUT/$1.wav"; }

# key=value words before the "|" of a line into KV_<key>; the text after it into TEXT.
parse() {
  local head="${1%%|*}" w
  TEXT=""; [[ "$1" == *"|"* ]] && TEXT="$(echo "${1#*|}" | sed 's/^ *//;s/ *$//')"
  KV_pic=""; KV_crop=""; KV_zoom="1:1.08"; KV_grade="plain"; KV_voice=""
  ARGS=()
  for w in $head; do
    case "$w" in
      *=*) printf -v "KV_${w%%=*}" '%s' "${w#*=}" ;;
      *) ARGS+=("$w") ;;
    esac
  done
}

grade_filter() {
  case "$1" in
    dawn) echo "colorbalance=rs=0.10:gs=0.02:bs=-0.08:rh=0.06:bh=-0.06,eq=brightness=-0.03:saturation=0.92:gamma=0.96,vignette=PI/5" ;;
    dusk) echo "colorbalance=rs=-0.04:bs=0.10:rh=0.10:gh=0.02,eq=brightness=-0.10:saturation=0.85,vignette=PI/4" ;;
    dull) echo "eq=saturation=0.30:brightness=-0.06:contrast=0.88,colorbalance=rs=0.08:gs=0.04:bs=-0.06,vignette=PI/4" ;;
    vivid) echo "eq=saturation=1.30:contrast=1.05:brightness=0.02,vignette=PI/6" ;;
    *) echo "vignette=PI/6" ;;
  esac
}

# The caption's band and text over a shot of $1 seconds, the text shaped into $2.
caption_filter() {
  local dur="$1" file="$2"
  [ -s "$file" ] || { echo "null"; return; }
  echo "drawbox=x=0:y=ih-150:w=iw:h=150:color=black@0.45:t=fill,drawtext=fontfile=$FONT:textfile=$file:text_shaping=0:fontsize=50:fontcolor=0xFFF3DC:x=(w-text_w)/2:y=h-112:shadowcolor=black@0.6:shadowx=2:shadowy=2:alpha='min(1,max(0,(t-0.5)/0.6))*min(1,max(0,($dur-0.3-t)/0.5))'"
}

fades() { echo "fade=t=in:st=0:d=0.6,fade=t=out:st=$(addf "$1" -0.6):d=0.6"; }

# A still picture for the shot: cropped, graded, upscaled for a smooth slow zoom.
still() {  # pic crop grade out
  IFS=: read -r cx cy cw ch <<<"$2"
  ff -i "$WORK/pic_$1.png" -vf "crop=$cw:$ch:$cx:$cy,scale=$((W * 2)):$((H * 2)):flags=lanczos,$(grade_filter "$3")" -frames:v 1 "$4"
}

zoom_filter() {  # frames zoom(a:b)
  local n="$1" a="${2%%:*}" b="${2#*:}"
  echo "zoompan=z='$a+($b-$a)*on/$((n > 1 ? n - 1 : 1))':x='(iw-iw/zoom)/2':y='(ih-ih/zoom)/2':d=$n:s=${W}x${H}:fps=$FPS"
}

build_clip() {  # recipe name
  local recipe="$1" name="$2" dir="$WORK/$2"
  mkdir -p "$dir"
  local music="" segs=() voices=() starts=() at=0 k=0 line kind
  # Pictures first (the hash needs them).
  while IFS= read -r line || [ -n "$line" ]; do
    [[ -z "${line// }" || "$line" == \#* ]] && continue
    read -r kind _ <<<"$line"
    if [[ "$kind" == picture ]]; then
      local head="${line%%|*}" script="${line#*|}" id scene seed
      read -r _ id scene seed <<<"$head"
      printf '%s\n' "$script" | tr ';' '\n' | sed 's/^ *//' >"$dir/pic_$id.script"
      echo "screenshot $WORK/pic_$id.png" >>"$dir/pic_$id.script"
      rm -rf "$dir/data_$id"
      ASAN_OPTIONS=detect_leaks=0 "$GAME" --headless --world-only --data-dir "$dir/data_$id" --scene "$scene" --seed "$seed" \
        --script "$dir/pic_$id.script" >/dev/null 2>"$dir/pic_$id.log" || true
      [ -s "$WORK/pic_$id.png" ] || { echo "build_cinematics: $name: picture '$id' was not drawn:" >&2; tail -5 "$dir/pic_$id.log" >&2; return 1; }
    fi
  done <"$recipe"

  local hash
  hash="$( { cat "$recipe" "$SELF"; cat "$WORK"/pic_*.png 2>/dev/null;
             grep -o 'voice=[^ |]*\|^music [^ ]*' "$recipe" | sed 's/^voice=//;s/^music //' | while read -r s; do cat "$(sound_file "$s")"; done; } | sha256sum | cut -c1-32)"
  local target="$OUT/Videos/$name.mp4"
  if [ -s "$target" ] && grep -qx "$name $hash" "$CACHE"; then
    return 0
  fi
  echo "build_cinematics: making Videos/$name.mp4" >&2

  while IFS= read -r line || [ -n "$line" ]; do
    [[ -z "${line// }" || "$line" == \#* ]] && continue
    read -r kind _ <<<"$line"
    case "$kind" in
      picture) continue ;;
      music) read -r _ music <<<"$line"; continue ;;
    esac
    parse "${line#* }"
    local dur="${ARGS[0]}" seg="$dir/seg_$(printf '%02d' $k).mkv" cap="$dir/cap_$k.txt"
    if [ -n "$KV_voice" ]; then
      dur="$(maxf "$dur" "$(addf "$(seconds_of "$(sound_file "$KV_voice")")" 1.4)")"
      voices+=("$(sound_file "$KV_voice")"); starts+=("$(addf "$at" 0.4)")
    fi
    local n; n="$(frames_of "$dur")"
    case "$kind" in
      shot)
        shape "$TEXT" >"$cap"; [ -n "$TEXT" ] || : >"$cap"
        still "$KV_pic" "$KV_crop" "$KV_grade" "$dir/still_$k.png"
        ff -i "$dir/still_$k.png" -vf "$(zoom_filter "$n" "$KV_zoom"),$(caption_filter "$dur" "$cap"),$(fades "$dur"),format=yuv420p" \
          -frames:v "$n" -c:v ffv1 "$seg" ;;
      repaint)
        shape "$TEXT" >"$cap"; [ -n "$TEXT" ] || : >"$cap"
        still "$KV_pic" "$KV_crop" dull "$dir/dull_$k.png"
        still "$KV_pic" "$KV_crop" vivid "$dir/vivid_$k.png"
        local z; z="$(zoom_filter "$n" "$KV_zoom")"
        ff -i "$dir/dull_$k.png" -i "$dir/vivid_$k.png" -filter_complex \
          "[0]$z,format=gbrp[a];[1]$z,format=gbrp[b];[a][b]blend=all_expr='if(lte(X\,W*min(1\,max(0\,(T-1.2)/2.4)))\,B\,A)',$(caption_filter "$dur" "$cap"),$(fades "$dur"),format=yuv420p" \
          -frames:v "$n" -c:v ffv1 "$seg" ;;
      card)
        local title="${TEXT%%||*}" sub=""; [[ "$TEXT" == *"||"* ]] && sub="${TEXT#*||}"
        shape "$(echo "$title" | sed 's/ *$//')" >"$dir/title_$k.txt"
        shape "$(echo "$sub" | sed 's/^ *//')" >"$dir/sub_$k.txt"
        local subf="null"
        [ -n "${sub// }" ] && subf="drawtext=fontfile=$FONT:textfile=$dir/sub_$k.txt:text_shaping=0:fontsize=54:fontcolor=0xFFF3DC:x=(w-text_w)/2:y=h/2+95:alpha='min(1,max(0,(t-1.0)/0.8))'"
        ff -f lavfi -i "color=c=0x2A1608:s=${W}x${H}:r=$FPS:d=$dur" -vf \
          "drawbox=x=iw/2-260:y=ih/2+62:w=520:h=4:color=0xF4A300@0.85:t=fill,drawtext=fontfile=$FONT:textfile=$dir/title_$k.txt:text_shaping=0:fontsize=150:fontcolor=0xF4A300:x=(w-text_w)/2:y=h/2-190:shadowcolor=black@0.5:shadowx=3:shadowy=3:alpha='min(1,max(0,(t-0.3)/0.8))',$subf,vignette=PI/4,$(fades "$dur"),format=yuv420p" \
          -frames:v "$n" -c:v ffv1 "$seg" ;;
      *) echo "build_cinematics: $recipe: unknown line: $line" >&2; return 1 ;;
    esac
    segs+=("$seg"); at="$(addf "$at" "$(awk -v n="$n" -v f=$FPS 'BEGIN { printf "%.3f", n / f }')")"; k=$((k + 1))
  done <"$recipe"
  [ ${#segs[@]} -gt 0 ] || { echo "build_cinematics: $recipe has no shots" >&2; return 1; }

  # The sound: music under the narration, to the clip's length.
  local mix=("$dir/music.wav")
  if [ -n "$music" ]; then
    sox -q "$(sound_file "$music")" -r 44100 -c 1 "$dir/music.wav" repeat 9 trim 0 "$at" vol 0.5 fade t 0.5 "$at" 1.8
  else
    sox -q -n -r 44100 -c 1 "$dir/music.wav" trim 0 "$at"
  fi
  for i in "${!voices[@]}"; do
    sox -q "${voices[$i]}" -r 44100 -c 1 "$dir/voice_$i.wav" pad "${starts[$i]}" 0
    mix+=("$dir/voice_$i.wav")
  done
  if [ ${#mix[@]} -gt 1 ]; then sox -q -m "${mix[@]}" "$dir/sound.wav" trim 0 "$at" norm -2; else cp "$dir/music.wav" "$dir/sound.wav"; fi

  : >"$dir/list.txt"
  for s in "${segs[@]}"; do echo "file '$s'" >>"$dir/list.txt"; done
  ff -f concat -safe 0 -i "$dir/list.txt" -i "$dir/sound.wav" -map 0:v -map 1:a \
    -c:v libx264 -preset medium -tune animation -crf 21 -pix_fmt yuv420p -r $FPS -g 48 -threads 4 \
    -c:a aac -b:a 96k -ar 44100 -ac 1 -shortest -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$dir/out.mp4"
  mv "$dir/out.mp4" "$target"
  { grep -v "^$name " "$CACHE" || true; echo "$name $hash"; } >"$CACHE.tmp" && mv "$CACHE.tmp" "$CACHE"
}

shopt -s nullglob
status=0
for recipe in "$SRC"/Videos/*.cinematic; do
  name="$(basename "$recipe" .cinematic)"
  rm -f "$WORK"/pic_*.png
  build_clip "$recipe" "$name" || status=1
done
exit $status
