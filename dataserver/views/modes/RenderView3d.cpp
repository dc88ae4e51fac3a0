/*
 * Hosts a COM render window as a child of a recording view and keeps its image, settings and
 * placement in step with the recording and the bars. The initial update takes a client, creates
 * the window and sends the first settings; later changes arrive as commands or render events and
 * end in ApplyRenderSettings, which transfers the settings before it asks for a frame.
 * ResetDisplay is the path that also hands over image data. The frame in progress is given to the
 * document as a scan job. Tools, client and store can each be null, so the methods test them and
 * do nothing without them.
 */
#include "dataserver/views/modes/RenderView3d.h"

#include "dataserver/toolbars/window/ImageWindowBars.h"

#include <algorithm>
#include <new>
#include <utility>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/render3d/RendererSelectDialog.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/Render3dDialogBar.h"
#include "dataserver/volume/RenderC3dDialog.h"
#include "dataserver/volume/RenderSeriesDialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CRenderView3d, CRecordingView)

namespace {

constexpr DWORD kMsgLowMemory = kCategorySystemResources | 3357;      // "System is low on memory."
constexpr DWORD kMsgNoRenderWindow = kCategorySystemResources | 3391;  // "Can not initialize the rendering window."
constexpr UINT kStrRenderProperties = 5350, kStrRenderer = 5351;

// The commands after which the bars' and tool windows' settings are rendered anew.
constexpr UINT kSettingsCommands[] = {1268, 1313, 1314, 1318, 1471, 1884, 1891, 1927,
                                      1952, 1971, 1984, 2335, 2730, 3015, 4430};
constexpr UINT kModeCommands[] = {1310, 1311, 1312, 1315, 1316, 1317, 1323, 1324};

// The range is half open, as std::begin and std::end give it; last itself doubles as the not-found
// result.
bool Contains(const UINT* first, const UINT* last, UINT id) { return std::find(first, last, id) != last; }

}  // namespace

LONG CRenderView3d::ProfileRendererKind() { return GetProfileLong(kSection, kRendererKey, 0, 0, 4); }

// The series kind decides the frame count: a time series renders the current view only, so it gets
// 1 even when numberProjections is, say, 36, while the other kinds get the 36. The picture size is
// passed through unchecked.
RenderSeriesSettings CRenderView3d::RunSettings(const CRenderSeriesSettings& settings, SIZE picture) {
  RenderSeriesSettings run;
  run.kind = settings.mode;
  run.width = picture.cx;
  run.height = picture.cy;
  run.frameCount = settings.mode == CRenderSeriesSettings::kTimeSeries ? 1 : settings.numberProjections;
  for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f) run.options[f] = settings.interpolate[f];
  return run;
}

CRenderView3d::CRenderView3d() = default;

// The client counts uses and may outlive the view, so it is disconnected rather than deleted:
// Disconnect ends the events and clears its view pointer before giving up this view's use.
CRenderView3d::~CRenderView3d() {
  if (m_client) m_client->Disconnect();
  if (m_snapshot) DeleteObject(m_snapshot);
}

// The answer changes once AdoptWindowTools or SetTools supplies a tool window, so fetch the set
// anew for each use instead of keeping the reference.
CRenderC3dParameters& CRenderView3d::GetParameters() {
  return m_tools.appearance ? m_tools.appearance->GetParameters() : m_ownParameters;
}

CImageDataStore* CRenderView3d::Store() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document ? document->PeekMainStore() : nullptr;
}

// Gives 0 without a store or without data, so callers that ask for more than 1 treat both as a
// single time point.
LONG CRenderView3d::TimeCount() const {
  CImageDataStore* store = Store();
  return store && store->HasData() ? static_cast<LONG>(store->GetGeometry().m_nTimePoints) : 0;
}

// Cheap to repeat: it returns as soon as a bar or slice bar is known, and otherwise tries again,
// since the window's bars may not exist at the first call. A given set counts only if it has one
// of those two; tool windows given alone are replaced here. The casts leave null where a window
// has another type.
void CRenderView3d::AdoptWindowTools() {
  if (m_tools.bar || m_tools.slices) return;  // given by the caller
  CImageWindowBars* bars = GetBars();
  if (!bars) return;
  m_tools.bar = dynamic_cast<CRender3dDialogBar*>(bars->GetBar(kBarRender3d));
  m_tools.slices = bars->Slice();
  m_tools.appearance = dynamic_cast<CRenderC3dDialog*>(bars->GetToolWindow(kToolRender3d));
  m_tools.series = dynamic_cast<CRenderSeriesDialog*>(bars->GetToolWindow(kToolRenderSeries));
}

