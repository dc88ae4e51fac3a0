#!/usr/bin/env bash
# The texts of the main program's dialogs as a user reads them, in a program
# folder of its own on the simulated instrument: the start-up switchboard
# shows "On Line" and "Off Line" whole inside it; the stage control's slider
# reads "XY step [µm]"; the Z settings' optical slice names its channel
# still after the number of slices and the interval were typed (and taken
# with Tab); Frame Size gives the frame's width and height in µm. Every
# label stands beside a control it names or is hidden with it (Frame Size,
# Detectors, Microscope, Laser Lines, Bleach Control, the stage's position),
# and every option button has a caption; on line the panel does not say
# OFF LINE, started off line it does. New Database... and Open Database...
# start in the program folder's Data folder. The panel's menu bar draws its
# access letters underlined, and Alt with them opens a menu and an item.
# Scan and System Information shows its labels whole, the stack's size in
# µm and in pixels, the date with its year and the time with AM or PM.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "dialog texts" "$@"

cat >"$work/texts.op" <<OPS
waitopen "Yrel"
log at switchboard
windows
screenshot $screens/texts_switchboard.png
log end
press "KQV 770"
waitopen "KQV 770"
$(stage_control_steps)
wait 500
log at stage
windows
screenshot $screens/texts_stage.png
log end
log at panel
windows
log end
screenshot $screens/texts_panel.png
press "New Database..."
waitopen "Create New Database"
wait 300
log at new database
windows
log end
click "Cancel" "Create New Database"
waitclosed "Create New Database"
press "Open Database..."
waitopen "Open Database"
wait 300
log at open database
windows
log end
click "Cancel" "Open Database"
waitclosed "Open Database"
press "Detectors..."
waitopen "Detectors"
press "Microscope..."
waitopen "Microscope"
press "Laser Lines..."
waitopen "Laser Lines"
wait 300
log at dialogs
windows
log end
press "Scan Control"
waitopen "Scan Control"
press "Bleach..." "Scan Control"
waitopen "Bleach Control"
wait 300
log at bleach
windows
log end
screenshot $screens/texts_bleach.png
press "Frame Size and Zoom..."
waitopen "Frame Size"
wait 300
log at frame
windows
log end
press "Z Settings..."
waitopen "Z Settings"
click "Z Stack" "Z Settings"
wait 500
log at z
windows
log end
edit "Z Settings" "5"
key Tab
wait 300
edit "Z Settings" "2" 2
key Tab
wait 500
log at z typed
windows
screenshot $screens/texts_z.png
log end
press "Image..." "KQV 770"
waitopen "Image"
click "Scan Information" "Image"
waitopen "Scan and System Information"
wait 2000
grab "Scan and System Information" $work/scan_information.ppm
screenshot $screens/texts_scan_information.png
click "Images" "KQV 770"
key Alt+A
wait 300
key T
waitopen "Time Series Control"
log operator done
press "Exit"
OPS
play texts 150

# at <mark> <caption>: that window's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n "/^window: [A-Za-z#0-9]* \"$2\" /,/^window: [^ ]/p"; }

board=$(at switchboard Yrel)
for option in "On Line" "Off Line"; do
  grep -q "Button \"$option\" " <<<"$board" || fail "the switchboard does not show \"$option\""
done
cut=$(children_outside "Yrel" <<<"$board")
[ -z "$cut" ] || fail "the switchboard cuts off: $cut"
at stage "Stage Control" | grep 'Static "XY step \[µm\]"' >/dev/null ||
  fail "the stage control's slider does not read \"XY step [µm]\": $(at stage "Stage Control" | grep -i step)"
for size in $(at frame "Frame Size" | sed -n 's/^window: *Static "\([0-9.]*\) µm" .*/\1/p' | head -n 2); do
  [[ "$size" =~ ^[0-9]+\.[0-9]{2}$ ]] || fail "Frame Size shows the frame as \"$size\""
done
[ "$(at frame "Frame Size" | grep -c 'Static "[0-9]*\.[0-9][0-9] µm"')" -ge 2 ] ||
  fail "Frame Size does not show the frame's width and height in µm"
