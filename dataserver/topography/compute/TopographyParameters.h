#pragma once
// TopographyParameters: the computation settings of the topography display
// mode. The view fills it; the worker and the parameter tables keep copies.
// A plain record. Lengths in metres, curvatures in 1/m, thresholds as
// fractions of full scale.
#include "platform/base/WinTypes.h"

// The view's command identifiers that select the filter.
constexpr LONG kTopographyFilterFft = 2928;
constexpr LONG kTopographyFilterGauss = 2941;
constexpr LONG kTopographyFilterMedian = 2942;
// The command the worker posts to its window when a run has ended.
constexpr UINT kTopographyRunEnded = 2907;

struct TopographyParameters {
  double curvature = 0;      // 1/R of the last curved fit
  LONG fitType = 0;          // 0 none, 1 plane, 2 cylinder, 3 sphere
  LONG filter = 0;           // kTopographyFilter..., anything else: none
  LONG gaussSizeIndex = 0;   // 0..8
  double fftCutOff = 0;      // cut-off wavelength
  LONG fftDegree = 1;
  LONG fftHighpass = 0;      // non-zero: roughness, zero: waviness
  LONG fftButterworth = 0;   // non-zero: Butterworth, zero: Gaussian type
  double thresholdLow = 0.0;
  double thresholdHigh = 255.0;  // the worker limits it to 1
  double intensityScale = 255.0; // only for showing the thresholds
  double shiftCurvature = 0.0;   // removed from the finished map (0: none)
  LONG modeCenter = 0;
  LONG modeFirst = 0;
  LONG modeLast = 0;
  LONG modeFirstMaximum = 0;
  LONG modeLastMaximum = 0;
  LONG fillHoles = 0;
};

// The Gauss filter's kernel size and filter operation code of a size index
// (index outside 0..8: size 7, code 1).
int GaussKernelSize(LONG index);
int GaussOperationCode(LONG index);
