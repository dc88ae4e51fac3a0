/*
 * Holds an image window's bars and tool windows, and fits the frame around the bars. The objects
 * outlive their windows, which belong to the current frame and are made on demand. Wire connects
 * the data links and defines the buttons; SetFrame names the frame, without which neither kind of
 * window can be shown. Showing or hiding a bar measures the image pane, changes the layout and
 * moves the frame's edges so that the pane keeps its place. Tool windows are switched through
 * three attachment calls, with this object for on and null for off.
 */
#include "dataserver/toolbars/window/ImageWindowBars.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/GalleryDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/toolbars/measure/PointScanDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/toolbars/volume/CutDialogBar.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"
#include "dataserver/toolbars/volume/Render3dDialogBar.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ColorPaletteDialog.h"
#include "dataserver/toolbars/window/PlainToolWindow.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/volume/RenderC3dDialog.h"
#include "dataserver/volume/RenderPropertyDialog.h"
#include "dataserver/volume/RenderSeriesDialog.h"
#include "dataserver/volume/TopoSeriesDialog.h"
#include "platform/win/WinUser.h"

namespace {

// At most 101 steps of 20 pixels, 2020 in all; the bound ends the widening loop even when the pane
// stays empty.
constexpr int kWidenStep = 20, kMaxWidenings = 101;

// The bars that read the recording's image data.
constexpr int kImageDataBars[] = {kBarStatus, kBarChannels, kBarPseudo3d, kBarMeanOfRoi, kBarSpectralRoi,
                                  kBarMeanOfLine, kBarIntensityProfile, kBarTopography, kBarRender3d,
                                  kBarHistogram, kBarSlice};
// The order in which the bars define their buttons.
constexpr int kSetupOrder[] = {kBarStatus, kBarSelect, kBarDisplay, kBarZoom, kBarChannels, kBarMeanOfRoi,
                               kBarSpectralRoi, kBarScanMeanOfRoi, kBarPointScan, kBarTopography, kBarRender3d,
                               kBarMeanOfLine, kBarIntensityProfile, kBarAspectXZ, kBarAspectXT, kBarGallery,
                               kBarSlice, kBarOverlay, kBarOrtho, kBarCut, kBarPseudo3d, kBarProfile,
                               kBarHistogram, kBarPrint, kBarLinscanDiagram, kBarLinscanXy};

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }
// The handle is tested as well as the object, because a window can be destroyed, for instance
// together with its frame, while its object stays in the set.
bool IsLive(const CWnd* wnd) { return wnd && wnd->m_hWnd && ::IsWindow(wnd->m_hWnd); }

// Makes the object only; its window comes later from CreateToolWindow. A number without a case
// gives null.
std::unique_ptr<CImageToolDialog> MakeToolWindow(int tool) {
  switch (tool) {
    case kToolContrast: return std::make_unique<CBrightnessContrastDialog>();
    case kToolThreshold: return std::make_unique<CPlainToolWindow>(3026, "Threshold");
    case kToolRenderSeries: return std::make_unique<CRenderSeriesDialog>();
    case kToolTopoSeries: return std::make_unique<CTopoSeriesDialog>();
    case kToolPalette: return std::make_unique<CColorPaletteDialog>();
    case kToolAnimation: return std::make_unique<CAnimateDialog>();
    case kToolTopoRender: return std::make_unique<CRenderPropertyDialog>();
    case kToolRender3d: return std::make_unique<CRenderC3dDialog>();
    case kToolChannelThreshold: return std::make_unique<CScatterThresholdDialog>();
    case kToolIntensityThreshold: return std::make_unique<CTopographyThresholdDialog>();
    case kToolZThreshold: return std::make_unique<CZThresholdDialog>();
    case kToolFftFilter: return std::make_unique<CFftFilterDialog>();
    default: return nullptr;
  }
}

