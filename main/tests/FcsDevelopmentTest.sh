#!/usr/bin/env bash
# "Method Development" measured and saved as a user does it, on an X server
# with the pointer's clicks and the keyboard, in a program folder of the
# simulated instrument's installation: "FCS Control...", its "FCS light
# path", the installation's method chosen in "Methods...", "Method
# Development" and its "Start"; the beam path it asks to adjust is
# adjusted in "Pinhole Adjustment" (each channel's "X  fine", "Y  fine",
# "Z  coarse"), the carrier it asks for next is chosen and oriented in
# "Carrier Position"; the times typed on "Analysis Procedure" (5 s, two
# repeats), "Start" again opens the measuring window "Method
# Development1". Once the run has ended its table shows every correlation's
# average beside the repeats; in "Fit" the second repeat's cross-correlation
# is chosen in the table, 200 typed over its diffusion time changes no result
# until "Preview" fits that row and "Apply" takes the fit into that row
# alone, as the saved file opened again shows. "Save Data" then shows the save
# dialog: its OK without a task is refused in a box that asks for one, and with the task
# typed writes the file in the program folder's Data and names it in the
# window's title; Method Optimization, where the run was started, stays
# above the FCS panels. A second run, after "Options..." turned on saving
# its raw data into the Data folder, goes into that same window, now
# "Method Development2", and both runs are saved by "Yes" to the question
# "Close" asks, through the same dialog. "Evaluate"'s open dialog, worked
# on the screen, opens both files at once (their names typed in quotes) in
# two windows; then the first file with the raw file: the raw data options
# come up in front of the document windows, and their OK opens the raw
# file's window, which shows the run's count rate once its job has
# correlated the file (its "Stop" gone). Every box and dialog is worked
# on the screen. With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "fcs development" "$@"
development="Method Optimization - Autocorrelation Ch1/Ch2"
pinhole="Pinhole Adjustment"
# run <n>: a start of the method, the window measured into waited for
# until it stays still (the run and its fits have ended).
run() {
  printf '%s\n' "click \"Start\" \"$development\"" "waitopen \"Method Development$1 *\"" \
    "waitsteady \"Method Development$1 *\" 3000 240"
}
# saved <task>: the save dialog shown, the task typed, OK: the file written.
saved() {
  printf '%s\n' 'waitopen "Save" 1' "edit \"Save\" \"$1\"" 'click "&OK" "Save"' 'waitclosed "Save" top' \
    "waitfile $home/Data/$1.fcs"
}
winwork=${work//\//\\}
live="Method Development1 *"
# table <name> [window]: the window's table (the live one's unless named)
# saved as <name>.txt in the work folder.
table() {
  printf '%s\n' "press \"Save Table\" \"${2:-$live}\"" 'waitopen "Save As" 1' "edit \"Save As\" \"$winwork\\$1.txt\"" \
    'press "&Save"' 'waitclosed "Save As" top' "waitfile $work/$1.txt"
}
# The run of two repeats, its table saved while the window is live; in
# "Fit" the second repeat's cross-correlation chosen (the table's sixth
# row), 200 typed over its first diffusion time; "Preview" fits it and
# "Apply" takes the fit; the table saved after each step.
fit_steps() {
  printf '%s\n' 'log live' windows
  table live
  printf '%s\n' "click \"Fit\" \"$live\"" "waitsteady \"$live\" 1000" "clickat \"$live\" 300 694" \
    "waitsteady \"$live\" 1000" 'log chosen' windows "clickfield \"$live\" 1" 'key End' 'key Home shift' 'type "200"' 'key Tab' \
    "waitsteady \"$live\" 1000" 'log typed' windows
  table typed
  printf '%s\n' "click \"#1427\" \"$live\"" 'wait 3000' "waitsteady \"$live\" 2000 60" 'log previewed' windows \
    "click \"#1429\" \"$live\"" "waitsteady \"$live\" 1000" 'log applied' windows
  table applied
  printf '%s\n' "click \"Correlation\" \"$live\"" "waitsteady \"$live\" 1000"
}
cat >"$work/develop.op" <<OP
$(fcs_method_steps)
press "Method Development" "FCS Control"
waitopen "$development"
waitsteady "$development" 500
grab "$development" $work/development.ppm
click "Start" "$development"
box "The beam path is not adjusted" "OK"
waitopen "$pinhole"
waitdrawn "$pinhole" 3
$(fcs_adjust_steps)
click "Ch2" "$pinhole"
$(fcs_adjust_steps)
press "Close" "$pinhole"
waitclosed "$pinhole" top
click "Start" "$development"
box "No sample carrier" "OK"
waitopen "Carrier Position"
choose "Carrier Position" "Chamber slide 8"
waitsteady "Carrier Position" 1000
press "Orien- tation"
wait 500
clickat "Carrier Position" 119 118
press "Orien- tation"
waitopen "A - 1"
press "Close" "Carrier Position"
waitclosed "Carrier Position" top
click "Analysis Procedure" "$development"
waitsteady "$development" 500
clickfield "$development" 2
key End
key Home shift
type "5"
key Tab
clickfield "$development" 3
key End
key Home shift
type "2"
key Tab
log repeats typed
windows
$(run 1)
$(fit_steps)
press "Save Data" "Method Development1 *"
waitopen "Save" 1
click "&OK" "Save"
waitopen "KQV 770" 1
log refused
windows
click "OK" "KQV 770"
waitclosed "KQV 770" top
$(saved dev1)
waitopen "C:\\Data\\dev1.fcs"
log saved
windows
move "C:\\Data\\dev1.fcs" 660 0
press "Options..." "FCS Control"
waitopen "Settings"
clickat "Settings" 121 21
wait 500
click "Save raw data during measurement" "Settings"
clickfield "Settings" 2
key End
key Home shift
type "C:\\\\Data"
key Tab
clickfield "Settings" 3
key End
key Home shift
type "1"
key Tab
log raw settings
windows
click "OK" "Settings"
waitclosed "Settings"
$(run 2)
log second run
windows
press "Close" "Method Development2 *"
waitopen "&Yes"
click "&Yes"
$(saved dev2)
waitclosed "Method Development2 *" top
waitclosed "C:\\Data\\dev2.fcs" top
log closed
windows
press "Evaluate"
waitopen "Evaluate" 1
clickfield "Evaluate"
type "C:\\\\Data\n"
wait 500
type "\"dev1.fcs\" \"dev2.fcs\"\n"
waitopen "C:\\Data\\dev1.fcs" 1
waitopen "C:\\Data\\dev2.fcs" 1
waitdrawn "C:\\Data\\dev1.fcs" 8
waitdrawn "C:\\Data\\dev2.fcs" 8
log evaluated
windows
OP
for task in dev1 dev2; do
  table "$task-reopened" "C:\\Data\\$task.fcs"
  printf '%s\n' "waitsteady \"C:\\Data\\$task.fcs\" 1000" "grab \"C:\\Data\\$task.fcs\" $work/$task.ppm" \
    "screenshot $screens/fcs_development_$task.png" "press \"Close\" \"C:\\Data\\$task.fcs\"" \
    "waitclosed \"C:\\Data\\$task.fcs\" top"
done >>"$work/develop.op"
# A raw file opened together with an FCS file: its options come up in front,
# OK opens its window, whose table is the run's.
raw="C:\\Data\\FcsRaw.001"
cat >>"$work/develop.op" <<OP
press "Evaluate"
waitopen "Evaluate" 1
clickfield "Evaluate"
type "C:\\\\Data\n"
wait 500
type "\"dev1.fcs\" \"FcsRaw.001\"\n"
waitopen "$raw"
waitshown "$raw"
log raw options
windows
click "OK" "$raw"
waitclosed "$raw" top
waitopen "Raw Data File $raw"
waitdrawn "Raw Data File $raw" 8
waitdisabled "Stop" "Raw Data File $raw" 120
log raw opened
windows
$(table raw "Raw Data File $raw")
press "Close" "Raw Data File $raw"
waitclosed "Raw Data File $raw" top
press "Close" "C:\\Data\\dev1.fcs"
waitclosed "C:\\Data\\dev1.fcs" top
OP
printf '%s\n' "press \"Close\" \"$development\"" "waitclosed \"$development\"" 'log operator done' 'press "Exit"' \
  >>"$work/develop.op"
cd "$work" || fail "no work folder"
YREL_SIMULATED_UNPACED=1 play develop 600 FCS
between() { sed -n "/^$1\$/,/^$2\$/p" "$log"; }
# OK without a task: a box over the save dialog, which stays open (the box
# asks for the task: one line, where a refused file name took two), and no
# file without a name.
between refused saved | grep -E '^window: [^ ]' | head -2 | tr '\n' ' ' |
  grep -E '#32770 "KQV 770" [0-9]+ x 120 ' | grep -F '#32770 "Save"' >/dev/null ||
  fail "the save without a task was not asked for in a box over the dialog"
[ -e "$home/Data/.fcs" ] && fail "a file without a name was written"
between saved closed | grep -F 'AfxWnd "C:\Data\dev1.fcs"' >/dev/null || fail "the saved window is not titled by its file"
# After the save the window the run was started in lies above the panels,
# its Start uncovered.
order=$(between saved closed | grep -E '^window: [^ ]' | grep -E '"(Method Optimization - [^"]*|FCS|FCS Control)"' |
  sed 's/^window: [^"]*//; s/" .*/"/' | tr '\n' ' ')
[[ $order == '"Method Optimization - '* ]] || fail "the FCS panels cover Method Optimization after the save: $order"
# Beside each usable channel's diameter slider the pinhole picture of the
# program's resources, exactly as stored: channel 2's under channel 1's.
python3 - "$work/development.ppm" "$(dirname "$0")/../../fcs/methodui/res/Pinhole.bmp" <<'PY' ||
import struct, sys
def ppm(path):
    data = open(path, 'rb').read()
    fields = data.split(maxsplit=4)
    w, h = int(fields[1]), int(fields[2])
    rgb = fields[4][-w * h * 3:]
    return w, h, [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
def bmp(path):
    data = open(path, 'rb').read()
    start, = struct.unpack_from('<I', data, 10)
    w, h = struct.unpack_from('<ii', data, 18)
    stride = (w * 3 + 3) // 4 * 4
    rows = [data[start + (h - 1 - y) * stride:][:w * 3] for y in range(h)]
    return w, h, [(r[x * 3 + 2], r[x * 3 + 1], r[x * 3]) for r in rows for x in range(w)]
W, H, shown = ppm(sys.argv[1])
w, h, pinhole = bmp(sys.argv[2])
found = [(x, y) for y in range(H - h + 1) for x in range(W - w + 1)
         if shown[y * W + x] == pinhole[0]
         and all(shown[(y + j) * W + x:(y + j) * W + x + w] == pinhole[j * w:(j + 1) * w] for j in range(h))]
sys.exit(0 if len(found) == 2 and found[0][0] == found[1][0] and found[1][1] > found[0][1] + h else
         f"pinhole pictures found at {found}, not one per channel, one under the other")
PY
  fail "the pinhole diameter frame does not show each channel's pinhole picture"
# ---- The run of two repeats: its averages live, a value typed over a fit,
# Preview and Apply on the row chosen ----
# rows <table>: the table's rows; cell <table> <row> <heading>: a cell.
rows() { tr -d '\r\000' <"$1" | awk -F'\t' 'NR > 2 && NF > 1'; }
cell() {
  tr -d '\r\000' <"$1" | awk -F'\t' -v row="$2" -v want="$3" '
    NR == 2 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/ +/, " ", h); if (index(h, want) == 1 && !c) c = i } }
    NR == row + 2 && NF > 1 { print $c }'
}
# form <mark> <to>: the fit form's first diffusion time, its N (a
# cross-correlation's G(0)) and its chi square in the window list after <mark>.
form() {
  between "$1" "$2" | awk -v w="window: AfxWnd \"$live\"" 'index($0, w) == 1 { on = 1; next } /^window: [^ ]/ { on = 0 } on' |
    grep -E '^window: +Edit ' | sed -E 's/^window: +Edit "([^"]*)".*/\1/' | sed -n '1p;7p;11p' | tr '\n' ' '
}
[ "$(rows "$work/live.txt" | wc -l)" -eq 9 ] && [ "$(rows "$work/live.txt" | grep -c Average)" -eq 3 ] ||
  fail "the live window of two repeats does not show each correlation's average: $(rows "$work/live.txt" | cut -f1-8)"
