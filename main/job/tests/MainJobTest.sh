#!/usr/bin/env bash
# Runs the main program headless in a copy of the build's program folder and
# checks its exit code, its key log lines, the fit and the saved file.
set -uo pipefail
program=$1
home=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$home/." "$work/"
out=$(YREL_HOME="$work" "$program" 2>&1)
rc=$?
echo "$out"
fail() {
  echo "main job: $1"
  exit 1
}
[ "$rc" -eq 0 ] || fail "exit code $rc"
for line in 'hardware: created "Ketra.Document"' 'boot: instrument ready (mode 1)' \
            'hardware: electronics unit "Dsp1" ready' 'scan: frame 128 x 128 from ' 'scan: stopped' \
            'shutdown: instrument stopped' 'fcs: FCS controller ready' 'fcs: correlation curve of ' \
            'yrel: job done'; do
  grep -qF -- "$line" <<<"$out" || fail "no line '$line'"
done
# The simulated instrument's FCS sample has N = 2 and a diffusion time of 100 us.
read -r n tau < <(sed -n 's/^fit: N = \([0-9.]*\) .*diffusion time = \([0-9.]*\) us .*/\1 \2/p' <<<"$out")
[ -n "${n:-}" ] || fail "no fit line"
awk -v n="$n" -v t="$tau" 'BEGIN { exit !(n > 1.6 && n < 2.4 && t > 75 && t < 125) }' ||
  fail "fit N = $n, diffusion time = $tau us, far from the sample's"
file="$work/Frame.kqv"
grep -qF "save: frame saved to $(cd "$work" && pwd -P)/Frame.kqv" <<<"$out" || fail "no save line for $file"
[ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = "49492a00" ] || fail "$file is not a little-endian TIFF"
echo "main job: passed"
