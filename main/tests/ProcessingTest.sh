#!/usr/bin/env bash
# The image operations as a user works them on a desktop (real clicks and
# keys of the display's pointer and keyboard), in a program folder of its own
# on the simulated instrument: a two-channel 256 x 256 x 5 stack of the
# simulated specimen is scanned and saved as "stack"; then every operation
# below is set up in its dialog from "Image...", "Process..." (its list, its
# radio buttons, its typed numbers, its tab pages; sources from the lists
# opened by a click on the arrow, by Down and by Alt+Down, and by "Click into
# window") and applied; a frame saved before, its window closed and its
# record deleted, is not offered. Each makes a new image window, which is
# saved; the saved result must hold the operation worked out on the saved
# source's samples (yrel_processed_stack). The stack's window shows at the
# end a plane of the saved stack, and the program still takes clicks (About
# opens). The projection dialog offers its source without a channel box.
# Every result's record describes its file's size. The Settings dialog
# shows the controls of its first page. With a
# third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "image operations" "$@"

# A frame saved as "ToDelete", its window closed and its record deleted:
# no dialog offers it (the first filter's source list starts with the stack).
frame="Unnamed1 * - Darvo, Palette : No Palette "
scanned="Unnamed2 * - Darvo, Palette : No Palette "
stack="stack - Darvo, Palette : No Palette "
titled() { echo "$1 - Darvo, Palette : No Palette "; }

# The steps that save the image window of that caption under a name; the
# window then bears the name.
save_as() {
  printf '%s\n' "press \"Save\" \"$1\"" 'waitopen "Save Image and Parameter"' \
    "edit \"Save Image and Parameter\" \"$2\"" 'press "&OK"' "waitopen \"$(titled "$2")\""
}

# The cases, one a line: a name (the saved result's), the button of the
# "Process" dialog, the dialog's caption, the caption of the window the
# operation makes (a copy's is its source's), what yrel_processed_stack checks, its second source (a
# case's name) and numbers, then the steps in the dialog before "Apply"
# (";" between steps).
cases=(
  "lowpass3|Filter|Filter|Filter - stack|lowpass3||clickat \"Filter\" 100 36;key Home;key Return"
  "lowpass5|Filter|Filter|Filter - stack|lowpass5||click \"&5 x 5\" \"Filter\""
  "lowpass7|Filter|Filter|Filter - stack|lowpass7||click \"&7 x 7\" \"Filter\""
  "sharpness3|Filter|Filter|Filter - stack|sharpness3||clickat \"Filter\" 60 226;key Down;key Down;click \"&3 x 3\" \"Filter\""
  "median|Filter|Filter|Filter - stack|median||clickat \"Filter\" 60 226;key Down;key Down;key Down"
  "lowpass3ch2|Filter|Filter|Filter - stack|lowpass3-channel 2||clickat \"Filter\" 60 226;key Down;click \"&3 x 3\" \"Filter\";click \"All\" \"Filter\";key Up;key Return"
  "maxy|Projection|Projection|Projection - stack|max-y||click \"1\" \"Projection\""
  "maxx|Projection|Projection|Projection - stack|max-x||click \"1\" \"Projection\";click \"&X\" \"Projection\""
  "maxz|Projection|Projection|Projection - stack|max-z||click \"1\" \"Projection\";click \"&Z\" \"Projection\""
  "transparenty|Projection|Projection|Projection - stack|transparent-y||click \"1\" \"Projection\";click \"&Y\" \"Projection\";clickat \"Projection\" 110 228;click \"Tra&nsparent\" \"Projection\""
  "keepmaxy|Projection|Projection|Projection - stack|keep-maximum-y||click \"1\" \"Projection\";clickat \"Projection\" 110 228;click \"&Keep Maximum\" \"Projection\""
  "add|Add|Add|Add - stack , lowpass3|add|lowpass3|clickat \"Add\" 424 36;log list opened;windows;log end;key Down;key Return"
  "addtyped|Add|Add|Add - stack , lowpass3|add-typed|lowpass3 2 1 3 5|clickat \"Add\" 334 177;clickat \"$(titled lowpass3)\" 100 100;clickat \"Add\" 117 419;key End;key Home shift;type \"2\";key Tab;key End;key Home shift;type \"1\";clickat \"Add\" 45 443;key End;key Home shift;type \"3\";clickat \"Add\" 339 431;key End;key Home shift;type \"5\";key Tab"
  "subtract|Subtract|Subtract|Subtract - stack , lowpass3|subtract|lowpass3|clickat \"Subtract\" 300 36;key Down alt;key Down alt;key Down;key Return"
  "multiply|Multiply|Multiply|Multiply - stack , lowpass3|multiply|lowpass3|clickat \"Multiply\" 300 36;key Escape;key Down"
  "divide|Divide|Divide|Divide - stack , lowpass3|divide|lowpass3|click \"Click into window\" \"Divide\";clickat \"$stack\" 100 100;clickat \"Divide\" 334 177;clickat \"$(titled lowpass3)\" 120 80"
  "ratio|Ratio|Ratio|Ratio - stack , lowpass3|ratio|lowpass3|clickat \"Ratio\" 424 36;key Down;key Return"
  "copych2|Copy Channel|Copy|stack|copy-channel 2||click \"Ch1\" \"Copy\";key Down;key Return"
  "duplicate|Duplicate||stack|copy||"
)

