#!/usr/bin/env bash
# An FCS measurement prepared from the FCS pages as a new user does it, on an
# X server with the pointer's clicks, in a program folder of the simulated
# instrument's installation: "FCS Control..." and its "FCS light path",
# "Methods..." and the installation's method chosen in the list, "Measure",
# a task name, "Start"; the carrier asked for is chosen and oriented on a
# chamber in "Carrier Position", the chamber chosen on the carrier; "Start"
# asks for the beam path, and in "Pinhole Adjustment" each channel's
# pinhole is adjusted automatically ("X  fine", "Y  fine", "Z  coarse"),
# each ending within two steps of the place where the simulated unit's
# light meets that detector, and the adjustment is stored with its date.
# "Start" then asks nothing and opens the measuring window; a second
# "Start" asks nothing either. "Exit" leaves the measurements unsaved. The simulated unit runs as fast as the
# program takes its photons. With a third argument the screenshots are
# kept there.
set -uo pipefail
program=$1
build=$2
screens=${3:-}
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "fcs measurement"
measure="Method Measurement - Autocorrelation Ch1/Ch2"
pinhole="Pinhole Adjustment"
auto="Automatic Pinhole Adjustment"
# Where the simulated unit's light meets detector 1's and 2's pinhole
# (its spots X, Y, Z).
spots=("253 247 104" "246 252 97")

adjust() {  # the three automatic adjustments of the channel chosen
  local button
  for button in "X  fine" "Y  fine" "Z  coarse"; do
    printf '%s\n' "click \"$button\" \"$pinhole\"" "waitopen \"$auto\"" "waitsteady \"$auto\" 6000 120" \
      "press \"&OK\" \"$auto\"" "waitclosed \"$auto\""
  done
}
cat >"$work/measure.op" <<EOF
waitopen "FCS"
press "FCS Control..."
waitopen "FCS Control"
press "FCS light path"
press "Methods..."
waitopen "Method Selection"
waitdrawn "Method Selection" 3
clickat "Method Selection" 68 65
click "Select" "Method Selection"
waitclosed "Method Selection"
press "Measure"
waitopen "$measure"
edit "$measure" "run1"
answer 1
click "Start" "$measure"
waitopen "Carrier Position"
choose "Carrier Position" "Chamber slide 8"
wait 500
press "Orien- tation"
clickat "Carrier Position" 119 118
press "Orien- tation"
wait 500
screenshot $screens/fcs_carrier_position.png
log at carrier position
windows
press "Close" "Carrier Position"
waitclosed "Carrier Position"
clickat "$measure" 150 194
log asked before
answer 1
click "Start" "$measure"
waitopen "$pinhole"
waitdrawn "$pinhole" 3
$(adjust)
log at channel 1
windows
click "Ch2" "$pinhole"
$(adjust)
wait 500
screenshot $screens/fcs_pinhole_adjustment.png
log at channel 2
windows
press "Close" "$pinhole"
waitclosed "$pinhole"
log at start
click "Start" "$measure"
waitopen "run1 *"
wait 3000
screenshot $screens/fcs_measuring.png
log at second start
click "Start" "$measure"
wait 3000
log at end
windows
log operator done
answer 7
answer 7
press "Exit"
EOF
YREL_SIMULATED_UNPACED=1 YREL_OPERATOR_SCRIPT=$work/measure.op YREL_OPERATOR_LOG=$log bounded 280 "$program" FCS \
  >"$work/measure.out" 2>&1
rc=$?
grep -q "operator failed" "$log" && fail "the operator failed"
grep -q "operator done" "$log" || fail "the operator did not finish"
[ "$rc" -eq 0 ] || fail "exit code $rc"

# between <from> <to>: the log's lines from one mark to the next.
between() { sed -n "/^$1\$/,/^$2\$/p" "$log"; }
# The questions on the way: the carrier, then the beam path once, then none.
asked=$(grep '^asked:' "$log")
grep -q 'No sample carrier name specified!' <<<"$asked" || fail "no question for the carrier"
[ "$(grep -c 'The beam path is not adjusted' <<<"$asked")" -eq 1 ] || fail "the beam path was not asked about once: $asked"
after=$(sed -n '/^at start$/,$p' "$log" | grep '^asked:')
[ -z "$after" ] || fail "a start after the adjustment asked: $after"
grep -q 'carrier is not adjusted' <<<"$asked" && fail "the oriented carrier was asked about"
# The carrier position dialog named the chamber chosen, and the pinhole
# adjustment found the stage over it: the carrier is oriented.
sed -n '/^at carrier position$/,/press "Close" "Carrier Position"/p' "$log" | grep -q '"A - 1" ' || fail "the chamber A - 1 was not chosen"
between "at channel 1" "at channel 2" | grep -q 'Static "A - 1"' || fail "the oriented carrier's chamber under the stage is not shown"
# Each channel's pinhole ended within two steps of its spot: the X, Y and Z
# labels (1228, 1229, 1231 in that order) of the dialog.
for channel in 1 2; do
  next=$([ $channel = 1 ] && echo "at channel 2" || echo "at start")
  shown=$(between "at channel $channel" "$next" | sed -n '/#32770 "Pinhole Adjustment"/,/^window: [^ ]/p' |
    grep -E '^window:   Static "[0-9]+" 45 x 15' | sed -E 's/^window:   Static "([0-9]+)".*/\1/' | head -3 | tr '\n' ' ')
  read -r -a got <<<"$shown"
  read -r -a want <<<"${spots[$((channel - 1))]}"
  [ "${#got[@]}" -eq 3 ] || fail "channel $channel: no X, Y, Z shown ($shown)"
  for axis in 0 1 2; do
    d=$((got[axis] - want[axis]))
    [ "${d#-}" -le 2 ] || fail "channel $channel: the adjustment ended at ${got[*]}, the light is at ${want[*]}"
  done
done
# The adjustment is stored with its date ("Last Adjustment").
between "at channel 2" "at start" | grep -qE 'Static "[0-9]+/[0-9]+/[0-9]{4} [0-9:]+ [AP]M"' ||
  fail "no date of the stored adjustment"
grep -q 'window: AfxWnd "run1 \*"' "$log" || fail "no measuring window"
if [ -n "${3:-}" ]; then
  for shot in fcs_carrier_position fcs_pinhole_adjustment fcs_measuring; do
    [ -s "$screens/$shot.png" ] || fail "no screenshot $shot"
  done
fi
echo "fcs measurement: passed"
