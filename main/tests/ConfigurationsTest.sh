#!/usr/bin/env bash
# The KQV 770 configuration as its user drives it, on the simulated
# instrument in a program folder of its own: the zoom typed into the scan
# control and a 256 x 256 frame chosen on its frame page; a stack of five
# slices started from the Z settings page and saved (the saved recording's
# zoom and planes as set); a time series of three scans started from the
# time-series page and saved; the time series exported to TIFF from the
# image dialog, read back by tiffinfo (and ImageJ when installed) with the
# program's pixels; a gain typed into the detectors dialog and the scan
# control moved, then after a restart the last database is one click on the
# main panel, the scan control opens where it was left and the frame size,
# zoom, gain, offset, averaging (4, chosen in its dialog) and the 488 nm
# line's power (20 %, typed into the laser lines dialog) are the last
# session's. The about box shows its texts and
# buttons inside it and closes on Close.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "configurations" "$@"
source "$(dirname "$0")/LaserLines.sh"
save=$(save_image_steps "Scan Control")
# The export dialog's list of types: the plain TIFF is its seventh.
if headless; then
  export_tiff=$'answer 1 "C:\\Data\\Export\\series.tif" 7\npress "Export..." "Image"'
else
  export_tiff=$'press "Export..." "Image"\nwaitopen "Export Images and Data"\nchoose "Export Images and Data" "TIF - Tagged Image File (*.tif)"\nedit "Export Images and Data" "C:\\Data\\Export\\series.tif"\npress "&Save"'
fi
mkdir -p "$home/Data/Export"
window="Unnamed1 * - Darvo, Palette : No Palette "
series="Unnamed2 * - Darvo, Palette : No Palette "

cat >"$work/first.op" <<OPS
$(login_steps)
$(laser_lines_steps)
press "Scan Control" "KQV 770"
waitopen "Scan Control"
edit "Scan Control" "2.5"
wait 200
press "Frame Size and Zoom..."
waitopen "Frame Size"
press "256 x 256" "Frame Size"
wait 200
log at frame size
windows
screenshot $screens/frame_size.png
press "Z Settings..."
waitopen "Z Settings"
press "Z Stack" "Z Settings"
wait 200
edit "Z Settings" "5"
wait 200
log at z settings
windows
screenshot $screens/z_settings.png
press "Start Stack" "Z Settings"
waitopen "$window"
waitdrawn "$window" 16
waitsteady "$window" 2000
log stack done
$save
waitclosed "$window"
press "Z Stack" "Z Settings"
wait 200
press "Time Series..." "Scan Control"
waitopen "Time Series Control"
edit "Time Series Control" "3"
wait 200
log at time series
windows
screenshot $screens/time_series.png
press "Start Time Series" "Time Series Control"
waitopen "$series"
waitdrawn "$series" 16
waitsteady "$series" 2000
log time series done
windows
$save
waitclosed "$series"
press "Detectors..." "KQV 770"
waitopen "Detectors"
edit "Detectors" "300"
wait 200
log at detectors
windows
press "Close" "Detectors"
waitclosed "Detectors"
press "Speed and Averaging..." "Scan Control"
waitopen "Speed and Averaging"
choose "Speed and Averaging" "4"
wait 200
log at averaging
windows
press "Close" "Speed and Averaging"
waitclosed "Speed and Averaging"
press "Laser Lines..." "KQV 770"
waitopen "Laser Lines"
waitdrawn "Laser Lines" 3
edit "Laser Lines" "20" 2
wait 200
log at lasers set
windows
log end of lasers
press "Close" "Laser Lines"
waitclosed "Laser Lines"
move "Scan Control" 300 100
wait 200
log at moved
windows
press "Image..." "KQV 770"
waitopen "Image"
$export_tiff
wait 2000
press "About" "KQV 770"
waitopen "About" 1
waitdrawn "About" 3
log at about
windows
press "Close" "About"
waitclosed "About" top
log after about
windows
log operator done
press "Exit" "KQV 770"
OPS
play first 200
# The default recording lit its line: the dialog showed it, untouched.
lit=$(laser_lines_lit "$log") || fail "the laser lines dialog shows $lit"

