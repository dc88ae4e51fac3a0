#pragma once
// The FFT filter of height maps: the map is resampled onto a power-of-two
// grid (cubic convolution), transformed, weighted by a radial transfer
// function (Gaussian or Butterworth, low- or high-pass), transformed back and
// resampled onto the pixels. High-pass results are centred at level 2048;
// holes stay 0 but their zeros take part in the transform.
// Threads: any; each map is locked while it is worked on.
#include "platform/base/WinTypes.h"

class CImageDataStore;

// cutOffPixels: the cut-off wavelength in pixels; degree n >= 1. A map of
// one line or one sample per line is copied unfiltered. FALSE for degree < 1
// or a non-finite cut-off (nothing written), a missing map, no memory or a
// failing transform.
BOOL FilterHeightMapFft(CImageDataStore* output, CImageDataStore* input, BOOL butterworth, BOOL highpass,
                        double cutOffPixels, int degree);
// The transfer value at p = (f^2 cutOff^2)^degree.
double FftTransferValue(double p, BOOL butterworth, BOOL highpass);
