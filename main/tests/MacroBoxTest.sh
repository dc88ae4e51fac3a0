#!/usr/bin/env bash
# A macro that scans a frame and then shows a message box, run from the
# Macros dialog on a desktop with real clicks and keys: while its box is on
# the screen (it is closed by a click only after the window was read), the
# new image window already shows the scanned frame pixel for pixel (the
# frame saved after the box is closed). The window is moved clear of the
# box, which the desktop centres on the screen.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "macro box" "$@"
headless && { echo "macro box: a desktop test"; exit 1; }

editor="Visual Basic Editor - Vobrin"
image="Unnamed1 * - Darvo, Palette : No Palette "
cat >"$work/box.op" <<OPS
$(login_steps)
$(macro_module_steps 'Sub ScanBox()\nKqv7.StartScan\nMsgBox \"Scanned\"\nEnd Sub')
click "Save" "$editor"
waitopen "Save As"
edit "Save As" "C:\Data\Macros.qvb"
press "&Save" "Save As"
waitclosed "Save As" top
wait 500
click "Run" "Macros"
waitopen "$image"
move "$image" 100 300
waitdrawn "$image" 16
waitsteady "$image" 1000
grab "$image" $work/during_box.ppm
screenshot $screens/macro_box.png
box "Scanned" "OK"
$(save_image_steps)
waitclosed "$image"
log operator done
answer 7
click "Exit" "KQV 770"
OPS
play box 150

mapfile -t frames < <(find "$home/Data" -name '*.kqv')
[ "${#frames[@]}" -eq 1 ] || fail "not one frame saved: ${frames[*]}"
shown=$("$build/bin/yrel_shown_frame" "$work/during_box.ppm" "${frames[0]}" 0,255,115) ||
  fail "while the macro's box is up its image window does not show the frame: $shown"
echo "macro box: the frame is shown while the macro's box is up"
