#!/usr/bin/env bash
# A second start of the program brings the first one forward, in a program
# folder of its own on the simulated instrument, on a desktop: the user has
# a scan's image window dragged over the main panel and clicked into it,
# and starts the program again. The second start ends at once with exit
# code 0 and no box of its own, and the first one's main panel comes to the
# front: the screen shows it whole, over the image window. With a third
# argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "second start" "$@"
headless && { echo "second start: a desktop test"; exit 1; }
image="Unnamed1 * - Darvo, Palette : No Palette "

cat >"$work/first.op" <<OPS
$(login_steps)
$(scan_control_steps)
click "Single" "Scan Control"
waitopen "$image"
waitdrawn "$image" 8
waitsteady "$image" 1000
move "$image" 0 0
clickat "$image" 60 60
wait 1000
screenshot $screens/second_start_before.png
log second start
waitfile $work/second.done
waitshown "KQV 770"
screenshot $screens/second_start_after.png
log at raised
windows
log end
log operator done
press "Exit" "KQV 770"
OPS

# waits_for <pattern> <file> <pid>: until the file holds a line that matches;
# false once that process has ended without it.
waits_for() {
  until grep -q "$1" "$2" 2>/dev/null; do
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
}
log=$work/first.log
YREL_OPERATOR_SCRIPT=$work/first.op YREL_OPERATOR_LOG=$log bounded 240 "$program" >"$work/first.out" 2>&1 &
first=$!
waits_for "^second start$" "$log" "$first" || fail "the first start ended before the second start"
# The panel is covered now: the operator waits for the screen to show it.
grep -q "^operator failed" "$log" && fail "the first start's operator failed"
started=$EPOCHREALTIME
timeout 60 "$program" >"$work/second.out" 2>&1
second=$?
took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
touch "$work/second.done"
[ "$second" -eq 0 ] || fail "the second start's exit code is $second (124: it waited for a box)"
grep -q '^ui: ' "$work/second.out" && fail "the second start showed a box: $(cat "$work/second.out")"
awk -v t="$took" 'BEGIN { exit !(t <= 10) }' || fail "the second start took $took s"
waits_for "^operator done$" "$log" "$first" || fail "the first start's panel did not come forward (the operator failed)"
# The exit's question on a desktop: the box the first start shows, clicked "No".
"$build/bin/yrel_window_click" "Darvo" 0.5 0.71 60 "$work/question.ppm" >"$work/click.log" 2>&1 ||
  fail "the question at exit was not shown and answered: $(cat "$work/click.log")"
wait "$first"
rc=$?
[ "$rc" -eq 0 ] || fail "the first start ended with exit code $rc"
echo "second start: passed (the second start ended in $took s; the panel came forward)"
