#!/usr/bin/env bash
# A line scan shows where its line lies, in a program folder of its own on
# the simulated instrument, worked with real clicks: a 256 x 256 frame is
# scanned and saved (it keeps its window), then "Single" in line mode opens
# a new window, which has no plane image yet: the plane the line is chosen
# on is scanned first, then the line. Its "Select" view shows that plane:
# the specimen as the saved frame shows it (the same field at twice its
# samples), not a black plane, with the scanned line's profile drawn over
# it. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "line select" "$@"
saved="frame - Darvo, Palette : No Palette "
line="Unnamed2 * - Darvo, Palette : No Palette "

cat >"$work/select.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
click "Single" "Scan Control"
waitopen "Unnamed1 * - Darvo, Palette : No Palette "
waitdrawn "Unnamed1 * - Darvo, Palette : No Palette " 8
waitsteady "Unnamed1 * - Darvo, Palette : No Palette " 1000
press "Save Image" "Scan Control"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "frame"
press "&OK"
waitopen "$saved"
move "$saved" 1280 40
wait 500
grab "$saved" $work/frame.ppm
press "Mode..."
waitopen "Scan Mode"
click "Line" "Scan Mode"
wait 500
press "Close" "Scan Mode"
waitclosed "Scan Mode"
click "Single" "Scan Control"
waitopen "$line"
waitdrawn "$line" 8
waitsteady "$line" 3000
click "Select" "$line"
wait 1000
waitsteady "$line" 1000
screenshot $screens/line_select.png
grab "$line" $work/select.ppm
log at selected
windows
log end
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play select 240

# Only one new window: the plane was scanned into the line scan's own.
sed -n '/^at selected$/,/^end$/p' "$log" | holds -F 'Unnamed3' && fail "the line scan opened a second window"
python3 "$(dirname "$0")/LineSelectShown.py" "$work/frame.ppm" "$work/select.ppm" ||
  fail "the Select view does not show the specimen under the line"
echo "line select: passed"
