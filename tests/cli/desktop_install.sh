#!/usr/bin/env bash
# cmake --install lays the game out where XDG desktops look for it, into a staging DESTDIR, and the
# installed program, started from elsewhere, plays on its installed assets and never the checkout's.
set -euo pipefail
moonwick="$1"
build="$(dirname "$moonwick")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage="$tmp/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$tmp/install.log")"
usr="$stage/usr"

# The layout.
for path in bin/moonwick share/moonwick/assets/i18n/English.tsv share/moonwick/assets/sprites/token1.svg \
    share/moonwick/assets/icons/moonwick.svg share/applications/moonwick.desktop \
    share/metainfo/moonwick.metainfo.xml share/icons/hicolor/scalable/apps/moonwick.svg; do
    [ -s "$usr/$path" ] || fail "nothing installed at $path"
done
[ -x "$usr/bin/moonwick" ] || fail "bin/moonwick is not executable"
for size in 16 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/moonwick.png"
    [ -s "$png" ] || fail "no ${size} px icon"
    file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "the ${size} px icon is $(file -b "$png")"
done

# The desktop entry and the metainfo pass the freedesktop checkers, and point at what was installed.
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (tools/deps.sh installs it)"
desktop-file-validate "$usr/share/applications/moonwick.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=moonwick' "$usr/share/applications/moonwick.desktop" || fail "Exec is not the installed program"
grep -qx 'Icon=moonwick' "$usr/share/applications/moonwick.desktop" || fail "Icon is not the installed icon"
for lang in cs de es fr it ja nl pl pt ru; do
    grep -q "^Comment\[$lang\]=" "$usr/share/applications/moonwick.desktop" || fail "no Comment[$lang]"
done
command -v appstreamcli >/dev/null || fail "appstreamcli missing (tools/deps.sh installs it)"
# The game has no domain of its own to reverse for the component id yet.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$usr/share/metainfo/moonwick.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$tmp/appstream.log")"

# Started by its bare name through a link on PATH, as a desktop launches it, from another folder,
# with no save folder given: the save data goes to the XDG data home, nothing to the working folder.
mkdir -p "$tmp/links" "$tmp/work" "$tmp/data" "$tmp/home"
ln -s "$usr/bin/moonwick" "$tmp/links/moonwick"
run() {
    (cd "$tmp/work" && env "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= PATH="$tmp/links:$PATH" \
        HOME="$tmp/home" moonwick --headless --frames 5 --screenshot x.png)
}
status=0
run XDG_DATA_HOME="$tmp/data" 2>"$tmp/err" || status=$?
[ "$status" -eq 0 ] || fail "the installed program exited $status: $(cat "$tmp/err")"
! grep -q "error:\|no assets folder\|no term tables" "$tmp/err" || fail "the installed program said: $(cat "$tmp/err")"
file "$tmp/work/x.png" | grep -q '1024 x 768' || fail "no 1024 x 768 screenshot in the working folder"
# A headless run keeps off the player's own folders: it saves in a temporary one of its own.
[ ! -e "$tmp/data/moonwick" ] || fail "a headless run wrote into XDG_DATA_HOME"
[ "$(ls -A "$tmp/work")" = "x.png" ] || fail "the working folder got: $(ls -A "$tmp/work")"
[ ! -e "$tmp/home/.local" ] || fail "with XDG_DATA_HOME set, the save went under HOME"
rm "$tmp/work/x.png"
# Without XDG_DATA_HOME, nothing lands under HOME either.
run -u XDG_DATA_HOME 2>"$tmp/err" || fail "the installed program failed: $(cat "$tmp/err")"
[ ! -e "$tmp/home/.local/share/moonwick" ] || fail "a headless run wrote into ~/.local/share"

# Without its installed assets the program says so, rather than quietly using the source tree's.
mv "$usr/share/moonwick/assets" "$tmp/assets-away"
rm -f "$tmp/work/x.png"
run XDG_DATA_HOME="$tmp/data" 2>"$tmp/err" || true
grep -q "no assets folder found" "$tmp/err" || fail "no assets installed, yet it found some: $(cat "$tmp/err")"
echo "ok"
