/*
 * Translates between the view manager's modes and the automation values by searching one table in
 * both directions. Several view modes may share an automation value, so going there and back need
 * not return the mode it began with: kViewModeXY23 becomes eDisplayModeXY, which becomes
 * kViewModeXY.
 */
#include "dataserver/document/RecordingViewModes.h"

namespace {
struct ModePair {
  int view;
  enumDisplayMode display;
};
// The first row of a display mode is where a switch to it goes.
constexpr ModePair kModes[] = {
    {kViewModeXY, eDisplayModeXY},
    {kViewModeXY22, eDisplayModeXY},
    {kViewModeXY23, eDisplayModeXY},
    {kViewModeXT, eDisplayModeXT},
    {kViewModeTX, eDisplayModeTX},
    {kViewModeSplitXT, eDisplayModeSplitXT},
    {kViewModeSplitTX, eDisplayModeSplitTX},
    {kViewModeOrthoSections, eDisplayModeOrthoSections},
    {kViewModeCut, eDisplayModeCut},
    {kViewModeSplitXY, eDisplayModeSplitXY},
    {kViewModeGallery, eDisplayModeGallery},
    {kViewModePseudo3d, eDisplayModePseudo3d},
    {kViewMode3d, eDisplayMode3d},
    {kViewModeIntensityProfile, eDisplayModeIntensityProfile},
    {kViewModeHistogram, eDisplayModeHistogram},
    {kViewModeProfile, eDisplayModeProfile},
    {kViewModeMeanOfRoi, eDisplayModeMeanOfRoi},
    {kViewModeScanMeanOfRoi, eDisplayModeScanMeanOfRoi},
    {kViewModeMeanOfLine, eDisplayModeMeanOfLine},
    {kViewModeLinescan, eDisplayModeLinescan},
    {kViewModeLineSelect, eDisplayModeLineSelect},
    {kViewModePrintPreview, eDisplayModePrintPreview},
    {kViewModeTopography, eDisplayModeTopography},
    {kViewModePointScan, eDisplayModePoinscan},
    {kViewModeLambdaCoded, eDisplayModeLambdaCoded},
    {kViewModeLambdaMax, eDisplayModeLambdaMax},
    {kViewModeLambdaMean, eDisplayModeLambdaMean},
};
}  // namespace

enumDisplayMode DisplayModeEnumOf(int viewMode) {
  // View modes without a row, such as kViewModeSelectPoint, fall through to eDisplayModeNone.
  for (const ModePair& pair : kModes)
    if (pair.view == viewMode) return pair.display;
  return eDisplayModeNone;
}

int ViewModeOf(LONG displayMode) {
  if (displayMode == eDisplayModeNone) return kViewModeNone;
  // The search stops at the first match, so row order matters: with kViewModeXY22 above
  // kViewModeXY, a switch to eDisplayModeXY would end in a selection mode.
  for (const ModePair& pair : kModes)
    if (pair.display == displayMode) return pair.view;
  return kViewModeNone;
}