slice() { at "$1" "Z Settings" | grep -A2 'Static "Optical slice"' | sed -n 's/^window: *ComboBox "\([^"]*\)" .*/\1/p'; }
[ "$(slice z)" = Ch1 ] || fail "the optical slice names \"$(slice z)\", not the channel"
at "z typed" "Z Settings" | grep -A2 'Static "Slices"' | grep 'Edit "5"' >/dev/null || fail "the slices typed were not kept"
[ "$(slice "z typed")" = Ch1 ] || fail "after slices and interval were typed the optical slice names \"$(slice "z typed")\""
# Scan and System Information: every label whole, the stack's size in µm
# (the frame's width and height Frame Size shows, the 5 slices 2 µm apart
# deep) and in pixels, the date with its year and the time as the clock
# shows it, with AM or PM (one of the last minutes).
read -r width height < <(at frame "Frame Size" | sed -n 's/^window: *Static "\([0-9.]*\) µm" .*/\1/p' | head -n 2 | tr '\n' ' ')
clock=$(for m in 0 1 2 3; do LC_ALL=C date -d "-$m min" +"%I:%M %p"; done | paste -sd '|')
shown=$("$build/bin/yrel_status_shown" "$work/scan_information.ppm" "Objective=*" "Pixel Depth=*" \
  "Stack Size [µm]=$width µm  x  $height µm  x  8.00 µm" "              [Pixel]=512  x  512  x  5" \
  "Stage Position=*" "Average=1" "Next Scan=*" "RAM=*" "Pagefile=*" "Image Memory=*" \
  "date=$(LC_ALL=C date +%m/%d/%y)" "clock=$clock") ||
  fail "Scan and System Information does not show its texts whole and right: $shown"
# Labels: each named one is hidden or has a control right of it in its row.
# labelled <mark> <window> <label>: true when the label is not shown or a
# control (not another label) stands beside it.
labelled() {
  at "$1" "$2" | awk -v label="$3" '
    # A hosted control stands at its host'"'"'s place: the line after the host.
    /^window: / { line = $0; sub(/^window: /, "", line); match(line, /^ */); depth = RLENGTH / 2
      sub(/^ +/, "", line)
      if (!match(line, / [0-9]+ x [0-9]+ in -?[0-9]+,-?[0-9]+/)) next
      split(substr(line, RSTART + 1), f, /[ ,]/)
      if (line ~ /^AtlAxWin /) { hx = f[5]; hy = f[6]; hd = depth; next }
      if (depth != hd + 1) next
      n++; xs[n] = hx; ys[n] = hy
      if (index(line, "Static \"" label "\" ") == 1) { lx = hx; ly = hy; found = 1 } }
    END { if (!found) exit 0
      for (i = 1; i <= n; i++) if (ys[i] == ly && xs[i] > lx) exit 0
      exit 1 }'
}
for case in "frame|Frame Size|Camera format" "dialogs|Detectors|Ratio sources" "dialogs|Detectors|Unmixing gain / offset" \
  "dialogs|Detectors|Camera exposure" "dialogs|Microscope|Reflector" "dialogs|Laser Lines|Centre (nm)" \
  "dialogs|Laser Lines|Band width (nm)" "bleach|Bleach Control|Trigger in / out" "bleach|Bleach Control|Saved settings"; do
  IFS='|' read -r mark window label <<<"$case"
  labelled "$mark" "$window" "$label" || fail "$window shows \"$label\" without a control beside it"
done
# The laser lines' range has its label before it, as a user reads the row.
at dialogs "Laser Lines" | holds 'Static "Centre (nm)"' || fail "Laser Lines does not name its range's centre"
for window in "Bleach Control" "Laser Lines"; do
  blank=$(at "$([ "$window" = "Bleach Control" ] && echo bleach || echo dialogs)" "$window" | grep -c '^window: *Button "" ')
  [ "$blank" -eq 0 ] || fail "$window shows $blank buttons or options without a caption"
