#!/usr/bin/env bash
# A second stack scanned into an image window, as a user works it on a
# desktop: a 256 x 256 x 3 stack at zoom 4 is scanned, saved as "first" and
# its window's Slice and Overlay bars are opened, a rectangle drawn over it
# marks it changed, and its Info bar is opened. At zoom 2 "Start Stack" asks whether to save the
# changes, "No" is clicked and the second stack goes into the same window.
# Then the window shows, with its Slice bar, the plane its selector names of
# the second stack (saved as "second"), without the first one's rectangle,
# where the first stack's picture lay; its Info bar is drawn as Info
# switched off and on again draws it, from the second stack's values (the
# saved zooms are 4 and 2). With a third argument the screenshots are kept
# there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "rescan window" "$@"
view=$build/bin/yrel_stack_view
image() { echo "$1 - Darvo, Palette : No Palette "; }
scan=$(image "Unnamed1 *")
first=$(image first)
changed=$(image "first *")
rescan=$(image "Unnamed2 *")
second=$(image second)
rectangle="#2437"  # the overlay bar's rectangle tool

# zoom_steps <zoom>: the zoom typed into Frame Size (its third field).
zoom_steps() {
  printf '%s\n' 'press "Frame Size and Zoom..." "Scan Control"' 'waitopen "Frame Size"' 'press "256 x 256" "Frame Size"' \
    'wait 100' 'clickfield "Frame Size" 2' 'key Tab' 'key End' 'key Home shift' "type \"$1\"" 'key Enter' 'wait 300' \
    'press "Close" "Frame Size"' 'waitclosed "Frame Size"'
}

cat >"$work/rescan.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(zoom_steps 4)
$(stack_steps 3)
waitopen "$scan"
waitdrawn "$scan" 16
waitdisabled "Stop" "$scan"
waitsteady "$scan" 1000
click "Save" "$scan"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "first"
click "&OK" "Save Image and Parameter"
waitopen "$first"
move "$first" 300 100
click "Slice" "$first"
click "Overlay" "$first"
wait 500
click "$rectangle" "$first"
drag "$first" 100 100 200 180
waitopen "$changed"
click "Info" "$changed"
wait 500
# Clear of the Z Settings, whose Start Stack is clicked again.
move "$changed" 850 100
wait 300
waitsteady "$changed" 500
grab "$changed" $work/first.ppm
log at first
windows
$(zoom_steps 2)
click "Start Stack" "Z Settings"
box "Save changes in" "No"
waitopen "$rescan"
waitclosed "$changed"
waitdrawn "$rescan" 16
waitdisabled "Stop" "$rescan"
waitsteady "$rescan" 1000
grab "$rescan" $work/rescan.ppm
screenshot $screens/rescan.png
log at rescanned
windows
click "Info" "$rescan"
wait 500
click "Info" "$rescan"
wait 500
waitsteady "$rescan" 500
grab "$rescan" $work/fresh.ppm
click "Save" "$rescan"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "second"
click "&OK" "Save Image and Parameter"
waitopen "$second"
wait 1000
log operator done
press "Exit" "KQV 770"
OPS
play rescan 200

first_file=$(saved_recordings | head -n 1)
second_file=$(saved_recordings | sed -n 2p)
[ -n "$first_file" ] && [ -n "$second_file" ] || fail "the two stacks were not saved"
zooms="$(info_double "$first_file" 10000016) $(info_double "$second_file" 10000016)"
awk -v z="$zooms" 'BEGIN { split(z, a, " "); exit !(a[1] > 3.99 && a[1] < 4.01 && a[2] > 1.99 && a[2] < 2.01) }' ||
  fail "the saved stacks' zooms are $zooms, not 4 and 2"

# The slice selector's text ("n/3") a section of the log shows, and the
# picture's place a grab's best match gives.
logged() { awk -v at="at $1" '$0 == at { on = 1; steps = 0; next } on && /^step / && ++steps == 2 { exit } on' "$log"; }
slice() { logged "$1" | grep -o 'Edit "[0-9]*/[0-9]*"' | cut -d'"' -f2 | head -n 1; }
place() { echo "$1" | sed -n "s/^plane $2 at \([0-9]*,[0-9]*\) of the grab.*/\1/p"; }

at_first=$(slice first)
[ "$at_first" = 1/3 ] || fail "the first stack's slice selector reads ${at_first:-nothing}"
out=$("$view" "$work/first.ppm" "$first_file" 1 overlaid 2>&1) || fail "the first grab does not show the first stack: $out"
first_place=$(place "$out" 1)
at_rescan=$(slice rescanned)
[ -n "$at_rescan" ] || fail "after the second stack the window has no slice selector"
[ "${at_rescan#*/}" = 3 ] || fail "after the second stack the slice selector reads $at_rescan"
plane=${at_rescan%/*}
# Without "overlaid" a red pixel of the first stack's rectangle differs.
out=$("$view" "$work/rescan.ppm" "$second_file" "$plane" 2>&1) ||
  fail "after the second stack the window does not show its plane $plane alone: $out"
rescan_place=$(place "$out" "$plane")
[ "$rescan_place" = "$first_place" ] ||
  fail "the second stack's picture lies at $rescan_place, the first one's at $first_place"
# The Info bar: the window's columns left of the picture, as high as it.
zoom=$(echo "$out" | sed -n 's/^display zoom //p')
info() {
  python3 - "$(dirname "$0")" "$work/$1.ppm" "$work/$2.ppm" "${rescan_place%,*}" "$((256 * ${zoom:-1}))" <<'PY'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
(aw, _, a), (bw, _, b) = ppm(sys.argv[1]), ppm(sys.argv[2])
width, height = int(sys.argv[3]), int(sys.argv[4])
rows = lambda d, dw: [d[row * dw * 3:(row * dw + width) * 3] for row in range(height)]
sys.exit(0 if rows(a, aw) == rows(b, bw) else 1)
PY
}
info rescan fresh || fail "the Info bar after the second stack is not what Info switched off and on shows"
info first fresh && fail "the Info bar after the second stack shows the first stack's values"
echo "rescan window: passed (plane $plane of the second stack at $rescan_place)"
