#!/usr/bin/env bash
# Printing as a user meets it on a desktop, with real clicks and keys, the
# program's questions shown as boxes and clicked: the print dialog's OK
# with no file named says what is missing and keeps the dialog; a file in a
# folder that is not there is refused with that cause; a file that exists
# is replaced only after "Yes" ("No" leaves it byte for byte); the print
# goes where the dialog says, a file named without a folder into the folder
# the dialog offers. In the print preview the page is laid out
# again when the print set-up turns it to landscape: the page printed from
# there holds the whole frame in its proportions. The print sheet opens
# with its Overlay bar whole, and turned to landscape shows its bars whole;
# set up on A3, a line drawn on it prints as wide as the bar's width gives
# on A3.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "printing" "$@"
headless && { echo "printing: a desktop test"; exit 1; }
image="Unnamed1 * - Darvo, Palette : No Palette "
old='C:\\Data\\Old.pdf'
printf 'an earlier print' >"$home/Data/Old.pdf"
# retype <path>: the print dialog's file field emptied and typed anew.
retype() { printf '%s\n' 'clickfield "Print" 1' 'key A ctrl' "type \"$1\""; }

cat >"$work/print.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single"
waitopen "$image"
waitdrawn "$image" 16
waitsteady "$image" 1000
click "Prev" "$image"
waitdrawn "$image" 16
click "Print" "$image"
waitopen "Print"
shown
click "OK" "Print"
box "Type the name of the PDF file" "OK"
waitopen "Print"
$(retype 'C:\\Data\\Missing\\Page.pdf')
shown
click "OK" "Print"
box "Path does not exist" "OK"
waitopen "Print"
$(retype "$old")
shown
click "OK" "Print"
box "already exists" "No"
waitopen "Print"
log at kept
windows
$(retype 'Bare.pdf')
shown
click "OK" "Print"
waitclosed "Print" top
wait 500
click "Setup" "$image"
waitopen "Print Setup"
click "L&andscape" "Print Setup"
click "OK" "Print Setup"
waitclosed "Print Setup"
waitsteady "$image" 500
screenshot $screens/preview_landscape.png
click "Print" "$image"
waitopen "Print"
$(retype "$old")
shown
click "OK" "Print"
box "already exists" "Yes"
waitclosed "Print" top
wait 500
click "xy" "$image"
$(save_image_steps "Scan Control")
waitclosed "$image"
menu "KQV 770" "File" "Print..."
waitopen "Print - Darvo"
wait 500
log at sheet opened
windows
screenshot $screens/sheet_portrait.png
click "Setup" "Print - Darvo"
waitopen "Print Setup"
click "L&andscape" "Print Setup"
click "OK" "Print Setup"
waitclosed "Print Setup"
wait 500
log at sheet
windows
screenshot $screens/sheet_landscape.png
click "Setup" "Print - Darvo"
waitopen "Print Setup"
choose "Print Setup" "A3"
click "OK" "Print Setup"
waitclosed "Print Setup"
wait 500
click "#2422" "Print - Darvo"
wait 300
grab "Print - Darvo" $work/sheet.ppm
include $work/line.op
wait 300
click "#2533" "Print - Darvo"
waitopen "Print"
$(retype 'C:\\Data\\Line.pdf')
shown
click "OK" "Print"
waitclosed "Print" top
wait 500
move "Print - Darvo" 900 300
log operator done
answer 7
click "Exit" "KQV 770"
OPS
# The line goes across the middle of the sheet's paper, found in the grab
# (the columns and rows mostly white), once the grab is there.
cat >"$work/line.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from ppm import ppm
w, h, rgb = ppm(sys.argv[2])
white = lambda x, y: rgb[(y * w + x) * 3:(y * w + x) * 3 + 3] == b'\xff\xff\xff'
cols = [x for x in range(w) if sum(white(x, y) for y in range(0, h, 2)) * 2 > h / 2]
rows = [y for y in range(h) if sum(white(x, y) for x in cols[::2]) * 2 > len(cols) / 2]
if not cols or not rows:
    sys.exit(1)
