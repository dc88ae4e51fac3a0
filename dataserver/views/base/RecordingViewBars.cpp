// CRecordingView's share of the image window's bars: the buttons it enables,
// the bars it shows for its mode and the bar commands every view handles.
#include <algorithm>
#include <memory>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/base/RecordingViewToolOwner.h"
#include "platform/afx/CreateContext.h"

namespace {

// The display-mode buttons and the internal modes they switch to.
constexpr struct {
  // command is the toolbar id that reaches OnBarCommand, mode the value it hands to
  // SwitchDisplayMode. The table is searched before the bars are looked up, so these commands are
  // answered even in a view that has no bars.
  int command, mode;
} kModeCommands[] = {
    {kCmdModeXy, kViewModeXY},           {kCmdModeXt, kViewModeXT},
    {kCmdModeTx, kViewModeTX},           {kCmdModeSplitXt, kViewModeSplitXT},
    {kCmdModeSplitTx, kViewModeSplitTX}, {kCmdModeOrtho, kViewModeOrthoSections},
    {kCmdModeCut, kViewModeCut},         {kCmdModeSplitXy, kViewModeSplitXY},
    {kCmdModeGallery, kViewModeGallery}, {kCmdModePseudo3d, kViewModePseudo3d},
    {kCmdModeRender3d, kViewMode3d},     {kCmdModeIntensityProfile, kViewModeIntensityProfile},
    {kCmdModeHistogram, kViewModeHistogram}, {kCmdModeProfile, kViewModeProfile},
    {kCmdModeMeanOfRoi, kViewModeMeanOfRoi}, {kCmdModeScanMeanOfRoi, kViewModeScanMeanOfRoi},
    {kCmdModeMeanOfLine, kViewModeMeanOfLine}, {kCmdModeLineScan, kViewModeLinescan},
    {kCmdModeLineSelect, kViewModeLineSelect}, {kCmdModePrintPreview, kViewModePrintPreview},
    {kCmdModeTopography, kViewModeTopography}, {kCmdModePointScan, kViewModePointScan},
    {kCmdModeLambdaCoded, kViewModeLambdaCoded}, {kCmdModeLambdaMax, kViewModeLambdaMax},
    {kCmdModeLambdaMean, kViewModeLambdaMean},
};

// Each of these menu ids shares a case in OnBarCommand with the dialog id of the same tool, so
// both routes open the same tool window.
constexpr UINT kCmdContrastMenu = 3189, kCmdPaletteMenu = 3196, kCmdAnimationMenu = 3188;
constexpr UINT kCmdContrastChanged = 3038, kCmdPaletteChanged = 3044, kCmdAnimationChanged = 3033;
// kCmdRecalcStatusBar is also posted by the view to itself, at the end of OnRecordingSizeChanged.
constexpr UINT kCmdChannelColorsChanged = 1471, kCmdRecalcStatusBar = 3013, kCmdFrameDestroy = 1863;
// The order does not matter: a message from one slider makes OnBarCommand read the positions of
// all three.
constexpr UINT kSliceSliders[] = {2731, 2730, 2729};
// The store's aspect factors are x, y, z and time.
constexpr int kZFactor = 2, kTimeFactor = 3;

// The tests run in this order because each needs the one before: a null pointer, an object whose
// window is not made yet, and a handle whose window is already gone.
bool IsLive(const CWnd* wnd) { return wnd && wnd->m_hWnd && ::IsWindow(wnd->m_hWnd); }

}  // namespace

// FALSE means that there are no bars or no palette window, or that the window gave no name. In the
// first two cases name is left as it was.
BOOL CRecordingView::GetShownPaletteName(CSafeString* name) const {
  CImageWindowBars* bars = GetBars();
  auto* palette = bars ? dynamic_cast<CColorPaletteDialog*>(bars->GetToolWindow(kToolPalette)) : nullptr;
  return palette && palette->GetCurrentPaletteName(name);
}

// The bars are looked up anew at each call instead of being kept. Any link of the chain may be
// missing, so callers must be ready for null.
CImageWindowBars* CRecordingView::GetBars() const {
  CRecordingViewManager* manager = GetViewManager();
  CImageWindowPart* part = manager ? manager->GetWindowPart() : nullptr;
  return part ? part->GetBars() : nullptr;
}

// Answers FALSE without bars, so callers that do nothing else with the bars need no test of their
// own.
BOOL CRecordingView::ShowBar(int bar, BOOL show) {
  CImageWindowBars* bars = GetBars();
  return bars && bars->ShowControlBar(bar, show);
}

BOOL CRecordingView::ShowToolWindow(int tool, BOOL show) {
  CImageWindowBars* bars = GetBars();
  // The owner must be in place before a tool window is shown. The bars take it over through the
  // unique_ptr, and a later call finds it there and leaves it alone.
  if (bars && !bars->GetToolOwner()) bars->SetToolOwner(std::make_unique<CRecordingViewToolOwner>(GetRecordingDocument()));
  return bars && bars->ShowToolWindow(tool, show);
}

