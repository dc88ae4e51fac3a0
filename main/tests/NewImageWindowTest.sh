#!/usr/bin/env bash
# A window made with the scan control's "New Image", as a user works it on
# a desktop with real clicks, in a program folder of its own on the
# simulated instrument, without moving the window first:
# - its first stack (256 x 256 x 5, one channel) is drawn in the channel's
#   colour, the default recording's green (0x73FF00);
# - its first change of mode (Gallery) leaves it where it was, clear of the
#   main panel and the scan control; the gallery bar's "Data" labels its
#   cells;
# - after 3D and back to xy, a second stack into it ("No" to the question
#   whether to save the first) shows its Slice bar, whose slider and typed
#   positions choose the plane shown;
# - at display zoom 2 its "Contents of image window single" TIFF carries the
#   picture's own pixel size (tifffile), half the recording's of the raw
#   export;
# - the Zoom bar's mouse zoom shows the zoom cursor over the picture;
# - the Overlay and Zoom bars opened and closed leave the window where it
#   was, and so does the Overlay bar at the screen's right edge;
# - two equal measured rectangles, one in each half of the picture, show
#   their labels whole inside the picture at the size of zoom 1.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "new image window" "$@"
new="Darvo, Palette : No Palette "
first="Unnamed1 * - Darvo, Palette : No Palette "
second="Unnamed2 * - Darvo, Palette : No Palette "
measure="#2431" rectangle="#2437"  # the overlay bar's measurement mode and rectangle tool
left=(60 100 160 180) right=(380 300 480 380)  # client points of the two rectangles' drags

# export_steps <export type> <file>: the image's export to C:\Data\<file>.
export_steps() {
  printf '%s\n' 'press "Export..." "Image"' 'waitopen "Export Images and Data"' \
    'choose "Export Images and Data" "KQV 6 - TIFF Chunky (*.tif)"' "choose \"Export Images and Data\" \"$1\"" \
    "edit \"Export Images and Data\" \"C:\\Data\\$2\"" 'press "&Save"' 'waitclosed "Export Images and Data" top' \
    'wait 1500'
}

cat >"$work/new.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "New Image" "Scan Control"
waitopen "$new"
$(stack_steps 5)
waitopen "$first"
waitdrawn "$first" 16
waitdisabled "Stop" "$first"
press "Close" "Z Settings"
waitclosed "Z Settings"
waitsteady "$first" 1000
grab "$first" $work/first.ppm
log at stacked
windows
log end
click "Gallery" "$first"
wait 1500
log at gallery
windows
log end
screenshot $screens/new_image_gallery.png
click "Data" "$first"
wait 1000
waitsteady "$first" 500
grab "$first" $work/gallery_labels.ppm
click "xy" "$first"
wait 1500
click "3D" "$first"
wait 2000
click "xy" "$first"
wait 1500
press "Start Stack" "Scan Control"
box "Save changes in" "No"
waitopen "$second"
waitdrawn "$second" 16
waitdisabled "Stop" "$second"
waitsteady "$second" 1000
click "Slice" "$second"
wait 1000
slide "$second" 1 2
wait 1000
waitsteady "$second" 500
grab "$second" $work/plane2.ppm
slide "$second" 1 4
wait 1000
waitsteady "$second" 500
grab "$second" $work/plane4.ppm
clickfield "$second" 1
key End
key Home shift
type "2"
key Enter
wait 1000
waitsteady "$second" 500
grab "$second" $work/typed2.ppm
screenshot $screens/new_image_slice.png
log at slice
windows
log end
press "Image..." "KQV 770"
waitopen "Image"
$(export_steps "Contents of image window single" window.tif)
$(export_steps "Raw data single" raw.tif)
press "Close" "Image"
click "Slice" "$second"
wait 500
pointer "$second" 256 256
click "Zoom" "$second"
wait 500
click "Mouse" "$second"
wait 500
pointer "$second" 256 256
click "Mouse" "$second"
click "Zoom" "$second"
wait 500
log at bars
windows
log end
click "Overlay" "$second"
wait 1000
click "Overlay" "$second"
wait 1000
click "Zoom" "$second"
wait 500
click "Zoom" "$second"
wait 500
log at bars closed
windows
log end
move "$second" 1248 400
wait 500
log at edge
windows
log end
click "Overlay" "$second"
wait 1000
click "Overlay" "$second"
wait 1000
log at closed
windows
log end
click "Overlay" "$second"
wait 500
click "$measure" "$second"
wait 300
grab "$second" $work/unlabelled.ppm
click "$rectangle" "$second"
wait 300
drag "$second" ${left[*]}
wait 500
click "$rectangle" "$second"
wait 300
drag "$second" ${right[*]}
wait 500
waitsteady "$second" 500
grab "$second" $work/labels.ppm
screenshot $screens/new_image_labels.png
log at labels
windows
log end
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play new 240

