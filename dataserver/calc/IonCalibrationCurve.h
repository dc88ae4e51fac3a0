#pragma once
// The calibration curve of an ion concentration set: the used lines of the
// titration table of its dye kind (concentration against intensity or
// ratio) and the curve of its fit type through them, sampled at evenly
// spaced concentrations from the smallest to the largest point.
//
// Fit types: 0 linear interpolation, 1 natural cubic spline, 2 Hill
// function (bottom and top from the points, slope and half-saturation
// concentration fitted), 3 least-squares line, 4 and 5 least-squares
// polynomials of degree 3 and 4 (lower when there are fewer points).
#include <vector>

class CIonConcentrationParameters;

struct CalibrationCurvePoint {
  double concentration;
  double value;
};

struct CalibrationCurve {
  std::vector<CalibrationCurvePoint> points;  // the measured lines, by concentration
  std::vector<CalibrationCurvePoint> curve;   // the fitted curve
};

inline constexpr int kCalibrationCurveSamples = 1000;

// False (nothing computed) with fewer than two used lines or when they all
// have the same concentration.
bool ComputeCalibrationCurve(const CIonConcentrationParameters& set, CalibrationCurve& out,
                             int samples = kCalibrationCurveSamples);
