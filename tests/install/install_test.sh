#!/usr/bin/env bash
# Installs the build into a throwaway prefix, moves the tree elsewhere (an installed game must not
# lean on where it was built or installed) and runs the installed game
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

for f in games/readgame share/readgame/Scenes/game.json share/readgame/Fonts/Andika-Regular.ttf; do
  [ -e "$p/$f" ] || fail "$f was not installed"
done
[ -x "$p/games/readgame" ] || fail "the game is not executable"
for leftover in .stamps .cache; do
  [ ! -e "$p/share/readgame/$leftover" ] || fail "the content build's $leftover was installed"
done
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