section() { sed -n "/^$1\$/,/^at \|^log /p" "$log"; }
# The pages show what was typed and chosen (grep reads each section whole:
# an early stop would fail the pipeline by sed's broken pipe).
section "at frame size" | grep -c 'Edit "2.5' >/dev/null || fail "the frame page does not show the zoom typed in"
section "at z settings" | grep -c 'Edit "5"' >/dev/null || fail "the Z settings page does not show five slices"
section "at time series" | grep -c 'Edit "3"' >/dev/null || fail "the time-series page does not show three scans"
# The about box shows the device's name, version and copyright and its two
# buttons, every control inside the box; its Close closes it.
about=$(section "at about")
for text in "Laser Scanning Microscope KQV 770" "Version " "Copyright " 'Button "Help"' 'Button "Close"'; do
  grep -c "$text" <<<"$about" >/dev/null || fail "the about box does not show $text"
done
cut=$(children_outside "About" <<<"$about")
[ -z "$cut" ] || fail "the about box cuts off: $cut"
section "after about" | grep -c '^window: [A-Za-z]* "About" ' >/dev/null && fail "Close left the about box open"

# The two saved recordings, oldest first: the stack and the time series.
mapfile -t saved < <(saved_recordings)
[ "${#saved[@]}" -eq 2 ] || fail "not two recordings saved: $(find "$home/Data" -type f)"
# Full-size pages of a saved file (its thumbnails are smaller).
pages() { tiffinfo "$1" 2>/dev/null | grep -c "Image Width: $2 Image Length: $2"; }
stack=${saved[0]}
timeseries=${saved[1]}
[ "$(pages "$stack" 256)" -eq 5 ] || fail "the stack has not five 256 x 256 planes: $(pages "$stack" 256)"
zoom=$(info_double "$stack" 10000016)
awk -v z="$zoom" 'BEGIN { exit !(z > 2.49 && z < 2.51) }' || fail "the stack's zoom is $zoom, not 2.5"
[ "$(info_long "$stack" 1000000F)" = 5 ] || fail "the stack's recording does not say five planes"
[ "$(pages "$timeseries" 256)" -eq 3 ] || fail "the time series has not three frames: $(pages "$timeseries" 256)"
[ "$(info_long "$timeseries" 10000010)" = 3 ] || fail "the time series' recording does not say three scans"

# The export: a TIFF that tiffinfo reads, with the saved stack's pixels.
exported=$(find "$home/Data/Export" -name '*.tif' | sort | head -n 1)
[ -n "$exported" ] || fail "no TIFF exported: $(ls -R "$home/Data/Export")"
tiffinfo "$exported" >/dev/null 2>&1 || fail "tiffinfo cannot read the export"
tiffinfo "$exported" 2>/dev/null | grep "Image Width: 256 Image Length: 256" >/dev/null || fail "the export is not 256 x 256"
# The export is of the current window, the time series: one of its frames.
convert "$exported[0]" -depth 8 gray:"$work/exported.raw" 2>/dev/null || fail "the export cannot be read"
found=
for ((k = 0; k < $(tiffinfo "$timeseries" 2>/dev/null | grep -c "Image Width"); ++k)); do
  convert "$timeseries[$k]" -depth 8 gray:"$work/plane.raw" 2>/dev/null || continue
  cmp -s "$work/exported.raw" "$work/plane.raw" && found=$k && break
done
[ -n "$found" ] || fail "the export holds none of the saved time series' frames pixel for pixel"
# ImageJ reads the export with the same pixels (on an X server of its own
# when there is none: it needs one even in batch mode).
ij=/usr/share/java/ij.jar
if [ -f "$ij" ] && command -v java >/dev/null 2>&1; then
  cat >"$work/read.ijm" <<'IJM'
open(getArgument());
s = "imagej: " + getWidth() + " x " + getHeight();
for (i = 0; i < 256; i += 37) s = s + " " + getPixel(i, (i * 7) % 256);
print(s);
IJM
  if [ -n "${DISPLAY:-}" ]; then
    read_ij=(java -jar "$ij" -batch "$work/read.ijm" "$exported")
  else
    read_ij=(xvfb-run -a java -jar "$ij" -batch "$work/read.ijm" "$exported")
  fi
  seen=$(timeout 120 "${read_ij[@]}" 2>/dev/null | grep '^imagej:')
  expected="imagej: 256 x 256$(python3 - "$work/exported.raw" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
