#!/usr/bin/env bash
# Macros and printing as a user works them on a desktop, with real clicks
# and keys, in a program folder of its own on the simulated instrument:
# - a macro of three lines typed with Return into a new module of a new
#   project, saved, is listed in the Macros dialog and run from there: it
#   scans a frame, which the window shows pixel for pixel and which holds
#   the simulated specimen;
# - the dialog's run-from-file button runs the project the program folder
#   ships in "Macros\";
# - a macro looping 300,000,000 times is stopped by a click on "Stop" in the
#   stop window, drawn on the screen while the macro runs (a user outside
#   the program clicks it), and once more by Ctrl+Break: each ends within a
#   second, its last line (a scan) never runs, and the program scans on;
#   two macros run after the Break (Ctrl let go before the Pause key) each
#   run their 2 s to the end;
# - the project is saved through the Save As dialog shown, typed into with
#   the program's path; Delete takes the character after the caret;
# - a click on the main window's "Single" while a macro loops is dropped,
#   and the stop window stays above the main window;
# - an InputBox is typed into on the screen (the stop window stays hidden
#   while the macro waits in it), and a macro edited in the
#   editor and not saved runs as shown: Debug.Print shows its result in the
#   editor's Immediate pane;
# - a macro with a syntax error run from the Macros dialog is reported in
#   the host's error box with its module and line, on the screen; renamed
#   in the editor and not saved, Run of its old name says it is not there;
# - Exit asks about a new project typed into (Yes / No; Escape does not
#   answer); Cancel in the Save As that Yes shows keeps the program running;
#   a second Exit saves it through the Save As, asks about the project
#   changed in the editor (Yes saves it) and about the unsaved image (No),
#   all on the screen; a second run opens both through the shown Open
#   dialog with what the editor showed; the Open dialog stays above the
#   main window clicked beside it;
# - the frame copied onto the print sheet is printed through the shown
#   print set-up (landscape) and print dialogs (the PDF file typed in, two
#   copies): the PDF has two landscape A4 pages, and its first page,
#   rendered, shows the frame.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "macros and printing" "$@"
headless && { echo "macros and printing: a desktop test"; exit 1; }

