#!/usr/bin/env bash
# fightsim's command line: both forms answer one JSON line; a bad board or
# scenario is one line and exit code 2.
set -u
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
program="$sim" program_name=fightsim one_line_when=always
source "$(dirname "$0")/cli_expect.sh"

# The guide's first board wins stage 1 on the content's real clips.
expect 0 '^\{"win":true,"steps":[0-9]+,.*"own":\[\{"id":201,"cell":3,' -- --stage 1 --board 13:101,3:201
expect 2 '^fightsim: unknown hero 999$' -- --stage 1 --board 13:101,3:999
expect 2 '^fightsim: own cell 13 is used twice$' -- --stage 1 --board 13:101,13:201
expect 2 '^fightsim: cell 16 is outside 1-15$' -- --stage 1 --board 16:101
expect 2 '^fightsim: board entry "13-101" is not CELL:ID$' -- --stage 1 --board 13-101
expect 2 '^usage: fightsim' -- --stage 1

# One process answers fight after fight, each line as soon as it is read.
out="$(printf '1 13:101,3:201\n2 13:102,3:201\n' | "$sim" --boards -)"
if [ "$(grep -c '^{"win":true,"steps":[0-9]*,' <<<"$out")" -ne 2 ]; then
  echo "FAIL: fightsim --boards - did not answer both lines with a won fight"; echo "$out"; fail=1
fi
out="$(printf '1 13:101\nnonsense\n' | "$sim" --boards - 2>&1)"
if [ $? -ne 2 ] || ! grep -q '^fightsim: line "nonsense" is not N CELL:ID,...$' <<<"$out"; then
  echo "FAIL: a bad line of fightsim --boards - is not one error line and exit code 2"; echo "$out"; fail=1
fi

cat >"$dir/duel.json" <<'JSON'
{"dt": 0.125, "maxSteps": 1000,
 "heroes": {"101": {"type": 1, "lifeValue": 100, "attackValue": 10, "attackDistance": 100,
                    "attackHit": 0.25, "attackEnd": 0.5},
            "102": {"type": 1, "lifeValue": 20, "attackValue": 1, "attackDistance": 100,
                    "attackHit": 0.25, "attackEnd": 0.5}},
 "own": [{"id": 101, "cell": 3}], "enemy": [{"id": 102, "cell": 3}]}
JSON
expect 0 '^\{"win":true,"steps":7,"deamgePercent":1\.0,"earnedMoney":100\.0,"bulletsFired":0,' -- --scenario "$dir/duel.json"
echo '{"heroes": ' >"$dir/broken.json"
expect 2 '^fightsim: malformed JSON' -- --scenario "$dir/broken.json"
expect 2 '^fightsim: cannot read ' -- --scenario "$dir/missing.json"

exit $fail
