#!/usr/bin/env bash
# The command line's contract: exit codes and one-line errors.
set -u
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
program="$game" program_name=game one_line_when=error
source "$(dirname "$0")/cli_expect.sh"

expect 0 "--headless" -- --help
expect 0 "" -- --headless --frames 90 --seed 7 --data-dir "$data"
expect 0 "" -- --headless --seconds 2
expect 2 "unknown flag '--bogus'" -- --bogus
expect 2 "--frames needs a whole number" -- --headless --frames ten
expect 2 "--seconds needs a number" -- --headless --seconds -1
expect 2 "--seed needs a whole number" -- --headless --seed x
expect 2 "--data-dir needs" -- --headless --data-dir
expect 2 "not both" -- --headless --frames 3 --seconds 1
expect 2 "--snapshot needs a file" -- --headless --snapshot
expect 0 "" -- --headless --frames 30 --ads skip --offline --data-dir "$data"
expect 2 "--ads needs auto, skip, fail or none, not 'maybe'" -- --headless --ads maybe
expect 2 "no compiled content in $data/nothing" -- --headless --frames 1 --content-dir "$data/nothing"
expect 2 "--window-size needs a size WxH, not '0x640'" -- --window-size 0x640
expect 2 "--window-size needs a size WxH, not '360x'" -- --window-size 360x
# A headless snapshot is drawn off-screen and written as a PNG.
snap="$data/snap.png"
expect 0 "" -- --headless --frames 3 --snapshot "$snap"
magic="$(head -c 8 "$snap" 2>/dev/null | od -An -tx1 | tr -d ' \n')"
[ "$magic" = "89504e470d0a1a0a" ] || { echo "FAIL: --snapshot wrote no PNG to $snap"; fail=1; }
[ -e "$snap.partial" ] && { echo "FAIL: --snapshot left $snap.partial behind"; fail=1; }
expect 1 "no frame has been drawn" -- --headless --frames 0 --snapshot "$data/none.png"
expect 2 "there is no scene 'Nowhere'" -- --headless --scene Nowhere
expect 2 "cannot read the script" -- --headless --script "$data/missing.script"
printf 'wait 0.1\nfly away\n' >"$data/bad.script"
expect 2 "bad.script:2: unknown command 'fly'" -- --headless --script "$data/bad.script"
# A script plays on the demo scene; a line that names no node ends the run with 1.
printf 'wait 0.2\nclick clickBtn\nsnapshot %s\nclick no/such/node\nquit\n' "$data/demo.png" >"$data/demo.script"
out="$("$game" --headless --scene EngineDemo --script "$data/demo.script" --ui-dump "$data/ui.json" 2>&1)"
rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: a failing script line should exit 1, not $rc: $out"; fail=1; }
grep -q "demo.script:4: no active node matches 'no/such/node'" <<<"$out" || { echo "FAIL: script error: $out"; fail=1; }
[ -s "$data/demo.png" ] || { echo "FAIL: the script's snapshot was not written"; fail=1; }
grep -q '"text":"Clicks: 1"' "$data/ui.json" || { echo "FAIL: the dump does not show the click"; fail=1; }
[ -e "$data/ui.json.tmp" ] && { echo "FAIL: the dump left its temporary file"; fail=1; }
# A script that is not a plain file is refused at once; a byte-order mark is no command.
mkfifo "$data/pipe.script"
expect 2 "cannot read the script '$data/pipe.script' \(a named pipe, not a file\)" -- --headless --script "$data/pipe.script"
mkdir "$data/folder.script"
expect 2 "cannot read the script '$data/folder.script' \(a folder, not a file\)" -- --headless --script "$data/folder.script"
printf '\xef\xbb\xbfwait 0.1\nquit\n' >"$data/bom.script"
expect 0 "" -- --headless --script "$data/bom.script" --data-dir "$data/bom"
# A data folder that is a file stops the start in one line.
expect 2 "the data folder $data/bad.script is not a folder" -- --headless --frames 1 --data-dir "$data/bad.script"
# A pipe where the preferences go is moved aside; the game starts.
mkdir -p "$data/piped"
mkfifo "$data/piped/preferences.json"
expect 0 "" -- --headless --frames 5 --data-dir "$data/piped"
ls "$data/piped" | grep -q '^preferences.json.corrupt-' || { echo "FAIL: the pipe was not moved aside"; fail=1; }
# One copy at a time on a data folder; SIGTERM ends the one that runs.
"$game" --headless --data-dir "$data/shared" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -e "$data/shared/GlobleData/GlobleData.es3" ] && break; sleep 0.1; done
expect 2 "another copy of the game is using the data folder $data/shared" -- --headless --frames 1 --data-dir "$data/shared"
kill -TERM "$first"
for _ in $(seq 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$first" 2>/dev/null; then
  echo "FAIL: SIGTERM did not end the game"; kill -KILL "$first"; fail=1
fi
wait "$first" 2>/dev/null
# Damaged content is named at start, in one line, before anything plays.
cp -r "$(dirname "$game")/content" "$data/content"
: >"$data/content/resources/Scenes/Game.json"
expect 2 "the content in $data/content is damaged: resources/Scenes/Game.json has 0 bytes, not [0-9]+" -- \
  --headless --frames 1 --content-dir "$data/content" --data-dir "$data/d1"
rm "$data/content/content.crc"
expect 2 "the content in $data/content is damaged: content.crc is missing" -- \
  --headless --frames 1 --content-dir "$data/content" --data-dir "$data/d1"
# Damage the listing agrees with is still met at load, in one line and exit code 2.
cp -r "$(dirname "$game")/content" "$data/listed"
relist() {  # relist PATH: the listing line of one file of $data/listed, from its bytes now
  local crc size
  crc=$(gzip -c "$data/listed/$1" | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')
  size=$(stat -c %s "$data/listed/$1")
  awk -F'\t' -v path="$1" -v line="$crc	$size	$1" '$3 == path { print line; next } { print }' \
    "$data/listed/content.crc" >"$data/listed/content.crc.new"
  mv "$data/listed/content.crc.new" "$data/listed/content.crc"
}
cp "$data/listed/resources/Scenes/Game.json" "$data/Game.json"
printf '{' >"$data/listed/resources/Scenes/Game.json"
relist resources/Scenes/Game.json
expect 2 "the content cannot be loaded: template 'Scenes/Game': malformed JSON" -- \
  --headless --frames 1 --content-dir "$data/listed" --data-dir "$data/d2"
cp "$data/Game.json" "$data/listed/resources/Scenes/Game.json"
relist resources/Scenes/Game.json
printf '[1,' >"$data/listed/resources/MixAnimal.json"
relist resources/MixAnimal.json
out="$("$game" --headless --frames 60 --content-dir "$data/listed" --data-dir "$data/d3" 2>&1)"
rc=$?
if [ "$rc" -ne 2 ] || ! grep -q "^game: the game cannot start: data asset 'MixAnimal'" <<<"$out"; then
  echo "FAIL: a start-up that stops should say why and exit 2 (exit $rc): $out"; fail=1
fi
# Without a display and without --headless the game explains and runs headless.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 3 2>&1)"
grep -q "no display found" <<<"$out" || { echo "FAIL: no-display run did not explain itself: $out"; fail=1; }
# A display that does not answer: one line, then a headless run.
out="$(env -u WAYLAND_DISPLAY DISPLAY=:4093 "$game" --frames 3 2>&1)"
rc=$?
if [ "$rc" -ne 0 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -q "cannot open a window.*running headless" <<<"$out"; then
  echo "FAIL: a dead display should give one line and a headless run (exit $rc): $out"; fail=1
fi
exit $fail
