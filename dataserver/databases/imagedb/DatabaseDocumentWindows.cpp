// The window side of the database document: its views and bars in the
// frame, the view modes, the placement of new windows and the commands.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/DataBaseGalleryView.h"
#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/DatabaseFilterDialog.h"
#include "dataserver/databases/imagedb/DatabaseFrameLink.h"
#include "dataserver/databases/imagedb/DatabaseRecordsetDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseViewStatusBar.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "platform/afx/ClearPlace.h"
#include "platform/afx/CmdUI.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

// A stored centre below this on either axis counts as no place at all. The default of -30000 stays
// below it even after the cascade step: with a caption of 23 it becomes -29977.
constexpr long kNoPlace = -9999;

// Builds one view as a child filling the frame's client area and hands back null when its window
// cannot be made, which the caller must check. The view learns its document through Attach before
// the document lists it.
template <class View>
View* MakeView(CFrameWnd* frame, CDatabaseDocument* doc, BOOL shown, UINT id) {
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  auto* view = new View;
  if (!view->Create(nullptr, "", WS_CHILD | (shown ? WS_VISIBLE : 0), client, frame, id)) {
    delete view;
    return nullptr;
  }
  view->Attach(doc);
  doc->AddView(view);
  return view;
}

}  // namespace

namespace {

// The commands OnDatabaseCommand carries out.
bool IsDatabaseCommand(UINT id) {
  // This list decides what reaches OnDatabaseCommand. A command handled there but absent here
  // would go to CDocument instead, so the two must be kept in step.
  switch (id) {
    case kCmdDatabaseCopy: case kCmdDatabasePaste: case kCmdDatabaseDelete: case kCmdDatabaseLoad:
    case kCmdDatabaseSubset: case kCmdDatabaseRefresh: case kCmdDatabaseReuse: case kCmdDatabaseForm:
    case kCmdMenuForm: case kCmdDatabaseGallery: case kCmdMenuGallery: case kCmdDatabaseTable: case kCmdMenuTable:
    case kCmdDatabaseFilter: case kCmdDatabaseFilterToggle: case kCmdRecordNumber: case kCmdRecordSlider:
    case kCmdRecordLast: case kCmdRecordFirst: case kCmdRecordPrevious: case kCmdRecordNext:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Answers three cases in turn: the state of the view mode menu items, the database commands, and
// the rest, which goes to CDocument. The answer of OnDatabaseCommand is final, so a FALSE from it
// is not followed by a try at the base class.
BOOL CDatabaseDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The menu's view modes are marked by the one shown.
  if (code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra &&
      (id == kCmdMenuForm || id == kCmdMenuGallery || id == kCmdMenuTable)) {
    auto* ui = static_cast<CCmdUI*>(extra);
    const ViewMode mode = id == kCmdMenuForm ? kFormView : id == kCmdMenuGallery ? kGalleryView : kTableView;
    ui->Enable(TRUE);
    // With the gallery shown, kCmdMenuGallery gets 1 and the other two get 0, so one item at most
    // is marked.
    ui->SetCheck(m_viewMode == mode ? 1 : 0);
    return TRUE;
  }
  if (code == CN_COMMAND && IsDatabaseCommand(id)) {
    // Asked only whether there is a handler (the bars keep such controls enabled).
    if (handlerInfo != nullptr) return TRUE;
    return OnDatabaseCommand(id);
  }
  return CDocument::OnCmdMsg(id, code, extra, handlerInfo);
}

// Gives null for kNoView and also for a mode whose view does not exist, so callers must test the
// result.
CView* CDatabaseDocument::ViewOf(ViewMode mode) const {
  switch (mode) {
    case kFormView: return m_formView;
    case kGalleryView: return m_galleryView;
    case kTableView: return m_listView;
    default: return nullptr;
  }
}

// Makes the three views and three bars, docks the bars and ends in the form mode. The bars stay in
// locals until everything has succeeded, so a failure leaves the bar members unset.
BOOL CDatabaseDocument::CreateViewsAndBars(CFrameWnd* frame) {
  if (frame == nullptr || frame->m_hWnd == nullptr) return FALSE;
  m_frame = frame;
  // Only the form view starts visible and with the pane id, which marks the window the frame
  // stretches over the space its bars leave. The other two wait hidden under id 0 until
  // SetViewMode hands them the pane id.
  m_formView = MakeView<CDataBaseFormView>(frame, this, TRUE, AFX_IDW_PANE_FIRST);
  m_galleryView = MakeView<CDataBaseGalleryView>(frame, this, FALSE, 0);
  m_listView = MakeView<CDataBaseListView>(frame, this, FALSE, 0);
  auto command = std::make_unique<CDatabaseDialogBar>();
  auto record = std::make_unique<CDatabaseRecordsetDialogBar>();
  auto status = std::make_unique<CDatabaseViewStatusBar>();
  if (!m_formView || !m_galleryView || !m_listView || !command->CreateBar(frame) || !record->CreateBar(frame) ||
      !status->CreateBar(frame)) {
    ReportMessage(kMsgCannotBuildToolbar);
    // The framework deletes the document of a frame that failed: the views must not.
    const BOOL autoDelete = m_bAutoDelete;
    // With the flag set, the end of the last view would delete this document inside DestroyViews,
    // and restoring the flag afterwards would write to freed memory.
    m_bAutoDelete = FALSE;
    DestroyViews(frame);
    m_bAutoDelete = autoDelete;
    return FALSE;
  }
  m_commandBar = std::move(command);
  m_recordBar = std::move(record);
  m_ownedStatusBar = std::move(status);
  m_statusBar = m_ownedStatusBar.get();
  m_recordBar->SetRecordCount(m_recordCount);
  frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
  // The frame lays its bars out in the order it has them: the status bar and
  // the record bar span the window, the command bar stands between them.
  for (CControlBar* bar : {static_cast<CControlBar*>(m_ownedStatusBar.get()), static_cast<CControlBar*>(m_recordBar.get()),
                           static_cast<CControlBar*>(m_commandBar.get())})
    frame->RemoveControlBar(bar);
  frame->DockControlBar(m_ownedStatusBar.get(), CBRS_ALIGN_BOTTOM);
  frame->DockControlBar(m_recordBar.get(), CBRS_ALIGN_TOP);
  frame->DockControlBar(m_commandBar.get(), CBRS_ALIGN_RIGHT);
  frame->RecalcLayout();
  // SetViewMode returns at once when the mode is unchanged. Starting from kNoView makes it take
  // its first-time path, which also sizes and places the window.
  m_viewMode = kNoView;
  SetViewMode(frame, kFormView);
  // Has to come after m_commandBar is set, as it does nothing without that bar.
  ApplyCommandStates();
  return TRUE;
}

// Takes views and bars out of the frame. It serves both a failed creation and the frame's own end,
// so each pointer may be null, and a second call finds no views left to destroy.
void CDatabaseDocument::DestroyViews(CFrameWnd* frame) {
  // The frame must not keep a pointer to a view that is about to go.
  if (frame) frame->SetActiveView(nullptr, FALSE);
  if (frame && frame == m_frame) {
    for (CControlBar* bar : {static_cast<CControlBar*>(m_commandBar.get()), static_cast<CControlBar*>(m_recordBar.get()),
                             static_cast<CControlBar*>(m_ownedStatusBar.get())})
      if (bar) frame->RemoveControlBar(bar);
    m_frame = nullptr;
  }
  // The pointers move to a local array and the members are cleared first, because the document may
  // vanish during the last loop while the array on the stack stays valid.
  CView* views[] = {m_galleryView, m_listView, m_formView};
  m_galleryView = nullptr, m_listView = nullptr, m_formView = nullptr;
  // The links are cut while all the views still exist, so the document no longer reaches a view
  // through its link once destruction begins.
  for (CView* view : views)
    if (auto* link = dynamic_cast<IDatabaseViewLink*>(view)) RemoveViewLink(link);
  // The last view may take the document with it: nothing of it is used after this loop.
  for (CView* view : views)
    if (view && view->m_hWnd && ::IsWindow(view->m_hWnd)) view->DestroyWindow();
}

// Swaps the view in the frame's pane. An unchanged mode gives TRUE with nothing done, not even the
// pending reload; a missing frame or view gives FALSE with the old mode kept.
BOOL CDatabaseDocument::SetViewMode(CFrameWnd* frame, ViewMode mode) {
  if (mode == m_viewMode) return TRUE;
  CView* next = ViewOf(mode);
  if (frame == nullptr || m_formView == nullptr || m_galleryView == nullptr || m_listView == nullptr || next == nullptr)
    return FALSE;
  CView* old = ViewOf(m_viewMode);
  const bool first = old == nullptr || m_viewMode == kNoView;
  // The place the new view takes, in the frame's client coordinates. On a switch it is the old
  // view's screen rectangle, converted one corner at a time; the first time it is the whole client
  // area.
  RECT place{};
  if (!first) {
    ::GetWindowRect(old->m_hWnd, &place);
    ::ScreenToClient(frame->m_hWnd, reinterpret_cast<POINT*>(&place.left));
    ::ScreenToClient(frame->m_hWnd, reinterpret_cast<POINT*>(&place.right));
    ::SetWindowLongPtrA(old->m_hWnd, GWLP_ID, 0);
  } else {
    ::GetClientRect(frame->m_hWnd, &place);
    // One window only may carry the pane id, or the frame's layout could stretch the wrong view.
    // Here it is taken from the views not chosen, as on a switch it is taken from the old one.
    for (CView* v : {static_cast<CView*>(m_formView), static_cast<CView*>(m_galleryView), static_cast<CView*>(m_listView)})
      if (v != next) ::SetWindowLongPtrA(v->m_hWnd, GWLP_ID, 0);
  }
  // Set before the activation, so code that asks for the mode while the view becomes active gets
  // the new one.
  m_viewMode = mode;
  frame->SetActiveView(next, FALSE);
  ::SetWindowLongPtrA(next->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
  ::MoveWindow(next->m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  ::ShowWindow(next->m_hWnd, SW_SHOW);
  if (m_recordBar) m_recordBar->SetFormLayout(mode == kFormView);
  if (m_commandBar) m_commandBar->PressViewButton(mode == kFormView ? 0 : mode == kTableView ? 1 : 2);
  ::SetFocus(next->m_hWnd);
  // The old view is hidden last, when the focus has already moved on, so the window being hidden
  // is not the focused one.
  if (old && old != next) ::ShowWindow(old->m_hWnd, SW_HIDE);
  if (first) {
    // The window fits the form exactly, growing or shrinking, before it is placed.
    frame->RecalcLayout();
    RECT pane{}, window{};
    ::GetWindowRect(next->m_hWnd, &pane);
    ::GetWindowRect(frame->m_hWnd, &window);
    // What the frame needs around its pane is kept and only the pane changes: a window 800 wide
    // with a pane of 780 and a form of 640 becomes 800 + 640 - 780 = 660 wide.
    const SIZE form = CDataBaseFormView::GetFormSize();
    ::MoveWindow(frame->m_hWnd, window.left, window.top,
                 window.right - window.left + form.cx - (pane.right - pane.left),
                 window.bottom - window.top + form.cy - (pane.bottom - pane.top), TRUE);
    // Comes after the sizing, since the place is worked out from a centre and the window's final
    // width and height.
    PlaceFirstWindow(frame);
  }
  frame->RecalcLayout();
  UpdateStatus(1);
  // Field edits are taken up by a reload at the next change of mode, and the flag is then cleared
  // so that later changes do not repeat it.
  if (m_fieldEdited) {
    Reload(-1);
    m_fieldEdited = FALSE;
  }
  return TRUE;
}

// Turns a stored centre into a window position. The first database window uses the centre saved
// while the user moved one; with other documents open, the centre of the window placed last is
// used, shifted so that the windows cascade.
void CDatabaseDocument::PlaceFirstWindow(CFrameWnd* frame) {
  int others = 0;
  if (CDocTemplate* docTemplate = GetDocTemplate())
    for (CDocument* doc : docTemplate->Documents())
      if (doc != this) ++others;
  const bool cascade = others > 0;
  const char* section = cascade ? kOpenedDatabaseSection : kFirstDatabaseSection;
  long x = GetProfileLong(section, "WindowCenterX", -30000, -100000, 100000);
  long y = GetProfileLong(section, "WindowCenterY", -30000, -100000, 100000);
  if (cascade) {
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // One caption height right and down leaves the title bar of the window before it in view.
    x += caption, y += caption;
  }
  RECT window{};
  ::GetWindowRect(frame->m_hWnd, &window);
  RECT desktop{};
  HWND parent = ::GetParent(frame->m_hWnd);
  ::GetClientRect(parent ? parent : ::GetDesktopWindow(), &desktop);
  if (x >= kNoPlace && y >= kNoPlace) {
    const long width = window.right - window.left, height = window.bottom - window.top;
    // A centre of 500 with a width of 400 gives left 300 and right 700.
    window.left = x - width / 2, window.top = y - height / 2;
    window.right = window.left + width, window.bottom = window.top + height;
    // Right and bottom are corrected before left and top, so a window larger than the desktop
    // keeps its top left corner visible. On a desktop 1000 wide, -100 to 1100 first becomes -200
    // to 1000 and then 0 to 1200.
    if (window.right > desktop.right) ::OffsetRect(&window, desktop.right - window.right, 0);
    if (window.bottom > desktop.bottom) ::OffsetRect(&window, 0, desktop.bottom - window.bottom);
    if (window.left < desktop.left) ::OffsetRect(&window, desktop.left - window.left, 0);
    if (window.top < desktop.top) ::OffsetRect(&window, 0, desktop.top - window.top);
    ::MoveWindow(frame->m_hWnd, window.left, window.top, width, height, TRUE);
  } else if (!parent) {
    // Never placed by the user: where it hides none of the program's other
    // windows (the framework's own place is the desktop's corner, under the
    // main program's panel).
    window = PlaceClearOfOtherWindows(frame->m_hWnd, window, desktop);
    ::MoveWindow(frame->m_hWnd, window.left, window.top, window.right - window.left, window.bottom - window.top, TRUE);
  }
  // Written whichever way the place was found, so that the next window can cascade from this one.
  WriteProfileLong(kOpenedDatabaseSection, "WindowCenterX", (window.left + window.right) / 2);
  WriteProfileLong(kOpenedDatabaseSection, "WindowCenterY", (window.top + window.bottom) / 2);
}

void CDatabaseDocument::ApplyCommandStates() {
  if (!m_commandBar) return;
  const CommandStates s = GetCommandStates();
  m_commandBar->SetButtonEnabled(kCmdDatabasePaste, s.paste);
  m_commandBar->SetButtonEnabled(kCmdDatabaseCopy, s.copy);
  m_commandBar->SetButtonEnabled(kCmdDatabaseRefresh, s.refresh);
  m_commandBar->SetButtonEnabled(kCmdDatabaseReuse, s.reuse);
  m_commandBar->SetButtonEnabled(kCmdDatabaseLoad, s.load);
  m_commandBar->SetButtonEnabled(kCmdDatabaseSubset, s.subset);
  m_commandBar->SetButtonEnabled(kCmdDatabaseFilter, s.filter);
  m_commandBar->SetButtonEnabled(kCmdDatabaseDelete, s.remove);
}

// The bar's own answer counts once there is one; before that, the remembered toggle is on only if
// it is both pressed and enabled.
BOOL CDatabaseDocument::IsFilterOn() const {
  if (m_commandBar) return m_commandBar->IsFilterOn();
  return m_filterPressed && m_filterEnabled;
}

void CDatabaseDocument::SetFilterToggle(BOOL pressed, BOOL enabled) {
  m_filterPressed = pressed, m_filterEnabled = enabled;
  if (m_commandBar) {
    m_commandBar->EnableFilterToggle(enabled);
    m_commandBar->PressFilterToggle(pressed);
  }
}

// Runs the dialog on the current conditions. SetFilterConditions is reached only after OK, so TRUE
// means that it accepted the new set; Cancel gives FALSE.
BOOL CDatabaseDocument::EditFilter() {
  CDatabaseFilterDialog dialog;
  if (!dialog.SetConditions(m_conditions)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  if (dialog.DoModal() != IDOK) return FALSE;
  return SetFilterConditions(dialog.GetConditions());
}

// Refreshes the gallery and the table only; the form view is not touched here.
void CDatabaseDocument::UpdateViews() {
  if (m_galleryView) m_galleryView->RefreshRecords();
  if (m_listView) m_listView->RefreshRecords();
}

// The host, when there is one, takes over the refresh; a document without one refreshes its own
// views.
void CDatabaseDocument::UpdateAllDatabaseViews() {
  if (m_host)
    m_host->UpdateAllDatabaseViews();
  else
    UpdateViews();
}

void CDatabaseDocument::MakeCurrentDatabaseDocument() {
  if (m_host) m_host->MakeCurrentDatabaseDocument(this);
}

HBITMAP CDatabaseDocument::GetCurrentThumbnail() {
  long id = GetCurrentRecordId();
  if (id == -1) return nullptr;
  BYTE* bmp = ReadThumbnail(m_databasePath, id);
  if (bmp == nullptr) return nullptr;
  DWORD size = 0;
  // The field starts at byte 2 and so is not aligned for a DWORD, hence the copy instead of a
  // cast.
  std::memcpy(&size, bmp + 2, sizeof size);  // the file header's size field
  HBITMAP bitmap = BitmapFromBmpFile(bmp, size);
  // The buffer from ReadThumbnail belongs to this method, which frees it once the bitmap has been
  // made.
  std::free(bmp);
  return bitmap;
}
