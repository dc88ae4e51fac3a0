#!/usr/bin/env bash
# The focus and the objectives of the KQV 770 as a user works them, with
# clicks and keys, in a program folder of its own on the simulated
# instrument:
# - a focus position typed into the Focus dialog and confirmed (Enter, or a
#   click into another field) moves the focus drive: the dialog shows the drive's
#   position read back;
# - "Mark First" at -4 µm and "Mark Last" at 4 µm set a stack of nine planes
#   ("Go to First" and "Go to Last" move the focus to them, and scan there)
#   from -4 to 4 µm (a Go to while the scan of the one before still runs
#   moves the focus but scans nothing: Go to Last waits for that scan's end,
#   and its own scan's end is waited for, as a user does, before its window
#   is closed);
#   the saved stack holds them (its recording's first plane
#   8 µm below the focus at 4 µm, 1 µm apart) and its brightest plane is the
#   specimen's ring plane, z = 0;
# - an objective change and back lowers the focus, turns the revolver and
#   brings the focus back: the error log stays empty, no error window opens,
#   and the next frame is the simulated specimen;
# - two single scans at the same settings differ in their photon noise, and
#   each holds the specimen's truth.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "focus" "$@"
save=$(save_image_steps "Scan Control")

# focus_steps <µm> <how>: the position typed into the Focus dialog's field
# (its text selected by Tab and Shift+Tab) and confirmed by Enter, or by a
# click into another field (the scan control's zoom).
focus_steps() {
  printf '%s\n' 'clickfield "Focus" 1' 'key Tab' 'key Shift+Tab' "type \"$1\""
  if [ "$2" = enter ]; then echo 'key Enter'; else echo 'clickfield "Scan Control" 1'; fi
}
# scan_steps <n>: a single scan from the scan control into the n-th image
# window, saved.
scan_steps() {
  printf '%s\n' 'press "Single" "Scan Control"' "waitopen \"Unnamed$1 * - Darvo, Palette : No Palette \"" \
    "waitdrawn \"Unnamed$1 * - Darvo, Palette : No Palette \" 16" \
    "waitsteady \"Unnamed$1 * - Darvo, Palette : No Palette \" 2500" "$save" \
    "waitclosed \"Unnamed$1 * - Darvo, Palette : No Palette \""
}

cat >"$work/focus.op" <<OPS
$(login_steps)
click "Scan Control" "KQV 770"
waitopen "Scan Control"
click "Focus..." "KQV 770"
waitopen "Focus"
$(focus_steps -3 enter)
wait 1500
log at focus entered
windows
$(focus_steps 5 click)
wait 1500
log at focus clicked away
windows
click "Z Settings..." "Scan Control"
waitopen "Z Settings"
click "Z Stack" "Z Settings"
click "Mark first / last" "Z Settings"
$(focus_steps -4 enter)
wait 1500
click "Mark First" "Z Settings"
$(focus_steps 4 enter)
wait 1500
click "Mark Last" "Z Settings"
wait 500
log at marked
windows
click "Start Stack" "Z Settings"
waitopen "Unnamed1 * - Darvo, Palette : No Palette "
waitdrawn "Unnamed1 * - Darvo, Palette : No Palette " 16
waitsteady "Unnamed1 * - Darvo, Palette : No Palette " 2500
$save
waitclosed "Unnamed1 * - Darvo, Palette : No Palette "
click "Go to First" "Z Settings"
waitopen "Unnamed2 * - Darvo, Palette : No Palette "
waitsteady "Unnamed2 * - Darvo, Palette : No Palette " 1500
waitdisabled "Stop" "Unnamed2 * - Darvo, Palette : No Palette "
log at gone to first
windows
click "Go to Last" "Z Settings"
waitopen "Unnamed3 * - Darvo, Palette : No Palette "
waitsteady "Unnamed3 * - Darvo, Palette : No Palette " 1500
waitdisabled "Stop" "Unnamed3 * - Darvo, Palette : No Palette "
log at gone to last
windows
click "Image..." "KQV 770"
waitopen "Image"
answer 7
click "Close All Images" "Image"
waitclosed "Unnamed3 * - Darvo, Palette : No Palette "
log at closed all
windows
click "Z Stack" "Z Settings"
$(focus_steps 0 enter)
wait 1500
click "Close" "Z Settings"
click "Microscope..." "KQV 770"
waitopen "Microscope"
choose "Microscope" "Plan 20x/0.5"
wait 8000
choose "Microscope" "Plan 10x/0.3"
wait 8000
log at objective back
windows
$(scan_steps 4)
$(scan_steps 5)
wait 2000
log at end
windows
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play focus 280

