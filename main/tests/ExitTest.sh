#!/usr/bin/env bash
# The end of a session of work as a user does it, in a program folder of its
# own on the simulated instrument. Rounds of scans (saved; every other one
# also exported as TIFF through the Image dialog), each with the Channels and
# Tracks dialog (a track added, a line of it ticked by a click, the track
# removed), Detectors, Z Settings and Focus opened and closed. Meanwhile a
# second start brings the first instance forward and ends at once with 0,
# showing nothing of its own. Then "Exit" with an unsaved scan: "No" to
# "Save changes in ...?" (on a desktop a click on the shown box) and the
# process has ended within seconds, with exit code 0, and the program
# folder starts again. A second start while a first one runs without a
# window to bring forward (a first whose start-up failed, its message still
# up) says so in a box of its own (on a desktop shown and closed by a click,
# headless recorded) and ends with 0.
# Arguments: the program, the build folder, the number of rounds (6).
set -uo pipefail
program=$1
build=$2
rounds=${3:-6}
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "exit after long use"
create=$(create_database_steps)
save=$(save_image_steps "Scan Control")
image() { echo "Unnamed$1 * - Darvo, Palette : No Palette "; }
# The export dialog's list of types: TIFF 16-bit is its fourth.
export_tiff() {
  if headless; then
    printf '%s\n' "answer 1 \"C:\\Data\\Export\\round$1.tif\" 4" 'press "Export..." "Image"'
  else
    printf '%s\n' 'press "Export..." "Image"' 'waitopen "Export Images and Data"' \
      'choose "Export Images and Data" "TIFF 16-bit (*.tif)"' \
      "edit \"Export Images and Data\" \"C:\\Data\\Export\\round$1.tif\"" 'press "&Save"' \
      'waitclosed "Export Images and Data" top'
  fi
}
mkdir -p "$home/Data/Export"

{
  cat <<OPS
waitopen "Yrel"
press "KQV 770"
waitopen "KQV 770"
$create
waitopen "Images.mdb - Darvo"
press "Scan Control"
waitopen "Scan Control"
press "Frame Size and Zoom..."
waitopen "Frame Size"
press "256 x 256" "Frame Size"
wait 100
press "Close" "Frame Size"
waitclosed "Frame Size"
OPS
  for r in $(seq 1 "$rounds"); do
    cat <<OPS
log round $r
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
click "Add Track" "Channels"
waitopen "Track2"
click "Line 3" "Channels"
waitopen "543"
click "Remove Track" "Channels"
waitclosed "Track2"
press "Close" "Channels"
waitclosed "Channels"
press "Detectors..."
waitopen "Detectors"
press "Close" "Detectors"
waitclosed "Detectors"
press "Z Settings..."
waitopen "Z Settings"
press "Close" "Z Settings"
waitclosed "Z Settings" top
press "Focus..." "KQV 770"
waitopen "Focus"
press "Close" "Focus"
waitclosed "Focus" top
press "Single" "Scan Control"
waitopen "$(image "$r")"
waitsteady "$(image "$r")" 1000
OPS
    if [ $((r % 2)) -eq 0 ]; then
      printf '%s\n' 'press "Image..." "KQV 770"' 'waitopen "Image"'
      export_tiff "$r"
      printf '%s\n' 'wait 500' 'press "Close" "Image"' 'waitclosed "Image" top'
    fi
    printf '%s\n' "$save" "waitclosed \"$(image "$r")\""
    [ "$r" -eq 2 ] && printf '%s\n' 'log second start' "waitfile $work/second.done"
  done
  last=$((rounds + 1))
  printf '%s\n' 'press "Single" "Scan Control"' "waitopen \"$(image $last)\"" "waitsteady \"$(image $last)\" 1000"
  headless && echo 'answer 7'
  printf '%s\n' 'log operator done' 'press "Exit" "KQV 770"'
} >"$work/session.op"

YREL_OPERATOR_SCRIPT=$work/session.op YREL_OPERATOR_LOG=$log bounded 600 "$program" >"$work/program.out" 2>&1 &
session=$!
# waits_for <pattern> <file> <pid>: until the file holds a line that matches;
# false once that process has ended without it.
waits_for() {
  until grep -q "$1" "$2" 2>/dev/null; do
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
}
waits_for "^second start$" "$log" "$session" || fail "the session ended before the second start"
timeout 60 "$program" >"$work/second.out" 2>&1
second=$?
touch "$work/second.done"
[ "$second" -eq 0 ] || fail "a second start beside the working first: exit code $second (124: it waited for a box)"
grep -q '^ui: ' "$work/second.out" && fail "a second start beside the working first showed a box: $(cat "$work/second.out")"

