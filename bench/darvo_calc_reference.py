#!/usr/bin/python3
"""numpy's and scipy's forms of the image calculation engine's work.

  darvo_calc_reference.py CODE TYPE PLANES LINES SAMPLES
  darvo_calc_reference.py unmix COMPONENTS BANDS PIXELS
  darvo_calc_reference.py eigh SIZE REPEATS
  darvo_calc_reference.py interp ROWS VALUES
  darvo_calc_reference.py filter KIND TYPE SIDE
  darvo_calc_reference.py maximum TYPE PLANES LINES SAMPLES

The filter KINDs are lowpass (3 x 3 binomial correlation), median (size 3),
dense7 and sparse7 (7 x 7 correlations), box3 and box31 (uniform filters);
maximum is numpy's maximum over the planes of a stack.

CODE is the formula code (0, 1, 2 the ratio types, 3 add, 4 multiply, 5
subtract), TYPE 1 for 8-bit or 2 for 12-bit samples. The sources are filled
as the benchmark fills them; the result is saturated into the type the way
the engine writes it. Prints "seconds <s>" for the formula and the write.
"""
import sys
import time

import numpy as np

COEFFICIENTS = [(1, 64, 0, 0, 0, 0), (1, 1, 1, 128, 0, 0), (1, 0, 1, 0, 256, 128),
                (1, 1, 2, 0, 0, 0), (0, 0, 64, 0, 0, 0), (1, 1, 1, 128, 0, 0)]


def other():
    """The spectral and ion peers: the unmixing matrix times the pixels'
    spectra (clipped to 0..1), symmetric eigensystems, and interpolation in
    a calibration table. Prints "seconds <s>" per pass (per call for eigh)."""
    mode, first, second = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = np.random.default_rng(1)
    if mode == "unmix":
        pixels = int(sys.argv[4])
        p = rng.random((first, second))
        x = rng.random((second, pixels))
        start = time.perf_counter()
        a = np.clip(p @ x, 0.0, 1.0)
        elapsed = time.perf_counter() - start
        print("checksum %.6f" % a[0, 0])
    elif mode == "eigh":
        m = rng.random((first, first))
        m = m + m.T
        start = time.perf_counter()
        for _ in range(second):
            np.linalg.eigh(m)
        elapsed = (time.perf_counter() - start) / second
    else:
        xp = np.cumsum(rng.random(first) + 0.01)
        fp = rng.random(first)
        x = rng.random(second) * xp[-1]
        start = time.perf_counter()
        c = np.interp(x, xp, fp)
        elapsed = time.perf_counter() - start
        print("checksum %.6f" % c[0])
    print("seconds %.9f" % elapsed)


def pattern(dtype, scale, *shape):
    grids = np.ogrid[tuple(slice(0, n) for n in shape)]
    value = sum((7, 3, 1)[-len(shape):][i] * g for i, g in enumerate(grids))
    return (scale * (value % 200 + 1)).astype(dtype)


def filter_plane():
    from scipy import ndimage

    kind, bits, side = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    dtype, scale = (np.uint8, 1) if bits == 1 else (np.uint16, 16)
    plane = pattern(dtype, scale, side, side)
    dense = np.arange(49, dtype=np.float64).reshape(7, 7) % 5 - 2
    sparse = np.zeros((7, 7))
    sparse[0, 0], sparse[3, 3], sparse[6, 6], sparse[0, 6] = 1, 4, 1, -1
    work = {
        "lowpass": lambda: ndimage.correlate(plane, np.outer([1, 2, 1], [1, 2, 1]) / 16.0, mode="nearest"),
        "median": lambda: ndimage.median_filter(plane, size=3, mode="nearest"),
        "dense7": lambda: ndimage.correlate(plane.astype(np.float64), dense, mode="nearest"),
        "sparse7": lambda: ndimage.correlate(plane.astype(np.float64), sparse, mode="nearest"),
        "box3": lambda: ndimage.uniform_filter(plane, size=3, mode="nearest"),
        "box31": lambda: ndimage.uniform_filter(plane, size=31, mode="nearest"),
    }[kind]
    work()
    start = time.perf_counter()
    work()
    print("seconds %.9f" % (time.perf_counter() - start))


def maximum_projection():
    bits, planes, lines, samples = (int(v) for v in sys.argv[2:6])
    dtype, scale = (np.uint8, 1) if bits == 1 else (np.uint16, 16)
    stack = pattern(dtype, scale, planes, lines, samples)
    start = time.perf_counter()
    stack.max(axis=0)
    print("seconds %.9f" % (time.perf_counter() - start))


def main():
    if sys.argv[1] in ("unmix", "eigh", "interp"):
        other()
        return
    if sys.argv[1] == "filter":
        return filter_plane()
    if sys.argv[1] == "maximum":
        return maximum_projection()
    code, kind, planes, lines, samples = (int(v) for v in sys.argv[1:6])
    dtype, maximum, scale = (np.uint8, 255, 1) if kind == 1 else (np.uint16, 4095, 16)
    z, y, x = np.ogrid[0:planes, 0:lines, 0:samples]
    a = (scale * ((x * 7 + y * 3 + z) % 200 + 1)).astype(dtype)
    b = np.broadcast_to(scale * ((x + y) % 50 + 20), (planes, lines, samples)).astype(dtype)
    c = COEFFICIENTS[code]
    start = time.perf_counter()
    fa, fb = a.astype(np.float64), b.astype(np.float64)
    with np.errstate(divide="ignore", invalid="ignore"):
        if code == 0:
            v = c[3] + c[1] * (fa - c[0] * fb) / (fb + c[2])
        elif code == 1:
            v = c[3] + c[2] * (fa + c[0]) / (fb + c[1])
        elif code == 2:
            v = c[5] + c[4] * (fa - c[0] * fb + c[1]) / (fa + c[2] * fb + c[3])
        elif code == 3:
            v = c[0] / c[2] * fa + c[1] / c[2] * fb + c[3]
        elif code == 4:
            v = (fa + c[0]) * (fb + c[1]) / c[2] + c[3]
        else:
            v = c[0] / c[2] * fa - c[1] / c[2] * fb + c[3]
    v = np.nan_to_num(v, nan=0.0)
    out = np.where(v < 0.5, 0, np.where(v > maximum + 0.5, maximum, np.trunc(v))).astype(dtype)
    elapsed = time.perf_counter() - start
    print("seconds %.9f" % elapsed)
    print("checksum %d" % int(out[planes // 2, lines // 2, samples // 2]))


if __name__ == "__main__":
    main()
