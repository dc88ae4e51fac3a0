#!/usr/bin/env bash
# The planes an image window shows, as a user works a stack on a desktop:
# 5 slices typed into the Z Settings show their range and the current slice
# at once; a two-channel 256 x 256 x 5 stack of the simulated specimen is
# scanned and the slice slider dragged to the last plane; a second stack,
# the first not kept, shows the plane its selector names; it is saved; the
# slider dragged to the second plane shows it, also after 2.5D
# and back to xy; the orthogonal sections show the bar's crossing point (its
# ranges the stack's), a Z typed into the bar's field, a click into the XY
# picture and the Z slider dragged each move it, and the grab's XY picture
# is that plane with the section lines where the bar says; an export of the
# window leaves its title the record's name; the window's copy pasted from
# the clipboard is the sections alone. Then, after a restart, the
# recording loaded from the database window does the same (a click in the
# lower-left quarter of its XY picture and a line dragged there too), and its 3D mode
# renders the stack straight on with its bright spots where the stack has
# them, from the back (the bar's back view) with them mirrored, and so in
# each transparency and surface mode of the bar. Every grab is compared with
# the saved file's planes. With a third argument the screenshots are kept
# there.
set -uo pipefail
# A pipe is read to its end (no grep -q): under pipefail a writer cut off early fails the check.
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "ortho planes" "$@"
view=$build/bin/yrel_stack_view
scan="Unnamed1 * - Darvo, Palette : No Palette "
# The second stack, the first not kept, takes the first one's place on the screen.
rescan="Unnamed2 * - Darvo, Palette : No Palette "
window="Q stack - Darvo, Palette : No Palette "
mkdir -p "$home/Data/Export"

# The clicks into the XY picture go to fixed points of the window's client
# area; which sample and line they name is worked out afterwards from where
# the grab before shows the picture.
click=(103 160)
loaded_click=(103 160)
# Then a click into the loaded picture's lower-left quarter, away from the
# lines, makes the crossing point jump there; a press 3 pixels below the
# horizontal line it leaves (within a line's reach of 5, which grabs the line
# and does not jump) dragged down moves only that line.
lower_click=(40 320)
line_drag=(70 323 70 340)
paste_image_later "$work/ortho_clip.png"
cat >"$work/first.op" <<OPS
$(login_steps)
press "Scan Control" "KQV 770"
waitopen "Scan Control"
press "Channels and Tracks..." "Scan Control"
waitopen "Channels"
press "Add Track" "Channels"
wait 300
press "Close" "Channels"
press "Frame Size and Zoom..."
waitopen "Frame Size"
press "256 x 256" "Frame Size"
wait 200
press "Close" "Frame Size"
press "Z Settings..."
waitopen "Z Settings"
press "Z Stack" "Z Settings"
wait 200
log at z stack
windows
clickfield "Z Settings"
key End
key Back
key Back
type "5\n"
wait 200
log at slices typed
windows
press "Start Stack" "Z Settings"
waitopen "$scan"
waitdrawn "$scan" 16
waitsteady "$scan" 2000
press "Slice" "$scan"
wait 1000
slide "$scan" 1 5
wait 1000
waitsteady "$scan" 1000
grab "$scan" $work/scanned.ppm
log at scanned
windows
answer 7
press "Start Stack" "Z Settings"
waitopen "$rescan"
wait 1000
waitdisabled "Stop" "$rescan"
waitsteady "$rescan" 1000
grab "$rescan" $work/rescanned.ppm
log at rescanned
windows
press "Save Image" "Scan Control"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "Q stack"
press "&OK"
waitclosed "Save Image and Parameter"
waitopen "$window"
wait 1000
log at saved
windows
slide "$window" 1 2
wait 1000
waitsteady "$window" 1000
grab "$window" $work/xy_dragged.ppm
log at dragged
windows
press "2.5 D" "$window"
wait 2000
press "xy" "$window"
wait 1500
waitsteady "$window" 1000
grab "$window" $work/xy_back.ppm
log at back
windows
press "Ortho" "$window"
wait 1500
waitsteady "$window" 1000
grab "$window" $work/ortho.ppm
screenshot $screens/ortho.png
log at ortho
windows
press "Copy" "$window"
waitfile $work/ortho_clip.png
clickfield "$window" 3
key End
key Back
type "5\n"
wait 1000
waitsteady "$window" 1000
grab "$window" $work/ortho_typed.ppm
log at typed
windows
clickat "$window" ${click[0]} ${click[1]}
wait 1000
waitsteady "$window" 1000
grab "$window" $work/ortho_clicked.ppm
log at clicked
windows
slide "$window" 3 4
wait 1000
waitsteady "$window" 1000
grab "$window" $work/ortho_slid.ppm
screenshot $screens/ortho_slid.png
log at slid
windows
press "Image..." "KQV 770"
waitopen "Image"
press "Export..." "Image"
waitopen "Export Images and Data"
choose "Export Images and Data" "BMP - Windows Bitmap (*.bmp)"
choose "Export Images and Data" "Contents of image window single"
edit "Export Images and Data" "C:\\Data\\Export\\win.bmp"
press "&Save"
wait 3000
log at exported
windows
log operator done
press "Exit" "KQV 770"
OPS
play first 200
# The one question: whether the first stack is kept before the second replaces it.
asked=$(grep '^asked: box' "$log")
[ "$asked" = 'asked: box "Darvo" "Save changes in "Unnamed1"?" (answered from the script)' ] ||
  fail "the program said: $asked"
