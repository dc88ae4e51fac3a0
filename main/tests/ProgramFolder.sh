# A new program folder for one program test, set up as an installation
# would, and what the program tests share (sourced): the folder, the runs
# of the program with an operator script, the operator's common steps.

# program_folder <test name> [<program> <build> [<screens>]]: with the
# test's own arguments sets $program, $build and $screens (else they are
# the caller's); $work (removed at the end unless YREL_KEEP_WORK is set),
# $home in it made the program's folder with its Data folder, $log the
# operator's log, $screens (when not given) the folder for screenshots;
# fail() names the test.
program_folder() {
  test_name=$1
  if [ $# -ge 3 ]; then
    program=$2
    build=$3
    screens=${4:-}
  fi
  work=$(mktemp -d)
  trap '[ -n "${YREL_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
  [ -n "${screens:-}" ] || screens=$work
  mkdir -p "$screens"
  new_home "$work/home"
  log=$work/operator.log
}

# paste_image_later <file.png> [tries]: in the background another program
# (xclip) pastes the image the desktop's clipboard offers next into the
# file, trying every 0.2 s (600 times unless told) while the test runs: a
# test that failed before the paste ends at once, not held open by the tries.
paste_image_later() {
  (
    for _ in $(seq "${2:-600}"); do
      kill -0 $$ 2>/dev/null || break
      xclip -selection clipboard -t image/png -o >"$1.part" 2>/dev/null && [ -s "$1.part" ] && mv "$1.part" "$1" && break
      sleep 0.2
    done
  ) &
}

# new_home <folder>: a program folder there, installed from $build with its
# Data folder; it becomes $home and the program's folder (YREL_HOME).
new_home() {
  home=$1
  bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/install-home" "$build" "$home" >/dev/null 2>&1 ||
    { echo "$test_name: the program folder $home could not be set up"; exit 1; }
  mkdir -p "$home/Data"
  export YREL_HOME=$home
}

# fail <what>: says what failed with the operators' logs and the program's
# output of every run in the folder.
fail() {
  echo "$test_name: $1"
  echo "--- operator:"
  cat "$work"/*.log 2>/dev/null
  echo "--- program:"
  tail -n 200 "$work"/*.out 2>/dev/null
  cat "$work"/*.stacks 2>/dev/null
  exit 1
}

# bounded <seconds> <command...>: runs the command and gives its exit code;
# one still running after that many seconds has hung: the stacks of its
# threads go to a .stacks file in $work (fail shows them), then it is ended
# as timeout(1) would (exit 124). With $operator_log set, a program whose
# operator failed is ended so at once: nothing ends it after that, and the
# test says what failed rather than running into its limit.
bounded() {
  local limit=$1
  shift
  "$@" &
  local pid=$!
  local stacks=$work/$$-$pid.stacks
  # The watch polls rather than sleeps the whole bound, so it ends soon
  # after the command and leaves nothing behind.
  (
    end=$((SECONDS + limit))
    while kill -0 "$pid" 2>/dev/null; do
      why=
      [ "$SECONDS" -ge "$end" ] && why="still running after $limit s"
      [ -n "${operator_log:-}" ] && grep -q "^operator failed" "$operator_log" 2>/dev/null &&
        why="left running after its operator failed"
      if [ -n "$why" ]; then
        { echo "== $(basename "$1") $why; the stacks of its threads:"
          gdb -p "$pid" -batch -nx -q -ex "thread apply all bt 40" 2>&1; } >"$stacks"
        kill -KILL "$pid"
        exit 0
      fi
      sleep 0.2
    done
  ) >/dev/null 2>&1 &
  local watch=$!
  wait "$pid"
  local rc=$?
  wait "$watch"
  [ -e "$stacks" ] && return 124
  return "$rc"
}

# play <name> <seconds> [<program arguments...>]: plays the operator script
# $work/<name>.op in $program (or in $player when set), with the operator's
# log in $work/<name>.log, which becomes $log, and the program's output in
# $work/<name>.out; variables set before the call reach the program. The
# test fails, naming the run, when the program hangs past the seconds, the
# operator failed or did not finish, or the program ends with another code
# than 0.
play() {
  local name=$1 limit=$2
  shift 2
  log=$work/$name.log
  YREL_OPERATOR_SCRIPT=$work/$name.op YREL_OPERATOR_LOG=$log operator_log=$log bounded "$limit" \
    "${player:-$program}" "$@" >"$work/$name.out" 2>&1
  local rc=$?
  grep -q "operator failed" "$log" && fail "$name: the operator failed"
  grep -q "operator done" "$log" || fail "$name: the operator did not finish"
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
  return 0
}

# holds <grep options>: whether the piped text holds a match, read to its
# end: "grep -q" leaves at the first match, and under pipefail the writer it
# leaves behind dies of SIGPIPE and fails the pipe.
holds() { grep "$@" >/dev/null; }

headless() { [ "${QT_QPA_PLATFORM:-}" = offscreen ]; }

# The operator's steps that make the image database C:\Data\Images.mdb
# through the data server's chooser: headless its question is answered from
# the script, on a desktop the operator types into the dialog.
create_database_steps() {
  if headless; then
    printf '%s\n' 'answer 1 "C:\Data\Images.mdb"' 'press "New Database..."'
  else
    printf '%s\n' 'press "New Database..."' 'waitopen "Create New Database"' \
      'edit "Create New Database" "C:\Data\Images.mdb"' 'press "C&reate"'
  fi
}

# login_steps [<database caption>]: the switchboard's "KQV 770", then a new
# image database (C:\Data\Images.mdb) whose window the steps wait for.
login_steps() {
  printf '%s\n' 'waitopen "Yrel"' 'press "KQV 770"' 'waitopen "KQV 770"'
  create_database_steps
  printf 'waitopen "%s"\n' "${1:-Images.mdb - Darvo}"
}

# relogin_steps [<database caption>]: the switchboard's "KQV 770", then the
# image database the last session made, from the panel's list of recent ones.
relogin_steps() {
  printf '%s\n' 'waitopen "Yrel"' 'press "KQV 770"' 'waitopen "KQV 770"' \
    'press "C:\Data\Images.mdb\Images.mdb" "KQV 770"'
  printf 'waitopen "%s"\n' "${1:-Images.mdb - Darvo}"
}

# kaltor_channels_steps: the switchboard's "Kaltor", its panel's "Scan
# Control", then "Channels and Tracks..." drawn.
kaltor_channels_steps() {
  printf '%s\n' 'waitopen "Yrel"' 'press "Kaltor"' 'waitopen "Kaltor"' 'press "Scan Control"' 'waitopen "Scan Control"' \
    'press "Channels and Tracks..."' 'waitopen "Channels"' 'waitdrawn "Channels" 3'
}

# macro_module_steps <text>: the panel's "Macros...", a new project and its
# editor (moved clear of the dialogs), a module inserted and the text typed in.
macro_module_steps() {
  local editor="Visual Basic Editor - Vobrin"
  printf '%s\n' 'click "Macros..."' 'waitopen "Macros"' 'click "New Project"' 'wait 300' 'click "Editor..."' \
    "waitopen \"$editor\"" "move \"$editor\" 1260 580" 'click "Insert Module"' "clickat \"$editor\" 300 100" "type \"$1\""
}

# stage_control_steps: the panel's "Focus...", then its "Stage...": the
# stage control window opens.
stage_control_steps() {
  printf '%s\n' 'press "Focus..."' 'waitopen "Focus"' 'press "Stage..." "Focus"' 'waitopen "Stage Control"'
}

# scan_control_steps: the panel's "Scan Control", ready to scan.
scan_control_steps() {
  printf '%s\n' 'press "Scan Control"' 'waitopen "Scan Control"' 'waitopen "Single"'
}

# frame_size_steps [<preset>]: a frame-size preset (256 x 256) chosen in
# "Frame Size and Zoom...", the dialog closed again.
frame_size_steps() {
  printf '%s\n' 'press "Frame Size and Zoom..."' 'waitopen "Frame Size"' "press \"${1:-256 x 256}\" \"Frame Size\"" \
    'wait 100' 'press "Close" "Frame Size"' 'waitclosed "Frame Size"'
}

# z_stack_steps <slices>: a Z stack of that many slices set in "Z Settings"
# (opened from the scan control); the dialog stays open.
z_stack_steps() {
  printf '%s\n' 'press "Z Settings..."' 'waitopen "Z Settings"' 'press "Z Stack" "Z Settings"' 'wait 200' \
    "edit \"Z Settings\" \"$1\"" 'wait 200'
}

# stack_steps <slices>: such a stack started from "Z Settings".
stack_steps() {
  z_stack_steps "$1"
  printf '%s\n' 'press "Start Stack" "Z Settings"'
}

# save_image_steps [<window>]: "Save Image" (of that window) and its dialog's OK.
save_image_steps() {
  local press="press \"Save Image\"${1:+ \"$1\"}"
  if headless; then
    printf '%s\n' 'answer 1 ""' "$press"
  else
    printf '%s\n' "$press" 'waitopen "Save Image and Parameter"' 'press "&OK"'
  fi
}

# children_outside <caption>: reads an operator's "windows" log on standard
# input and prints each window below the top-level window of that caption
# that does not lie inside its parent (a control cut off by its dialog).
children_outside() {
  awk -v caption="$1" '
    /^window: [^ ]/ { inside = index($0, "\"" caption "\" ") > 0; depth = 0 }
    inside && /^window: / {
      line = $0; sub(/^window: /, "", line)
      match(line, /^ */); depth = RLENGTH / 2
      if (!match(line, / [0-9]+ x [0-9]+ (at|in) -?[0-9]+,-?[0-9]+/)) next
      split(substr(line, RSTART + 1, RLENGTH - 1), f, /[ ,]/)
      w[depth] = f[1]; h[depth] = f[3]
      if (depth > 0 && (f[5] < 0 || f[6] < 0 || f[5] + f[1] > w[depth - 1] || f[6] + f[3] > h[depth - 1]))
        print line
    }'
}

