#!/usr/bin/env bash
# The session scripts/run plays (scripts/session on the built tree), headless
# in a new program folder as a new user starts it: it installs the
# simulated instrument, logs in on line, makes the image database it names,
# scans live at 256 x 256, stops, saves and exits with status 0. The saved
# frame holds the specimen as the default recording sees it (box by box
# against the specimen's truth, not dark counts), no question but the
# database's and the save's came up, and the error log holds no report.
set -uo pipefail
build=$1
session=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
fail() {
  echo "session: $1"
  echo "--- session:"
  cat "$work/session.err" 2>/dev/null
  exit 1
}
env -u DISPLAY QT_QPA_PLATFORM=offscreen YREL_BUILD="$build" YREL_HOME="$home" timeout 120 bash "$session" \
  >"$work/session.out" 2>"$work/session.err"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
grep -q '^operator failed' "$work/session.err" && fail "the operator failed"
database=$(sed -n 's/^run: the session.s image database is //p' "$work/session.err")
case "$database" in
  "$home"/Data/Run-*.mdb) ;;
  *) fail "the session names no image database in its program folder ($database)" ;;
esac
[ -s "$database/$(basename "$database")" ] || [ -s "$database" ] || fail "the image database $database was not made"
questions=$(grep '^asked:' "$work/session.err" | sed 's/ (answered from the script)$//')
expected='asked: open-file dialog "Create New Database" "Database Files (*.mdb) |*.mdb|All Files (*.*)|*.*"
asked: dialog "Save Image and Parameter" "Save Image and Parameter"'
[ "$questions" = "$expected" ] || fail "the questions were: $questions"
saved=$(find "$database" -name '*.kqv')
[ "$(grep -c . <<<"$saved")" -eq 1 ] || fail "not one frame saved: $saved"
tiffinfo "$saved" 2>/dev/null | grep "Image Width: 256 Image Length: 256" >/dev/null || fail "the saved frame is not 256 x 256"
# The default recording: the 488 nm line at 10 %, which the light chain puts
# at 683 of 4095 of the AOTF's range; the detector at the supplies' 200 V;
# the amplifier's offset 0.1 of its range -1 to 1, its DAC at 1842 of 4095,
# 205 12-bit units above the amplifier's zero (2047), that is 12 grey levels
# of the 8-bit frame (16 units a grey level, cut).
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
offset=$(( (2047 - 4095 * 9 / 20) / 16 ))
truth=$("$build/bin/yrel_specimen_frame" "$saved" 1 488 "$power" 200 "$offset") ||
  fail "the saved frame is not the specimen: $truth"
reports=$(grep -A1 '^Object:' "$home/Error.log" 2>/dev/null)
[ -z "$reports" ] || fail "the error log has reports: $reports"
echo "session: passed (saved $(basename "$database")/$(basename "$saved"))"
echo "$truth"
