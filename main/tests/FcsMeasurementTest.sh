#!/usr/bin/env bash
# An FCS measurement prepared from the FCS pages as a new user does it, on an
# X server with the pointer's clicks, in a program folder of the simulated
# instrument's installation: "FCS Control..." and its "FCS light path",
# "Methods..." and the installation's method chosen in the list, "Measure",
# a task name, "Start"; the carrier asked for is chosen and oriented on a
# chamber in "Carrier Position", the chamber chosen on the carrier; "Start"
# asks for the beam path, and in "Pinhole Adjustment" each channel's
# pinhole is adjusted automatically ("X  fine", "Y  fine", "Z  coarse",
# each ended when the adjustment moves the focus to its OK), each ending
# within two steps of the place where the simulated unit's light meets that
# detector, and the adjustment is stored with its date; the count-rate
# window is opened, averaged over 1 s, and the rates it shows are compared
# with the measured ones. With "Auto Save" on, "Start" then asks nothing and
# opens the measuring window, which saves the run when it ends; its table,
# saved with "Save Table" under the name the dialog proposes (the method's,
# made a plain file name), holds each channel's count rate and the fit's N
# and diffusion time, compared with the simulated sample's within the
# statistics of the run, and its grab draws the saved file's count-rate
# traces and correlation curves where their data put them
# (yrel_fcs_shown_curves). A second "Start" (task "run2") asks nothing
# either. The saved file opened again with "Evaluate" shows the same table,
# every column of it, and draws the saved curves of its first entry, the
# current one. "Exit" leaves the rest
# unsaved. The simulated unit runs as fast as the program takes its photons.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "fcs measurement" "$@"
measure="Method Measurement - Autocorrelation Ch1/Ch2"
pinhole="Pinhole Adjustment"
auto="Automatic Pinhole Adjustment"
# Where the simulated unit's light meets detector 1's and 2's pinhole
# (its spots X, Y, Z).
spots=("253 247 104" "246 252 97")
# The program runs in the work folder, where the measurement auto-saves;
# the files the user names, as the program's dialogs take them.
winwork=${work//\//\\}
# The table's name the save dialog proposes: the method's, made a file name.
table1="Autocorrelation Ch1_Ch2.txt"
table2="$winwork\\reopened.txt"
saved="$winwork\\run1.fcs"

adjust() {  # the three automatic adjustments of the channel chosen
  local button
  for button in "X  fine" "Y  fine" "Z  coarse"; do
    printf '%s\n' "click \"$button\" \"$pinhole\"" "waitopen \"$auto\"" "waitfocus \"&OK\" \"$auto\" 120" \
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
waitsteady "Carrier Position" 1000
press "Orien- tation"
wait 500
clickat "Carrier Position" 119 118
press "Orien- tation"
waitopen "A - 1"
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
click "Countrate" "$pinhole"
waitopen "Count rate" 1
waitshown "Count rate"
click "1 s" "Count rate"
waitdrawn "Count rate" 3
waitclosed "0.000"
wait 1500
grab "Count rate" $work/countrate.ppm
log at count rate
windows
log count rate read
press "&Close" "Count rate"
waitclosed "Count rate" top
screenshot $screens/fcs_pinhole_adjustment.png
log at channel 2
windows
press "Close" "$pinhole"
waitclosed "$pinhole"
log at start
click "Auto Save" "$measure"
click "Start" "$measure"
waitopen "run1 *"
waitclosed "run1 *" top 240
log measured
windows
press "Save Table" "run1"
waitopen "Save As" 1
log table proposed
windows
log table named
press "&Save"
waitclosed "Save As" top
waitfile $work/$table1
waitdrawn "run1" 8
grab "run1" $work/measured.ppm
screenshot $screens/fcs_measuring.png
edit "$measure" "run2"
log at second start
click "Start" "$measure"
waitopen "run2 *"
waitclosed "run2 *" top 240
press "Close" "run1"
waitclosed "run1" top
log at evaluate
answer 1 "$saved"
press "Evaluate"
waitopen "$saved" 1
windows
press "Save Table" "$saved"
waitopen "Save As" 1
edit "Save As" "$table2"
press "&Save"
waitclosed "Save As" top
waitfile $work/reopened.txt
waitdrawn "$saved" 8
waitsteady "$saved" 1000
grab "$saved" $work/reopened.ppm
windows
log at end
log operator done
answer 7
answer 7
press "Exit"
EOF
cd "$work" || fail "no work folder"
# The measurement and its fits run several times slower under the sanitizers.
YREL_SIMULATED_UNPACED=1 play measure 840 FCS

# between <from> <to>: the log's lines from one mark to the next.
between() { sed -n "/^$1\$/,/^$2\$/p" "$log"; }
# The questions on the way: the carrier, then the beam path once, then none.
asked=$(grep '^asked:' "$log")
grep -q 'No sample carrier name specified!' <<<"$asked" || fail "no question for the carrier"
[ "$(grep -c 'The beam path is not adjusted' <<<"$asked")" -eq 1 ] || fail "the beam path was not asked about once: $asked"
after=$(sed -n '/^at start$/,/^at evaluate$/p' "$log" | grep '^asked:')
[ -z "$after" ] || fail "a start after the adjustment asked: $after"
grep -q 'carrier is not adjusted' <<<"$asked" && fail "the oriented carrier was asked about"
# The carrier position dialog named the chamber chosen, and the pinhole
# adjustment found the stage over it: the carrier is oriented.
sed -n '/^at carrier position$/,/press "Close" "Carrier Position"/p' "$log" | grep '"A - 1" ' >/dev/null || fail "the chamber A - 1 was not chosen"
between "at channel 1" "at channel 2" | grep 'Static "A - 1"' >/dev/null || fail "the oriented carrier's chamber under the stage is not shown"
# Each channel's pinhole ended within two steps of its spot: the X, Y and Z
# labels (1228, 1229, 1231 in that order) of the dialog.
declare -A ended
for channel in 1 2; do
  next=$([ $channel = 1 ] && echo "at channel 2" || echo "at start")
  shown=$(between "at channel $channel" "$next" | sed -n '/#32770 "Pinhole Adjustment"/,/^window: [^ ]/p' |
    grep -E '^window:   Static "[0-9]+" 45 x 15' | sed -E 's/^window:   Static "([0-9]+)".*/\1/' | head -3 | tr '\n' ' ')
  read -r -a got <<<"$shown"
  read -r -a want <<<"${spots[$((channel - 1))]}"
  [ "${#got[@]}" -eq 3 ] || fail "channel $channel: no X, Y, Z shown ($shown)"
  ended[$channel]="${got[*]}"
  for axis in 0 1 2; do
    d=$((got[axis] - want[axis]))
    [ "${d#-}" -le 2 ] || fail "channel $channel: the adjustment ended at ${got[*]}, the light is at ${want[*]}"
  done
done
# The adjustment is stored with its date ("Last Adjustment").
between "at channel 2" "at start" | grep -E 'Static "[0-9]+/[0-9]+/[0-9]{4} [0-9:]+ [AP]M"' >/dev/null ||
  fail "no date of the stored adjustment"
between "measured" "at second start" | grep 'window: AfxWnd "run1"' >/dev/null || fail "no measuring window"

# results <table file>: channel, count rate [kHz], diffusion time 1 [us] and
# number of particles of each row of a saved table (a line of the method's
# name, a line of headings, a line a row; tab-separated).
results() {
  tr -d '\r\000' <"$1" | awk -F'\t' '
    NR == 2 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/ +/, " ", h)
                if (h ~ /^Channel/) c = i; if (h ~ /^Count Rate/) r = i
                if (h ~ /^Diffusion Time 1/) t = i; if (h ~ /^Number Particles/) n = i } }
    function v(x) { return x == "" ? "-" : x }
    NR > 2 && NF > 1 { print $c "\t" v($r) "\t" v($t) "\t" v($n) }'
}
# The save dialog proposed the method's name as a file name in the work
# folder, and the table was saved there.
between "table proposed" "table named" | grep -F 'Edit "Autocorrelation Ch1_Ch2.txt"' >/dev/null ||
  fail "the save dialog did not propose \"$table1\": $(between "table proposed" "table named" | grep Edit)"