stack=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$stack" ] || fail "the stack was not saved"

# What a section's windows log says of the image window's controls.
logged() { awk -v at="at $1" '$0 == at { on = 1; steps = 0; next } on && /^step / && ++steps == 2 { exit } on' "$log"; }
section() {
  logged "$1" | awk -v top="window: AfxWnd \"${2:-$window}\"" 'index($0, top) == 1 { on = 1; print; next }
                                                               on && /^window: [^ ]/ { exit } on'
}
edits() { section "$1" | grep -o 'Edit "[^"]*" 34 x' | cut -d'"' -f2 | head -n 3 | tr '\n' ' ' | sed 's/ $//'; }
slice() { section "$1" "${2:-$window}" | grep -o 'Edit "[0-9]*/[0-9]*"' | cut -d'"' -f2 | head -n 1; }
# The Z Settings dialog's texts: the slices and the range beside them, and the current slice.
zsettings() {
  logged "$1" | sed -n '/^window: YrelDialog "Z Settings"/,/^window: [^ ]/p' | grep -o '\(Edit\|Static\) "[^"]*"' |
    awk -F'"' '$2 == "Slices" { n = 1; next } n == 1 { slices = $2; n = 2; next } n == 2 { range = $2; n = 0 }
               $2 == "Current slice" { c = 1; next } c == 1 { current = $2; c = 0 }
               END { print slices " " range " " current }'
}
# sample_at <grab> <plane> <x> <y>: the sample and line of the picture that
# a client point shows, found from the picture's place in the grab.
sample_at() {
  local at
  at=$(shows "$1" "$2" crossed | grep "^plane $2 at" | grep -o 'at [0-9]*,[0-9]*' | tr -d 'at ')
  echo "$(($3 - ${at%,*} + 1)) $(($4 - ${at#*,} + 1))"
}
# shows <grab> <plane> [crossed]: the plane the grab shows, or why not.
shows() {
  local out
  out=$("$view" "$1" "$stack" "$2" ${3:+"$3"} 2>&1) || fail "$(basename "$1") does not show plane $2 of the saved stack: $out" >&2
  echo "$out"
}

# Typed into the Z Settings, 5 slices show their range and the current slice at once.
[ "$(zsettings "z stack")" = "20 19.00 µm 11" ] || fail "the Z Settings start at $(zsettings "z stack")"
[ "$(zsettings "slices typed")" = "5 4.00 µm 5" ] ||
  fail "5 slices typed: the Z Settings show $(zsettings "slices typed"), not 5 4.00 µm 5"
