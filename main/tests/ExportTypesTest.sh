#!/usr/bin/env bash
# Every export type and image type of the export dialog as a user chooses
# them on a desktop, on a saved two-channel 256 x 256 x 5 stack of the
# simulated specimen whose window the user moved to its last plane with the
# slice slider: the dialog names the image it exports; each case either
# writes files that an outside reader (tiffinfo, identify, ffprobe) reads,
# or the program says why not; a single raw picture holds the plane the
# window shows (against the saved native file's planes, pixel for pixel or,
# for JPEG and GIF, the nearest), a lossless picture of the window's contents
# shows that plane too, and a raw picture has the stack's size; every TIFF
# export opens in tifffile and in ImageJ with its pixels' size (the
# recording's; for a picture of the window at zoom 2 half of it). The
# table of cases is printed. With a third argument the screenshots are kept
# there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "export types" "$@"
view=$build/bin/yrel_stack_view
scan="Unnamed1 * - Darvo, Palette : No Palette "
window="Q stack - Darvo, Palette : No Palette "
# The ratio formats (Attofluor, MetaFluor) choose channels, not image types:
# their own tests write them.
formats=("KQV 6 - TIFF RGB Planar (*.tif)" "KQV 6 - TIFF Chunky (*.tif)" "TIFF 12-bit (*.tif)" "TIFF 16-bit (*.tif)"
         "TIF - Tagged Image File (*.tif)" "TIFLZW - Compressed TIFF (*.tif)"
         "BMP - Windows Bitmap (*.bmp)" "GIF - CompuServe (*.gif)" "JPEG - Best Quality (*.jpg)"
         "JPEG - Medium Quality (*.jpg)" "JPEG - Highest Compression (*.jpg)" "AVI - Video for Windows (*.avi)"
         "Apple - QuickTime (*.mov)")
kinds=("Raw data single" "Raw data series" "Contents of image window single" "Contents of image window series"
       "Full resolution image window single" "Full resolution image window series")
extension() { case "$1" in *.tif*) echo tif ;; *.bmp*) echo bmp ;; *.gif*) echo gif ;; *.jpg*) echo jpg ;;
  *.avi*) echo avi ;; *.mov*) echo mov ;; *.inf*) echo inf ;; *) echo "" ;; esac; }

cases=$work/cases.op
: >"$cases"
n=0
for f in "${!formats[@]}"; do
  for k in "${!kinds[@]}"; do
    n=$((n + 1))
    mkdir -p "$home/Data/Export/c$n"
    ext=$(extension "${formats[$f]}")
    cat >>"$cases" <<OPS
log case $n
press "Export..." "Image"
waitopen "Export Images and Data"
$([ "$n" -eq 1 ] && printf '%s\n' 'wait 300' 'log at dialog' 'windows' 'log end of dialog')
choose "Export Images and Data" "${formats[$f]}"
choose "Export Images and Data" "${kinds[$k]}"
edit "Export Images and Data" "C:\\Data\\Export\\c$n\\x${ext:+.$ext}"
answer 1
press "&Save"
waitclosed "Export Images and Data" top
wait 1500
OPS
  done
done
cat >"$work/export.op" <<OPS
$(login_steps)
press "Scan Control" "KQV 770"
waitopen "Scan Control"
press "Channels and Tracks..." "Scan Control"
waitopen "Channels"
press "Add Track" "Channels"
wait 300
press "Close" "Channels"
press "Frame Size and Zoom..."
waitopen "Frame Size"
press "256 x 256" "Frame Size"
wait 200
press "Close" "Frame Size"
press "Z Settings..."
waitopen "Z Settings"
press "Z Stack" "Z Settings"
wait 200
edit "Z Settings" "5"
wait 200
press "Start Stack" "Z Settings"
waitopen "$scan"
waitdrawn "$scan" 16
waitsteady "$scan" 2000
press "Save Image" "Scan Control"
waitopen "Save Image and Parameter"
edit "Save Image and Parameter" "Q stack"
press "&OK"
waitclosed "Save Image and Parameter"
waitopen "$window"
wait 1000
press "Slice" "$window"
wait 1000
slide "$window" 1 5
wait 1000
waitsteady "$window" 1000
grab "$window" $work/window.ppm
press "Image..." "KQV 770"
waitopen "Image"
include $cases
log case end
screenshot $screens/exported.png
log at end
windows
log operator done
press "Exit" "KQV 770"
OPS
play export 500
stack=$(find "$home/Data" -name '*.kqv' | head -n 1)
[ -n "$stack" ] || fail "the stack was not saved"
"$view" "$work/window.ppm" "$stack" 5 >/dev/null || fail "the window does not show plane 5"
# The dialog names the window's image.
named=$(sed -n '/^at dialog$/,/^end of dialog$/p' "$log" | grep -A1 'Static "Image :"' | sed -n 's/^window: *Static "\(.*\)" [0-9]* x [0-9]* in .*/\1/p' | tail -n 1)
[ "$named" = "Q stack" ] || fail "the export dialog names the image \"$named\", not \"Q stack\""

