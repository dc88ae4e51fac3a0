#!/usr/bin/env bash
# The values the dialogs show as a user reads them on a desktop, in a program
# folder of its own on the simulated instrument, against what they stand
# for: the Detectors and the Z Settings, open side by side, show the same
# optical slice of the channel, the section thickness worked out from the
# instrument's objective, pinhole and emission filter (its configuration
# database), with the pinhole as it starts and after "1 Airy Unit" clicked;
# the untouched detector gain reads in whole volts, a triple click on it
# and a typed gain replace it, a gain beyond the detector's range is set and
# shown at its highest voltage; in the Kaltor
# configuration the camera's field in Frame Size is the camera's for every
# camera format (binning changes the pixels, not the field). With a third
# argument the screenshots are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "shown values" "$@"
hardware=$home/Database/KetraHardware.mdb

cat >"$work/slice.op" <<OPS
$(login_steps)
$(scan_control_steps)
press "Channels and Tracks..."
waitopen "Channels"
waitdrawn "Channels" 3
log at channels
windows
log end
press "Close" "Channels"
waitclosed "Channels"
press "Detectors..."
waitopen "Detectors"
waitdrawn "Detectors" 3
press "Z Settings..."
waitopen "Z Settings"
click "Z Stack" "Z Settings"
waitopen "Optical slice"
log at start
windows
log end
click "1 Airy Unit" "Detectors"
waitopen "Pinhole Ø = 1.00 Airy Units"
wait 300
log at airy
windows
log end
screenshot $screens/shown_values_slice.png
clickfield "Detectors" 1 3
type "500"
key Enter
wait 300
log at gain typed
windows
log end
clickfield "Detectors" 1 3
type "200500"
key Enter
wait 300
log at gain beyond
windows
log end
log operator done
press "Exit"
OPS
play slice 120

