#!/usr/bin/env bash
# A laser line as the service engineer switches it in the configuration tool
# and the user then meets it in the main program, on a desktop with real
# clicks and keys in a new program folder:
# - 514 nm switched on goes to a channel of the visible lines; the main
#   program's first boot says once that the AOTF driver differs from the
#   database and reprograms it; 514 nm chosen alone at 10 % gives a single
#   scan that holds the specimen as 514 nm lights it (box by box against
#   the specimen's truth under that line), not as another line would;
# - 514 nm switched off again while the restored recording uses it: the
#   next log-in lists the lines the tool left (488 nm among them, 514 nm
#   not), the boot no longer reprograms the driver, and the log-in writes
#   nothing into the system database (sqlite3 dumps before and after);
# - in the tool Tab leaves a field for the next one (no tab typed in), "NDD"
#   ticked without a detector is stored off with a word, and "Motorized XY
#   Stage" unticked leaves the bus the other devices are on: the next boot
#   finds every device's interface.
# With a fourth argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/SetarnFolder.sh"
setarn_folder "a laser line switched in setarn, met in yrel" "$@"
differs="The database has not the same wavelengths as the AOTF driver"
image="Unnamed1 * - Darvo, Palette : No Palette "

# caption <rows> <nm>: the caption of the row of a line ("Line 4").
caption() { awk -v nm="$2" '$3 == nm {print $1, $2}' <<<"$1"; }
# place <rows> <nm>: the row's place from 1 (its power field's number).
place() { awk -v nm="$2" '$3 == nm {print NR}' <<<"$1"; }
# The lines' tables, sorted: what a log-in must leave as the tool stored it.
lines_dump() {
  sqlite3 "$database" .dump | grep '^INSERT INTO "Available Attenuator Channels"\|^INSERT INTO "Available AOTF Lines"' | sort
}

# switch <name> <box>: the tool's "Laser Modul" page, the line's box clicked,
# the boxes logged, the change stored.
switch() {
  cat >"$work/$1.op" <<OPS
waitopen "$main"
wait 500
tab "Laser Modul"
current "Laser Modul"
wait 300
click "$2" "$main"
wait 500
log lines
texts "$main"
$(store_steps)
OPS
  run_setarn "$1"
}
# ticked <name> <nm>: whether the tool showed the line's box checked.
ticked() { sed -n '/^log lines$/,/^click/p' "$work/$1.log" | grep "Button \"$2 nm\"" | holds ' checked'; }

# 0. A session with the delivered lines, which the log-out keeps.
{ login_steps; printf '%s\n' 'log operator done' 'press "Exit" "KQV 770"'; } >"$work/delivered.op"
play delivered 180

# 1. 514 nm switched on.
switch on514 "514 nm"
ticked on514 514 || fail "514 nm was not switched on"

# track_lines_steps: the lines of "Channels and Tracks" and of "Bleach
# Control" (from the scan control) logged ("at channels", "at bleach").
track_lines_steps() {
  local dialog opener section
  for dialog in Channels "Bleach Control"; do
    if [ "$dialog" = Channels ]; then opener='press "Channels and Tracks..."'; section=channels
    else opener='press "Bleach..." "Scan Control"'; section=bleach; fi
    printf '%s\n' "$opener" "waitopen \"$dialog\"" "waitdrawn \"$dialog\" 3" 'wait 500' "log at $section" 'windows' \
      'log end of lasers' "press \"Close\" \"$dialog\"" "waitclosed \"$dialog\""
  done
}
# track_lines <name>: whether both dialogs listed the four lines installed.
track_lines() {
  local dialog section
  for dialog in Channels "Bleach Control"; do
    section=$([ "$dialog" = Channels ] && echo channels || echo bleach)
    [ "$(nms "$(rows "$1" "at $section" "$dialog")")" = "405 488 514 543 " ] ||
      fail "\"$dialog\" does not list the four lines installed ($1): $(rows "$1" "at $section" "$dialog")"
  done
}

# 2. The log-in: the driver reprogrammed once, with a word; the lines
# looked at in Laser Lines, Channels and Tracks and Bleach Control (the kept
# session's recording had three), then
# 514 nm alone at 10 %, 200 V and offset 0, one single scan saved.
{ echo 'waitopen "Yrel"'; echo 'shown'; echo 'press "KQV 770"'; echo "box \"$differs\" \"OK\""
  echo 'waitopen "KQV 770"'; echo 'press "C:\Data\Images.mdb\Images.mdb" "KQV 770"'
  echo 'waitopen "Images.mdb - Darvo"'
  laser_lines_steps; scan_control_steps; track_lines_steps; } >"$work/look.op"