save=$(save_image_steps)
image() { echo "Unnamed$1 * - Darvo, Palette : No Palette "; }
editor="Visual Basic Editor - Vobrin"
# The detector of "Ch1" at 200 V and the amplifier's offset at 0 (a grey
# level a photon), the default recording's 488 nm line at 10 %, 683 of 4095
# of the AOTF's range.
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
# Backslashes of the typed texts: the operator's "type" takes "\\" for one.
pdf='C:\\Data\\Sheet.pdf'
previewPdf='C:\\Data\\Preview.pdf'
cat >"$work/macros.op" <<OPS
$(login_steps)
press "Detectors..."
waitopen "Detectors"
edit "Detectors" "200"
edit "Detectors" "0" 2
wait 300
press "Close" "Detectors"
waitclosed "Detectors"
$(macro_module_steps 'Sub ScanFrame()\nKqv7.StartScanX\nEnd Sub')
key Up
key End
key Left
key Delete
click "Save" "$editor"
waitopen "Save As"
log at save as
windows
edit "Save As" "C:\Data\Macros.qvb"
press "&Save" "Save As"
waitclosed "Save As" top
wait 500
log at saved
windows
click "Run" "Macros"
waitopen "$(image 1)"
waitdrawn "$(image 1)" 16
waitsteady "$(image 1)" 1000
grab "$(image 1)" $work/scanned.ppm
click "Copy" "$(image 1)"
wait 300
click "Prev" "$(image 1)"
waitdrawn "$(image 1)" 16
log at preview
windows
grab "$(image 1)" $work/preview.ppm
click "Print" "$(image 1)"
waitopen "Print"
clickfield "Print" 1
key A ctrl
type "$previewPdf"
click "OK" "Print"
waitclosed "Print" top
click "xy" "$(image 1)"
wait 300
$save
waitclosed "$(image 1)"
click "Single Scan Macro" "Macros"
waitopen "$(image 2)"
waitdrawn "$(image 2)" 16
choose "Macros" "$(cd "$build/bin" && pwd)/Macros/SingleScan.qvb"
wait 300
log at run from file
windows
choose "Macros" "C:\Data\Macros.qvb"
choose "Macros" "Module1.ScanFrame"
click "Edit" "Macros"
wait 300
log at editing
windows
click "Insert Module" "$editor"
clickat "$editor" 300 100
type "Sub LongLoop()\nDim i As Long, n As Long\nFor i = 1 To 300000000\nn = n + 1\nNext\nKqv7.StartScan\nEnd Sub"
click "Save" "$editor"
wait 500
choose "Macros" "Module2.LongLoop"
where "Single" "KQV 770"
click "Run" "Macros"
log at stopped
wait 1500
log at after the stop
windows
choose "Macros" "Module2.LongLoop"
click "Run" "Macros"
log at broken
wait 1500
log at after the break
windows
click "Insert Module" "$editor"
clickat "$editor" 300 100
type "Sub WaitOne()\nDim t As Single\nt = Timer\nDo Until Timer >= t + 2\nDoEvents\nLoop\nDebug.Print \"one waited\"; Int(Timer - t)\nEnd Sub\nSub WaitTwo()\nDim t As Single\nt = Timer\nDo Until Timer >= t + 2\nLoop\nDebug.Print \"two waited\"; Int(Timer - t)\nEnd Sub"
click "Save" "$editor"
wait 500
choose "Macros" "Module3.WaitOne"
click "Run" "Macros"
wait 3000
choose "Macros" "Module3.WaitTwo"
click "Run" "Macros"
wait 3000
log at waited
windows
answer 7
click "Single" "KQV 770"
waitopen "$(image 3)"
waitdrawn "$(image 3)" 16
click "Insert Module" "$editor"
clickat "$editor" 300 100
type "Sub Ask()\nv = InputBox(\"Zoom?\", \"Ask\", \"1\")\nDebug.Print \"old\"\nEnd Sub"
click "Save" "$editor"
wait 500
clickat "$editor" 300 100
key A ctrl
type "Sub Ask()\nv = InputBox(\"Zoom?\", \"Ask\", \"1\")\nDebug.Print v * 2\nEnd Sub"
choose "Macros" "Module4.Ask"
click "Run" "Macros"
waitopen "Ask"
wait 1500
log at input box
windows
clickfield "Ask" 1
key A ctrl
type "2.5"
click "OK" "Ask"
waitclosed "Ask" top
wait 300
log at printed
windows
click "Insert Module" "$editor"
clickat "$editor" 300 100
type "Sub Broken()\nDebug.Print (\nEnd Sub"
click "Save" "$editor"
wait 500
choose "Macros" "Module5.Broken"
click "Run" "Macros"
waitopen "Vobrin"
wait 300
log at error box
windows
grab "Vobrin" $work/error_box.ppm
screenshot ${screens:-$work}/error_box.png
click "OK" "Vobrin"
waitclosed "Vobrin"
clickat "$editor" 300 100
key A ctrl
type "Sub Broken9()\nDebug.Print 7\nEnd Sub"
choose "Macros" "Module5.Broken"
click "Run" "Macros"
waitopen "Vobrin"
wait 300
log at missing macro
windows
click "OK" "Vobrin"
waitclosed "Vobrin"
clickat "$editor" 300 100
key A ctrl
type "Sub Broken()\nDebug.Print 7\nEnd Sub"
menu "KQV 770" "File" "Print..."
waitopen "Print - Darvo"
click "Paste" "Print - Darvo"
wait 300
click "Setup" "Print - Darvo"
waitopen "Print Setup"
click "L&andscape" "Print Setup"
log at print setup
windows
screenshot ${screens:-$work}/print_setup.png
click "OK" "Print Setup"
waitclosed "Print Setup"
click "Print" "Print - Darvo"
waitopen "Print"
clickfield "Print" 1
key A ctrl
type "$pdf"
clickfield "Print" 4
key End
key Back
type "2"
log at print
windows
screenshot ${screens:-$work}/print.png
click "OK" "Print"
waitclosed "Print" top
wait 500
move "Print - Darvo" 900 300
click "New Project" "Macros"
wait 300
click "Insert Module" "$editor"
clickat "$editor" 300 100
type "Sub Hello()\nMsgBox \"hi\"\nEnd Sub"
move "Print - Darvo" 1300 400
click "Exit" "KQV 770"
waitopen "Vobrin"
log at new project question
windows
key Escape
wait 500
log at after escape
windows
click "&Yes" "Vobrin"
waitopen "Save As"
log at new project save as
windows
click "Cancel" "Save As"
waitclosed "Save As" top
wait 1000
log at exit cancelled
windows
click "Exit" "KQV 770"
waitopen "Vobrin"
click "&Yes" "Vobrin"
waitopen "Save As"
edit "Save As" "C:\Data\Hello.qvb"
log operator done
press "&Save" "Save As"
waitclosed "Save As" top
waitopen "Vobrin"
log at exit question
windows
click "&Yes" "Vobrin"
box "Save changes in" "No"
OPS
# The user outside the program: when the stop window shows, clicks its
# line of text, then the main window's "Single" (where the operator found
# it before the macro started), then "Stop" (the middle of the button, at
# 8,4 of the window's 82 x 36 dialog units, 65 x 20 large); presses
# Ctrl+Break when it shows again.
shipped=$(cksum <"$build/bin/Macros/SingleScan.qvb")
(
  single=
  until single=$(grep -o '^where: "Single" [0-9]*,[0-9]*' "$work/macros.log" 2>/dev/null | grep -o '[0-9]*,[0-9]*$'); do
    kill -0 $$ 2>/dev/null || exit 1
    sleep 0.1
  done
  echo "Single at $single"
  "$build/bin/yrel_window_click" "Stop Macros" 0.5 0.86 150 "$work/stop_shown.ppm" stay &&
    "$build/bin/yrel_window_click" "KQV 770" "@${single%,*}" "@${single#*,}" 10 "$work/main_window.ppm" stay &&
    "$build/bin/yrel_window_click" "Stop Macros" 0.494 0.389 60 "$work/stop_window.ppm" &&
    "$build/bin/yrel_window_click" "Stop Macros" 0.494 0.389 60 "$work/stop_window_again.ppm" ctrl-first-break
) >"$work/user.out" 2>&1 &
user=$!
play macros 280
wait "$user"
userRc=$?

