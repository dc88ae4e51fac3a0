#!/usr/bin/env bash
# Drives the real program as its users start it, against the root double in a
# program folder of its own, with the operator pressing its buttons: the
# switchboard, a configuration from it, saved and loaded back from the
# command line, "Exit"; the registration switches, a failing start-up and a
# second instance. With a fifth argument the screenshots are kept there.
set -uo pipefail
program=$1
regsvr=$2
fake=$3
controls=$4
screens=${5:-}
home=$(mktemp -d)
[ -n "$screens" ] || screens=$home
mkdir -p "$screens"
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$home"' EXIT
export YREL_HOME=$home YREL_FAKE_ROOT_LOG=$home/root.log YREL_FAKE_ROOT_SCRIPT=$home/root.script
"$regsvr" -s "$fake" || { echo "program: the root double did not register"; exit 1; }
"$regsvr" -s "$controls" || { echo "program: the control library did not register"; exit 1; }
fail() {
  echo "program: $1"
  [ -f "$YREL_FAKE_ROOT_LOG" ] && sed 's/^/  root: /' "$YREL_FAKE_ROOT_LOG"
  exit 1
}
run() {  # run <script lines...>: a fresh log and script, then the program
  : >"$YREL_FAKE_ROOT_LOG"
  printf '%s\n' "$@" >"$YREL_FAKE_ROOT_SCRIPT"
}

# A normal run played by the operator: the root gets the distributor, the
# start-up switchboard opens, a configuration opens from its button, is saved
# to a file (no desktop icon) and the program ends through "Exit".
mkdir -p "$home/UI"
run
cat >"$home/normal.op" <<'OPS'
waitopen "Yrel"
wait 500
screenshot SCREENS/switchboard.png
press "KQV 770"
waitopen "KQV 770"
waitclosed "Yrel"
wait 500
screenshot SCREENS/main.png
answer 1 "C:\UI\Lab.yrel"
answer 7
press "Save Configuration..."
wait 300
press "Exit"
OPS
sed -i "s#SCREENS#$screens#" "$home/normal.op"
out=$(YREL_OPERATOR_SCRIPT=$home/normal.op YREL_OPERATOR_LOG=$home/normal.log timeout 60 "$program" -offline 2>&1); rc=$?
[ "$rc" -eq 0 ] || { cat "$home/normal.log"; fail "normal run: exit code $rc ($out)"; }
grep -q "operator failed" "$home/normal.log" && { cat "$home/normal.log"; fail "normal run: the operator failed"; }
for line in created "SetCommandLine -offline" "SetCommandDistributor distributor" GetStartupConfiguration \
            "SetMainWindow window" PreConfigurationLoad PostConfigurationLoad Shutdown "SetCommandDistributor null"; do
  grep -qx "$line" "$YREL_FAKE_ROOT_LOG" || fail "normal run: the root did not see $line"
done
[ "$(tail -n 1 "$YREL_FAKE_ROOT_LOG")" = destroyed ] || fail "normal run: the root was kept"
[ -s "$home/UI/Lab.yrel" ] || fail "normal run: the configuration was not saved"
if [ -n "${5:-}" ]; then
  for shot in switchboard main; do
    [ -s "$screens/$shot.png" ] || fail "normal run: no screenshot of the $shot"
  done
  cmp -s "$screens/switchboard.png" "$screens/main.png" && fail "normal run: the screen did not change"
fi

# The saved configuration from the command line: it opens as it was saved.
run
cat >"$home/again.op" <<'OPS'
waitopen "KQV 770"
press "Exit"
OPS
out=$(YREL_OPERATOR_SCRIPT=$home/again.op YREL_OPERATOR_LOG=$home/again.log timeout 60 "$program" 'C:\UI\Lab.yrel' -offline 2>&1); rc=$?
[ "$rc" -eq 0 ] || { cat "$home/again.log"; fail "saved run: exit code $rc ($out)"; }
grep -q "operator failed" "$home/again.log" && { cat "$home/again.log"; fail "saved run: the operator failed"; }
grep -qx 'GetStartupConfiguration' "$YREL_FAKE_ROOT_LOG" && fail "saved run: asked for the start-up configuration"
grep -qx 'PreConfigurationLoad' "$YREL_FAKE_ROOT_LOG" || fail "saved run: no configuration was loaded"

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
  [ "$rc" -ne 0 ] || fail "failed start-up: exit code 0"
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
