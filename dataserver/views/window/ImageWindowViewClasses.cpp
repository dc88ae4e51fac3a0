/*
 * Two hand-written tables tie display modes to the runtime classes of their views. ViewClassOfMode
 * turns a mode number into the class to make, ModeOfViewClass turns a class back into a mode for a
 * new window, and OpensImageWindow tells which modes such a window may start in. The tables keep
 * no state and are not exact mirrors: several classes lead back to the XY mode. A new mode with
 * its own view class therefore needs a line in both tables, unless XY is the wanted way back.
 */
#include "dataserver/views/window/ImageWindowViewClasses.h"

#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "dataserver/views/analysis/LinescanViewXY.h"
#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/PointScanView.h"
#include "dataserver/views/analysis/ProfileView.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/RecordingViewDcvOrtho.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"
#include "dataserver/views/modes/RecordingViewSections.h"
#include "dataserver/views/modes/RecordingViewSelectHorizontalLine.h"
#include "dataserver/views/modes/RecordingViewSelectPoint.h"
#include "dataserver/views/modes/RecordingViewSelectRange.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/modes/RecordingViewSplitTX.h"
#include "dataserver/views/modes/RecordingViewSplitXT.h"
#include "dataserver/views/modes/RecordingViewTX.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/modes/RecordingViewXT.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/modes/RenderView3d.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"

// Compares the mode with one constant after another and gives the address of the class's static
// runtime record, so the caller owns nothing and must not free it. For example, kViewModeGallery
// gives CRecordingViewGallery, and ModeOfViewClass takes that class back to kViewModeGallery.
CRuntimeClass* ViewClassOfMode(int viewMode) {
  // This test must stay ahead of the table: without it a number that is no mode would run through
  // to the last line and get a plain CRecordingView instead of null.
  if (!IsViewMode(viewMode)) return nullptr;
  if (viewMode == kViewModePrintPreview) return RUNTIME_CLASS(CRecordingViewPrintPreview);
  // ModeOfViewClass has no line for this class; it comes back to the XY mode through that
  // function's final return.
  if (viewMode == kViewModeXY) return RUNTIME_CLASS(CRecordingViewDcvXy);
  if (viewMode == kViewModeSplitXY) return RUNTIME_CLASS(CRecordingViewSplit);
  if (viewMode == kViewModeXT) return RUNTIME_CLASS(CRecordingViewXT);
  if (viewMode == kViewModeTX) return RUNTIME_CLASS(CRecordingViewTX);
  if (viewMode == kViewModeSplitXT) return RUNTIME_CLASS(CRecordingViewSplitXT);
  if (viewMode == kViewModeSplitTX) return RUNTIME_CLASS(CRecordingViewSplitTX);
  if (viewMode == kViewModeGallery) return RUNTIME_CLASS(CRecordingViewGallery);
  if (viewMode == kViewModeOrthoSections) return RUNTIME_CLASS(CRecordingViewDcvOrtho);
  if (viewMode == kViewModeCut) return RUNTIME_CLASS(CRecordingViewSections);
  if (viewMode == kViewModeLambdaCoded) return RUNTIME_CLASS(CRecordingViewLambdaCodeColor);
  if (viewMode == kViewModeLambdaMax) return RUNTIME_CLASS(CRecordingViewLambdaCodeMaximum);
  if (viewMode == kViewModeLambdaMean) return RUNTIME_CLASS(CSpectralRoiView);
  if (viewMode == kViewModeSelectPoint) return RUNTIME_CLASS(CRecordingViewSelectPoint);
  if (viewMode == kViewModeXY22) return RUNTIME_CLASS(CRecordingViewSelectHorizontalLine);
  if (viewMode == kViewModeXY23) return RUNTIME_CLASS(CRecordingViewSelectRange);
  if (viewMode == kViewModePseudo3d) return RUNTIME_CLASS(CPseudo3dView);
  if (viewMode == kViewModeHistogram) return RUNTIME_CLASS(CHistogramView);
  if (viewMode == kViewModeProfile) return RUNTIME_CLASS(CRecordingViewProfile);
  if (viewMode == kViewModeMeanOfRoi) return RUNTIME_CLASS(CMeanOfRoiView);
  if (viewMode == kViewModeScanMeanOfRoi) return RUNTIME_CLASS(CScanMeanOfRoiView);
  if (viewMode == kViewModeIntensityProfile) return RUNTIME_CLASS(CIntensityProfileView);
  if (viewMode == kViewModeMeanOfLine) return RUNTIME_CLASS(CMeanOfLineView);
  if (viewMode == kViewModeLinescan) return RUNTIME_CLASS(CRecordingViewLinescan);
  if (viewMode == kViewModeLineSelect) return RUNTIME_CLASS(CLinescanViewXY);
  if (viewMode == kViewMode3d) return RUNTIME_CLASS(CRenderView3d);
  if (viewMode == kViewModePointScan) return RUNTIME_CLASS(CPointScanView);
  if (viewMode == kViewModeTopography) return RUNTIME_CLASS(CTopographyView);
  // Reached only by valid modes that have no line above. Their number is lost on the way back,
  // since ModeOfViewClass answers kViewModeXY for CRecordingView.
  return RUNTIME_CLASS(CRecordingView);
}