# A section of the log, its line ends as the log has them (an edit's text
# keeps its carriage returns); shows reads the whole section (grep -q would
# stop early and fail the pipeline by sed's broken pipe).
section() { sed -n "/^at $1\$/,/^at /p" "$log" | tr -d '\r'; }
shows() { section "$1" | grep -c -- "$2" >/dev/null; }
# The typed macro, saved, is the Macros dialog's macro.
shows saved "Edit \"Sub ScanFrame()" || fail "the editor does not show the typed lines"
section saved | grep -A2 "Edit \"Sub ScanFrame()" | grep -c "^Kqv7.StartScan$" >/dev/null ||
  fail "the typed lines are not lines of their own: $(section saved | grep -A3 'Edit "Sub ScanFrame')"
shows saved 'ComboBox "Module1.ScanFrame"' || fail "the saved macro is not in the Macros dialog"
[ -s "$home/Data/Macros.qvb" ] || fail "the project was not saved"

# The project was saved through the Save As dialog shown, which started in
# the program folder's Data with the project's name, took the program's
# path and left no failure on the editor's line; Delete took the character
# after the caret and typed nothing.
shows "save as" 'ComboBox "C:\\Data"' && shows "save as" 'Edit "C:\\Data\\Kqv[0-9]*\.qvb"' ||
  fail "the Save As dialog did not start in C:\\Data with the project's name: $(section 'save as' | grep 'Edit\|ComboBox')"
