#!/usr/bin/env bash
# The fight world in a real window under Xvfb through real X input: with two
# merges done, the home screen's fight button leads to the fight world's
# loading page and then its board, whose return button leads home again.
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
click "info@/returnBtn@"
click "bottomNode/startMixBtn"
echo "the fight world opened from home and led back to it"
grep -q "USER_DATA" "$data/preferences.json" 2>/dev/null &&
  fail "a look at the board wrote the new player's record"
exit 0
