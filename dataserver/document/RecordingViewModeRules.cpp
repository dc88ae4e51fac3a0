// The rule by which a display mode may be shown for a document's data, the
// automation switch that uses it, and the requests that make sure a
// suitable mode is shown.
#include <initializer_list>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"

namespace {
// Ids of the refusal messages; for a quiet query kMessageSilent is or'ed into the id before
// ReportMessage gets it.
constexpr DWORD kMsgInvalidDisplayMode = 3403;
constexpr DWORD kMsgDuringModification = 3404;
constexpr DWORD kMsgForAnimations = 3405;
constexpr DWORD kMsgForLineScans = 3406;
constexpr DWORD kMsgNeedsChannels = 3407;
constexpr DWORD kMsgNeedsTimeSeries = 3408;
constexpr DWORD kMsgNeedsSeriesOrStack = 3409;
constexpr DWORD kMsgNeedsStack = 3410;
constexpr DWORD kMsgForPointScans = 3411;
constexpr DWORD kMsgForPreviews = 3412;
constexpr DWORD kMsgForScanMeanOfRois = 3413;
constexpr DWORD kMsgForZScans = 3414;
constexpr DWORD kMsgNeedsBackground = 3415;
constexpr DWORD kMsgNeedsLineScan = 3416;
constexpr DWORD kMsgNeedsPointScan = 3417;
constexpr DWORD kMsgNeedsSpectral = 3418;

bool In(LONG value, LONG first, LONG last) { return value >= first && value <= last; }
bool OneOf(LONG value, std::initializer_list<LONG> values) {
  for (LONG v : values)
    if (v == value) return true;
  return false;
}
}  // namespace

// v is an enumDisplayMode value, not one of the kViewMode numbers. The tests go from the kind of
// data through the document's state to what the single mode needs, and the first that fails picks
// the message. With no store or no data the answer is FALSE without a message.
BOOL CRecordingViewManager::CanSwitchToEnumMode(LONG v, BOOL quiet) {
  CImageDataStore* store = m_document.PeekMainStore();
  if (!store || !store->HasData()) return FALSE;
  auto refuse = [quiet](DWORD id) {
    ReportMessage(quiet ? id | kMessageSilent : id);
    return FALSE;
  };
  const CImageGeometry g = store->GetGeometry();
  const int kind = store->GetImageKind();
  const bool zScan = kind == kImageKindZScan || kind == kImageKind9;
  const bool channels = g.m_nChannels > 1, times = g.m_nTimePoints > 1, planes = g.m_nPlanes > 1;

  if (!store->IsSpectral() && In(v, 24, 26)) return refuse(kMsgNeedsSpectral);
  // Each image kind first narrows the modes. A point scan loses 1 to 22 except 12, a mean-of-ROI
  // scan keeps 21 alone, and a kind without a branch of its own loses 13 to 21 and 23.
  if (kind == kImageKindPointScan) {
    if (In(v, 1, 22) && v != 12) return refuse(kMsgForPointScans);
  } else if (kind == kImageKindLineScan || kind == kImageKind8) {
    if (OneOf(v, {1, 2, 3, 4, 5, 6, 8, 9, 11, 22, 23})) return refuse(kMsgForLineScans);
  } else if (kind == kImageKindMeanOfRoi) {
    if (v != 21) return refuse(kMsgForScanMeanOfRois);
  } else {
    if (In(v, 13, 21)) return refuse(kMsgNeedsLineScan);
    if (v == 23) return refuse(kMsgNeedsPointScan);
  }
  // Modes 5, 13 to 18 and 21 stay open while the image is being modified. The m_restricted test
  // below spares the same modes except 5.
  if (m_document.IsImageBeingModified() && In(v, 3, 22) && v != 5 && !In(v, 13, 18) && v != 21)
    return refuse(kMsgDuringModification);
  if (m_restricted && In(v, 3, 22) && !In(v, 13, 18) && v != 21) return refuse(kMsgForPreviews);
  if (store->GetDataKind() == kDataKindAnimation && (In(v, 3, 11) || v == 22)) return refuse(kMsgForAnimations);

  switch (v) {
    case 2: case 9:
      if (!channels) return refuse(kMsgNeedsChannels);
      break;
    case 3: case 4: case 22:
      if (zScan || OneOf(kind, {4, 5, 10}) || !planes) return refuse(kMsgNeedsStack);
      break;
    case 5:
      // Either dimension is enough: one plane with 10 time points passes, one plane with one time
      // point does not.
      if (zScan || !(times || planes)) return refuse(kMsgNeedsSeriesOrStack);
      break;
    case 6: case 19:
      if (zScan || OneOf(kind, {5, 10})) return refuse(kMsgForZScans);
      break;
    case 10:
      if (!OneOf(kind, {4, 5, 6, 10}) || !times) return refuse(kMsgNeedsTimeSeries);
      break;
    case 15: case 16: case 20:
      if (!times) return refuse(kMsgNeedsTimeSeries);
      break;
    case 11:
      if (!planes && store->GetDataKind() != kDataKindTopography) return refuse(kMsgNeedsStack);
      break;
    case 14: {
      CImageDataStore* background = nullptr;
      if (!m_document.GetStore(2, &background, FALSE) || !background) return refuse(kMsgNeedsBackground);
      break;
    }
    case 17: case 18:
      // Channels are tested first, so data lacking both channels and time points reports only the
      // channels.
      if (!channels) return refuse(kMsgNeedsChannels);
      if (!times) return refuse(kMsgNeedsTimeSeries);
      break;
    default:
      break;
  }

  if (OneOf(v, {1, 13, 14, 15, 21}) || In(v, 23, 26)) return TRUE;
  if (v == 9) return FALSE;
  if (In(v, 2, 22)) {
    IRecordingSession* session = m_document.GetSession();
    // The session has the last word on the modes not settled above, and its second argument is the
    // reverse of quiet. Without a session they are allowed.
    return session ? session->IsDisplayModeAllowed(v, quiet ? FALSE : TRUE) : TRUE;
  }
  // Only values outside 1 to 26 get here, such as 0 or 27.
  return refuse(kMsgInvalidDisplayMode);
}