steps=""
for c in "${cases[@]}"; do
  IFS='|' read -r name button dialog made _ second setup <<<"$c"
  # The stack is the active window: the dialogs offer it first.
  steps+="log case $name"$'\n'"click \"xy\" \"$stack\""$'\n'
  if [ -n "$dialog" ]; then
    steps+="click \"$button\" \"Process\""$'\n'"waitopen \"$dialog\""$'\n'"wait 300"$'\n'
    steps+="$(tr ';' '\n' <<<"$setup")"$'\n'
    steps+="wait 300"$'\n'"log at $name"$'\n'"windows"$'\n'"log end"$'\n'
    steps+="screenshot $screens/processing_$name.png"$'\n'
    steps+="click \"&Apply\" \"$dialog\""$'\n'
  else
    # An operation without a dialog works on the active window.
    steps+="click \"$button\" \"Process\""$'\n'
  fi
  # A copy and a duplicate bear their source's name: the new window is the
  # second of that caption, the one in front.
  count=""
  [ "$made" = stack ] && count=" 2"
  steps+="waitopen \"$(titled "$made")\"$count"$'\n'"waitsteady \"$(titled "$made")\" 500"$'\n'
  [ -n "$dialog" ] && steps+="click \"&Close\" \"$dialog\""$'\n'"waitclosed \"$dialog\" top"$'\n'
  # The new window shows its pixels once the calculation ends, in the mode it
  # opens in (xy), a plane the calculation wrote: grabbed a few times, as a
  # loaded machine may take a while.
  if [ "$made" != stack ]; then
    for k in 1 2 3 4 5; do
      steps+="grab \"$(titled "$made")\" $work/opened_${name}_$k.ppm"$'\n'"wait 400"$'\n'
    done
  fi
  steps+="$(save_as "$(titled "$made")" "$name")"$'\n'
  # The first filtered stack stays as a second source, clear of the
  # dialogs; the others close (Alt+F4 on their window).
  if [ "$name" = lowpass3 ]; then
    # The new image shows its pixels: its first channel in the split view.
    steps+="move \"$(titled "$name")\" 310 640"$'\n'"click \"Split xy\" \"$(titled "$name")\""$'\n'
    steps+="waitsteady \"$(titled "$name")\" 500"$'\n'"grab \"$(titled "$name")\" $work/lowpass3.ppm"$'\n'
    steps+="click \"xy\" \"$(titled "$name")\""$'\n'
  else
    steps+="click \"xy\" \"$(titled "$name")\""$'\n'"key F4 alt"$'\n'"waitclosed \"$(titled "$name")\" top"$'\n'
  fi
done

cat >"$work/processing.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
press "Single" "Scan Control"
waitopen "$frame"
waitsteady "$frame" 1000
$(save_as "$frame" ToDelete)
key F4 alt
waitclosed "$(titled ToDelete)" top
answer 6
press "Delete" "Images.mdb - Darvo"
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
click "Ch2" "Channels"
wait 500
press "Close" "Channels"
waitclosed "Channels"
press "Z Settings..."
waitopen "Z Settings"
press "Z Stack" "Z Settings"
wait 200
edit "Z Settings" "5"
edit "Z Settings" "1" 3
wait 300
press "Start Stack" "Z Settings"
waitopen "$scanned"
waitdrawn "$scanned" 8
waitsteady "$scanned" 2000
press "Close" "Z Settings"
waitclosed "Z Settings" top
press "Close" "Scan Control"
waitclosed "Scan Control" top
$(save_as "$scanned" stack)
move "$stack" 1080 0
press "Image..." "KQV 770"
waitopen "Image"
press "Process..." "Image"
waitopen "Process"
$steps
log cases done
click "Settings..." "Process"
waitopen "Settings"
waitdrawn "Settings" 3
log at settings
windows
log end
screenshot $screens/processing_settings.png
click "&Cancel" "Settings"
waitclosed "Settings" top
click "xy" "$stack"
waitsteady "$stack" 500
grab "$stack" $work/stack_after.ppm
click "About" "KQV 770"
waitopen "About" 1
log about opened
press "Close" "About"
waitclosed "About" top
log operator done
press "Exit" "KQV 770"
OPS
play processing 400

saved() { find "$home/Data" -name "$1.kqv" | head -n 1; }
# A click on a source box's arrow opens its list.
awk '/^list opened$/,/^end$/' "$log" | grep "window: *ComboLBox" >/dev/null || fail "a click on the arrow opens no list"
settings=$(awk '/^at settings$/,/^end$/' "$log")
for control in 'Static "Startup configuration :"' 'ComboBox "' 'Button "&OK"'; do
  grep -q "window: .*$control" <<<"$settings" || fail "the Settings dialog does not show $control"