# A window's rectangle in a section of the log: "left top right bottom".
rect() {
  sed -n "/^at $1\$/,/^end\$/p" "$log" | awk -v caption="\"$2\" " '
    /^window: / && index($0, caption) {
      rest = substr($0, index($0, caption) + length(caption))
      split(rest, f, " ")  # width "x" height "at" left,top
      split(f[5], at, ",")
      print at[1], at[2], at[1] + f[1], at[2] + f[3]
      exit
    }'
}
meet() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    split(a, p, " "); split(b, q, " ");
    exit !(p[1] < q[3] && q[1] < p[3] && p[2] < q[4] && q[2] < p[4]) }'
}
# The image view's size and place in the window's client area, "W x H in X,Y".
view() {
  sed -n "/^at $1\$/,/^end\$/p" "$log" | awk -v top="window: AfxWnd \"$2\" " 'index($0, top) == 1 { on = 1; next }
    on && /^window: [^ ]/ { exit } on && /^window:   AfxWnd / { print; exit }' | grep -o '[0-9]* x [0-9]* in [0-9]*,[0-9]*'
}
ppm_check() { python3 - "$(dirname "$0")" "$@"; }

# The first stack in the channel's colour: every lit pixel of the picture
# is the green's hue (no red, blue at 115/255 of the green).
picture=$(view stacked "$first")
[ -n "$picture" ] || fail "the first stack's window shows no picture"
ppm_check "$work/first.ppm" "$picture" <<'PY' || fail "the first stack is not drawn in its channel's green"
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
width, height, pixels = ppm(sys.argv[1])
w, _, h, _, at = sys.argv[2].split()
vx, vy = map(int, at.split(','))
lit = wrong = 0
for y in range(vy + 2, vy + int(h) - 2):
    for x in range(vx + 2, vx + int(w) - 2):
        r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
        if max(r, g, b) < 10:
            continue
        lit += 1
        wrong += not (r <= 2 and g >= max(r, b) and abs(b - g * 115 / 255) <= 2 + g * 0.08)
print('%d lit pixels, %d not of the green' % (lit, wrong))
sys.exit(0 if lit > 1000 and wrong <= lit // 100 else 1)
PY

# The first change of mode: the window stays at its top edge and grows no
# further left than it was, over neither the main panel nor the scan control.
stacked=$(rect stacked "$first")
gallery=$(rect gallery "$first")
panel=$(rect stacked "KQV 770")
control=$(rect stacked "Scan Control")
[ -n "$stacked" ] && [ -n "$gallery" ] && [ -n "$panel" ] && [ -n "$control" ] || fail "a window is not listed"
meet "$gallery" "$panel" && fail "the Gallery window ($gallery) covers the main panel ($panel)"
meet "$gallery" "$control" && fail "the Gallery window ($gallery) covers the scan control ($control)"
read -r sl st sr _ <<<"$stacked"
read -r gl gt gr _ <<<"$gallery"
[ $((gt - st)) -ge -2 ] && [ $((gt - st)) -le 2 ] && [ "$gr" -ge "$sr" ] ||
  fail "the first change of mode moved the window from $stacked to $gallery"

# The Slice bar of the second stack chooses the plane: the pictures of
# planes 2 and 4 differ, and 2 typed into its field shows plane 2 again.
ppm_check "$work/plane2.ppm" "$work/plane4.ppm" "$work/typed2.ppm" "$(view slice "$second")" <<'PY' ||
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
w, _, h, _, at = sys.argv[4].split()
vx, vy = map(int, at.split(','))
def picture(path):
    width, _, pixels = ppm(path)
    return [pixels[(y * width + vx) * 3:(y * width + vx + int(w)) * 3] for y in range(vy, vy + int(h))]
two, four, typed = (picture(p) for p in sys.argv[1:4])
sys.exit(0 if two != four and typed == two else 1)
PY
  fail "the Slice bar does not choose the second stack's plane"

# The window's picture at zoom 2 carries half the recording's pixel size.
zoom=$(view slice "$second" | awk '{ printf "%d", ($1 - 2) / 256 + 0.5 }')
[ "$zoom" = 2 ] || fail "the window does not show the stack at display zoom 2 ($(view slice "$second"))"
sizes=$(tiff_python - "$home/Data/window.tif" "$home/Data/raw.tif" <<'PY'
import sys
import tifffile
for path in sys.argv[1:]:
    page = tifffile.TiffFile(path).pages[0]
    x, y = page.tags['XResolution'].value, page.tags['YResolution'].value
    assert page.tags['ResolutionUnit'].value == 3, 'not in centimetres'
    print('%.5f %.5f' % (1e4 * x[1] / x[0], 1e4 * y[1] / y[0]))
PY
) || fail "tifffile cannot read the exports: $sizes"
read -r wx wy rx ry <<<"$(echo $sizes)"
awk -v wx="$wx" -v wy="$wy" -v rx="$rx" -v ry="$ry" 'BEGIN {
  exit !(rx > 0 && ry > 0 && (wx - rx / 2) ^ 2 < 1e-8 && (wy - ry / 2) ^ 2 < 1e-8) }' ||
  fail "the window's picture at zoom 2 has pixels of $wx x $wy µm, the recording $rx x $ry µm"