// Compares addresses, which works because each class has a single runtime record. The match is
// exact: a class derived from a listed one is not recognised as its base and gets the XY mode. The
// pointer is never followed, so null is accepted and gives XY too.
int ModeOfViewClass(const CRuntimeClass* viewClass) {
  if (viewClass == RUNTIME_CLASS(CRecordingViewSplit)) return kViewModeSplitXY;
  if (viewClass == RUNTIME_CLASS(CRecordingViewXT)) return kViewModeXT;
  if (viewClass == RUNTIME_CLASS(CRecordingViewTX)) return kViewModeTX;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSplitXT)) return kViewModeSplitXT;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSplitTX)) return kViewModeSplitTX;
  if (viewClass == RUNTIME_CLASS(CRecordingViewGallery)) return kViewModeGallery;
  if (viewClass == RUNTIME_CLASS(CRecordingViewDcvOrtho)) return kViewModeOrthoSections;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSections)) return kViewModeCut;
  if (viewClass == RUNTIME_CLASS(CRecordingViewLambdaCodeColor)) return kViewModeLambdaCoded;
  if (viewClass == RUNTIME_CLASS(CRecordingViewLambdaCodeMaximum)) return kViewModeLambdaMax;
  if (viewClass == RUNTIME_CLASS(CSpectralRoiView)) return kViewModeLambdaMean;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSelectPoint)) return kViewModeSelectPoint;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSelectHorizontalLine)) return kViewModeXY22;
  if (viewClass == RUNTIME_CLASS(CRecordingViewSelectRange)) return kViewModeXY23;
  if (viewClass == RUNTIME_CLASS(CPseudo3dView)) return kViewModePseudo3d;
  if (viewClass == RUNTIME_CLASS(CHistogramView)) return kViewModeHistogram;
  if (viewClass == RUNTIME_CLASS(CRecordingViewProfile)) return kViewModeProfile;
  if (viewClass == RUNTIME_CLASS(CScanMeanOfRoiView)) return kViewModeScanMeanOfRoi;
  if (viewClass == RUNTIME_CLASS(CIntensityProfileView)) return kViewModeIntensityProfile;
  if (viewClass == RUNTIME_CLASS(CRecordingViewLinescan)) return kViewModeLinescan;
  if (viewClass == RUNTIME_CLASS(CLinescanViewXY)) return kViewModeLineSelect;
  if (viewClass == RUNTIME_CLASS(CRenderView3d)) return kViewMode3d;
  if (viewClass == RUNTIME_CLASS(CPointScanView)) return kViewModePointScan;
  if (viewClass == RUNTIME_CLASS(CTopographyView)) return kViewModeTopography;
  // CMeanOfRoiView, CMeanOfLineView and CRecordingViewPrintPreview end here on purpose of the mode
  // rule below: their modes open no window. So kViewModeMeanOfRoi gives CMeanOfRoiView, but that
  // class gives kViewModeXY. A new class forgotten above would open in XY without any error.
  return kViewModeXY;
}

// The three modes refused here still have a class in ViewClassOfMode, so a class that is not null
// does not mean that a new window may open in the mode. Keep this list in step with the classes
// left out of ModeOfViewClass.
bool OpensImageWindow(int viewMode) {
  return IsViewMode(viewMode) && viewMode != kViewModeMeanOfRoi && viewMode != kViewModeMeanOfLine &&
         viewMode != kViewModePrintPreview;
}
