#pragma once
// The numbers of the calibration graph: per region row the calibration
// points a titration uses (not merged) and the curve of the very model the
// calculation would use, sampled evenly over the x range in which its
// concentrations lie in (MinConc, MaxConc].
//
// Plain function of the dialog's thread; the set is only read.
#include <vector>

class CIonConcentrationParameters;

using CalibrationGraphLists = std::vector<std::vector<double>>;  // one array per region row

inline constexpr int kCalibrationGraphPoints = 1000;

// FALSE for fewer than 2 points per curve, a concentration range narrower
// than 1e-10, a curve type outside 0..5 or a model that cannot be made;
// the lists then hold what was filled.
bool ComputeCalibrationGraph(CalibrationGraphLists& measuredConcentrations, CalibrationGraphLists& measuredX,
                             CalibrationGraphLists& curveConcentrations, CalibrationGraphLists& curveX,
                             int pointsPerCurve, const CIonConcentrationParameters& set);
