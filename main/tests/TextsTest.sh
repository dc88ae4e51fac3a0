#!/usr/bin/env bash
# The texts of the main program's dialogs as a user reads them, in a program
# folder of its own on the simulated instrument: the start-up switchboard
# shows "On Line" and "Off Line" whole inside it; the stage control's slider
# reads "XY step [µm]"; the Z settings' optical slice names its channel
# still after the number of slices and the interval were typed (and taken
# with Tab); Frame Size gives the frame's width and height in µm; Scan and
# System Information shows its labels whole, the stack's size in µm and in
# pixels, the date with its year and the time with AM or PM. With a third
# argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "dialog texts" "$@"

cat >"$work/texts.op" <<OPS
waitopen "Yrel"
log at switchboard
windows
screenshot $screens/texts_switchboard.png
log end
press "KQV 770"
waitopen "KQV 770"
press "Focus..."
waitopen "Focus"
press "Stage..." "Focus"
waitopen "Stage Control"
wait 500
log at stage
windows
screenshot $screens/texts_stage.png
log end
press "Scan Control"
waitopen "Scan Control"
press "Frame Size and Zoom..."
waitopen "Frame Size"
wait 300
log at frame
windows
log end
press "Z Settings..."
waitopen "Z Settings"
click "Z Stack" "Z Settings"
wait 500
log at z
windows
log end
edit "Z Settings" "5"
key Tab
wait 300
edit "Z Settings" "2" 2
key Tab
wait 500
log at z typed
windows
screenshot $screens/texts_z.png
log end
press "Image..." "KQV 770"
waitopen "Image"
click "Scan Information" "Image"
waitopen "Scan and System Information"
wait 1000
wait 1000
grab "Scan and System Information" $work/scan_information.ppm
screenshot $screens/texts_scan_information.png
log operator done
press "Exit"
OPS
play texts 120

# at <mark> <caption>: that window's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n "/^window: [A-Za-z#0-9]* \"$2\" /,/^window: [^ ]/p"; }

board=$(at switchboard Yrel)
for option in "On Line" "Off Line"; do
  grep -q "Button \"$option\" " <<<"$board" || fail "the switchboard does not show \"$option\""
done
cut=$(children_outside "Yrel" <<<"$board")
[ -z "$cut" ] || fail "the switchboard cuts off: $cut"
at stage "Stage Control" | grep 'Static "XY step \[µm\]"' >/dev/null ||
  fail "the stage control's slider does not read \"XY step [µm]\": $(at stage "Stage Control" | grep -i step)"
for size in $(at frame "Frame Size" | sed -n 's/^window: *Static "\([0-9.]*\) µm" .*/\1/p' | head -n 2); do
  [[ "$size" =~ ^[0-9]+\.[0-9]{2}$ ]] || fail "Frame Size shows the frame as \"$size\""
done
[ "$(at frame "Frame Size" | grep -c 'Static "[0-9]*\.[0-9][0-9] µm"')" -ge 2 ] ||
  fail "Frame Size does not show the frame's width and height in µm"
slice() { at "$1" "Z Settings" | grep -A2 'Static "Optical slice"' | sed -n 's/^window: *ComboBox "\([^"]*\)" .*/\1/p'; }
[ "$(slice z)" = Ch1 ] || fail "the optical slice names \"$(slice z)\", not the channel"
at "z typed" "Z Settings" | grep -A2 'Static "Slices"' | grep 'Edit "5"' >/dev/null || fail "the slices typed were not kept"
[ "$(slice "z typed")" = Ch1 ] || fail "after slices and interval were typed the optical slice names \"$(slice "z typed")\""
# Scan and System Information: every label whole, the stack's size in µm
# (the frame's width and height Frame Size shows, the 5 slices 2 µm apart
# deep) and in pixels, the date with its year and the time as the clock
# shows it, with AM or PM (one of the last minutes).
read -r width height < <(at frame "Frame Size" | sed -n 's/^window: *Static "\([0-9.]*\) µm" .*/\1/p' | head -n 2 | tr '\n' ' ')
clock=$(for m in 0 1 2 3; do LC_ALL=C date -d "-$m min" +"%I:%M %p"; done | paste -sd '|')
shown=$("$build/bin/yrel_status_shown" "$work/scan_information.ppm" "Objective=*" "Pixel Depth=*" \
  "Stack Size [µm]=$width µm  x  $height µm  x  8.00 µm" "              [Pixel]=512  x  512  x  5" \
  "Stage Position=*" "Average=1" "Next Scan=*" "RAM=*" "Pagefile=*" "Image Memory=*" \
  "date=$(LC_ALL=C date +%m/%d/%y)" "clock=$clock") ||
  fail "Scan and System Information does not show its texts whole and right: $shown"
echo "dialog texts: passed"
