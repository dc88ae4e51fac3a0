#!/usr/bin/env bash
# A restart brings back the recording the user left, each track with its own
# settings, in a program folder of its own on the simulated instrument: in
# the first session the operator sets up, with clicks and keys, a 256 x 256
# frame, a Z stack of 10 slices and two tracks in "Channels and Tracks":
# "Track" with its detector Ch1 at 200 V under the 488 nm line at 10 %, and
# "Track2" with the detector Ch2 at 300 V under the 543 nm line at 20 %,
# both without amplifier offset; scans and saves a frame; then exits. In the second session, after the log-in, the scan control offers
# the stack's start (the Z stack was the mode left), the dialogs show each
# track with its own channel, line, power and gain, the frame size and the
# stack as they were left ("Laser Lines" too); with the Z stack off, a
# single frame scanned then holds, in its first channel, the specimen as Ch1
# sees it under 10 % of the 488 nm line at 200 V (box by box against the
# specimen's truth), and is the frame scanned before the exit, each channel
# pixel for pixel (read with tifffile). With a third argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "restart" "$@"

save=$(save_image_steps "Scan Control")
image="Unnamed1 * - Darvo, Palette : No Palette "
# typed <window> <n-th field> <value>: a value typed into a field as a user
# does: a click into it, all of it chosen, the value typed, Tab to leave.
typed() { printf '%s\n' "clickfield \"$1\" $2" 'key A ctrl' "type \"$3\"" 'key Tab' 'wait 300'; }
# The detector gain of the Detectors dialog's channel typed, and no amplifier offset.
gain() { printf '%s\n' 'press "Detectors..."' 'waitopen "Detectors"' 'waitdrawn "Detectors" 3' "$(typed Detectors 1 "$1")" \
  "$(typed Detectors 2 0)" "log at gain $1" 'windows' 'log end' 'press "Close" "Detectors"' 'waitclosed "Detectors"'; }
# A single frame from the scan control, saved.
single() { printf '%s\n' 'click "Single" "Scan Control"' "waitopen \"$image\"" "waitdrawn \"$image\" 8" \
  "waitsteady \"$image\" 1000" "screenshot $screens/restart_$1.png" "$save" "waitclosed \"$image\""; }
cat >"$work/first.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
waitopen "488"
wait 500
$(gain 200)
click "Add Track" "Channels"
waitopen "Track2"
wait 1000
click "Line 3" "Channels"
waitopen "543"
wait 500
$(typed Channels 4 20)
click "Ch2" "Channels"
waitopen "Ch1, Ch2"
wait 500
click "Ch1" "Channels"
waitopen "Ch2"
wait 1000
log at second track left
windows
screenshot $screens/restart_left.png
log end
$(gain 300)
press "Close" "Channels"
waitclosed "Channels"
$(single left)
press "Z Settings..."
waitopen "Z Settings"
click "Z Stack" "Z Settings"
wait 300
$(typed "Z Settings" 1 10)
log at stack left
windows
log end
press "Close" "Z Settings"
waitclosed "Z Settings"
log operator done
press "Exit"
OPS
play first 150

cat >"$work/second.op" <<OPS
$(relogin_steps)
press "Scan Control"
waitopen "Scan Control"
waitopen "Start Stack"
press "Frame Size and Zoom..."
waitopen "Frame Size"
wait 500
log at frame back
windows
log end
press "Close" "Frame Size"
waitclosed "Frame Size"
press "Z Settings..."
waitopen "Z Settings"
wait 500
log at stack back
windows
log end
press "Close" "Z Settings"
waitclosed "Z Settings"
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
wait 1000
log at first track back
windows
screenshot $screens/restart_first_track.png
log end
press "Detectors..."
waitopen "Detectors"
wait 500
log at first gain back
windows
log end
press "Close" "Detectors"
waitclosed "Detectors"
choose "Channels" "Track2"
waitopen "Track2"
wait 1000
log at second track back
windows
screenshot $screens/restart_second_track.png
log end
press "Detectors..."
waitopen "Detectors"
wait 500
log at second gain back
windows
log end
press "Close" "Detectors"
waitclosed "Detectors"
press "Laser Lines..."
waitopen "Laser Lines"
waitdrawn "Laser Lines" 3
log at lines back
windows
log end of lasers
press "Close" "Laser Lines"
waitclosed "Laser Lines"
press "Close" "Channels"
waitclosed "Channels"
press "Z Settings..."
waitopen "Z Settings"
click "Z Stack" "Z Settings"
waitopen "Single"
press "Close" "Z Settings"
waitclosed "Z Settings"
$(single back)
log operator done
press "Exit"
OPS
play second 150