void CRenderView3d::OnInitialUpdate() {
  AdoptWindowTools();
  // The frame's first update may follow the view manager's.
  const BOOL again = HasInitialUpdate();
  // HasInitialUpdate has to be read before this call, which is what makes it true. A second
  // initial update stops after the base class, or it would create another client and lose the
  // first one's use.
  CRecordingView::OnInitialUpdate();
  if (again) return;
  CRendererClient* client = nullptr;
  if (FAILED(CreateRendererClient(&client)) || !client) {
    ReportMessage(kMsgLowMemory);
    return;
  }
  // This is the view's one use of the client; the destructor returns it through Disconnect.
  client->AddRef();
  m_client = client;
  m_client->SetView(this);
  // No render window exists yet, so the client just remembers the kind and applies it inside
  // CreateRenderWindow. The FALSE it returns here is expected.
  m_client->SetRendererKind(ProfileRendererKind());
  if (!m_client->CreateRenderWindow(m_hWnd)) {
    ReportMessage(kMsgNoRenderWindow);
    // The client is kept without a window. Its methods then return FALSE or null, so the rest of
    // the view keeps working without a picture.
    return;
  }
  // The profile is loaded before OnRenderMode makes the first transfer, so the first frame already
  // uses the stored parameters.
  GetParameters().LoadFromProfile();
  if (m_tools.series) {
    IRenderProperties* properties = nullptr;
    if (m_client->GetRenderProperties(&properties)) {
      m_tools.series->SetCurrentProperties(properties);
      // GetRenderProperties hands out a counted reference, which is released here whatever the
      // series window did with it.
      properties->Release();
    }
  }
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  m_client->PlaceWindow(0, 0, area.right, area.bottom, ::IsWindowVisible(m_hWnd));
  OnRenderMode();
}

