#!/usr/bin/env bash
# The fight world in a real window under Xvfb through real X input: with two
# merges done, the home screen's fight button leads to the fight world's
# loading page and then its board. A player past the guide buys a melee hero
# and drags it onto the equal one with real mouse down, move and up; the
# record holds the merge, also after kill -9, and the next start offers the
# new hero page the kill cut off. The return button leads home.
set -u
game="$1"
# shellcheck source=tests/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

dump="$work/ui.json" data="$work/data"
mkdir -p "$data/GlobleData"
cat >"$data/GlobleData/GlobleData.es3" <<'JSON'
{"format": "savefile", "version": 1,
 "entries": {"globleDataId": {"type": "int", "value": 111}, "SaveMixNum": {"type": "int", "value": 2},
             "SaveUnlockMixList": {"type": "strings", "value": ["1112", "1113"]}}}
JSON
# Stage 3 (past the guide, which hides the way back), one melee hero on
# cell 3 and gold for the next one.
record='{"gold":1000,"diamonds":0,"stage":3,"bestLongLevel":1,"bestShortLevel":1,"shortBuysTotal":1,"longBuysTotal":1,"longBuysStage":1,"shortBuysStage":1,"stageLosses":0,"wheelCount":0,"long2Count":0,"long4Count":0,"short2Count":0,"short4Count":0,"board":{"3":101}}'
python3 - "$data/preferences.json" "$record" <<'PY'
import json, sys
json.dump({"format": "prefs", "version": 1,
           "entries": {"USER_DATA": {"type": "string", "value": sys.argv[2]}}}, open(sys.argv[1], "w"))
PY
"$game" --ui-dump "$dump" --seconds 60 --ads auto --data-dir "$data" --window-size 540x960 \
  >"$work/game.log" 2>&1 &
game_pid=$!

# shellcheck source=tests/dump_clicks.sh
. "$(dirname "$0")/dump_clicks.sh"
game_window

# Waits until the dump lists a node whose path ends with the text
# ("shown"), or lists none ("gone").
wait_until() {
  for _ in $(seq 200); do
    python3 - "$dump" "$2" "$1" <<'PY' && return 0
import json, sys
try:
    nodes = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(1)
listed = any(n["path"].endswith(sys.argv[2]) for n in nodes)
sys.exit(0 if listed == (sys.argv[3] == "shown") else 1)
PY
    sleep 0.1
  done
  fail "$2 never $1"
}

click "otherGameBtn"
# The loading view covers the board for at least 3 s.
wait_until shown "StartScene/loadingNode/bar"
wait_until gone "StartScene/loadingNode/bar"
click "addShortGoldBtn@"

# The record's board as the next start reads it, e.g. {"2": 101, "3": 101}.
stored_board() {
  python3 - "$data/preferences.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))["entries"]
print(json.dumps(json.loads(entries["USER_DATA"]["value"])["board"], sort_keys=True))
PY
}
wait_board() {
  for _ in $(seq 100); do
    [ "$(stored_board 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the record's board is $(stored_board 2>/dev/null), not $1"
}
wait_board '{"2": 101, "3": 101}'
echo "bought a melee hero onto cell 2"

# A real drag: press on cell 2, move over cell 3 in steps, release there.
from="$(find_node "actorNode/self/grid2")" to="$(find_node "actorNode/self/grid3")"
[ -n "$from" ] && [ -n "$to" ] || fail "the dump does not list the board cells"
read -r fx fy <<<"$from"
read -r tx ty <<<"$to"
xdotool mousemove --window "$window" "$fx" "$fy" mousedown 1 || fail "xdotool could not press"
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$window" $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool could not release"
wait_board '{"3": 102}'
echo "dragged cell 2 onto cell 3: merged into a level-2 hero"

# A kill -9 right after the merge loses nothing: the record was written.
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=""
[ "$(stored_board)" = '{"3": 102}' ] || fail "the merge did not survive kill -9"
# The merge made a new level, and the kill came before its page opened: the
# page is owed to the next start.
owed_hero() {
  python3 - "$data/preferences.json" <<'PY'
import json, sys
print(json.load(open(sys.argv[1]))["entries"].get("NEW_ROLE_OWED", {}).get("value", "none"))
PY
}
[ "$(owed_hero)" = 102 ] || fail "the new hero page is not owed after the kill: $(owed_hero)"

# Back in the fight world after the restart, the way home works.
rm -f "$dump"
"$game" --ui-dump "$dump" --seconds 60 --ads auto --data-dir "$data" --window-size 540x960 \
  >"$work/game.log" 2>&1 &
game_pid=$!
game_window
click "otherGameBtn"
wait_until shown "StartScene/loadingNode/bar"
wait_until gone "StartScene/loadingNode/bar"
click "thanksBtn@"
wait_until gone "thanksBtn@"
[ "$(owed_hero)" = none ] || fail "the new hero page is still owed after thanks"
echo "the next start offered the new hero page the kill had cut off"
click "info@/returnBtn@"
click "bottomNode/startMixBtn"
echo "the fight world opened from home and led back to it"
exit 0
