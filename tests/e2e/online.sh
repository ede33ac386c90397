#!/usr/bin/env bash
# Two real windows play online over 127.0.0.1: one hosts from the command
# line and copies its code (Ctrl+C), the other opens "Play online" with N,
# pastes the code (Ctrl+V) and joins. Each ends a few turns; the guest's
# program is killed and started again, joins with the same code and the game
# goes on where it was: both sides keep the same saved game.
. "$(dirname "$0")/lib.sh"
GAME=$(cd "$1" && pwd)
start_x 2100x800x24

# user NAME: settings and saves of their own, a window, every packet at home.
user() {
  mkdir -p "$E2E_WORK/$1/config/brovak-kessarine"
  printf '[window]\nfullscreen = false\n[online]\naddress = 127.0.0.1\ndiscovery = off\nport_mapping = off\n' \
    >"$E2E_WORK/$1/config/brovak-kessarine/settings.ini"
}
user host
user guest
HOST_PID="" GUEST_PID=""
trap 'E2E_STATUS=$?; [ -n "$HOST_PID" ] && kill $HOST_PID 2>/dev/null; [ -n "$GUEST_PID" ] && kill -9 $GUEST_PID 2>/dev/null; e2e_cleanup' EXIT

# open NAME ARGS...: the game as that user; prints the process and its window.
open_window() {
  local name=$1
  shift
  (cd "$GAME" && XDG_CONFIG_HOME="$E2E_WORK/$name/config" XDG_DATA_HOME="$E2E_WORK/$name/data" \
    SDL_AUDIODRIVER=dummy exec ./kessarine "$@") >>"$E2E_WORK/$name.log" 2>&1 &
  local pid=$! wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$name's game ended during start-up: $(cat "$E2E_WORK/$name.log")"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window for $name"
  sleep 0.5
  echo "$pid $wid"
}

# press WINDOW KEY...: keys to that window, as a person who clicked it first.
press() {
  local wid=$1
  shift
  xdotool windowfocus --sync "$wid"
  sleep 0.1
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.25
  done
}

kept() { ls "$E2E_WORK/$1/data/brovak-kessarine/saves/"online-*.kgs 2>/dev/null | head -1; }
# lines FILE: the saved game's lines (its head, then one line a command).
lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# same_game: both sides keep the same file, with more than N lines.
same_game() {
  local h g
  h=$(kept host)
  g=$(kept guest)
  [ -n "$h" ] && [ -n "$g" ] && cmp -s "$h" "$g" && [ "$(lines "$h")" -gt "$1" ]
}
wait_for() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

read -r HOST_PID HOST_WID < <(open_window host --host Level/Level1.gjl)
press "$HOST_WID" ctrl+c
import -window "$HOST_WID" "$E2E_WORK/host-waiting.png"
read -r GUEST_PID GUEST_WID < <(open_window guest)
press "$GUEST_WID" n Down ctrl+v Return
wait_for test -n "$(kept guest)" || fail "the guest did not join: $(cat "$E2E_WORK/guest.log")"
sleep 1
# A few turns each, ended at once; the other side sees each come in.
for turn in 1 2 3; do
  press "$HOST_WID" Return
  wait_for same_game $((turn * 2 - 1)) || fail "the host's turn $turn did not reach the guest"
  sleep 1
  press "$GUEST_WID" Return
  wait_for same_game $((turn * 2)) || fail "the guest's turn $turn did not reach the host"
  sleep 1
done
before=$(lines "$(kept host)")
import -window "$GUEST_WID" "$E2E_WORK/guest-playing.png"

# The guest's program dies; started again, it pastes the same code and joins.
kill -9 "$GUEST_PID"
wait "$GUEST_PID" 2>/dev/null || true
sleep 1
read -r GUEST_PID GUEST_WID < <(open_window guest)
press "$GUEST_WID" n Down ctrl+v Return
sleep 2
press "$HOST_WID" Return
wait_for same_game "$before" || fail "the game did not go on after the guest came back"
import -window "$GUEST_WID" "$E2E_WORK/guest-back.png"
[ -n "${E2E_KEEP:-}" ] && cp "$E2E_WORK"/host-waiting.png "$E2E_WORK"/guest-back.png "$E2E_KEEP/" || true
echo "e2e online: ok ($before lines before the guest left, $(lines "$(kept host)") after)"
