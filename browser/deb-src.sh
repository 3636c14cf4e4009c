#!/usr/bin/env bash
# Adds deb-src entries mirroring the configured deb entries, so `apt-get source` works; a no-op when it already does.
set -euo pipefail

if apt-cache showsrc libsdl2 >/dev/null 2>&1; then exit 0; fi

SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
out=/etc/apt/sources.list.d/moonwick-deb-src
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT

# deb822 files: copy every stanza whose Types has "deb", as a deb-src stanza.
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$out.sources" ] && continue
    awk '
        function flush() { if (stanza != "" && isdeb) printf "%s\n", stanza; stanza = ""; isdeb = 0 }
        /^[[:space:]]*$/ { flush(); next }
        /^[[:space:]]*#/ { next }
        /^Types:/ { isdeb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/); stanza = stanza "Types: deb-src\n"; next }
        /^Enabled:[[:space:]]*no/ { isdeb = 0 }
        { stanza = stanza $0 "\n" }
        END { flush() }
    ' "$f" >>"$tmp"
done
[ -s "$tmp" ] && "${SUDO[@]}" install -m 644 "$tmp" "$out.sources"

# One-line files: "deb [options] uri suite components" becomes the same line with deb-src.
: >"$tmp"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$out.list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$tmp"
done
[ -s "$tmp" ] && "${SUDO[@]}" install -m 644 "$tmp" "$out.list"

echo "Added deb-src entries for the configured Debian mirrors; updating the package lists" >&2
"${SUDO[@]}" apt-get update -qq >&2