// Finds the object's class by trial, since each class is asked for its own Create. A class without
// a line here gets a window only if it derives from one that has a line, otherwise the result is
// FALSE and ShowToolWindow reports that the dialog cannot be built. A new tool therefore needs a
// case in MakeToolWindow and a match here.
BOOL CreateToolWindow(CImageToolDialog& tool, CWnd* owner) {
  if (auto* series = dynamic_cast<CRenderSeriesDialog*>(&tool)) return series->Create(owner);
  if (auto* topo = dynamic_cast<CTopoSeriesDialog*>(&tool)) return topo->Create(owner);
  if (auto* render = dynamic_cast<CRenderC3dDialog*>(&tool)) return render->Create(owner);
  if (auto* contrast = dynamic_cast<CBrightnessContrastDialog*>(&tool)) return contrast->Create(owner);
  if (auto* palette = dynamic_cast<CColorPaletteDialog*>(&tool)) return palette->Create(owner);
  if (auto* animate = dynamic_cast<CAnimateDialog*>(&tool)) return animate->Create(owner);
  if (auto* properties = dynamic_cast<CRenderPropertyDialog*>(&tool)) return properties->Create(owner);
  if (auto* scripted = dynamic_cast<CScriptedToolDialog*>(&tool)) return scripted->Create(owner);
  if (auto* plain = dynamic_cast<CPlainToolWindow*>(&tool)) return plain->Create(owner);
  return FALSE;
}

}  // namespace

// Each slot has to be filled, because Wire and the layout code go through the array without
// testing for null. No window exists yet; CreateBarWindow makes it when the bar is first shown.
CImageWindowBars::CImageWindowBars() {
  m_bars[kBarStatus] = std::make_unique<CRecordingViewStatusDialogBar>();
  m_bars[kBarSelect] = std::make_unique<CDialogBarSelectDialogBar>();
  m_bars[kBarDisplay] = std::make_unique<CDisplayDialogBar>();
  m_bars[kBarZoom] = std::make_unique<CZoomDialogBar>();
  m_bars[kBarChannels] = std::make_unique<CChannelsDialogBar>();
  m_bars[kBarScanMeanOfRoi] = std::make_unique<CScanMeanOfRoiDialogBar>();
  m_bars[kBarSpectralRoi] = std::make_unique<CSpectralRoiDialogBar>();
  m_bars[kBarPointScan] = std::make_unique<CPointScanDialogBar>();
  m_bars[kBarTopography] = std::make_unique<CTopographyDialogBar>();
  m_bars[kBarRender3d] = std::make_unique<CRender3dDialogBar>();
  m_bars[kBarAspectXZ] = std::make_unique<CAspectRatioDialogBarXZ>();
  m_bars[kBarAspectXT] = std::make_unique<CAspectRatioDialogBarXT>();
  m_bars[kBarGallery] = std::make_unique<CGalleryDialogBar>();
  m_bars[kBarSlice] = std::make_unique<CSliceDialogBar>();
  m_bars[kBarOverlay] = std::make_unique<COverlayDialogBar>();
  m_bars[kBarOrtho] = std::make_unique<COrthoDialogBar>();
  m_bars[kBarCut] = std::make_unique<CCutDialogBar>();
  m_bars[kBarPrint] = std::make_unique<CPrintDialogBar>();
  m_bars[kBarLinscanDiagram] = std::make_unique<CLinscanDiagramDialogBar>();
  m_bars[kBarLinscanXy] = std::make_unique<CLinscanXyDialogBar>();
  m_bars[kBarPseudo3d] = std::make_unique<CPseudo3dDialogBar>();
  m_bars[kBarProfile] = std::make_unique<CProfileDialogBar>();
  m_bars[kBarHistogram] = std::make_unique<CHistogramDialogBar>();
  m_bars[kBarIntensityProfile] = std::make_unique<CIntensityProfileDialogBar>();
  m_bars[kBarMeanOfRoi] = std::make_unique<CMeanOfRoiDialogBar>();
  m_bars[kBarMeanOfLine] = std::make_unique<CMeanOfLineDialogBar>();
}

// The windows go while the bar and tool objects still exist, and a live frame is told to drop its
// pointers to the bars before those are deleted.
CImageWindowBars::~CImageWindowBars() { ForgetFrame(); }

