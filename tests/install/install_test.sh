#!/usr/bin/env bash
# Installs the build into a throwaway prefix, moves the tree elsewhere (an installed game must not
# lean on where it was built or installed), checks the desktop files, and runs the installed game
# headless for a few seconds of game time.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
p="$work/moved"
id=org.readwithgusto.ReadWithGusto

for f in games/readgame share/readgame/Scenes/game.json share/readgame/Fonts/Andika-Regular.ttf \
         share/readgame/Icons/hicolor/64x64/apps/$id.png share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/readgame.6.gz share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  [ -e "$p/$f" ] || fail "$f was not installed"
done
[ -x "$p/games/readgame" ] || fail "the game is not executable"
for leftover in .stamps .cache; do
  [ ! -e "$p/share/readgame/$leftover" ] || fail "the content build's $leftover was installed"
done
# Each icon has the size its folder says.
for size in 16 32 48 64 128 256; do
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
        "$p/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done

desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$p/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli validate"; }
grep -q '^Exec=readgame$' "$p/share/applications/$id.desktop" || fail "the menu entry does not start readgame"

game=(env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_AUDIODRIVER=dummy "$p/games/readgame")
version=$("${game[@]}" --version) || fail "--version failed"
[[ "$version" =~ ^readgame\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
set +e
"${game[@]}" --no-such-option >/dev/null 2>&1
rc=$?
set -e
[ $rc -eq 2 ] || fail "an unknown option exited with $rc, not 2"

# From another folder, with nothing in the environment pointing at the build.
cd "$work"
mkdir -p home
"${game[@]}" --headless --seconds 4 --trace --data "$work/data" >"$work/out.txt" 2>"$work/err.txt" ||
  { cat "$work/err.txt" >&2; fail "the installed game exited with $?"; }
grep -qx "\[0.000\] resources $p/share/readgame" "$work/out.txt" ||
  { head -3 "$work/out.txt" >&2; fail "the installed game did not use its installed content"; }
grep -q ' sound ' "$work/out.txt" || fail "the installed game played no sound in 4 s"
if grep -qi 'error' "$work/err.txt"; then cat "$work/err.txt" >&2; fail "the installed game logged an error"; fi
echo "install test: the game installed into a prefix, moved, runs from there"
