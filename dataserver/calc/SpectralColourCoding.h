#pragma once
// Colour coding of spectral images: one plane and time point of a spectral
// image (one channel per wavelength band, shortest band first) made into a
// three-channel red, green, blue image for display.
#include "platform/base/WinTypes.h"

class CImageDataStore;

// Fills `target` (allocated anew: three channels, one time point, one plane,
// the source's frame and sample type) with the colour-coded `plane` at
// `timePoint` of `source`. The bands are spread from blue over green to red;
// each output channel is the weighted mean of the bands that contribute to
// it. FALSE, with `target` untouched, when the position is outside the
// source, the source has no data or its channels differ in sample type.
BOOL ColourCodeSpectralPlane(CImageDataStore* target, CImageDataStore* source, int plane, int timePoint);
