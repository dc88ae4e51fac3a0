#!/usr/bin/env bash
# The user-interface editor's context menu as a developer uses it, in a
# program folder of its own on the simulated instrument: the program started
# with -Developer shows the editor's dialog; a right-click into it opens the
# menu, and "&Insert" with a kind puts a new control of that kind there. Each
# new control stands centred on the clicked point with the kind's default
# size, in the window list, and the grab of the dialog changes inside that
# place only. The first is saved with "Save Configuration" and stands there
# again once "Load Configuration" has read the file in a new start.
# Arguments: the program, the build folder, the folder for screenshots.
set -uo pipefail
program=$1
build=$2
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "editor insert" "$1" "$2" "${3:-}"

# The editor's dialog of a developer start has no caption.
dialog='""'
# Each run ends as a developer ends: the dialog deleted from the menu.
end_steps() {
  printf '%s\n' "rightclickat $dialog 85 65" 'popup "Delete Dialog"' 'log operator done' 'box "Delete dialog" "Yes"'
}

# The place of the one control in the editor's frame after a run's "windows"
# step: "<width> x <height> in <x>,<y>"; empty when there is none.
control_place() {
  awk '/^step .*windows/ { n++ } n == '"$2"' && /^window:     AtlAxWin / {
         sub(/.*AtlAxWin "[^"]*" /, ""); print }' "$1"
}

# The kinds inserted: the menu's text, the default size, and the point of
# the dialog's client area clicked.
kinds=("Time Edit|60|30|30|20" "ZovSlider|200|30|46|36" "TreeControl|260|120|90|70")
for entry in "${kinds[@]}"; do
  IFS='|' read -r kind width height x y <<<"$entry"
  name=$(echo "$kind" | tr -d ' ')
  {
    printf '%s\n' "waitopen $dialog" 'wait 500' 'windows' "waitsteady $dialog" "grab $dialog $work/$name-before.pgm" \
      "rightclickat $dialog $x $y" 'popup "Insert"' "popup \"$kind\"" 'wait 500' 'windows' "waitsteady $dialog" \
      "grab $dialog $work/$name-after.pgm"
    if [ "$name" = TimeEdit ]; then
      printf '%s\n' "rightclickat $dialog 85 65" 'popup "Save Configuration"' 'waitopen "Save Dialog"' \
        'edit "Save Dialog" "C:\Data\Editor.yrel"' 'press "&Save" "Save Dialog"' 'waitclosed "Save Dialog" top' \
        "waitfile $home/Data/Editor.yrel" 'box "create an icon on the desktop" "No"'
    fi
    end_steps
  } >"$work/$name.op"
  play "$name" 90 -Developer
  cp "$work/$name-after.pgm" "$screens/" 2>/dev/null
  [ -z "$(control_place "$log" 1)" ] || fail "$kind: the developer start shows a control before the insertion"
  # Halves truncated: the control is centred on the click.
  want="$width x $height in $((x - width / 2)),$((y - height / 2))"
  got=$(control_place "$log" 2)
  [ "$got" = "$want" ] || fail "$kind: the new control stands at \"$got\", not \"$want\""
  python3 - "$work/$name-before.pgm" "$work/$name-after.pgm" "$((x - width / 2))" "$((y - height / 2))" "$width" \
    "$height" <<'PY' || fail "$kind: the grab does not show the new control in its place"
import sys
def pgm(path):
    head, rest = open(path, 'rb').read().split(b'\n', 1)
    size, rest = rest.split(b'\n', 1)
    w, h = map(int, size.split())
    return w, h, rest.split(b'\n', 1)[1]
w, h, before = pgm(sys.argv[1])
w2, h2, after = pgm(sys.argv[2])
left, top, width, height = map(int, sys.argv[3:7])
assert (w, h) == (w2, h2), "the dialog changed its size"
changed = [(i % w, i // w) for i in range(w * h) if before[i] != after[i]]
outside = [p for p in changed if not (left <= p[0] < left + width and top <= p[1] < top + height)]
print(f"{len(changed)} pixels changed, {len(outside)} outside {width} x {height} at {left},{top}")
sys.exit(0 if len(changed) >= 20 and not outside else 1)
PY
done

# The saved configuration holds the inserted control's kind.
LC_ALL=C grep -aq "YrelControls.TimeEdit.1" "$home/Data/Editor.yrel" ||
  fail "the saved configuration does not hold the Time Edit"

# The file read again by "Load Configuration" in a new developer start: once
# the instrument is initialized its dialog (named " 2" beside the editor's
# own) holds the Time Edit where it was put.
{
  printf '%s\n' "waitopen $dialog" "rightclickat $dialog 85 65" 'popup "Load Configuration"' 'waitopen "Open"' \
    'edit "Open" "C:\Data\Editor.yrel"' 'press "&Open" "Open"' 'waitclosed "Open" top' \
    'waitclosed "Hardware Initialization" top 60' 'waitopen " 2"' 'wait 1000' 'windows' \
    'rightclickat " 2" 85 65' 'popup "Delete Dialog"' 'box "Delete dialog" "Yes"' 'waitclosed " 2" top'
  end_steps
} >"$work/reopen.op"
play reopen 120 -Developer
got=$(awk '/^window: YrelDialog " 2"/ { on = 1; next } /^window: [^ ]/ { on = 0 }
           on && /^window:     AtlAxWin / { sub(/.*AtlAxWin "[^"]*" /, ""); print }' "$log")
[ "$got" = "60 x 30 in 0,5" ] || fail "the loaded configuration shows the Time Edit at \"$got\", not \"60 x 30 in 0,5\""
echo "editor insert: passed"