// Works once: after the first call the stored result comes back and new links are ignored, so a
// failure is not tried again.
BOOL CImageWindowBars::Wire(const Links& links) {
  if (m_wired >= 0) return m_wired;
  m_links = links;
  // Starts after the status bar, which gets its options separately below.
  for (int bar = kBarSelect; bar < kBarCount; ++bar) m_bars[bar]->ConnectSessionPipe(links.options);
  for (int bar : kImageDataBars) m_bars[bar]->ConnectImageDataPipe(links.imageData);
  m_bars[kBarChannels]->ConnectPredefinedColorsPipe(links.colors);
  m_bars[kBarHistogram]->ConnectPredefinedColorsPipe(links.colors);
  // The status bar reads the options too, though not as a settings pipe.
  m_bars[kBarStatus]->ConnectSessionPipe(links.options);
  StatusBar()->SetOptionsLink(links.options);
  m_wired = TRUE;
  for (int bar : kSetupOrder)
    if (!m_bars[bar]->CreateToolButtons()) {
      m_wired = FALSE;
      return FALSE;
    }
  // The session's options say which of the switchable bars start shown.
  if (links.options) {
    CDialogBarSelectDialogBar& select = *Select();
    select.SetChannelsDown(links.options->Op6() != 0);
    select.SetZoomDown(links.options->Op7() != 0);
    select.SetSliceDown(links.options->Op8() != 0);
    select.SetOverlayDown(links.options->Op9() != 0);
    Display()->SetInfoDown(links.options->Op13() != 0);
  }
  // Reached only when all bars have defined their buttons; after a failure the tool slots stay
  // empty and ShowToolWindow fills them on request.
  for (int tool = 0; tool < kToolCount; ++tool) m_tools[tool] = MakeToolWindow(tool);
  if (auto* render = dynamic_cast<CRenderC3dDialog*>(m_tools[kToolRender3d].get()))
    render->ConnectImageDataPipe(links.imageData);
  return TRUE;
}

// Another frame first takes down the windows of the old one, which are its children or owned by
// it. The same frame given again keeps them and only replaces the work area callback.
void CImageWindowBars::SetFrame(CFrameWnd* frame, WorkArea workArea) {
  if (frame != m_frame) ForgetFrame();
  m_frame = frame;
  m_frameWindow = frame ? frame->m_hWnd : nullptr;
  m_workArea = std::move(workArea);
}

// m_frame may point to a frame that has already deleted itself, so the stored handle is tested and
// the pointer is handed out only while that window exists. Code that needs the frame should come
// through here.
CFrameWnd* CImageWindowBars::GetFrame() const {
  return m_frame && m_frameWindow && ::IsWindow(m_frameWindow) ? m_frame : nullptr;
}

void CImageWindowBars::ForgetFrame() {
  // A frame destroyed first has deleted itself: only a live one is told.
  CFrameWnd* frame = GetFrame();
  for (auto& tool : m_tools)
    if (IsLive(tool.get())) tool->DestroyWindow();
  // The frame drops its pointer to a bar before the bar's window is destroyed. The objects stay,
  // so the same bars can be created again in the next frame.
  for (auto& bar : m_bars) {
    if (frame) frame->RemoveControlBar(bar.get());
    if (IsLive(bar.get())) bar->DestroyWindow();
  }
  m_frame = nullptr;
  m_frameWindow = nullptr;
  // The m_shown flags are kept. With the length at zero, a bar still flagged as shown does not
  // take the early return of ShowControlBar in the next frame, as its real length differs from 0.
  m_commonLength = 0;
}

CDialogBarWithPipes* CImageWindowBars::GetBar(int bar) const {
  return bar >= 0 && bar < kBarCount ? m_bars[bar].get() : nullptr;
}

// Null for a number out of range, and also for a valid one whose object has not been made yet.
CImageToolDialog* CImageWindowBars::GetToolWindow(int tool) const {
  return tool >= 0 && tool < kToolCount ? m_tools[tool].get() : nullptr;
}

// Can be called again without harm: a live bar is left as it is. It does not touch m_shown, so a
// gallery bar made here for the slice bar's sake does not count as shown.
BOOL CImageWindowBars::CreateBarWindow(int bar) {
  CFrameWnd* frame = GetFrame();
  CDialogBarWithPipes* target = GetBar(bar);
  if (!frame || !target) return FALSE;
  if (IsLive(target)) return TRUE;
  // The gallery bar stands above the slice bar.
  if (bar == kBarSlice && !CreateBarWindow(kBarGallery)) return FALSE;
  // The status bar docks on the left, the others on the right; style, permitted side and docking
  // call have to agree.
  const bool left = bar == kBarStatus;
  if (!target->Create(frame, left ? kImageWindowStatusBarStyle : kImageWindowBarStyle, 0)) return FALSE;
  target->EnableDocking(left ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT);
  frame->DockControlBar(target, left ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT);
  return TRUE;
}

