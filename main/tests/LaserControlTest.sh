#!/usr/bin/env bash
# The laser control window as a user works it on a desktop: opened from the
# "Laser Lines" dialog's "Laser Control...", the second laser of its list
# (HeNe1) chosen with a click on its row, "Output [mW]" chosen and the output
# slider dragged to 40: a macro run from the Macros dialog reads the current
# recording's HeNe1 back at 40 % of the maximum power the window shows, in mW.
# The macro then sets that power to 0.7 mW and stores an attenuator driver,
# which makes the program re-read the lasers: HeNe1 stays chosen with its own
# values, and the slider takes the new power (0.7 mW as a share of the
# maximum), which "Output [%]" writes back and a second run reads.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "laser control" "$@"
headless && { echo "laser control: a desktop test"; exit 1; }

editor="Visual Basic Editor - Vobrin"
# The macro shows the recording's HeNe1 power, then sets it to 0.7 mW and has
# the attenuator driver stored, which makes the program re-read the lasers.
macro='Sub ReadLaser()\nDim ok As Integer\nDim l As Object\nSet l = Kqv7.DarvoRecording.LaserObjectByName(\"HeNe1\", ok)\nMsgBox \"HeNe1 \" & ok & \" at \" & l.Power\nl.Power = 0.7\nKqv7.Hardware.AomDrv.Select 0\nMsgBox \"stored \" & Kqv7.Hardware.AomDrv.Store\nEnd Sub'
cat >"$work/laser.op" <<OPS
$(login_steps)
press "Laser Lines..."
waitopen "Laser Lines"
click "Laser Control..." "Laser Lines"
waitopen "Laser Control"
move "Laser Control" 1400 300
wait 300
log at opened
windows
log end
clickat "Laser Control" 20 28
wait 300
click "Output [mW]" "Laser Control"
wait 300
slide "Laser Control" 1 40
wait 500
log at set
windows
log end
$(macro_module_steps "$macro")
click "Save" "$editor"
waitopen "Save As"
edit "Save As" "C:\Data\Macros.qvb"
press "&Save" "Save As"
waitclosed "Save As" top
wait 500
click "Run" "Macros"
box "HeNe1" "OK"
box "stored" "OK"
wait 500
log at reread
windows
log end
click "Output [%]" "Laser Control"
wait 300
click "Run" "Macros"
box "HeNe1" "OK"
box "stored" "OK"
wait 300
screenshot $screens/laser_control.png
log operator done
answer 7
click "Exit" "KQV 770"
OPS
play laser 150

# at <mark>: the laser control window's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n '/^window: [A-Za-z#0-9]* "Laser Control" /,/^window: [^ ]/p'; }
# chosen <mark>: the laser the window's list has chosen there.
chosen() { at "$1" | sed -n 's/^item: *"\(.*\)" chosen$/\1/p'; }
# shown <mark> <label>: the text the window shows beside that label there.
shown() { at "$1" | grep -A1 "Static \"$2\"" | sed -n '2s/^window: *Static "\([^"]*\)" .*/\1/p'; }
# boxes: the texts of the macro's boxes, in order.
mapfile -t boxes < <(sed -n 's/^box "Vobrin": //p' "$log")
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !((a - b) ^ 2 < 1e-6) }'; }

first=$(at opened | sed -n 's/^item: *"\(.*\)".*/\1/p' | head -n 1)
second=$(at opened | sed -n 's/^item: *"\(.*\)".*/\1/p' | sed -n 2p)
[ "$second" = HeNe1 ] || fail "HeNe1 is not the second laser of the list: $(at opened | grep '^item:')"
[ "$(chosen opened)" = "$first" ] || fail "the window did not open on the first laser: $(at opened | grep '^item:')"
[ "$(chosen set)" = HeNe1 ] || fail "a click on the list's second row did not choose HeNe1: $(at set | grep '^item:')"
maximum=$(shown set "Maximum Power:" | sed -n 's/^\([0-9.]*\) mW$/\1/p')
[ -n "$maximum" ] || fail "the window shows no maximum power for HeNe1: $(at set | grep -A1 Maximum)"
[ "${#boxes[@]}" -eq 4 ] || fail "the macro did not show its four boxes: ${boxes[*]}"
# The slider at 40 in mW: the recording's HeNe1 holds 40 % of its maximum in mW.
power=$(sed -n 's/^HeNe1 1 at \(.*\)$/\1/p' <<<"${boxes[0]}")
near "${power:-x}" "$(awk -v m="$maximum" 'BEGIN { print m * 0.4 }')" ||
  fail "the slider at 40 in mW did not give the recording's HeNe1 40 % of $maximum mW: ${boxes[0]}"
[ "${boxes[1]}" = "stored True" ] || fail "the attenuator driver was not stored, the lasers not re-read: ${boxes[1]}"
# The re-read keeps HeNe1 chosen, with its own values.
[ "$(chosen reread)" = HeNe1 ] || fail "the re-read lost the chosen laser: $(at reread | grep '^item:')"
for label in "Maximum Power:" "Wavelength:" "Status:"; do
  [ "$(shown reread "$label")" = "$(shown set "$label")" ] ||
    fail "after the re-read \"$label\" shows \"$(shown reread "$label")\", not HeNe1's \"$(shown set "$label")\""
done
# The re-read put the macro's 0.7 mW on the slider (its share of the maximum),
# which "Output [%]" then wrote to HeNe1 as a percentage.
power=$(sed -n 's/^HeNe1 1 at \(.*\)$/\1/p' <<<"${boxes[2]}")
expected=$(awk -v m="$maximum" 'BEGIN { printf "%d", 0.7 * 100 / m + 0.5 }')
near "${power:-x}" "$expected" ||
  fail "after the re-read \"Output [%]\" did not write the slider's $expected % of HeNe1's 0.7 mW: ${boxes[2]}"
echo "laser control: passed"
