#!/usr/bin/env bash
# Starts the configuration tool headless in a copy of the build's program
# folder: it must open the installed database's working copy. Setting the
# access code names the folder whose registry it writes; on a terminal the
# code typed is not shown.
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

folder=$(cd "$work" && pwd -P)
out=$(echo "Kvistor" | YREL_HOME="$work" "$program" --set-access-code 2>&1)
rc=$?
[ "$rc" -eq 0 ] || { echo "setarn: the access code was not set ($rc): $out"; exit 1; }
grep -qF "setarn: the access code is stored in the registry of the program folder $folder" <<<"$out" ||
  { echo "setarn: setting the code does not say where: $out"; exit 1; }
out=$(YREL_HOME="$work" "$program" --set-access-code </dev/null 2>&1)
[ $? -eq 1 ] && grep -qF "none was given" <<<"$out" || { echo "setarn: an empty code was taken: $out"; exit 1; }
# On a terminal: asked for, with the folder, and typed without echo.
out=$(YREL_HOME="$work" python3 - "$program" <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "--set-access-code"])
seen = b""
def read_until(text, limit=30):
    global seen
    end = time.time() + limit
    while text not in seen and time.time() < end:
        if not select.select([fd], [], [], 0.5)[0]:
            continue
        try:
            seen += os.read(fd, 1024)
        except OSError:
            break
read_until(b"New access code")
os.write(fd, b"Secret42\n")
read_until(b"is stored")
os.waitpid(pid, 0)
sys.stdout.write(seen.decode(errors="replace"))
PY
)
grep -qF "New access code for the registry of the program folder $folder" <<<"$out" ||
  { echo "setarn: the terminal was not asked for the code: $out"; exit 1; }
grep -qF "is stored" <<<"$out" || { echo "setarn: the code typed on the terminal was not stored: $out"; exit 1; }
grep -qF "Secret42" <<<"$out" && { echo "setarn: the code typed was shown: $out"; exit 1; }
exit 0