section() { awk -v s="at $1" '$0 == s { on = 1; next } on && /^at / { on = 0 } on' "$log"; }
# The focus field's text in a section.
focus_text() { section "$1" | sed -n '/^window: YrelDialog "Focus" /,/^window: [^ ]/p' | sed -n 's/.*Edit "\(.*\)".*/\1/p' | head -1; }
[ "$(focus_text "focus entered")" = "-3.00 µm" ] || fail "the focus typed and entered is not the drive's: $(focus_text "focus entered")"
[ "$(focus_text "focus clicked away")" = "5.00 µm" ] || fail "the focus typed and left is not the drive's: $(focus_text "focus clicked away")"
[ "$(focus_text "gone to first")" = "-4.00 µm" ] || fail "Go to First left the focus at $(focus_text "gone to first")"
[ "$(focus_text "gone to last")" = "4.00 µm" ] || fail "Go to Last left the focus at $(focus_text "gone to last")"
marks=$(section marked | sed -n '/^window: YrelDialog "Z Settings" /,/^window: [^ ]/p' | grep -o 'Static "-\?[0-9.]* µm"' | head -2 | tr '\n' ' ')
[ "$marks" = 'Static "-4.00 µm" Static "4.00 µm" ' ] || fail "the marks are not -4 and 4 µm: $marks"
errors=$(grep -A1 '^Object:' "$home/Error.log" 2>/dev/null)
[ -z "$errors" ] || fail "the error log has reports: $errors"
section "objective back" | grep '^window: #32770 "Error Log"' >/dev/null && fail "the error log window opened"

mapfile -t saved < <(saved_recordings)
[ "${#saved[@]}" -eq 3 ] || fail "not three recordings saved: $(find "$home/Data" -type f)"
# A scan-information value of a saved recording, by its tag.
info() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
for typ, size, fmt in ((5, 8, '<d'), (4, 4, '<i')):
    at = data.find(struct.pack('<III', int(sys.argv[2], 16), typ, size))
    if at >= 0:
        print(struct.unpack(fmt, data[at + 12:at + 12 + size])[0])
        break
else:
    print('none')
PY
}
# The mean grey of each full-size (512 x 512, 8-bit) page of a saved file.
plane_means() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
off = struct.unpack('<I', data[4:8])[0]
while off:
    n = struct.unpack('<H', data[off:off + 2])[0]
    tags = {}
    for i in range(n):
        tag, typ, count = struct.unpack('<HHI', data[off + 2 + 12 * i:off + 10 + 12 * i])
        if typ not in (3, 4):
            continue
        f, size = ('H', 2) if typ == 3 else ('I', 4)
        at = off + 10 + 12 * i if count * size <= 4 else struct.unpack('<I', data[off + 10 + 12 * i:off + 14 + 12 * i])[0]
        tags[tag] = struct.unpack('<' + f * count, data[at:at + count * size])
    off = struct.unpack('<I', data[off + 2 + 12 * n:off + 6 + 12 * n])[0]
    if tags.get(256, (0,))[0] == 512 and tags.get(259, (1,))[0] == 1:
        pixels = b''.join(data[o:o + c] for o, c in zip(tags[273], tags[279]))
        print('%.4f' % (sum(pixels) / len(pixels)))
PY
}
stack=${saved[0]}
[ "$(info "$stack" 1000000F)" = 9 ] || fail "the stack has $(info "$stack" 1000000F) planes, not 9"
[ "$(info "$stack" 1000001B)" = 8.0 ] || fail "the stack's first plane is $(info "$stack" 1000001B) µm below the focus, not 8"
[ "$(info "$stack" 1000001E)" = 1.0 ] || fail "the stack's planes are $(info "$stack" 1000001E) µm apart, not 1"
mapfile -t means < <(plane_means "$stack")
[ "${#means[@]}" -eq 9 ] || fail "the stack file holds ${#means[@]} planes"
brightest=$(printf '%s\n' "${means[@]}" | awk '{ if (NR == 1 || $1 > m) { m = $1; k = NR - 1 } } END { print k }')
[ "$brightest" -eq 4 ] || fail "the brightest plane is $brightest (means ${means[*]}), not the ring's plane 4 (z = 0)"

# The default recording (488 nm at 10 %, 200 V, the amplifier's offset of 12 grey levels).
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
offset=$(( (2047 - 4095 * 9 / 20) / 16 ))
for k in 1 2; do
  truth=$("$build/bin/yrel_specimen_frame" "${saved[$k]}" 1 488 "$power" 200 "$offset") ||
    fail "scan $k after the objective change is not the specimen: $truth"
done
differing=$(python3 - "${saved[1]}" "${saved[2]}" <<'PY'
import sys
a, b = (open(p, 'rb').read() for p in sys.argv[1:3])
print(sum(x != y for x, y in zip(a, b)))
PY
)
[ "$differing" -gt 10000 ] || fail "two scans differ in only $differing bytes: the same photon noise"
echo "focus: passed (focus -3 and 5 µm, a stack from -4 to 4 µm with its brightest plane at 0, an objective change and back, two scans apart by $differing bytes)"
echo "$truth"
