#!/usr/bin/env bash
# A measured rectangle's label as a user sees it on a desktop (real clicks
# and drags), in a program folder of its own on the simulated instrument: a
# 256 x 256 frame shown at display zoom 2, the Overlay bar's measurement mode
# and rectangle tool, a rectangle dragged from one client point to another.
# On the grab the label's pixels (the overlay's colour off the rectangle's
# outline) start right of and below the rectangle's first corner, where the
# label belongs, lie inside the picture (none over the bars beside it) and
# are as high as the label font allows at every zoom (ten units, 1.6 pixels
# a unit: it does not grow with the zoom). With a third argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "overlay labels" "$@"
frame="Unnamed1 * - Darvo, Palette : No Palette "
corner=(100 100 200 180)  # client points of the window: the drag's press and release
measure="#2431" rectangle="#2437"  # the overlay bar's measurement mode and rectangle tool

cat >"$work/labels.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single" "Scan Control"
waitopen "$frame"
waitsteady "$frame" 1000
move "$frame" 300 100
click "Overlay" "$frame"
wait 500
click "$measure" "$frame"
click "$rectangle" "$frame"
wait 300
grab "$frame" $work/before.ppm
drag "$frame" ${corner[*]}
wait 500
waitsteady "$frame" 500
grab "$frame" $work/label.ppm
screenshot $screens/overlay_label.png
log at drawn
windows
log end
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play labels 120

# The picture: the image window's view, its first window of class AfxWnd.
window=$(sed -n '/^at drawn$/,/^end$/p' "$log" |
  awk -v top="window: AfxWnd \"$frame\" " 'index($0, top) == 1 { on = 1; next } on && /^window: [^ ]/ { exit } on')
view=$(grep -m1 '^window:   AfxWnd ' <<<"$window" | grep -o '[0-9]* x [0-9]* in [0-9]*,[0-9]*')
[ -n "$view" ] || fail "the image window shows no picture"
# The bars beside the picture (their buttons change as they are pressed).
bars=$(grep '^window:   #32770 ' <<<"$window" | grep -o '[0-9]* x [0-9]* in [0-9]*,[0-9]*' | tr ' ,' '::' | paste -sd' ')
python3 - "$(dirname "$0")" "$work/label.ppm" "$work/before.ppm" "$view" "${corner[@]}" "$bars" <<'PY' || fail "the rectangle's label is not where and as high as it belongs"
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
width, height, pixels = ppm(sys.argv[1])
_, _, before = ppm(sys.argv[2])
w, _, h, _, place = sys.argv[3].split()
vx, vy = map(int, place.split(','))
vw, vh = int(w), int(h)
x0, y0, x1, y1 = map(int, sys.argv[4:8])
zoom = round(vw / 256.0)
# The overlay's colour where the window did not show it before the drag.
redIn = lambda d, x, y: (lambda p: p[0] > 150 and p[1] < 100 and p[2] < 100)(d[(y * width + x) * 3:(y * width + x) * 3 + 3])
red = lambda x, y: redIn(pixels, x, y) and not redIn(before, x, y)
# The outline: within two pixels of the rectangle's sides.
# The outline: within two pixels of the rectangle's sides, and its knot
# handles round the corners.
near = lambda x, y: ((abs(x - x0) <= 2 or abs(x - x1) <= 2) and y0 - 2 <= y <= y1 + 2) or \
                    ((abs(y - y0) <= 2 or abs(y - y1) <= 2) and x0 - 2 <= x <= x1 + 2) or \
                    any(abs(x - cx) <= 5 and abs(y - cy) <= 5 for cx in (x0, x1) for cy in (y0, y1))
bars = []
for bar in sys.argv[8].split():
    bw, _, bh, _, bx, by = bar.split(':')
    bars.append((int(bx), int(by), int(bw), int(bh)))
onBar = lambda x, y: any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in bars)
label = [(x, y) for y in range(height) for x in range(width) if red(x, y) and not near(x, y) and not onBar(x, y)]
if len(label) < 50:
    sys.exit('the grab shows no label (%d pixels in the overlay colour off the outline)' % len(label))
left, top = min(x for x, _ in label), min(y for _, y in label)
right, bottom = max(x for x, _ in label), max(y for _, y in label)
font = int(1.6 * 10)
print('label %d,%d to %d,%d; picture %d,%d %d x %d; zoom %d, font %d pixels high' %
      (left, top, right, bottom, vx, vy, vw, vh, zoom, font))
ok = left >= x0 and top >= y0 and left <= x0 + font and top <= y0 + font
ok = ok and vx <= left and right < vx + vw and vy <= top and bottom < vy + vh
ok = ok and font // 2 <= bottom - top + 1 <= font
sys.exit(0 if ok else 1)
PY
echo "overlay labels: passed"
