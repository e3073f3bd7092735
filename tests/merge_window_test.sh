#!/usr/bin/env bash
# One merge played in a real window under Xvfb through real X input: the
# interface dump says where each button is, xdotool clicks it. Then the
# save file must hold the merge (read with contentc dump-save), also after a
# kill -9 right after it, and the window's last frame must not be blank.
set -u
game="$1" contentc="$2"
# shellcheck source=tests/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

dump="$work/ui.json" data="$work/data"
# Ads are answered at once, so nothing waits on an overlay.
"$game" --ui-dump "$dump" --seconds 60 --ads auto --data-dir "$data" --window-size 540x960 \
  --snapshot "$work/last.png" >"$work/game.log" 2>&1 &
game_pid=$!

# shellcheck source=tests/dump_clicks.sh
. "$(dirname "$0")/dump_clicks.sh"
game_window

click "bottomNode/startMixBtn"
sleep 1.5

# The wheel over the animal list scrolls it, as dragging does.
cell_top() {
  python3 - "$dump" <<'PY'
import json, sys
for n in json.load(open(sys.argv[1])):
    if n["path"].endswith("Content/MixItem(Clone)[4]"):
        print(n["rect"][1])
        break
else:
    print("gone")
PY
}
before="$(cell_top)"
[ "$before" != gone ] || fail "the dump does not list the second row of the list"
list_point="$(find_node "chooseView/Viewport/Content" under)"
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $list_point click 5 click 5 || fail "xdotool could not turn the wheel"
moved=""
for _ in $(seq 50); do
  after="$(cell_top)"
  if [ "$after" = gone ] || [ "$after" -lt "$before" ]; then moved=1; break; fi
  sleep 0.1
done
[ -n "$moved" ] || fail "the wheel did not scroll the list (row top $before, then $after)"
echo "the wheel scrolled the list (row top $before, then $after)"
xdotool click 4 click 4 click 4
sleep 0.5

click "chooseView/Viewport/Content" under
click "bg/nextBtn"
sleep 1.5
click "chooseView/Viewport/Content" under
click "bg/nextBtn"

saved=""
for _ in $(seq 100); do
  saved="$("$contentc" dump-save "$data/GlobleData/GlobleData.es3" 2>/dev/null)"
  grep -q '"SaveUnlockMixList"' <<<"$saved" && break
  sleep 0.1
done
grep -q '"SaveMixNum"' <<<"$saved" || fail "the save file does not hold the merge: $saved"
python3 - "$saved" <<'PY' || fail "the save file's merge list is wrong: $saved"
import json, sys
entries = {e["key"]: e["value"] for e in json.loads(sys.argv[1])}
keys = entries["SaveUnlockMixList"]
assert entries["SaveMixNum"] == 1 and len(keys) == 1 and len(keys[0]) == 4, entries
PY
echo "the merge was saved: $(grep -A1 SaveUnlockMixList <<<"$saved" | tr -d ' \n')"

# A kill -9 right after the merge loses nothing: the merge was synced.
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=""
"$contentc" dump-save "$data/GlobleData/GlobleData.es3" | grep -q '"SaveUnlockMixList"' ||
  fail "the merge did not survive kill -9"

# A second run shows its last frame; it must not be blank.
"$game" --seconds 4 --ads auto --data-dir "$data" --window-size 540x960 --snapshot "$work/last.png" \
  >"$work/game.log" 2>&1 || fail "the second run failed"
python3 - "$work/last.png" <<'PY' || fail "the window's last frame is blank"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
pixels = zlib.decompress(idat)
assert len(set(pixels[::97])) > 40, "too few distinct values"
PY
echo "the window's last frame shows the game"