BOOL CRecordingViewManager::SwitchToEnumMode(LONG displayMode) {
  // Asked with quiet off, so that a refusal is reported. It has to come before the conversion,
  // because ViewModeOf looks only at the number and not at the document's data.
  if (!CanSwitchToEnumMode(displayMode, FALSE)) return FALSE;
  return SwitchMode(ViewModeOf(displayMode), TRUE, FALSE);
}

// Finds the request's row and leaves the display alone when the current mode is among the accepted
// ones; otherwise it switches to the row's target. For kTime, kViewModeLinescan stays as it is,
// while kViewModeXY changes to kViewModeXT. A request without a row returns FALSE and switches
// nothing.
BOOL CRecordingViewManager::MakeSureModeShown(ModeRequest request, BOOL splitAllowed, BOOL galleryAllowed) {
  struct Rule {
    ModeRequest request;
    // The list does not own its elements. They live as long as kRules because the static table is
    // initialised directly from braces; a Rule filled from a temporary list would be left pointing
    // at dead storage.
    std::initializer_list<int> accepted;
    int target;
  };
  static const Rule kRules[] = {
      {ModeRequest::kLine, {kViewModeLinescan, kViewModeLineSelect}, kViewModeLineSelect},
      {ModeRequest::kLineSelection, {kViewModeLineSelect}, kViewModeLineSelect},
      {ModeRequest::kTime,
       {kViewModeXT, kViewModeTX, kViewModeSplitXT, kViewModeSplitTX, kViewModeLinescan, kViewModeLineSelect},
       kViewModeXT},
      {ModeRequest::kTimeOrPoint,
       {kViewModeXT, kViewModeTX, kViewModeSplitXT, kViewModeSplitTX, kViewModePointScan},
       kViewModeXT},
      {ModeRequest::kPointScan, {kViewModePointScan}, kViewModePointScan},
      {ModeRequest::kImage, {kViewModeXY, kViewModeHistogram}, kViewModeXY},
      {ModeRequest::kHorizontalLineSelection, {kViewModeXY22}, kViewModeXY22},
      {ModeRequest::kPointSelection, {kViewModeSelectPoint}, kViewModeSelectPoint},
      {ModeRequest::kRangeSelection, {kViewModeXY23}, kViewModeXY23},
      {ModeRequest::kScanMeanOfRegions, {kViewModeScanMeanOfRoi}, kViewModeScanMeanOfRoi},
      {ModeRequest::kGallery, {kViewModeGallery}, kViewModeGallery},
  };
  for (const Rule& rule : kRules) {
    if (rule.request != request) continue;
    for (int mode : rule.accepted)
      if (m_mode == mode) return TRUE;
    // The two flags widen the accepted modes for kImage only; other requests ignore them.
    if (request == ModeRequest::kImage &&
        ((splitAllowed && m_mode == kViewModeSplitXY) || (galleryAllowed && m_mode == kViewModeGallery)))
      return TRUE;
    return SwitchMode(rule.target, TRUE, FALSE);
  }
  return FALSE;
}