# at <mark> <caption>: that window's lines of the operator's list there.
at() { sed -n "/^at $1\$/,/^end\$/p" "$log" | sed -n "/^window: [A-Za-z#0-9]* \"$2\" /,/^window: [^ ]/p"; }
# after <label> <class> [<pattern>]: on standard input, the text of the first
# window of that class after the static of that label (its text matching).
after() {
  awk -v label="Static \"$1\" " -v class="$2" -v pattern="${3:-.*}" '
    index($0, label) { on = 1; next }
    on && match($0, "^window: *" class " \"") {
      text = substr($0, RLENGTH + 1); sub(/".*/, "", text)
      if (text ~ "^" pattern "$") { print text; exit }
    }'
}

filter=$(at channels Channels | after "Emission filters" ComboBox)
[ -n "$filter" ] || fail "the Channels dialog names no emission filter of the channel"
gain=$(at start Detectors | after "Detector gain" Edit)
# The detector starts at its lowest voltage, 200 V, which its supply's
# 12-bit converter gives as 199.94 V.
[ "$gain" = 200 ] || fail "the untouched detector gain reads \"$gain\", not 200"

# A triple click selects the gain's text, so what is typed replaces it; a
# gain beyond the detector's supply is set at its highest voltage (its
# configuration's maximum input high voltage) and the field says so.
typed=$(at "gain typed" Detectors | after "Detector gain" Edit)
[ "$typed" = 500 ] || fail "a triple click and 500 typed into the gain read \"$typed\", not 500"
highest=$(python3 -c 'import sqlite3, sys
print("%g" % sqlite3.connect(sys.argv[1]).execute("select \"Maximum Input High Voltage\" from \"Available Point Detectors\" where \"ID Available\" = ?", ("Pmt1",)).fetchone()[0])' "$hardware")
beyond=$(at "gain beyond" Detectors | after "Detector gain" Edit)
[ "$beyond" = "$highest" ] || fail "a gain of 200500 typed reads \"$beyond\", not the detector's highest $highest V"

# thickness <pinhole µm> <filter>: the optical section thickness for the
# current objective, the channel's pinhole PH1 and the filter's wavelength.
thickness() {
  python3 - "$hardware" "$1" "$2" <<'PY'
import math, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
one = lambda q, *a: db.execute(q, a).fetchone()
position, = one('select Position from "Available Revolvers" where "ID Available" = ?', 'OBJREV')
potential, = one('select "ID Potential" from "Available Objective Lenses" where "ID Revolver" = ? and "Revolver Position" = ?',
                 'OBJREV', position)
m, na, n = one('select Magnification, "Numerical Aperture", "Immersion Medium Refractive Index" '
               'from "Potential Objective Lenses" where "ID Potential" = ?', potential)
f_ph, f_sc = one('select "f PH", "f SC" from "Available Pinholes" where "ID Available" = ?', 'PH1')
kind, centre = one('select "Spectral Type", "Center Wavelength" from "Available FilterPlacement" '
                   'where "ID Available" = ? and "ID Potential" = ?', 'EF1', sys.argv[3])
if kind != 'BP':
    sys.exit('the channel\'s filter %s is no band pass' % sys.argv[3])
# Excitation and emission both known: the emission wavelength stands for both.
lam = centre * 0.001
d = float(sys.argv[2])
w = n - math.sqrt(n * n - na * na)
u = d / (m * f_ph / f_sc) * n * math.sqrt(2) / na
t = 0.88 * lam / w
v = math.sqrt(u * u + t * t)
r = math.sqrt(v * v + t * t)
print('%.4f' % (v * (t * v / r) / t))
PY
}

# Both dialogs show the thickness of the channel's pinhole there.
for mark in start airy; do
  detectors=$(at $mark Detectors)
  pinhole=$(after "Pinhole (µm / Airy)" Edit <<<"$detectors")
  shown=$(sed -n 's/^window: *Static "Optical slice < \([0-9.]*\) µm" .*/\1/p' <<<"$detectors")
  channel=$(at $mark "Z Settings" | after "Optical slice" ComboBox)
  thick=$(at $mark "Z Settings" | after "Optical slice" Static '[0-9.]* µm' | cut -d' ' -f1)
  [ "$channel" = Ch1 ] || fail "$mark: the Z Settings' optical slice names \"$channel\", not the channel Ch1"
  [ -n "$pinhole" ] && [ -n "$shown" ] && [ -n "$thick" ] ||
    fail "$mark: no pinhole (\"$pinhole\") or optical slice (Detectors \"$shown\", Z Settings \"$thick\")"
  truth=$(thickness "$pinhole" "$filter") || fail "$mark: $truth"
  python3 - "$truth" "$shown" "$thick" <<'PY' || fail "$mark: a pinhole of $pinhole µm gives a slice of $truth µm; the Detectors show $shown µm, the Z Settings $thick µm"
import sys
truth, detectors, zsettings = map(float, sys.argv[1:])
sys.exit(0 if abs(detectors - truth) <= 0.05 + 1e-9 and abs(zsettings - truth) <= 0.005 + 1e-9 else 1)
PY
  echo "$mark: pinhole $pinhole µm, optical slice $truth µm, shown $shown and $thick µm"
done
[ "$(at start Detectors | grep -c 'Static "Optical slice')" = 1 ] || fail "the Detectors show no optical slice"

# The Kaltor's camera: every camera format of Frame Size.
formats=(" 1300x1030 standard" " 648x514 binned 2x2" " 2600x2060 scanned")
steps=""
for f in "${formats[@]}"; do
  steps+="choose \"Frame Size\" \"$f\""$'\n'"wait 500"$'\n'"log at format $f"$'\n'"windows"$'\n'"log end"$'\n'
done
cat >"$work/camera.op" <<OPS
$(kaltor_channels_steps)
click "Camera" "Channels"
waitopen "TV"
press "Close" "Channels"
waitclosed "Channels"
press "Frame Size and Zoom..."
waitopen "Frame Size"
$steps
screenshot $screens/shown_values_camera.png
log operator done
press "Exit" "Kaltor"
OPS
play camera 120
for f in "${formats[@]}"; do
  frame=$(sed -n "/^at format $f\$/,/^end\$/p" "$log" | sed -n '/^window: [A-Za-z#0-9]* "Frame Size" /,/^window: [^ ]/p')
  pixels=$(after "Pixels X / Y" Edit <<<"$frame")
  width=$(after "Width / height" Static '[0-9.]* µm' <<<"$frame" | cut -d' ' -f1)
  [ -n "$pixels" ] && [ -n "$width" ] || fail "format$f: Frame Size shows no pixels (\"$pixels\") or width (\"$width\")"
  python3 - "$hardware" "$pixels" "$width" <<'PY' || fail "format$f: $pixels pixels show a field $width µm wide, not the camera's"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
one = lambda q, *a: db.execute(q, a).fetchone()
pitch, adapter = one('select "Pixel Size X", "Adapter Magnification" from "Available Cameras" where "ID Available" = ?', 'Kaltrix')
position, = one('select Position from "Available Revolvers" where "ID Available" = ?', 'OBJREV')
m, = one('select Magnification from "Available Objective Lenses" where "ID Revolver" = ? and "Revolver Position" = ?',
         'OBJREV', position)
# The sensor is 1300 pixels wide: a format of w pixels has pixels 1300 / w
# sensor pixels wide, each covering one spacing of the field.
w = int(sys.argv[2])
field = w * pitch / (m * adapter) * 1300 / w
print('the camera sees %.2f µm' % field)
sys.exit(0 if abs(field - float(sys.argv[3])) <= 0.01 else 1)
PY
done
echo "shown values: passed"