shows saved "The project was not saved" && fail "the editor says a successful save failed"
grep -q "could not be saved" "$work/macros.out" && fail "the project could not be saved: $(grep 'could not' "$work/macros.out")"

# Its frame: shown in the window pixel for pixel, and the specimen as the
# detector saw it.
mapfile -t frames < <(find "$home/Data" -name '*.kqv' -printf '%T@ %p\n' | sort -n | cut -d' ' -f2-)
[ "${#frames[@]}" -eq 1 ] || fail "not one frame saved: $(find "$home/Data" -name '*.kqv')"
shown=$("$build/bin/yrel_shown_frame" "$work/scanned.ppm" "${frames[0]}" 0,255,115) ||
  fail "the macro's image window does not show its frame: $shown"
truth=$("$build/bin/yrel_specimen_frame" "${frames[0]}" 1 488 "$power" 200) ||
  fail "the macro's frame is not the specimen: $truth"

# The shipped project ran from the program folder's "Macros" folder; the
# editor went back to the user's project with its macro's "Edit".
shows "run from file" "ComboBox \"[^\"]*/bin/Macros/SingleScan.qvb\"" &&
  shows "run from file" 'ComboBox "Scans.SingleScan"' ||
  fail "the run-from-file button did not load Macros/SingleScan.qvb: $(section 'run from file' | grep ComboBox)"
[ "$(cksum <"$build/bin/Macros/SingleScan.qvb")" = "$shipped" ] || fail "the shipped project was changed"
shows editing 'Edit "Sub ScanFrame()' || fail "Edit did not show the macro's module in the editor"

# The stop window was drawn, took the click and the key, and the macro
# ended each time within a second without reaching its scan.
[ "$userRc" -eq 0 ] || fail "the stop window did not work: $(cat "$work/user.out")"
gone=($(grep -o 'gone after [0-9]* ms' "$work/user.out" | grep -o '[0-9]*'))
[ "${#gone[@]}" -eq 2 ] || fail "the stop window did not go twice: $(cat "$work/user.out")"
for ms in "${gone[@]}"; do
  [ "$ms" -lt 1000 ] || fail "a stopped macro ran on for $ms ms: $(cat "$work/user.out")"
done
grep -q "^pressed Ctrl+Break" "$work/user.out" || fail "Ctrl+Break was not pressed: $(cat "$work/user.out")"
# The two macros run after the Break (its Ctrl let go first) each ran
# to its end: neither was stopped by a Break pressed before it began.
for which in one two; do
  shows waited "$which waited  *2" || fail "macro $which after the Break did not run its 2 s: $(section waited | grep -A3 'waited')"
done
# The click on "Single" made while the macro ran was dropped: nothing scanned
# after the stop, and the stop window stayed above the main window.
grep -q "^clicked at" "$work/user.out" || fail "the main window was not clicked: $(cat "$work/user.out")"
for at in "after the stop" "after the break"; do
  shows "$at" "$(image 3)" && fail "the stopped macro scanned ($at)"
done
# The window as the screen showed it: the button's face with its caption
# and the line below it.
looks=$("$build/bin/yrel_window_look" stop "$work/stop_window.ppm") || fail "the stop window was not drawn: $looks"

# While the macro waited in its InputBox the stop window stayed hidden.
shows "input box" '"Stop Macros"' && fail "the stop window shows while the macro waits in its InputBox"
# The InputBox was shown on the screen with its prompt and proposal, took
# the typed value, and the macro that ran was the text the editor showed
# (not the one saved): the Immediate pane shows twice the value.
shows "input box" 'Static "Zoom?"' && shows "input box" 'Edit "1"' ||
  fail "the InputBox did not show its prompt and proposal: $(section 'input box' | grep -A12 '"Ask"')"
# (The pane keeps the lines printed before, one a line.)
shows printed '^\(window:   Edit "\)\?old' && fail "the saved text ran, not the one the editor showed"
shows printed '^\(window:   Edit "\)\? *5 *$' || fail "Debug.Print did not show the typed value twice: $(section printed | grep -A2 'Edit')"