# The first run only looks: its Laser Lines dialog gives the rows.
printf '%s\n' 'log operator done' 'press "Exit" "KQV 770"' >>"$work/look.op"
play look 180
grep -q "box .*$differs" "$work/look.log" || fail "the first boot did not say the driver differs"
first=$(rows look)
[ "$(nms "$first")" = "405 488 514 543 " ] || fail "the main program lists other lines: $first"
track_lines look
row514=$(caption "$first" 514)
row488=$(caption "$first" 488)

# 3. 514 nm alone at 10 %, scanned once and saved. The driver kept what the
# first boot stored: this boot says nothing of it.
cat >"$work/scan.op" <<OPS
$(relogin_steps)
press "Laser Lines..."
waitopen "Laser Lines"
waitdrawn "Laser Lines" 3
click "$row488" "Laser Lines"
click "$row514" "Laser Lines"
edit "Laser Lines" "10" $(place "$first" 514)
wait 300
log at lasers
windows
log end of lasers
press "Close" "Laser Lines"
waitclosed "Laser Lines"
press "Detectors..."
waitopen "Detectors"
waitdrawn "Detectors" 3
edit "Detectors" "200"
edit "Detectors" "0" 2
wait 300
press "Close" "Detectors"
waitclosed "Detectors"
$(scan_control_steps)
$(frame_size_steps)
$(track_lines_steps)
press "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 16
waitsteady "$image" 1000
grab "$image" $screens/line514.ppm
$(save_image_steps)
waitclosed "$image"
log operator done
press "Exit" "KQV 770"
OPS
play scan 240
grep -q "box .*$differs" "$work/scan.log" && fail "the second boot reprogrammed the driver again"
track_lines scan
chosen=$(rows scan)
[ "$(lit "$chosen")" = "514 10" ] || fail "514 nm is not lit alone at 10 %: $chosen"
mapfile -t frames < <(find "$home/Data" -name '*.kqv' -printf '%T@ %p\n' | sort -n | cut -d' ' -f2-)
[ "${#frames[@]}" -eq 1 ] || fail "not one frame saved: $(find "$home/Data" -name '*.kqv')"
# 10 % of 514 nm by its calibration polynomial: 0.9 * 0.1 + 1 * 0.1^2 = 0.91 V
# of the DAC's 10 V, 373 of 4095 of the AOTF's range (488 nm has a measured
# curve of its own).
power=$(awk 'BEGIN { printf "%.6f", 373 / 4095 }')
truth=$("$build/bin/yrel_specimen_frame" "${frames[0]}" 1 514 "$power" 200) ||
  fail "the frame under 514 nm is not the specimen as 514 nm lights it: $truth"
# The channel's former line and the driver's other lines light it otherwise:
# the comparison tells the lines apart.
for other in 458 488 543; do
  "$build/bin/yrel_specimen_frame" "${frames[0]}" 1 "$other" "$power" 200 >/dev/null &&
    fail "the frame under 514 nm matches the specimen under $other nm too"
done

# 4. 514 nm switched off while the recording the log-out kept uses it.
switch off514 "514 nm"
ticked off514 514 && fail "514 nm was not switched off"
ticked off514 488 || fail "488 nm was switched off with 514 nm"
dump >"$work/stored.sql"
lines_dump >"$work/stored-lines.sql"

# 5. The next log-in lists the lines as the tool left them and writes
# nothing into the system database.
{ relogin_steps; laser_lines_steps; printf '%s\n' 'log operator done' 'press "Exit" "KQV 770"'; } >"$work/after.op"
play after 180
grep -q "box .*$differs" "$work/after.log" && fail "the boot after 514 nm was switched off reprogrammed the driver"
after=$(rows after)
[ "$(nms "$after")" = "405 488 543 " ] || fail "514 nm switched off, the main program lists: $after"
lines_dump >"$work/login-lines.sql"
diff "$work/stored-lines.sql" "$work/login-lines.sql" >"$work/lines.diff" ||
  fail "the log-in changed the laser lines the tool stored: $(cat "$work/lines.diff")"
dump >"$work/login.sql"
diff "$work/stored.sql" "$work/login.sql" >"$work/login.diff" ||
  fail "the log-in wrote into the system database: $(head -20 "$work/login.diff")"

# 6. The FCS head taken off and put back on its port, then stored: the
# system database is as it was, row for row.
cat >"$work/fcshead.op" <<OPS
waitopen "$main"
wait 500
tab "Configuration"
current "Configuration"
wait 300
click "None" "$main" "FCS Head"
wait 500
click "Sideport" "$main" "FCS Head"
wait 500
log fcs head back
texts "$main"
$(store_steps)
OPS
run_setarn fcshead
sed -n '/^log fcs head back$/,/^shown$/p' "$work/fcshead.log" | grep 'Button "Sideport"' | holds ' checked' ||
  fail "the FCS head is not back on its side port"
