#!/usr/bin/env bash
# A scan whose window is closed while it runs, in a program folder of its
# own on the simulated instrument, as a user does it: a stack marked from
# -4 to 4 µm, "Go to Last" scans a frame there, and "Close All Images" (its
# question answered No) closes that window after its first lines are shown;
# then a single frame scan's window is closed with Alt+F4 as soon as it
# opens. Each scan ends without its window, and the scan-mode buttons come
# back: "Z Stack" and "Frame" can be chosen again.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "scan closed midway" "$@"
scan="Unnamed1 * - Darvo, Palette : No Palette "
second="Unnamed2 * - Darvo, Palette : No Palette "

# focus_steps <µm>: the position typed into the Focus dialog's field and entered.
focus_steps() {
  printf '%s\n' 'clickfield "Focus" 1' 'key Tab' 'key Shift+Tab' "type \"$1\"" 'key Enter' 'wait 1500'
}

cat >"$work/closed.op" <<OPS
$(login_steps)
click "Scan Control" "KQV 770"
waitopen "Scan Control"
$(frame_size_steps "1024 x 1024")
click "Focus..." "KQV 770"
waitopen "Focus"
click "Z Settings..." "Scan Control"
waitopen "Z Settings"
click "Z Stack" "Z Settings"
click "Mark first / last" "Z Settings"
$(focus_steps -4)
click "Mark First" "Z Settings"
$(focus_steps 4)
click "Mark Last" "Z Settings"
wait 500
click "Go to Last" "Z Settings"
waitopen "$scan"
waitdrawn "$scan" 16
waitdisabled "Z Stack" "Z Settings"
log at scanning
windows
click "Image..." "KQV 770"
waitopen "Image"
answer 7
click "Close All Images" "Image"
waitclosed "$scan"
log at closed
windows
click "Z Stack" "Z Settings"
click "Mode..." "Scan Control"
waitopen "Scan Mode"
click "Frame" "Scan Mode"
click "Close" "Scan Mode"
press "Single" "Scan Control"
waitopen "$second"
waitdisabled "Z Stack" "Z Settings"
answer 7
key F4 alt
waitclosed "$second"
log at closed at once
windows
click "Z Stack" "Z Settings"
log operator done
press "Exit" "KQV 770"
OPS
play closed 280

section() { awk -v s="at $1" '$0 == s { on = 1; next } on && /^at / { on = 0 } on' "$log"; }
section scanning | holds -F "\"$scan\"" || fail "no scan window while the scan ran"
section closed | holds -F "\"$scan\"" && fail "the scan's window is still there after Close All Images"
section "closed at once" | holds -F "\"$second\"" && fail "the single scan's window is still there after Alt+F4"
errors=$(grep -A1 '^Object:' "$home/Error.log" 2>/dev/null)
[ -z "$errors" ] || fail "the error log has reports: $errors"
echo "scan closed midway: passed (the scan-mode buttons came back after the closed window's scan ended)"