// FALSE when there is no manager or the manager refuses the mode.
BOOL CRecordingView::SwitchDisplayMode(int mode) {
  CRecordingViewManager* manager = GetViewManager();
  return manager && manager->SwitchMode(mode, TRUE, FALSE);
}

// Takes a snapshot of the recording, the user options and the session, which the button and bar
// rules then judge. It is built anew at each call, so no copy has to be kept in step with the
// document.
ViewBarTraits CRecordingView::GetBarTraits() const {
  ViewBarTraits t;
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  // Without a store the traits keep their defaults, and hasDisplayedStore is not set.
  if (!store) return t;
  const CImageGeometry g = store->GetGeometry();
  t.scanType = store->GetImageKind();
  t.dataType = store->GetDataKind();
  t.lambda = store->IsSpectral() != FALSE;
  // The counts are held at one or more, so a slider range of 0 to count - 1 is valid even when the
  // geometry reports zero: that becomes 1 and the range 0 to 0.
  t.channels = std::max(1, static_cast<int>(g.m_nChannels));
  t.planes = t.rawPlanes = std::max(1, static_cast<int>(g.m_nPlanes));
  t.times = t.rawTimes = std::max(1, static_cast<int>(g.m_nTimePoints));
  // In a spectral recording the channels are the steps of the lambda slider: 32 channels give 32
  // lambdas and a range of 0 to 31. Another recording with 3 channels has one lambda, so that
  // slider stays hidden.
  t.lambdas = t.lambda ? t.channels : 1;
  t.animation = t.dataType == kDataKindAnimation;
  t.tvData = store->IsTvScan() != FALSE;
  t.cropAttribute = store->GetCropEnabled() != 0;
  t.reuseAttribute = store->GetReuseEnabled() != 0;
  // The user options' own switches for reuse and cropping, where a session
  // answers them.
  if (IOptionsLink& options = document->m_xOptionsLink; options.GetPrimaryDelegate()) {
    // Without a primary delegate this block is skipped and both permissions keep the defaults of
    // ViewBarTraits.
    t.allowReuse = options.Op73() != 0;
    t.allowCrop = options.Op74() != 0;
  }
  t.hasDisplayedStore = true;
  // The store the view shows may be a mean-of-regions scan of its own.
  if (CImageDataStore* shown = QueryRecordingData()) t.roiDisplayed = shown->GetImageKind() == kImageKindMeanOfRoi;
  t.jobRunning = document->GetCurrentScanJob() != nullptr;
  // Without a manager, restricted keeps its default.
  if (CRecordingViewManager* manager = GetViewManager()) t.restricted = manager->IsRestrictedDocument() != FALSE;
  return t;
}

// The flag is the mode's wish, not the last word: IsToolButtonEnabled weighs it against the
// current traits, so a TRUE here can still leave the button disabled.
void CRecordingView::EnableToolButton(ToolButton button, BOOL flag) {
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  const BOOL on = IsToolButtonEnabled(button, flag != FALSE, GetBarTraits()) ? TRUE : FALSE;
  // The scan information button sits on the display bar, the others on one of the two toolbars of
  // the select bar. m_files is tried when m_tools does not accept the id.
  if (button == ToolButton::kScanInfo)
    bars->Display()->EnableInfo(on);
  else if (!bars->Select()->m_tools.EnableButton(ToolButtonId(button), on))
    bars->Select()->m_files.EnableButton(ToolButtonId(button), on);
}

// Governs the player's window, not the button that opens it; the button goes through
// EnableToolButton, so callers set both.
void CRecordingView::EnableAnimateDialog(BOOL flag) {
  EnableToolWindow(kToolAnimation, IsAnimationEnabled(flag != FALSE, GetBarTraits()));
}

void CRecordingView::EnableToolWindow(int tool, BOOL flag) {
  if (CImageWindowBars* bars = GetBars()) bars->EnableToolWindow(tool, flag);
}

// Both bars are decided at each call, so one that no longer suits the recording is hidden even
// when flag is TRUE.
void CRecordingView::ShowModeBars(BOOL flag) {
  const ViewBarTraits t = GetBarTraits();
  ShowBar(kBarAspectXZ, ShowsAspectBarXZ(flag != FALSE, t));
  ShowBar(kBarAspectXT, ShowsAspectBarXT(flag != FALSE, t));
}

