#!/usr/bin/env bash
# A new scan into the window of a saved image is a new recording, in a
# program folder of its own on the simulated instrument: a 256 x 256 x 5
# stack scanned from "Z Settings" is saved from its window's "Save" as
# "stack"; a line drawn on it with the overlay's line tool marks it changed;
# "Start Stack" again asks "Save changes in "stack"?" in a box on the
# desktop, and its "No", clicked, lets the scan go into the same window,
# which reads "Unnamed2 *". One click on its
# "Save" shows the save dialog, and the rescan is kept as "rescan": the
# database holds both records, each naming its own file, stack.kqv is
# byte for byte what the first save wrote, and tiffinfo reads the rescan's
# file. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "rescan saved image" "$@"
image() { echo "$1 - Darvo, Palette : No Palette "; }
first=$(image "Unnamed1 *")
saved=$(image stack)
changed=$(image "stack *")
rescan=$(image "Unnamed2 *")
kept=$(image rescan)
before=$work/stack.before

cat >"$work/rescan.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
$(stack_steps 5)
waitopen "$first"
waitdrawn "$first" 16
waitsteady "$first" 2000 120
click "Save" "$first"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "stack"
click "&OK" "Save Image and Parameter"
waitopen "$saved"
waitfile $before
log at saved
windows
click "Overlay" "$saved"
wait 300
click "#2422" "$saved"
wait 300
drag "$saved" 60 60 180 140
waitopen "$changed"
shown
click "Start Stack" "Z Settings"
box "Save changes in" "No"
waitopen "$rescan"
waitclosed "$changed"
waitdrawn "$rescan" 16
waitsteady "$rescan" 2000 120
log at rescanned
windows
click "Save" "$rescan"
waitopen "Save Image and Parameter"
screenshot $screens/save_dialog.png
edit "Save Image and Parameter" "rescan"
click "&OK" "Save Image and Parameter"
waitopen "$kept"
wait 1000
log operator done
press "Exit" "KQV 770"
OPS

# The first save's file as it was written, copied once it is there (a save
# renames the whole file into its place): the operator goes on once the
# copy is made.
(
  end=$((SECONDS + 300))
  while [ "$SECONDS" -lt "$end" ]; do
    file=$(find "$home/Data" -name stack.kqv -size +0 2>/dev/null | head -n 1)
    if [ -n "$file" ]; then
      cp "$file" "$before.part" && mv "$before.part" "$before"
      exit 0
    fi
    sleep 0.1
  done
) &
copier=$!
play rescan 300
kill "$copier" 2>/dev/null
wait "$copier" 2>/dev/null

# One question, the one closing the changed image would ask, shown and
# clicked; the rescan went into the changed image's window, at its place.
asked=$(grep '^asked: ' "$log" || true)
[ "$asked" = 'asked: box "Darvo" "Save changes in "stack"?"' ] ||
  fail "the rescan did not ask once to save the changed image: $asked"
# Where a section of the log lists the window of that caption.
place() { sed -n "/^at $1\$/,/^at /p" "$log" | grep -F "window: AfxWnd \"$2\" " | grep -o ' at [0-9-]*,[0-9-]*$'; }
windows_of() { sed -n "/^at $1\$/,/^at /p" "$log" | grep -c '^window: AfxWnd "[^"]*Darvo, Palette'; }
saved_place=$(place saved "$saved")
rescan_place=$(place rescanned "$rescan")
[ -n "$saved_place" ] && [ "$rescan_place" = "$saved_place" ] && [ "$(windows_of rescanned)" -eq 1 ] ||
  fail "the rescan did not go into the saved image's window: at${rescan_place:- no place}, was at$saved_place"

# Both records, each naming its own file; the first file untouched.
records=$(database_records) || fail "the image database cannot be read"
[ "$(cut -d'|' -f1 <<<"$records" | tr '\n' ' ')" = "stack rescan " ] || fail "the database holds $records"
stack_file=$(grep '^stack|' <<<"$records" | cut -d'|' -f2)
rescan_file=$(grep '^rescan|' <<<"$records" | cut -d'|' -f2)
[ "$stack_file" != "$rescan_file" ] || fail "both records name $stack_file"
cmp -s "$before" "$stack_file" || fail "the rescan's save changed $stack_file"
planes=$(tiffinfo "$rescan_file" 2>/dev/null | grep -c 'Image Width: 256 Image Length: 256') ||
  fail "tiffinfo cannot read the rescan's file $rescan_file"
[ "$planes" -ge 5 ] || fail "tiffinfo reads $planes planes of 256 x 256 in $rescan_file, not 5"
echo "rescan saved image: passed ($(basename "$stack_file") kept, the rescan in $(basename "$rescan_file"))"