// The tallest shown bar sets the length for all, hidden ones included: shown bars of 300 and 420
// give 420, and hiding the taller one brings it back to 300. With no bar shown the result is 0.
int CImageWindowBars::EqualizeBarLengths() {
  int length = 0;
  for (int bar = 0; bar < kBarCount; ++bar)
    if (m_shown[bar] && IsLive(m_bars[bar].get())) length = std::max(length, m_bars[bar]->GetFloatingHeight());
  for (auto& bar : m_bars) bar->SetDockLengthHint(length);
  return length;
}

// In screen coordinates either way, so that rectangles taken before and after a layout can be
// subtracted. Without a pane window the frame's whole client area stands in.
RECT CImageWindowBars::PaneRect() const {
  RECT pane{};
  HWND view = ::GetDlgItem(m_frameWindow, AFX_IDW_PANE_FIRST);
  if (view) {
    ::GetWindowRect(view, &pane);
    return pane;
  }
  ::GetClientRect(m_frameWindow, &pane);
  ::MapWindowPoints(m_frameWindow, nullptr, reinterpret_cast<POINT*>(&pane), 2);
  return pane;
}

BOOL CImageWindowBars::ShowControlBar(int bar, BOOL show) {
  CFrameWnd* frame = GetFrame();
  CDialogBarWithPipes* target = GetBar(bar);
  if (!frame || !target) return FALSE;
  // While the bars are disabled, a request to show one becomes a request to hide it.
  if (!m_barsEnabled) show = FALSE;
  show = show ? TRUE : FALSE;
  // Pending layout is settled first, and the pane is measured before CreateBarWindow docks
  // anything; otherwise the new bar's room would already be missing from the rectangle to be
  // restored.
  frame->RecalcLayout();
  const RECT before = PaneRect();
  if (show && !CreateBarWindow(bar)) {
    ReportMessage(kMsgCannotBuildToolbar);
    return FALSE;
  }
  // Hiding a bar that has no window only clears its flag and succeeds.
  if (!IsLive(target)) return show ? FALSE : (m_shown[bar] = FALSE, TRUE);
  const int present = EqualizeBarLengths();
  // Nothing to do only if the common length is unchanged too; a bar already in the wanted state
  // still goes on when the lengths have to be adapted.
  if (m_shown[bar] == show && present == m_commonLength) return TRUE;
  target->ShowWindow(show ? SW_SHOW : SW_HIDE);
  target->m_visible = show;
  m_shown[bar] = show;
  // Measured a second time because m_shown has changed: the first result still counted a bar that
  // is now hidden, or left out one that is now shown.
  const int length = EqualizeBarLengths();
  const int oldLength = m_commonLength;
  HWND workWindow = nullptr;
  RECT work{};
  if (!m_workArea || !m_workArea(&workWindow, &work)) return FALSE;
  // A minimized or maximized frame keeps the size the system gave it, so only the space inside it
  // is divided anew.
  if (::IsIconic(m_frameWindow) || ::IsZoomed(m_frameWindow))
    frame->RecalcLayout();
  else
    FitFrameAround(workWindow, work, before, length, oldLength);
  m_commonLength = length;
  return TRUE;
}

