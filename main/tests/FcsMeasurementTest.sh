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
# detector, and the adjustment is stored with its date only once both
# channels are adjusted; the count-rate window is opened, averaged over 1 s,
# and the rates it shows are compared with the measured ones. On channel 2
# "X  coarse" from the adjusted peak must end on it (the count rate back at
# the peak's); with X stepped aside by its spin, "X  fine" cancelled must
# leave the drive where the dialog says (the count rate of that place);
# "X  fine" then goes back onto the light. The dialog's grab draws the
# light path: the splitter, each channel's filter and detector. With "Auto Save" on, "Start" then asks nothing and
# opens the measuring window, which saves the run when it ends; its table,
# saved with "Save Table" under the name the dialog proposes (the method's,
# made a plain file name), holds each channel's count rate and the fit's N
# and diffusion time, compared with the simulated sample's within the
# statistics of the run, each run's diffusion time with an independent fit
# (scipy) of the curve it saved, its triplet fraction (the time held at a
# dye's) near 0, and its grab draws the saved file's count-rate
# traces and correlation curves where their data put them
# (yrel_fcs_shown_curves). A second "Start" (task "run2") asks nothing
# either. "Fit" and
# "Coincidence" show their views, drawn as the saved fit and count-rate
# traces put them, the fit parameters those of the entry clicked in the
# table. Two runs without "Auto Save" are saved, with "Save Data" and with
# "Yes" to the close question, and open again with their tables; every
# saved table is clean UTF-8. The saved file opened again with "Evaluate"
# shows the same table,
# every column of it, and draws the saved curves of its first entry, the
# current one. Then, the measurement dialog still open, another method
# chosen in "Methods..." renames it, and the installation's again; the
# dialog closed, "Method Development" is read page by page (the method's
# laser line ticked, the times' units, the fit table's labels at its
# rows); its times changed and left unsaved, "Measure" runs the method with
# the method's own times, as the saved file says. "Exit" leaves the rest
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
# The program runs in the work folder; the measurement auto-saves into the
# program folder's Data, where its other saves start. The files the user
# names, as the program's dialogs take them.
winwork=${work//\//\\}
# The table's name the save dialog proposes: the method's, made a file name.
table1="Autocorrelation Ch1_Ch2.txt"
table2="$winwork\\reopened.txt"
saved="C:\\Data\\run1.fcs"

# choose_steps <method now> <row's y> <caption>: "Methods...", whose list
# names the current method, a method chosen in it and "Select": the open
# measurement dialog takes it, its caption naming it.
choose_steps() {
  local list="Method Selection - $1"
  printf '%s\n' 'press "Methods..." "FCS Control"' "waitopen \"$list\"" "waitdrawn \"$list\" 3" \
    "clickat \"$list\" 68 $2" "click \"Select\" \"$list\"" "waitclosed \"$list\"" "waitopen \"$3\""
}
# "Method Development" with the method chosen: each of its pages read, the
# window closed again.
development="Method Optimization - Autocorrelation Ch1/Ch2"
development_steps() {
  local page
  printf '%s\n' 'press "Method Development" "FCS Control"' "waitopen \"$development\"" \
    "waitsteady \"$development\" 500" 'log at instrumentation' windows
  for page in "Analysis Procedure" "Result Handling"; do
    printf '%s\n' "click \"$page\" \"$development\"" "waitsteady \"$development\" 500" "log at ${page,,}" windows
  done
  printf '%s\n' 'log development read' "press \"Close\" \"$development\"" "waitclosed \"$development\""
}
# Method Development's times changed (5 s, twice) and the window closed
# without saving; then "Measure" runs the method ("run5", saved with "Save
# Data" as text), which must take the method's own times, not the ones left
# behind.
times_steps() {
  printf '%s\n' 'press "Method Development" "FCS Control"' "waitopen \"$development\"" \
    "waitsteady \"$development\" 500" "click \"Analysis Procedure\" \"$development\"" \
    "waitsteady \"$development\" 500" "edit \"$development\" \"5\" 2" "edit \"$development\" \"2\" 3" \
    'log times typed' windows 'log times read' "press \"Close\" \"$development\"" "waitclosed \"$development\"" \
    'press "Measure"' "waitopen \"$measure\"" "edit \"$measure\" \"run5\"" "click \"Start\" \"$measure\"" \
    'waitopen "run5 *"' 'waitsteady "run5 *" 3000 240' 'press "Save Data" "run5 *"' 'waitopen "Save"' \
    'click "ANSI-Text Format" "Save"' 'click "&OK" "Save"' 'waitclosed "Save" top' "waitfile $home/Data/run5.fcs"
}
# The measuring window's "Fit" and "Coincidence": each shows its view. In
# the fit view the table's rows clicked, channel 2's, the cross-
# correlation's and channel 1's, the fit parameters read for the last two;
# the grabs taken with channel 1's entry current.
view_steps() {
  local mode
  for mode in Fit Coincidence Correlation; do
    printf '%s\n' "click \"$mode\" \"run1\"" 'waitsteady "run1" 1000'
    [ $mode = Fit ] && printf '%s\n' 'clickat "run1" 300 625' 'waitsteady "run1" 1000' \
      'clickat "run1" 300 640' 'waitsteady "run1" 1000' 'log fit of cross' windows \
      'clickat "run1" 300 612' 'waitsteady "run1" 1000' 'log fit of ch 1' windows 'log fit read'
    printf '%s\n' "grab \"run1\" $work/${mode,,}.ppm" "screenshot $screens/fcs_${mode,,}.png"
  done
}
# Two runs without "Auto Save": the one saved with "Save Data", the other
# with "Yes" to the question "Close" asks; each dialog worked by clicks. The
# tables of both saved, and of both files opened again with "Evaluate".
unsaved_steps() {
  local run
  printf '%s\n' 'log at unsaved runs' "click \"Auto Save\" \"$measure\""
  for run in run3 run4; do
    # The run has ended, and its fits with it, when its window stays still.
    printf '%s\n' "edit \"$measure\" \"$run\"" "click \"Start\" \"$measure\"" "waitopen \"$run *\"" \
      "waitsteady \"$run *\" 3000 240" \
      "press \"Save Table\" \"$run *\"" 'waitopen "Save As" 1' "edit \"Save As\" \"$winwork\\$run.txt\"" \
      'press "&Save"' 'waitclosed "Save As" top' "waitfile $work/$run.txt"
    # The save dialog proposes the program folder's Data, C:\Data, where the
    # file is saved and which the window's title names.
    if [ $run = run3 ]; then
      printf '%s\n' "press \"Save Data\" \"$run *\"" 'waitopen "Save"' "log $run save dialog" windows \
        'click "&OK" "Save"' 'waitclosed "Save" top' "waitfile $home/Data/$run.fcs" \
        "waitopen \"C:\\Data\\$run.fcs\"" "log $run saved" windows "press \"Close\" \"C:\\Data\\$run.fcs\""
    else
      printf '%s\n' "press \"Close\" \"$run *\"" 'waitopen "&Yes"' "log $run close question" windows \
        'click "&Yes"' 'waitopen "Save"' "log $run save dialog" windows 'click "&OK" "Save"' \
        'waitclosed "Save" top' "waitfile $home/Data/$run.fcs"
    fi
    printf '%s\n' "waitclosed \"C:\\Data\\$run.fcs\" top" "waitclosed \"$run *\" top" "log $run closed" windows
  done
  # "Evaluate"'s open dialog is the desktop's own, which the operator cannot
  # work: its answer is the file, as for run1 below.
  local file
  for run in run3 run4; do
    file="C:\\Data\\$run.fcs"
    printf '%s\n' "answer 1 \"$file\"" 'press "Evaluate"' "waitopen \"$file\" 1" "waitdrawn \"$file\" 8" \
      "press \"Save Table\" \"$file\"" 'waitopen "Save As" 1' "edit \"Save As\" \"$winwork\\$run-reopened.txt\"" \
      'press "&Save"' 'waitclosed "Save As" top' "waitfile $work/$run-reopened.txt" "press \"Close\" \"$file\"" \
      "waitclosed \"$file\" top"
  done
  printf '%s\n' 'log unsaved runs done'
}
# The checks of channel 2's adjusted pinhole, a block of their own: "Coarse"
# and "X  coarse" from the peak, which must end on it; then the X spin's
# lower arrow 6 times, "X  fine" and "Cancel" of what it found, after which
# the drive must stand where the dialog says; then the upper arrow as often
# and "X  fine" with OK back onto the light. After each, the count rate of a second (countrate).
# "X  coarse" ends within 10 steps of the light, and a fine scan 50 steps
# wide finds a maximum only inside its middle 40 (one in its outer 5 steps
# is "at the border"): 6 steps aside keep the light inside wherever the
# coarse run ended. (With 10 steps and a coarse end 5 below the light, the
# light lay 5 steps from that edge, where the photon noise decided.)
aside=6
countrate() {  # countrate <mark>: the count-rate window's rates, logged after <mark>
  printf '%s\n' "click \"Countrate\" \"$pinhole\"" "waitopen \"Count rate\" 1" "waitshown \"Count rate\"" \
    "click \"1 s\" \"Count rate\"" "waitdrawn \"Count rate\" 3" "waitclosed \"0.000\"" "wait 1500" "log $1" "windows" \
    "log $1 read" "press \"&Close\" \"Count rate\"" "waitclosed \"Count rate\" top"
}
automatic() {  # automatic <button> <answer>: one automatic adjustment, ended with that button
  printf '%s\n' "click \"$1\" \"$pinhole\"" "waitopen \"$auto\"" "waitfocus \"&OK\" \"$auto\" 120" \
    "press \"$2\" \"$auto\"" "waitclosed \"$auto\""
}
pinhole_checks() {
  printf '%s\n' "log coarse from the peak" "click \"Coarse\" \"$pinhole\""
  automatic "X  coarse" "&OK"
  printf '%s\n' "log coarse ended" "windows" "click \"Coarse\" \"$pinhole\""
  countrate "rate after coarse"
  local i
  # The X spin (15 x 18 at 63,270 of the dialog): its lower half steps down.
  for ((i = 0; i < aside; ++i)); do echo "clickat \"$pinhole\" 70 283"; done
  printf '%s\n' "log moved aside" "windows"
  automatic "X  fine" "&Cancel"
  printf '%s\n' "log cancelled" "windows"
  countrate "rate after cancel"
  # Back by the spin's upper half, then "X  fine" with the light in the
  # middle of its scan.
  for ((i = 0; i < aside; ++i)); do echo "clickat \"$pinhole\" 70 274"; done
  automatic "X  fine" "&OK"
}
# On a desktop "Copy Graphs" puts the measuring window's diagrams on the
# desktop's clipboard, where another program (xclip) pastes them as an image.
copy=""
if ! headless; then
  copy=$(printf '%s\n' 'click "Copy Graphs" "run1"' "waitfile $work/graphs.png")
  paste_image_later "$work/graphs.png" 4000
fi
cat >"$work/measure.op" <<EOF
$(fcs_method_steps)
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
$(fcs_adjust_steps)
log at channel 1
windows
click "Ch2" "$pinhole"
$(fcs_adjust_steps)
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
$(pinhole_checks)
grab "$pinhole" $work/pinhole.ppm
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
$copy
$(view_steps)
edit "$measure" "run2"
log at second start
click "Start" "$measure"
waitopen "run2 *"
waitclosed "run2 *" top 240
$(unsaved_steps)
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
$(choose_steps "Autocorrelation Ch1/Ch2" 49 "Method Measurement - Autocorr Rhodamine 6G")
$(choose_steps "Autocorr Rhodamine 6G" 65 "$measure")
press "Close" "$measure"
waitclosed "$measure"
$(development_steps)
$(times_steps)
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
# The times typed into Method Development reached its fields, and the
# method's measurement ran with the method's own: 10 s, once.
between "times typed" "times read" | sed -n "\|^window: #32770 \"$development\"|,\|^window: [^ ]|p" |
  grep -E '^window: +Edit "5" ' >/dev/null || fail "Method Development did not take the measure time typed"
[ -s "$home/Data/run5.fcs" ] || fail "run5 was not saved"
run5_times=$(tr -d '\r' <"$home/Data/run5.fcs" | awk '$1 == "MeasureTime" || $1 == "MeasureRepeatCount" { print $1, $3 }' |
  sort -u | tr '\n' ' ')
[ "$run5_times" = "MeasureRepeatCount 1 MeasureTime 10.00 " ] ||
  fail "the method's measurement ran with the times Method Development left unsaved: $run5_times"
# Method Development's pages read as their data: the laser line the method
# acquires ticked as in the pinhole dialog, the times with their units, the
# fit table's row labels each beside its row (the table's rows are 16
# pixels high below its heading row).
page() { between "at $1" "$2" | sed -n "\|^window: #32770 \"$development\"|,\|^window: [^ ]|p"; }
page instrumentation "at analysis procedure" | grep -E '^window: +Button "514 nm" .* checked$' >/dev/null ||
  fail "Method Development leaves the method's 514 nm line unticked"
between "at channel 1" "at channel 2" | grep -E '^window: +Button "514 nm" .* checked$' >/dev/null ||
  fail "the pinhole dialog leaves the 514 nm line unticked"
for label in "Bleach Time" "Measure Time" "Duration"; do
  unit=$(page "analysis procedure" "at result handling" | grep -A2 "Static \"$label\"" | sed -n 's/^window: *Static "\(s\|min\)" .*/\1/p')
  [ -n "$unit" ] || fail "\"$label\" on the analysis page has no unit"
done
grid=$(page "result handling" "development read" | grep -E '^window: +YrelControl\{3484B1AC' | sed -E 's/.* in [0-9]+,([0-9]+)$/\1/')
[ -n "$grid" ] || fail "no fit table on the result page"
row=0
for label in "# Components" "Diff. Time 1 [µs]" "Diff. Time 2 [µs]" "Diff. Time 3 [µs]" "Fraction 1 [%]" "Fraction 2 [%]" \
  "Fraction 3 [%]" "# Particles" "Cross Correlation" "Struct. Par." "Tripl. Fract. [%]" "Tripl. Time [µs]" \
  "Start Channel" "End Channel"; do
  at=$(page "result handling" "development read" | grep -F "Static \"$label\"" | sed -E 's/.* ([0-9]+) x ([0-9]+) in [0-9]+,([0-9]+)$/\3 \2/')
  read -r top tall <<<"$at"
  middle=$((top + tall / 2)) from=$((grid + 16 * (row + 1)))
  [ -n "$top" ] && [ "$middle" -ge "$from" ] && [ "$middle" -lt $((from + 16)) ] ||
    fail "the fit table's label \"$label\" (at $at) is not beside its row ($from to $((from + 16)))"
  row=$((row + 1))
done
# The questions on the way: the carrier, then the beam path once, then none.
asked=$(grep '^asked:' "$log")
grep -q 'No sample carrier name specified!' <<<"$asked" || fail "no question for the carrier"
[ "$(grep -c 'The beam path is not adjusted' <<<"$asked")" -eq 1 ] || fail "the beam path was not asked about once: $asked"
after=$(sed -n '/^at start$/,/^at evaluate$/p' "$log" | grep '^asked:' | grep -v '^asked: open-file dialog "Evaluate"')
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
# The measuring window, and its Fit view, open whole on the screen and clear
# of the main panel and "FCS Control" (no window manager raises those again).
placed() {  # placed <from> <to> <caption>: "left top right bottom" of that top-level window
  between "$1" "$2" | awk -v caption="\"$3\" " '/^window: [^ ]/ && index($0, caption) {
      rest = substr($0, index($0, caption) + length(caption)); split(rest, f, " "); split(f[5], at, ",")
      print at[1], at[2], at[1] + f[1], at[2] + f[3]; exit }'
}
meet() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, " "); split(b, q, " ");
    exit !(p[1] < q[3] && q[1] < p[3] && p[2] < q[4] && q[2] < p[4]) }'
}
for marks in "measured|at second start" "fit of ch 1|fit read"; do
  from=${marks%|*} to=${marks#*|}
  window=$(placed "$from" "$to" run1)
  [ -n "$window" ] || fail "no measuring window at \"$from\""
  read -r left top right bottom <<<"$window"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1920 ] && [ "$bottom" -le 1080 ] ||
    fail "the measuring window at \"$from\" ($window) lies partly off the screen"
  for panel in "FCS" "FCS Control"; do
    other=$(placed "$from" "$to" "$panel")
    [ -n "$other" ] || fail "no \"$panel\" window at \"$from\""
    ! meet "$window" "$other" || fail "the measuring window at \"$from\" ($window) covers \"$panel\" ($other)"
  done