cross=$(cell "$work/live.txt" 6 Channel)
[[ $cross == Cross* ]] && [ "$(cell "$work/live.txt" 3 Channel)" = "$cross" ] ||
  fail "the sixth row is not the second repeat's cross-correlation: $(rows "$work/live.txt" | cut -f1-8)"
read -r typed _ <<<"$(form typed previewed)"
[ "$typed" = 200 ] || fail "the fit form did not take the 200 typed: $typed"
cmp -s "$work/live.txt" "$work/typed.txt" ||
  fail "a value typed over the fit changed the table before a fit: $(diff "$work/live.txt" "$work/typed.txt")"
# Preview fits the chosen row: the form shows its fit again (the chi square
# it had when chosen), the table that fit once applied, every other row as
# it was.
read -r _ _ chi <<<"$(form chosen typed)"
read -r tau g0 chi2 <<<"$(form previewed applied)"
chosen=$(cell "$work/applied.txt" 6 "Diffusion Time 1")
awk -v a="$tau" -v b="$chosen" 'BEGIN { exit !(a != "" && a != 200 && (a - b) ^ 2 <= 0.25 && b > 50 && b < 150) }' &&
  [ -n "$chi" ] && [ "$chi2" = "$chi" ] && [ "$g0" = "$(cell "$work/applied.txt" 6 Correlation)" ] ||
  fail "Preview and Apply: the form shows $tau µs, G(0) $g0 and chi² $chi2, the chosen row $chosen µs, $(cell "$work/applied.txt" 6 Correlation) and chi² $chi"
