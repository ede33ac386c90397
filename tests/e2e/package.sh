#!/usr/bin/env bash
# The Debian package: built, installed with apt, started from another folder
# with a fresh HOME until its window shows, then removed without a trace.
# Needs root (or sudo); the build folder is the game folder's parent.
. "$(dirname "$0")/lib.sh"
build=$(cd "${1:?usage: package.sh GAME_DIR}/.." && pwd)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }

# One package test at a time on this machine: they share the installed name. The lock is taken on
# dpkg's own folder, which every Debian machine has, so that no lock file is left behind (apt's locks
# are fcntl locks on files inside it and do not see this flock).
exec 9</var/lib/dpkg
flock 9

(cd "$build" && cpack -G DEB >"$E2E_WORK/cpack.log" 2>&1) || fail "cpack failed: $(tail -n 20 "$E2E_WORK/cpack.log")"
deb=$(ls "$build"/brovak-kessarine_*.deb | head -n 1)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package declares no dependency on SDL2"

apt_get install "$deb" >"$E2E_WORK/apt.log" 2>&1 || fail "apt install failed: $(tail -n 20 "$E2E_WORK/apt.log")"
installed=1
remove() { [ -n "${installed:-}" ] && apt_get remove brovak-kessarine >/dev/null 2>&1 || true; }
trap 'E2E_STATUS=$?; remove; e2e_cleanup' EXIT
[ -x /usr/bin/brovak-kessarine ] || fail "no /usr/bin/brovak-kessarine"
[ -f /usr/share/applications/brovak-kessarine.desktop ] || fail "no menu entry"

start_x
elsewhere=$(mktemp -d "$E2E_WORK/elsewhere.XXXXXX")
mkdir "$elsewhere/home"
(cd "$elsewhere" && HOME="$elsewhere/home" XDG_CONFIG_HOME="" XDG_DATA_HOME="" SDL_AUDIODRIVER=dummy \
  exec brovak-kessarine) >"$E2E_WORK/game.log" 2>&1 &
GAME_PID=$!
for _ in $(seq 1 150); do
  xdotool search --onlyvisible --name "Brovak Kessarine" >/dev/null 2>&1 && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game ended during start-up: $(cat "$E2E_WORK/game.log")"
  sleep 0.1
done
xdotool search --onlyvisible --name "Brovak Kessarine" >/dev/null 2>&1 || fail "no window of the installed game"
shot 1
# The menu, not the grey face shown before the first frame.
[ "$(rgb "$E2E_WORK/last.png" 5 5)" != "212,208,200" ] || fail "the installed game drew no frame"
kill "$GAME_PID"
wait_exit 0

apt_get remove brovak-kessarine >/dev/null 2>&1 || fail "apt remove failed"
installed=""
for left in /usr/bin/brovak-kessarine /usr/share/brovak-kessarine /usr/share/applications/brovak-kessarine.desktop \
  /usr/share/icons/hicolor/256x256/apps/brovak-kessarine.png /usr/share/man/man6/brovak-kessarine.6.gz; do
  [ ! -e "$left" ] || fail "apt remove left $left"
done
echo "package: installed, started from $elsewhere, removed"
