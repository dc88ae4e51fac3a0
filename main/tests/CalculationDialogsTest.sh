#!/usr/bin/env bash
# The source boxes and picks of the calculation dialogs as a user works them
# on a desktop (real clicks and keys), in a program folder of its own on the
# simulated instrument, with two scanned images open: the Ratio dialog's
# controls lie inside it; "Click into window" ended with Escape leaves the
# next click to the window clicked (About opens at once, a click into an
# image chooses nothing); so does a click on About during a pick, which
# opens it at once and ends the pick; a pick then chooses the image clicked, and a pick
# back the first one, whose name and picture the source box then shows
# alone, as it did when the dialog opened; the open list's rows are as high as a
# thumbnail of 64 pixels with its title below. With a third argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "calculation dialogs" "$@"

titled() { echo "$1 - Darvo, Palette : No Palette "; }
first=$(titled "first")
second="Unnamed2 * - Darvo, Palette : No Palette "

# pick_escaped: a pick of source 1 started and ended with Escape, so that
# the focus rests on the pick button (as after a pick).
pick_escaped() { printf '%s\n' 'click "Click into window" "Ratio"' 'wait 200' 'key Escape' 'wait 200'; }

cat >"$work/dialogs.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single" "Scan Control"
waitopen "Unnamed1 * - Darvo, Palette : No Palette "
waitsteady "Unnamed1 * - Darvo, Palette : No Palette " 1000
press "Save" "Unnamed1 * - Darvo, Palette : No Palette "
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "first"
press "&OK"
waitopen "$first"
move "$first" 350 560
press "Single" "Scan Control"
waitopen "$second"
waitsteady "$second" 1000
move "$second" 1300 560
press "Close" "Scan Control"
waitclosed "Scan Control" top
press "Image..." "KQV 770"
waitopen "Image"
press "Process..." "Image"
waitopen "Process"
click "Ratio" "Process"
waitopen "Ratio"
waitopen "Unnamed2 *"
move "Ratio" 850 0
wait 300
log at opened
windows
log end
$(pick_escaped)
waitsteady "Ratio" 300
grab "Ratio" $work/opened.ppm
click "About" "KQV 770"
waitopen "About" 1
log about opened
press "Close" "About"
waitclosed "About" top
clickat "$first" 150 150
wait 500
log at clicked
windows
log end
click "Click into window" "Ratio"
wait 200
click "About" "KQV 770"
waitopen "About" 1
log about opened during a pick
press "Close" "About"
waitclosed "About" top
clickat "$first" 150 150
wait 500
log at clicked after about
windows
log end
click "Click into window" "Ratio"
wait 200
clickat "$first" 150 150
waitopen "first"
wait 500
$(pick_escaped)
waitsteady "Ratio" 300
grab "Ratio" $work/picked.ppm
log at picked
windows
log end
screenshot $screens/calculation_picked.png
click "Click into window" "Ratio"
wait 200
clickat "$second" 150 150
waitopen "Unnamed2 *"
wait 500
$(pick_escaped)
waitsteady "Ratio" 300
grab "Ratio" $work/back.ppm
log at back
windows
log end
clickat "Ratio" 100 60
log at list
windows
log end
screenshot $screens/calculation_list.png
key Escape
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play dialogs 240

# at <mark>: the Ratio dialog's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n '/^window: [A-Za-z#0-9]* "Ratio" /,/^window: [^ ]/p'; }
source1() { at "$1" | sed -n 's/^window:   ComboBox "\([^"]*\)" .*/\1/p' | head -n 1; }

cut=$(at opened | children_outside "Ratio")
[ -z "$cut" ] || fail "the Ratio dialog cuts off: $cut"
[ "$(source1 opened)" = "Unnamed2 *" ] || fail "the Ratio dialog opens with \"$(source1 opened)\" as source 1, not the image scanned last"
grep -q "^about opened$" "$log" || fail "About did not open at the first click after the pick was ended with Escape"
[ "$(source1 clicked)" = "Unnamed2 *" ] || fail "a click into an image after Escape chose \"$(source1 clicked)\""
grep -q "^about opened during a pick$" "$log" || fail "About did not open at the first click on it during a pick"
[ "$(source1 "clicked after about")" = "Unnamed2 *" ] ||
  fail "a click into an image after a pick's click on About chose \"$(source1 "clicked after about")\""
[ "$(source1 picked)" = first ] || fail "the pick chose \"$(source1 picked)\", not the image clicked"
[ "$(source1 back)" = "Unnamed2 *" ] || fail "the pick back chose \"$(source1 back)\", not the image clicked"

# same <grab> <grab>: whether the source box's field (but its arrow) is the
# same pixel for pixel in the two grabs of the dialog.
box=$(at opened | grep -m1 '^window:   ComboBox ' | grep -o '[0-9]* x [0-9]* in [0-9]*,[0-9]*')
read -r width _ height _ x y <<<"$(tr ',' ' ' <<<"$box")"
[ "${height:-0}" -gt 64 ] || fail "the source box is $height pixels high: no room for its picture"
same() {
  python3 - "$(dirname "$0")" "$work/$1.ppm" "$work/$2.ppm" "$x" "$y" "$width" "$height" <<'PY'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv.pop(1))
from ppm import ppm
x, y, w, h = map(int, sys.argv[3:])
(aw, _, a), (bw, _, b) = ppm(sys.argv[1]), ppm(sys.argv[2])
pixel = lambda d, dw, col, row: d[(row * dw + col) * 3:(row * dw + col) * 3 + 3]
differ = sum(1 for row in range(y, y + h) for col in range(x, x + w - 16)
             if pixel(a, aw, col, row) != pixel(b, bw, col, row))
print('%d pixels of the field differ' % differ)
sys.exit(0 if differ == 0 else 1)
PY
}
# The other image's name and picture after the pick; after the pick back
# the box shows the first image alone, as it did when the dialog opened.
same opened picked >/dev/null && fail "after the pick the source box still shows the image it opened with"
same opened back || fail "after the pick back the source box does not show its image alone, as it did when it opened"

# The open list: a row per image, each a thumbnail of 64 pixels, the title's
# line and the item's frame high.
rows=$(sed -n '/^at list$/,/^end$/p' "$log" | sed -n '/^window: ComboLBox /,/^window: [^ ]/p' | grep -m1 'window:   ListBox' |
  grep -o '[0-9]* x [0-9]*' | cut -d' ' -f3)
[ -n "$rows" ] || fail "a click on the source box opened no list"
row=$((rows / 2))
[ "$row" -ge $((64 + 10 + 4)) ] && [ "$row" -le $((64 + 16 + 4)) ] ||
  fail "the list's two rows are $rows pixels high together: not a thumbnail of 64 pixels with its title"
echo "calculation dialogs: passed"
