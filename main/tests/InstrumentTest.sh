#!/usr/bin/env bash
# The real program on the simulated instrument, in a program folder of its
# own set up as an installation would, with the operator pressing its
# buttons: the switchboard says the folder boots on line, the first
# configuration load logs in and boots the instrument on line, a new image
# database is made through the data server, the laser lines dialog shows the
# default recording's 488 nm line lit at 10 % (and no other), the detectors dialog shows the channel's values and
# takes a new gain and offset, the microscope
# dialog moves the tube slider and shows where it stands, and the scan
# group's commands are served by the real user-interface root (a frame-size
# preset changes the pixel time the dialog shows, in µs); "Continuous"
# scans the log-in's default recording live into an image window (the tube
# slider, left at the eyepiece, is at the scan head after the scan), "Stop"
# ends it (the window's own "Stop" goes once the scan has ended, which may
# take seconds on a loaded machine) and "Save Image" stores the frame in the database, a TIFF file of
# the preset's size holding the specimen as the detector sees it (box by
# box against the specimen's truth), which the window shows pixel for
# pixel; the line raised to 15 % in the laser lines dialog gives a single
# scan that holds the specimen under that light as the light chain's
# calibration and the specimen's truth say; a gain raised in the detectors
# dialog (in a second program folder) brightens the frame as the
# detector's gain law says; the scans' track check finds the argon laser
# running from boot (its information window names no laser off) and the
# laser control shows it on, on a lit tube; "Exit" ends it with exit
# code 0, asking nothing, and the error log holds no report. Started off line, the switchboard and the
# boot's window say so. With a third argument the screenshots are kept
# there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "instrument" "$@"
source "$(dirname "$0")/LaserLines.sh"

create=$(create_database_steps)
save=$(save_image_steps)
# The frames' settings: the default recording's 488 nm line (the second of the
# laser lines dialog) at 10 %, which the light chain puts at 683 of 4095 of
# the AOTF's range;
# the detector of "Ch1" (video input 1) at 200 V (its least), then at 210 V;
# the amplifier's offset at 0, so that a grey level is a photon.
# On a desktop the window's "Copy" puts its picture on the desktop's
# clipboard, where another program (xclip) pastes it as the window shows it.
copy=""
if ! headless; then
  copy=$(printf '%s\n' 'press "Copy" "Unnamed1 * - Darvo, Palette : No Palette "' "waitfile $work/clip.png")
  paste_image_later "$work/clip.png"
