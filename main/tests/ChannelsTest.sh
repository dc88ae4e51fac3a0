#!/usr/bin/env bash
# Two channels set up in "Channels and Tracks" as a user does it, in a
# program folder of its own on the simulated instrument: the dialog shows the
# log-in's track by its name with its channel and its laser line, each line
# of the track with its wavelength; "Add Track" adds a track of a name of its
# own, whose line ticked by a click is listed with the track and keeps its
# name shown (each step waits for what the dialog shows after it, as a user
# does); removed again, the first track gets its second detector ticked
# by a click (real clicks of the display's pointer). With both detectors at 200 V and no offset, a single scan of
# 256 x 256 holds the specimen as each detector sees it (box by box against
# the specimen's truth), the two channels stored in two different colours,
# and the image window shows the first channel pixel for pixel in its colour
# in the split view, which keeps the window's place. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "channels and tracks" "$@"

save=$(save_image_steps "Scan Control")
image="Unnamed1 * - Darvo, Palette : No Palette "
cat >"$work/channels.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
waitopen "488"
wait 1000
log at first track
windows
screenshot $screens/channels_first.png
log end
click "Add Track" "Channels"
waitopen "Track2"
wait 1000
log at added track
windows
log end
click "Line 3" "Channels"
waitopen "543"
wait 1000
log at added line
windows
screenshot $screens/channels_added.png
log end
click "Remove Track" "Channels"
wait 500
click "Ch2" "Channels"
waitopen "Ch1, Ch2"
wait 1000
log at two detectors
windows
screenshot $screens/channels_two.png
log end
press "Close" "Channels"
waitclosed "Channels"
press "Detectors..."
waitopen "Detectors"
waitdrawn "Detectors" 3
edit "Detectors" "200"
edit "Detectors" "0" 2
wait 300
press "Ch2" "Detectors"
wait 300
edit "Detectors" "200"
edit "Detectors" "0" 2
wait 300
log at detectors
windows
log end
press "Close" "Detectors"
waitclosed "Detectors"
press "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 8
waitsteady "$image" 1000
log at scanned
windows
press "Split xy" "$image"
wait 500
waitsteady "$image" 1000
grab "$image" $work/split.ppm
log at split
windows
screenshot $screens/channels_scanned.png
$save
waitclosed "$image"
log operator done
press "Exit"
OPS
play channels 150

# at <mark>: the "Channels" dialog's windows as the operator listed them there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n '/^window: [A-Za-z]* "Channels" /,/^window: [^ ]/p'; }
# shows <mark> <pattern>: the dialog showed a control matching the pattern there.
shows() { at "$1" | grep -E "^window: +$2" >/dev/null; }

shows "first track" 'ComboBox "Track" ' || fail "the track is not chosen by its name"
shows "first track" 'ComboBox "Ch1" ' || fail "the track's channel is not listed"
shows "first track" 'ComboBox "488" ' || fail "the track's laser line is not listed"
for nm in 405 488 543; do
  shows "first track" "Static \"$nm nm\" " || fail "the line of $nm nm has no wavelength label"
done
shows "first track" 'Button "Line 2" .* checked$' || fail "the track's 488 nm line is not ticked"
shows "first track" 'Button "Ch1" .* checked$' || fail "the track's detector Ch1 is not ticked"
added=$(at "added track" | sed -n 's/^window: *Edit "\([^"]*\)" .*/\1/p' | head -n 1)
[ -n "$added" ] && [ "$added" != "Track" ] || fail "the added track is named \"$added\", not a name of its own"
shows "added line" "Edit \"$added\" " || fail "the added track's name is not shown after its line was ticked"
shows "added line" 'ComboBox "543" ' || fail "the added track's line is not listed with it"
shows "two detectors" 'Edit "Track" ' || fail "removing the added track did not bring back the first"
shows "two detectors" 'Button "Ch2" .* checked$' || fail "the detector Ch2 is not ticked by its click"
shows "two detectors" 'ComboBox "Ch1, Ch2" ' || fail "the track does not list both channels"

saved=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$saved" ] || fail "the scan was not saved"
first=$("$build/bin/yrel_stored_colour" "$saved" 0) || fail "the first channel has no colour"
second=$("$build/bin/yrel_stored_colour" "$saved" 1) || fail "the second channel has no colour"
[ "$first" != "$second" ] || fail "both channels are stored in $first"
# The 488 nm line at 10 %, which the light chain puts at 683 of 4095 of the AOTF's range.
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
for channel in 0 1; do
  truth=$("$build/bin/yrel_specimen_frame" "$saved" $((channel + 1)) 488 "$power" 200 0 $channel) ||
    fail "channel $((channel + 1)) is not the specimen as its detector sees it: $truth"
done
# The first Split xy keeps the image window's place: its top-right corner
# stays (a wider split view grows it to the left and down; one reaching the
# screen's bottom edge is moved up by what it grew).
frame() { sed -n "/^at $1\$/,/^at /p" "$log" | grep -F "window: AfxWnd \"$image\" " | head -n 1 |
  sed -n 's/.* \([0-9]*\) x \([0-9]*\) at \(-*[0-9]*\),\(-*[0-9]*\)$/\1 \2 \3 \4/p'; }
read -r w1 h1 x1 y1 <<<"$(frame scanned)"
read -r w2 h2 x2 y2 <<<"$(frame split)"
[ -n "${y1:-}" ] && [ -n "${y2:-}" ] || fail "the operator did not list the image window before and after Split xy"
grown=$((h2 - h1))
[ $((x1 + w1)) -eq $((x2 + w2)) ] && { [ "$y2" -eq "$y1" ] || { [ $((y2 + h2)) -eq 1080 ] && [ $((y1 - y2)) -le "$grown" ]; }; } ||
  fail "Split xy moved the image window from $w1 x $h1 at $x1,$y1 to $w2 x $h2 at $x2,$y2"
shown=$("$build/bin/yrel_shown_frame" "$work/split.ppm" "$saved" "$first") ||
  fail "the split view does not show the first channel in its colour: $shown"
echo "channels and tracks: passed (colours $first and $second, added track \"$added\")"
