#pragma once
// The path the scanners follow in the spline modes: the forward samples of
// a smooth curve through the client's positions, with run-in and run-out,
// centred and scaled into the 12-bit DACs, then the same points backwards.
// Each packed point holds the X DAC value in its high and the Y DAC value
// in its low 16 bits.
#include <vector>

#include "platform/base/WinTypes.h"

enum ESplinePathStatus : int {
  kSplinePathUsable = 0,
  kSplinePathTooFast = 1,          // a step exceeds the scanners' speed
  kSplinePathTooMuchAcceleration = 2,
  kSplinePathOutsideRange = 3,     // outside the DAC range
  kSplinePathImpossible = 4,       // the inputs allow no path
  kSplinePathNotInitialized = 5,   // no set-up or no objective revolver
};

struct CSplinePath {
  std::vector<LONG> points;  // 2 x samples
  long samples = 0;          // per line, with turn-around
  long turnAround = 0;       // per side
  long oversampling = 1;
  long offsetDacX = 0, offsetDacY = 0;
  long zoomDacX = 0, zoomDacY = 0;
  double meanDistance = 0.0;  // metres between path samples
};

// The scanners' limits the checks use, in DAC steps per second and per second squared.
constexpr double kSplineMostSpeed = 4.096e6;
constexpr double kSplineMostAcceleration = 2.8e11;
