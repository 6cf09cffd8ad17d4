#!/usr/bin/env bash
# Plays the start of a treatment on the headless runner (GL, 720x1280): home, the patient selection,
# the wheel, the lamp, then four tools on their targets; a picture every few frames, assembled into a
# small looping GIF with ImageMagick.
#   tools/gif/treatment_gif.sh RUNNER ASSET_DIR OUT.gif WORK_DIR
set -euo pipefail
runner=$1 assets=$2 out=$3 work=$4
every=8      # game frames between two pictures
delay=9      # hundredths of a second a picture shows: 8 frames (13.3 cs) played a little faster
width=360

rm -rf "$work"
mkdir -p "$work/frames" "$work/data"
script="$work/treatment.txt"
: > "$script"

shoot=0      # pictures are taken only while this is 1
frame=0      # game frames so far
n=0          # pictures so far

# One command that advances the game by $2 frames; a picture each time another $every have passed.
adv() {
  echo "$1" >> "$script"
  local k
  for ((k = 0; k < $2; k++)); do
    frame=$((frame + 1))
    if ((shoot && frame % every == 0)); then
      n=$((n + 1))
      printf 'shot %s/frames/f%04d.png\n' "$work" "$n" >> "$script"
    fi
  done
}
# Seconds of play, in steps of one picture while shooting.
pause() {
  local f
  f=$(awk -v s="$1" 'BEGIN { printf "%d", s * 60 + 0.5 }')
  if ((!shoot)); then adv "frames $f" "$f"; return; fi
  while ((f > 0)); do
    local step=$((every - frame % every))
    ((step > f)) && step=$f
    adv "frames $step" "$step"
    f=$((f - step))
  done
}
tap() { adv "tap $1" 2; }
# Drags tool $1 (picture centre $2,$3) so that its working end rests on the target at $4,$5, holds it
# there (a finger never keeps quite still) for $6 seconds, lets go and waits for the tool to glide home.
treat() {
  local name=$1 x0=$2 y0=$3 tx=$4 ty=$((${5} - 60)) hold=$6 i
  adv "down @$name" 1
  for ((i = 1; i <= 12; i++)); do adv "move $((x0 + (tx - x0) * i / 12)),$((y0 + (ty - y0) * i / 12))" 1; done
  local f
  f=$(awk -v s="$hold" 'BEGIN { printf "%d", s * 60 }')
  for ((i = 0; i < f; i++)); do adv "move $((tx + i % 2)),$ty" 1; done
  adv "up $tx,$ty" 1
  pause 0.6
}

pause 5                    # loading
shoot=1
pause 1                    # home
tap 320,280                # the start sign
shoot=0; pause 0.5; tap 320,280; pause 3; shoot=1
pause 0.8                  # the patient selection
tap 320,587                # the first patient
shoot=0; pause 2.2; shoot=1
tap @Button_start          # spin
shoot=0; pause 4; shoot=1
pause 3.5                  # the wheel slows down and stops
tap @Button_next
shoot=0; pause 5.5; shoot=1
pause 0.5                  # the dark room
tap @Image_light_off
pause 1.2
treat Image_yashua 422 106 211 601 1.2      # brushing a stain
treat Image_penshuiqi 64 106 256 567 1.0     # rinsing
treat Image_xishuiqi 160 106 368 543 1.0     # the suction
treat Image_xishua 582 106 293 587 1.4       # scrubbing
pause 0.8
echo dump >> "$script"

SDL_AUDIODRIVER=dummy "$runner" --headless --renderer gl --size 720x1280 --seed 11 --assets "$assets" \
  --data "$work/data" --script "$script" --trace "$work/run.jsonl"
if grep '"ev":"log"' "$work/run.jsonl" | grep -q '"prio":"error"'; then
  echo "treatment_gif: the run logged an error:" >&2
  grep '"ev":"log"' "$work/run.jsonl" | grep '"prio":"error"' | head -3 >&2
  exit 1
fi
if ! grep '"ev":"state"' "$work/run.jsonl" | tail -1 | grep -q '"lampOn":true'; then
  echo "treatment_gif: the run did not reach the lit game screen" >&2
  exit 1
fi
count=$(find "$work/frames" -name 'f*.png' | wc -l)
if ((count != n)); then
  echo "treatment_gif: $count of $n pictures were taken" >&2
  exit 1
fi
# One palette for every picture (from a few spread over the run) and no dither: neighbouring pictures
# then share most pixels and the GIF stores only what changed.
picks=()
for ((i = 1; i <= n; i += n / 7 + 1)); do picks+=("$(printf '%s/frames/f%04d.png' "$work" "$i")"); done
convert "${picks[@]}" -resize "${width}x" -append +dither -colors 128 -unique-colors "$work/palette.gif"
convert -delay "$delay" -loop 0 "$work"/frames/f*.png -resize "${width}x" +dither -remap "$work/palette.gif" \
  -fuzz 2% -layers Optimize "$out"
echo "treatment_gif: $n pictures, $(du -k "$out" | cut -f1) kB: $out"
