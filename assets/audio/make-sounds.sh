#!/usr/bin/env bash
# Makes the scanner's two sounds: a clean short beep for a new code and a lower double tone for
# a duplicate. Writes WAV (what QSoundEffect plays) and MP3 (the shipped file names) beside this
# script. Needs sox and lame (apt-get install sox lame); run it by hand after changing a sound.
set -euo pipefail
cd "$(dirname "$0")"
export SOX_OPTS="--no-dither"
rate=44100

# New code: 1.8 kHz sine with a soft fifth on top, 110 ms, quick attack and a smooth tail.
sox -n -r $rate -b 16 -c 1 scan-beep.wav \
    synth 0.11 sine 1800 sine 2700 remix 1v0.8,2v0.2 fade q 0.004 0.11 0.06 gain -n -3

# Duplicate: two lower tones (660 Hz, then 520 Hz), 90 ms each with a 50 ms pause.
sox -n -r $rate -b 16 -c 1 tone1.wav synth 0.09 sine 660 fade q 0.005 0.09 0.04
sox -n -r $rate -b 16 -c 1 gap.wav trim 0 0.05
sox -n -r $rate -b 16 -c 1 tone2.wav synth 0.09 sine 520 fade q 0.005 0.09 0.04
sox tone1.wav gap.wav tone2.wav scan-dupe.wav gain -n -3
rm -f tone1.wav gap.wav tone2.wav

for s in scan-beep scan-dupe; do
    lame --quiet --noreplaygain -b 128 -m m "$s.wav" "$s.mp3"
done
