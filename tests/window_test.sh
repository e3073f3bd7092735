#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, its interface dump names a
# demo button, and a click through real X input at that button's rect
# presses it.
set -u
game="$1"
# shellcheck source=tests/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"

dump="$work/ui.json"
"$game" --scene EngineDemo --ui-dump "$dump" --seconds 30 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

# What the dump says of the first node whose path ends with $1: its
# "centre" (x y) or its "text"; nothing while the dump is not there.
ask_dump() {
  python3 - "$dump" "$1" "$2" <<'PY'
import json, sys
try:
    nodes = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(0)
node = next((n for n in nodes if n["path"].endswith(sys.argv[2])), None)
if node and sys.argv[3] == "centre":
    x, y, w, h = node["rect"]
    print(x + w // 2, y + h // 2)
elif node:
    print(node["text"])
PY
}

point=""
for _ in $(seq 100); do
  point="$(ask_dump screen/clickBtn centre)"
  [ -n "$point" ] && break
  sleep 0.1
done
[ -n "$point" ] || fail "the dump never showed screen/clickBtn"

window="$(xdotool search --sync --name "Merge & Fight" | head -n 1)"
[ -n "$window" ] || fail "no game window"
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $point click 1 || fail "xdotool could not click"

for _ in $(seq 100); do
  [ "$(ask_dump screen/clicks text)" = "Clicks: 1" ] && { echo "the demo button took the click at $point"; exit 0; }
  sleep 0.1
done
fail "the click at $point did not reach the button (clicks label: '$(ask_dump screen/clicks text)')"
