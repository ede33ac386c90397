#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop
# expects: the program, its data, the menu entry, icons, metainfo and manual
# page, with the desktop entry and the metainfo passing their validators.
# usage: check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
prefix=$(mktemp -d /tmp/kessarine-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "INSTALL FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
data="$prefix/share/brovak-kessarine"
[ -x "$prefix/bin/brovak-kessarine" ] || fail "no executable bin/brovak-kessarine"
for f in Sound/Musik.mp3 pf_arma_five.ttf Grafik/Hintergrund0.bmp Level/Level0.gjl Level/Level10.gjl Level/levels.ini; do
  [ -f "$data/$f" ] || fail "missing share/brovak-kessarine/$f"
done
pictures=$(ls "$build/game/Grafik" | wc -l)
[ "$(ls "$data/Grafik" | wc -l)" = "$pictures" ] || fail "share/brovak-kessarine/Grafik does not hold the build's $pictures pictures"
# Each language: its catalogue where gettext looks, and its own menu buttons.
for mo in "$build"/game/locale/*/LC_MESSAGES/brovak-kessarine.mo; do
  lang=$(basename "$(dirname "$(dirname "$mo")")")
  [ -f "$prefix/share/locale/$lang/LC_MESSAGES/brovak-kessarine.mo" ] || fail "missing share/locale/$lang catalogue"
  [ -f "$data/Grafik/$lang/Button0_0.bmp" ] || fail "missing the $lang menu buttons"
done
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/brovak-kessarine.png"
  [ -f "$icon" ] || fail "missing icon ${size}x${size}"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon ${size}x${size} has the wrong size"
done
zcat "$prefix/share/man/man6/brovak-kessarine.6.gz" | grep -q "^\.TH BROVAK-KESSARINE 6" || fail "manual page not in section 6"
desktop-file-validate "$prefix/share/applications/brovak-kessarine.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "metainfo invalid"
grep -q '^Icon=brovak-kessarine$' "$prefix/share/applications/brovak-kessarine.desktop" || fail "desktop entry names another icon"
echo "install tree: ok"