done
# The projection dialog's one box is its source: no channel is chosen, every
# channel is projected (yrel_processed_stack max-y).
projection=$(awk '/^at maxy$/,/^end$/' "$log" | sed -n '/^window: [A-Za-z#0-9]* "Projection" /,/^window: [^ ]/p')
boxes=$(grep '^window: *ComboBox ' <<<"$projection" || true)
[ "$(wc -l <<<"$boxes")" -eq 1 ] && holds '^window:   ComboBox "stack" ' <<<"$boxes" ||
  fail "the projection dialog shows other boxes than its source: $boxes"
[ -z "$(saved ToDelete)" ] || fail "the deleted record's image file is still there"
source_file=$(saved stack)
[ -n "$source_file" ] || fail "the stack was not saved"
for c in "${cases[@]}"; do
  IFS='|' read -r name _ _ _ operation second _ <<<"$c"
  result=$(saved "$name")
  [ -n "$result" ] || fail "$name: no result was saved"
  read -r other numbers <<<"$second"
  args=()
  [ -n "$other" ] && args+=("$(saved "$other")") && [ -z "${args[0]}" ] && fail "$name: no $other saved"
  read -r -a more <<<"${numbers:-}"
  read -r operation extra <<<"$operation"
  checked=$("$build/bin/yrel_processed_stack" "$operation" "$result" "$source_file" ${extra:+$extra} "${args[@]}" "${more[@]}") ||
    fail "$name: $checked"
  echo "$name: $checked"
  # A new window of two sources stores a colour for each of its channels,
  # the default ones it shows them in (red, green, blue, then white).
  if [ -n "$other" ]; then
    channels=$(grep -o '[0-9]* channel(s)' <<<"$checked" | cut -d' ' -f1)
    defaults=("255,0,0" "0,255,0" "0,0,255")
    for ((c = 0; c < ${channels:-0}; ++c)); do
      got=$("$build/bin/yrel_stored_colour" "$result" $c) || fail "$name: $got"
      want=${defaults[$c]:-255,255,255}
      [ "$got" = "$want" ] || fail "$name: channel $((c + 1)) is stored in $got, not in $want"
    done
    [ "${channels:-0}" -ge 1 ] || fail "$name: no channels: $checked"
  fi
  if [ -f "$work/opened_${name}_1.ppm" ]; then
    for k in 1 2 3 4 5; do
      opened=$("$build/bin/yrel_stack_view" "$work/opened_${name}_$k.ppm" "$result" 1) && break
      plane=$(grep -o 'shown: plane [0-9]*' <<<"$opened" | grep -o '[0-9]*$')
      [ -n "$plane" ] && opened=$("$build/bin/yrel_stack_view" "$work/opened_${name}_$k.ppm" "$result" "$plane") && break
    done || {
      [ -n "$screens" ] && cp "$work/opened_${name}_5.ppm" "$screens/"
      fail "$name: the new window shows none of its planes within two seconds: $opened"
    }
  fi
done
# Every result's record describes the image its file holds: the database
# form's "Image Size" (the record's description) names the file's samples,
# lines and planes, and no count is unknown.
sizes=$(python3 - "$(find "$home/Data" -type f -name Images.mdb | head -n 1)" <<'PY'
import os, re, sqlite3, subprocess, sys
database = sys.argv[1]
rows = sqlite3.connect(database).execute("SELECT RecordingName, SampleData, FastViewInformation FROM Recordings")
for name, stored, blob in rows:
    path = stored.replace("%DatabasePath%\\", os.path.dirname(database) + "/", 1).replace("\\", "/")
    info = subprocess.run(["tiffinfo", path], capture_output=True, text=True).stdout
    pages = re.findall(r"Image Width: (\d+) Image Length: (\d+)", info)
    planes = pages.count(pages[0]) if pages else 0
    size = f"{pages[0][0]} x {pages[0][1]}" + (f" x {planes}" if planes > 1 else "") if pages else "no pages"
    text = bytes(blob or b"")
    shown = size.encode() in text and b"-1 x" not in text
    print(f"{name}|{size}|{'shown' if shown else 'not shown'}")
PY
) || fail "the records' descriptions cannot be read: $sizes"
wrong=$(grep -v '|shown$' <<<"$sizes")
[ -z "$wrong" ] || fail "records whose description does not give their file's size: $wrong"
colour=$("$build/bin/yrel_stored_colour" "$(saved lowpass3)" 0) || fail "the filtered stack stores no colour"
shown=$("$build/bin/yrel_shown_frame" "$work/lowpass3.ppm" "$(saved lowpass3)" "$colour") ||
  fail "the new image does not show its pixels: $shown"
# The stack's window still shows a plane of the saved stack, pixel for pixel.
kept=""
for plane in 1 2 3 4 5; do
  "$build/bin/yrel_stack_view" "$work/stack_after.ppm" "$source_file" $plane >/dev/null && kept=$plane
done
[ -n "$kept" ] || fail "the stack's window no longer shows the stack: $("$build/bin/yrel_stack_view" "$work/stack_after.ppm" "$source_file" 1)"
echo "processing: passed"