fi
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
cat >"$work/boot.op" <<OPS
waitopen "Yrel"
log at switchboard
windows
press "KQV 770"
waitopen "Hardware Initialization"
waitopen "KQV 770"
$create
waitopen "Images.mdb - Darvo"
$(laser_lines_steps)
press "Detectors..."
waitopen "Detectors"
waitdrawn "Detectors" 3
log at detectors
windows
screenshot $screens/detectors.png
edit "Detectors" "250"
press "Close" "Detectors"
waitclosed "Detectors"
press "Detectors..."
waitopen "Detectors"
wait 100
log at detectors reopened
windows
edit "Detectors" "200"
edit "Detectors" "0" 2
wait 300
log at detectors set
windows
press "Close" "Detectors"
waitclosed "Detectors"
press "Microscope..."
waitopen "Microscope"
press "Eyepiece"
wait 1000
log at eyepiece
windows
press "Scan Head"
wait 1000
log at scan head
windows
screenshot $screens/microscope.png
press "Eyepiece"
wait 1000
log at eyepiece before the scan
windows
press "Close" "Microscope"
waitclosed "Microscope"
log at scan control
press "Scan Control"
waitopen "Scan Control"
waitopen "Continuous"
press "Frame Size and Zoom..."
waitopen "Frame Size"
press "512 x 512" "Frame Size"
wait 100
log at 512
windows
press "256 x 256" "Frame Size"
wait 100
log at 256
windows
press "Close" "Frame Size"
waitclosed "Frame Size"
waitdrawn "Scan Control" 3
grab "Scan Control" $work/scan_control.pgm
screenshot $screens/scan_control.png
press "Continuous"
waitopen "Unnamed1 * - Darvo, Palette : No Palette "
log at scanning
windows
wait 3000
press "Stop"
waitdisabled "Stop" "Unnamed1 * - Darvo, Palette : No Palette "
waitdrawn "Unnamed1 * - Darvo, Palette : No Palette " 16
waitsteady "Unnamed1 * - Darvo, Palette : No Palette " 1000
grab "Unnamed1 * - Darvo, Palette : No Palette " $work/image_window.pgm
grab "Unnamed1 * - Darvo, Palette : No Palette " $work/image_window.ppm
screenshot $screens/image_window.png
$copy
$save
waitclosed "Unnamed1 * - Darvo, Palette : No Palette "
press "Microscope..."
waitopen "Microscope"
wait 1000
log at microscope after the scan
windows
press "Close" "Microscope"
waitclosed "Microscope"
press "Laser Lines..."
waitopen "Laser Lines"
edit "Laser Lines" "15" 2
wait 300
log at lasers raised
windows
press "Close" "Laser Lines"
waitclosed "Laser Lines"
press "Single" "Scan Control"
waitopen "Unnamed2 * - Darvo, Palette : No Palette "
waitdrawn "Unnamed2 * - Darvo, Palette : No Palette " 16
waitsteady "Unnamed2 * - Darvo, Palette : No Palette " 1000
$save
waitclosed "Unnamed2 * - Darvo, Palette : No Palette "
press "Laser Lines..."
waitopen "Laser Lines"
press "Laser Control..."
waitopen "Laser Control"
wait 300
log at laser control
windows
press "Close" "Laser Lines"
waitclosed "Laser Lines"
log operator done
press "Exit"
OPS
play boot 120

[ -s "$home/Data/Images.mdb/Images.mdb" ] || [ -s "$home/Data/Images.mdb" ] ||
  fail "the new image database was not made"
# The pixel time shown at each preset (a wait lets the loop handle the click
# first: the operator's timer comes only when no message is waiting): a
# number of µs, changed by the preset.
before=$(sed -n '/^at 512/,/^at 256/p' "$log" | grep -o '"[0-9.]* µs"' | head -n 1)
after=$(sed -n '/^at 256/,$p' "$log" | grep -o '"[0-9.]* µs"' | head -n 1)
[ -n "$before" ] && [ -n "$after" ] || fail "no pixel time in µs shown ($before, $after)"
[ "$before" != "$after" ] || fail "the preset did not change the pixel time ($before)"
# The detectors dialog shows the track's channel and its live values, and a
# gain typed in is the one it shows when opened again; the microscope dialog's
# tube-slider buttons follow the slider the operator moved.
section() { sed -n "/^at $1\$/,/^at /p" "$log"; }
# Whether a section has a line; grep reads the whole section (grep -q would
# stop early and fail the pipeline by sed's broken pipe).
shows() { section "$1" | grep -c -- "$2" >/dev/null; }
# A new program folder of the instrument boots it on line (the operator
# waited for the boot's "Hardware Initialization").
shows switchboard 'Button "On Line" .* checked' || fail "the switchboard does not say on line"
shows detectors 'Button "Ch1" .* checked' || fail "the detectors dialog shows no checked channel"
shows detectors 'Edit "[0-9.]*"' || fail "the detectors dialog shows no gain"
shows "detectors reopened" 'Edit "250"' || fail "the gain typed in did not stay"
shows eyepiece 'Button "Eyepiece" .* checked' || fail "the eyepiece position is not shown"
shows "scan head" 'Button "Scan Head" .* checked' || fail "the scan-head position is not shown"
shows "scan head" 'Button "Eyepiece" .* checked' && fail "the eyepiece is still shown after the scan head"
# The scan started with the tube slider at the eyepiece: the stand was
# moved to the scan head (the scan group's check of the stand's position
# moves it before the start, and the scan controller would at its start).
shows "eyepiece before the scan" 'Button "Eyepiece" .* checked' ||
  fail "the slider was not at the eyepiece before the scan"
shows "microscope after the scan" 'Button "Scan Head" .* checked' ||
  fail "the scan did not move the slider to the scan head"
