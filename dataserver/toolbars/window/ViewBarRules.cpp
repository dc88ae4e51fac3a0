/*
 * Turns the facts held in a ViewBarTraits value into the buttons a recording offers and enables,
 * and maps a mode number to a fixed row of bar settings. The functions keep no state between
 * calls, so the same traits give the same answer whenever a view asks. IsToolButtonEnabled passes
 * the animate case to IsAnimationEnabled, so the button and its window cannot disagree.
 * FindModeBars looks only at a constant table and not at the traits; conditions in its rows, such
 * as the slice rule or channelsNotForLambda, come back unresolved for the caller to apply.
 */
#include "dataserver/toolbars/window/ViewBarRules.h"

#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"

int ToolButtonId(ToolButton button) {
  switch (button) {
    case ToolButton::kChannels: return kCmdShowChannelsBar;
    case ToolButton::kZoom: return kCmdShowZoomBar;
    case ToolButton::kContrast: return kCmdContrastDialog;
    case ToolButton::kPalette: return kCmdPaletteDialog;
    case ToolButton::kOverlay: return kCmdShowOverlayBar;
    case ToolButton::kSlice: return kCmdShowSliceBar;
    case ToolButton::kScanInfo: return kCmdShowInfoBar;
    case ToolButton::kAnimate: return kCmdAnimationDialog;
    case ToolButton::kReuse: return kCmdReuseParameters;
    case ToolButton::kCrop: return kCmdCropScanArea;
    case ToolButton::kCopy: return kCmdCopyToClipboard;
    case ToolButton::kSave: return kCmdSaveToDatabase;
    case ToolButton::kSaveNew: return kCmdSaveAsToDatabase;
  }
  // Every enumerator has its own case and there is no default, so this is reached only by a value
  // cast from outside the enum. 0 then stands for no command.
  return 0;
}

bool IsAnimationEnabled(bool flag, const ViewBarTraits& t) {
  // Scan type 1 leaves before any count is read. ZSection() also covers type 9, but that type goes
  // on to the next test and animates over time: 3 time points enable it, while 20 planes with a
  // single time point do not.
  if (t.scanType == 1) return false;
  const bool b = flag && !t.restricted && !t.jobRunning;
  if (t.FrameSeries() || t.scanType == 9) return b && t.times > 1;
  // A stack series can play along either axis, so one count above 1 is enough: 1 plane and 5 time
  // points qualify.
  if (t.StackSeries()) return b && (t.times > 1 || t.planes > 1);
  // The remaining scan types play through planes alone. Scan type 0 with 50 time points and 1
  // plane stays disabled.
  return b && t.planes > 1;
}

bool IsToolButtonEnabled(ToolButton button, bool flag, const ViewBarTraits& t) {
  // Commands that create or store data need more than the view's request: a preview recording or a
  // running job blocks them, whatever the view passes as flag.
  const bool free = flag && !t.restricted && !t.jobRunning;
  switch (button) {
    case ToolButton::kChannels:
    case ToolButton::kZoom:
    case ToolButton::kContrast:
    case ToolButton::kPalette:
    // These buttons change only how the image is shown, so they follow the view's request and stay
    // usable during a running job and on previews.
    case ToolButton::kScanInfo: return flag;
    case ToolButton::kOverlay:
    case ToolButton::kSave:
    case ToolButton::kSaveNew: return free;
    // With counts of at least 1, a product of 2 or more means that some axis has a second position
    // to move to: 1 x 1 x 2 enables the slider button, 1 x 1 x 1 does not.
    case ToolButton::kSlice: return free && t.lambdas * t.planes * t.times >= 2;
    case ToolButton::kAnimate: return IsAnimationEnabled(flag, t);
    case ToolButton::kReuse: return free && t.allowReuse && t.reuseAttribute;
    case ToolButton::kCrop:
      // Both the recording's own attribute and the user option must agree, as for reuse. Crop also
      // refuses scan type 1, animations and TV data.
      return free && t.scanType != 1 && !t.animation && !t.tvData && t.cropAttribute && t.allowCrop;
    // Copying is blocked by a running job but not by a preview recording, which is why it does not
    // use the stricter condition above.
    case ToolButton::kCopy: return flag && !t.jobRunning;
  }
  return false;
}

