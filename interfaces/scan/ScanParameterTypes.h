#pragma once
// Enumerations of the scan controller's type library for scan parameters.
#include <cstdint>

enum enumScanMode : int32_t {
  eScanModeInvalid = 0,
  eScanModePoint = 1,
  eScanModeLine = 2,
  eScanModeZScanFocus = 3,
  eScanModeZScanOnTheFly = 4,
  eScanModeZScanScanner = 5,
  eScanModeFrame = 6,
  eScanModeStackFocus = 7,
  eScanModeStackOnTheFly = 8,
  eScanModeStackScanner = 9,
  eScanModeSpline = 10,
  eScanModeZSplineFocus = 11,
  eScanModeZSplineOnTheFly = 12,
  eScanModeZSplineScanner = 13,
  eScanModeSplineReadBack = 14,
  eScanModeReadBack = 15,
};

enum enumMultiplexType : int32_t {
  eMultiplexTypeInvalid = 0,
  eMultiplexTypeLine = 1,
  eMultiplexTypeFrame = 2,
};

enum enumFilterMode : int32_t {
  eFilterModeInvalid = 0,
  eFilterModeLine = 1,
  eFilterModeFrame = 2,
};

enum enumFilterMethod : int32_t {
  eFilterMethodInvalid = 0,
  eFilterMethodAverage = 1,
  eFilterMethodSum = 2,
};

enum enumTimeSeriesEvent : int32_t {
  eTimeSeriesInvalid = 0,
  eTimeSeriesNone = 1,
  eTimeSeriesNumber = 2,
  eTimeSeriesTrigger = 3,
  eTimeSeriesClock = 4,
  eTimeSeriesDuration = 5,
};

enum enumRatioType : int32_t {
  eRatioInvalid = 0,
  eRatioSubtract = 1,
  eRatioDivide = 2,
  eRatioRatio = 3,
  eRatioHill = 4,
  eRatioRef = 5,
  eRatioUnmix = 6,
};

// The order in which a scan's data arrive: lines (Y), samples (S), planes
// (Z), tracks (A) and time (T), innermost last.
enum enumScanOrder : int32_t {
  eScanOrderInvalid = 0,
  eScanOrderYZSAT = 1,
  eScanOrderYSAZT = 2,
  eScanOrderYSZAT = 3,
};
