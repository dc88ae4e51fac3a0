#!/usr/bin/env bash
# A z-t series as a microscopist records it, on the simulated instrument in
# a program folder of its own: a 256 x 256 frame, a Z stack of three slices
# chosen in "Z Settings", three scans typed into the Time Series Control
# (started on Manual) and "Start Time Series". The series runs to its end by
# itself and its saved file holds all three stacks: nine planes, the
# recording's three time points, and in every time point the slice at the
# focus (z = 0) the specimen as the default recording's detector sees it.
# With a third argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "z-t series" "$@"

save=$(save_image_steps "Scan Control")
series="Unnamed1 * - Darvo, Palette : No Palette "
cat >"$work/series.op" <<OPS
$(login_steps)
$(scan_control_steps)
$(frame_size_steps)
$(z_stack_steps 3)
press "Time Series..." "Scan Control"
waitopen "Time Series Control"
edit "Time Series Control" "3"
wait 300
log at time series
windows
log end
press "Start Time Series" "Time Series Control"
waitopen "$series"
waitdrawn "$series" 8
waitsteady "$series" 3000
log series done
windows
screenshot $screens/z_t_series.png
$save
waitclosed "$series"
log operator done
press "Exit" "KQV 770"
OPS
play series 200

sed -n '/^at time series$/,/^end$/p' "$log" | grep -c '"Time Series Control"' >/dev/null ||
  fail "the Time Series Control did not open"
mapfile -t saved < <(saved_recordings)
[ "${#saved[@]}" -eq 1 ] || fail "not one recording saved: $(find "$home/Data" -type f)"
file=${saved[0]}
# The directories of the file's full-size planes (its thumbnails are smaller), in order.
mapfile -t planes < <(tiffinfo "$file" 2>/dev/null |
  awk '/^TIFF Directory/ { k++ } /Image Width: 256 Image Length: 256/ { print k - 1 }')
[ "${#planes[@]}" -eq 9 ] || fail "the series holds ${#planes[@]} planes of 256 x 256, not three stacks of three"
[ "$(info_long "$file" 10000010)" = 3 ] || fail "the series' recording says $(info_long "$file" 10000010) time points"
# The slice at the focus: the first slice's distance below it over the spacing.
below=$(info_double "$file" 1000001B)
spacing=$(info_double "$file" 1000001E)
focus=$(awk -v b="$below" -v s="$spacing" 'BEGIN { k = b / s; if (s > 0 && k == int(k) && k >= 0 && k < 3) print k }')
[ -n "$focus" ] || fail "the stack's first slice lies $below µm below the focus, $spacing µm apart: no slice at the focus"
# The default recording: 488 nm at 10 %, 200 V, the amplifier's offset of 12 grey levels.
power=$(awk 'BEGIN { printf "%.6f", 683 / 4095 }')
offset=$(( (2047 - 4095 * 9 / 20) / 16 ))
for t in 0 1 2; do
  convert "$file[${planes[$((3 * t + focus))]}]" -depth 8 -compress none "$work/focus$t.tif" 2>/dev/null ||
    fail "the slice at the focus of time point $((t + 1)) cannot be read"
  truth=$("$build/bin/yrel_specimen_frame" "$work/focus$t.tif" 1 488 "$power" 200 "$offset") ||
    fail "the slice at the focus of time point $((t + 1)) is not the specimen: $truth"
done
echo "z-t series: passed (${file##*/}: three stacks of three slices, each time point's focus the specimen)"
