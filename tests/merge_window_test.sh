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

# The centre (x y) of the first interactable node whose path ends with, or
# (with "under") lies below, the given text; nothing when there is none.
find_node() {
  python3 - "$dump" "$1" "${2:-}" <<'PY'
import json, sys
try:
    nodes = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(0)
key, under = sys.argv[2], sys.argv[3] == "under"
for n in nodes:
    path = n["path"]
    # "under": a direct child of the node, such as a cell of a list.
    match = path.rsplit("/", 1)[0].endswith(key) if under else path.endswith(key)
    if match and n.get("interactable") and n["rect"][2] > 0:
        x, y, w, h = n["rect"]
        print(x + w // 2, y + h // 2)
        break
PY
}

window="$(xdotool search --sync --name "Merge & Fight" | head -n 1)"
[ -n "$window" ] || fail "no game window"

# Waits for a node to appear, then clicks its centre.
click() {
  local point=""
  for _ in $(seq 150); do
    point="$(find_node "$1" "${2:-}")"
    [ -n "$point" ] && break
    sleep 0.1
  done
  [ -n "$point" ] || fail "the dump never showed $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $point click 1 || fail "xdotool could not click $1"
  echo "clicked $1 at $point"
}

click "bottomNode/startMixBtn"
sleep 1.5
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
