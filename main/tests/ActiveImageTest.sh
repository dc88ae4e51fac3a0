#!/usr/bin/env bash
# The image a command acts on is the window the user last activated, in a
# program folder of its own on the simulated instrument, worked with real
# clicks: a frame, a line scan and a time series of three frames are scanned
# and saved ("frame", "line", "series"; a saved image is never scanned into
# again, so each scan opens its own window). The user moves the line scan's
# and the time series' windows apart, clicks into the line scan's window and
# exports "Raw data single" as TIF: the export dialog names the line scan
# and writes its one line (256 x 1), though the time series was scanned
# last; then clicks into the time series' window and exports again: the
# dialog names the time series and writes a frame of it (256 x 256). With a
# third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "active image" "$@"

unsaved() { echo "Unnamed$1 * - Darvo, Palette : No Palette "; }
saved() { echo "$1 - Darvo, Palette : No Palette "; }
# scan_and_save <n> <run button> <name>: the run into a new window, Unnamed<n>, saved under the name.
scan_and_save() {
  printf '%s\n' "click \"$2\" \"Scan Control\"" "waitopen \"$(unsaved "$1")\"" "waitdrawn \"$(unsaved "$1")\" 4" \
    "waitsteady \"$(unsaved "$1")\" 2000" 'press "Save Image" "Scan Control"'
  if headless; then
    printf '%s\n' "answer 1 \"$3\""
  else
    printf '%s\n' 'waitopen "Save Image and Parameter"' "edit \"Save Image and Parameter\" \"$3\"" 'press "&OK"'
  fi
  printf '%s\n' "waitopen \"$(saved "$3")\""
}
# mode <caption>: a scan mode chosen in the "Mode..." dialog.
mode() {
  printf '%s\n' 'press "Mode..."' 'waitopen "Scan Mode"' "click \"$1\" \"Scan Mode\"" 'wait 500' \
    'press "Close" "Scan Mode"' 'waitclosed "Scan Mode"'
}
# export_steps <name>: the panel's "Export Image..." writing a raw single
# TIF into C:\Data\Export\<name>; the dialog logged as the user sees it.
export_steps() {
  printf '%s\n' 'press "Export Image..." "KQV 770"' 'waitopen "Export Images and Data"' 'wait 300' "log at export $1" \
    'windows' 'log end' 'choose "Export Images and Data" "TIF - Tagged Image File (*.tif)"' \
    'choose "Export Images and Data" "Raw data single"' \
    "edit \"Export Images and Data\" \"C:\\Data\\Export\\\\$1\\x.tif\"" 'press "&Save"' \
    'waitclosed "Export Images and Data" top' "waitfile $home/Data/Export/$1/x.tif"
}
mkdir -p "$home/Data/Export/line" "$home/Data/Export/series"
cat >"$work/active.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
$(scan_and_save 1 Single frame)
$(mode Line)
$(scan_and_save 2 Single line)
$(mode Frame)
press "Time Series..." "Scan Control"
waitopen "Time Series Control"
edit "Time Series Control" "3"
wait 300
$(scan_and_save 3 "Start Time Series" series)
press "Close" "Time Series Control"
waitclosed "Time Series Control"
move "$(saved line)" 10 450
move "$(saved series)" 900 450
clickat "$(saved line)" 60 60
wait 500
$(export_steps line)
clickat "$(saved series)" 60 60
wait 500
$(export_steps series)
screenshot $screens/active_exported.png
log operator done
press "Exit" "KQV 770"
OPS
play active 240

# named <mark>: the image the export dialog named there.
named() {
  sed -n "/^at $1\$/,/^end\$/p" "$log" | grep -A1 'Static "Image :"' |
    sed -n 's/^window: *Static "\(.*\)" [0-9]* x [0-9]* in .*/\1/p' | tail -n 1
}
size() { tiffinfo "$1" 2>/dev/null | grep -m1 -o 'Image Width: [0-9]* Image Length: [0-9]*'; }
[ "$(named "export line")" = line ] || fail "after a click into the line scan the export names \"$(named "export line")\""
[ "$(size "$home/Data/Export/line/x.tif")" = "Image Width: 256 Image Length: 1" ] ||
  fail "the line scan's export is $(size "$home/Data/Export/line/x.tif"), not its line"
[ "$(named "export series")" = series ] ||
  fail "after a click into the time series the export names \"$(named "export series")\""
[ "$(size "$home/Data/Export/series/x.tif")" = "Image Width: 256 Image Length: 256" ] ||
  fail "the time series' export is $(size "$home/Data/Export/series/x.tif"), not its frame"
echo "active image: passed"