// A fixed arrangement for section views, set without the mode table that UpdateControlBarButtons
// reads. The caller names the mode's own bar and the display button to press.
void CRecordingView::ShowSectionViewBars(int modeBar, int displayButton) {
  if (!GetBars()) return;
  const BOOL times = GetTimeCount() > 1, planes = GetPlaneCount() > 1;
  EnableChannelsButton(TRUE);
  EnableZoomButton(TRUE);
  EnableSliceButton(times);
  EnableOverlayButton(FALSE);
  EnableContrastButton(TRUE);
  EnablePaletteButton(TRUE);
  EnableAnimateButton(FALSE);
  EnableReuseButton(TRUE);
  EnableCropButton(FALSE);
  EnableCopyButton(TRUE);
  EnableScanInfoButton(TRUE);
  EnableSaveToDatabaseButton(TRUE);
  EnableSaveToNewRecordButton(TRUE);
  UpdateDisplayModeButtons();
  ShowOverlayBar(FALSE);
  ShowModeBars(FALSE);
  ShowAspectButtons(FALSE);
  // Time is the one dimension that can be stepped here. With 20 planes and 5 time points the plane
  // slider is visible but disabled and the time slider runs from 0 to 4; with 20 planes and one
  // time point the whole bar is hidden.
  UpdateSliceBar(times, times && planes, times, FALSE, FALSE, TRUE, FALSE);
  ShowDisplayBar(TRUE);
  ShowScanInfoBar(TRUE);
  ShowChannelsBar(TRUE);
  ShowZoomBar(TRUE);
  ShowStatusWindow(TRUE);
  ShowBar(modeBar, TRUE);
  EnableToolWindowB(TRUE);
  EnableToolWindowA(TRUE);
  EnableAnimateDialog(FALSE);
  PressDisplayModeButton(displayButton);
}

// Called with FALSE it hides the buttons. The server test stands last in the condition, so it is
// made only after the flag, the traits and the user option have all agreed.
void CRecordingView::ShowAspectButtons(BOOL flag) {
  // Deconvolution is offered only where the user allows it and its outside
  // server can be made.
  if (CImageWindowBars* bars = GetBars())
    bars->AspectXZ()->ShowDeconvolutionButtons(flag && GetBarTraits().allowAspectButtons &&
                                               Options().IsDeconvolutionDisplayAllowed() &&
                                               IsDeconvolutionServerAvailable());
}

// The bar needs two consents, the mode's flag and the user's pressed button. The zoom, channels,
// slice and status bars follow the same pattern, so a change of mode does not bring back a bar the
// user has closed.
void CRecordingView::ShowOverlayBar(BOOL flag) {
  CImageWindowBars* bars = GetBars();
  if (bars) ShowBar(kBarOverlay, flag && bars->Select()->IsOverlayDown());
}

void CRecordingView::ShowZoomBar(BOOL flag) {
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  ShowBar(kBarZoom, flag && bars->Select()->IsZoomDown());
  // The index and the fit state are set even when the bar stays hidden, so it is up to date when
  // the user opens it.
  bars->Zoom()->SetZoomIndex(GetZoomIndex());
  bars->Zoom()->SetFitToWindow(IsFitToWindow());
  // "All" magnifies every cell around the same point: it needs several.
  const BOOL several = GetImageCellCount() > 1 ? TRUE : FALSE;
  bars->Zoom()->EnableZoomAll(several);
  // Disabling alone would leave a pressed button down, so it is released as well once a single
  // cell remains.
  if (!several) bars->Zoom()->m_toolbar.PressButton(kCmdZoomAll, FALSE);
}

void CRecordingView::ShowChannelsBar(BOOL flag) {
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  CChannelsDialogBar& channels = *bars->Channels();
  const int count = GetBarTraits().channels;
  // The selector is set up again only when the count differs. A new count can change the bar's
  // length, so a bar on show is evened out with the others.
  if (channels.m_selector.GetChannelCount() != count) {
    channels.SetChannelCount(count);
    if (bars->IsBarShown(kBarChannels)) bars->EqualizeBarLengths();
  }
  ShowBar(kBarChannels, flag && bars->Select()->IsChannelsDown());
  // The check boxes of a spectral recording need the bar's window.
  if (channels.m_hWnd && channels.GetCheckBoxCount() == 0 && GetBarTraits().lambda) channels.SetChannelCount(count);
}

