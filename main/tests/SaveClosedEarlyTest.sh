#!/usr/bin/env bash
# A stack's window closed while its save writes, in a program folder of its
# own on the simulated instrument: a 1024 x 1024 x 20 stack of 12-bit
# samples scanned from "Z Settings", saved compressed from its own "Save" as
# "stack" and closed with Alt+F4 at once, before the save can have packed
# its 40 MB of samples. Nothing is asked, the window goes, the save runs on
# and the program's exit waits for it: the database's record names the
# file, which tiffinfo reads whole (twenty 1024 x 1024 planes) and tiffcp
# copies (every plane's bytes are there). With a third argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "save closed early" "$@"
scan="Unnamed1 * - Darvo, Palette : No Palette "
saved="stack - Darvo, Palette : No Palette "

cat >"$work/closed.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps "1024 x 1024")
press "Speed and Averaging..." "Scan Control"
waitopen "Speed and Averaging"
press "12 Bit" "Speed and Averaging"
wait 200
press "Close" "Speed and Averaging"
waitclosed "Speed and Averaging"
$(stack_steps 20)
waitopen "$scan"
waitdrawn "$scan" 16
waitsteady "$scan" 3000 300
click "Save" "$scan"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "stack"
click "Compress &Files :" "Save Image and Parameter"
click "&OK" "Save Image and Parameter"
key F4 alt
waitclosed "$saved"
log at closed
windows
log operator done
press "Exit" "KQV 770"
OPS
play closed 400

# What was asked: nothing after the save dialog.
asked=$(sed -n '/^at closed$/,$p' "$log" | grep '^asked: ' || true)
[ -z "$asked" ] || fail "closing the saving window asked: $asked"
windows=$(sed -n '/^at closed$/,/^operator done$/p' "$log" | grep -c '^window: [^ ]*"stack - Darvo' || true)
[ "$windows" -eq 0 ] || fail "the saving window did not close"

# The database's record and the file it names.
records=$(database_records) || fail "the image database cannot be read"
[ "$(grep -c . <<<"$records")" -eq 1 ] || fail "the database holds not one record: $records"
[ "${records%%|*}" = stack ] || fail "the record is not the saved stack: $records"
file=${records#*|}
[ -f "$file" ] || fail "the record names $file, which is not there: $(ls -laR "$home/Data" 2>&1)"
planes=$(tiffinfo "$file" 2>/dev/null | grep -c 'Image Width: 1024 Image Length: 1024') ||
  fail "tiffinfo cannot read $file ($(stat -c %s "$file") bytes)"
[ "$planes" -ge 20 ] || fail "tiffinfo reads $planes planes of 1024 x 1024 in $file, not 20"
tiffcp "$file" "$work/copy.tif" 2>"$work/tiffcp.err" ||
  fail "tiffcp cannot read every plane of $file: $(grep -v Warning "$work/tiffcp.err")"
echo "save closed early: passed ($(stat -c %s "$file") bytes, $planes planes)"
