"""Whether a line scan's Select view (a grab of its window) shows the plane
a saved 256 x 256 frame shows (a grab of its window): the view's picture,
512 x 512 pixels at the window's top left, is the same field at twice the
samples, and the frame window shows its picture at the top left too, at
its display zoom. Both grabs' green (the channel's colour) are compared
over the part the view shows, leaving out the pixels the view's red
drawings cover: their correlation must be high. The red profile of the
scanned line lies over the picture's lower half."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm import ppm  # noqa: E402

fw, fh, frame = ppm(sys.argv[1])
sw, sh, shown = ppm(sys.argv[2])


def px(data, w, x, y):
    i = 3 * (y * w + x)
    return data[i], data[i + 1], data[i + 2]


def grey(data, w, x, y):
    r, g, b = px(data, w, x, y)
    return min(r, g, b) > 100


# A picture's extent: from the top left to the first light grey of the bars or status.
rows = min(512, sh)
while rows > 0 and grey(shown, sw, 10, rows - 1):
    rows -= 1
side = 0
while side < fw and not grey(frame, fw, side, 10):
    side += 1
scale = side / 512.0
frame_rows = min(side, fh)
while frame_rows > 0 and grey(frame, fw, 10, frame_rows - 1):
    frame_rows -= 1
pairs, red = [], 0
for y in range(0, rows - 1, 2):
    for x in range(0, min(512, sw) - 1, 2):
        fx, fy = int((x + 1) * scale), int((y + 1) * scale)
        if fx >= side or fy >= frame_rows:
            continue
        block = [px(shown, sw, x + i, y + j) for i in (0, 1) for j in (0, 1)]
        if any(r > g for r, g, b in block):
            red += 1
            continue
        pairs.append((sum(g for r, g, b in block) / 4.0, px(frame, fw, fx, fy)[1]))
n = len(pairs)
if n < 1000:
    sys.exit(f"only {n} picture pixels to compare ({rows} rows shown)")
ma = sum(a for a, b in pairs) / n
mb = sum(b for a, b in pairs) / n
cov = sum((a - ma) * (b - mb) for a, b in pairs)
va = sum((a - ma) ** 2 for a, b in pairs)
vb = sum((b - mb) ** 2 for a, b in pairs)
corr = cov / (va * vb) ** 0.5 if va > 0 and vb > 0 else 0.0
print(f"Select view: {rows} rows shown, the frame {side} pixels wide, mean green {ma:.1f} (frame {mb:.1f}), correlation {corr:.3f}, {red} red blocks")
if corr < 0.7:
    sys.exit("the view's picture is not the frame's specimen")
if red < 50:
    sys.exit("no profile of the scanned line is drawn")