# database_records: the records of the image database in the folder's Data,
# oldest first, one a line: the recording's name, "|" and the image file the
# record names (a path of this system); fails without a database.
database_records() {
  local database
  database=$(find "$home/Data" -type f -name Images.mdb | head -n 1)
  [ -n "$database" ] || return 1
  python3 - "$database" <<'PY'
import os, sqlite3, sys
database = sys.argv[1]
rows = sqlite3.connect(database).execute("SELECT RecordingName, SampleData FROM Recordings ORDER BY IDRecording")
for name, stored in rows:
    path = stored.replace("%DatabasePath%\\", os.path.dirname(database) + "/", 1).replace("\\", "/")
    print(f"{name}|{path}")
PY
}

# saved_recordings: the recordings saved in the folder's Data, oldest first,
# one path a line.
saved_recordings() { find "$home/Data" -name '*.kqv' -printf '%T@ %p\n' | sort -n | cut -d' ' -f2-; }

# tiff_python <arguments...>: python3 with tifffile (Debian's
# python3-tifffile), whichever interpreter on the path or the system's has it.
tiff_python() {
  local python
  for python in python3 /usr/bin/python3; do
    if "$python" -c 'import tifffile' 2>/dev/null; then
      "$python" "$@"
      return
    fi
  done
  echo "no python3 with tifffile (python3-tifffile)" >&2
  return 127
}