print(''.join(' %d' % data[((i * 7) % 256) * 256 + i] for i in range(0, 256, 37)))
PY
)"
  [ "$seen" = "$expected" ] || fail "ImageJ reads the export otherwise: $seen, not $expected"
fi

# The place the scan control was left at, for the next session.
moved=$(section "at moved" | grep -o '^window: [A-Za-z]* "Scan Control" [0-9]* x [0-9]* at [0-9-]*,[0-9-]*' |
  grep -o 'at .*')
[ "$moved" = "at 300,100" ] || fail "the scan control was not moved ($moved)"

cat >"$work/second.op" <<OPS
$(relogin_steps)
press "Scan Control" "KQV 770"
waitopen "Scan Control"
press "Frame Size and Zoom..." "Scan Control"
waitopen "Frame Size"
press "Detectors..." "KQV 770"
waitopen "Detectors"
press "Speed and Averaging..." "Scan Control"
waitopen "Speed and Averaging"
wait 500
log at restart
windows
press "Laser Lines..." "KQV 770"
waitopen "Laser Lines"
waitdrawn "Laser Lines" 3
log at lasers
windows
log end of lasers
log operator done
press "Exit" "KQV 770"
OPS
play second 120
again=$(section "at restart" | grep -o '^window: [A-Za-z]* "Scan Control" [0-9]* x [0-9]* at [0-9-]*,[0-9-]*' |
  grep -o 'at .*')
[ "$again" = "at 300,100" ] || fail "the scan control opened $again after the restart, not where it was left"
# The last session's frame size, zoom and gain, set again.
restart_window() { section "at restart" | sed -n "/\"$1\" [0-9]* x [0-9]* at/,/^window: [A-Za-z#0-9]* \"/p"; }
restart_window "Frame Size" | grep -c 'Edit "256"' >/dev/null || fail "the frame size was not kept"
restart_window "Frame Size" | grep -c 'Edit "2.5"' >/dev/null || fail "the zoom was not kept"
restart_window "Detectors" | grep -c 'Edit "300"' >/dev/null || fail "the gain was not kept"
# The averaging and the 488 nm line's power set in their dialogs, shown
# after the restart as they were left.
# (The number is the dialog's third list, after the mode and the method.)
averaging() { sed -n "/^$1\$/,/^at \|^log /p" "$2" | sed -n '/"Speed and Averaging" [0-9]* x [0-9]* at/,/^window: [A-Za-z#0-9]* "/p' |
  grep -o 'ComboBox "[^"]*"' | sed -n 3p; }
[ "$(averaging "at averaging" "$work/first.log")" = 'ComboBox "4"' ] ||
  fail "the averaging dialog does not show 4: $(averaging "at averaging" "$work/first.log")"
[ "$(averaging "at restart" "$log")" = 'ComboBox "4"' ] ||
  fail "the averaging was not kept: $(averaging "at restart" "$log")"
lit=$(laser_lines_rows "$work/first.log" "at lasers set" | grep ' lit$')
[ "$lit" = "Line 2 488 20 lit" ] || fail "the laser lines dialog did not take 20 %: $lit"
lit=$(laser_lines_rows "$log" | grep ' lit$')
[ "$lit" = "Line 2 488 20 lit" ] || fail "the 488 nm power was not kept: $lit"
offset() { sed -n "/^$1\$/,/^at /p" "$2" | sed -n '/"Detectors" [0-9]* x [0-9]* at/,$p' | grep 'Edit "' | sed -n 2p; }
[ "$(offset "at restart" "$log")" = "$(offset "at detectors" "$work/first.log")" ] ||
  fail "the offset was not kept: $(offset "at detectors" "$work/first.log"), then $(offset "at restart" "$log")"
echo "configurations: passed (stack ${stack##*/}, time series ${timeseries##*/}, export ${exported##*/})"
