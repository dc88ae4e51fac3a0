/*
 * Ties an image-window view to its recording document and, through that, to the document's view
 * manager; queries and commands go this way and come back as null, FALSE or no action when either
 * is absent. The link is made during WM_CREATE: the window parts are collected first, then the
 * adapters are bound to the manager's display, and a failure at either step cancels the window.
 * Later, WM_COMMAND messages drive mode switches, repaints and palette changes. Display changes
 * made here are bracketed by BeginUpdate and EndUpdate, which reach the lock of the same manager.
 */
#include "dataserver/views/base/RecordingViewDocInterface.h"

#include <algorithm>
#include <iterator>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"

namespace {

// No entry may have mode 0, because ModeOfCommand returns 0 for a command that is not in the table
// and WindowProc would then treat the button as unknown. Command 1745, for instance, gives mode 4.
struct ModeButton {
  UINT command;
  int mode;
};

// The display-mode buttons of the image window and the internal modes they show.
constexpr ModeButton kModeButtons[] = {
    {1747, 2},  {1746, 3},  {1745, 4},  {1743, 5},  {1742, 6},  {1734, 7},  {1722, 8},
    {1741, 9},  {1723, 10}, {1738, 11}, {1739, 12}, {1726, 13}, {1724, 14}, {1737, 15},
    {1733, 16}, {1740, 17}, {1732, 18}, {1730, 19}, {1731, 20}, {1736, 21}, {1744, 24},
    {1735, 25}, {1727, 26}, {1728, 27}, {1729, 28},
};

// Treats a store that exists but holds no data like a missing one, so callers need a single null
// test.
CImageDataStore* WithData(CImageDataStore* store) { return store && store->HasData() ? store : nullptr; }

}  // namespace

IMPLEMENT_DYNAMIC(CRecordingViewDocInterface, CKqvScrollView)

int CRecordingViewDocInterface::ModeOfCommand(UINT command) {
  for (const ModeButton& button : kModeButtons)
    if (button.command == command) return button.mode;
  return 0;
}

CRecordingViewDocInterface::CRecordingViewDocInterface() : m_geometry(this) {}

CRecordingDocument* CRecordingViewDocInterface::GetRecordingDocument() const {
  // The cast gives null both for a view without a document and for a document of another class, so
  // one test covers both cases.
  return dynamic_cast<CRecordingDocument*>(GetDocument());
}

CRecordingViewManager* CRecordingViewDocInterface::GetViewManager() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document ? &document->ViewManager() : nullptr;
}

void CRecordingViewDocInterface::BeginUpdate() {
  if (CRecordingViewManager* manager = GetViewManager()) manager->BeginUpdate();
}

void CRecordingViewDocInterface::EndUpdate() {
  if (CRecordingViewManager* manager = GetViewManager()) manager->EndUpdate();
}

BOOL CRecordingViewDocInterface::IsRestrictedDocument() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager && manager->IsRestrictedDocument();
}

BOOL CRecordingViewDocInterface::IsResultDocument() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager && manager->IsResultDocument();
}

BOOL CRecordingViewDocInterface::CanScanToImage() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && document->GetMayScanInto();
}

CImageDataStore* CRecordingViewDocInterface::QueryRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document ? WithData(document->PeekMainStore()) : nullptr;
}

CImageDataStore* CRecordingViewDocInterface::QueryRecordingData() const { return SlotStore(2); }

CImageDataStore* CRecordingViewDocInterface::QueryReferenceData() const { return SlotStore(3); }

CImageDataStore* CRecordingViewDocInterface::SlotStore(int slot) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = nullptr;
  if (!document || !document->GetStore(slot, &store, FALSE)) return nullptr;
  return WithData(store);
}

// The display is kept here as well as in the adapters, because EnsureBound takes a non-null
// m_display as the sign that they are bound. Binding again, say to a view's own display, moves all
// of them together.
void CRecordingViewDocInterface::BindAdapters(CImageDisplay* display) {
  m_display = display;
  m_displayMode.Bind(display);
  m_position.Bind(display);
  m_section.Bind(display);
  m_settings.Bind(display);
  m_renderer.Bind(display, this);
}

BOOL CRecordingViewDocInterface::TakeWindowParts(CRecordingViewManager& manager) {
  CImageWindowPart* part = manager.GetWindowPart();
  CImageWindowBars* bars = part ? part->GetBars() : nullptr;
  CWnd* status = part ? part->GetStatusBarWindow() : nullptr;
  if (!bars || !status) return FALSE;
  CViewBuffer* buffer = manager.GetViewBuffer();
  if (!buffer) return FALSE;
  // Bars and tools are collected in local arrays and copied to the members after the last test, so
  // an early return leaves the members as they were and not half filled.
  CWnd* taken[kBarCount] = {};
  for (int kind = 0; kind < kBarCount; ++kind)
    if (!(taken[kind] = part->GetControlBar(kind))) return FALSE;
  CImageToolDialog* tools[kToolCount] = {};
  for (int tool = 0; tool < kToolCount; ++tool)
    if (!(tools[tool] = bars->GetToolWindow(tool))) return FALSE;
  std::copy(std::begin(taken), std::end(taken), m_bars);
  std::copy(std::begin(tools), std::end(tools), m_tools);
  m_statusBar = status;
  m_viewBuffer = buffer;
  return TRUE;
}

