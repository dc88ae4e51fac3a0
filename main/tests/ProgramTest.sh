#!/usr/bin/env bash
# Drives the real program as its users start it, against the root double in a
# program folder of its own: a normal run through the exit path, the
# registration switches, a failing start-up, and a second instance.
set -uo pipefail
program=$1
regsvr=$2
fake=$3
home=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$home"' EXIT
export YREL_HOME=$home YREL_FAKE_ROOT_LOG=$home/root.log YREL_FAKE_ROOT_SCRIPT=$home/root.script
"$regsvr" -s "$fake" || { echo "program: the root double did not register"; exit 1; }
fail() {
  echo "program: $1"
  [ -f "$YREL_FAKE_ROOT_LOG" ] && sed 's/^/  root: /' "$YREL_FAKE_ROOT_LOG"
  exit 1
}
run() {  # run <script lines...>: a fresh log and script, then the program
  : >"$YREL_FAKE_ROOT_LOG"
  printf '%s\n' "$@" >"$YREL_FAKE_ROOT_SCRIPT"
}

# A normal run: the root gets the distributor, CommandList is served, the
# configuration is loaded, no dialog stays open and the exit path ends it.
run
out=$(timeout 60 "$program" -offline 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "normal run: exit code $rc ($out)"
expected='created
SetCommandLine -offline
SetCommandDistributor distributor
registered Fake.Counter 0x0 handle 1, CommandList 0x0 handle 2
GetStartupConfiguration
CommandList list changed 2
CommandList changed 2
GetIApc
SetMainWindow window
PreConfigurationLoad
PostConfigurationLoad
CommandList 0x0 2: Fake.Counter,CommandList
Fake.Counter executed 1
Fake.Counter asked
Fake.Counter through the distributor 0x0 value 1
CommandList list changed 2
CommandList changed 2
SetCommandDistributor null
destroyed'
[ "$(cat "$YREL_FAKE_ROOT_LOG")" = "$expected" ] || fail "normal run: the root saw another order"

# A configuration named on the command line is not asked of the root.
run
timeout 60 "$program" "My Setup" -FCS >/dev/null 2>&1 || fail "named run failed"
grep -qx 'SetCommandLine -FCS' "$YREL_FAKE_ROOT_LOG" || fail "named run: remaining command line"
grep -qx 'GetStartupConfiguration' "$YREL_FAKE_ROOT_LOG" && fail "named run: asked for the start-up configuration"

# Registration switches: the program does not run.
for switches in "-RegServer" "/unregserver" "-RegServer /UnregServer"; do
  run
  timeout 60 "$program" $switches >/dev/null 2>&1; rc=$?
  [ "$rc" -eq 0 ] || fail "$switches: exit code $rc"
  [ -s "$YREL_FAKE_ROOT_LOG" ] && fail "$switches: the program ran"
done

# A failing start-up step: string 153, no loop, the root released. On a
# display the box waits for a user, so this case runs headless only.
if [ "${QT_QPA_PLATFORM:-}" = offscreen ]; then
  run "SetCommandDistributor 80004005"
  out=$(timeout 60 "$program" 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "failed start-up: exit code $rc"
  grep -qF 'YREL program startup failed!' <<<"$out" || fail "failed start-up: no message ($out)"
  grep -qx 'PreConfigurationLoad' "$YREL_FAKE_ROOT_LOG" && fail "failed start-up: the loop ran"
  [ "$(tail -n 1 "$YREL_FAKE_ROOT_LOG")" = destroyed ] || fail "failed start-up: the root was kept"
fi

# A second instance while the first runs (its root swallows every message, so
# it stays up): the second returns 0 at once and makes no root.
run "MessageFilter 0 true"
"$program" >"$home/first.out" 2>&1 &
first=$!
for _ in $(seq 1 600); do
  grep -q 'SetMainWindow' "$YREL_FAKE_ROOT_LOG" && break
  sleep 0.05
done
grep -q 'SetMainWindow' "$YREL_FAKE_ROOT_LOG" || fail "second instance: the first did not start"
timeout 30 "$program" -offline >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "second instance: exit code $rc"
[ "$(grep -c '^created$' "$YREL_FAKE_ROOT_LOG")" -eq 1 ] || fail "second instance: made a root"
kill -0 "$first" 2>/dev/null || fail "second instance: the first ended"
kill "$first"
wait "$first" 2>/dev/null
first=
echo "program: all cases passed"