done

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
# Auto Save wrote into the program folder's Data, not the start folder.
[ -s "$home/Data/run1.fcs" ] && [ ! -e "$work/run1.fcs" ] ||
  fail "Auto Save did not write run1.fcs into the program folder's Data (start folder: $(ls "$work" | grep -c fcs) files)"
measured=$(results "$work/$table1")
[ "$(wc -l <<<"$measured")" -eq 3 ] || fail "not the three rows (Ch 1, Ch 2, Cross) in the table: $measured"
# The truth: the simulated sample (N 2, diffusion time 100 us, 200 kHz of
# molecule light split evenly), each detector's light falling off with its
# pinhole's distance from its spot. A run of T = 10 s holds about T / tau_D
# independent fluctuations; with q tau_D = 5 photons per molecule and
# diffusion time the relative error of N and tau_D is about
# sqrt(tau_D / T) (1 + 1 / (q tau_D)) = 0.4 %, tau_D's, fitted with N,
# about four times that. The count rate's is that of the mean of a
# fluctuating intensity, sqrt(1 / (rate T) + (2 / T) int_0^T g(t) dt) with
# g(t) = (1 / N) / ((1 + t / tau_D) sqrt(1 + t / (S^2 tau_D))) the
# fluctuations' correlation (structure S = 5): sqrt(1 / (rate T) +
# 2 tau_D 4.67 / (N T)) = 0.69 % (ten-second windows of the simulated sample
# spread by 0.76 %). Each is allowed five of them, N and tau_D 5 % more for
# the bias of the multi-tau correlation and its fit (the run's N comes out
# some 3 % high, as the engine's tests find).
want_n=2 want_tau=100
share() {  # share <channel>: the light its adjusted pinhole passes
  local got want
  read -r -a got <<<"${ended[$1]}"
  read -r -a want <<<"${spots[$(($1 - 1))]}"
  awk -v dx=$((got[0] - want[0])) -v dy=$((got[1] - want[1])) -v dz=$((got[2] - want[2])) \
    'BEGIN { printf "%.6f", exp(-(dx * dx + dy * dy + dz * dz) / 1250) }'
}
within() {  # within <what> <value> <truth> <relative tolerance>
  awk -v v="$2" -v t="$3" -v r="$4" 'BEGIN { exit !(v != "" && v + 0 > 0 && (v - t) ^ 2 <= (r * t) ^ 2) }' ||
    fail "$1: $2, the simulated sample's $3 (allowed $4 of it)"
}
while IFS=$'\t' read -r channel rate tau n; do
  case "$channel" in
    "Ch 1"|"Ch 2")
      k=${channel#Ch }
      within "$channel count rate [kHz]" "$rate" "$(awk -v s="$(share "$k")" 'BEGIN { print 100 * s }')" 0.038 ;;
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
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/measured.ppm" "$home/Data/run1.fcs") ||
  fail "the measuring window does not draw the measured curves: $drawn"
# The graphs another program pasted are the window's: the saved traces and
# curves where their data put them.
if ! headless; then
  convert "$work/graphs.png" "$work/graphs.ppm" || fail "the pasted graphs are no PNG"
  drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/graphs.ppm" "$home/Data/run1.fcs") ||
    fail "the graphs pasted from the clipboard do not draw the saved curves: $drawn"
fi
# The file the measurement saved, opened again, shows the same table, every
# column of it, and draws the curves of its current entry, the first.
[ -s "$work/reopened.txt" ] || fail "no table saved from the reopened file"
tr -d '\r\000' <"$work/$table1" >"$work/measured.table"
tr -d '\r\000' <"$work/reopened.txt" >"$work/reopened.table"
cmp -s "$work/measured.table" "$work/reopened.table" ||
  fail "the reopened file's table differs from the measurement's: $(diff "$work/measured.table" "$work/reopened.table")"
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/reopened.ppm" "$home/Data/run1.fcs" first) ||
  fail "the reopened file's window does not draw its first entry's saved curves: $drawn"
# "Fit" and "Coincidence" each changed the pane to its view: the fit view
# draws the first entry's correlation with the saved fit's model over it and
# the deviations around zero below; the coincidence view the frequency
# picture of the first cell's two count-rate traces.
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/fit.ppm" "$home/Data/run1.fcs" fit) ||
  fail "the fit view does not draw the saved fit: $drawn"
drawn=$("$build/bin/yrel_fcs_shown_curves" "$work/coincidence.ppm" "$home/Data/run1.fcs" coincidence) ||
  fail "the coincidence view does not draw the traces' coincidences: $drawn"
# design_value <file.fcs> <correlation> <key>: a value of that correlation's
# design fit in the first cell.
design_value() {
  tr -d '\r' <"$1" | awk -v want="Correlation$2" -v key="$3" '$1 == "BEGIN" && $2 ~ /^Correlation[0-9]+$/ { c = $2 }
    $1 == "BEGIN" && $2 == "DesignFitParameters" { d = c == want } d && $1 == key { print $3; exit }'
}
# The fit parameters show the current entry's design fit: its first
# diffusion time in µs and its N, G(0) = 1 + 1 / N for the cross-correlation.
for entry in "cross|2|fit of ch 1" "ch 1|0|fit read"; do
  IFS='|' read -r name k to <<<"$entry"
  shown=$(between "fit of $name" "$to" | sed -n '/^window: AfxWnd "run1"/,/^window: [^ ]/p' |
    grep -E '^window: +Edit ' | sed -E 's/^window: +Edit "([^"]*)".*/\1/' | sed -n '1p;7p' | tr '\n' ' ')
  read -r tau n <<<"$shown"
  want_tau=$(design_value "$home/Data/run1.fcs" "$k" FitDiffusionTime1)
  want_n=$(design_value "$home/Data/run1.fcs" "$k" FitNumberParticles)
  [ "$k" = 2 ] && want_n=$(awk -v n="$want_n" 'BEGIN { printf "%.4f", 1 + 1 / n }')
  awk -v a="$tau" -v b="$want_tau" -v c="$n" -v d="$want_n" \
    'BEGIN { exit !(a != "" && c != "" && (a - b) ^ 2 <= 0.06 ^ 2 && (c - d) ^ 2 <= 0.0015 ^ 2) }' ||
    fail "the fit parameters of $name show $tau µs and $n, its design fit $want_tau µs and $want_n"
done
# saved_values <file.fcs> <block>: each correlation's number of particles of
# that block of the first cell, one a line.
saved_values() {
  tr -d '\r' <"$1" | awk -v block="$2" '$1 == "BEGIN" && $2 ~ /^Correlation[0-9]+$/ { c = 1 }
    $1 == "BEGIN" && $2 == block { b = c } b && $1 == "FitNumberParticles" { print $3; b = c = 0 }' | head -3
}
# Each saved table is clean text: no stray byte, one encoding (UTF-8, its
# "µ" as the program's texts have it), and its N the one the file's fits
# give, to the digits the table shows.
for table in "$work/$table1" "$work/run3.txt" "$work/run4.txt"; do
  [ -s "$table" ] || fail "no table $table"
  LC_ALL=C grep -qaP '\x00' "$table" && fail "$(basename "$table") holds a NUL byte"
  iconv -f UTF-8 -t UTF-8 "$table" >/dev/null 2>&1 || fail "$(basename "$table") is not all UTF-8: $(grep -an $'\xb5' "$table")"
  grep -q 'µs' "$table" || fail "$(basename "$table") has no \"µs\" heading"
done
# The auto-correlations' rows show the fitted N; the cross-correlation's
# the particles both channels see, N1 N2 / N of the three fits.
read -r -a fitted <<<"$(saved_values "$home/Data/run1.fcs" FitParameters | tr '\n' ' ')"
[ "${#fitted[@]}" -eq 3 ] || fail "not the three fits in run1.fcs: ${fitted[*]}"
cross=$(awk -v a="${fitted[0]}" -v b="${fitted[1]}" -v c="${fitted[2]}" 'BEGIN { printf "%.4f", a * b / c }')
k=0
while IFS=$'\t' read -r channel shown; do
  want=$([ $k -lt 2 ] && echo "${fitted[$k]}" || echo "$cross")
  awk -v a="$shown" -v b="$want" 'BEGIN { d = a - b; exit !(a != "" && d * d <= 0.000001) }' ||
    fail "$channel: N $shown in the table, the saved fits give $want"
  k=$((k + 1))
done < <(results "$work/$table1" | cut -f1,4)
# The runs saved without "Auto Save", through "Save Data" and through the
# close question, open again with the tables they had.
between "run3 save dialog" "run4 close question" | grep '#32770 "Save"' >/dev/null || fail "\"Save Data\" showed no save dialog"
# The question is the display server's box: Yes, No and Cancel (its text is
# drawn, the document tests read it).
box=$(between "run4 close question" "run4 save dialog" | sed -n '/^window: #32770 "KQV 770"/,/^window: [^ ]/p' |
  sed -n 's/^window:   Button "\([^"]*\)".*/\1/p' | sort | tr '\n' ' ')
[ "$box" = "&No &Yes Cancel " ] || fail "\"Close\" did not ask to save run4 with Yes, No and Cancel: $box"
between "run4 save dialog" "run4 closed" | grep '#32770 "Save"' >/dev/null || fail "\"Yes\" showed no save dialog"
asked=$(between "run4 save dialog" "run4 closed" | grep '^asked:')
[ -z "$asked" ] || fail "saving asked again: $asked"
for run in run3 run4; do
  [ -s "$home/Data/$run.fcs" ] || fail "$run was not saved"
  cmp -s "$work/$run.txt" "$work/$run-reopened.txt" ||
    fail "$run opened again shows another table: $(diff "$work/$run.txt" "$work/$run-reopened.txt")"
done
# ---- Channel 2's pinhole after its adjustment (pinhole_checks) ----
# xyz <from> <to>: the X, Y and Z the dialog showed in the first window list
# after <from>; rates <from> <to>: the count-rate window's two rates there.
xyz() {
  between "$1" "$2" | sed -n '/#32770 "Pinhole Adjustment"/,/^window: [^ ]/p' |
    grep -E '^window:   Static "[0-9]+" 45 x 15' | sed -E 's/^window:   Static "([0-9]+)".*/\1/' | head -3 | tr '\n' ' '
}
rates() {
  between "$1" "$2" | sed -n '/#32770 "Count rate"/,/^window: [^ ]/p' | grep -E '^window:   Button "[0-9.]+" 332 x (90|91) ' |
    sed -E 's/^window:   Button "([0-9.]+)".*/\1/' | tr '\n' ' '
}
# The light channel 2's pinhole passes at X (Y and Z as adjusted), relative
# to where it was adjusted.
relative() {
  local want
  read -r -a want <<<"${spots[1]}"
  awk -v x="$1" -v p="$2" -v s="${want[0]}" 'BEGIN { printf "%.6f", exp(-((x - s) ^ 2 - (p - s) ^ 2) / 1250) }'
}
read -r -a before <<<"$(between "at count rate" "coarse from the peak" | sed -n '/#32770 "Pinhole Adjustment"/,/^window: [^ ]/p' |
  grep -E '^window:   Static "[0-9]+" 45 x 15' | sed -E 's/^window:   Static "([0-9]+)".*/\1/' | head -1)"