waits_for "^operator done$" "$log" "$session" || fail "the operator did not finish"
if ! headless; then
  "$build/bin/yrel_window_click" "Darvo" 0.5 0.71 60 "$work/question.ppm" >"$work/click.log" 2>&1 ||
    fail "the question at exit was not shown and answered: $(cat "$work/click.log")"
fi
answered=$EPOCHREALTIME
# Its end is waited for a while longer than "within seconds": a program still
# running then lingers, and the stacks of its threads are kept.
for _ in $(seq 1 300); do
  kill -0 "$session" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$session" 2>/dev/null; then
  for pid in $(ps -o pid= --ppid "$session"); do
    { echo "== still running 30 s after the exit's question; the stacks of its threads:"
      gdb -p "$pid" -batch -nx -q -ex "thread apply all bt 30" 2>&1; } >"$work/lingering.stacks"
    kill -KILL "$pid"
  done
  wait "$session"
  fail "the process was still running 30 s after the exit's question"
fi
wait "$session"
rc=$?
took=$(awk -v a="$answered" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
grep -q "operator failed" "$log" && fail "the operator failed"
[ "$rc" -eq 0 ] || fail "exit code $rc"
awk -v t="$took" 'BEGIN { exit !(t <= 10) }' || fail "the process ended $took s after the exit's question, not within seconds"
saved=$(find "$home/Data" -name '*.kqv' | wc -l)
# The last scan went unsaved: the answer was "No".
[ "$saved" -eq "$rounds" ] || fail "$saved scans saved, not the $rounds before the unsaved one"
exported=$(find "$home/Data/Export" -name 'round*.tif' | wc -l)
[ "$exported" -eq $((rounds / 2)) ] || fail "$exported of $((rounds / 2)) exports written"

# The folder starts again: its single-instance mutex went with the process.
printf '%s\n' 'waitopen "Yrel"' 'log again done' 'press "Exit" "Yrel"' >"$work/again.op"
YREL_OPERATOR_SCRIPT=$work/again.op YREL_OPERATOR_LOG=$work/again.log bounded 60 "$program" >"$work/again.out" 2>&1
rc=$?
grep -q "^again done$" "$work/again.log" || fail "the program did not start again after its exit (exit code $rc)"

# A first instance without a window to bring forward: its start-up fails at
# the root's distributor (the root double of the program tests), and its
# message stays up. Headless that message would be answered at once and the
# first gone: there the entry's own test holds the mutex without a window and
# reads the recorded message. The two run in a program folder (and from a
# program file) of their own: the window layer's peers are the processes of
# one program file and program folder, and other tests' programs may run
# beside.
if ! headless; then
  other=$work/other
  mkdir -p "$other"
  ln -f "$program" "$other/yrel" 2>/dev/null || cp "$program" "$other/yrel" || fail "no program file of its own"
  program=$other/yrel
  export YREL_FAKE_ROOT_LOG=$other/root.log YREL_FAKE_ROOT_SCRIPT=$other/root.script
  echo "SetCommandDistributor 80004005" >"$YREL_FAKE_ROOT_SCRIPT"
  YREL_HOME=$other "$build/bin/regsvr" -s "$build/bin/libfake_yrel_root.so" || fail "the root double did not register"
  YREL_HOME=$other bounded 120 "$program" >"$work/failed.out" 2>&1 &
  failed=$!
  # The root goes after the configuration manager and its window: from then
  # on the first has no window, only its message.
  waits_for "^destroyed$" "$YREL_FAKE_ROOT_LOG" "$failed" || fail "the failing first did not start"
  YREL_HOME=$other bounded 60 "$program" >"$work/second2.out" 2>&1 &
  second=$!
  "$build/bin/yrel_window_click" "YREL" 0.885 0.72 60 "$work/running.ppm" >"$work/running.log" 2>&1 ||
    fail "a second start beside a first without a window showed no box: $(cat "$work/running.log")"
  wait "$second"
  rc=$?
  # Its box closed, nothing else comes to that process: it must end at the click.
  [ "$rc" -eq 124 ] && fail "the second start went on after its box was closed"
  [ "$rc" -eq 0 ] || fail "the second start's exit code is $rc"
  ink=$("$build/bin/yrel_window_look" ink "$work/running.ppm") || fail "the second start's box shows no message: $ink"
  "$build/bin/yrel_window_click" "Error" 0.79 0.72 60 "$work/failed.ppm" >"$work/failed.log" 2>&1 ||
    fail "the failing first's message was not shown: $(cat "$work/failed.log")"
  wait "$failed"
  [ $? -eq 124 ] && fail "the failing first went on after its message was closed"
fi
echo "exit after long use: passed ($rounds rounds, ended $took s after the question)"
