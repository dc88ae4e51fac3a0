#pragma once
// The view manager's own display-mode numbers and their automation values
// (enumDisplayMode). Several internal modes show as one automation mode, so
// the way back names the internal mode a switch goes to.
#include "interfaces/dataserver/IRecordingDocument.h"

enum RecordingViewMode : int {
  kViewModeNone = 0,
  kViewModeXY = 2,
  kViewModeXT = 3,
  kViewModeTX = 4,
  kViewModeSplitXT = 5,
  kViewModeSplitTX = 6,
  kViewModeOrthoSections = 7,
  kViewModeCut = 8,
  kViewModeSplitXY = 9,
  kViewModeGallery = 10,
  kViewModePseudo3d = 11,
  kViewMode3d = 12,
  kViewModeIntensityProfile = 13,
  kViewModeHistogram = 14,
  kViewModeProfile = 15,
  kViewModeMeanOfRoi = 16,
  kViewModeScanMeanOfRoi = 17,
  kViewModeMeanOfLine = 18,
  kViewModeLinescan = 19,
  kViewModeLineSelect = 20,
  kViewModePrintPreview = 21,
  kViewModeXY22 = 22,
  kViewModeXY23 = 23,
  kViewModeTopography = 24,
  kViewModePointScan = 25,
  kViewModeLambdaCoded = 26,
  kViewModeLambdaMax = 27,
  kViewModeLambdaMean = 28,
  kViewModeSelectPoint = 29,
  kViewModeCount = 30,
};

// Modes 2 to 29.
constexpr bool IsViewMode(int viewMode) { return viewMode >= kViewModeXY && viewMode < kViewModeCount; }
// Every mode but print preview and the selection modes 22, 23 and 29.
constexpr bool IsImageViewMode(int viewMode) {
  return IsViewMode(viewMode) && viewMode != kViewModePrintPreview && viewMode != kViewModeXY22 &&
         viewMode != kViewModeXY23 && viewMode != kViewModeSelectPoint;
}

// The automation value of an internal mode; eDisplayModeNone for others.
enumDisplayMode DisplayModeEnumOf(int viewMode);
// The internal mode an automation value switches to; kViewModeNone for
// values without one.
int ViewModeOf(LONG displayMode);