# The outside readers' view of the files: for a picture, which plane of the
# saved stack it holds (its red and green against the stack's two channels,
# either way round; the mean difference to the nearest plane and to the
# next); for a TIFF file, what tifffile reads of it (its pages, the
# picture's pixels unless compressed by LZW, for which Debian ships no
# codec, and its pixel size in micrometres).
cat >"$work/readers.py" <<'PY'
import logging, struct, subprocess, sys
import numpy, tifffile

# The native file's two-channel arrays of three entries are its layout.
logging.getLogger('tifffile').setLevel(logging.ERROR)

def native_planes(path):
    with tifffile.TiffFile(path) as t:
        pages = [p for p in t.pages if not p.subfiletype & 1]
        return [p.asarray().astype(float) for p in pages]

def voxel_um(path):
    data = open(path, 'rb').read()
    ifd = struct.unpack_from('<I', data, 4)[0]
    for i in range(struct.unpack_from('<H', data, ifd)[0]):
        tag, _, _, value = struct.unpack_from('<HHII', data, ifd + 2 + 12 * i)
        if tag == 34412:
            return struct.unpack_from('<d', data, value + 40)[0] * 1e6

def picture(path):
    if path.endswith('.tif'):
        with tifffile.TiffFile(path) as t:
            page = t.pages[0]
            if page.compression == 1:
                a = page.asarray()
                if a.dtype.itemsize > 1:
                    a = a >> (4 if a.max() < 4096 else 8)
                if a.ndim == 3 and page.planarconfig == 2:
                    a = numpy.moveaxis(a, 0, -1)
                return a.astype(float)
    raw = subprocess.run(['convert', path + '[0]', '-depth', '8', 'rgb:-'], capture_output=True).stdout
    size = subprocess.run(['identify', '-format', '%w %h', path + '[0]'], capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    return numpy.frombuffer(raw, numpy.uint8)[:w * h * 3].reshape(h, w, 3).astype(float)

command, path = sys.argv[1], sys.argv[2]
if command == 'plane':
    planes = native_planes(sys.argv[3])
    a = picture(path)
    if a.ndim == 2:
        a = numpy.stack([a, a, numpy.zeros_like(a)], -1)
    d = []
    for p in planes:
        if p.shape[1:] != a.shape[:2]:
            d.append(1e9)
            continue
        d.append(min(numpy.abs(a[..., 0] - p[0]).mean() + numpy.abs(a[..., 1] - p[1]).mean(),
                     numpy.abs(a[..., 0] - p[1]).mean() + numpy.abs(a[..., 1] - p[0]).mean()))
    order = sorted(range(len(d)), key=lambda k: d[k])
    print('%d %.3f %.3f' % (order[0] + 1, d[order[0]], d[order[1]]))
elif command == 'tifffile':
    with tifffile.TiffFile(path) as t:
        page = t.pages[0]
        pixels = 'pixels' if page.compression != 1 or page.asarray().size else 'none'
        x = page.tags['XResolution'].value if 'XResolution' in page.tags else (0, 1)
        unit = int(page.tags['ResolutionUnit'].value) if 'ResolutionUnit' in page.tags else 0
        um = (1e4 if unit == 3 else 25400.0 if unit == 2 else 0) * x[1] / x[0] if x[0] else 0
        print('%d page(s) %s %.4f um' % (len(t.pages), pixels, um))
elif command == 'voxel':
    print('%.4f %.8f' % (voxel_um(path), voxel_um(path)))
PY
read -r voxel exact < <(tiff_python "$work/readers.py" voxel "$stack") || fail "tifffile cannot read the saved stack"
[ -n "$voxel" ] || fail "tifffile cannot read the saved stack"
# ImageJ's pixel size of the first TIFF file of each case, read in one run
# (on an X server of its own when there is none: it needs one even in batch mode).
for case in "$home"/Data/Export/c*/; do find "$case" -name '*.tif' | sort | head -n 1; done >"$work/tiffs.txt"
cat >"$work/sizes.ijm" <<'IJM'
list = split(File.openAsString(getArgument()), "\n");
for (i = 0; i < list.length; i++) {
  if (list[i] == "") continue;
  open(list[i]);
  getPixelSize(unit, pw, ph);
  print("imagej: " + list[i] + " " + getWidth() + " x " + getHeight() + " " + d2s(pw, 4) + " " + d2s(ph, 4) + " " + unit);
  close();
}
IJM
ij=/usr/share/java/ij.jar
if [ -n "${DISPLAY:-}" ]; then read_ij=(java -jar "$ij" -batch "$work/sizes.ijm" "$work/tiffs.txt")
else read_ij=(xvfb-run -a java -jar "$ij" -batch "$work/sizes.ijm" "$work/tiffs.txt"); fi
timeout 300 "${read_ij[@]}" 2>/dev/null | grep '^imagej: ' >"$work/imagej.txt"

# What the program said during a case.
said() { awk -v at="case $1" -v next_="case $2" '$0 == at { on = 1; next } $0 == next_ { exit } on' "$log" |
  grep '^asked: box' | sed 's/^asked: box "[^"]*" "//; s/" (answered from the script)$//' | tr '\n' ' '; }
# readable <file>: the outside reader of its kind reads it; prints its size.
readable() {
  case "$1" in
    *.tif) tiffinfo "$1" 2>/dev/null | grep -m1 -o 'Image Width: [0-9]* Image Length: [0-9]*' ;;
    *.bmp | *.gif | *.jpg) identify -format '%w x %h' "$1[0]" 2>/dev/null ;;
    *.avi | *.mov) ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$1" 2>/dev/null ;;
    *) [ -s "$1" ] && echo "$(stat -c %s "$1") bytes" ;;
  esac
}
failed=
n=0
printf '%-40s %-38s %s\n' "export type" "image type" "outcome"
for f in "${!formats[@]}"; do
  for k in "${!kinds[@]}"; do
    n=$((n + 1))
    mapfile -t files < <(find "$home/Data/Export/c$n" -type f | sort)
    message=$(said $n $((n + 1)))
    if [ "${#files[@]}" -eq 0 ]; then
      if [ -n "$message" ]; then outcome="says: $message"; else outcome="FAULT: no file and no word"; failed=1; fi
    else
      first=${files[0]}
      size=$(readable "$first")
      if [ -z "$size" ]; then
        outcome="FAULT: ${first##*/} unreadable"
        failed=1
      else
        outcome="${#files[@]} file(s), ${first##*/} $size"
        [ -n "$message" ] && outcome="$outcome; said: $message"
        # The raw pictures are the stack's size; a lossless picture of the
        # window's contents is the plane the window shows.
        case "${kinds[$k]}" in
          Raw*) case "$first" in *.bmp | *.gif | *.jpg) [ "$size" = "256 x 256" ] || { outcome="FAULT: $outcome, not 256 x 256"; failed=1; } ;; esac ;;
          "Contents of image window single")
            case "$first" in
              *.bmp)  # lossless: GIF takes a palette of the picture's colours
                convert "$first" "$work/case$n.ppm" 2>/dev/null
                if "$view" "$work/case$n.ppm" "$stack" 5 >/dev/null; then outcome="$outcome, shows plane 5"
                else outcome="FAULT: $outcome, not the window's plane"; failed=1; fi ;;
            esac ;;
        esac
        # A single raw picture is the plane the window shows: pixel for
        # pixel when lossless, the nearest plane for JPEG and GIF's palette.
        if [ "${kinds[$k]}" = "Raw data single" ] && [[ "$first" =~ \.(tif|bmp|gif|jpg)$ ]]; then
          read -r plane near next < <(tiff_python "$work/readers.py" plane "$first" "$stack" 2>/dev/null)
          if [ "$plane" = 5 ] && awk -v n="$near" -v x="$next" -v kind="${first##*.}" \
               'BEGIN { exit !(kind == "jpg" || kind == "gif" ? n < x : n == 0) }'; then
            outcome="$outcome, holds plane 5"
          else
            outcome="FAULT: $outcome, holds plane $plane ($near, next $next)"
            failed=1
          fi
        fi
        # The TIFF files open in tifffile and in ImageJ with their pixels'
        # size (each case's first): the recording's, for a picture of the
        # window's contents the recording's over the zoom it is shown at (the
        # picture's width over the stack's 256 samples).
        if [[ "$first" == *.tif ]]; then
          want=$voxel
          if [[ "${kinds[$k]}" == "Contents of image window"* ]]; then
            want=$(awk -v v="$exact" -v w="$(sed -n 's/.*Image Width: \([0-9]*\).*/\1/p' <<<"$size")" \
              'BEGIN { printf "%.4f", (w > 0 ? v * 256 / w : 0) }')
          fi
          for file in "$first"; do
            read_tf=$(tiff_python "$work/readers.py" tifffile "$file" 2>&1)
            if [[ "$read_tf" != *" $want um" ]]; then
              outcome="FAULT: $outcome, tifffile reads ${file##*/} as: $read_tf"
              failed=1
              break
            fi
            seen=$(grep -F "imagej: $file " "$work/imagej.txt" | sed 's/.* x [0-9]* //')
            if [ "$seen" != "$want $want µm" ] && [ "$seen" != "$want $want micron" ]; then
              outcome="FAULT: $outcome, ImageJ reads ${file##*/} with a pixel of $seen"
              failed=1
              break
            fi
          done
          [[ "$outcome" == FAULT* ]] || outcome="$outcome, tifffile: $read_tf, ImageJ: $want µm"
        fi
      fi
    fi
    printf '%-40s %-38s %s\n' "${formats[$f]}" "${kinds[$k]}" "$outcome"
  done
done
[ -z "$failed" ] || fail "some export neither wrote a readable file nor said why"
echo "export types: passed"