# The pointer over the picture: the arrow, then with mouse zoom the zoom
# cursor (the magnifier, pointing with the middle of its lens).
mapfile -t pointers < <(grep '^pointer: ' "$log")
[ "${#pointers[@]}" -eq 2 ] || fail "the pointer was not read twice"
[ "${pointers[1]}" = "pointer: 32 x 32 hot 10,10" ] && [ "${pointers[0]}" != "${pointers[1]}" ] ||
  fail "mouse zoom shows ${pointers[1]} over the picture (without it ${pointers[0]})"

# The Overlay and Zoom bars opened and closed where the window was left
# leave it there (it drifted left by the Overlay bar's width).
[ -n "$(rect bars "$second")" ] && [ "$(rect bars "$second")" = "$(rect "bars closed" "$second")" ] ||
  fail "the Overlay and Zoom bars opened and closed moved the window from $(rect bars "$second") to $(rect "bars closed" "$second")"
# The Overlay bar opened and closed at the screen's edge leaves the window there.
[ "$(rect edge "$second")" = "$(rect closed "$second")" ] ||
  fail "the Overlay bar opened and closed moved the window from $(rect edge "$second") to $(rect closed "$second")"

# The two rectangles' labels: red pixels the window did not show before,
# off the outlines, grouped by rectangle; each lies whole inside the
# picture and both are as wide and as high (a readable 10-unit font, 1.6
# pixels a unit: at most 16 pixels high).
picture=$(view labels "$second")
ppm_check "$work/labels.ppm" "$work/unlabelled.ppm" "$picture" "${left[@]}" "${right[@]}" <<'PY' ||
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
width, height, pixels = ppm(sys.argv[1])
_, _, before = ppm(sys.argv[2])
w, _, h, _, at = sys.argv[3].split()
vx, vy, vw, vh = *map(int, at.split(',')), int(w), int(h)
boxes = [list(map(int, sys.argv[4:8])), list(map(int, sys.argv[8:12]))]
redIn = lambda d, x, y: (lambda p: p[0] > 150 and p[1] < 100 and p[2] < 100)(d[(y * width + x) * 3:(y * width + x) * 3 + 3])
def near(x, y, b):
    x0, y0, x1, y1 = b
    return (((abs(x - x0) <= 2 or abs(x - x1) <= 2) and y0 - 2 <= y <= y1 + 2) or
            ((abs(y - y0) <= 2 or abs(y - y1) <= 2) and x0 - 2 <= x <= x1 + 2) or
            any(abs(x - cx) <= 5 and abs(y - cy) <= 5 for cx in (x0, x1) for cy in (y0, y1)))
ink = [(x, y) for y in range(height) for x in range(width)
       if redIn(pixels, x, y) and not redIn(before, x, y) and not any(near(x, y, b) for b in boxes)]
labels = []
for b in boxes:
    # A label lies in the rows from just above its rectangle's top to below it.
    mine = [(x, y) for x, y in ink if b[1] - 20 <= y <= b[1] + 20]
    if len(mine) < 50:
        sys.exit('no label at the rectangle %s' % b)
    labels.append((min(x for x, _ in mine), min(y for _, y in mine), max(x for x, _ in mine), max(y for _, y in mine)))
print('labels %s in the picture %d,%d %d x %d' % (labels, vx, vy, vw, vh))
(l0, t0, r0, b0), (l1, t1, r1, b1) = labels
inside = all(vx <= l and r < vx + vw and vy <= t and b < vy + vh for l, t, r, b in labels)
same = abs((r0 - l0) - (r1 - l1)) <= 3 and abs((b0 - t0) - (b1 - t1)) <= 2
readable = all(8 <= b - t + 1 <= 16 for _, t, _, b in labels)
sys.exit(0 if inside and same and readable else 1)
PY
  fail "the labels at zoom 2 are not whole, alike and readable"
# The gallery bar's "Data" labels the cells: white text (the label colour)
# in the top-left corner of the first two cells (256 pixels wide, a
# separator between), none in their middles, where only the specimen is.
cells=$(view gallery "$first")
[ -n "$cells" ] || fail "the gallery's view is not listed"
ppm_check "$work/gallery_labels.ppm" "$cells" <<'PY' || fail "the gallery cells carry no labels after \"Data\""
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
w, h, rgb = ppm(sys.argv[1])
ox, oy = map(int, sys.argv[2].split(" in ")[1].split(","))
def white(x0, y0, x1, y1):
    return sum(1 for y in range(oy + y0, oy + y1) for x in range(ox + x0, ox + x1)
               if rgb[3 * (y * w + x):3 * (y * w + x) + 3] == b"\xff\xff\xff")
corners = [white(x + 2, 2, x + 60, 16) for x in (0, 257)]
middles = [white(x + 100, 100, x + 160, 114) for x in (0, 257)]
print("gallery labels: white pixels in the corners", corners, "in the middles", middles)
sys.exit(0 if min(corners) >= 15 and max(middles) == 0 else 1)
PY
echo "new image window: passed ($stacked, then $gallery; window pixel $wx µm of $rx µm)"