read -r -a peak_rates <<<"$shown_rates"
read -r -a coarse <<<"$(xyz "coarse ended" "rate after coarse")"
read -r -a coarse_rates <<<"$(rates "rate after coarse" "rate after coarse read")"
read -r -a moved <<<"$(xyz "moved aside" "cancelled")"
read -r -a cancelled <<<"$(xyz "cancelled" "rate after cancel")"
read -r -a cancel_rates <<<"$(rates "rate after cancel" "rate after cancel read")"
[ "${#before[@]}" -eq 1 ] && [ "${#coarse[@]}" -eq 3 ] && [ "${#moved[@]}" -eq 3 ] && [ "${#cancelled[@]}" -eq 3 ] ||
  fail "channel 2's positions were not shown: adjusted ${before[*]}, after coarse ${coarse[*]}, moved ${moved[*]}, cancelled ${cancelled[*]}"
[ "${#coarse_rates[@]}" -eq 2 ] && [ "${#cancel_rates[@]}" -eq 2 ] ||
  fail "the count-rate window showed no two rates after the coarse run (${coarse_rates[*]}) or the cancel (${cancel_rates[*]})"
# "X  coarse" from the peak ends on it: within the distance its positions'
# fit leaves (10 steps), the count rate back at the peak's (within 5 %; 11 %
# of it passed where the coarse scan's best position lost the peak).
read -r -a want2 <<<"${spots[1]}"
d=$((coarse[0] - want2[0]))
[ "${d#-}" -le 10 ] || fail "\"X  coarse\" from the peak (X ${before[0]}) ended at X ${coarse[0]}, the light is at ${want2[0]}"
# Both channels see the same molecules, so channel 2's rate over channel
# 1's leaves out the sample's own fluctuations.
ratio() { awk -v a="$1" -v b="$2" -v s="${3:-1}" 'BEGIN { printf "%.6f", s * a / b }'; }
peak_ratio=$(ratio "${peak_rates[1]}" "${peak_rates[0]}")
within "channel 2's count rate over channel 1's after \"X  coarse\"" "$(ratio "${coarse_rates[1]}" "${coarse_rates[0]}")" \
  "$peak_ratio" 0.05