# The second stack replaced the first in its place: its selector and its picture name the same plane.
[ "$(slice scanned "$scan")" = 5/5 ] || fail "the slider dragged to the last plane reads $(slice scanned "$scan")"
rescanned=$(slice rescanned "$rescan")
[ -n "$rescanned" ] || fail "after the second stack the window shows no slice selector"
shows "$work/rescanned.ppm" "${rescanned%/*}" >/dev/null
[ "$(slice saved)" = "$rescanned" ] || fail "the saved window's slice selector reads $(slice saved)"
[ "$(slice dragged)" = 2/5 ] || fail "the slider dragged to the second plane reads $(slice dragged)"
shows "$work/xy_dragged.ppm" 2 >/dev/null
[ "$(slice back)" = 2/5 ] || fail "back from 2.5D the selector reads $(slice back)"
shows "$work/xy_back.ppm" 2 >/dev/null
# The orthogonal sections start at the middle of the stack; the bar's ranges are the stack's.
[ "$(edits ortho)" = "129 129 3" ] || fail "the sections' bar shows $(edits ortho), not the middle 129 129 3"
shows "$work/ortho.ppm" 3 crossed | grep "^plane 3 .*lines at x 129, y 129$" >/dev/null || fail "the sections do not cross at 129, 129"
# The window's "Copy" puts the sections on the desktop's clipboard as the
# window shows them, from their layout's corner on: the x-y picture lies
# 2 pixels (its frame's gap) from the pasted picture's left edge, no margin.
convert "$work/ortho_clip.png" "$work/ortho_clip.ppm" || fail "the pasted sections are no PNG"
shows "$work/ortho_clip.ppm" 3 crossed | grep "^plane 3 at 2,[0-9]* of the grab: 0 pixels differ, lines at x 129, y 129$" >/dev/null ||
  fail "the pasted sections are not the window's from their corner on: $(shows "$work/ortho_clip.ppm" 3 crossed | grep '^plane 3')"
[ "$(edits typed)" = "129 129 5" ] || fail "Z typed as 5: the bar shows $(edits typed)"
shows "$work/ortho_typed.ppm" 5 crossed >/dev/null
read -r cx cy <<<"$(sample_at "$work/ortho_typed.ppm" 5 "${click[@]}")"
[ "$cx" -ge 1 ] && [ "$cx" -le 256 ] && [ "$cy" -ge 1 ] && [ "$cy" -le 256 ] || fail "the click missed the picture: $cx, $cy"
[ "$(edits clicked)" = "$cx $cy 5" ] || fail "a click at sample $cx, line $cy: the bar shows $(edits clicked)"
shows "$work/ortho_clicked.ppm" 5 crossed | grep "^plane 5 .*lines at x $cx, y $cy$" >/dev/null ||
  fail "after the click the lines are not at $cx, $cy: $(shows "$work/ortho_clicked.ppm" 5 crossed)"
[ "$(edits slid)" = "$cx $cy 4" ] || fail "the Z slider dragged to 4: the bar shows $(edits slid)"
shows "$work/ortho_slid.ppm" 4 crossed | grep "^plane 4 .*lines at x $cx, y $cy$" >/dev/null || fail "the Z slider's plane is not shown"
# The export wrote the window's picture, and the window kept its name.
identify "$home/Data/Export/win.bmp" >/dev/null 2>&1 || fail "the window's BMP was not written: $(ls "$home/Data/Export")"
logged exported | grep "^window: AfxWnd \"$window\"" >/dev/null ||
  fail "after the export the window is not titled \"$window\": $(logged exported | grep '^window: AfxWnd')"

