#!/usr/bin/env bash
# The stage panel of the stage control window as a user works it on a
# desktop, with real clicks and drags on the simulated instrument: the XY
# step slider dragged to 25 µm, then ">" and "^" move the simulated stage
# by that step in X and in Y, "Current Pos:" following each move; "Add"
# lists a mark of the position. With a third argument the screenshots are
# kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "stage panel" "$@"
headless && { echo "stage panel: a desktop test"; exit 1; }

cat >"$work/stage.op" <<OPS
waitopen "Yrel"
press "KQV 770"
waitopen "KQV 770"
$(stage_control_steps)
wait 1000
log at start
windows
log end
slide "Stage Control" 1 25
wait 300
click ">" "Stage Control"
wait 2000
log at right
windows
log end
click "^" "Stage Control"
wait 2000
log at up
windows
log end
click "Add" "Stage Control"
wait 500
log at marked
windows
log end
screenshot $screens/stage_panel.png
log operator done
press "Exit"
OPS
play stage 150

# at <mark>: the stage control window's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n '/^window: [A-Za-z#0-9]* "Stage Control" /,/^window: [^ ]/p'; }
# position <mark>: "X Y" of "Current Pos:" there, in µm.
position() {
  at "$1" | grep -A1 'Static "Current Pos:"' | sed -n 's/^window: *Static "X \(-\?[0-9.]*\)  Y \(-\?[0-9.]*\) µm" .*/\1 \2/p' | tail -n 1
}
read -r x0 y0 <<<"$(position start)"
read -r x1 y1 <<<"$(position right)"
read -r x2 y2 <<<"$(position up)"
[ -n "${x0:-}" ] && [ -n "${x2:-}" ] || fail "the panel shows no position: $(at start | grep -A1 'Current Pos')"
moved() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((b - a - d) ^ 2 < 0.01) }'; }
moved "$x0" "$x1" 25 && moved "$y0" "$y1" 0 || fail "\">\" did not move the stage 25 µm in X: $x0 $y0 to $x1 $y1"
moved "$x1" "$x2" 0 && moved "$y1" "$y2" 25 || fail "\"^\" did not move the stage 25 µm in Y: $x1 $y1 to $x2 $y2"
# The mark lists the position the stage stood at.
at marked | holds "^item: *\"1: $x2, $y2\"" || fail "\"Add\" did not list a mark at $x2, $y2: $(at marked | grep '^item:')"
echo "stage panel: passed"
