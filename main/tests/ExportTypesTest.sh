#!/usr/bin/env bash
# Every export type and image type of the export dialog as a user chooses
# them on a desktop, on a saved two-channel 256 x 256 x 5 stack of the
# simulated specimen shown in xy: each case either writes files that an
# outside reader (tiffinfo, identify, ffprobe) reads, or the program says
# why not; a lossless picture of the window's contents shows the plane the
# window shows, pixel for pixel, and a raw picture has the stack's size. The
# table of cases is printed. With a third argument the screenshots are kept
# there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "export types" "$@"
view=$build/bin/yrel_stack_view
scan="Unnamed1 * - Darvo, Palette : No Palette "
window="Q stack - Darvo, Palette : No Palette "
# The ratio formats (Attofluor, MetaFluor) choose channels, not image types:
# their own tests write them.
formats=("KQV 6 - TIFF RGB Planar (*.tif)" "KQV 6 - TIFF Chunky (*.tif)" "TIFF 12-bit (*.tif)" "TIFF 16-bit (*.tif)"
         "TIF - Tagged Image File (*.tif)" "TIFLZW - Compressed TIFF (*.tif)"
         "BMP - Windows Bitmap (*.bmp)" "GIF - CompuServe (*.gif)" "JPEG - Best Quality (*.jpg)"
         "JPEG - Medium Quality (*.jpg)" "JPEG - Highest Compression (*.jpg)" "AVI - Video for Windows (*.avi)"
         "Apple - QuickTime (*.mov)")
kinds=("Raw data single" "Raw data series" "Contents of image window single" "Contents of image window series"
       "Full resolution image window single" "Full resolution image window series")
extension() { case "$1" in *.tif*) echo tif ;; *.bmp*) echo bmp ;; *.gif*) echo gif ;; *.jpg*) echo jpg ;;
  *.avi*) echo avi ;; *.mov*) echo mov ;; *.inf*) echo inf ;; *) echo "" ;; esac; }

cases=$work/cases.op
: >"$cases"
n=0
for f in "${!formats[@]}"; do
  for k in "${!kinds[@]}"; do
    n=$((n + 1))
    mkdir -p "$home/Data/Export/c$n"
    ext=$(extension "${formats[$f]}")
    cat >>"$cases" <<OPS
log case $n
press "Export..." "Image"
waitopen "Export Images and Data"
choose "Export Images and Data" "${formats[$f]}"
choose "Export Images and Data" "${kinds[$k]}"
edit "Export Images and Data" "C:\\Data\\Export\\c$n\\x${ext:+.$ext}"
answer 1
press "&Save"
waitclosed "Export Images and Data" top
wait 1500
OPS
  done
done
cat >"$work/export.op" <<OPS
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
edit "Z Settings" "5"
wait 200
press "Start Stack" "Z Settings"
waitopen "$scan"
waitdrawn "$scan" 16
waitsteady "$scan" 2000
press "Save Image" "Scan Control"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "Q stack"
press "&OK"
waitclosed "Save Image and Parameter"
waitopen "$window"
wait 1000
waitsteady "$window" 1000
grab "$window" $work/window.ppm
press "Image..." "KQV 770"
waitopen "Image"
include $cases
log case end
screenshot $screens/exported.png
log at end
windows
log operator done
press "Exit" "KQV 770"
OPS
play export 500
stack=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$stack" ] || fail "the stack was not saved"
"$view" "$work/window.ppm" "$stack" 1 >/dev/null || fail "the window does not show plane 1"

# What the program said during a case.
said() { awk -v at="case $1" -v next_="case $2" '$0 == at { on = 1; next } $0 == next_ { exit } on' "$log" |
  grep '^asked: box' | sed 's/^asked: box "[^"]*" "//; s/" (answered from the script)$//' | tr '\n' ' '; }
# readable <file>: the outside reader of its kind reads it; prints its size.
readable() {
  case "$1" in
    *.tif) tiffinfo "$1" 2>/dev/null | grep -m1 -o 'Image Width: [0-9]* Image Length: [0-9]*' ;;
    *.bmp | *.gif | *.jpg) identify -format '%w x %h' "$1[0]" 2>/dev/null ;;
    *.avi | *.mov) ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$1" 2>/dev/null ;;
    *) [ -s "$1" ] && echo "$(stat -c %s "$1") bytes" ;;
  esac
}
failed=
n=0
printf '%-40s %-38s %s\n' "export type" "image type" "outcome"
for f in "${!formats[@]}"; do
  for k in "${!kinds[@]}"; do
    n=$((n + 1))
    mapfile -t files < <(find "$home/Data/Export/c$n" -type f | sort)
    message=$(said $n $((n + 1)))
    if [ "${#files[@]}" -eq 0 ]; then
      if [ -n "$message" ]; then outcome="says: $message"; else outcome="FAULT: no file and no word"; failed=1; fi
    else
      first=${files[0]}
      size=$(readable "$first")
      if [ -z "$size" ]; then
        outcome="FAULT: ${first##*/} unreadable"
        failed=1
      else
        outcome="${#files[@]} file(s), ${first##*/} $size"
        [ -n "$message" ] && outcome="$outcome; said: $message"
        # The raw pictures are the stack's size; a lossless picture of the
        # window's contents is the plane the window shows.
        case "${kinds[$k]}" in
          Raw*) case "$first" in *.bmp | *.gif | *.jpg) [ "$size" = "256 x 256" ] || { outcome="FAULT: $outcome, not 256 x 256"; failed=1; } ;; esac ;;
          "Contents of image window single")
            case "$first" in
              *.bmp)  # lossless: GIF takes a palette of the picture's colours
                convert "$first" "$work/case$n.ppm" 2>/dev/null
                if "$view" "$work/case$n.ppm" "$stack" 1 >/dev/null; then outcome="$outcome, shows plane 1"
                else outcome="FAULT: $outcome, not the window's plane"; failed=1; fi ;;
            esac ;;
        esac
      fi
    fi
    printf '%-40s %-38s %s\n' "${formats[$f]}" "${kinds[$k]}" "$outcome"
  done
done
[ -z "$failed" ] || fail "some export neither wrote a readable file nor said why"
echo "export types: passed"