# After a restart: the recording loaded from the database window.
cat >"$work/second.op" <<OPS
$(relogin_steps)
press "Load" "Images.mdb - Darvo"
waitopen "$window"
waitdrawn "$window" 8
waitsteady "$window" 1000
press "Ortho" "$window"
wait 1500
waitsteady "$window" 1000
grab "$window" $work/loaded.ppm
log at loaded
windows
# The loaded window is not the active one: a click on its status line
# brings it forward first.
clickat "$window" 300 470
wait 300
clickat "$window" ${loaded_click[0]} ${loaded_click[1]}
wait 1000
waitsteady "$window" 1000
grab "$window" $work/loaded_clicked.ppm
log at loaded clicked
windows
clickat "$window" ${lower_click[0]} ${lower_click[1]}
wait 1000
waitsteady "$window" 1000
grab "$window" $work/lower_clicked.ppm
log at lower clicked
windows
drag "$window" ${line_drag[*]}
wait 1000
waitsteady "$window" 1000
grab "$window" $work/line_dragged.ppm
log at line dragged
windows
press "3D" "$window"
wait 3000
waitsteady "$window" 1000
grab "$window" $work/render3d.ppm
screenshot $screens/render3d.png
log at 3d
windows
press "#1311" "$window"
wait 3000
waitsteady "$window" 1000
grab "$window" $work/render3d_back.ppm
screenshot $screens/render3d_back.png
log at 3d back
windows
$(for mode in 1324 1323 1317 1315 1316; do
  printf '%s\n' "press \"#$mode\" \"$window\"" 'wait 3000' "waitsteady \"$window\" 1000" \
    "grab \"$window\" $work/render3d_$mode.ppm" "screenshot $screens/render3d_$mode.png" "log at 3d $mode"
done)
log operator done
press "Exit" "KQV 770"
OPS
play second 150
grep -q '^asked: box' "$log" && fail "the program said: $(grep '^asked: box' "$log")"
[ "$(edits loaded)" = "129 129 3" ] || fail "the loaded window's sections' bar shows $(edits loaded)"
shows "$work/loaded.ppm" 3 crossed >/dev/null
read -r cx cy <<<"$(sample_at "$work/loaded.ppm" 3 "${loaded_click[@]}")"
[ "$cx" -ge 1 ] && [ "$cx" -le 256 ] && [ "$cy" -ge 1 ] && [ "$cy" -le 256 ] || fail "the click missed the loaded picture: $cx, $cy"
[ "$(edits "loaded clicked")" = "$cx $cy 3" ] || fail "a click at $cx, $cy of the loaded window: $(edits "loaded clicked")"
shows "$work/loaded_clicked.ppm" 3 crossed | grep "lines at x $cx, y $cy$" >/dev/null || fail "the loaded window's lines are not at $cx, $cy"
read -r lx ly <<<"$(sample_at "$work/loaded_clicked.ppm" 3 "${lower_click[@]}")"
[ "$lx" -ge 1 ] && [ "$lx" -le 128 ] && [ "$ly" -gt 128 ] && [ "$ly" -le 256 ] ||
  fail "the click missed the loaded picture's lower-left quarter: $lx, $ly"
[ "$(edits "lower clicked")" = "$lx $ly 3" ] ||
  fail "a click at $lx, $ly in the loaded picture's lower-left quarter: the bar shows $(edits "lower clicked")"
shows "$work/lower_clicked.ppm" 3 crossed | grep "lines at x $lx, y $ly$" >/dev/null ||
  fail "after the click into the lower-left quarter the lines are not at $lx, $ly: $(shows "$work/lower_clicked.ppm" 3 crossed)"
read -r _ dy <<<"$(sample_at "$work/lower_clicked.ppm" 3 "${line_drag[2]}" "${line_drag[3]}")"
[ "$(edits "line dragged")" = "$lx $dy 3" ] ||
  fail "the horizontal line dragged from the lower-left quarter to line $dy: the bar shows $(edits "line dragged")"
shows "$work/line_dragged.ppm" 3 crossed | grep "lines at x $lx, y $dy$" >/dev/null ||
  fail "after the line's drag the lines are not at $lx, $dy: $(shows "$work/line_dragged.ppm" 3 crossed)"
# The 3D mode renders the stack straight on: its bright spots (above the
# transparency ramp's start, a quarter of the 8-bit range) where the stack's
# maximum over z has them, in their channel's colour.
out=$("$build/bin/yrel_render_view" "$work/render3d.ppm" "$stack" 64 2>&1) || fail "the 3D view does not show the stack: $out"
# Its back view (the bar's "Shadow rendering back view") shows the same
# spots mirrored left to right.
out=$("$build/bin/yrel_render_view" "$work/render3d_back.ppm" "$stack" 64 mirrored 2>&1) ||
  fail "the 3D view's back view does not show the stack mirrored: $out"
# So does each mode of transparency and surfaces, from voxels and through
# OpenGL: "Basic" and "Advanced" transparency, "Basic", "Advanced" and
# "Full Res." surfaces, all straight on.
for mode in 1324 1323 1317 1315 1316; do
  out=$("$build/bin/yrel_render_view" "$work/render3d_$mode.ppm" "$stack" 64 2>&1) ||
    fail "the 3D view's render mode $mode does not show the stack: $out"
done
echo "ortho planes: passed"
