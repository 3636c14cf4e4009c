#!/usr/bin/env bash
# The diamond shop from a script: packs bought with "buy ok", refused with "buy cancel" and "buy fail",
# the free pack with "ad watch" and "ad skip", a run ended by "abort" after a purchase, bad lines.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The named field of the dump line number $2 (1 = first) of $1.
field() { printf '%s\n' "$1" | sed -n "${2}p" | python3 -c "import json,sys; print(json.dumps(json.load(sys.stdin)['$3']))"; }
run() { "$bin" --headless --script "$1" --save-dir "$tmp/save"; }

# The terms on the first start, the menu, the school map (past the story of a new profile), the shop.
cat > "$tmp/buy.txt" <<'SCRIPT'
wait 12
press Close
wait 9
type Ana
press NewPlayerOk
wait 1
press Play
wait 7
press SkipDialog
wait 1
press ShowStore
wait 2
dump
buy ok
press 130diamonds
wait 8
dump
press ShowStore
wait 2
buy cancel
press 50diamonds
wait 3
dump
buy fail
press 250diamonds
wait 3
dump
press Close
wait 2
dump
SCRIPT
out="$(run "$tmp/buy.txt")" || fail "the buying run failed: $out"
[ "$(field "$out" 1 dialog)" = '"formInAppPurchase"' ] || fail "the shop is not open: $out"
[ "$(field "$out" 1 diamonds)" = '0' ] || fail "a new profile has diamonds: $out"
[ "$(field "$out" 2 diamonds)" = '130' ] || fail "a confirmed pack is not credited once: $out"
[ "$(field "$out" 2 dialog)" = 'null' ] || fail "the shop stays open after a purchase: $out"
[ "$(field "$out" 3 diamonds)" = '130' ] || fail "a cancelled purchase credits: $out"
[ "$(field "$out" 3 dialog)" = '"formInAppPurchase"' ] || fail "a cancelled purchase closes the shop: $out"
[ "$(field "$out" 4 diamonds)" = '130' ] || fail "a failed purchase credits: $out"
[ "$(field "$out" 5 scene)" = '"school"' ] || fail "closing the shop leaves the school map: $out"

# The free pack: a skipped video pays nothing, a watched one pays once; then a purchase and an abort.
cat > "$tmp/ad.txt" <<'SCRIPT'
wait 16
press Play
wait 7
press ShowStore
wait 2
ad skip
press AdReward
wait 1
press ShowAD
wait 3
dump
press AdReward
wait 1
ad watch
press ShowAD
wait 8
dump
press ShowStore
wait 2
press 50diamonds
wait 1.2
abort
dump
SCRIPT
out="$(run "$tmp/ad.txt")" || fail "the ad run failed: $out"
[ "$(printf '%s\n' "$out" | wc -l)" = 2 ] || fail "abort did not end the run at once: $out"
[ "$(field "$out" 1 diamonds)" = '130' ] || fail "a skipped video pays: $out"
[ "$(field "$out" 1 dialog)" = '"formInAppPurchase"' ] || fail "a skipped video closes the shop: $out"
[ "$(field "$out" 2 diamonds)" = '140' ] || fail "a watched video does not pay 10 once: $out"

# The purchase before the abort was saved when the store confirmed it: the next start's profile has it
# (whatever the menu shows first: a third start may ask for a rating).
printf 'wait 16\ndump\n' > "$tmp/after.txt"
out="$(run "$tmp/after.txt")" || fail "the start after the abort failed: $out"
[ "$(field "$out" 1 diamonds)" = '190' ] || fail "the purchase before the abort is lost or doubled: $out"
[ ! -e "$tmp/save/purchases.journal" ] || fail "the purchase journal is left behind"

# Every fourth arrival at the school map shows an interstitial, counted on the profile across starts.
# The panel ends by itself a second after it shows, so each arrival is watched half a second at a time.
arrive() { printf 'press Play\n'; for _ in $(seq 16); do printf 'wait 0.5\ndump\n'; done; }
leave() { printf 'press Menu\nwait 1\npress MainMenu\nwait 8\n'; }
rm -rf "$tmp/save" && mkdir -p "$tmp/save"
# A profile that has heard the introduction, so that no story stands in the way.
printf '%s' '{"playerList":[{"SaveData":{"Name":"Ada","PlayerDialog":{"Dialogs":["dialog1"]}}}],"ActivePlayerIndex":0}' \
    > "$tmp/save/save.sav"
echo '{"TermsPrivacyAccepted":1}' > "$tmp/save/prefs.json"
{ printf 'wait 16\n'; arrive; leave; arrive; leave; arrive; } > "$tmp/visits.txt"
out="$(run "$tmp/visits.txt")" || fail "the first three visits failed: $out"
[ "$(field "$out" 48 scene)" = '"school"' ] || fail "the third visit is not on the school map: $out"
! printf '%s' "$out" | grep -q formLocalAd || fail "an ad shows before the fourth visit: $out"
grep -q '"NeedShowAd": *3' "$tmp/save/save.sav" || fail "three visits are not counted in the save"
{ printf 'wait 16\n'; arrive; } > "$tmp/visits.txt"
out="$(run "$tmp/visits.txt")" || fail "the fourth visit failed: $out"
printf '%s' "$out" | grep -q '"dialogs":\["formLocalAd"\]' || fail "the fourth visit shows no ad: $out"
[ "$(field "$out" 16 dialogs)" = '[]' ] || fail "the interstitial does not end: $out"
[ "$(field "$out" 16 diamonds)" = '0' ] || fail "an interstitial pays: $out"
grep -q '"NeedShowAd": *0' "$tmp/save/save.sav" || fail "the count does not restart after the ad"

for bad in 'ad maybe' 'buy' 'abort now'; do
    printf '%s\n' "$bad" > "$tmp/bad.txt"
    err="$(run "$tmp/bad.txt" 2>&1)"
    [ $? = 2 ] || fail "\"$bad\" does not exit 2"
    printf '%s' "$err" | grep -q "line 1" || fail "\"$bad\" is not named by its line: $err"
done
exit 0