# info_double <file> <tag> and info_long <file> <tag>: a value of a saved
# recording's scan information by its hexadecimal tag ("none" when absent).
info_double() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
tag = struct.pack('<III', int(sys.argv[2], 16), 5, 8)
at = data.find(tag)
print(struct.unpack('<d', data[at + 12:at + 20])[0] if at >= 0 else 'none')
PY
}
info_long() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
tag = struct.pack('<III', int(sys.argv[2], 16), 4, 4)
at = data.find(tag)
print(struct.unpack('<i', data[at + 12:at + 16])[0] if at >= 0 else 'none')
PY
}

# fcs_method_steps: from the FCS panel, "FCS Control..." with its "FCS light
# path", and the installation's method (the list's second row) chosen in
# "Methods...".
fcs_method_steps() {
  printf '%s\n' 'waitopen "FCS"' 'press "FCS Control..."' 'waitopen "FCS Control"' 'press "FCS light path"' \
    'press "Methods..."' 'waitopen "Method Selection"' 'waitdrawn "Method Selection" 3' \
    'clickat "Method Selection" 68 65' 'click "Select" "Method Selection"' 'waitclosed "Method Selection"'
}

# fcs_adjust_steps: the three automatic adjustments ("X  fine", "Y  fine",
# "Z  coarse") of the channel chosen in "Pinhole Adjustment", each ended
# with OK once it has moved the focus there.
fcs_adjust_steps() {
  local button auto="Automatic Pinhole Adjustment"
  for button in "X  fine" "Y  fine" "Z  coarse"; do
    printf '%s\n' "click \"$button\" \"Pinhole Adjustment\"" "waitopen \"$auto\"" "waitfocus \"&OK\" \"$auto\" 120" \
      "press \"&OK\" \"$auto\"" "waitclosed \"$auto\""
  done
}