done
at bleach "Bleach Control" | holds 'Button "Line 1"' || fail "Bleach Control does not name its first line"
position=$(at stage "Stage Control" | grep -A1 'Static "Current Pos:"' | sed -n 's/^window: *Static "\([^"]*\)" .*/\1/p' | tail -n 1)
[[ "$position" =~ ^X\ -?[0-9]+\.[0-9]\ \ Y\ -?[0-9]+\.[0-9]\ µm$ ]] || fail "the stage's \"Current Pos:\" reads \"$position\""
at panel "KQV 770" | holds '"OFF LINE"' && fail "on line the panel says OFF LINE"
# The database dialogs start in the program folder's Data folder, which is there.
for mark in "new database|Create New Database" "open database|Open Database"; do
  IFS='|' read -r m window <<<"$mark"
  # The folder shown is the first list of the dialog, beside "Look in" ("Create in").
  shown=$(at "$m" "$window" | sed -n 's/^window: *ComboBox "\([^"]*\)" .*/\1/p' | head -n 1)
  [ "$shown" = 'C:\Data' ] || fail "$window starts in \"$shown\", not the program folder's Data"
done
[ -d "$home/Data" ] || fail "the program folder has no Data folder"
# The menu bar's access letters, underlined: in the panel's bar (the rows of
# its own grey) the lowest inked row under File, Macro and Tools is the
# underline of the first letter alone (no descender in these words), so it
# covers only the left of the word.
panel=$(at panel "KQV 770" | sed -n 's/^window: YrelDialog "KQV 770" \([0-9]*\) x [0-9]* at \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2 \3/p')
read -r pw px py <<<"$panel"
[ -n "$pw" ] || fail "the panel's place is not in the list"
convert "$screens/texts_panel.png" -crop "${pw}x80+${px}+${py}" -colorspace gray -depth 8 gray:"$work/bar.raw" 2>/dev/null ||
  fail "the panel's menu bar cannot be read"
underlines=$(python3 - "$work/bar.raw" "$pw" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read(); w = int(sys.argv[2]); h = len(data) // w
bar = [y for y in range(h) if sum(abs(v - 240) <= 2 for v in data[y * w:(y + 1) * w]) * 2 >= w]
ink = lambda x, y: data[y * w + x] < 100
cols = [x for x in range(w) if any(ink(x, y) for y in bar)]
words, start, last = [], None, None
for x in cols:
    if start is None: start = last = x
    elif x - last > 4: words.append((start, last)); start = last = x
    else: last = x
if start is not None: words.append((start, last))
# The window's own edges are no words.
words = [(a, b) for a, b in words if a > 4 and b < w - 5 and b - a >= 6]
for a, b in words:
    low = max(y for y in bar if any(ink(x, y) for x in range(a, b + 1)))
    under = [x for x in range(a, b + 1) if ink(x, low)]
    print(a, b, min(under), max(under))
PY
)
[ "$(wc -l <<<"$underlines")" -ge 6 ] || fail "the panel's menu bar shows these words: $underlines"
for word in 1 4 5; do  # File, Macro, Tools
  read -r a b u v <<<"$(sed -n "${word}p" <<<"$underlines")"
  [ $((u - a)) -le 1 ] && [ $((v - a)) -le $(((b - a) / 2)) ] && [ $((v - u)) -ge 4 ] ||
    fail "menu word $word (columns $a-$b) has no underlined first letter: its lowest row spans $u-$v"
done

# Started off line the panel says so, beside Exit.
cat >"$work/offline.op" <<OPS
waitopen "Yrel"
press "KQV 770"
waitopen "OFF LINE Initialization"
waitclosed "OFF LINE Initialization"
waitopen "Exit"
wait 500
log at panel
windows
log end
screenshot $screens/texts_offline_panel.png
log operator done
press "Exit"
OPS
play offline 120 -offline
at panel "KQV 770" | holds 'Static "OFF LINE" ' || fail "off line the panel does not say so"
echo "dialog texts: passed"
