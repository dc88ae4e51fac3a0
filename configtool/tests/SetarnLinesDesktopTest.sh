#!/usr/bin/env bash
# The laser lines a service engineer switches in the configuration tool, as
# the main program boots them afterwards, on a desktop with real clicks and
# keys in a new program folder installed as scripts/session installs one:
# - "Store All Changes" with nothing changed leaves every table of the
#   system database as it was (sqlite3 dumps before and after), and the
#   main program's next boot opens no Error Log;
# - the first line, 405 nm, switched off: the next log-in lights 488 nm at
#   10 % as before, and 543 nm stays off at its own power;
# - back to the delivered lines from the history, 458 nm switched on goes to
#   a channel the instrument drives: the main program lists it, lights it
#   when the user chooses it, and its boot reports nothing;
# - 514 nm switched on while every channel of the visible lines is held:
#   the "Change Laserline" dialog says so and starts at the first line that
#   holds a channel of the visible lines (never 405 nm's), the user types
#   the one to remove (543 nm), and "Apply" gives its channel to 514 nm,
#   whose frequency the main program's next boot programs into the driver;
#   the main program then lists 514 nm and no longer the removed line.
# With a fourth argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/SetarnFolder.sh"
setarn_folder "setarn's laser lines on the desktop" "$@"

# login <name> [<steps>]: the main program logged in, its windows logged
# once the boot is over ("at boot"), the Laser Lines dialog logged ("at
# lasers"), the steps played in it, and the program left with "Exit".
# With $reprogrammed set the boot is to say once that the AOTF driver differs
# from the database (a line moved to another channel), which the user confirms.
login() {
  { echo 'waitopen "Yrel"'
    [ -n "${reprogrammed:-}" ] && echo 'shown'
    echo 'press "KQV 770"'
    [ -n "${reprogrammed:-}" ] && echo 'box "The database has not the same wavelengths as the AOTF driver" "OK"'
    echo 'waitopen "KQV 770"'; echo 'wait 2000'
    echo 'log at boot'; echo 'windows'; echo 'log end of boot'
    echo 'press "Laser Lines..."'; echo 'waitopen "Laser Lines"'; echo 'waitdrawn "Laser Lines" 3'
    echo 'log at lasers'; echo 'windows'; echo 'log end of lasers'
    [ -n "${2:-}" ] && printf '%s\n' "$2"
    echo 'press "Close" "Laser Lines"'; echo 'waitclosed "Laser Lines"'; echo 'log operator done'
    echo 'press "Exit" "KQV 770"'; } >"$work/$1.op"
  play "$1" 150
  sed -n '/^at boot$/,/^end of boot$/p' "$work/$1.log" | holds '"Error Log"' &&
    fail "the boot opened the Error Log ($1): $(grep -i 'error\|HWType' "$work/$1.out" | head -5)"
  grep -q "no HWType found" "$work/$1.out" && fail "the boot found a device without a type ($1)"
}

# power <rows> <nm>: the power a line shows.
power() { awk -v nm="$2" '$3 == nm {print $4}' <<<"$1"; }

# The delivered lines; the session ends with 488 nm lit at 10 %, which the
# next log-in keeps.
login first
first=$(rows first)
[ "$(nms "$first")" = "405 488 543 " ] || fail "a new folder lists other lines: $first"
[ "$(lit "$first")" = "488 10" ] || fail "a new folder's log-in does not light 488 nm alone at 10 %: $first"

# Store with nothing changed: the tables stay as they are, the boot is clean.
dump >"$work/before.sql"
cat >"$work/unchanged.op" <<OPS
waitopen "$main"
wait 500
$(store_steps)
OPS
run_setarn unchanged
dump >"$work/after.sql"
diff "$work/before.sql" "$work/after.sql" >"$work/store.diff" ||
  fail "a store with nothing changed changed the database: $(head -20 "$work/store.diff")"
login unchanged
[ "$(rows unchanged)" = "$first" ] || fail "the lines changed after a store of nothing: $(rows unchanged)"

# The first line switched off: 488 nm keeps its light, 543 nm its power.
cat >"$work/no405.op" <<OPS
waitopen "$main"
wait 500
tab "Laser Modul"
current "Laser Modul"
wait 300
click "405 nm" "$main"
wait 500
log lines
texts "$main"
grab $screens/setarn_lines_no405.png
$(store_steps)
OPS
run_setarn no405
sed -n '/^log lines$/,/^grab/p' "$work/no405.log" | grep 'Button "405 nm"' | holds checked &&
  fail "the 405 nm line was not switched off"
login no405
no405=$(rows no405)
[ "$(nms "$no405")" = "488 543 " ] || fail "405 nm switched off, the main program lists: $no405"
[ "$(lit "$no405")" = "488 10" ] || fail "405 nm switched off, the log-in lights another line: $no405"
[ "$(power "$no405" 543)" = "$(power "$first" 543)" ] || fail "543 nm took another line's power: $no405"

# Back to the delivered lines; 458 nm on, then 514 nm with every channel of
# the visible lines held: the dialog frees the channel of the line typed.
cat >"$work/more.op" <<OPS
waitopen "$main"
wait 500
tab "Configuration"
current "Configuration"
click "   Restore from History" "$main"
wait 500
expect "$main" "You must store this restored"
tab "Laser Modul"
current "Laser Modul"
wait 300
click "458 nm" "$main"
wait 500
log with 458
texts "$main"
click "514 nm" "$main"
waitopen "Change Laserline"
wait 300
captions "Change Laserline"
log offered
texts "Change Laserline"
grab $screens/setarn_change_laserline.png
field "Line to remove:" "Change Laserline"
key backspace
key backspace
key backspace
type "543"
click "Apply" "Change Laserline"
waitclosed "Change Laserline"
wait 500
log with 514
texts "$main"
grab $screens/setarn_lines_514.png
$(store_steps)
OPS
run_setarn more
# checked <section> <nm>: whether the tool showed the line's box checked in the section logged.
checked() {
  sed -n "/^log $1\$/,/^click\|^grab\|^answer/p" "$work/more.log" | grep "Button \"$2 nm\"" | holds ' checked'
}
checked "with 458" 458 || fail "458 nm was not switched on: $(sed -n '/^log with 458$/,/^click/p' "$work/more.log" | grep nm)"
# The dialog explains itself and starts at the first line that holds a channel.
offered=$(sed -n '/^log offered$/,/^grab/p' "$work/more.log")
grep -q 'Static "There is no free channel' <<<"$offered" || fail "the Change Laserline dialog does not say why: $offered"
# A visible line is offered only the visible lines' channels: not 405 nm's.
grep -q 'ComboBox "\(458\|488\|543\)"' <<<"$offered" ||
  fail "the Change Laserline dialog does not start at a visible line: $offered"
checked "with 514" 514 || fail "514 nm did not get the freed channel"
checked "with 514" 543 && fail "543 nm was not removed"
checked "with 514" 458 || fail "458 nm lost its channel"

# The main program lists 458 and 514 nm, lights 458 nm when chosen, and
# still lights 488 nm at 10 %.
reprogrammed=1 login more "$(printf '%s\n' 'click "Line 2" "Laser Lines"' 'wait 500' 'log chosen' 'windows' 'log end of lasers')"
more=$(rows more)
[ "$(nms "$more")" = "405 458 488 514 " ] || fail "the main program lists other lines: $more"
[ "$(lit "$more")" = "488 10" ] || fail "the log-in lights another line: $more"
chosen=$(rows more chosen)
lit "$chosen" | holds '^458 ' || fail "458 nm is not lit when chosen: $chosen"
exit 0
