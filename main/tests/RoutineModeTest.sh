#!/usr/bin/env bash
# The Routine Mode configuration as its user drives it, on the simulated
# instrument in a program folder of its own: a frame scanned and exported as
# a method, which the stored methods' lists then offer with its description; ticked into the
# method list and onto a method button, the list and the button show it; the
# button applies it (the current method named, the microscope page reached
# and what the method scans shown by name alone); the page's dialog opens
# from beside its page with the instrument's objectives; Next goes on to the
# image page, and Back returns to the microscope page.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "routine mode" "$@"
window="Unnamed1 * - Darvo, Palette : No Palette "

cat >"$work/routine.op" <<OPS
waitopen "Yrel"
press "Routine Mode"
waitopen "Routine Mode" 1
waitdrawn "Routine Mode" 3
log at start
windows
press "Single" "Routine Mode"
waitopen "$window"
waitdrawn "$window" 16
waitsteady "$window" 2000
press "Export..." "Routine Mode"
waitopen "Export to Routine Mode"
edit "Export to Routine Mode" "Green cells" 1
edit "Export to Routine Mode" "A frame of the green channel" 2
press "&OK" "Export to Routine Mode"
waitclosed "Export to Routine Mode"
wait 500
log at exported
windows
click "In the method list" "Routine Mode"
wait 300
click "On a method button" "Routine Mode"
wait 300
log at ticked
windows
screenshot $screens/routine_ticked.png
click "Green cells" "Routine Mode"
wait 1000
log at applied
windows
click "Microscope..." "Routine Mode"
waitopen "Microscope Setup"
waitdrawn "Microscope Setup" 3
log at microscope
windows
screenshot $screens/routine_microscope.png
press "Close" "Microscope Setup"
waitclosed "Microscope Setup"
click "Next >" "Routine Mode"
wait 500
log at next
windows
click "< Back" "Routine Mode"
wait 500
log at back
windows
log operator done
answer 7
press "Exit" "Routine Mode"
OPS
play routine 200

# A section of the log (read whole: an early stop would fail the pipe).
section() { sed -n "/^$1\$/,/^at \\|^log /p" "$log"; }
# The guided panel's window as a section shows it.
panel() { section "$1" | sed -n '/^window: [A-Za-z]* "Routine Mode" [0-9]* x [0-9]* at/,/^window: [A-Za-z#0-9]* "/p'; }
# The entries a list of the panel shows, by the list's place among them (1 the method list,
# 2 the stored methods for the list, 3 those for the buttons).
entries() { panel "$1" | awk -v n="$2" '/ListBox "/ { k++; next } /^window:/ && k == n { exit } /^item:/ && k == n { sub(/^item: */, ""); print }'; }
# Whether a button of the panel is checked, "checked" or "clear".
state() { panel "$1" | grep -o "Button \"$2\" [0-9]* x [0-9]* in [0-9]*,[0-9]*\( checked\)\?" | grep -c ' checked$' |
  sed 's/^1$/checked/;s/^0$/clear/'; }
# The texts the panel shows in its statics and buttons.
shown() { panel "$1" | grep -o '\(Static\|Button\) "[^"]*"' | sed 's/^[A-Za-z]* //'; }

# Cut off nowhere: the panel fits the screen and holds its controls.
cut=$(section "at start" | children_outside "Routine Mode")
[ -z "$cut" ] || fail "the routine mode panel cuts off: $cut"
[ -z "$(entries "at start" 1)" ] || fail "the method list is not empty before a method is stored: $(entries "at start" 1)"

# The exported method is offered by both lists of stored methods, chosen.
[ "$(entries "at exported" 2)" = '"Green cells" chosen' ] ||
  fail "the stored methods for the list show $(entries "at exported" 2 | tr '\n' ';')"
[ "$(entries "at exported" 3)" = '"Green cells" chosen' ] ||
  fail "the stored methods for the buttons show $(entries "at exported" 3 | tr '\n' ';')"
[ -z "$(entries "at exported" 1)" ] || fail "the method list shows a method not put in it"
[ "$(panel "at exported" | grep -c 'Static "A frame of the green channel"')" -eq 2 ] ||
  fail "the chosen stored method's description is not shown beside both lists"
[ "$(state "at exported" "In the method list")" = clear ] || fail "the new method is ticked into the list unasked"

# Ticked in: the method list and the first method button show it.
[ "$(state "at ticked" "In the method list")" = checked ] || fail "the list's tick does not show"
[ "$(state "at ticked" "On a method button")" = checked ] || fail "the button's tick does not show"
[ "$(entries "at ticked" 1)" = '"Green cells"' ] || fail "the method list shows $(entries "at ticked" 1 | tr '\n' ';')"
shown "at ticked" | grep -cx '"Green cells"' >/dev/null || fail "no method button shows the method"

# Applied by its button: named as the current method, on the microscope
# page, and the method's frames are what the display row names alone.
applied=$(shown "at applied")
[ "$(state "at applied" "2 Microscope")" = checked ] || fail "the method's button did not lead to the microscope page"
[ "$(state "at applied" "1 Method")" = clear ] || fail "the method page is still checked"
panel "at applied" | grep -c 'Static "Green cells"' >/dev/null || fail "the current method is not named"
for label in '"Frames"'; do
  grep -cx "$label" <<<"$applied" >/dev/null || fail "the display row does not show $label"
done
for label in '"Lines"' '"A Z stack"' '"A time series"' '"An XZ section"'; do
  grep -cx "$label" <<<"$applied" >/dev/null && fail "the display row shows $label for a frame method"
done

# The microscope page's dialog, with the light path and the objectives.
micro=$(section "at microscope" | sed -n '/^window: [A-Za-z]* "Microscope Setup" /,/^window: [A-Za-z#0-9]* "/p')
[ -n "$micro" ] || fail "Microscope... did not open the microscope set-up"
for text in 'Button "Scan Head"' 'Button "Eyepiece"' 'Static "Objective"'; do
  grep -c "$text" <<<"$micro" >/dev/null || fail "the microscope set-up lacks $text"
done
objective=$(grep -o 'ComboBox "[^"]*"' <<<"$micro" | head -n 1)
[ -n "$objective" ] && [ "$objective" != 'ComboBox ""' ] || fail "the microscope set-up names no objective: $objective"

# Next: the image page (a frame method has no stack or time-series page);
# Back: the microscope page again.
[ "$(state "at next" "3 Image")" = checked ] || fail "Next did not go on to the image page"
[ "$(state "at back" "2 Microscope")" = checked ] || fail "Back did not return to the microscope page"
echo "routine mode: passed"