bool OffersSliceButtons(const ViewBarTraits& t) { return !t.Topography() && !t.Roi(); }
bool OffersSliceButton(const ViewBarTraits& t) { return !t.Topography(); }

bool ShowsAspectBarXZ(bool flag, const ViewBarTraits& t) { return flag && t.ZSection(); }
bool ShowsAspectBarXT(bool flag, const ViewBarTraits& t) { return flag && t.LineSeries(); }

// Visibility and enabling are worked out separately, so an entry can be enabled while hidden: the
// x-y button of a line scan is {false, true}. A caller has to apply both values.
std::vector<DisplayModeButtonState> DisplayModeButtonStates(const ViewBarTraits& t) {
  const bool topo = t.Topography(), line = t.Line(), point = t.Point(), zs = t.ZSection(), t4 = t.FrameSeries(),
             t5 = t.LineSeries(), t6 = t.StackSeries(), roi = t.Roi(), L = t.lambda, M = t.roiDisplayed,
             J = t.jobRunning, R = t.restricted, anim = t.animation;
  const bool manyChannels = t.channels > 1;
  // While a mean-of-regions scan is displayed, the counts come from the raw store. With times 1
  // and rawTimes 20 the mean-of-regions button sees 20 and is enabled. Only that button and the
  // gallery use these two locals; the other rows read the traits directly.
  const int times = M ? t.rawTimes : t.times, planes = M ? t.rawPlanes : t.planes;
  // For line and point scans either count will do, so the time images stay available when the
  // displayed data has a single time point but the recording has more.
  const bool timeImages = (line || point) ? (t.times > 1 || t.rawTimes > 1) : t.times > 1;
  const bool lineModes = !topo && line && !roi;
  const bool imageModes = !(topo || line || point || roi);
  // Z sections are not excluded here, so they show the ortho and cut buttons, which the enabling
  // rule below then greys out.
  const bool stackModes = !L && !(topo || line || point || t4 || t5 || roi || M);
  // A gallery needs several images to lay out: time points, planes, or the channels of a lambda
  // stack. One image with 3 channels and no lambda is refused; the same image as a lambda stack is
  // accepted. A z section qualifies only as a lambda stack with several channels.
  const bool gallery = !R && !(zs && (!L || !manyChannels)) && !(times < 2 && planes < 2 && (!L || !manyChannels));
  const bool lambdaModes = !(anim || R || J) && L && manyChannels;
  // Each row is id, visible, enabled. A topography recording gets its own button without further
  // conditions; any other needs more than one plane and no animation, preview or running job.
  // Print preview is shown for every recording but greyed out for previews and during a job.
  return {
      {kCmdModeXy, imageModes, true},
      {kCmdModeXt, !topo && (line || point) && !roi, timeImages},
      {kCmdModeTx, !topo && (line || point) && !roi, timeImages},
      {kCmdModeSplitXy, imageModes && !L, manyChannels && !L},
      {kCmdModeSplitXt, !topo && (line || point) && !roi && !L, timeImages && manyChannels},
      {kCmdModeSplitTx, !topo && (line || point) && !roi && !L, timeImages && manyChannels},
      {kCmdModePointScan, !topo && point, point},
      {kCmdModeOrtho, stackModes, !(anim || R || zs || t5 || J) && t.planes > 1},
      {kCmdModeCut, stackModes, !(anim || R || zs || t5 || J) && t.planes > 1},
      {kCmdModeTopography, topo || !(point || t4 || t5 || roi || M || L), topo || (!(anim || R || J) && t.planes > 1)},
      {kCmdModeRender3d, !(topo || line || point || t4 || t5 || roi || M || L),
       !(anim || R || zs || t5) && !J && t.planes > 1},
      {kCmdModeMeanOfRoi, !topo && (t4 || t5 || t6) && !L, !R && !J && !L && (t4 || t5 || t6) && times >= 2},
      {kCmdModeMeanOfLine, lineModes, line && !R && !J && t.rawTimes >= 2},
      {kCmdModeLineScan, lineModes, true},
      {kCmdModeLineSelect, lineModes, t.hasDisplayedStore},
      {kCmdModeIntensityProfile, lineModes, line && !zs && !t5 && !R && !J},
      {kCmdModeGallery, imageModes, gallery},
      {kCmdModeProfile, imageModes, !J && !R},
      {kCmdModePseudo3d, imageModes && !L, !(line || point || zs || t5 || R || J)},
      {kCmdModeHistogram, !(topo || roi || point), !R},
      {kCmdModeScanMeanOfRoi, !topo && (roi || M), roi || M},
      {kCmdModeLambdaCoded, !topo && L, lambdaModes},
      {kCmdModeLambdaMax, !topo && L, lambdaModes},
      {kCmdModeLambdaMean, !topo && L, lambdaModes && t.allowLambdaMean},
      {kCmdModePrintPreview, true, !J && !R},
      {kCmdShowInfoBar, true, true},
  };
}

