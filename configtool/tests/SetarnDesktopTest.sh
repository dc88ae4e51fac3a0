#!/usr/bin/env bash
# The configuration tool as its user drives it on a desktop, in a new program
# folder installed as scripts/run installs one, with real clicks and keys
# through the display server: the tool starts on the folder's database; each
# page opens with every control that takes clicks captioned or labelled, the
# NDD tab drawn greyed until "NDD" is checked; the About and "Edit
# Configuration Name" windows read whole; SaveAs starts in the folder's
# database folder; the service login masks the password and, with no access
# code set, says so and how one is set. The 543 nm line switched off and
# "Store All Changes" reach the main program: its Laser Lines dialog, which
# showed the line before, no longer does. With an access code set a wrong
# code is refused with the login's message and the right one saves the
# delivery state. With a fourth argument the screenshots are kept there.
set -uo pipefail
setarn=$1
program=$2
build=$3
screens=${4:-}
source "$(dirname "$0")/../../main/tests/ProgramFolder.sh"
program_folder "setarn on the desktop"
source "$(dirname "$0")/../../main/tests/LaserLines.sh"
main="YREL Configuration Tool ( Rel. 3.0 / 3.2 ) ( 13 SP2 )"
database=$home/Database/KetraHardware.mdb

# run_setarn <name>: the tool with the operator script $work/<name>.op; its
# log is $work/<name>.log, and it must play through and exit with 0.
run_setarn() { player=$setarn play "$1" 150; }

# laser_lines <name>: the main program's Laser Lines dialog, one row a line.
laser_lines() {
  { echo 'waitopen "Yrel"'; echo 'press "KQV 770"'; echo 'waitopen "KQV 770"'; laser_lines_steps
    echo 'log operator done'; echo 'press "Exit" "KQV 770"'; } >"$work/$1.op"
  play "$1" 120
  laser_lines_rows "$work/$1.log"
}

before=$(laser_lines lines_before)
grep -q ' 543 ' <<<"$before" || fail "the new folder's Laser Lines dialog shows no 543 nm line: $before"

# Every page: its controls captioned; the NDD page once "NDD" is checked.
pages=""
for page in Configuration Microscope "Laser Modul" "Scan Head" FCS Firmware; do
  pages+=$(printf 'tab "%s"\ncurrent "%s"\nwait 300\ncaptions "%s"\ngrab %s\n' "$page" "$page" "$main" \
    "$screens/setarn_${page// /_}.png")$'\n'
done
cat >"$work/tour.op" <<OPS
waitopen "$main"
wait 500
$pages
tab "Configuration"
current "Configuration"
tabgrey "NDD" yes
tab "NDD"
wait 500
current "Configuration"
click "NDD" "$main"
wait 300
tabgrey "NDD" no
tab "NDD"
current "NDD"
wait 300
captions "$main"
grab $screens/setarn_NDD.png
tab "Configuration"
current "Configuration"
click "NDD" "$main"
wait 300
tabgrey "NDD" yes
menu "&Help" "About"
waitopen "About Setarn"
wait 300
captions "About Setarn"
log about
texts "About Setarn"
grab $screens/setarn_about.png
click "OK" "About Setarn"
waitclosed "About Setarn"
tab "Configuration"
click "Edit Conf." "$main"
waitopen "Edit Configuration Name"
wait 300
captions "Edit Configuration Name"
click "Cancel" "Edit Configuration Name"
waitclosed "Edit Configuration Name"
answer 0
menu "&File" "SaveAs"
asked "SaveFile"
tab "Firmware"
current "Firmware"
click "Save the current database as delivery state" "$main"
waitopen "Login"
wait 300
captions "Login"
field "Password:" "Login"
type "Kvistor"
wait 300
log login
texts "Login"
grab $screens/setarn_login.png
click "OK" "Login"
asked "setarn --set-access-code"
click "Cancel" "Login"
waitclosed "Login"
tab "Laser Modul"
current "Laser Modul"
wait 300
click "543 nm" "$main"
wait 500
log lines
texts "$main"
answer 6
click "Store All Changes" "$main"
asked "store the new system database"
wait 1000
click "Exit" "$main"
OPS
run_setarn tour

log=$work/tour.log
grep -q '^asked: SaveFile "Save" ".*" in "'"$database"'"' "$log" ||
  fail "SaveAs does not start at $database: $(grep '^asked: SaveFile' "$log")"
sed -n '/^log login$/,/^click/p' "$log" | grep 'Edit "Kvistor" .* masked' >/dev/null || fail "the password field is not masked"
sed -n '/^log about$/,/^click/p' "$log" | grep 'Static ".*release 3.0 or later."' >/dev/null ||
  fail "the About window does not show its whole text"
for button in '"OK"' '"&System Info..."'; do
  sed -n '/^log about$/,/^click/p' "$log" | grep "Button $button" >/dev/null || fail "the About window has no $button button"
done
sed -n '/^log lines$/,/^answer/p' "$log" | grep 'Button "543 nm"' | grep -v checked >/dev/null || fail "the 543 nm line was not switched off"

after=$(laser_lines lines_after)
[ -n "$after" ] || fail "the Laser Lines dialog shows no lines after the store"
grep -q ' 543 ' <<<"$after" && fail "the stored change does not reach the main program: $after"
[ "$(grep -v ' 543 ' <<<"$before" | awk '{print $3}')" = "$(awk '{print $3}' <<<"$after")" ] ||
  fail "other lines changed: before $before; after $after"

# With an access code set: a wrong code is refused, the right one saves the delivery state.
echo "Kvistor" | "$setarn" --set-access-code || fail "the access code could not be set"
hidden=${database%.mdb}.hid
cat >"$work/login.op" <<OPS
waitopen "$main"
wait 500
tab "Firmware"
current "Firmware"
click "Save the current database as delivery state" "$main"
waitopen "Login"
field "Password:" "Login"
type "Wrongly"
click "OK" "Login"
asked "Invalid Password, try again!"
type "Kvistor"
click "OK" "Login"
waitclosed "Login"
expect "$main" "Database now saved !"
click "Exit" "$main"
OPS
run_setarn login
grep -q "No access code is set" "$work/login.log" && fail "the login says no code is set after one was"
cmp -s "$database" "$hidden" || fail "the delivery state was not saved to $hidden"
exit 0