# The syntax error: the host's error box names the module and the line.
shows "error box" 'Static "Compile error in Module5, line 2:' ||
  fail "the error box does not name the module and line: $(section 'error box' | grep -A3 'Vobrin')"
read -r magic width height _ < <(head -c 32 "$work/error_box.ppm" | tr '\n' ' ')
[ "$magic" = P6 ] && [ "${width:-0}" -gt 100 ] && [ "${height:-0}" -gt 40 ] || fail "no grab of the error box"
ink=$("$build/bin/yrel_window_look" ink "$work/error_box.ppm") || fail "the error box shows no text: $ink"

# Renamed in the editor and not saved, the macro the list still offers is
# not run: the box says it is not there.
shows "missing macro" 'Static "Macro not exist!"' ||
  fail "Run of a macro the editor no longer has said nothing: $(section 'missing macro' | grep -A3 'Vobrin')"

# The print: the dialogs showed the printer and the choices, the PDF is
# where the dialog said, two landscape A4 pages, the frame on the first.
shows "print setup" 'ComboBox "PDF"' || fail "the print set-up dialog does not show the printer"
shows "print setup" 'Button "L&andscape" .* checked' || fail "landscape was not chosen"
shows print "Edit \"C:\\\\Data\\\\Sheet.pdf\"" || fail "the print dialog does not show the typed file"
shows print 'Edit "2"' || fail "the print dialog does not show two copies"
[ -s "$home/Data/Sheet.pdf" ] || fail "no PDF where the print dialog said: $(find "$home" -name '*.pdf')"
info=$(pdfinfo "$home/Data/Sheet.pdf" 2>&1) || fail "pdfinfo cannot read the PDF: $info"
grep -q "^Pages: *2$" <<<"$info" || fail "not two pages (two copies): $info"
grep -q "^Page size: *842 x 595 pts (A4)" <<<"$info" || fail "not landscape A4: $info"
pdftoppm -r 150 -f 1 -l 1 "$home/Data/Sheet.pdf" "$work/page" || fail "the page cannot be rendered"
page=$(ls "$work"/page*.ppm | head -n 1)
printed=$("$build/bin/yrel_shown_frame" "$page" "${frames[0]}" 0,255,115 printed) ||
  fail "the printed page does not show the frame: $printed"
# The print preview: the page with the frame on it, printed from there.
shows preview 'Button "Print"\|KqvToolbarControl' || fail "the print preview shows no print bar"
[ -s "$home/Data/Preview.pdf" ] || fail "no PDF of the print preview where the print dialog said"
info=$(pdfinfo "$home/Data/Preview.pdf" 2>&1) || fail "pdfinfo cannot read the preview's PDF: $info"
grep -q "^Pages: *1$" <<<"$info" && grep -q "^Page size: *595 x 842 pts (A4)" <<<"$info" ||
  fail "the preview's print is not one portrait A4 page: $info"
pdftoppm -r 150 -f 1 -l 1 "$home/Data/Preview.pdf" "$work/preview_page" || fail "the preview's page cannot be rendered"
printed=$("$build/bin/yrel_shown_frame" "$(ls "$work"/preview_page*.ppm | head -n 1)" "${frames[0]}" 0,255,115 printed) ||
  fail "the page printed from the preview does not show the frame: $printed"
# Exit asked about the new project typed into (Yes and No only); Escape did
# not answer it; Cancel in the Save As its Yes opened kept the program
# running with both projects; the second Exit saved it under the typed name
# and asked about the project changed in the editor, whose Yes saved it:
# opened again in a second run, through the shown Open dialog, each module
# holds what the editor showed.
section "new project question" | grep -A1 'Static "Save this project:' | grep -c '^Kqv[0-9]*"' >/dev/null ||
  fail "Exit did not ask about the new project: $(section 'new project question' | grep -A3 Vobrin)"
