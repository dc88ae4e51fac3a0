#!/usr/bin/env bash
# The plane and the overlay an image window shows through display-mode
# changes, as a user works a saved stack on a desktop: a 256 x 256 x 5 stack
# of the simulated specimen is scanned and saved, the Slice and Overlay bars
# are opened, the slider dragged to the second plane and a rectangle drawn
# over it. After Ortho and back to xy the window shows that plane with the
# rectangle; a second rectangle drawn then is shown with it; the slider
# dragged to the last plane shows that plane with both, and so does the
# window after 3D and back. Every grab is compared with the saved file's
# planes, the overlay's red pixels left out and counted. With a third
# argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "stack overlays" "$@"
view=$build/bin/yrel_stack_view
scan="Unnamed1 * - Darvo, Palette : No Palette "
saved="V stack - Darvo, Palette : No Palette "
# Drawn over, the recording is changed.
window="V stack * - Darvo, Palette : No Palette "
# Client points of the window: two rectangles in the picture (at a display
# zoom of 2 each one's outline is about 2 x (100 + 80) pixels long).
first=(100 100 200 180)
second=(250 250 350 330)
rectangle="#2437"  # the overlay bar's rectangle tool

cat >"$work/overlays.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Z Settings..."
waitopen "Z Settings"
press "Z Stack" "Z Settings"
wait 200
clickfield "Z Settings"
key End
key Back
key Back
type "5\n"
wait 200
press "Start Stack" "Z Settings"
waitopen "$scan"
waitdrawn "$scan" 16
waitdisabled "Stop" "$scan"
waitsteady "$scan" 1000
press "Save Image" "Scan Control"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "V stack"
press "&OK"
waitclosed "Save Image and Parameter"
waitopen "$saved"
move "$saved" 300 100
click "Slice" "$saved"
click "Overlay" "$saved"
wait 500
slide "$saved" 1 2
wait 500
click "$rectangle" "$saved"
drag "$saved" ${first[*]}
waitopen "$window"
wait 500
waitsteady "$window" 500
grab "$window" $work/drawn.ppm
log at drawn
windows
click "Ortho" "$window"
wait 1000
waitsteady "$window" 500
click "xy" "$window"
wait 1000
waitsteady "$window" 500
grab "$window" $work/after_ortho.ppm
screenshot $screens/after_ortho.png
log at after ortho
windows
click "$rectangle" "$window"
drag "$window" ${second[*]}
wait 500
waitsteady "$window" 500
grab "$window" $work/second.ppm
slide "$window" 1 5
wait 500
waitsteady "$window" 500
grab "$window" $work/last.ppm
log at last
windows
click "3D" "$window"
wait 2000
waitsteady "$window" 1000
click "xy" "$window"
wait 1000
waitsteady "$window" 500
grab "$window" $work/after_3d.ppm
screenshot $screens/after_3d.png
log at after 3d
windows
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play overlays 200
stack=$(saved_recordings | head -n 1)
[ -n "$stack" ] || fail "the stack was not saved"

# shows <grab> <plane> <overlay pixels at least>: the grab shows that plane
# of the saved stack with at least that many overlay pixels over it.
shows() {
  local out drawn
  out=$("$view" "$work/$1.ppm" "$stack" "$2" overlaid 2>&1) || fail "$1 does not show plane $2 of the saved stack: $out"
  drawn=$(echo "$out" | sed -n 's/^overlay pixels //p')
  [ "${drawn:-0}" -ge "$3" ] || fail "$1 shows plane $2 with $drawn overlay pixels, not the rectangles' $3: $out"
}
logged() { awk -v at="at $1" '$0 == at { on = 1; steps = 0; next } on && /^step / && ++steps == 2 { exit } on' "$log"; }
slice() { logged "$1" | grep -o 'Edit "[0-9]*/[0-9]*"' | cut -d'"' -f2 | head -n 1; }

one=1000 both=2000
shows drawn 2 "$one"
[ "$(slice "after ortho")" = 2/5 ] || fail "back from Ortho the slice selector reads $(slice "after ortho")"
shows after_ortho 2 "$one"
shows second 2 "$both"
[ "$(slice last)" = 5/5 ] || fail "the slider dragged to the last plane reads $(slice last)"
shows last 5 "$both"
[ "$(slice "after 3d")" = 5/5 ] || fail "back from 3D the slice selector reads $(slice "after 3d")"
shows after_3d 5 "$both"
echo "stack overlays: passed"
