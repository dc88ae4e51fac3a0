#!/usr/bin/env bash
# The image window follows the scan as it runs: in a program folder of its
# own, the operator logs in, makes an image database, opens "Scan Control"
# and presses "Single" for one 256 x 256 frame; once the image window
# opens it is grabbed again and again while the scan runs, then once more
# after the scan, and the frame is saved. One of the grabs during the scan
# shows the frame's first lines (some, not all) pixel for pixel through the
# display's lookup in the channel's own colour; the grab after shows all of
# them; the scan warns of no pinhole. The window's display bar shows its
# buttons' pictures, those the data server holds. With a third argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "live image" "$@"
source "$(dirname "$0")/LaserLines.sh"

save=$(save_image_steps)
image="Unnamed1 * - Darvo, Palette : No Palette "
cat >"$work/live.op" <<OPS
$(login_steps)
$(laser_lines_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single"
waitopen "$image"
waitdrawn "$image" 8
$(for n in 1 2 3 4 5 6 7 8 9 10 11 12; do printf 'grab "%s" %s\nwait 40\n' "$image" "$work/scanning$n.ppm"; done)
screenshot $screens/live_scanning.png
log grabbed while scanning
waitsteady "$image" 1000
grab "$image" $work/scanned.ppm
screenshot $screens/live_scanned.png
log after the scan
windows
log end of windows
$save
waitclosed "$image"
log operator done
press "Exit"
OPS
play live 120
# The default recording lit its line: the dialog showed it, untouched.
lit=$(laser_lines_lit "$log") || fail "the laser lines dialog shows $lit"

saved=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$saved" ] || fail "the scan was not saved"
# The scan's messages (the window that lists what the scan warns of) name
# no pinhole: the instrument's pinholes are adjusted for its beam splitters.
sed -n '/^after the scan$/,/^end of windows$/p' "$log" | grep -c 'Static "Pinholes\? .* not adjusted' >/dev/null &&
  fail "the scan says a pinhole is not adjusted"
# The default recording's channel colour, 0x73FF00 (red 0, green 255, blue 115).
colour=0,255,115
# The window's bars are drawn before the first line comes: of the grabs taken
# one after the other while the frame was scanned, one shows its first lines.
during=
for n in $(seq 12); do
  during=$("$build/bin/yrel_shown_frame" "$work/scanning$n.ppm" "$saved" $colour scanning) && break
done || fail "no grab during the scan showed the frame's first lines: $during"
after=$("$build/bin/yrel_shown_frame" "$work/scanned.ppm" "$saved" $colour) ||
  fail "the image window does not show the scanned frame: $after"
# The display bar's "xy" and "Histo" buttons, each with its picture drawn
# as the bitmap stands.
pictures=$(dirname "$0")/../../dataserver/toolbars/res
for picture in DisplayXy DisplayHistogram; do
  look=$("$build/bin/yrel_window_look" picture "$work/scanned.ppm" "$pictures/$picture.bmp") ||
    fail "the image window's display bar does not show the picture $picture: $look"
done
echo "live image: passed (while scanning $(tail -n 1 <<<"$during"))"