dump >"$work/fcshead.sql"
diff "$work/login.sql" "$work/fcshead.sql" >"$work/fcshead.diff" ||
  fail "the FCS head taken off and put back changed the configuration: $(head -20 "$work/fcshead.diff")"

# 7. In the tool: Tab leaves the FCS page's 1 % field for the next one, the
# text typed after it going there, and Shift+Tab goes back; 99999 V there is
# refused by the store with a word, storing nothing; "NDD" ticked without a detector
# stores nothing and says why (no history entry); "Motorized XY Stage" unticked
# with NDD unticked again is stored.
cat >"$work/stage.op" <<OPS
waitopen "$main"
wait 500
tab "FCS"
current "FCS"
wait 300
field "1%" "$main"
key backspace
key backspace
key backspace
key backspace
type "2.50"
key tab
type "X"
wait 300
log after tab
texts "$main"
key backspace
type "1.3"
key shift+tab
key backspace
key backspace
key backspace
key backspace
key backspace
type "99999"
wait 300
log after shift tab
texts "$main"
key tab
shown
shown
click "Store All Changes" "$main"
box "store the new system database" "Yes"
box "The dampening voltage 99999 for 1% is outside" "OK"
field "1%" "$main"
key backspace
key backspace
key backspace
key backspace
key backspace
type "2.50"
wait 300
tab "Configuration"
current "Configuration"
wait 300
click "NDD" "$main"
wait 300
shown
shown
click "Store All Changes" "$main"
box "store the new system database" "Yes"
box "NDD is not stored" "OK"
log ndd refused
texts "$main"
click "NDD" "$main"
click "Motorized XY Stage" "$main"
wait 500
log stage off
texts "$main"
$(store_steps)
OPS
stores=$(sqlite3 "$home/Conf.mdb" 'SELECT COUNT(*) FROM [History]')
run_setarn stage
fields=$(sed -n '/^log after tab$/,/^key backspace$/p' "$work/stage.log" | grep '^  Edit ')
grep -q 'Edit "2.50"' <<<"$fields" || fail "Tab did not leave the 1 % field as typed: $fields"
grep -q "$(printf '\t')" <<<"$fields" && fail "Tab typed a tab into a field: $fields"
grep -q 'Edit "X"' <<<"$fields" || fail "the text typed after Tab did not go to the next field: $fields"
fields=$(sed -n '/^log after shift tab$/,/^key tab$/p' "$work/stage.log" | grep '^  Edit ')
grep -q 'Edit "99999"' <<<"$fields" && grep -q 'Edit "1.3"' <<<"$fields" ||
  fail "Shift+Tab did not go back to the 1 % field: $fields"
grep -qF 'The dampening voltage 99999 for 1% is outside' "$work/stage.log" ||
  fail "99999 V for 1 % was not refused on the screen: $(grep '^box' "$work/stage.log")"
grep -q 'box .*NDD is not stored: none of its detectors is in use' "$work/stage.log" ||
  fail "NDD without a detector was stored without a word"
sed -n '/^log ndd refused$/,/^click/p' "$work/stage.log" | grep 'Button "NDD"' | holds ' checked' ||
  fail "the refused store unticked NDD on the page"
[ "$(sqlite3 "$home/Conf.mdb" 'SELECT COUNT(*) FROM [History]')" = $((stores + 1)) ] ||
  fail "the refused NDD store added a history entry, or the stage's store none"
[ "$(sqlite3 "$database" 'SELECT NDD FROM "Available Systems"')" = 0 ] || fail "NDD was stored on without a detector"
[ "$(sqlite3 "$database" "SELECT Status FROM \"Available Stages\" WHERE \"ID Available\" = 'Stage'")" = "Do not use" ] ||
  fail "the stage was not switched off"
[ "$(sqlite3 "$database" "SELECT Status FROM \"Available Interfaces\" WHERE \"ID Available\" = 'CANO'")" != "Do not use" ] ||
  fail "switching the stage off switched off the bus the other devices are on"

# 8. The log-in after the stage was switched off: no device misses its bus,
# and the FCS head put back boots every device by its type.
{ relogin_steps; laser_lines_steps; printf '%s\n' 'log operator done' 'press "Exit" "KQV 770"'; } >"$work/nostage.op"
play nostage 180
grep -i "Interface not found\|can not move\|no HWType found" "$work/nostage.out" &&
  fail "a device lost its interface with the stage: $(grep -i 'Interface not found' "$work/nostage.out" | head -5)"
[ "$(nms "$(rows nostage)")" = "405 488 543 " ] || fail "the lines changed with the stage: $(rows nostage)"
exit 0
