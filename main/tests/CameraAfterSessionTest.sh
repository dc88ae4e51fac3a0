#!/usr/bin/env bash
# The Kaltor's camera after a session in the KQV 770, worked with clicks on a
# desktop, each in a program folder of its own: two tracks and a frame
# scanned in the KQV 770, then in the Kaltor the restored recording offers
# "Camera" in Channels and Tracks and choosing it gives the camera channel;
# a KQV 770 session left in the line mode comes back in the Kaltor in that
# mode, where the camera cannot be chosen (a camera only takes frames) until
# "Frame" is chosen in Scan Mode, and then it can. With a third argument the
# screenshots are kept there.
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

# kaltor_session <name> <steps>: the Kaltor's Channels and Tracks opened,
# the steps, the camera chosen (its channel "TV" shows), Exit.
kaltor_session() {
  cat >"$work/$1.op" <<OPS
waitopen "Yrel"
press "Kaltor"
waitopen "Kaltor"
press "Scan Control"
waitopen "Scan Control"
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
$2
click "Camera" "Channels"
waitopen "TV"
screenshot $screens/camera_after_$1.png
press "Close" "Channels"
waitclosed "Channels"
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
echo "camera after a session: passed"