namespace {

using S = SliceRule;
// clang-format off
const ModeBars kModeBars[] = {
    {2, true, true, true, true, S::kShow, true, true, -1, kCmdModeXy, true},
    {3, true, true, true, true, S::kHide, true, true, -1, kCmdModeXt},
    {4, true, true, true, true, S::kHide, true, true, -1, kCmdModeTx},
    {5, true, true, true, true, S::kHide, true, true, -1, kCmdModeSplitXt},
    {6, true, true, true, true, S::kHide, true, true, -1, kCmdModeSplitTx},
    {7, true, true, true, false, S::kManyTimes, false, true, kBarOrtho, kCmdModeOrtho},
    {8, true, true, true, false, S::kManyTimes, false, true, kBarCut, kCmdModeCut},
    {9, true, true, true, true, S::kShow, true, true, -1, kCmdModeSplitXy},
    {10, true, true, true, true, S::kUntouched, true, true, kBarGallery, kCmdModeGallery},
    {11, true, false, false, false, S::kShow, false, false, kBarPseudo3d, kCmdModePseudo3d},
    {12, true, true, false, false, S::kManyTimes, false, false, kBarRender3d, kCmdModeRender3d},
    {13, true, true, true, false, S::kSetUpNoButton, true, true, kBarIntensityProfile, kCmdModeIntensityProfile, false,
     false, false},
    {14, true, true, true, false, S::kShow, true, true, kBarHistogram, kCmdModeHistogram, true},
    {15, true, true, true, false, S::kShow, true, true, kBarProfile, kCmdModeProfile, true},
    {16, true, true, true, false, S::kShow, true, true, kBarMeanOfRoi, kCmdModeMeanOfRoi},
    {17, true, true, true, false, S::kSetUpHidden, false, true, kBarScanMeanOfRoi, kCmdModeScanMeanOfRoi},
    {18, true, true, true, false, S::kHide, true, true, kBarMeanOfLine, kCmdModeMeanOfLine},
    {19, true, true, false, false, S::kShow, false, true, kBarLinscanDiagram, kCmdModeLineScan},
    {20, true, true, true, false, S::kShow, false, true, kBarLinscanXy, kCmdModeLineSelect},
    {21, true, false, false, false, S::kHide, false, false, kBarPrint, kCmdModePrintPreview},
    {22, false, false, false, false, S::kHide, false, false, -1, kCmdModePrintPreview},
    {23, false, false, false, false, S::kHide, false, false, -1, kCmdModePrintPreview},
    {24, true, false, true, true, S::kManyTimes, true, true, kBarTopography, kCmdModeTopography},
    {25, true, true, true, false, S::kSetUpNoButton, false, true, kBarPointScan, kCmdModePointScan, false, true, false},
    {26, true, true, true, true, S::kShow, true, true, -1, kCmdModeLambdaCoded},
    {27, true, true, true, true, S::kShow, true, true, -1, kCmdModeLambdaMax},
    {28, true, true, true, false, S::kShow, true, true, kBarSpectralRoi, kCmdModeLambdaMean},
    {29, false, false, false, false, S::kHide, false, false, -1, kCmdModePrintPreview},
};
// clang-format on

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Modes 2 to 29 have one row each; 0, 1 and 30 give null. Search by mode only: rows 21, 22,
// 23 and 29 share the print preview button. Rows are filled by position, so a field added in the
// middle of ModeBars would shift the values after it.
const ModeBars* FindModeBars(int mode) {
  for (const ModeBars& row : kModeBars)
    if (row.mode == mode) return &row;
  // Callers have to test for null before they read a field.
  return nullptr;
}