# The spin's steps moved the drive aside, and a cancelled adjustment leaves
# it there, where the dialog says: the count rate is the one of that place,
# not of the place the cancelled run found.
[ "${moved[0]}" -eq $((coarse[0] - aside)) ] || fail "$aside steps of the X spin moved X from ${coarse[0]} to ${moved[0]}"
[ "${cancelled[*]}" = "${moved[*]}" ] || fail "the cancelled adjustment changed the dialog's X, Y, Z: ${moved[*]} to ${cancelled[*]}"
within "channel 2's count rate over channel 1's after the cancel" "$(ratio "${cancel_rates[1]}" "${cancel_rates[0]}")" \
  "$(ratio "$peak_ratio" 1 "$(relative "${cancelled[0]}" "${before[0]}")")" 0.04
# Steps of the X spin by hand are no adjustment: "Last Adjustment" keeps the
# date of the adjustment run before them.
date_at() { between "$1" "$2" | grep -oE 'Static "[0-9]+/[0-9]+/[0-9]{4} [0-9:]+ [AP]M"' | head -1; }
run_date=$(date_at "coarse ended" "moved aside")
aside_date=$(date_at "moved aside" "cancelled")
[ -n "$run_date" ] && [ "$run_date" = "$aside_date" ] ||
  fail "the X spin's steps by hand dated the adjustment: ${run_date:-none} after the run, ${aside_date:-none} after the steps"
