#!/usr/bin/env bash
# The Kaltor's camera after a session in the KQV 770, worked with clicks on a
# desktop, each in a program folder of its own: two tracks and a frame
# scanned in the KQV 770, then in the Kaltor the restored recording offers
# "Camera" in Channels and Tracks and choosing it gives the camera channel;
# a KQV 770 session left in the line mode comes back in the Kaltor in that
# mode, where the camera cannot be chosen (a camera only takes frames) until
# "Frame" is chosen in Scan Mode, and then it can; in a new folder the
# Kaltor's single scan with the camera shows the simulated camera's picture
# (its diagonal ramps, 14-bit samples shown at 8 bits). With a third
# argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "camera after a session" "$@"

# kqv_session <name> <steps>: a KQV 770 log-in with two tracks, then the
# steps, then Exit; no image is kept.
kqv_session() {
  cat >"$work/$1.op" <<OPS
$(login_steps)
$(scan_control_steps)
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
click "Add Track" "Channels"
waitopen "Track2"
press "Close" "Channels"
waitclosed "Channels"
$2
answer 7
log operator done
press "Exit" "KQV 770"
OPS
  play "$1" 180
}

# kaltor_session <name> <steps> [<after>]: the Kaltor's Channels and Tracks
# opened, the steps, the camera chosen (its channel "TV" shows), the dialog
# closed, the after steps, Exit.
kaltor_session() {
  cat >"$work/$1.op" <<OPS
$(kaltor_channels_steps)
$2
click "Camera" "Channels"
waitopen "TV"
screenshot $screens/camera_after_$1.png
press "Close" "Channels"
waitclosed "Channels"
${3:-}
log operator done
press "Exit" "Kaltor"
OPS
  play "$1" 180
}

unsaved="Unnamed1 * - Darvo, Palette : No Palette "
kqv_session frame "click \"Single\" \"Scan Control\"
waitopen \"$unsaved\"
waitdrawn \"$unsaved\" 8
waitsteady \"$unsaved\" 1000"
kaltor_session kaltor_after_frame ""

new_home "$work/line_home"
kqv_session line 'press "Mode..."
waitopen "Scan Mode"
click "Line" "Scan Mode"
wait 500
press "Close" "Scan Mode"
waitclosed "Scan Mode"'
# The greyed camera is read before Frame is chosen: "waitdisabled" fails
# when the button stays enabled.
kaltor_session kaltor_after_line 'waitdisabled "Camera" "Channels"
press "Mode..."
waitopen "Scan Mode"
click "Frame" "Scan Mode"
wait 500
press "Close" "Scan Mode"
waitclosed "Scan Mode"'
grep -q '^step [0-9]*: waitdisabled "Camera"' "$log" || fail "the line session's camera was not read"

# A new folder's Kaltor, one track: the camera's single frame.
new_home "$work/picture_home"
kaltor_session picture "" "click \"Single\" \"Scan Control\"
waitopen \"$unsaved\"
waitdrawn \"$unsaved\" 4
waitsteady \"$unsaved\" 1000
move \"$unsaved\" 350 340
wait 500
grab \"$unsaved\" $work/camera.ppm
answer 7"
# The picture against the camera's pattern: sample (x, y) of the frame is
# (3 x + 5 y) & 0x3FFF in 14 bits (row 0 carries the frame counter), shown
# as its top 8 bits. The window's zoom and the picture's place in the grab
# are found as the ones that show the pattern; a block of the frame that
# every camera mode has must be shown exactly.
python3 - "$work/camera.ppm" <<'PY' || fail "the camera's single frame does not show the camera's picture"
import sys
data = open(sys.argv[1], 'rb').read()
magic, size, depth, pixels = data.split(b'\n', 3)
width, height = map(int, size.split())
grey = lambda x, y: pixels[3 * (y * width + x)]
block = [(x, y) for y in range(10, 100, 3) for x in range(10, 120, 3)]
best = (-1, ())
for zoom in (1, 2):
    for top in range(0, 60):
        for left in range(0, 6):
            if left + zoom * 120 >= width or top + zoom * 100 >= height:
                continue
            same = sum(grey(left + zoom * x, top + zoom * y) == ((3 * x + 5 * y) & 0x3FFF) >> 6 for x, y in block)
            best = max(best, (same, (zoom, left, top)))
print('camera picture: %d of %d samples shown as the pattern (zoom, left, top %s)' % (best[0], len(block), best[1]))
sys.exit(0 if best[0] >= 0.99 * len(block) else 1)
PY
echo "camera after a session: passed"
