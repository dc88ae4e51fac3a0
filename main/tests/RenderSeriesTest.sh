#!/usr/bin/env bash
# The render series window of a stack's 3D view, as a user works it on a
# desktop: a 256 x 256 x 5 stack of the simulated specimen is scanned, the
# window switched to 3D, any view chosen and its Render Series window opened
# from the view's bar; with "Position List" chosen two positions are added. The grab of the
# window shows each line of the list in four columns (X, Y, Z and the
# distance), one a tab stop of 40 dialog units after the other, not run
# together. The view's right-button menu then opens its 3D Rendering
# window. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "render series" "$@"
scan="Unnamed1 * - Darvo, Palette : No Palette "
series="Render Series"

cat >"$work/series.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
$(stack_steps 5)
waitopen "$scan"
waitdrawn "$scan" 16
waitdisabled "Stop" "$scan"
waitsteady "$scan" 1000
click "3D" "$scan"
wait 2000
waitsteady "$scan" 1000
click "Any View" "$scan"
wait 1000
waitsteady "$scan" 1000
click "Series" "$scan"
waitopen "$series"
press "&Position List" "$series"
wait 300
clickat "$series" 45 238
wait 300
clickat "$series" 45 238
wait 500
waitsteady "$series" 500
grab "$series" $work/series.ppm
screenshot $screens/render_series.png
log at series
windows
log end
press "&Close" "$series"
waitclosed "$series"
rightclickat "$scan" 200 200
popup "Render properties"
waitopen "3D Rendering"
log at rendering
windows
log end
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play series 200

# The list as the log gives it: its place in the window's grab and its lines.
listed=$(sed -n '/^at series$/,/^end$/p' "$log" | sed -n "/^window: [^ ]* \"$series\"/,/^window: [^ ]/p")
list=$(grep -m1 'window:   ListBox' <<<"$listed")
[ -n "$list" ] || fail "the Render Series window shows no position list: $listed"
lines=$(awk '/window:   ListBox/ { on = 1; next } on && /^window:/ { exit } on && /^item:/' <<<"$listed" | wc -l)
[ "$lines" -eq 2 ] || fail "the position list holds $lines lines, not the two positions added: $listed"
place=$(grep -o '[0-9]* x [0-9]* in -\?[0-9]*,-\?[0-9]*' <<<"$list")
python3 - "$work/series.ppm" "$place" <<'PY' || fail "the position list does not show its lines in columns"
import re, sys
data = open(sys.argv[1], 'rb').read()
fields = data.split(maxsplit=4)
W, H = int(fields[1]), int(fields[2])
rgb = fields[4][-W * H * 3:]
# The grab is the window's client area, where the list's place is given.
lw, lh, left, top = map(int, re.match(r'(\d+) x (\d+) in (-?\d+),(-?\d+)', sys.argv[2]).groups())
dark = lambda x, y: rgb[(y * W + x) * 3] < 0x80
# The first line: the dark runs of its band that follow a gap of 6 pixels.
starts, blank = [], 6
for x in range(left + 2, min(W, left + lw - 18)):
    ink = any(dark(x, y) for y in range(top + 2, min(H, top + 15)))
    if ink and blank >= 6:
        starts.append(x - left)
    blank = 0 if ink else blank + 1
if len(starts) != 4:
    sys.exit(f"the first line shows {len(starts)} columns at {starts}, not X, Y, Z and D")
steps = [b - a for a, b in zip(starts, starts[1:])]
if max(steps) - min(steps) > 2 or min(steps) < 45:
    sys.exit(f"the columns start at {starts}: not one tab stop of 40 dialog units apart")
print(f"columns at {starts}")
PY
echo "render series: passed"
