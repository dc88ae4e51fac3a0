#!/usr/bin/python3
"""Reference timings for the correlator's benchmarks.

  correlix_reference.py multipletau TRACE   one-tick binned photon trace (uint8)
  correlix_reference.py curvefit CURVE      200 points: lag time, value (float64 pairs)

Prints "seconds <s>" (multipletau: the median of five warm calls) and, for
the fit, "n <N> s <S> tau <tau_D>".
"""
import sys
import time

import numpy as np


def multipletau_time(path):
    import multipletau
    trace = np.fromfile(path, dtype=np.uint8).astype(np.float64)
    # One call to warm up, then the median of five, as the correlator's
    # side is timed warm over many runs.
    times = []
    for _ in range(6):
        start = time.perf_counter()
        multipletau.autocorrelate(trace, m=16, deltat=1, normalize=True)
        times.append(time.perf_counter() - start)
    print("seconds %.9f" % sorted(times[1:])[2])


def model(tau, n, s, td):
    return 1 + 1 / n / ((1 + tau / td) * np.sqrt(1 + tau / (s * s * td)))


def curvefit_time(path):
    from scipy.optimize import curve_fit
    data = np.fromfile(path, dtype=np.float64).reshape(-1, 2)
    x, y = data[:, 0], data[:, 1]
    start = time.perf_counter()
    repeats = 20
    for _ in range(repeats):
        p, _ = curve_fit(model, x, y, p0=(1.0, 5.0, 1e-4), bounds=((0.01, 1, 1e-6), (1000, 20, 1)))
    print("seconds %.9f" % ((time.perf_counter() - start) / repeats))
    print("n %.12g s %.12g tau %.12g" % tuple(p))


if __name__ == "__main__":
    {"multipletau": multipletau_time, "curvefit": curvefit_time}[sys.argv[1]](sys.argv[2])
