#!/usr/bin/env bash
# Builds the Debian package from the build tree (as scripts/package does from the player's) and
# checks its control fields and contents, then unpacks it into an empty folder and runs the game
# from there headless.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Section)" = games ] || fail "the section is '$(field Section)', not games"
[ "$(field Package)" = read-with-gusto ] || fail "the package is named '$(field Package)'"
depends="$(field Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libstdc++6; do
  [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
# The content is built in: nothing that made it may be asked of a player.
for tool in festival sox imagemagick librsvg2-bin fluidsynth vorbis-tools npm python3 libgtest-dev; do
  [[ ", $depends," != *", $tool"[\ ,]* ]] || fail "Depends names the content tool $tool"
done
[[ "$(field Description)" != *";"* ]] || fail "the description carries list separators"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files.txt"
for f in ./usr/games/readgame ./usr/share/readgame/Scenes/game.json ./usr/share/readgame/Sounds/common/Background_Music.ogg \
         ./usr/share/applications/org.readwithgusto.ReadWithGusto.desktop ./usr/share/man/man6/readgame.6.gz \
         ./usr/share/icons/hicolor/256x256/apps/org.readwithgusto.ReadWithGusto.png \
         ./usr/share/doc/read-with-gusto/copyright ./usr/share/doc/read-with-gusto/changelog.gz; do
  grep -qxF "$f" "$work/files.txt" || fail "the package lacks $f"
done
if grep -q '/\.stamps\|/\.cache' "$work/files.txt"; then fail "the package carries the content build's stamps"; fi

dpkg -x "$deb" "$work/root"
cd "$work"
env -i PATH=/usr/bin:/bin HOME="$work" SDL_AUDIODRIVER=dummy "$work/root/usr/games/readgame" --headless --seconds 2 \
  --trace --data "$work/data" >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/err.txt" >&2; fail "the unpacked game failed"; }
grep -qx "\[0.000\] resources $work/root/usr/share/readgame" "$work/out.txt" || fail "the unpacked game used other content"
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) is complete and runs unpacked"
