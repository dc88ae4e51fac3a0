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
# delivery state, and a login opened again after Cancel holds nothing. A
# store that cannot replace the system database keeps the edit and adds no
# history; the store after it says it stored. The objective chooser opens a
# group with a click on its box, moves between its fields with Tab and
# Shift+Tab, and refuses an aperture above the immersion's index; without a
# system database the window greys what needs one. Every
# box a user sees is worked with clicks. With a fourth argument the
# screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/SetarnFolder.sh"
setarn_folder "setarn on the desktop" "$@"

# laser_lines <name>: the main program's Laser Lines dialog, one row a line.
laser_lines() {
  { echo 'waitopen "Yrel"'; echo 'press "KQV 770"'; echo 'waitopen "KQV 770"'; laser_lines_steps
    echo 'log operator done'; echo 'press "Exit" "KQV 770"'; } >"$work/$1.op"
  play "$1" 120
  laser_lines_rows "$work/$1.log"
}

before=$(laser_lines lines_before)
grep -q ' 543 ' <<<"$before" || fail "the new folder's Laser Lines dialog shows no 543 nm line: $before"

# The store fails first: the system database cannot be replaced (immutable;
# as a user other than root a folder without write access does it too).
unblock() { chattr -i "$database" 2>/dev/null; chmod u+w "$home/Database" 2>/dev/null; }
trap 'unblock; [ -n "${YREL_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
failed_store=""
if chattr +i "$database" 2>/dev/null || { [ "$(id -u)" -ne 0 ] && chmod a-w "$home/Database"; }; then
  failed_store=$(printf '%s\n' 'shown' 'shown' 'click "Store All Changes" "$main"' 'box "store the new system database" "Yes"' \
    'box "The system database was not replaced" "OK"' 'log failed' 'texts "$main"' \
    "grab $screens/setarn_store_failed.png" "waitfile $work/unblocked")
  failed_store=${failed_store//\$main/$main}
else
  echo "setarn on the desktop: the system database cannot be made unwritable here; the failed store is not tried"
fi
system_before=$(sqlite3 "$database" .dump | sha256sum)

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
$failed_store
shown
click "Store All Changes" "$main"
box "store the new system database" "Yes"
expect "$main" "The new system database is stored; the one before is history entry 1."
log stored
texts "$main"
grab $screens/setarn_stored.png
click "Exit" "$main"
OPS
if [ -n "$failed_store" ]; then
  # Once the failure was shown the cause goes, as the engineer removes it, and the tool stores again.
  (
    for _ in $(seq 600); do
      grep -q '^log failed$' "$work/tour.log" 2>/dev/null && break
      sleep 0.2
    done
    unblock
    touch "$work/unblocked"
  ) &
fi
run_setarn tour
wait
history=$(sqlite3 "$home/Conf.mdb" 'SELECT [No] FROM [History];')
[ "$history" = "1" ] || fail "the history holds \"$history\", not the one store that happened"
[ -f "$home/Database/BackupDB/Temp1.mdb" ] && [ ! -f "$home/Database/BackupDB/Temp2.mdb" ] ||
  fail "the backups are not the one of the store that happened: $(ls "$home/Database/BackupDB")"
[ "$(sqlite3 "$home/Database/BackupDB/Temp1.mdb" .dump | sha256sum)" = "$system_before" ] ||
  fail "the backup is not the system database as it was"
sed -n '/^log stored$/,/^grab/p' "$work/tour.log" | holds 'Edit "The new system database is stored' ||
  fail "the store does not say it stored"

log=$work/tour.log
if [ -n "$failed_store" ]; then
  # The box said why in words; the edit stayed on the page; nothing went into the history.
  sed -n '/^box "Setarn": The system database was not replaced/p' "$log" | holds -i 'not permitted\|permission denied' ||
    fail "the failed store does not say why in the system's words: $(grep '^box' "$log")"
  grep '^box "Setarn": The system database was not replaced' "$log" | holds '(error' &&
    fail "the failed store gives an error code"
  sed -n '/^log failed$/,/^grab/p' "$log" | grep 'Button "543 nm"' | holds checked &&
    fail "the failed store threw the 543 nm edit away"
  sed -n '/^log failed$/,/^grab/p' "$log" | holds 'Edit "The system database was not replaced' ||
    fail "the message line does not say the store failed"
fi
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
type "Kvistor"
click "Cancel" "Login"
waitclosed "Login"
click "Save the current database as delivery state" "$main"
waitopen "Login"
wait 300
log reopened
texts "Login"
shown
click "OK" "Login"
box "Invalid Password, try again!" "OK"
field "Password:" "Login"
type "Wrongly"
shown
click "OK" "Login"
box "Invalid Password, try again!" "OK"
type "Kvistor"
click "OK" "Login"
waitclosed "Login"
expect "$main" "Database now saved !"
click "Exit" "$main"
OPS
run_setarn login
grep -q "No access code is set" "$work/login.log" && fail "the login says no code is set after one was"
sed -n '/^log reopened$/,/^shown/p' "$work/login.log" | holds 'Edit "" .* masked' ||
  fail "the login opened again holds what was typed before Cancel: $(sed -n '/^log reopened$/,/^shown/p' "$work/login.log")"
[ "$(grep -c '^box "Login": Invalid Password, try again!' "$work/login.log")" -eq 2 ] ||
  fail "the empty and the wrong password were not both refused"
cmp -s "$database" "$hidden" || fail "the delivery state was not saved to $hidden"
# The objective chooser: a group opened by a click on its expand box; an
# aperture above the immersion's index refused with its message and nothing
# added; an objective that can be is added with its working distance.
working=$home/Database/BackupDB/Temp.mdb
cat >"$work/objectives.op" <<OPS
waitopen "$main"
wait 500
tab "Microscope"
current "Microscope"
tab "Objectives"
current "Objectives"
click "Pos1" "$main" "Objectives"
waitopen "Objectives"
wait 300
grab $screens/setarn_objectives_closed.png
expand "User Defined Objectives" "Objectives"
wait 300
grab $screens/setarn_objectives_open.png
node "User Defined Objectives" "Objectives"
click "    Add Objective" "Objectives"
waitopen "Add New Objective"
wait 300
field "Objective ID ...................................." "Add New Objective"
type "U7"
key tab
type "40"
key shift+tab
type "U77"
field "Aperture ..........................................." "Add New Objective"
key backspace
type "5.0"
field "Immersion Medium Refractive Index" "Add New Objective"
key backspace
type "1.33"
shown
click "Apply" "Add New Objective"
box "is above the immersion medium's refractive index" "OK"
log refused
texts "Add New Objective"
field "Aperture ..........................................." "Add New Objective"
key backspace
key backspace
key backspace
type "1.2"
field "Working Distanze [mm] ...................." "Add New Objective"
key backspace
key backspace
key backspace
type "0.25"
click "Apply" "Add New Objective"
expect "Add New Objective" "The objective U77 was added to the User Defined Objectives."
grab $screens/setarn_objective_added.png
click "Close" "Add New Objective"
waitclosed "Add New Objective"
expand "User Defined Objectives" "Objectives"
node "New Objective" "Objectives"
click "Close" "Objectives"
waitclosed "Objectives"
shown
click "Exit" "$main"
box "not stored" "Yes"
OPS
run_setarn objectives
log=$work/objectives.log
sed -n '/^box "Add New Objective"/p' "$log" |
  grep -qF "The aperture 5 is above the immersion medium's refractive index 1.33: no objective has it ! Nothing was added." ||
  fail "the aperture 5.0 at 1.33 was not refused with its message: $(grep '^box' "$log")"
sed -n '/^log refused$/,/^field/p' "$log" | holds 'was added' && fail "the refused objective is said to be added"
rows=$(sqlite3 -separator ' ' "$working" \
  "SELECT [Magnification], [Numerical Aperture], [Immersion Medium Refractive Index], [Free Working Distance] FROM [Potential Objective Lenses] WHERE [ID Potential] = 'U77';")
# Tab took the 40 to the magnification and Shift+Tab back to the ID, typing no tab into either.
[ "$rows" = "40.0 1.2 1.33 0.25" ] ||
  fail "the working copy holds \"$rows\" for U77, not the one objective added with its magnification and working distance"

# "Connect Wavelength to AOTF Line" opens beside the main window, which
# still takes clicks: each line in use on its channel, a channel chosen in
# two rows refused with its message and the window kept, and "Apply" gives
# the lines the channels chosen with clicks and closes it.
connect="Connect Wavelength to AOTF Line"
channels() {
  sqlite3 -separator ' ' "$1" \
    "SELECT [Wavelength], [Channel No] FROM [Available Attenuator Channels] WHERE [Wavelength] IN (405, 488, 543) ORDER BY 1;" |
    tr '\n' ' '
}
read -r _ c405 _ c488 _ c543 <<<"$(channels "$database")"
[ "${c405:-0}" -ge 1 ] && [ "$c405" -le 6 ] && [ "${c488:-0}" -ge 1 ] && [ "$c488" -le 6 ] &&
  [ "$c405" != 4 ] && [ "$c488" != 4 ] && [ "${c543:-0}" != 4 ] ||
  fail "the delivered 405 nm and 488 nm are not on channels other than 4: $(channels "$database")"
cat >"$work/connect.op" <<OPS
waitopen "$main"
wait 500
tab "Laser Modul"
current "Laser Modul"
click "$connect" "$main"
waitopen "$connect"
wait 300
grab $screens/setarn_connect_lines.png
log grid
texts "$connect"
log end of grid
tab "Scan Head"
current "Scan Head"
beside "488 nm" $c405 "$connect"
shown
click "Apply" "$connect"
box "Channel $c405 is multiple checked, you must change !" "OK"
wait 300
expect "$connect" "Line No:"
beside "405 nm" 4 "$connect"
click "Apply" "$connect"
waitclosed "$connect"
shown
click "Exit" "$main"
box "not stored" "Yes"
OPS
run_setarn connect
log=$work/connect.log
# The grid as shown: the options of the lines in use enabled, each line's
# channel checked, the rows of lines without one greyed.
grid=$(sed -n '/^log grid$/,/^log end of grid$/p' "$log")
inUse="$c405 $c488 "
[ "${c543:-0}" -ge 1 ] && inUse+="$c543 "
onChannels=$(grep -v ' disabled' <<<"$grid" | grep ' checked$' | sed 's/^[^"]*"\([^"]*\)".*/\1/' | tr '\n' ' ')
[ "$onChannels" = "$inUse" ] || fail "the grid shows the lines in use on \"$onChannels\", not on $inUse: $grid"
[ "$(channels "$working")" = "405 4 488 $c405 543 $c543 " ] ||
  fail "Apply left the working copy with \"$(channels "$working")\", not 405 nm on 4, 488 nm on $c405 and 543 nm as it was"

# The locked window: without a system database every control that needs it
# is greyed, and the tool ends on Exit.
mv "$database" "$work/away.mdb"
cat >"$work/locked.op" <<OPS
waitopen "$main"
expect "$main" "No system database found ! Exit configuration tool !"
wait 300
log locked
texts "$main"
grab $screens/setarn_locked.png
click "Exit" "$main"
OPS
run_setarn locked
mv "$work/away.mdb" "$database"
log=$work/locked.log
grep -q "terminate called" "$work/locked.out" && fail "the locked tool aborted"
locked=$(sed -n '/^log locked$/,/^grab/p' "$log")
for control in '"Edit Conf."' '"Clear History"' '"Store All Changes"' '"   Restore from History"'; do
  grep -F "Button $control" <<<"$locked" | holds disabled || fail "the locked window leaves $control enabled: $locked"
done
# Frames are buttons too (group boxes, taller than any button): they take no input.
enabled=$(grep -E '^  (Button|ComboBox|Edit) ' <<<"$locked" | grep -v disabled | grep -vF '"Exit"' |
  awk '{ if (match($0, /x[0-9]+\)/) && substr($0, RSTART + 1, RLENGTH - 2) + 0 > 40 && $1 == "Button") next; print }' |
  grep -vF "$home/Database/KetraHardware.mdb" | grep -v 'No system database found')
[ -z "$enabled" ] || fail "controls of the locked window that need the database are enabled: $enabled"
grep -qF "Edit \"$(cd "$home" && pwd -P)/Database/KetraHardware.mdb\"" <<<"$locked" ||
  fail "\"Database:\" does not show where the file lies: $locked"
exit 0
