#!/usr/bin/env bash
# A bleach as a user sets it up and runs it on a desktop, in a program folder
# of its own on the simulated instrument whose dyes bleach: a 256 x 256 frame
# is scanned; Bleach Control says that a region is missing while "Bleach"
# and "Time Series + Bleach" are greyed; "Define Region..." opens the bleach
# region editor, whose rectangle tool draws the middle square on the image;
# Bleach Control then asks for a line, line 2 (488 nm) is ticked at 100 %,
# 500 iterations typed, "Bleach" clicked, and a second frame is scanned into
# the window. The square's beads have gone dark (the specimen's survival
# after such a dose is below a percent), the beads outside keep their
# brightness within their noise. "Whole frame" then makes the whole frame the
# region. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "bleach" "$@"
image="Unnamed1 * - Darvo, Palette : No Palette "
second="Unnamed2 * - Darvo, Palette : No Palette "  # the frame after the bleach, in the same place
# The picture lies at the window's client origin, 2 screen pixels to an
# image pixel plus a border; the square drawn is image pixels 64..192.
state() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n '/^window: YrelDialog "Bleach Control" /,/^window: [^ ]/p'; }

cat >"$work/bleach.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 16
waitdisabled "Stop" "$image"
waitsteady "$image" 1000
move "$image" 10 440
wait 300
waitshown "$image"
grab "$image" $work/before.ppm
press "Bleach..." "Scan Control"
waitopen "Bleach Control"
move "Bleach Control" 780 420
wait 500
log at no region
windows
log end
click "Define Region..." "Bleach Control"
waitopen "Bleach Regions"
move "Bleach Regions" 820 10
wait 300
clickat "Bleach Regions" 54 105
drag "$image" 130 130 386 386
wait 500
log at region
windows
log end
click "Line 2" "Bleach Control"
clickfield "Bleach Control" 3
key End
key Home shift
type "100"
key Enter
clickfield "Bleach Control" 1
key End
key Home shift
type "500"
key Enter
wait 500
log at ready
windows
log end
click "Bleach" "Bleach Control"
# The bleach shows nothing of its own while it runs: the user lets it run a
# moment, and "Single" stops what is left of it before it scans.
wait 2000
click "Single" "Scan Control"
box "Save changes in" "No"
waitopen "$second"
waitdrawn "$second" 16
waitdisabled "Stop" "$second"
waitsteady "$second" 1000
waitshown "$second"
grab "$second" $work/after.ppm
click "Whole frame" "Bleach Control"
wait 500
log at whole
windows
log end
screenshot $screens/bleach.png
log operator done
answer 7
press "Exit" "KQV 770"
OPS
# A dye's bright share after a bleach falls as exp(-rate x dose).
YREL_SIMULATED_BLEACHING=0.1 play bleach 240

at_no=$(state "no region")
holds -F 'Static "To bleach, give the region: "Define Region..." or "Whole frame"."' <<<"$at_no" ||
  fail "Bleach Control does not say that a region is missing: $at_no"
holds -F 'Static "To bleach, tick a line below and give it a power."' < <(state region) ||
  fail "with the region drawn, Bleach Control does not ask for a line: $(state region)"
holds -F 'Static "Ready to bleach. "Time Series + Bleach" needs "Bleach after scan"."' < <(state ready) ||
  fail "with a line ticked, Bleach Control is not ready: $(state ready)"
holds -F 'Static "Ready to bleach.' < <(state whole) || fail "the whole frame is no region: $(state whole)"

python3 - "$work/before.ppm" "$work/after.ppm" "$(dirname "$0")" <<'PY' || fail "the bleached square's beads did not go dark, or the others did"
import sys
sys.path.insert(0, sys.argv[3])
from ppm import ppm
# Green of the picture (Ch1, the beads' dye) by image pixel: the window
# shows 2 screen pixels an image pixel after a 1-pixel border.
def green(path):
    w, h, rgb = ppm(path)
    return lambda x, y: sum(rgb[((2 * y + 1 + dy) * w + 2 * x + 1 + dx) * 3 + 1] for dx in (0, 1) for dy in (0, 1)) / 4
before, after = green(sys.argv[1]), green(sys.argv[2])
box = lambda f, x, y: sum(f(x + i, y + j) for i in range(-2, 3) for j in range(-2, 3)) / 25
background = sorted(before(x, y) for x in range(0, 256, 4) for y in range(0, 256, 4))[64 * 64 // 2]
# The brightest bead inside the square (64..192, 8 pixels in from its edge)
# and outside it (8 pixels clear of it).
def brightest(inside):
    places = [(x, y) for x in range(3, 253) for y in range(3, 253)
              if (72 <= x < 184 and 72 <= y < 184) == inside and (inside or not (56 <= x < 200 and 56 <= y < 200))]
    return max(places, key=lambda p: before(*p))
kept = {}
for name, inside in (("inside", True), ("outside", False)):
    x, y = brightest(inside)
    b, a = box(before, x, y) - background, box(after, x, y) - background
    kept[name] = a / b if b > 0 else 1.0
    print("bead %s the square at %d,%d: %.1f above the background %.1f before, %.1f after" % (name, x, y, b, background, a))
# The specimen keeps exp(-rate x dose) of the dye: about 3 % in the square
# after the bleach, all but a frame's few per cent outside.
sys.exit(0 if kept["inside"] < 0.15 and 0.85 <= kept["outside"] <= 1.1 else 1)
PY
echo "bleach: the square bleached, the rest kept"