[ -s "$work/$table1" ] || fail "no table saved from the measuring window under the proposed name"
measured=$(results "$work/$table1")
[ "$(wc -l <<<"$measured")" -eq 3 ] || fail "not the three rows (Ch 1, Ch 2, Cross) in the table: $measured"
# The truth: the simulated sample (N 2, diffusion time 100 us, 200 kHz of
# molecule light split evenly), each detector's light falling off with its
# pinhole's distance from its spot. A run of T = 10 s holds about T / tau_D
# independent fluctuations; with q tau_D = 5 photons per molecule and
# diffusion time the relative error of N and tau_D is about
# sqrt(tau_D / T) (1 + 1 / (q tau_D)) = 0.4 %, tau_D's, fitted with N,
# about four times that; the count rate's about
# sqrt(1 / (rate T) + tau_D / (N T)) = 0.25 %. Each is allowed five of them,
# N and tau_D 5 % more for the bias of the multi-tau correlation and its fit
# (the run's N comes out some 3 % high, as the engine's tests find).
want_n=2 want_tau=100
share() {  # share <channel>: the light its adjusted pinhole passes
  local got want
  read -r -a got <<<"${ended[$1]}"
  read -r -a want <<<"${spots[$(($1 - 1))]}"
  awk -v dx=$((got[0] - want[0])) -v dy=$((got[1] - want[1])) -v dz=$((got[2] - want[2])) \
    'BEGIN { printf "%.6f", exp(-(dx * dx + dy * dy) / 200 - dz * dz / 1250) }'
}
within() {  # within <what> <value> <truth> <relative tolerance>
  awk -v v="$2" -v t="$3" -v r="$4" 'BEGIN { exit !(v != "" && v + 0 > 0 && (v - t) ^ 2 <= (r * t) ^ 2) }' ||
    fail "$1: $2, the simulated sample's $3 (allowed $4 of it)"
}
while IFS=$'\t' read -r channel rate tau n; do
  case "$channel" in
    "Ch 1"|"Ch 2")
      k=${channel#Ch }
      within "$channel count rate [kHz]" "$rate" "$(awk -v s="$(share "$k")" 'BEGIN { print 100 * s }')" 0.0125 ;;
    Cross*) ;;
    *) fail "a row of no channel: $channel" ;;
  esac
  within "$channel N" "$n" $want_n 0.07
  within "$channel diffusion time [us]" "$tau" $want_tau 0.125