[ "$(rows "$work/applied.txt" | sed 6d)" = "$(rows "$work/live.txt" | sed 6d)" ] ||
  fail "Apply changed a row the user did not choose: $(diff <(rows "$work/live.txt") <(rows "$work/applied.txt"))"
# The saved file says what the screen said.
cmp -s "$work/applied.txt" "$work/dev1-reopened.txt" ||
  fail "dev1.fcs opened again shows another table: $(diff "$work/applied.txt" "$work/dev1-reopened.txt")"
# The second run went into the saved window where the user had moved it,
# and dev2.fcs holds both runs: the first as dev1.fcs holds it, then the
# second's nine rows.
second=$(between "second run" closed | grep -E '^window: AfxWnd "(Method Development|C:)')
[[ $second == 'window: AfxWnd "Method Development2 *" '*' at 660,0' ]] ||
  fail "the second run did not go into the saved first window: $second"
[ "$(rows "$work/dev2-reopened.txt" | wc -l)" -eq 18 ] &&
  [ "$(rows "$work/dev2-reopened.txt" | head -9)" = "$(rows "$work/applied.txt")" ] ||
  fail "dev2.fcs does not hold the first run and then the second: $(rows "$work/dev2-reopened.txt" | cut -f1-8)"
# The raw data options of a raw file opened with another file are the
# window in front, above every document window; the raw file's window then
# shows what the run measured: its count rate that of the run's last repeat
# on channel 1 (the raw data of one file, written over by each repeat).
first=$(between "raw options" "raw opened" | grep -E '^window: [^ ]' | head -1)
[[ $first == 'window: #32770 "C:\Data\FcsRaw.001"'* ]] || fail "the raw data options are not in front: $first"
[ -s "$home/Data/FcsRaw.001" ] || fail "the run with raw data saving on wrote no raw file"
awk -v a="$(cell "$work/raw.txt" 1 "Count Rate")" -v b="$(cell "$work/dev2-reopened.txt" 13 "Count Rate")" \
  'BEGIN { exit !(a != "" && b != "" && (a - b) ^ 2 <= (0.01 * b) ^ 2) }' ||
  fail "the raw file's window shows $(cell "$work/raw.txt" 1 "Count Rate") kHz, the run measured $(cell "$work/dev2-reopened.txt" 13 "Count Rate") kHz"
for task in dev1 dev2; do
  [ -s "$home/Data/$task.fcs" ] || fail "$task.fcs was not saved"
  sed -n '/^evaluated$/,$p' "$log" | grep -F "AfxWnd \"C:\\Data\\$task.fcs\"" >/dev/null ||
    fail "Evaluate's dialog did not open $task.fcs"
done
echo "fcs development: passed"