// Lays out the changed bars, compares the pane with its earlier rectangle and gives the difference
// to the frame's outer edges, then shifts the frame into the work area. The pane thus keeps its
// size while the frame grows or shrinks.
void CImageWindowBars::FitFrameAround(HWND workWindow, const RECT& work, const RECT& beforePane, int length,
                                      int oldLength) {
  // Taken before any widening, since it serves twice below: to see whether the frame was moved
  // since the last fit, and whether its size changed in the end.
  RECT start{};
  ::GetWindowRect(m_frameWindow, &start);
  m_frame->RecalcLayout();
  RECT after = PaneRect();
  // Bars that take all the room: the frame widens until the pane shows again.
  for (int i = 0; i < kMaxWidenings && (Width(after) <= 0 || Height(after) <= 0); ++i) {
    RECT now{};
    ::GetWindowRect(m_frameWindow, &now);
    ::SetWindowPos(m_frameWindow, nullptr, 0, 0, Width(now) + kWidenStep, Height(now),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame->RecalcLayout();
    after = PaneRect();
  }
  RECT before = beforePane;
  // Makes room for the bars' length: a pane 350 high before and after, with a length of 400, grows
  // by 50.
  if (Height(after) < length) before.bottom += length - Height(after);
  // Converted to the coordinates of workWindow, in which the work rectangle is given. The pane
  // rectangles may stay in screen coordinates, as only their differences are used.
  RECT window{};
  ::GetWindowRect(m_frameWindow, &window);
  ::MapWindowPoints(nullptr, workWindow, reinterpret_cast<POINT*>(&window), 2);
  // A bar 60 wide docked on the right moves the pane's right edge from 500 to 440, so the frame's
  // right edge goes out by 60. Hiding the bar gives -60 and takes it back.
  window.left += before.left - after.left;
  window.top += before.top - after.top;
  window.right += before.right - after.right;
  window.bottom += before.bottom - after.bottom;
  // A frame that the last bar's fit moved (it grew past the work area's
  // edge) goes back by that move, as far as the work area lets it, so that
  // a bar shown and hidden again leaves it where it was; not once the
  // frame was moved since.
  if (!::EqualRect(&start, &m_placedFrame)) m_fitShift = POINT{0, 0};
  ::OffsetRect(&window, -m_fitShift.x, -m_fitShift.y);
  // Kept to measure the coming shift. With a work area ending at 1000, a frame from 200 to 1060
  // moves to 140 to 1000 and the shift is -60; when the bar is hidden the frame shrinks to 140 to
  // 940, and undoing the shift returns it to 200 to 1000.
  const RECT unfitted = window;
  // Shifted, never cut, into the work area.
  if (window.bottom > work.bottom) ::OffsetRect(&window, 0, work.bottom - window.bottom);
  if (window.right > work.right) ::OffsetRect(&window, work.right - window.right, 0);
  // Top and left come last so that they win when the frame is larger than the work area: a frame
  // 900 high in an area of 800 is first moved up by 100, then back down to the top edge.
  if (window.top < work.top) ::OffsetRect(&window, 0, work.top - window.top);
  if (window.left < work.left) ::OffsetRect(&window, work.left - window.left, 0);
  m_fitShift = POINT{window.left - unfitted.left, window.top - unfitted.top};
  // MoveWindow takes a child window's position relative to its parent's client area and a
  // top-level window's in screen coordinates, for which a null parent stands.
  HWND parent = (::GetWindowLongPtrA(m_frameWindow, GWL_STYLE) & WS_CHILD) ? ::GetParent(m_frameWindow) : nullptr;
  ::MapWindowPoints(workWindow, parent, reinterpret_cast<POINT*>(&window), 2);
  ::MoveWindow(m_frameWindow, window.left, window.top, Width(window), Height(window), TRUE);
  ::GetWindowRect(m_frameWindow, &m_placedFrame);
  m_frame->RecalcLayout();
  // A frame that merely moved needs no full repaint; a new size or bar length does.
  if (Width(window) != Width(start) || Height(window) != Height(start) || length != oldLength)
    ::RedrawWindow(m_frameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// When the slice bar has no window or a pointer is null, the result is FALSE and the outputs are
// left untouched.
BOOL CImageWindowBars::GetSliceRange(int* first, int* second) const {
  CSliceDialogBar* slice = Slice();
  if (!IsLive(slice) || !first || !second) return FALSE;
  *first = slice->GetFirstSliderPos();
  *second = slice->GetSecondSliderPos();
  return TRUE;
}

// Hiding keeps the window and only passes null to it, so showing it again needs no new window.
// Asking to hide a window that was never created gives FALSE.
BOOL CImageWindowBars::ShowToolWindow(int tool, BOOL show) {
  CFrameWnd* frame = GetFrame();
  if (!frame || tool < 0 || tool >= kToolCount) return FALSE;
  if (show) {
    if (!m_tools[tool]) m_tools[tool] = MakeToolWindow(tool);
    // The owner interfaces have to be in place before CreateToolWindow runs below, and are passed
    // again at each showing.
    if (auto* contrast = dynamic_cast<CBrightnessContrastDialog*>(m_tools[tool].get()))
      contrast->SetOwnerInterfaces(m_toolOwner.get(), m_toolOwner.get());
    if (auto* palette = dynamic_cast<CColorPaletteDialog*>(m_tools[tool].get()))
      palette->SetOwnerInterfaces(m_toolOwner.get(), m_toolOwner.get());
    if (m_tools[tool] && !IsLive(m_tools[tool].get()) && !CreateToolWindow(*m_tools[tool], frame)) {
      ReportMessage(kMsgCannotBuildDialog);
      return FALSE;
    }
  }
  CImageToolDialog* window = m_tools[tool].get();
  if (!IsLive(window)) return FALSE;
  // A window asked for from its image window shows at once, not at the next activation.
  if (show) UpdateToolWindowActivation();
  // The result is not looked at, so TRUE from here means that the window exists, not that it
  // accepted the change.
  window->SetAttachment1(show ? this : nullptr);
  return TRUE;
}

// The first owner stays for good, because the tool windows hold plain pointers to it; a later one
// is deleted on return.
void CImageWindowBars::SetToolOwner(std::unique_ptr<IDisplayToolOwner> owner) {
  if (!m_toolOwner) m_toolOwner = std::move(owner);
}

// Needs only the object, not its window, and never creates either.
BOOL CImageWindowBars::EnableToolWindow(int tool, BOOL enable) {
  CImageToolDialog* window = GetToolWindow(tool);
  if (!window) return FALSE;
  window->SetAttachment2(enable ? this : nullptr);
  return TRUE;
}

// The tool windows count as active while the focus is in the frame, in one of the tool windows or
// in one of the two open popups, or in a descendant of these.
void CImageWindowBars::UpdateToolWindowActivation() {
  HWND popups[2] = {Channels()->m_selector.GetPopupWindow(), Histogram()->GetOpenColorPopup()};
  BOOL active = FALSE;
  // Climbs from the focused control to its ancestors; for a popup window GetParent gives the
  // owner. Without a focus window in this thread the loop does not run and the tools are told they
  // are inactive.
  for (HWND w = ::GetFocus(); w && !active; w = ::GetParent(w)) {
    if (m_frameWindow && w == m_frameWindow) active = TRUE;
    for (auto& tool : m_tools)
      if (tool && tool->m_hWnd == w) active = TRUE;
    for (HWND popup : popups)
      if (popup && popup == w) active = TRUE;
  }
  for (auto& tool : m_tools)
    if (tool) tool->SetAttachment3(active ? this : nullptr);
}

// The casts here and below rely on the constructor having put exactly this class into the slot;
// changing a class there means changing its accessor too.
CRecordingViewStatusDialogBar* CImageWindowBars::StatusBar() const {
  return static_cast<CRecordingViewStatusDialogBar*>(m_bars[kBarStatus].get());
}
CDialogBarSelectDialogBar* CImageWindowBars::Select() const {
  return static_cast<CDialogBarSelectDialogBar*>(m_bars[kBarSelect].get());
}
CDisplayDialogBar* CImageWindowBars::Display() const {
  return static_cast<CDisplayDialogBar*>(m_bars[kBarDisplay].get());
}
CZoomDialogBar* CImageWindowBars::Zoom() const { return static_cast<CZoomDialogBar*>(m_bars[kBarZoom].get()); }
CChannelsDialogBar* CImageWindowBars::Channels() const {
  return static_cast<CChannelsDialogBar*>(m_bars[kBarChannels].get());
}
CSliceDialogBar* CImageWindowBars::Slice() const { return static_cast<CSliceDialogBar*>(m_bars[kBarSlice].get()); }
COverlayDialogBar* CImageWindowBars::Overlay() const {
  return static_cast<COverlayDialogBar*>(m_bars[kBarOverlay].get());
}
// Both aspect ratio bars are handed out as their common base, so callers can treat them alike.
CAspectRatioDialogBar* CImageWindowBars::AspectXZ() const {
  return static_cast<CAspectRatioDialogBar*>(m_bars[kBarAspectXZ].get());
}
CAspectRatioDialogBar* CImageWindowBars::AspectXT() const {
  return static_cast<CAspectRatioDialogBar*>(m_bars[kBarAspectXT].get());
}
CGalleryDialogBar* CImageWindowBars::Gallery() const {
  return static_cast<CGalleryDialogBar*>(m_bars[kBarGallery].get());
}
CHistogramDialogBar* CImageWindowBars::Histogram() const {
  return static_cast<CHistogramDialogBar*>(m_bars[kBarHistogram].get());
}
