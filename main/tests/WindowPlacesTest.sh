#!/usr/bin/env bash
# Where the data server's own windows open on a workstation's screen, in a
# program folder of its own on the simulated instrument: the image database
# window made from the main panel, and the image window of a scan started
# from the scan control, each open clear of the main panel and the scan
# control (their rectangles, as the operator lists them, do not meet), not
# at the desktop's corner under the main panel. Both windows are then
# dragged elsewhere; after a restart the database window opened from the
# main panel's recent-database button and the next scan's image window open
# where they were left; the print sheet ("File" > "Print...") and the macro
# editor, never placed, open clear of the main panel and the scan control.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "window places" "$@"
database="Images.mdb - Darvo"
image="Unnamed1 * - Darvo, Palette : No Palette "
editor="Visual Basic Editor - Vobrin"

cat >"$work/first.op" <<OPS
waitopen "Yrel"
press "KQV 770"
waitopen "KQV 770"
press "New Database..."
waitopen "Create New Database"
edit "Create New Database" "C:\\Data\\Images.mdb"
press "C&reate"
waitopen "$database"
wait 500
log at database
windows
press "Scan Control" "KQV 770"
waitopen "Scan Control"
waitopen "Single"
press "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 16
waitsteady "$image" 1000
log at image
windows
move "$database" 400 300
move "$image" 560 420
wait 500
log at moved
windows
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play first 200

# A window's rectangle in a section of the log: "left top right bottom".
rect() {
  sed -n "/^at $1\$/,/^at /p" "$log" | awk -v caption="\"$2\" " '
    /^window: / && index($0, caption) {
      rest = substr($0, index($0, caption) + length(caption))
      split(rest, f, " ")  # width "x" height "at" left,top
      split(f[5], at, ",")
      print at[1], at[2], at[1] + f[1], at[2] + f[3]
      exit
    }'
}
# Whether two rectangles meet (share any pixel).
meet() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    split(a, p, " "); split(b, q, " ");
    exit !(p[1] < q[3] && q[1] < p[3] && p[2] < q[4] && q[2] < p[4]) }'
}
panel=$(rect database "KQV 770")
db=$(rect database "$database")
[ -n "$panel" ] && [ -n "$db" ] || fail "the main panel ($panel) or the database window ($db) is not listed"
meet "$panel" "$db" && fail "the database window ($db) covers the main panel ($panel)"
panel=$(rect image "KQV 770")
control=$(rect image "Scan Control")
shown=$(rect image "$image")
[ -n "$control" ] && [ -n "$shown" ] || fail "the scan control ($control) or the image window ($shown) is not listed"
meet "$panel" "$shown" && fail "the image window ($shown) covers the main panel ($panel)"
meet "$control" "$shown" && fail "the image window ($shown) covers the scan control ($control)"
[ "$(rect moved "$database" | cut -d' ' -f1-2)" = "400 300" ] || fail "the database window was not moved: $(rect moved "$database")"
[ "$(rect moved "$image" | cut -d' ' -f1-2)" = "560 420" ] || fail "the image window was not moved: $(rect moved "$image")"
movedDb=$(rect moved "$database")
movedImage=$(rect moved "$image")

cat >"$work/second.op" <<OPS
$(relogin_steps "$database")
wait 500
log at reopened
windows
press "Scan Control" "KQV 770"
waitopen "Scan Control"
waitopen "Single"
press "Single" "Scan Control"
waitopen "$image"
waitsteady "$image" 1000
log at rescanned
windows
menu "KQV 770" "File" "Print..."
waitopen "Print - Darvo"
wait 500
log at sheet
windows
click "Macros..."
waitopen "Macros"
click "New Project"
wait 300
click "Editor..."
waitopen "$editor"
wait 500
log at editor
windows
answer 7
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play second 200
[ "$(rect reopened "$database")" = "$movedDb" ] ||
  fail "the database window opened at $(rect reopened "$database"), not where it was left ($movedDb)"
[ "$(rect rescanned "$image")" = "$movedImage" ] ||
  fail "the image window opened at $(rect rescanned "$image"), not where it was left ($movedImage)"
# The print sheet and the macro editor, never placed, open clear of the
# main panel and the scan control too.
for shown in "sheet|Print - Darvo" "editor|$editor"; do
  mark=${shown%%|*} caption=${shown#*|}
  at=$(rect "$mark" "$caption")
  [ -n "$at" ] || fail "the $mark ($caption) is not listed"
  meet "$(rect "$mark" "KQV 770")" "$at" && fail "the $mark ($at) covers the main panel ($(rect "$mark" "KQV 770"))"
  meet "$(rect "$mark" "Scan Control")" "$at" && fail "the $mark ($at) covers the scan control ($(rect "$mark" "Scan Control"))"
done
echo "window places: passed (database window $db, image window $shown, then where they were left)"