// Colours flow from the selector to the display here. FALSE is returned only when the view has no
// window; with or without bars the answer is otherwise TRUE.
BOOL CRecordingView::UpdateChannelControls() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  CImageWindowBars* bars = GetBars();
  const int count = Geometry().GetChannelCount();
  // Held until EndUpdate below, so there must be no return between the two.
  BeginUpdate();
  // A selector without its bar's window reaches no colour table.
  CChannelsDialogBar* channels = bars ? bars->Channels() : nullptr;
  if (IsLive(channels)) {
    CChannelColorSelectCtrl& selector = channels->m_selector;
    // While the view does not show the recording, the selector is given the channel count of the
    // view's own geometry. This has to come before the loop, which runs over the selector's
    // channels.
    if (!IsShowingRecording()) channels->SetChannelCount(count);
    // The display draws the colours the selector shows.
    bool changed = false;
    for (int c = 0; c < selector.GetChannelCount(); ++c) {
      const COLORREF colour = selector.GetChannelColor(c);
      // Equal colours are skipped so that the bitmaps are thrown away only after a real change.
      if (DisplayMode().GetChannelColor(c) == colour) continue;
      DisplayMode().SetChannelColor(c, colour);
      changed = true;
    }
    if (changed)
      if (CImageDisplay* display = GetBoundDisplay()) display->InvalidateAllBitmaps(display);
    DisplayMode().SetMono(selector.IsMonochrome());
    // The selector is a window of its own, so a live bar does not prove that it exists.
    // UpdateWindow paints it at once instead of waiting for the next paint message.
    if (IsLive(&selector)) {
      ::InvalidateRect(selector.m_hWnd, nullptr, FALSE);
      ::UpdateWindow(selector.m_hWnd);
    }
  } else {
    // Without the bar the store's colour table says how each channel draws.
    RefreshChannelColors();
  }
  EndUpdate();
  // Splitting by channel needs at least two. This does not depend on the channels bar having a
  // window.
  if (bars) bars->Display()->EnableSplitXy(count > 1);
  return TRUE;
}

// Only the view with the id of the frame's first pane fits the frame, so further panes do not
// resize it in turn. The result is that of the channel update, not of the fitting.
BOOL CRecordingView::RefitIfMainPane() {
  const BOOL updated = UpdateChannelControls();
  if (m_hWnd && GetDlgCtrlID() == AFX_IDW_PANE_FIRST) FitFrameToImage(TRUE, kAutomaticZoom, kAutomaticZoom);
  return updated;
}

// The button that governs this bar is on the display bar, not on the select bar like those of the
// other bars.
void CRecordingView::ShowStatusWindow(BOOL flag) {
  CImageWindowBars* bars = GetBars();
  if (bars) ShowBar(kBarStatus, flag && bars->Display()->IsInfoDown());
}

// showPlane, showTime and showLambda decide which sliders are visible; plane, time and lambda
// decide which can be moved. Both are overruled for a dimension with a single step, so callers may
// pass TRUE without checking the counts.
void CRecordingView::UpdateSliceBar(BOOL show, BOOL showPlane, BOOL showTime, BOOL showLambda, BOOL plane, BOOL time,
                                    BOOL lambda) {
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  const ViewBarTraits t = GetBarTraits();
  CSliceDialogBar& slice = *bars->Slice();
  // Positions count from zero, so the upper end is the count less one: 20 planes give 0 to 19.
  slice.SetFirstSliderRange(0, t.planes - 1);
  slice.SetSecondSliderRange(0, t.times - 1);
  slice.SetThirdSliderRange(0, t.lambdas - 1);
  slice.ShowFirstSlider(showPlane && t.planes > 1);
  slice.ShowSecondSlider(showTime && t.times > 1);
  slice.ShowThirdSlider(showLambda && t.lambdas > 1);
  slice.EnableFirstSlider(plane && t.planes > 1);
  slice.EnableSecondSlider(time && t.times > 1);
  slice.EnableThirdSlider(lambda && t.lambdas > 1);
  // The sliders are set up before this and regardless of show, so a bar opened later by its button
  // already has the right ranges.
  ShowBar(kBarSlice, show && bars->Select()->IsSliceDown());
}

// Follows the button alone, without asking the mode. It serves the user's click on the slice
// button.
void CRecordingView::SyncSliceBarVisibility() {
  if (CImageWindowBars* bars = GetBars()) ShowBar(kBarSlice, bars->Select()->IsSliceDown());
}

void CRecordingView::PressDisplayModeButton(int command) {
  if (CImageWindowBars* bars = GetBars()) bars->Display()->m_toolbar.PressButton(command, TRUE);
}

void CRecordingView::UpdateDisplayModeButtons() {
  CImageWindowBars* bars = GetBars();
  CRecordingDocument* document = GetRecordingDocument();
  // Without a main store the traits would be mere defaults, so the buttons are left as they are.
  if (!bars || !document || !document->PeekMainStore()) return;
  const ViewBarTraits t = GetBarTraits();
  CKqvToolbarControl& modes = bars->Display()->m_toolbar;
  for (const DisplayModeButtonState& state : DisplayModeButtonStates(t)) {
    // Hidden buttons get their enabled state too, except the scan information button.
    modes.ShowButton(state.id, state.visible, FALSE);
    // The scan information button's enabling is the views' own call.
    if (state.id != kCmdShowInfoBar) modes.EnableButton(state.id, state.enabled);
  }
  CDialogBarSelectDialogBar& select = *bars->Select();
  const BOOL offered = OffersSliceButtons(t);
  select.ShowSliceButton(OffersSliceButton(t));
  select.ShowAnimButton(offered);
  select.ShowCropButton(offered);
  bars->Display()->SetZSectionCaptions(t.ZSection() || t.LineSeries());
  // The layout is repeated once for each bar, after all its buttons are shown or hidden, and only
  // where the bar has a window.
  for (int bar : {kBarSelect, kBarDisplay})
    if (IsLive(bars->GetBar(bar))) bars->GetBar(bar)->RepeatLayout();
  bars->Zoom()->SetSourceRectShown(HasSourceRect());
}

