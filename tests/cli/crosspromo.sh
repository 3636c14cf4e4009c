#!/usr/bin/env bash
# The other games' catalogue fetched from an HTTPS server on 127.0.0.1 started here: a good catalogue
# shows its games new-first on the next visit; hostile ones leave the save folder as a run without a
# server leaves it; a server that sends a byte a second never holds the frames.
set -u
bin="$1"
src="$2"
tmp="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { timeout 120 "$bin" --headless --scene crosspromotion "$@"; }
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.stdin.read().splitlines()[-1])[sys.argv[1]]))' "$1"; }

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$tmp/key.pem" -out "$tmp/cert.pem" > /dev/null 2>&1 ||
    fail "openssl made no certificate"
www="$tmp/www"
mkdir -p "$www/good/iconsbanners" "$www/hostile/iconsbanners" "$www/slow"
# A 2 x 2 PNG.
python3 - "$www/good/iconsbanners" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(b"\0" + b"\xff\x80\x00" * 2 + b"\0" + b"\x00\x80\xff" * 2)) + chunk(b"IEND", b"")
for name in ("owl", "owl_banner", "fox", "fox_banner"):
    open(f"{sys.argv[1]}/{name}.png", "wb").write(png)
PY
game() { printf '{"Name":"%s","AvatarImageName":"%s","BannerImageName":"%s","New":%s,"Platforms":[{"GamePlatform":8,"Link":"%s","Free":true}]}' "$@"; }
printf '{"Games":[%s,%s]}' "$(game Owl owl owl_banner false https://harrowmere.example/owl)" \
    "$(game Fox fox fox_banner true https://harrowmere.example/fox)" > "$www/good/games.txt"
printf '{"Games":[%s,%s,%s]}' "$(game A ../../save.sav /tmp/x false javascript:alert%281%29)" \
    "$(game B .. ../prefs false file:///etc/passwd)" "$(game C owl '\u0000' false http://harrowmere.example/)" \
    > "$www/hostile/games.txt"
cp "$www/good/iconsbanners/owl.png" "$www/hostile/iconsbanners/"
cp "$www/good/iconsbanners/owl.png" "$www/save.sav.png"
: > "$www/slow/games.txt.slow"

python3 "$src/tests/crosspromo/loopback_server.py" "$www" "$tmp/cert.pem" "$tmp/key.pem" > "$tmp/port" 2> /dev/null &
server=$!
for _ in $(seq 100); do grep -q PORT "$tmp/port" && break; sleep 0.1; done
port="$(awk '/PORT/ {print $2}' "$tmp/port")"
[ -n "$port" ] || fail "the loopback server did not start"
url="https://127.0.0.1:$port"
printf 'wait 3\ndump\n' > "$tmp/visit.txt"
printf 'wait 0.5\npress PlayFree\nwait 0.5\ndump\n' > "$tmp/play.txt"

# A good catalogue: the first visit shows the shipped one and fetches; the next shows the download.
mkdir -p "$tmp/good"
first="$(run --save-dir "$tmp/good" --crosspromo-url "$url/good/" --crosspromo-ca "$tmp/cert.pem" --script "$tmp/visit.txt")" ||
    fail "the first visit did not run"
[ "$(field source <<< "$first")" = '"shipped"' ] || fail "the first visit shows $(field source <<< "$first")"
[ -f "$tmp/good/crosspromotion/iconsbanners/fox_banner.png" ] || fail "the pictures were not kept"
next="$(run --save-dir "$tmp/good" --script "$tmp/play.txt")" || fail "the next visit did not run"
[ "$(field source <<< "$next")" = '"downloaded"' ] || fail "the next visit shows $(field source <<< "$next")"
[ "$(field icons <<< "$next")" = '["Fox", "Owl"]' ] || fail "icons $(field icons <<< "$next"), not new-first"
[ "$(field opened <<< "$next")" = '["https://harrowmere.example/fox"]' ] ||
    fail "PlayFree opened $(field opened <<< "$next")"

# Hostile and slow servers: the save folder ends as it does after a visit with no server at all.
save='{"playerList":[{"SaveData":{"Name":"Ann","Diamond":40}}],"ActivePlayerIndex":0}'
listing() { (cd "$1" && find . -path ./crosspromotion -prune -o -type f -print | sort); }
mkdir -p "$tmp/plain"
printf '%s' "$save" > "$tmp/plain/save.sav"
run --save-dir "$tmp/plain" --script "$tmp/visit.txt" > /dev/null || fail "a visit without a server did not run"
# The hostile catalogue is valid and its one safe picture arrives, so it is shown, without the rest.
for row in hostile:downloaded slow:shipped; do
    kind="${row%%:*}" shown="${row#*:}"
    mkdir -p "$tmp/$kind"
    printf '%s' "$save" > "$tmp/$kind/save.sav"
    out="$(run --save-dir "$tmp/$kind" --crosspromo-url "$url/$kind/" --crosspromo-ca "$tmp/cert.pem" \
        --script "$tmp/visit.txt" --verbose 2> "$tmp/$kind.err")" || fail "the $kind visit did not run"
    # Three seconds of frames went by while the server held its answer.
    [ "$(field time <<< "$out")" = 3.0 ] || fail "$kind: the frames stopped at $(field time <<< "$out")"
    [ "$(listing "$tmp/$kind")" = "$(listing "$tmp/plain")" ] || fail "$kind: files outside crosspromotion/ differ"
    cmp -s "$tmp/$kind/save.sav" "$tmp/plain/save.sav" || fail "$kind: save.sav differs"
    [ ! -e "$tmp/save.sav.png" ] && [ ! -e "$tmp/$kind/save.sav.png" ] || fail "$kind: a picture landed outside"
    [ -z "$(ls "$tmp/$kind/crosspromotion/iconsbanners" | grep -v '^owl.png$')" ] ||
        fail "$kind: unexpected pictures $(ls "$tmp/$kind/crosspromotion/iconsbanners")"
    next="$(run --save-dir "$tmp/$kind" --script "$tmp/visit.txt")" || fail "$kind: the next visit did not run"
    [ "$(field source <<< "$next")" = "\"$shown\"" ] || fail "$kind: the next visit shows $(field source <<< "$next")"
done
grep -q 'is not letters, digits' "$tmp/hostile.err" || fail "the hostile names were not logged: $(cat "$tmp/hostile.err")"
echo "ok"