shows "microscope after the scan" 'Button "Eyepiece" .* checked' &&
  fail "the eyepiece is still shown after the scan"
# The grab of the dialog as the user sees it: a grey picture of its client area.
read -r magic width height _ < <(head -c 32 "$work/scan_control.pgm" | tr '\n' ' ')
[ "$magic" = P5 ] && [ "${width:-0}" -gt 200 ] && [ "${height:-0}" -gt 150 ] ||
  fail "the grab of the scan control is not a picture of it ($magic $width $height)"
header=$(printf 'P5\n%s %s\n255\n' "$width" "$height" | wc -c)
[ "$(stat -c %s "$work/scan_control.pgm")" -eq $((header + width * height)) ] ||
  fail "the grab of the scan control is cut short"
if [ -n "${3:-}" ]; then
  [ -s "$screens/scan_control.png" ] || fail "no screenshot of the scan control"
  [ -s "$screens/detectors.png" ] || fail "no screenshot of the detectors dialog"
  [ -s "$screens/microscope.png" ] || fail "no screenshot of the microscope dialog"
  [ -s "$screens/image_window.png" ] || fail "no screenshot of the image window"
fi
# The saved frame: one native file in the database folder, which tiffinfo
# reads as a picture of the last preset's size.
# The saved frames, oldest first: at 10 % and at 15 % of the 488 nm line.
mapfile -t frames < <(find "$home/Data" -name '*.kqv' -printf '%T@ %p\n' | sort -n | cut -d' ' -f2-)
[ "${#frames[@]}" -eq 2 ] || fail "not two frames saved: $(find "$home/Data" -name '*.kqv')"
saved=${frames[0]}
info=$(tiffinfo "$saved" 2>/dev/null) || fail "tiffinfo cannot read the saved file"
grep -q "Image Width: 256 Image Length: 256" <<<"$info" || fail "the saved frame is not 256 x 256: $info"
read -r magic width height _ < <(head -c 32 "$work/image_window.pgm" | tr '\n' ' ')
[ "$magic" = P5 ] && [ "${width:-0}" -gt 256 ] && [ "${height:-0}" -gt 256 ] ||
  fail "the grab of the image window is not a picture of it ($magic $width $height)"
# What the dialogs show is what the frame was scanned with.
lit=$(laser_lines_lit "$log") || fail "the laser lines dialog shows $lit"
shows "detectors set" 'Edit "0"' || fail "the offset is not 0"
shows "detectors set" 'Edit "19[0-9.]*"\|Edit "200[0-9.]*"' || fail "the gain is not 200 V"
# The frame holds the specimen as the detector saw it at its high voltage:
# the focused bead, a run of the ring and the background within the photon
# noise of the truth.
truth=$("$build/bin/yrel_specimen_frame" "$saved" 1 488 "$power" 200) ||
  fail "the frame at 200 V is not the specimen: $truth"
# The line raised to 15 % in the laser lines dialog: the calibration's
# 2.27 V of 10 V, 931 of 4095 of the AOTF's range (1.36 times the light of
# 10 %, not 1.5: the line's response is bent); the frame holds the specimen
# under that light (the bead, ring and dark counts each as the light law
# gives them), not merely a brighter picture.
shows "lasers raised" 'Edit "15"' || fail "the line's power is not 15 %"
power15=$(awk 'BEGIN { printf "%.6f", 931 / 4095 }')
lit=$("$build/bin/yrel_specimen_frame" "${frames[1]}" 1 488 "$power15" 200) ||
  fail "the frame at 15 % is not the specimen under that light: $lit"
# The same frame against the light of 10 % is not the specimen: the test
# tells the two powers apart.
"$build/bin/yrel_specimen_frame" "${frames[1]}" 1 488 "$power" 200 >/dev/null &&
  fail "the frame at 15 % matches the specimen under 10 % too"
# The argon laser runs from boot: the scan's track check names no laser
# that is off in its information window, and after the scans the laser
# control shows the argon laser (its first line 458 nm) on, woken from its
# standby by the lines in use, on a lit tube.
section scanning | grep -c 'Laser for wavelength' >/dev/null &&
  fail "the scan's information says a laser is off: $(section scanning | grep 'Laser for wavelength')"