done <<<"$measured"
# The count-rate window, averaged over a second with the pinholes as they
# were measured, showed each channel's measured rate: the value texts of its
# panels (channel 1's above channel 2's) within 10 % (the second's
# fluctuations of N = 2 molecules are below 1 %).
shown_rates=$(between "at count rate" "count rate read" |
  sed -n '/#32770 "Count rate"/,/^window: [^ ]/p' | grep -E '^window:   Button "[0-9.]+" 332 x (90|91) ' |
  sed -E 's/^window:   Button "([0-9.]+)".*/\1/' | tr '\n' ' ')
read -r -a rates_shown <<<"$shown_rates"
[ "${#rates_shown[@]}" -eq 2 ] || fail "the count-rate window shows no two rates: $shown_rates"
for k in 1 2; do
  rate=$(awk -F'\t' -v c="Ch $k" '$1 == c { print $2 }' <<<"$measured")
  within "the count-rate window's channel $k [kHz]" "${rates_shown[$((k - 1))]}" "$rate" 0.10
done
# The measuring window drew the saved traces and curves where their data
# put them.
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/measured.ppm" "$work/run1.fcs") ||
  fail "the measuring window does not draw the measured curves: $drawn"
# The file the measurement saved, opened again, shows the same table, every
# column of it, and draws the curves of its current entry, the first.
[ -s "$work/reopened.txt" ] || fail "no table saved from the reopened file"
tr -d '\r\000' <"$work/$table1" >"$work/measured.table"
tr -d '\r\000' <"$work/reopened.txt" >"$work/reopened.table"
cmp -s "$work/measured.table" "$work/reopened.table" ||
  fail "the reopened file's table differs from the measurement's: $(diff "$work/measured.table" "$work/reopened.table")"
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/reopened.ppm" "$work/run1.fcs" first) ||
  fail "the reopened file's window does not draw its first entry's saved curves: $drawn"
if [ -n "${3:-}" ]; then
  for shot in fcs_carrier_position fcs_pinhole_adjustment fcs_measuring; do
    [ -s "$screens/$shot.png" ] || fail "no screenshot $shot"
  done
fi
echo "fcs measurement: passed"