section "new project question" | grep -A4 '"Vobrin"' | grep -c 'Button "&Yes"' >/dev/null &&
  section "new project question" | grep -A4 '"Vobrin"' | grep -c 'Button "&No"' >/dev/null ||
  fail "the question does not offer Yes and No: $(section 'new project question' | grep -A4 '"Vobrin"')"
section "new project question" | grep -A4 '"Vobrin"' | grep -c 'Button "Cancel"' >/dev/null &&
  fail "the question offers a Cancel"
shows "after escape" 'Static "Save this project:' || fail "Escape answered the question: $(section 'after escape' | head -20)"
shows "new project save as" 'Edit "C:\\Data\\Kqv[0-9]*\.qvb"' ||
  fail "Yes did not show the new project's Save As: $(section 'new project save as' | grep 'Edit\|Save As')"
shows "exit cancelled" '"KQV 770"' && shows "exit cancelled" "\"$editor\"" ||
  fail "Cancel in the Save As ended the program: $(section 'exit cancelled' | head -20)"
shows "exit cancelled" 'Static "Save this project:' && fail "the question stayed after the cancelled Save As"
[ -s "$home/Data/Hello.qvb" ] || fail "the new project was not saved at exit: $(ls "$home/Data")"
section "exit question" | grep -A1 'Static "Save this project:' | grep -c '^Macros.qvb"' >/dev/null ||
  fail "Exit did not ask about the changed project: $(section 'exit question' | grep -A3 Vobrin)"
cat >"$work/reopen.op" <<OPS
waitopen "Yrel"
press "KQV 770"
waitopen "KQV 770"
click "Macros..."
waitopen "Macros"
click "Load Project..." "Macros"
waitopen "Open"
log at open dialog
wait 2500
log at clicked beside
windows
edit "Open" "C:\Data\Macros.qvb"
press "&Open" "Open"
waitclosed "Open" top
choose "Macros" "Module5.Broken"
click "Edit" "Macros"
wait 300
log at reopened
windows
move "$editor" 1260 580
click "Load Project..." "Macros"
waitopen "Open"
edit "Open" "C:\Data\Hello.qvb"
press "&Open" "Open"
waitclosed "Open" top
wait 300
log at hello reopened
windows
choose "Macros" "Module1.Hello"
click "Edit" "Macros"
wait 300
log at hello edited
windows
log operator done
click "Exit" "KQV 770"
OPS
# The user outside clicks the main window beside the Open dialog.
(
  until grep -q '^at open dialog$' "$work/reopen.log" 2>/dev/null; do
    kill -0 $$ 2>/dev/null || exit 1
    sleep 0.1
  done
  "$build/bin/yrel_window_click" "KQV 770" 0.02 0.97 20 "$work/beside.ppm" stay
) >"$work/beside.out" 2>&1 &
beside=$!
play reopen 120
wait "$beside" || fail "the main window beside the Open dialog was not clicked: $(cat "$work/beside.out")"
# The Open dialog stayed above the main window clicked beside it.
order=$(section "clicked beside" | grep -o '^window: [^ ]* "\(Open\|KQV 770\)"' | sed 's/.*"\(.*\)"/\1/' | tr '\n' '|')
[ "${order%%|*}" = Open ] || fail "a click on the main window brought it over the Open dialog: $order"
section reopened | grep -A1 'Edit "Sub Broken()' | grep -c "^Debug.Print 7$" >/dev/null ||
  fail "the reopened project lacks the edit saved at exit: $(section reopened | grep -A3 'Edit "Sub')"
shows "hello reopened" 'ComboBox "Module1.Hello"' ||
  fail "the new project saved at exit lists no macro: $(section 'hello reopened' | grep ComboBox)"
section "hello edited" | grep -A1 'Edit "Sub Hello()' | grep -c '^MsgBox "hi"$' >/dev/null ||
  fail "the new project saved at exit lacks its typed text: $(section 'hello edited' | grep -A3 'Edit "Sub')"
echo "macros and printing: passed"
