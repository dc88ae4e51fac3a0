#!/usr/bin/env bash
# The KQV 770 dialogs worked as a user works them, with clicks and keys (on a
# desktop through the display), in a program folder of its own on the
# simulated instrument:
# - with Z Settings, Focus and Image open, "Close" in Z Settings closes Z
#   Settings and leaves the others open;
# - a dialog covered by another comes to the top (and shows whole on the
#   screen) when its panel button is pressed again;
# - a zoom typed into Frame Size is taken on Enter and on Tab (Tab moves on
#   to the next control): the field width shown follows, and the next scan's
#   saved recording has that zoom and its pixels that size;
# - the main panel's menu bar takes F10, Alt alone and Alt with a letter;
# - started off line, a scan's window says "OFF LINE" in its title.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "dialog work" "$@"
save=$(save_image_steps "Scan Control")

# A scan from the scan control (the n-th image window), saved.
scan_and_save() {
  printf '%s\n' 'press "Single" "Scan Control"' "waitopen \"Unnamed$1 * - Darvo, Palette : No Palette \"" \
    "waitsteady \"Unnamed$1 * - Darvo, Palette : No Palette \" 1000" "$save" \
    "waitclosed \"Unnamed$1 * - Darvo, Palette : No Palette \""
}

cat >"$work/first.op" <<OPS
$(login_steps)
click "Scan Control" "KQV 770"
waitopen "Scan Control"
click "Z Settings..." "Scan Control"
waitopen "Z Settings"
click "Focus..." "KQV 770"
waitopen "Focus"
click "Image..." "KQV 770"
waitopen "Image"
move "Image" 10 540
wait 300
log at three open
windows
click "Focus..." "KQV 770"
waitshown "Focus"
log at focus shown again
windows
click "Close" "Z Settings"
waitclosed "Z Settings" top
wait 300
log at closed
windows
click "Close" "Focus"
click "Close" "Image"
waitclosed "Image" top
click "Frame Size and Zoom..." "Scan Control"
waitopen "Frame Size"
$(scan_and_save 1)
clickfield "Frame Size" 2
key Tab
type "2"
key Enter
wait 300
log at zoom entered
windows
$(scan_and_save 2)
clickfield "Frame Size" 2
key Tab
type "4"
key Tab
wait 300
log at zoom tabbed
windows
$(scan_and_save 3)
click "Images" "KQV 770"
key Alt+A
key F
waitopen "Focus"
log opened by alt and a letter
click "Close" "Focus"
waitclosed "Focus" top
click "Images" "KQV 770"
key F10
key A
key Z
waitopen "Z Settings"
log opened by f10
click "Close" "Z Settings"
waitclosed "Z Settings" top
click "Images" "KQV 770"
key Alt
key A
key B
waitopen "Bleach Control"
log opened by alt
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play first 250

# A section of the log, from "at <name>" to the next.
section() { awk -v s="at $1" '$0 == s { on = 1; next } on && /^at / { on = 0 } on' "$log"; }
# The program's dialogs open in a section, top of the z-order first.
dialogs() { section "$1" | sed -n 's/^window: YrelDialog "\([^"]*\)".*/\1/p' | tr '\n' ','; }
# The text of the n-th edit field of a dialog in a section.
field() {
  section "$1" | awk -v d="window: YrelDialog \"$2\" " -v n="$3" '
    index($0, d) == 1 { on = 1; next } /^window: [^ ]/ { on = 0 }
    on && /Edit "/ && ++k == n { sub(/.*Edit "/, ""); sub(/".*/, ""); print; exit }'
}

open=$(dialogs "three open")
for d in "Z Settings" Focus Image; do
  case ",$open" in *",$d,"*) ;; *) fail "$d is not open: $open" ;; esac
done
[ "${open%%,*}" = Image ] || fail "the last dialog opened is not the top one: $open"
again=$(dialogs "focus shown again")
[ "${again%%,*}" = Focus ] || fail "Focus pressed again did not come to the top: $again"
closed=$(dialogs closed)
case ",$closed" in *",Z Settings,"*) fail "Close in Z Settings left it open: $closed" ;; esac
case ",$closed" in *",Focus,"*) ;; *) fail "Close in Z Settings closed Focus: $closed" ;; esac
case ",$closed" in *",Image,"*) ;; *) fail "Close in Z Settings closed Image: $closed" ;; esac

# Frame Size's third field is the zoom; Scan Control's first the zoom.
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > 0 && b > 0 && (a - b) / b < 0.001 && (b - a) / b < 0.001) }'; }
[ "$(field "zoom entered" "Frame Size" 3)" = 2 ] || fail "Enter did not keep zoom 2: $(field "zoom entered" "Frame Size" 3)"
[ "$(field "zoom entered" "Scan Control" 1)" = 2 ] || fail "the scan control does not show the zoom taken on Enter"
[ "$(field "zoom tabbed" "Frame Size" 3)" = 4 ] || fail "Tab did not keep zoom 4: $(field "zoom tabbed" "Frame Size" 3)"
[ "$(field "zoom tabbed" "Scan Control" 1)" = 4 ] || fail "the scan control does not show the zoom taken on Tab"
# The frame's width in µm, shown beside "Width / height".
shown_width() {
  section "$1" | awk -v d='window: YrelDialog "Frame Size" ' '
    index($0, d) == 1 { on = 1; next } /^window: [^ ]/ { on = 0 }
    on && /Static "Width \/ height"/ { next_one = 1; next }
    on && next_one && /Static "/ { sub(/.*Static "/, ""); sub(/ .*/, ""); print; exit }'
}
width1=$(shown_width "zoom entered")
width2=$(shown_width "zoom tabbed")
near "$(awk -v w="$width1" 'BEGIN { print w / 2 }')" "$width2" || fail "zoom 4's width $width2 is not half zoom 2's $width1"

mapfile -t saved < <(saved_recordings)
[ "${#saved[@]}" -eq 3 ] || fail "not three recordings saved: $(find "$home/Data" -type f)"
spacing1=$(info_double "${saved[0]}" 1000001C)
for k in 1 2; do
  zoom=$((2 * k))
  [ "$(info_double "${saved[$k]}" 10000016)" = "$zoom.0" ] ||
    fail "scan $((k + 1)) was recorded at zoom $(info_double "${saved[$k]}" 10000016), not $zoom"
  near "$(awk -v s="$spacing1" -v z="$zoom" 'BEGIN { print s / z }')" "$(info_double "${saved[$k]}" 1000001C)" ||
    fail "scan $((k + 1))'s pixels are $(info_double "${saved[$k]}" 1000001C) µm, not 1/$zoom of $spacing1 µm"
done
# Started off line, a scan says so in its window's title.
cat >"$work/offline.op" <<OPS
waitopen "Yrel"
click "Off Line" "Yrel"
press "KQV 770"
waitopen "OFF LINE Initialization"
waitopen "KQV 770"
click "Scan Control" "KQV 770"
waitopen "Scan Control"
press "Single" "Scan Control"
waitopen "Unnamed1 OFF LINE * - Darvo, Palette : No Palette "
answer 7
log operator done
press "Exit" "KQV 770"
OPS
play offline 120
echo "dialog work: passed (Close, shown again, zoom taken on Enter and Tab: $width1 and $width2 µm, menu keys, off line said)"