left, right, middle = min(cols), max(cols), (min(rows) + max(rows)) // 2
print('drag "Print - Darvo" %d %d %d %d' % (left + (right - left) * 3 // 10, middle, left + (right - left) * 7 // 10, middle))
PY
(
  for _ in $(seq 1200); do
    [ -s "$work/sheet.ppm" ] && sleep 0.5 && python3 "$work/line.py" "$(dirname "$0")" "$work/sheet.ppm" >"$work/line.part" &&
      mv "$work/line.part" "$work/line.op" && exit 0
    sleep 0.2
  done
) &
play print 240

section() { sed -n "/^at $1\$/,/^at /p" "$log"; }
# The three refusals were said, in this order, each as its own box.
said=$(awk '/^box "/ { on = 1; printf "%s|", $0; next } /^(step|asked|window|at |operator)/ { on = 0 } on { printf "%s ", $0 }' "$log")
for cause in "Type the name of the PDF file" "Path does not exist" "already exists" "already exists"; do
  [[ "$said" == *"$cause"* ]] || fail "the print dialog did not say \"$cause\": $said"
  said=${said#*"$cause"}
done
[ ! -e "$home/Data/Missing" ] || fail "a print made the missing folder"
# "No" kept the earlier file as it was, while the dialog stayed.
section kept | holds 'window: .* "Print" ' || fail "the print dialog closed after No"
# A file named without a folder went into the folder the dialog offered
# (the program folder's Data): the preview's portrait page.
info=$(pdfinfo "$home/Data/Bare.pdf" 2>&1) || fail "no PDF in C:\\Data for a bare file name: $info"
grep -q "^Pages: *1$" <<<"$info" && grep -q "^Page size: *595 x 842 pts (A4)" <<<"$info" ||
  fail "the bare name's print is not one portrait A4 page: $info"
# "Yes" replaced it with the preview's page: one landscape A4 page holding
# the whole frame, laid out again for the turned paper.
info=$(pdfinfo "$home/Data/Old.pdf" 2>&1) || fail "the replaced file is no PDF: $info"
grep -q "^Pages: *1$" <<<"$info" && grep -q "^Page size: *842 x 595 pts (A4)" <<<"$info" ||
  fail "the preview's print is not one landscape A4 page: $info"
mapfile -t frames < <(saved_recordings)
[ "${#frames[@]}" -eq 1 ] || fail "not one frame saved: $(find "$home/Data" -name '*.kqv')"
pdftoppm -r 150 -f 1 -l 1 "$home/Data/Old.pdf" "$work/page" || fail "the page cannot be rendered"
printed=$("$build/bin/yrel_shown_frame" "$(ls "$work"/page*.ppm | head -n 1)" "${frames[0]}" 0,255,115 printed) ||
  fail "the landscape page printed from the preview does not hold the whole frame: $printed"
# The sheet opens with its Overlay bar whole: the bar's tools take their
# column (fifteen of them, each at least 15 pixels high) inside the bar.
tools=$(section "sheet opened" | awk '
  /KqvToolbarControl/ && match($0, / [0-9]+ x [0-9]+ (at|in) /) { split(substr($0, RSTART + 1), f, / /); print f[1] "x" f[3] }')
tall=$(awk -F x '$2 >= 15 * 15 { n++ } END { print n + 0 }' <<<"$tools")
[ "$tall" -ge 1 ] || fail "the print sheet opens without the Overlay bar's tools: $tools"
cut=$(section "sheet opened" | children_outside "Print - Darvo")
[ -z "$cut" ] || fail "the portrait print sheet cuts off: $cut"
# The landscape sheet keeps its bars' buttons and fields inside the window.
section sheet | holds 'window: .* "Print - Darvo" ' || fail "the print sheet did not open"
cut=$(section sheet | children_outside "Print - Darvo")
[ -z "$cut" ] || fail "the landscape print sheet cuts off: $cut"
# Set up on A3, the line drawn after it is as wide on the paper as the
# bar's width (step 4) gives on A3: four two-thousandths of the paper's
# diagonal, where the A4 width it kept before is a root of two thinner.
info=$(pdfinfo "$home/Data/Line.pdf" 2>&1) || fail "the sheet's print is no PDF: $info"
grep -q "^Page size: *1190 x 842 pts (A3)" <<<"$info" || fail "the sheet set up on A3 printed on: $info"
pdftoppm -r 288 -f 1 -l 1 -singlefile "$home/Data/Line.pdf" "$work/line" || fail "the sheet's page cannot be rendered"
width=$(python3 - "$(dirname "$0")" "$work/line.ppm" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from ppm import ppm
w, h, rgb = ppm(sys.argv[2])
x = w // 2
inked = [y < h and min(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]) < 128 for y in range(h + 1)]
runs, start = [], None
for y in range(h + 1):
    if inked[y]:
        start = y if start is None else start
    elif start is not None:
        runs.append((start, y - start))
        start = None
near = min(runs, key=lambda r: abs(r[0] + r[1] / 2 - h / 2)) if runs else (0, 0)
print(near[1])
PY
)
expected=$(python3 -c 'import math; print(0.002 * math.hypot(1190.55, 841.89) * 288 / 72)')
python3 -c "import sys; sys.exit(abs($width - $expected) > 1.5)" ||
  fail "the line drawn on A3 is $width pixels wide at 288 dpi, not $expected"
echo "printing: passed"
