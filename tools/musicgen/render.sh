#!/bin/sh
# Renders the game music: score -> MIDI -> FluidSynth -> seamless loop -> MP3.
# Run from anywhere (normally `make music` at the repo root); no arguments.
# Needs: python3, fluidsynth, fluid-soundfont-gm, lame. mpg123 is optional
# and only used to check the decoded result.
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HERE="$ROOT/tools/musicgen"
OUT="$ROOT/assets/music/Musik.mp3"
SOUNDFONT=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
RATE=44100
PYTHON=${PYTHON:-/usr/bin/python3}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/musicgen.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

for tool in "$PYTHON" fluidsynth lame; do
    command -v "$tool" >/dev/null || { echo "render.sh: $tool not found" >&2; exit 1; }
done
[ -f "$SOUNDFONT" ] || { echo "render.sh: sound font $SOUNDFONT not found" >&2; exit 1; }

"$PYTHON" "$HERE/score.py" "$WORK/score.mid"
LOOP_FRAMES=$("$PYTHON" "$HERE/score.py" --loop-frames)

# Float output so nothing clips before we normalise; the MIDI file's end of
# track sits past the loop end, so the reverb tail gets rendered too.
fluidsynth -ni -q -F "$WORK/render.wav" -T wav -O float -r "$RATE" -g 0.5 \
    -o synth.reverb.active=1 -o synth.reverb.room-size=0.7 \
    -o synth.reverb.damp=0.4 -o synth.reverb.width=0.9 -o synth.reverb.level=0.7 \
    -o synth.chorus.active=1 \
    "$SOUNDFONT" "$WORK/score.mid"

"$PYTHON" "$HERE/loopmix.py" fold "$WORK/render.wav" "$WORK/loop.wav" "$LOOP_FRAMES" -3

# CBR 160 kbit/s. LAME writes its Xing/LAME header by default, which carries
# the encoder delay and padding so gapless decoders (mpg123) trim them. At
# this bitrate LAME also scales by 0.95 against clipping: decoded peaks end up
# near -3.5 dBFS.
mkdir -p "$(dirname "$OUT")"
lame --quiet -b 160 -q 2 -m j "$WORK/loop.wav" "$OUT"

# Decode it again the way the game does and compare with what went in.
if command -v mpg123 >/dev/null; then
    mpg123 -q -w "$WORK/decoded.wav" "$OUT"
else
    lame --quiet --decode "$OUT" "$WORK/decoded.wav"
fi
"$PYTHON" "$HERE/loopmix.py" check "$WORK/decoded.wav" "$WORK/loop.wav"
ls -l "$OUT"
