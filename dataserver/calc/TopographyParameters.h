#pragma once
// The set of a topography calculation: the height range of the surface, as
// fractions of the full intensity range (0..1).
struct CTopographyParameters {
  double thresholdLow = 0.0;
  double thresholdHigh = 1.0;
};