# dialog <log> <mark> <caption>: that dialog's windows as the operator listed them there.
dialog() { sed -n "/^at $2\$/,/^end\$/p" "$1" | sed -n "/^window: [A-Za-z]* \"$3\" /,/^window: [^ ]/p"; }
# shows <mark> <caption> <pattern>: the dialog showed a control matching the pattern there.
shows() { dialog "$log" "$1" "$2" | grep -E "^window: +$3" >/dev/null; }
# The first session left what the second must show.
left() { dialog "$work/first.log" "$1" "$2" | grep -E "^window: +$3" >/dev/null; }
left "second track left" Channels 'ComboBox "Ch2" ' || fail "the second track did not get its detector Ch2 alone"
left "second track left" Channels 'Edit "20" ' || fail "the second track's line did not take 20 %"
left "gain 300" Detectors 'Edit "300" ' || fail "the second track's detector did not take 300 V"
left "stack left" "Z Settings" 'Edit "10" ' || fail "the stack did not take 10 slices"

shows "frame back" "Frame Size" 'Edit "256" ' || fail "the frame size did not come back"
shows "stack back" "Z Settings" 'Edit "10" ' || fail "the stack's 10 slices did not come back: $(dialog "$log" "stack back" "Z Settings" | grep Edit | head -n 3)"
shows "stack back" "Z Settings" 'Button "Z Stack" .* checked$' || fail "the Z stack did not come back"
# Each track with its own detector, line, power and gain.
shows "first track back" Channels 'ComboBox "Track" ' || fail "the first track is not chosen first"
shows "first track back" Channels 'ComboBox "Ch1" ' || fail "the first track has not its detector Ch1 alone"
shows "first track back" Channels 'ComboBox "488" ' || fail "the first track has not its 488 nm line alone"
shows "first track back" Channels 'Edit "10" ' || fail "the first track's line is not at 10 %"
shows "first gain back" Detectors 'Edit "200" ' || fail "the first track's gain is not 200 V"
shows "second track back" Channels 'ComboBox "Track2" ' || fail "the second track did not come back"
shows "second track back" Channels 'ComboBox "Ch2" ' || fail "the second track has not its detector Ch2 alone"
shows "second track back" Channels 'ComboBox "543" ' || fail "the second track has not its 543 nm line alone"
shows "second track back" Channels 'Edit "20" ' || fail "the second track's line is not at 20 %"
shows "second gain back" Detectors 'Edit "300" ' || fail "the second track's gain is not 300 V"
# The laser lines of the second track: the 543 nm line alone lit at 20 %.
source "$(dirname "$0")/LaserLines.sh"
rows=$(laser_lines_rows "$log" "at lines back")
[ "$(grep ' lit$' <<<"$rows")" = "Line 3 543 20 lit" ] || fail "the second track's lines show $(tr '\n' ';' <<<"$rows")"

mapfile -t saved < <(saved_recordings)
[ "${#saved[@]}" -eq 2 ] || fail "not a frame saved in each session: ${saved[*]}"
for f in "${saved[@]}"; do
  tiffinfo "$f" 2>/dev/null | holds "Image Width: 256 Image Length: 256" || fail "$f is not 256 x 256"
done
# The frame after the restart: its first channel the specimen as Ch1 sees
# it under the 488 nm line at 10 % (683 of 4095 of the AOTF's range through
# the line's calibration) at 200 V; and, the simulated instrument being the
# same at each start, the frame the same settings gave before the exit,
# channel by channel, pixel for pixel.
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
truth=$("$build/bin/yrel_specimen_frame" "${saved[1]}" 1 488 "$power" 200 0 0) ||
  fail "the first channel is not the specimen as Ch1 sees it under 10 % of 488 nm at 200 V: $truth"
same=$(tiff_python - "${saved[0]}" "${saved[1]}" <<'PY'
import sys, tifffile
before, after = (tifffile.TiffFile(f).pages[0].asarray() for f in sys.argv[1:3])
print(' '.join('%d' % int((before[c] != after[c]).sum()) for c in range(before.shape[0])) if before.shape == after.shape
      else 'shapes %s %s' % (before.shape, after.shape))
PY
) || fail "tifffile cannot read the saved frames: $same"
[ "$same" = "0 0" ] || fail "the frame after the restart differs from the one before in so many pixels per channel: $same"
echo "restart: passed"