argon=$(section "laser control" | sed -n '/^window: #32770 "Laser Control"/,/^window: [^ ]/p' |
  awk '/Static "Wavelength:"/ { getline; w = $0 } /Static "Status:"/ { getline; s = $0 }
       /Static "Tube Current:"/ { getline; c = $0 } END { print w "|" s "|" c }' | sed 's/window: *Static //g; s/ [0-9]* x [0-9]*\( in [0-9-]*,[0-9-]*\)\?//g')
[[ "$argon" =~ ^\"458\ nm\"\|\"On\"\|\"(9\.9|10\.0)[0-9]\ A\"$ ]] ||
  fail "the laser control does not show the argon laser running: $argon"
# The exit asks nothing: the argon laser goes off without a warning.
exitQuestions=$(sed -n '/^operator done$/,$p' "$log" | grep '^asked:')
[ -z "$exitQuestions" ] || fail "the exit asked: $exitQuestions"
# The instrument ran the session without a report in its error log.
reports=$(grep -A1 '^Object:' "$home/Error.log" 2>/dev/null)
[ -z "$reports" ] || fail "the error log has reports: $reports"
# The window grabbed once the scan stopped shows the saved frame pixel for
# pixel through the display's lookup: the colour the recording gives its
# channel (the default recording's green, 0x73FF00) at default levels.
compared=$("$build/bin/yrel_shown_frame" "$work/image_window.ppm" "$saved" 0,255,115) ||
  fail "the image window does not show the saved frame: $compared"
if ! headless; then
  convert "$work/clip.png" "$work/clip.ppm" || fail "the pasted picture is no PNG"
  compared=$("$build/bin/yrel_shown_frame" "$work/clip.ppm" "$saved" 0,255,115) ||
    fail "the picture pasted from the clipboard is not the saved frame: $compared"
fi

# The same frame in a new program folder with the gain raised to 210 V in
# the detectors dialog: brighter as the detector's gain law says.
new_home "$work/raised"
cat >"$work/raised.op" <<OPS
$(login_steps)
$(laser_lines_steps)
press "Detectors..."
waitopen "Detectors"
edit "Detectors" "210"
edit "Detectors" "0" 2
wait 300
log at detectors raised
windows
press "Close" "Detectors"
waitclosed "Detectors"
press "Scan Control"
waitopen "Continuous"
$(frame_size_steps)
press "Continuous"
waitopen "Unnamed1 * - Darvo, Palette : No Palette "
wait 3000
press "Stop"
waitdrawn "Unnamed1 * - Darvo, Palette : No Palette " 16
$save
waitclosed "Unnamed1 * - Darvo, Palette : No Palette "
log operator done
press "Exit"
OPS
play raised 120
lit=$(laser_lines_lit "$log") || fail "raised gain: the laser lines dialog shows $lit"
shows "detectors raised" 'Edit "2[01][0-9.]*"' || fail "raised gain: the gain is not 210 V"
brighter=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$brighter" ] || fail "raised gain: the scan was not saved"
raised=$("$build/bin/yrel_specimen_frame" "$brighter" 1 488 "$power" 210) ||
  fail "the frame at 210 V is not the specimen: $raised"
reports=$(grep -A1 '^Object:' "$home/Error.log" 2>/dev/null)
[ -z "$reports" ] || fail "raised gain: the error log has reports: $reports"

# Started off line the program says so: the switchboard's mode and the
# boot's window.
cat >"$work/offline.op" <<OPS
waitopen "Yrel"
log at switchboard
windows
press "KQV 770"
waitopen "OFF LINE Initialization"
waitopen "KQV 770"
log operator done
press "Exit"
OPS
play offline 120 -offline
shows switchboard 'Button "Off Line" .* checked' || fail "off line: the switchboard does not say so"
shows switchboard 'Button "On Line" .* checked' && fail "off line: the switchboard says on line"
echo "instrument: passed (pixel time $before, then $after; saved $(basename "$saved"))"
echo "$truth"
echo "$lit"
echo "$raised"