# "Last Adjustment" stays empty until every adjustable channel is adjusted.
between "at channel 1" "at count rate" | grep -E 'Static "[^"]*[0-9]{4} [0-9:]+ [AP]M"' >/dev/null &&
  fail "the beam path counted as adjusted before channel 2 was: $(between "at channel 1" "at count rate" |
    grep -E 'Static "[^"]*[0-9]{4} [0-9:]+ [AP]M"' | head -1)"
# The light path as the dialog draws it: the splitter, and each channel's
# filter and detector in its own row (their colours), no black bars.
/usr/bin/python3 - "$work/pinhole.ppm" <<'PY' || fail "the pinhole adjustment does not draw its light path"
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
rgb = parts[4][: w * h * 3]
def rows(colour):
    found = set()
    for y in range(h // 3):
        for x in range(w // 3):
            if tuple(rgb[(y * w + x) * 3 : (y * w + x) * 3 + 3]) == colour:
                found.add(y)
    # runs of rows
    runs, last = 0, -2
    for y in sorted(found):
        if y != last + 1:
            runs += 1
        last = y
    return runs, len(found)
beam, filt, det, plate = (0, 160, 0), (230, 180, 0), (40, 40, 120), (90, 90, 90)
checks = {"beam": rows(beam)[1] > 0, "plate": rows(plate)[1] > 0, "two filters": rows(filt)[0] == 2,
          "two detectors": rows(det)[0] == 2}
black = sum(1 for i in range(0, len(rgb) // 3, 1) if rgb[i * 3 : i * 3 + 3] == b"\0\0\0")
print(checks, "black pixels", black)
sys.exit(0 if all(checks.values()) else 1)
PY
# Each run's fit against an independent fit of its saved curve: the one
# species model with the structure parameter held as the method holds it,
# over the points and with the weights the method's fit takes (the curve's
# values), by scipy's curve_fit; the program's diffusion time within 4 % of
# it (the triplet may fit a few per cent of the first points' noise) and
# within 10 % of the simulated 100 us (the 10 s run's multiple-tau curve
# comes out some 4 % short, and its own error is about 1.6 %); its N within
# 2 % of it: the triplet, its time held, does not take the diffusion's place
# (a free triplet time once did, N 8 % above the fit without it).
/usr/bin/python3 - "$home/Data/run1.fcs" "$home/Data/run2.fcs" <<'PY' || fail "a fit did not end at the minimum of its curve"
import re, sys
import numpy as np
from scipy.optimize import curve_fit
ok = True
for path in sys.argv[1:]:
    lines = open(path, "rb").read().decode("latin-1").replace("\r", "").split("\n")
    i = 0
    while i < len(lines):
        m = re.match(r"\t*BEGIN Correlation(\d+) ", lines[i])
        if not m:
            i += 1
            continue
        curve, fit, j = [], {}, i + 1
        while not re.match(r"\t*BEGIN FitParameters", lines[j]):
            mm = re.match(r"\t*CorrelationArray = (\d+) 2", lines[j])
            if mm:
                curve = [tuple(map(float, lines[j + 1 + k].split()[:2])) for k in range(int(mm.group(1)))]
                j += int(mm.group(1))
            j += 1
        while not re.match(r"\t*END", lines[j]):
            mm = re.match(r"\t*(\w+) = ([-0-9.eE+]+)", lines[j])
            if mm:
                fit[mm.group(1)] = float(mm.group(2))
            j += 1
        i = j
        c = np.array(curve)
        x, y = c[int(fit["SkipStart"]) : int(fit["SkipEnd"]) + 1, 0], c[int(fit["SkipStart"]) : int(fit["SkipEnd"]) + 1, 1]
        x = x * 10.0  # the file's lags are in tens of microseconds
        s = fit["FitStructureParam"]
        def model(t, n, td):
            return 1 + 1 / (n * (1 + t / td) * np.sqrt(1 + t / (s * s * td)))
        (n, td), _ = curve_fit(model, x, y, p0=[1 / (y[0] - 1), 50.0], sigma=np.sqrt(np.abs(y)),
                               bounds=([1e-3, 1e-3], [2000, 1e7]))
        got, number = fit["FitDiffusionTime1"], fit["FitNumberParticles"]
        good = abs(got - td) <= 0.04 * td and abs(got - 100) <= 10 and abs(number - n) <= 0.02 * n
        print(f"{path.split('/')[-1]} correlation {m.group(1)}: program {got} us, N {number}; scipy {td:.2f} us, N {n:.3f}",
              "" if good else "<- not at the minimum")
        ok = ok and good
sys.exit(0 if ok else 1)
PY
# The triplet fraction of each row of the measured table, which a sample
# without a triplet state cannot show, stays under 10 % (of 0 to 100).
triplets=$(awk -F'\t' 'NR == 2 { for (i = 1; i <= NF; ++i) if ($i ~ /^Triplet Fraction/) t = i }
  NR > 2 && NF > 1 { print $t }' "$work/measured.table" | tr '\n' ' ')
read -r -a fractions <<<"$triplets"
[ "${#fractions[@]}" -eq 3 ] || fail "no triplet fraction in the table's three rows: $triplets"
for t in "${fractions[@]}"; do
  awk -v t="$t" 'BEGIN { exit !(t != "" && t >= 0 && t <= 10) }' || fail "a triplet fraction of $t % on a sample without one: $triplets"
done
if [ -n "${3:-}" ]; then
  for shot in fcs_carrier_position fcs_pinhole_adjustment fcs_measuring; do
    [ -s "$screens/$shot.png" ] || fail "no screenshot $shot"
  done
fi
echo "fcs measurement: passed"
