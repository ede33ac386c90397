#!/bin/sh
# Plays assets/music/Musik.mp3 looped through SDL2_mixer into SDL's disk audio
# driver (no sound card needed, faster than real time) and checks that every
# loop seam in that output is the decoded file repeated sample for sample:
# no gap, no click. Needs g++, libsdl2-mixer-dev and mpg123 (or lame).
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HERE="$ROOT/tools/musicgen"
MUSIC="$ROOT/assets/music/Musik.mp3"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/musiccheck.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -Wall -Wextra -O1 -o "$WORK/play" "$HERE/sdl_loop_play.cpp" \
    $(pkg-config --cflags --libs SDL2_mixer sdl2)
if command -v mpg123 >/dev/null; then
    mpg123 -q -w "$WORK/decoded.wav" "$MUSIC"
else
    lame --quiet --decode "$MUSIC" "$WORK/decoded.wav"
fi
# With no delay the disk driver runs far faster than real time; a few
# seconds of wall time give several loops.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/capture.raw" SDL_DISKAUDIODELAY=0 \
    "$WORK/play" "$MUSIC" "${PLAY_MS:-3000}" 2>/dev/null
"${PYTHON:-/usr/bin/python3}" "$HERE/loopmix.py" seams "$WORK/capture.raw" "$WORK/decoded.wav"
