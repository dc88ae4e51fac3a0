#!/usr/bin/env bash
# A program folder with nothing in it: the program says what is missing, and
# once install-home has set the folder up the main job passes in it.
set -uo pipefail
program=$1
build=$2
install=$3
here="$(cd "$(dirname "$0")" && pwd)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(YREL_HOME="$home" "$program" 2>&1)
rc=$?
echo "$out"
[ "$rc" -ne 0 ] || { echo "fresh home: the job passed without any server registered"; exit 1; }
grep -qF "has no such server registered" <<<"$out" || { echo "fresh home: no word on the missing registration"; exit 1; }
"$install" "$build" "$home" || { echo "fresh home: install-home failed"; exit 1; }
bash "$here/MainJobTest.sh" "$program" "$home"