// Sets the bars for m_viewMode from its row in the mode table. A mode without a row leaves
// everything untouched. Buttons are enabled first, then the bars are shown, and the display button
// is pressed last.
void CRecordingView::UpdateControlBarButtons() {
  const ModeBars* row = FindModeBars(m_viewMode);
  CImageWindowBars* bars = GetBars();
  if (!row || !bars) return;
  const ViewBarTraits t = GetBarTraits();
  // A row may offer channels and yet bar them for spectral recordings: with channels and
  // channelsNotForLambda both set, a spectral recording gets FALSE and any other TRUE.
  const BOOL channels = row->channels && !(row->channelsNotForLambda && t.lambda);
  // A lambda result has its own colours and one plane and time of the stack:
  // no palette and no animation, but its scan area can be cropped.
  const bool lambdaResult = m_viewMode == kViewModeLambdaCoded || m_viewMode == kViewModeLambdaMax;
  EnableChannelsButton(channels);
  EnableZoomButton(row->zoom);
  EnableContrastButton(TRUE);
  EnablePaletteButton(!lambdaResult && row->palette);
  EnableOverlayButton(row->overlay);
  // kSetUpHidden enables the button when there are several time points, kHide and kSetUpNoButton
  // disable it, and the remaining rules enable it.
  EnableSliceButton(row->slice == SliceRule::kSetUpHidden
                        ? GetTimeCount() > 1
                        : row->slice != SliceRule::kHide && row->slice != SliceRule::kSetUpNoButton);
  EnableScanInfoButton(row->scanInfo);
  EnableAnimateButton(row->mainBars && !lambdaResult && row->animate);
  EnableReuseButton(row->mainBars);
  // Cropping is offered in the x-y mode and the two lambda result modes, whatever the row says;
  // EnableToolButton's rule can still refuse it.
  EnableCropButton(m_viewMode == kViewModeXY || lambdaResult);
  EnableCopyButton(row->mainBars);
  EnableSaveToDatabaseButton(row->mainBars);
  EnableSaveToNewRecordButton(row->mainBars);
  UpdateDisplayModeButtons();
  ShowDisplayBar(row->mainBars);
  ShowScanInfoBar(row->mainBars);
  ShowChannelsBar(channels);
  ShowZoomBar(row->zoom);
  ShowOverlayBar(row->overlay);
  // A negative modeBar means that the mode has no bar of its own. HideModeBars is the counterpart
  // and makes the same test.
  if (row->modeBar >= 0) ShowBar(row->modeBar, TRUE);
  // This and the next line come after the row's bar is shown, so the hiding wins if both concern
  // the same bar.
  if (m_viewMode == kViewMode3d) ShowBar(kBarPseudo3d, FALSE);
  if (m_viewMode == kViewModeXY23) ShowBar(kBarPrint, FALSE);
  switch (row->slice) {
    case SliceRule::kHide: UpdateSliceBar(FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE); break;
    case SliceRule::kShow: UpdateSliceBar(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE); break;
    // The time slider is the only one used: 12 time points give a range of 0 to 11, a single one
    // hides the bar.
    case SliceRule::kManyTimes: UpdateSliceBar(t.times > 1, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE); break;
    // The bar and its sliders stay as the previous mode left them.
    case SliceRule::kUntouched: break;
    // The sliders are made ready although the bar is hidden, so under kSetUpHidden the user can
    // open it with the button and use it straight away.
    case SliceRule::kSetUpHidden:
    case SliceRule::kSetUpNoButton: UpdateSliceBar(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE); break;
  }
  ShowModeBars(row->aspect);
  // The deconvolution buttons of the x-z bar belong to the x-y images.
  ShowAspectButtons(m_viewMode == kViewModeXY || m_viewMode == kViewModeSplitXY);
  ShowStatusWindow(row->scanInfo);
  EnableToolWindowA(row->mainBars && !lambdaResult);
  EnableToolWindowB(row->mainBars);
  EnableAnimateDialog(row->mainBars && !lambdaResult && row->animate);
  PressDisplayModeButton(row->displayButton);
}

