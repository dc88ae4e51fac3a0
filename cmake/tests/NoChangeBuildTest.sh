#!/usr/bin/env bash
# A build right after a build does no work: ninja runs no step beyond its
# check of the globbed folders. (A dry run cannot tell: it always expects the
# glob check to re-run CMake.)
set -uo pipefail
build=$1
out=$(ninja -C "$build" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 0 ] || { echo "no-change build: the build failed"; exit 1; }
steps=$(grep -E '^\[[0-9]+/[0-9]+\]' <<<"$out" | grep -v 'Re-checking globbed directories' || true)
if [ -n "$steps" ]; then
  echo "no-change build: these steps ran again:"
  echo "$steps"
  exit 1
fi
grep -qF "no work to do" <<<"$out" || { echo "no-change build: ninja did not report 'no work to do'"; exit 1; }