// Brings the slice bar, the channel counts and the settings up to the current recording, then
// gives the image to the renderer if this view is the shown one. A mean-of-ROI scan is left alone.
void CRenderView3d::ResetDisplay() {
  AdoptWindowTools();
  CRecordingView::ResetDisplay();
  CRecordingDocument* document = GetRecordingDocument();
  if (!document || document->IsMeanOfRoiScan()) return;
  CImageDataStore* store = Store();
  // The slice bar is the window's: a hidden 3D view leaves it to the shown one.
  if (CSliceDialogBar* slices = IsCurrentView(this) ? m_tools.slices : nullptr) {
    // The second slider is the time slider, and TransferRenderSettings reads the time index from
    // it. Ten time points give the range 0 to 9; no data gives -1, which is raised to 0.
    slices->SetSecondSliderRange(0, std::max<LONG>(TimeCount() - 1, 0));
    slices->SetFirstSliderRange(0, 0);
    slices->SetThirdSliderRange(0, 0);
  }
  if (store && store->HasData()) {
    const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
    if (m_tools.appearance) m_tools.appearance->SetChannelCount(channels);
    // The series files keep every channel's settings of each position.
    if (m_tools.series) m_tools.series->SetChannelCount(channels);
    // The channel counts go in before ApplyRenderSettings, which works through the parameters
    // channel by channel.
    GetParameters().SetMultiChannel(channels > 1);
    GetParameters().SetRecordingChannelCount(channels);
    ApplyRenderSettings();
    if (m_client && IsCurrentView(this)) {
      // The image is set before the request, and the 1 forces a frame, because the settings may be
      // unchanged while the pixels are new. A hidden view skips this and gets its image at a later
      // reset.
      m_client->SetImageData(store);
      m_client->RequestRender(1);
      HandJobToDocument();
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// A change of channels is handled as a full reset, so that the settings and the image both reach
// the renderer again; if the base class declines, nothing is redrawn.
BOOL CRenderView3d::UpdateChannelControls() {
  if (!CRecordingView::UpdateChannelControls()) return FALSE;
  ResetDisplay();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

void CRenderView3d::EnableRenderTools(BOOL enable) {
  // Tool windows a caller gave the view are enabled by the view itself; the
  // image window's own by its bar set.
  CImageWindowBars* bars = GetBars();
  const struct {
    int tool;
    // The given window is null for the threshold tool, which therefore goes through
    // EnableToolWindow in either case.
    CImageToolDialog* given;
  } tools[] = {{kToolRender3d, m_tools.appearance}, {kToolThreshold, nullptr}, {kToolRenderSeries, m_tools.series}};
  for (const auto& t : tools) {
    if (t.given && (!bars || bars->GetToolWindow(t.tool) != t.given)) t.given->SetAttachment2(enable ? this : nullptr);
    else EnableToolWindow(t.tool, enable);
  }
}

void CRenderView3d::UpdateControlBarButtons() {
  // The mode's own list: a rendering has no zoom, overlay, contrast,
  // palette, animation or crop; its slice bar moves through time only.
  AdoptWindowTools();
  // One time point leaves nothing to step through, so the slice button and the second slider
  // appear from two time points on.
  const BOOL several = TimeCount() > 1;
  EnableZoomButton(FALSE);
  EnableOverlayButton(FALSE);
  EnableContrastButton(FALSE);
  EnablePaletteButton(FALSE);
  EnableAnimateButton(FALSE);
  EnableCropButton(FALSE);
  EnableChannelsButton(TRUE);
  EnableSliceButton(several);
  EnableCopyButton(TRUE);
  EnableScanInfoButton(TRUE);
  EnableReuseButton(TRUE);
  EnableSaveToDatabaseButton(TRUE);
  EnableSaveToNewRecordButton(TRUE);
  // Which display modes the recording offers stays current with every switch.
  UpdateDisplayModeButtons();
  ShowZoomBar(FALSE);
  ShowOverlayBar(FALSE);
  ShowModeBars(FALSE);
  ShowStatusWindow(FALSE);
  ShowBar(kBarPseudo3d, FALSE);
  ShowChannelsBar(TRUE);
  ShowDisplayBar(TRUE);
  ShowScanInfoBar(TRUE);
  UpdateSliceBar(several, FALSE, TRUE, FALSE, TRUE, TRUE, TRUE);
  if (CSliceDialogBar* slices = m_tools.slices) {
    slices->ShowFirstSlider(FALSE);
    slices->ShowSecondSlider(several);
    slices->ShowThirdSlider(FALSE);
    slices->EnableFirstSlider(TRUE);
    slices->EnableSecondSlider(TRUE);
    slices->EnableThirdSlider(TRUE);
  }
  EnableToolWindowB(FALSE);
  EnableToolWindowA(FALSE);
  EnableAnimateDialog(FALSE);
  EnableRenderTools(TRUE);
  ShowBar(kBarRender3d, TRUE);
  PressDisplayModeButton(kDisplayModeButton);
}

// Leaving the mode asks a running frame to stop first, then hides the bar and detaches the tools.
// RequestStop does not wait for the renderer.
void CRenderView3d::HideModeBars() {
  if (m_client) m_client->GetRenderJob()->RequestStop();
  ShowBar(kBarRender3d, FALSE);
  EnableRenderTools(FALSE);
}

// The document gets the client's job object so that it can show the progress of a frame and stop
// it. Call this after a render request, when there is a frame to follow.
void CRenderView3d::HandJobToDocument() {
  CRecordingDocument* document = GetRecordingDocument();
  if (m_client && document) document->AddScanJob(m_client->GetRenderJob());
}

void CRenderView3d::RefreshSeriesWindow() {
  if (m_tools.series) m_tools.series->ReadPosition();
}

// Picks the tool window's page for the mode pressed on the bar. The tests run in order and the
// last branch takes what is left, which includes the full-resolution and advanced surface modes.
// Without the bar or the tool window it returns before any transfer.
void CRenderView3d::OnRenderMode() {
  CRenderC3dDialog* appearance = m_tools.appearance;
  CRender3dDialogBar* bar = m_tools.bar;
  if (!appearance || !bar) return;
  if (bar->IsShadowFront() || bar->IsShadowBack()) {
    appearance->ShowFeaturesShadowView();
    // The two fixed shadow views do not use the series window: OnRenderSeriesButton starts their
    // series at once.
    if (m_tools.series) m_tools.series->SetAttachment1(nullptr);
  } else if (bar->IsShadowAnyView()) {
    appearance->ShowFeaturesShadow();
  } else if (bar->IsTransparencyBasic()) {
    appearance->ShowFeaturesTransparencyVoxels();
  } else if (bar->IsTransparencyAdvanced()) {
    appearance->ShowFeaturesTransparencyTextures();
  } else if (bar->IsSurfaceBasic()) {
    appearance->ShowFeaturesSurfaceVoxels();
  } else {
    appearance->ShowFeaturesSurface();
  }
  ApplyRenderSettings();
}

void CRenderView3d::ApplyRenderSettings() {
  AdoptWindowTools();
  if (!m_client) return;
  // The transfer fails without a bar, a slice bar, a store or a render window, and then no frame
  // is requested, since the window would still hold the old settings.
  if (!m_client->TransferRenderSettings(&GetParameters(), m_tools.bar, m_tools.slices, Store())) return;
  // The 0 lets the window decide whether the new settings need a frame; the image has not changed.
  m_client->RequestRender(0);
  HandJobToDocument();
  RefreshSeriesWindow();
}

// Called by the client when the render window reports a change, and by the render event command.
// It follows a running frame and takes over the viewing distance.
void CRenderView3d::OnRenderEvent1() {
  if (!m_client) return;
  IRenderProgress* progress = m_client->PeekProgress();
  // Starting as idle means that a missing progress object or a failed query hands no job to the
  // document.
  VARIANT_BOOL idle = VARIANT_TRUE;
  if (progress && SUCCEEDED(progress->get_Finished(&idle)) && !idle) HandJobToDocument();
  IRenderProperties* properties = nullptr;
  if (m_client->GetRenderProperties(&properties)) {
    double distance = 0;
    // The distance can change in the render window itself. Without this copy, the next transfer
    // would put the old value back over it.
    if (SUCCEEDED(properties->get_ProjectionDistance(&distance))) GetParameters().SetProjectionDistance(distance);
    properties->Release();
  }
  RefreshSeriesWindow();
}

// The window must not be null, because the second branch uses it unchecked; both callers test it
// first.
void CRenderView3d::ShowTool(int tool, CImageToolDialog* window) {
  // The image window's own tool windows are made on their first show
  // request; windows a caller gave the view are shown as they are.
  CImageWindowBars* bars = GetBars();
  if (bars && bars->GetToolWindow(tool) == window) bars->ShowToolWindow(tool, TRUE);
  else window->SetAttachment1(this);
}

// The front and back shadow modes start the series directly. In the other modes the button opens
// the series window, where the user sets up the run first.
void CRenderView3d::OnRenderSeriesButton() {
  CRender3dDialogBar* bar = m_tools.bar;
  if (!bar) return;
  if (bar->IsShadowFront() || bar->IsShadowBack()) {
    StartRenderSeries();
    return;
  }
  CRenderSeriesDialog* series = m_tools.series;
  if (!series) return;
  series->SetTimeSeriesAvailable(TimeCount() > 1);
  series->SetAttachment2(this);
  ShowTool(kToolRenderSeries, series);
  IRenderProperties* properties = nullptr;
  if (m_client && m_client->GetRenderProperties(&properties)) {
    // The first series of this view starts and ends at the view it shows;
    // later openings keep the ends the user stored.
    if (series->SetCurrentProperties(properties) && series != m_seriesSetUp) {
      // Remembering the window by its pointer makes this happen once for each series window, and
      // only after it has accepted the current properties.
      series->ResetStartAndEnd();
      m_seriesSetUp = series;
    }
    properties->Release();
  }
}

// Works in three stages: collect the current view and picture size, fill a series with one set of
// render properties for each frame, and pass it to the document. Each stage runs only if the one
// before succeeded, and the references are released at the end on either path.
BOOL CRenderView3d::StartRenderSeries() {
  if (!m_tools.series || !m_client) return FALSE;
  CRenderSeriesSettings& source = m_tools.series->GetSettings();
  CRenderSeriesSettings settings;
  // The frames are built in a copy, so that a run does not alter the series the tool window holds.
  if (!settings.CopyFrom(source)) return FALSE;
  IRenderProperties* current = nullptr;
  IRenderWindow* window = nullptr;
  RECT size{};
  IRenderSeries* series = settings.GetSeries();
  BOOL ok = m_client->GetRenderProperties(&current) && m_client->GetRenderWindow(&window) &&
            m_client->GetImageSize(&size) && series;
  // Turns one frame into the current view plus one rotation. Each frame starts from the same
  // current properties, so the angles do not add up from frame to frame and a rounding error
  // cannot grow.
  const auto item = [&](LONG i, double degrees, double x, double y, double z, bool turn) {
    IDispatch* frame = nullptr;
    IRenderProperties* entry = nullptr;
    bool done = SUCCEEDED(series->get_Frame(i, &frame)) && frame &&
                SUCCEEDED(frame->QueryInterface(IID_PPV_ARGS(&entry))) && SUCCEEDED(entry->CopyFrom(current)) &&
                (!turn || SUCCEEDED(entry->Rotate(degrees, x, y, z)));
    // Both references are dropped on failure too, since the chain above can stop after either was
    // obtained.
    if (entry) entry->Release();
    if (frame) frame->Release();
    return done;
  };
  if (ok) {
    switch (settings.mode) {
      case CRenderSeriesSettings::kTurnAroundX:
      case CRenderSeriesSettings::kTurnAroundY: {
        const bool aboutX = settings.mode == CRenderSeriesSettings::kTurnAroundX;
        // The count is set first, because the loop then asks for frames 0 to count - 1. With first
        // angle -30, step 15 and five projections, the frames stand at -30, -15, 0, 15 and 30
        // degrees.
        ok = SUCCEEDED(series->put_Count(settings.numberProjections));
        for (LONG i = 0; ok && i < settings.numberProjections; ++i)
          ok = item(i, settings.firstAngle + i * settings.differenceAngle, aboutX ? 1 : 0, aboutX ? 0 : 1, 0, true);
        break;
      }
      case CRenderSeriesSettings::kStartAndEnd:
      case CRenderSeriesSettings::kPositionList: {
        // The key positions are read from the tool window's own settings, not from the copy, and
        // assigned as a whole.
        IRenderSeries* positions = source.GetModeSeries(settings.mode);
        ok = positions && SUCCEEDED(series->Assign(positions));
        break;
      }
      case CRenderSeriesSettings::kTimeSeries:
        // One unrotated frame is enough here, matching the frame count of 1 that RunSettings
        // reports for a time series.
        ok = SUCCEEDED(series->put_Count(1)) && item(0, 0, 0, 0, 0, false);
        break;
      default:
        ok = FALSE;
    }
  }
  if (ok) ok = SUCCEEDED(series->put_Properties(current));
  CRecordingDocument* document = GetRecordingDocument();
  if (ok)
    ok = document && document->RunRenderSeries(series, RunSettings(settings, SIZE{size.right, size.bottom})) != nullptr;
  if (current) current->Release();
  if (window) window->Release();
  return ok;
}

// Fills the dialog from the profile's kind and the render window's board options, and writes them
// back only on OK; cancelling leaves both untouched.
void CRenderView3d::OnRendererDialog() {
  if (!m_client) return;
  IRenderWindow* window = nullptr;
  if (!m_client->GetRenderWindow(&window)) return;
  CRendererSelectDialog dialog(kRendererDialogFull);
  const LONG kind = m_client->GetRendererKind();
  // A kind outside 0 to 4 would select no entry, so the dialog's own default stays.
  if (kind >= 0 && kind <= 4) dialog.m_renderer = static_cast<int>(kind);
  // The board features are the window's user options; the texture share is of its video memory.
  const struct {
    BOOL CRendererSelectDialog::*field;
    HRESULT (IRenderWindow::*get)(VARIANT_BOOL*);
    HRESULT (IRenderWindow::*put)(VARIANT_BOOL);
  } kFeatures[] = {
      {&CRendererSelectDialog::m_paletteTextures, &IRenderWindow::get_HwEnablePaletteTextures,
       &IRenderWindow::put_HwEnablePaletteTextures},
      {&CRendererSelectDialog::m_intensityAlphaTextures, &IRenderWindow::get_HwEnableTexturesIA,
       &IRenderWindow::put_HwEnableTexturesIA},
      {&CRendererSelectDialog::m_xyTexturesOnly, &IRenderWindow::get_HwUseXyTexturesOnly,
       &IRenderWindow::put_HwUseXyTexturesOnly},
      {&CRendererSelectDialog::m_displayLists, &IRenderWindow::get_HwUseDisplayLists,
       &IRenderWindow::put_HwUseDisplayLists},
  };
  // One table of member pointers drives both the reading and the writing, so a new option needs
  // just one more row. A getter that fails leaves the dialog's default.
  for (const auto& feature : kFeatures) {
    VARIANT_BOOL on = VARIANT_FALSE;
    if (SUCCEEDED((window->*feature.get)(&on))) dialog.*feature.field = on ? TRUE : FALSE;
  }
  double share = 0;
  if (SUCCEEDED(window->get_HwVideoMemoryUsageRatio(&share))) dialog.m_textureShare = share;
  LONG bytes = 0;
  if (SUCCEEDED(window->get_VideoMemorySize(&bytes))) dialog.m_referenceSize = bytes;
  if (dialog.DoModal() == IDOK) {
    const LONG chosen = std::clamp(dialog.m_renderer, 0, 4);
    WriteProfileLong(kSection, kRendererKey, chosen);
    for (const auto& feature : kFeatures) (window->*feature.put)(dialog.*feature.field ? VARIANT_TRUE : VARIANT_FALSE);
    window->put_HwVideoMemoryUsageRatio(dialog.m_textureShare);
    // Set after the profile and the board options, and followed by a full transfer so that the
    // chosen renderer gets the current settings.
    m_client->SetRendererKind(chosen);
    ApplyRenderSettings();
  }
  window->Release();
}

void CRenderView3d::OnRightButton(POINT point) {
  try {
    HMENU menu = ::CreatePopupMenu();
    CSafeString properties, renderer;
    if (!menu || !LoadModuleString(kStrRenderProperties, properties) || !LoadModuleString(kStrRenderer, renderer)) {
      // The menu is destroyed before the throw because nothing else owns it; the handler below
      // shows the message.
      if (menu) ::DestroyMenu(menu);
      throw new CLowOnMemoryError();
    }
    ::AppendMenuA(menu, MF_STRING, kMenuRenderProperties, properties);
    // Without a client there is no renderer to choose, so the entry is left out.
    if (m_client) ::AppendMenuA(menu, MF_STRING, kMenuRenderer, renderer);
    ::ClientToScreen(m_hWnd, &point);
    // TPM_RETURNCMD gives the chosen id back instead of sending a command, and 0 if the menu is
    // dismissed, which matches neither test below. The point is in screen coordinates by now, as
    // the call requires.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen == kMenuRenderProperties) OnCommand(kCmdRenderProperties, 0);
    if (chosen == kMenuRenderer) OnRendererDialog();
  } catch (CDarvoException* error) {
    error->ShowMessage();
    error->Delete();
  }
}

// The caller owns the bitmap returned. TRUE gives the renderer's 24-bit DIB section directly;
// FALSE copies it into a bitmap in the screen's format and deletes the DIB.
HBITMAP CRenderView3d::RenderToBitmap(BOOL dibSection) {
  RECT size{};
  if (!m_client || !m_client->GetImageSize(&size)) return nullptr;
  HBITMAP dib = m_client->RenderIntoDib();
  if (!dib || dibSection) return dib;
  HDC screen = ::GetDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(screen, size.right, size.bottom);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  if (copy && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, dib), oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, size.right, size.bottom, from, 0, 0, SRCCOPY);
    // The old objects go back before the DCs and the DIB are deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ::ReleaseDC(nullptr, screen);
  DeleteObject(dib);
  return copy;
}

// The old snapshot is deleted first, so a failed rendering leaves no snapshot and DrawImageFitted
// then returns FALSE.
BOOL CRenderView3d::PrepareFullScreen() {
  if (m_snapshot) DeleteObject(m_snapshot);
  m_snapshot = RenderToBitmap(TRUE);
  return m_snapshot != nullptr;
}

BOOL CRenderView3d::CalcMetafileExtent(int page, RECT* rect, double* scale, DWORD* flag) {
  RECT size{};
  if (page != 0 || !rect || !scale || !flag || !m_client || !m_client->GetImageSize(&size)) return FALSE;
  *rect = size;
  *scale = 1.0;
  *flag = 1;
  return TRUE;
}

BOOL CRenderView3d::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                    int* keepAspect, int* drawsScaled) {
  RECT size{};
  if (item != 0 || !page || !rect || !scaleX || !scaleY || !keepAspect || !drawsScaled || !m_client ||
      !m_client->GetImageSize(&size) || size.right <= 0 || size.bottom <= 0)
    return FALSE;
  const double pageWidth = page->right - page->left, pageHeight = page->bottom - page->top;
  // The smaller ratio fits the picture in both directions. A 500 by 500 picture on a 2000 by 1000
  // page gives min(4, 2) = 2, so it prints at 1000 by 1000 with left = (2000 - 1000) / 2 = 500 and
  // top = 0, and the rectangle is 500, 0, 1000, 500.
  const double scale = std::min(pageWidth / size.right, pageHeight / size.bottom);
  *scaleX = *scaleY = scale;
  *keepAspect = *drawsScaled = TRUE;
  // The rectangle stays unscaled: the page enlarges it about its corner.
  const LONG left = page->left + static_cast<LONG>((pageWidth - size.right * scale) / 2);
  const LONG top = page->top + static_cast<LONG>((pageHeight - size.bottom * scale) / 2);
  *rect = RECT{left, top, left + size.right, top + size.bottom};
  return TRUE;
}

// Renders a fresh picture for the target instead of using the snapshot, with the view locked until
// the temporary bitmap is deleted.
BOOL CRenderView3d::DrawToMetafile(HDC target, int, const RECT& rect) {
  LockView();
  HBITMAP dib = m_client ? m_client->RenderIntoDib() : nullptr;
  const BOOL drawn = target && dib && DrawBitmapStretched(target, dib, rect);
  if (dib) DeleteObject(dib);
  UnlockView();
  return drawn;
}

BOOL CRenderView3d::DrawImageFitted(CDC* target, const RECT* rect) {
  return m_snapshot && target && rect && DrawBitmapStretched(target->GetSafeHdc(), m_snapshot, *rect);
}

// Mode commands go to OnRenderMode, which also changes the tool window's page; settings commands
// just transfer. An id that is in neither list nor the switch goes to the base class.
BOOL CRenderView3d::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (Contains(std::begin(kModeCommands), std::end(kModeCommands), id)) {
    OnRenderMode();
    return TRUE;
  }
  if (Contains(std::begin(kSettingsCommands), std::end(kSettingsCommands), id)) {
    ApplyRenderSettings();
    return TRUE;
  }
  switch (id) {
    case kCmdRenderProperties:
      if (m_tools.appearance) {
        m_tools.appearance->SetAttachment2(this);
        ShowTool(kToolRender3d, m_tools.appearance);
      }
      return TRUE;
    case kCmdRenderSeries:
      OnRenderSeriesButton();
      return TRUE;
    case kCmdStartSeries:
      StartRenderSeries();
      return TRUE;
    case kCmdRenderEvent:
      // The order matters: the event handler first reads the distance from the render window, and
      // the transfer then sends that value back instead of an outdated one.
      OnRenderEvent1();
      ApplyRenderSettings();
      return TRUE;
    case kCmdReadSettings:
      // The opposite direction to ApplyRenderSettings: the window's values go into the parameters,
      // and the tool window is refreshed only if the reading worked.
      if (m_client && m_client->ReadRenderSettings(&GetParameters(), Store()) && m_tools.appearance)
        m_tools.appearance->RefreshFromParameters();
      return TRUE;
    default:
      return CRecordingView::OnCommand(wParam, lParam);
  }
}

LRESULT CRenderView3d::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids flicker behind the render window, which covers
      // the client area.
      return TRUE;
    case WM_SIZE: {
      // The base class handles the new size first; the child is then stretched over the whole
      // client area.
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_client) m_client->PlaceWindow(0, 0, LOWORD(lParam), HIWORD(lParam), ::IsWindowVisible(m_hWnd));
      return result;
    }
    case WM_RBUTTONDOWN:
      // The casts to short keep the sign: a low word of 0xFFFB is -5, not 65531.
      OnRightButton(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    default:
      return CRecordingView::WindowProc(message, wParam, lParam);
  }
}