// The row is found through m_viewMode, so this must run while that still holds the mode whose bar
// is to go.
void CRecordingView::HideModeBars() {
  const ModeBars* row = FindModeBars(m_viewMode);
  if (row && row->modeBar >= 0) ShowBar(row->modeBar, FALSE);
}

// TRUE means that the command was taken, not that it had an effect. Mode switches and redraws come
// first because they need no bars; the commands after them read or change the bars.
BOOL CRecordingView::OnBarCommand(UINT command) {
  for (const auto& entry : kModeCommands)
    if (static_cast<int>(command) == entry.command) {
      // The result is dropped: a refused switch still counts as handled.
      SwitchDisplayMode(entry.mode);
      return TRUE;
    }
  if (command == kCmdContrastChanged || command == kCmdPaletteChanged) {
    // A tool window changed the display's settings: the image is drawn anew.
    CRecordingViewManager* manager = GetViewManager();
    BeginUpdate();
    if (CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr) display->InvalidateAllBitmaps(display);
    if (m_hWnd) Invalidate(FALSE);
    EndUpdate();
    return TRUE;
  }
  CImageWindowBars* bars = GetBars();
  // Reported as unhandled, so the caller can pass the command on.
  if (!bars) return FALSE;
  CDialogBarSelectDialogBar& select = *bars->Select();
  switch (command) {
    case kCmdContrastMenu:
    case kCmdContrastDialog: ShowToolWindow(kToolContrast, TRUE); return TRUE;
    case kCmdPaletteMenu:
    case kCmdPaletteDialog: ShowToolWindow(kToolPalette, TRUE); return TRUE;
    case kCmdShowChannelsBar: ShowBar(kBarChannels, select.IsChannelsDown()); return TRUE;
    // TRUE does not force the bar open, since ShowZoomBar still looks at the button. Going through
    // it also brings the zoom index and fit state up to date.
    case kCmdShowZoomBar: ShowZoomBar(TRUE); return TRUE;
    case kCmdShowSliceBar: SyncSliceBarVisibility(); return TRUE;
    case kCmdShowOverlayBar: ShowBar(kBarOverlay, select.IsOverlayDown()); return TRUE;
    case kCmdShowInfoBar: ShowBar(kBarStatus, bars->Display()->IsInfoDown()); return TRUE;
    case kCmdAnimationMenu:
    case kCmdAnimationDialog: {
      // The player's ranges follow the planes, time points and spectral
      // channels the view shows; the clock follows the shown player.
      ShowToolWindow(kToolAnimation, TRUE);
      auto* animate = dynamic_cast<CAnimateDialog*>(bars->GetToolWindow(kToolAnimation));
      if (animate && QueryRecording()) animate->SetDimensions(GetPlaneCount(), GetTimeCount(), GetLambdaCount());
      SyncAnimation();
      return TRUE;
    }
    case kCmdAnimationChanged:
      SyncAnimation();
      return TRUE;
    // Index 0 is one to one, so zooming in from there gives 1 and zooming out gives -1.
    case kCmdZoomIn: SetZoomIndex(GetZoomIndex() + 1); return TRUE;
    case kCmdZoomOut: SetZoomIndex(GetZoomIndex() - 1); return TRUE;
    case kCmdZoomOneToOne: SetZoomIndex(0); return TRUE;
    // The control already holds the user's new value and the view takes it over. SyncZoomBar
    // carries values the other way.
    case kZoomSliderId: SetZoomIndex(bars->Zoom()->GetZoomIndex()); return TRUE;
    case kCmdZoomAuto: SetFitToWindow(bars->Zoom()->IsFitToWindow()); return TRUE;
    case kCmdChannelColorsChanged:
      RefreshChannelColors();
      // The brightness and contrast window lists the channels as they show.
      if (auto* contrast = dynamic_cast<CBrightnessContrastDialog*>(bars->GetToolWindow(kToolContrast));
          contrast && IsLive(contrast))
        contrast->Refresh();
      if (m_hWnd) Invalidate(FALSE);
      return TRUE;
    case kAspectRatioEditId:
    case kAspectRatioSliderId: ApplyAspectBars(); return TRUE;
    case kCmdRecalcStatusBar: UpdateStatusLine(); return TRUE;
    // m_alive changes under the view lock, so code holding that lock cannot see it change halfway
    // through its work.
    case kCmdFrameDestroy:
      LockView();
      m_alive = FALSE;
      UnlockView();
      return TRUE;
    default: break;
  }
  for (UINT slider : kSliceSliders)
    if (command == slider) {
      // The message does not say where the slider stands, so all three positions are read and
      // passed on together.
      CSliceDialogBar& slice = *bars->Slice();
      OnSlicePositions(slice.GetFirstSliderPos(), slice.GetSecondSliderPos(), slice.GetThirdSliderPos());
      return TRUE;
    }
  return FALSE;
}

