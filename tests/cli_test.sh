#!/usr/bin/env bash
# The command line's contract: exit codes and one-line errors.
set -u
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail=0

expect() {  # expect CODE PATTERN -- ARGS...
  local code="$1" pattern="$2"
  shift 3
  local out rc
  out="$("$game" "$@" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$code" ]; then
    echo "FAIL: game $* exited $rc, expected $code"; echo "$out"; fail=1; return
  fi
  if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: game $* printed no line matching '$pattern'"; echo "$out"; fail=1; return
  fi
  if [ "$code" -eq 2 ] && [ "$(wc -l <<<"$out")" -ne 1 ]; then
    echo "FAIL: game $* printed more than one line for a bad command line"; echo "$out"; fail=1
  fi
}

expect 0 "--headless" -- --help
expect 0 "" -- --headless --frames 90 --seed 7 --data-dir "$data"
expect 0 "" -- --headless --seconds 2
expect 2 "unknown flag '--bogus'" -- --bogus
expect 2 "--frames needs a whole number" -- --headless --frames ten
expect 2 "--seconds needs a number" -- --headless --seconds -1
expect 2 "--seed needs a whole number" -- --headless --seed x
expect 2 "--data-dir needs" -- --headless --data-dir
expect 2 "not both" -- --headless --frames 3 --seconds 1
# Without a display and without --headless the game explains and runs headless.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 3 2>&1)"
grep -q "no display found" <<<"$out" || { echo "FAIL: no-display run did not explain itself: $out"; fail=1; }
exit $fail
