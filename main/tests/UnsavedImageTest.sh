#!/usr/bin/env bash
# A scan that would scan over an image the user has not saved asks first,
# with the question closing the image asks, in a program folder of its own
# on the simulated instrument. A single scan gives "Unnamed1 *"; "Single"
# again asks: "Cancel" leaves the image and starts no scan, "No" lets the
# scan go on into the same window (its place and size as before, the old
# image gone), "Yes" saves the image into the database first and the scan
# opens its own window beside the saved one. A scan into a window whose
# live scan still runs asks nothing: "Continuous" (after "No") and then
# "Single" while it runs rescan the same window without a question.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "unsaved image" "$@"
# The question is the program's own box, answered from the script on both
# screens; the save dialog behind "Yes" is answered headless and pressed on
# a desktop.
if headless; then
  save_first=$'answer 6\nanswer 1 ""\npress "Single" "Scan Control"'
else
  save_first=$'answer 6\npress "Single" "Scan Control"\nwaitopen "Save Image and Parameter"\npress "&OK"'
fi
image() { echo "Unnamed$1 * - Darvo, Palette : No Palette "; }

cat >"$work/unsaved.op" <<OPS
$(login_steps)
$(scan_control_steps)
press "Single" "Scan Control"
waitopen "$(image 1)"
waitdrawn "$(image 1)" 16
waitsteady "$(image 1)" 1000
log at first scan
windows
answer 2
press "Single" "Scan Control"
wait 2000
log at cancelled
windows
answer 7
press "Single" "Scan Control"
waitopen "$(image 2)"
waitclosed "$(image 1)"
waitdrawn "$(image 2)" 16
waitsteady "$(image 2)" 1000
log at discarded
windows
$save_first
waitopen "$(image 3)"
waitdrawn "$(image 3)" 16
waitsteady "$(image 3)" 1000
log at saved first
windows
answer 7
press "Continuous" "Scan Control"
waitopen "$(image 4)"
waitdrawn "$(image 4)" 16
log at live
press "Single" "Scan Control"
waitopen "$(image 5)"
waitsteady "$(image 5)" 1000
log at rescanned live
windows
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play unsaved 200

# A section of the log: from its "at" line to the next one (the windows it
# lists); and what the program asked between two "at" lines (a question is
# logged at the tick after it was answered, before the next "at" line).
section() { sed -n "/^at $1\$/,/^at /p" "$log"; }
asked() {
  if [ -z "$1" ]; then sed -n "1,/^at $2\$/p" "$log"; else sed -n "/^at $1\$/,/^at $2\$/p" "$log"; fi |
    grep '^asked: box ' || true
}
# The unsaved image windows a section lists with their places, and the
# saved ones (their title has no " *").
images() { section "$1" | grep -o '^window: [A-Za-z#0-9_]* "Unnamed[0-9]* \* - Darvo[^"]*" [0-9]* x [0-9]* at [0-9-]*,[0-9-]*'; }
saved_images() { section "$1" | grep '^window: [A-Za-z#0-9_]* "[^"]*Darvo, Palette' | grep -vc ' \* - Darvo'; }
question() { echo "asked: box \"Darvo\" \"Save changes in \"Unnamed$1\"?\" (answered from the script)"; }

[ -z "$(asked "" "first scan")" ] || fail "the first scan, into no image, asked: $(asked "" "first scan")"
first=$(images "first scan")
[ "$(wc -l <<<"$first")" -eq 1 ] || fail "not one image window after the first scan: $first"

# Cancel: the question closing asks, the image stays, no scan.
[ "$(asked "first scan" cancelled)" = "$(question 1)" ] ||
  fail "the scan over the unsaved image did not ask to save it once: $(asked "first scan" cancelled)"
[ "$(images cancelled)" = "$first" ] || fail "cancelled, the image changed: $(images cancelled), was $first"

# No: asked once more, then one window, the same one (place and size),
# scanned anew; nothing saved.
[ "$(asked cancelled discarded)" = "$(question 1)" ] || fail "No was not asked for once: $(asked cancelled discarded)"
discarded=$(images discarded)
[ "$(wc -l <<<"$discarded")" -eq 1 ] || fail "not one image window after No: $discarded"
[ "${discarded#*Palette \" }" = "${first#*Palette \" }" ] ||
  fail "after No the scan did not go into the same window: $discarded, was $first"
[ "$(saved_images discarded)" -eq 0 ] || fail "after No a saved window is shown"

# Yes: saved into the database first, then scanned into a window of its own
# (one file in the end: No saved nothing).
[ "$(asked discarded "saved first")" = "$(question 2)" ] ||
  fail "the scan over the second image did not ask once: $(asked discarded "saved first")"
[ "$(find "$home/Data" -name '*.kqv' | wc -l)" -eq 1 ] || fail "Yes did not save one image: $(find "$home/Data" -type f)"
[ "$(images "saved first" | wc -l)" -eq 1 ] && [ "$(saved_images "saved first")" -eq 1 ] ||
  fail "after Yes not the saved window and a new one: $(section "saved first" | grep 'Darvo, Palette')"

# "Continuous" over the third image asks; "Single" while it runs does not,
# and rescans the live window.
[ "$(asked "saved first" live)" = "$(question 3)" ] || fail "the live scan did not ask once: $(asked "saved first" live)"
[ -z "$(asked live "rescanned live")" ] || fail "the scan over a live scan asked: $(asked live "rescanned live")"
[ "$(images "rescanned live" | wc -l)" -eq 1 ] || fail "the live rescan opened another window: $(images "rescanned live")"
[ "$(images "rescanned live" | grep -o ' at .*')" = "$(images "saved first" | grep -o ' at .*')" ] ||
  fail "the live rescan did not stay in its window: $(images "rescanned live")"
echo "unsaved image: passed"