// Carries the user's ratio from the bar to the store and the display. ApplyAspectRatio goes the
// opposite way, from the store to the bar.
void CRecordingView::ApplyAspectBars() {
  CImageWindowBars* bars = GetBars();
  CImageDataStore* store = QueryRecording();
  CImageDisplay* display = GetBoundDisplay();
  if (!bars || !store) return;
  const ViewBarTraits t = GetBarTraits();
  // Other recordings have no ratio to set.
  if (!t.ZSection() && !t.LineSeries()) return;
  BeginUpdate();
  double f[4];
  // SetAspectFactors takes all four factors, so they are read first and three go back unchanged.
  // With a z section and a ratio of 2.5, only f[2] becomes 2.5; with a line series it would be
  // f[3].
  store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  const int factor = t.ZSection() ? kZFactor : kTimeFactor;
  f[factor] = (t.ZSection() ? bars->AspectXZ() : bars->AspectXT())->m_ratio;
  store->SetAspectFactors(f[0], f[1], f[2], f[3]);
  // The store is updated even when no display is bound.
  if (display) {
    display->Parameters().m_zoom[factor] = f[factor];
    display->InvalidateAllBitmaps(display);
  }
  // The layout is computed on both sides of UpdateScrollSizes, because new scroll sizes can change
  // the room left for the image.
  CalcImageLayout(TRUE, nullptr);
  UpdateScrollSizes();
  CalcImageLayout(TRUE, nullptr);
  EndUpdate();
  // TRUE erases the background as well, so nothing of the old image remains around one that has
  // become smaller.
  if (m_hWnd) Invalidate(TRUE);
}

// Brings the display and the bar in line with the factor in the store. FALSE means that there is
// no recording or that it has no ratio; missing bars or a missing display are merely skipped.
BOOL CRecordingView::ApplyAspectRatio() {
  CImageWindowBars* bars = GetBars();
  CImageDataStore* store = QueryRecording();
  CImageDisplay* display = GetBoundDisplay();
  const ViewBarTraits t = GetBarTraits();
  if (!store || (!t.ZSection() && !t.LineSeries())) return FALSE;
  double f[4];
  store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  const int factor = t.ZSection() ? kZFactor : kTimeFactor;
  BeginUpdate();
  // The bitmaps are not invalidated here; OnRecordingSizeChanged does that itself after
  // ResetDisplay.
  if (display) display->Parameters().m_zoom[factor] = f[factor];
  EndUpdate();
  if (bars) (t.ZSection() ? bars->AspectXZ() : bars->AspectXT())->SetRatio(f[factor]);
  return TRUE;
}

void CRecordingView::ResetDisplay() {
  SyncAnimation();
  if (CImageDisplay* display = GetBoundDisplay()) {
    display->SetToolA(FALSE);
    display->SetToolB(FALSE);
  }
  ApplyAspectRatio();
}

void CRecordingView::OnRecordingSizeChanged() {
  const int planes = GetPlaneCount(), times = GetTimeCount(), lambdas = GetLambdaCount();
  // Starts in the middle of each dimension: 20 planes give 9, 5 time points give 2 and a single
  // one gives 0. A count of zero also gives 0, as integer division rounds -1 / 2 towards zero.
  m_planePosition = (planes - 1) / 2, m_timePosition = (times - 1) / 2, m_channelPosition = (lambdas - 1) / 2;
  CImageWindowBars* bars = GetBars();
  // The bar keeps ranges and positions while its window is hidden or not made yet.
  if (CSliceDialogBar* slice = bars ? bars->Slice() : nullptr) {
    // Ranges are set before positions, so that a position is not measured against the range of the
    // previous size.
    slice->SetFirstSliderRange(0, planes - 1);
    slice->SetSecondSliderRange(0, times - 1);
    slice->SetThirdSliderRange(0, lambdas - 1);
    slice->ShowFirstSlider(planes > 1);
    slice->ShowSecondSlider(times > 1);
    slice->ShowThirdSlider(lambdas > 1);
    slice->SetSecondSliderPos(m_timePosition);
    slice->SetFirstSliderPos(m_planePosition);
    slice->SetThirdSliderPos(m_channelPosition);
  }
  if (CAnimateDialog* animation = GetAnimationWindow()) {
    animation->SetDimensions(planes, times, planes);
    animation->SetPositions(m_planePosition, m_timePosition, m_planePosition);
  }
  UpdateControlBarButtons();
  ResetDisplay();
  BeginUpdate();
  IDisplayPosition& position = DisplayPosition();
  // The section starts at the left and upper edge but at the middle plane and time point, matching
  // the slider positions set above.
  position.SetSectionX(0);
  position.SetSectionY(0);
  position.SetSectionZ(m_planePosition);
  position.SetTimeIndex(m_timePosition);
  if (CImageDisplay* display = GetBoundDisplay()) display->InvalidateAllBitmaps(display);
  EndUpdate();
  if (CWnd* channels = bars ? bars->GetBar(kBarChannels) : nullptr; IsLive(channels))
    ::InvalidateRect(channels->m_hWnd, nullptr, FALSE);
  // Posted, not sent, so the status line is recalculated after this method has returned and the
  // new size is fully in place.
  if (m_hWnd) ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdRecalcStatusBar, 0), 0);
}

