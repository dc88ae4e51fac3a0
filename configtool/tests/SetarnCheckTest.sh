#!/usr/bin/env bash
# Starts the configuration tool headless in a copy of the build's program
# folder: it must open the installed database's working copy.
set -uo pipefail
program=$1
home=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$home/." "$work/"
out=$(YREL_HOME="$work" "$program" --check 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 0 ] || { echo "setarn: exit code $rc"; exit 1; }
grep -qF 'setarn: message ""' <<<"$out" || { echo "setarn: a message was shown"; exit 1; }
[ -f "$work/Database/BackupDB/Temp.mdb" ] || { echo "setarn: no working copy"; exit 1; }
