#!/usr/bin/env bash
# Two starts of the configuration tool in one program folder: a check says
# the tool runs and fails; the second start brings the running one to the
# front and ends without touching its working copy; when the running one
# cannot answer, the second still ends.
set -uo pipefail
program=$1
home=$2
work=$(mktemp -d)
first=
fail() {
  echo "setarn: $*"
  exit 1
}
cleanup() {
  if [ -n "$first" ]; then
    kill -CONT "$first" 2>/dev/null
    kill "$first" 2>/dev/null
    wait "$first" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$home/." "$work/"
log="$work/first.log"
# Waits up to two minutes for a line of the first start's output.
wait_for() {
  for _ in $(seq 1200); do
    grep -qF "$1" "$log" && return 0
    kill -0 "$first" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
YREL_HOME="$work" "$program" >"$log" 2>&1 &
first=$!
wait_for "setarn: running" || fail "the first start did not come up: $(cat "$log")"
copy="$work/Database/BackupDB/Temp.mdb"
[ -f "$copy" ] || fail "the first start made no working copy"
before=$(sha256sum <"$copy")

# A check while the tool runs says so and fails, leaving the running one be.
out=$(YREL_HOME="$work" timeout 120 "$program" --check 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "a check while the tool runs ended with $rc: $out"
grep -qF "setarn: the configuration tool already runs on the program folder $(cd "$work" && pwd -P)" <<<"$out" ||
  fail "a check while the tool runs does not say so: $out"
[ "$(sha256sum <"$copy")" = "$before" ] || fail "the check changed the working copy"

out=$(YREL_HOME="$work" timeout 120 "$program" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the second start ended with $rc: $out"
[ -z "$out" ] || fail "the second start said: $out"
wait_for "setarn: brought to the front by a second start" || fail "the first start was not brought to the front"
[ "$(sha256sum <"$copy")" = "$before" ] || fail "the working copy changed"
[ "$(grep -c "brought to the front" "$log")" -eq 1 ] || fail "one hand-over, one activation"

# A running instance that cannot answer (stopped): the second start ends all the same.
kill -STOP "$first"
out=$(YREL_HOME="$work" timeout 120 "$program" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the second start without an answer ended with $rc: $out"
[ "$(sha256sum <"$copy")" = "$before" ] || fail "the working copy changed without an answer"
kill -CONT "$first"
echo "setarn: hand-over passed"
