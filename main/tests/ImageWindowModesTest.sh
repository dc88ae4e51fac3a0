#!/usr/bin/env bash
# The image window keeps its place through display-mode changes, as a user
# clicks them, in a program folder of its own on the simulated instrument:
# after a single scan the window, dragged to the right edge of a screen 1280
# pixels wide (its 672 pixels from 608 on), is switched to
# 2.5D (wider: it grows to the left) and back to xy, twice; it is then where
# and as large as it was after the scan. In 2.5D the view labels its angle
# bars with their pictures. With a third argument the screenshots are kept
# there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "image window modes" "$@"
image="Unnamed1 * - Darvo, Palette : No Palette "
save=$(save_image_steps "Scan Control")

cat >"$work/modes.op" <<OPS
$(login_steps)
press "Scan Control"
waitopen "Scan Control"
press "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 8
waitsteady "$image" 1000
move "$image" 608 300
wait 500
log at scanned
windows
log end
click "2.5 D" "$image"
wait 1000
waitsteady "$image" 500
log at pseudo 3d
windows
screenshot $screens/modes_pseudo3d.png
grab "$image" $work/pseudo3d.ppm
log end
click "xy" "$image"
wait 1000
click "2.5 D" "$image"
wait 1000
click "xy" "$image"
wait 1000
waitsteady "$image" 500
log at xy again
windows
log end
$save
waitclosed "$image"
log operator done
press "Exit"
OPS
play modes 120

# place <mark>: the image window's size and place there ("W x H at X,Y").
place() {
  sed -n "/^at $1\$/,/^end\$/p" "$log" | grep -F "window: AfxWnd \"$image\"" | head -n 1 |
    sed 's/.*" \([0-9]* x [0-9]* at -\?[0-9]*,-\?[0-9]*\).*/\1/'
}
scanned=$(place scanned)
wide=$(place "pseudo 3d")
again=$(place "xy again")
[ -n "$scanned" ] && [ -n "$wide" ] || fail "the image window was not listed"
[ "$scanned" = "672 x 565 at 608,300" ] || fail "the window was not dragged to the screen's edge: $scanned"
[ "$wide" != "$scanned" ] || fail "2.5D did not resize the window ($wide)"
[ "$again" = "$scanned" ] || fail "after 2.5D and back to xy the window is $again, not $scanned as after the scan"
# The angle bars' labels: black strokes in the label strip above the two
# vertical bars (the view's top-right corner, left of the mode bars).
python3 - "$work/pseudo3d.ppm" <<'PY' || fail "the 2.5D view does not label its angle bars"
import sys
data = open(sys.argv[1], 'rb').read()
head = data.split(b'\n', 3)
w, h = map(int, head[1].split())
px = head[3]
def at(x, y):
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]
# The view's right edge: the last column of the white picture area's first row below the caption.
row = 40
edge = max(x for x in range(w) if at(x, row) == (255, 255, 255))
ink = sum(1 for y in range(0, 32) for x in range(edge + 1, edge + 33) if sum(at(x, y)) < 60)
sys.exit(0 if ink >= 20 else 1)
PY
echo "image window modes: passed ($scanned)"
