# The command-line tests' check, sourced by them. Before sourcing, set
#   program        the executable under test,
#   program_name   how failures name it,
#   one_line_when  "always" (every run prints exactly one line) or "error"
#                  (a run ending with exit code 2 prints exactly one line).
# Failures set fail=1 and the test goes on.
fail=0

expect() {  # expect CODE PATTERN -- ARGS...   (an empty PATTERN checks no line)
  local code="$1" pattern="$2"
  shift 3
  local out rc
  out="$("$program" "$@" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$code" ]; then
    echo "FAIL: $program_name $* exited $rc, expected $code"; echo "$out"; fail=1; return
  fi
  if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: $program_name $* printed no line matching '$pattern'"; echo "$out"; fail=1; return
  fi
  if { [ "$one_line_when" = always ] || [ "$code" -eq 2 ]; } && [ "$(wc -l <<<"$out")" -ne 1 ]; then
    echo "FAIL: $program_name $* printed more than one line"; echo "$out"; fail=1
  fi
}
