# Sourced by the real-window tests after xvfb_session.sh, with $dump naming
# the game's --ui-dump file: finds nodes in the dump and clicks them through
# real X input.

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

# The game's window, once it is there.
game_window() {
  window="$(xdotool search --sync --name "Merge & Fight" | head -n 1)"
  [ -n "$window" ] || fail "no game window"
}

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