void CRecordingViewDocInterface::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  CKqvScrollView::OnActivateView(activate, activated, deactivated);
  if (!activate || !m_hWnd) return;
  // A pane of a multi-pane view: the view it lies in stays the frame's
  // active one, so that commands go to it.
  auto* parent = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  CFrameWnd* frame = GetParentFrame();
  // The comparison skips a parent that is already active. FALSE changes the frame's active view
  // without notifying the parent of an activation.
  if (parent && frame && frame->GetActiveView() != parent) frame->SetActiveView(parent, FALSE);
}

void CRecordingViewDocInterface::EnsureBound() {
  if (m_display) return;
  // If the manager has no display yet, m_display stays null and the next access tries again.
  if (CRecordingViewManager* manager = GetViewManager()) BindAdapters(manager->GetImageDisplay());
}

const IRecordingViewOptions& CRecordingViewDocInterface::Options() const {
  // The method returns a reference, so the defaults have to outlive the call; one static object
  // serves every view without a manager.
  static const CRecordingViewOptions kWithoutDocument;
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetViewOptions() : kWithoutDocument;
}

BOOL CRecordingViewDocInterface::SwitchDisplayMode(int mode) {
  CRecordingViewManager* manager = GetViewManager();
  return manager && manager->SwitchMode(mode, TRUE, FALSE);
}

BOOL CRecordingViewDocInterface::SyncAnimation() {
  CRecordingViewManager* manager = GetViewManager();
  CImageWindowPart* part = manager ? manager->GetWindowPart() : nullptr;
  return part && part->SyncAnimation();
}

BOOL CRecordingViewDocInterface::IsCurrentView(const CWnd* view) const {
  CRecordingViewManager* manager = GetViewManager();
  CRecordingModeView* current = manager ? manager->GetCurrentView() : nullptr;
  // The null test on view comes first, so a null argument cannot match a mode view whose window is
  // null too.
  return view && current && current->GetViewWindow() == view;
}

void CRecordingViewDocInterface::RefreshDisplayImage() {
  BeginUpdate();
  if (m_display) m_display->InvalidateAllBitmaps(m_display);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  EndUpdate();
}

void CRecordingViewDocInterface::ApplyPaletteMono(BOOL mono) {
  // Mono and colour have separate permissions, so one direction can be open while the other is
  // refused. A refusal returns before anything has changed.
  if (!(mono ? Options().IsMonoDisplayAllowed() : Options().IsColourDisplayAllowed())) return;
  BeginUpdate();
  m_displayMode.SetMono(mono);
  EndUpdate();
  // The channel selector shows the recording's mono flag and hands it to
  // the display at every channel update: it keeps the palette's choice.
  CChannelColorTable* colours = nullptr;
  // The table comes with a use that DropUse gives back; an exit added between the two has to drop
  // it as well.
  if (CImageDataStore* store = QueryRecording(); store && store->GetChannelColorTable(&colours) && colours) {
    colours->SetSingleChannel(mono ? 1 : 0);
    colours->DropUse();
  }
  if (CWnd* channels = GetControlBar(kBarChannels); channels && channels->m_hWnd)
    ::RedrawWindow(channels->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CRecordingViewDocInterface::RefreshFrameTitle() {
  if (CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr) frame->OnUpdateFrameTitle(TRUE);
}

LRESULT CRecordingViewDocInterface::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The base class handles the message first. The tests below then run in order: TakeWindowParts
    // is reached only with a display, which also means that manager is not null where it is
    // dereferenced.
    const LRESULT created = CKqvScrollView::WindowProc(message, wParam, lParam);
    CRecordingViewManager* manager = GetViewManager();
    CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
    if (created == -1 || !display || !TakeWindowParts(*manager)) {
      ReportMessage(kMsgCannotCreateViewNoPixels);
      // Answering WM_CREATE with -1 makes Windows destroy the window, and its creation fails.
      return -1;
    }
    BindAdapters(display);
    return created;
  }
  // Menu commands carry 0 in the high word. Accelerators carry 1 and go on to the base class, as
  // do control notifications with a code other than 0.
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    const UINT command = LOWORD(wParam);
    if (const int mode = ModeOfCommand(command)) {
      // The command counts as handled even when the manager refuses the switch, so the base class
      // does not see it.
      SwitchDisplayMode(mode);
      return 0;
    }
    switch (command) {
      case kRefreshAfterBrightness:
        RefreshDisplayImage();
        return 0;
      case kRefreshAfterPalette:
        RefreshDisplayImage();
        RefreshFrameTitle();
        return 0;
      case kPaletteToMono:
        ApplyPaletteMono(TRUE);
        RefreshFrameTitle();
        return 0;
      case kPaletteToColour:
        ApplyPaletteMono(FALSE);
        RefreshFrameTitle();
        return 0;
      default:
        break;
    }
  }
  return CKqvScrollView::WindowProc(message, wParam, lParam);
}