std::array<int, 5> CRecordingView::RecordingSize() const {
  const IRecordingGeometry& g = Geometry();
  // The order is samples, lines, planes, time points, channels. It matters only in being the same
  // each time, since the arrays are compared whole.
  return {g.GetSamplesPerLine(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount(), g.GetChannelCount()};
}

// Cheap to call often: going from {512, 512, 1, 1, 2} to {512, 512, 20, 1, 2} runs the full
// update, while an equal size returns FALSE and keeps the user's slice positions.
BOOL CRecordingView::OnRecordingSizeMayHaveChanged() {
  const std::array<int, 5> size = RecordingSize();
  if (size == m_shownSize) return FALSE;
  // Stored before the update, so a call that comes back here during it finds the size unchanged
  // and does not start again.
  m_shownSize = size;
  OnRecordingSizeChanged();
  return TRUE;
}

void CRecordingView::RefreshControls() {
  UpdateControlBarButtons();
  CImageWindowBars* bars = GetBars();
  CWnd* status = bars ? bars->GetBar(kBarStatus) : nullptr;
  // The buttons are already updated at this point; the rest is needed only for a status bar that
  // can be seen.
  if (!IsLive(status) || !::IsWindowVisible(status->m_hWnd)) return;
  // The frame is laid out before the redraw, so the status bar is painted at its final place and
  // size.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->m_hWnd) frame->RecalcLayout();
  ::RedrawWindow(status->m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CRecordingView::SetTimeUnit(int unit) {
  if (unit == m_timeUnit) return;
  // The unit is kept even when another view is on show, so it is ready when this one next sets its
  // controls.
  m_timeUnit = unit;
  // Only the shown mode's controls are on the bars.
  if (m_hWnd && IsCurrentView(this)) RefreshControls();
}

// Null without bars, and also when the tool window is absent or of another type, so callers need a
// single test.
CAnimateDialog* CRecordingView::GetAnimationWindow() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CAnimateDialog*>(bars->GetToolWindow(kToolAnimation)) : nullptr;
}

// Moves the sliders to positions the view already has. Ranges are not touched, so they must have
// been set before.
void CRecordingView::SetSliceBarPositions(int plane, int time, int lambda) {
  CImageWindowBars* bars = GetBars();
  CSliceDialogBar* slice = bars ? bars->Slice() : nullptr;
  if (!IsLive(slice)) return;
  slice->SetSecondSliderPos(time);
  slice->SetFirstSliderPos(plane);
  slice->SetThirdSliderPos(lambda);
}

void CRecordingView::SyncZoomBar() {
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  // Each value is compared first, so controls that already agree are not set again.
  if (bars->Zoom()->GetZoomIndex() != GetZoomIndex()) bars->Zoom()->SetZoomIndex(GetZoomIndex());
  if (bars->Zoom()->IsFitToWindow() != m_fitToWindow) bars->Zoom()->SetFitToWindow(m_fitToWindow);
}

// Gives the view's own window the first chance at a plain command by sending it there as
// WM_COMMAND. If the window does not handle it, the framework calls this method again from inside
// that send, and the second call passes it to the base class.
BOOL CRecordingView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // Requests to update a button's state and mere queries for a handler arrive with another code,
  // extra data or handlerInfo. They must not run a command, so they go directly to the base class.
  if (code != CN_COMMAND || extra || handlerInfo || !m_hWnd || !::IsWindow(m_hWnd))
    return CKqvScrollView::OnCmdMsg(id, code, extra, handlerInfo);
  if (m_routingCommand) {
    // The command passed the view's window unhandled.
    m_commandFellThrough = true;
    // The result is kept in a member because it has to travel back through SendMessage to the
    // outer call.
    m_fallThroughResult = CKqvScrollView::OnCmdMsg(id, code, extra, handlerInfo);
    return m_fallThroughResult;
  }
  // Set before the send: SendMessage returns only when the command has been dealt with, so the
  // inner call falls between this line and the reset.
  m_routingCommand = true;
  // Cleared so that the outcome of an earlier command is not taken for this one's.
  m_commandFellThrough = false;
  ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  m_routingCommand = false;
  // If the inner call never came, the window handled the command and the answer is TRUE. Otherwise
  // the base class's answer counts, so an unknown command still gives FALSE and can be routed
  // further.
  return m_commandFellThrough ? m_fallThroughResult : TRUE;
}
