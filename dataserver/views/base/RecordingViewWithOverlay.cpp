/*
 * Lets the user draw, measure and cut or paste regions on top of a recording's image, in a single
 * picture or a grid of cells. Mouse messages pass through the base view first, then go to the
 * display's editor, bound to the cell where the gesture began. Edits end in OnOverlayEdited, or in
 * RedrawOverlay for tool A, which repaint the dirty cells. Pixel operations run through
 * RunRegionOperation and share the manager's clipboard and undo store. Binding a cell changes the
 * display's position, so code that depends on it stays between BeginUpdate and EndUpdate.
 */
#include "dataserver/views/base/RecordingViewWithOverlay.h"

#include <algorithm>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/views/base/RegionPaste.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

// Gives the class MFC run-time type information, so that IsKindOf and DYNAMIC_DOWNCAST recognise
// it.
IMPLEMENT_DYNAMIC(CRecordingViewWithOverlay, CRecordingViewMultipleImage)

namespace {

struct DrawingButton {
  UINT command;
  int kind;
};

// The overlay bar's drawing-mode buttons and the element kinds they draw,
// in the order the down button is looked for (the last match wins).
constexpr DrawingButton kDrawingButtons[] = {
    {2439, 1}, {2415, 2},  {2435, 3},  {2414, 4},  {2434, 5},  {2413, 6},  {2433, 7},
    {2419, 8}, {2411, 9},  {2437, 10}, {2422, 11}, {2438, 14}, {2436, 16},
};

}  // namespace

// The kinds in the table start at 1, so 0 is free to mean that the command draws nothing: 2415
// gives 2, an unlisted command 0. WindowProc relies on this to tell drawing commands from the
// rest.
int CRecordingViewWithOverlay::DrawingKindOfCommand(UINT command) {
  for (const DrawingButton& button : kDrawingButtons)
    if (button.command == command) return button.kind;
  return 0;
}

// ---- editing ----

BOOL CRecordingViewWithOverlay::EnableOverlayEditing(int kind) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  // Remembered even when there is no display or store yet, so ResetControlBars can tell later that
  // a drawing kind was chosen.
  m_drawingKind = kind;
  if (!display || !store) return FALSE;
  display->SetDrawingMode(store, kind);
  // Kind 0 ends drawing: the frame of a floating paste goes too, and OnOverlayEdited brings bar,
  // capture and image up to date.
  if (kind == 0) {
    display->SetPasteFrame(nullptr, 1.0);
    OnOverlayEdited();
  }
  return TRUE;
}

void CRecordingViewWithOverlay::OnDrawingModeButton() {
  // Enters the drawing mode first. ResetControlBars leaves the drawing kind alone for this mode,
  // so the kind chosen below isn't preceded by a switch-off.
  ResetControlBars(kDrawingMouseMode);
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!bar) return;
  // With no drawing button down the kind stays 0 and the call below ends drawing.
  int kind = 0;
  for (const DrawingButton& button : kDrawingButtons)
    if (bar->m_tools.IsButtonDown(static_cast<int>(button.command))) kind = button.kind;
  EnableOverlayEditing(kind);
  if (display && store) display->SetMultiDraw(store, bar->IsMultiDrawDown());
  OnOverlayEdited();
}

// TRUE means that something was deleted; a missing display or store, or a failed deletion, gives
// FALSE without a repaint.
BOOL CRecordingViewWithOverlay::DeleteElements() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store || !display->DeleteSelectedOrAll(store)) return FALSE;
  OnOverlayEdited();
  return TRUE;
}

// The base class goes first because RouteToolEditing reads the current mouse mode, which has to be
// the new one by then.
void CRecordingViewWithOverlay::ResetControlBars(int mouseMode) {
  CRecordingViewMultipleImage::ResetControlBars(mouseMode);
  RouteToolEditing();
  // Leaving for a mode other than drawing or profile ends drawing. The test of m_drawingKind saves
  // the refresh when nothing was being drawn; EnableOverlayEditing clears it before it calls on,
  // so a nested reset doesn't repeat this.
  if (mouseMode != kDrawingMouseMode && mouseMode != kProfileMouseMode && m_drawingKind) EnableOverlayEditing(0);
}

// A tool's overlay takes edits when its mouse mode is active and it is attached. The answer
// depends on both, so this runs after a mode change, after attaching an overlay and before a mouse
// message is handled.
void CRecordingViewWithOverlay::RouteToolEditing() {
  CImageDisplay* display = GetBoundDisplay();
  if (!display) return;
  const int mode = GetMouseMode();
  display->SetToolA(mode == kToolAMouseMode && display->GetToolAOverlay());
  display->SetToolB(mode == kToolBMouseMode && display->GetToolBOverlay());
}

// ---- cells ----

BOOL CRecordingViewWithOverlay::GetContentExtent(SIZE* out) const {
  return HasGrid() ? CRecordingViewMultipleImage::GetContentExtent(out) : CRecordingView::GetContentExtent(out);
}

int CRecordingViewWithOverlay::MapPointToImageCell(POINT* out, POINT pt) const {
  // Without a grid the multiple-image class is passed over and the zoom view maps the point for
  // its one image.
  return HasGrid() ? CRecordingViewMultipleImage::MapPointToImageCell(out, pt)
                   : CRecordingViewWithZoom::MapPointToImageCell(out, pt);
}

// A single image counts as one cell, or none while it has no size, so the loops over cells need no
// case of their own for it.
int CRecordingViewWithOverlay::GetOverlayCellCount() const {
  if (HasGrid()) return static_cast<int>(GetCellRects().size());
  SIZE size{};
  return GetImageSize(&size) ? 1 : 0;
}

BOOL CRecordingViewWithOverlay::GetCellSource(RECT* source) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  // An empty extent counts as failure, so callers don't get a source rectangle without width or
  // height.
  return display && store && engine &&
         engine->GetImageExtent(source, &display->Parameters(), store, IDisplayRenderingEngine::kSourceExtent, 0.0,
                                TRUE) &&
         source->right > source->left && source->bottom > source->top;
}

// Gives the place of a cell in the window and the part of the image it shows. In a grid this is
// more than a query: the display is moved to the cell, because GetCellSource reads the extent from
// the display's current parameters.
BOOL CRecordingViewWithOverlay::GetOverlayCell(int index, RECT* cell, RECT* source) {
  if (index < 0 || !cell || !source) return FALSE;
  if (HasGrid()) {
    const std::vector<RECT>& cells = GetCellRects();
    if (static_cast<size_t>(index) >= cells.size()) return FALSE;
    // The stored positions are put back before the cell is selected, so the selection starts from
    // the view's own position and not from the cell visited before.
    ApplyStoredPositions();
    if (!SelectImageCell(index) || !GetCellSource(source)) return FALSE;
    *cell = cells[static_cast<size_t>(index)];
  } else {
    SIZE size{};
    if (index != 0 || !CalcImageRect(cell) || !GetImageSize(&size)) return FALSE;
    *source = RECT{0, 0, size.cx, size.cy};
  }
  // Magnified, the whole image lies larger around the magnifier centre, as it is painted.
  if (CImageDisplay* display = GetBoundDisplay()) *cell = display->ZoomPlacement(*cell);
  return TRUE;
}

// Returns the cell under the point, or -1. A single image needs two tests: magnified, its cell is
// larger than the area it is shown in, so the point must lie in the shown area as well as in the
// cell.
int CRecordingViewWithOverlay::OverlayCellAt(POINT pt) {
  if (HasGrid()) return CalcImageLayout() ? CellAt(pt) : -1;
  RECT shown{}, cell{}, source{};
  if (!CalcImageRect(&shown) || !::PtInRect(&shown, pt)) return -1;
  return GetOverlayCell(0, &cell, &source) && ::PtInRect(&cell, pt) ? 0 : -1;
}

// Moves the display to a cell and gives the editor that cell's frame, in which it then reads mouse
// points and draws. The index is unsigned, so a negative cell number cast by a caller becomes very
// large and fails the range test.
BOOL CRecordingViewWithOverlay::BindOverlayToCell(unsigned index) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  const int count = GetOverlayCellCount();
  RECT cell{}, source{};
  if (!display || !store || count <= 0 || index >= static_cast<unsigned>(count)) return FALSE;
  // Position and frame belong together; the bracket keeps them from being separated by a repaint.
  BeginUpdate();
  const BOOL bound =
      GetOverlayCell(static_cast<int>(index), &cell, &source) && display->SetOverlayFrame(store, cell, source);
  EndUpdate();
  return bound;
}

void CRecordingViewWithOverlay::UpdateCapture() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!m_hWnd) return;
  // The editor decides whether it needs the mouse, for example while a stroke is being dragged.
  // Capture is released below when this window holds it, so another window's capture isn't taken
  // away.
  if (display && store && display->WantsCapture(store)) ::SetCapture(m_hWnd);
  else if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Asks the editor cell by cell what has changed and repaints just that. It returns FALSE as soon
// as a cell can't be bound. With no cells the loop is skipped and the result is TRUE.
BOOL CRecordingViewWithOverlay::RepaintDirtyCells() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return FALSE;
  const int count = GetOverlayCellCount();
  // The upper bound is kept at 0 or more because std::clamp requires it not to lie below the lower
  // one; with count 0 it would be -1.
  const int current = std::clamp(m_overlayCell, 0, std::max(0, count - 1));
  // While a gesture drags in a grid only its cell is repainted; the other
  // cells take what changed in it (relative to the cell) once it ends.
  const bool dragging = HasGrid() && count > 1 && display->WantsCapture(store);
  // Takes the cell, its dirty area in window coordinates and whether there is one. For a single
  // image the area is used as it stands.
  auto repaint = [&](int i, RECT dirty, BOOL changed) {
    if (HasGrid()) {
      // A cell of a grid repaints within itself (with its strip and separator).
      const RECT frame = GetCellFrame(static_cast<size_t>(i));
      // The area collected during the drag is relative to the cell frame. A stroke from x 210 to
      // 230 in a cell starting at 200 is kept as 10 to 30 and repainted at 410 to 430 in a cell
      // starting at 400.
      RECT gesture = m_gestureDirty;
      if (!dragging && i != current && !::IsRectEmpty(&gesture)) {
        ::OffsetRect(&gesture, frame.left, frame.top);
        // When the cell has no change of its own, its rectangle holds nothing to join, so the
        // collected area replaces it.
        changed = changed ? ::UnionRect(&dirty, &dirty, &gesture) : (dirty = gesture, TRUE);
      }
      changed = changed && ::IntersectRect(&dirty, &dirty, &frame);
      // Later moves add to the area, so that after the drag the other cells also repaint the
      // places the stroke passed through and left.
      if (changed && dragging) {
        RECT relative = dirty;
        ::OffsetRect(&relative, -frame.left, -frame.top);
        ::UnionRect(&m_gestureDirty, &m_gestureDirty, &relative);
      }
    }
    if (changed && m_hWnd) {
      // The image is drawn again under the changed area, so no stroke stays behind.
      display->InvalidateAllBitmaps(display);
      ::InvalidateRect(m_hWnd, &dirty, FALSE);
      ::UpdateWindow(m_hWnd);
    }
  };
  // During a drag the loop makes one turn, for the current cell; otherwise it visits the cells
  // from 0 to count - 1.
  for (int i = dragging ? current : 0; i < (dragging ? current + 1 : count); ++i) {
    BeginUpdate();
    const BOOL bound = BindOverlayToCell(static_cast<unsigned>(i));
    RECT dirty{};
    // The last argument is true at the final cell of this pass: the one visited while dragging,
    // else count - 1.
    const BOOL changed = bound && display->GetDirtyRect(store, &dirty, dragging || i == count - 1);
    // The bracket is closed before repaint runs, because UpdateWindow paints at once and the
    // painter moves the display between cells.
    EndUpdate();
    if (!bound) return FALSE;
    repaint(i, dirty, changed);
  }
  // The other cells have taken the collected area by now. A failed binding returns earlier and
  // keeps it for the next pass.
  if (!dragging) m_gestureDirty = RECT{};
  // The editor goes on in the cell of the gesture.
  if (count > 1) BindOverlayToCell(static_cast<unsigned>(current));
  return TRUE;
}

// The common end of an edit: it follows the editor's requests, matches the bar to the editor, lets
// a floating paste follow its frame, repaints and marks the document as modified. TRUE means the
// overlay was modified.
BOOL CRecordingViewWithOverlay::OnOverlayEdited() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return FALSE;
  UpdateCapture();
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  // The line tools of mode 4 answer the switch to selection with their own bar.
  if (GetMouseMode() != kProfileMouseMode && display->TakeSelectRequest(store)) {
    // OnDrawingModeButton comes back into this method, so a nested pass has already refreshed the
    // bar and the image when this one goes on.
    if (bar && bar->m_tools.PressButton(kSelectionMode, TRUE)) OnDrawingModeButton();
    else m_drawingKind = DrawingKindOfCommand(kSelectionMode);  // the editor is in selection mode already
  }
  if (display->TakeTextRequest(store) && bar) {
    // Posted, not sent: the bar handles the command after the current message, when the switch of
    // the drawing mode below is done.
    if (bar->m_hWnd)
      ::PostMessage(bar->m_hWnd, WM_COMMAND, kTextMode, reinterpret_cast<LPARAM>(m_hWnd));
    OnDrawingModeButton();
  }
  if (bar) {
    const int width = display->GetLineWidth(store);
    // A width of -1 means the editor has none to show; the bar then keeps its own.
    if (width != -1) bar->SetLineWidth(width);
    bar->SetMeasureDown(display->GetMeasureMode(store));
    LOGFONTA font{};
    if (display->GetLabelFont(store, &font)) bar->SetTextFont(font);
  }
  UpdateRegionButtons();
  // The paste is moved before the repaint, so its pixels and its frame appear in the same pass.
  ReapplyPaste();
  // After a failed repaint the editor isn't asked for its modified state, and the document stays
  // unmarked in this call.
  if (!RepaintDirtyCells()) return FALSE;
  if (!display->TakeModified(store)) return FALSE;
  if (CRecordingDocument* document = GetRecordingDocument()) document->SetModifiedFlag(TRUE);
  return TRUE;
}

// The counterpart of OnOverlayEdited for tool A. It reports a changed region to the region editor
// but leaves the document's modified flag and the overlay bar alone. The result lets the button-up
// handling see whether that report was made.
BOOL CRecordingViewWithOverlay::RedrawOverlay() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return FALSE;
  UpdateCapture();
  const BOOL changed = display->TakeModified(store);
  if (changed && GetMouseMode() == kToolAMouseMode) NotifyRegionEdited();
  RepaintDirtyCells();
  return changed;
}

// Repaints without asking whether the overlay was modified, so a pending change is left for the
// next edit to pick up.
void CRecordingViewWithOverlay::RedrawOverlayCells() {
  UpdateCapture();
  RepaintDirtyCells();
}

void CRecordingViewWithOverlay::OnRefreshOverlay() {
  RefreshFrameTitle();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return;
  CChannelLookupTables* tables = nullptr;
  if (store->GetLookupTables(&tables) && tables) {
    BYTE rgb[3][256] = {};
    bool all = true;
    // Stops at the first table that can't be read. The palette is set with three complete tables
    // or not at all, so colors of two states don't mix.
    for (int c = 0; c < 3 && all; ++c) all = tables->GetTable8(c, rgb[c], 0) != FALSE;
    if (all) display->SetPaletteTables(store, rgb[0], rgb[1], rgb[2]);
    // Gives back the use obtained from GetLookupTables, whether or not the tables could be read.
    tables->DropUse();
  }
  BeginUpdate();
  display->InvalidateAllBitmaps(display);
  EndUpdate();
  if (m_hWnd) Invalidate(FALSE);
}

void CRecordingViewWithOverlay::OnInitialUpdate() {
  CRecordingViewMultipleImage::OnInitialUpdate();
  UpdateRegionButtons();
  OnRefreshOverlay();
}

// ---- the region tools ----

BOOL CRecordingViewWithOverlay::OnToolBRepaint() {
  // The cells are repainted at once; the whole window is then invalidated with its background, so
  // marks drawn outside the dirty areas are renewed too.
  RedrawOverlayCells();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

// Answers TRUE even without a display or store, so a selection made before an image is bound
// doesn't count as an error for the marker tool.
BOOL CRecordingViewWithOverlay::OnToolBSelectElement(int index) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return TRUE;
  // Routing comes first because GetEditedOverlay depends on which tool takes edits at the moment.
  RouteToolEditing();
  if (DisplayOverlayRef o = display->GetEditedOverlay(store, FALSE)) o->SelectElement(index);
  // The marks are drawn anew with the image, their selection with them.
  BeginUpdate();
  display->InvalidateAllBitmaps(display);
  EndUpdate();
  // The editor is put back on the current cell before the capture and dirty areas are asked for.
  BindOverlayToCell(static_cast<unsigned>(m_overlayCell));
  RedrawOverlayCells();
  return TRUE;
}

BOOL CRecordingViewWithOverlay::OnToolBLoadOverlay(IDisplayOverlay* overlay) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return TRUE;
  // The marks are copied into the image's overlay, unlike in OnToolBAttachMarkers, where the
  // tool's overlay itself is attached.
  display->CopyOverlayFrom(store, overlay);
  RouteToolEditing();
  return TRUE;
}

BOOL CRecordingViewWithOverlay::OnToolAAttachRegion(IDisplayOverlay* region) {
  CImageDisplay* display = GetBoundDisplay();
  if (!display) return TRUE;
  // Slot 0 belongs to tool A and slot 1 to tool B. Routing follows directly, since a tool without
  // an overlay must not take edits; this also covers a null region.
  display->AttachToolOverlay(0, region);
  RouteToolEditing();
  // The region is drawn in the scan frame; an image whose frame was fitted
  // to the scan regions begins at their bounding corner.
  COleRecording* recording = nullptr;
  // Without a region the store is left null, which skips the offset below and with it the use of
  // the null pointer.
  CImageDataStore* store = region ? QueryRecording() : nullptr;
  if (store && store->GetRecording(&recording) && recording) {
    region->SetViewOffset(static_cast<int>(recording->GetRoiFrameLeft()), static_cast<int>(recording->GetRoiFrameTop()));
    // Balances the reference that GetRecording returned.
    recording->Release();
  }
  OnRefreshOverlay();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

BOOL CRecordingViewWithOverlay::OnToolBAttachMarkers(IDisplayOverlay* markers) {
  CImageDisplay* display = GetBoundDisplay();
  if (!display) return TRUE;
  display->AttachToolOverlay(1, markers);
  RouteToolEditing();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

BOOL CRecordingViewWithOverlay::OnClipboardReset() {
  if (CImageDisplay* display = GetBoundDisplay()) display->SetPasteFrame(nullptr, 1.0);
  OnOverlayEdited();
  return TRUE;
}

// The undo store is emptied along with the paste frame, so a paste made before the refresh can no
// longer be moved or undone afterwards.
void CRecordingViewWithOverlay::OnDisplayRefreshed() {
  OnClipboardReset();
  if (CRecordingViewManager* manager = GetViewManager()) manager->RegionUndoStore().Clear();
}

// ---- region pixels ----

template <class Operation>
BOOL CRecordingViewWithOverlay::RunRegionOperation(Operation operation) {
  // The common frame for copy, cut, paste, undo and moving a paste. The operation returns TRUE
  // when it changed pixels; just then are the bitmaps invalidated, the document marked and the
  // window repainted. The region buttons are updated either way, as a plain copy fills the
  // clipboard.
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!manager || !display || !store) return FALSE;
  BeginUpdate();
  // The pixels are those of the current cell's plane and time point, moved
  // in its section without the layout code of a gallery cell (0x10 .. 0x90).
  const DWORD word = DisplayMode().GetModeWord();
  if (HasGrid() && BindOverlayToCell(static_cast<unsigned>(m_overlayCell))) {
    const DWORD cell = DisplayMode().GetModeWord(), layout = cell & 0x7F0;
    // Clears the layout code and keeps the other bits: 0x1030 has the code 0x30 and becomes
    // 0x1000. A code of 0xA0 lies above the range and stays.
    if (layout >= 0x10 && layout <= 0x90) DisplayMode().SetModeWord(cell & ~static_cast<DWORD>(0x7F0));
  }
  CRegionPaste paste(display->Parameters(), *store, manager->RegionClipboard(), manager->RegionUndoStore());
  const BOOL changed = operation(paste, *display, *store);
  if (HasGrid()) DisplayMode().SetModeWord(word);
  if (changed) display->InvalidateAllBitmaps(display);
  EndUpdate();
  if (changed) {
    if (CRecordingDocument* document = GetRecordingDocument()) document->SetModifiedFlag(TRUE);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  UpdateRegionButtons();
  return changed;
}

// The factor by which rows are stretched against columns. In sections the rows are planes, so a z
// size of 1.0 and an x size of 0.25 give 4. Other images, and an x size of zero or less, give 1.0.
double CRecordingViewWithOverlay::PasteAspect() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = const_cast<CRecordingViewWithOverlay*>(this)->QueryRecording();
  if (!document || !store || !(document->IsZScan() || document->IsKind9()) || store->GetVoxelSizeX() <= 0)
    return 1.0;
  return store->GetVoxelSizeZ() / store->GetVoxelSizeX();
}

BOOL CRecordingViewWithOverlay::IsOverlayButtonDown() const {
  auto* select = GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  return select && select->IsOverlayDown();
}

// The result of the copy is kept apart from the operation's own result: a plain copy changes no
// pixels and must not mark the document as modified, yet the caller should hear that it worked.
BOOL CRecordingViewWithOverlay::CopyRegion(BOOL cut) {
  BOOL copied = FALSE;
  const BOOL changed = RunRegionOperation([&](CRegionPaste& paste, CImageDisplay& display, CImageDataStore& store) {
    RegionMask mask;
    if (!display.MakeRoiMask(&mask.bits, &mask.rect, &store, display.GetRegionElement(), FALSE)) return FALSE;
    // The mask is moved into the clipboard code and can't be used after this call.
    copied = paste.Copy(std::move(mask), cut);
    return (copied && cut) ? TRUE : FALSE;
  });
  // A copy commits a floating paste: its frame goes.
  if (copied)
    if (CImageDisplay* display = GetBoundDisplay()) display->SetPasteFrame(nullptr, 1.0);
  return copied || changed;
}

BOOL CRecordingViewWithOverlay::PasteRegion() {
  RECT target{};
  // Worked out before the operation starts, because PasteOrigin may choose another current cell,
  // and the operation binds to that cell.
  const POINT origin = PasteOrigin();
  const BOOL pasted = RunRegionOperation([&](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) {
    if (!paste.Paste(origin.x, origin.y)) return FALSE;
    // The undo store knows where the pixels really went, so the frame is placed by its rectangle
    // and not by the wanted origin.
    target = GetViewManager()->RegionUndoStore().GetRect();
    return TRUE;
  });
  if (!pasted) return FALSE;
  // The frame has to be set before OnOverlayEdited, which reads it again through ReapplyPaste.
  if (CImageDisplay* display = GetBoundDisplay()) display->SetPasteFrame(&target, PasteAspect());
  OnOverlayEdited();
  return TRUE;
}

// Finds the image pixel at the top left of what the user sees, so that a paste lands in view. In a
// grid it may also change m_overlayCell to the cell it found. Without a layout or a visible cell
// it returns 0, 0.
POINT CRecordingViewWithOverlay::PasteOrigin() {
  RECT area{};
  GetImageArea(&area);
  POINT origin{};
  if (!HasGrid()) {
    // The first image pixel in view: the part scrolled out is skipped.
    MapPointToImageCell(&origin, POINT{area.left, area.top});
    // An image smaller than the window, or centred in it, can give negative coordinates here; they
    // become 0.
    return POINT{std::max<LONG>(0, origin.x), std::max<LONG>(0, origin.y)};
  }
  // The current cell when it is seen, else the first one seen; the part of
  // it scrolled out of view is skipped in proportion.
  if (!CalcImageLayout()) return origin;
  const std::vector<RECT>& cells = GetCellRects();
  RECT seen{};
  int cell = -1;
  if (m_overlayCell >= 0 && static_cast<size_t>(m_overlayCell) < cells.size() &&
      ::IntersectRect(&seen, &cells[static_cast<size_t>(m_overlayCell)], &area))
    cell = m_overlayCell;
  // Runs just when the current cell is out of view, and stops at the first cell that overlaps the
  // area, leaving the overlap in seen.
  for (size_t i = 0; cell < 0 && i < cells.size(); ++i)
    if (::IntersectRect(&seen, &cells[i], &area)) cell = static_cast<int>(i);
  RECT placed{}, source{};
  if (cell < 0 || !GetOverlayCell(cell, &placed, &source)) return origin;
  m_overlayCell = cell;
  const RECT& c = cells[static_cast<size_t>(cell)];
  const LONG w = c.right - c.left, h = c.bottom - c.top;
  // Window pixels are scaled to image pixels: with a cell 200 wide, 50 of them scrolled out and a
  // source 512 wide, the paste starts at 50 * 512 / 200 = 128. The product is formed in 64 bits,
  // so large images don't overflow it.
  if (w > 0) origin.x = static_cast<LONG>(static_cast<long long>(seen.left - c.left) * (source.right - source.left) / w);
  if (h > 0) origin.y = static_cast<LONG>(static_cast<long long>(seen.top - c.top) * (source.bottom - source.top) / h);
  return origin;
}

BOOL CRecordingViewWithOverlay::UndoPaste() {
  const BOOL undone =
      RunRegionOperation([](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) { return paste.Undo(); });
  // The frame goes after a successful undo, as there is no floating paste left for it to surround.
  if (undone)
    if (CImageDisplay* display = GetBoundDisplay()) display->SetPasteFrame(nullptr, 1.0);
  return undone;
}

// Moves a floating paste to where the user has dragged its frame. It needs a paste in the undo
// store and the overlay bar's button down. OnOverlayEdited calls it after each edit, and the
// position setters when the view leaves the place of the paste.
BOOL CRecordingViewWithOverlay::ReapplyPaste() {
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = GetBoundDisplay();
  if (!manager || !display || !manager->RegionUndoStore().HasPaste() || !IsOverlayButtonDown()) return FALSE;
  // What a cut cleared stays where it was until it is undone.
  if (!manager->RegionUndoStore().GetMask().Empty()) return FALSE;
  const double aspect = PasteAspect();
  RECT frame{};
  // The editor has no paste frame any more, so the pixels stay where they are and the paste stops
  // following.
  if (!display->GetPasteFrame(&frame, aspect)) {
    display->SetPasteFrame(nullptr, 1.0);
    return FALSE;
  }
  const BOOL moved = RunRegionOperation([&](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) {
    return paste.Follow(frame.left, frame.top);
  });
  // The frame shows where the paste is (where it stayed after a failure).
  const RECT at = manager->RegionUndoStore().GetRect();
  // If the frame was dragged to 40, 30 but the paste stayed at 20, 10, the frame goes back to 20,
  // 10.
  if (at.left != frame.left || at.top != frame.top) display->SetPasteFrame(&at, aspect);
  return moved;
}

// A missing or open region returns FALSE quietly; a closed region that covers no pixels is
// reported to the user. Otherwise the document builds the new stack from the mask.
BOOL CRecordingViewWithOverlay::ExtractRegionSubStack() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  CRecordingDocument* document = GetRecordingDocument();
  CRecordingViewManager* manager = GetViewManager();
  if (!display || !store || !document || !manager || !display->HasClosedRegion(store)) return FALSE;
  RegionMask mask;
  if (!display->MakeRoiMask(&mask.bits, &mask.rect, store, display->GetRegionElement(), FALSE) || mask.Empty()) {
    ReportUserInputError(kMsgNoExtractionMask);
    return FALSE;
  }
  return document->CreateRegionSubStack(mask);
}

// Compares one coordinate of the paste with the view's new one. A paste taken at plane 3 gives
// true for plane 5 and false for plane 3, which spares an operation when the position hasn't
// really changed.
BOOL CRecordingViewWithOverlay::PasteTakenElsewhere(int which, int value) {
  CRecordingViewManager* manager = GetViewManager();
  const CRegionUndoStore* undo = manager ? &manager->RegionUndoStore() : nullptr;
  return undo && undo->HasPaste() && undo->GetPosition(which) != value;
}

void CRecordingViewWithOverlay::SetSamplePosition(int x) {
  // The position is set first, because ReapplyPaste works on the pixels the display currently
  // points at. The next three setters keep the same order.
  DisplayPosition().SetSectionX(x);
  if (PasteTakenElsewhere(CRegionUndoStore::kX, x)) ReapplyPaste();
}

void CRecordingViewWithOverlay::SetLinePosition(int y) {
  DisplayPosition().SetSectionY(y);
  if (PasteTakenElsewhere(CRegionUndoStore::kY, y)) ReapplyPaste();
}

void CRecordingViewWithOverlay::SetPlanePosition(int z) {
  DisplayPosition().SetSectionZ(z);
  if (PasteTakenElsewhere(CRegionUndoStore::kPlane, z)) ReapplyPaste();
}

void CRecordingViewWithOverlay::SetTimePosition(int t) {
  DisplayPosition().SetTimeIndex(t);
  if (PasteTakenElsewhere(CRegionUndoStore::kTime, t)) ReapplyPaste();
}

// The paste isn't compared with this position, so changing it doesn't apply the paste again.
void CRecordingViewWithOverlay::SetLambdaPosition(int c) { DisplayPosition().SetPlane(c); }

void CRecordingViewWithOverlay::ResetOverlayEditing() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return;
  // Drawing ends first, then the pixel size is renewed and the bar is filled from the editor's
  // values, so that both show the same settings.
  EnableOverlayEditing(0);
  double across = 0, down = 0;
  GetMeasurePixelSize(&across, &down);
  display->SetPixelSize(store, across, down);
  if (auto* bar = GetBar<COverlayDialogBar>(kBarOverlay)) {
    bar->SetOverlayColor(static_cast<COLORREF>(display->GetColor(store)));
    const int width = display->GetLineWidth(store);
    if (width != -1) bar->SetLineWidth(width);
    bar->SetMeasureDown(display->GetMeasureMode(store));
    LOGFONTA font{};
    if (display->GetLabelFont(store, &font)) bar->SetTextFont(font);
  }
}

// Both pointers must be valid; without a store the sizes are 0.
void CRecordingViewWithOverlay::GetMeasurePixelSize(double* across, double* down) {
  CImageDataStore* store = QueryRecording();
  *across = store ? store->GetVoxelSizeX() : 0;
  *down = store ? store->GetVoxelSizeY() : 0;
}

void CRecordingViewWithOverlay::UpdateRegionButtons() {
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  // Bar and manager are required, but a missing display or store just turns off the buttons that
  // need a region.
  if (!bar || !manager) return;
  const BOOL closed = display && store && display->HasClosedRegion(store);
  bar->EnableCopyRoi(closed);
  bar->EnableCutRoi(closed);
  bar->EnableExtractRegion(display && store && display->CanExtractSubStack(store));
  bar->EnablePasteRoi(manager->RegionClipboard().HasContent());
  // Undo stays enabled whatever the store holds; UndoPaste returns FALSE when nothing was undone.
  bar->EnableUndoPaste(TRUE);
}

// ---- commands and mouse ----

BOOL CRecordingViewWithOverlay::OnBarCommand(UINT command) {
  if (command != kOverlayToolbar) return CRecordingViewMultipleImage::OnBarCommand(command);
  // The user options say whether the bar may be used at all.
  if (!Options().IsOverlayBarWanted()) return TRUE;
  // The base shows or hides the overlay bar with the button.
  const BOOL handled = CRecordingViewMultipleImage::OnBarCommand(command);
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  if (!bar) return handled;
  if (IsOverlayButtonDown()) {
    bool drawingDown = false;
    for (const DrawingButton& button : kDrawingButtons)
      drawingDown = drawingDown || bar->m_tools.IsButtonDown(static_cast<int>(button.command));
    // Showing the bar again takes up the drawing tool whose button is still down, provided no
    // other mouse mode is active.
    if (GetMouseMode() == 0 && drawingDown) OnDrawingModeButton();
  } else if (GetMouseMode() == kDrawingMouseMode) {
    // Hiding the bar ends the drawing mode. The reset switches drawing off just when a kind was
    // set; the call after it also drops the paste frame when the kind was already 0.
    ResetControlBars(0);
    EnableOverlayEditing(0);
  }
  UpdateRegionButtons();
  return TRUE;
}

void CRecordingViewWithOverlay::OnOverlayCommand(UINT command) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  if (!display || !store) return;
  switch (command) {
    case kDeleteElements:
      // Deleting, like setting color or line width, belongs to the drawing mode, so that mode is
      // entered before the editor is changed.
      ResetControlBars(kDrawingMouseMode);
      display->DeleteSelectedOrAll(store);
      OnOverlayEdited();
      return;
    case kColor:
      if (!bar) return;
      ResetControlBars(kDrawingMouseMode);
      display->SetColor(store, static_cast<int>(bar->GetOverlayColor()), FALSE);
      OnOverlayEdited();
      return;
    case kHideOverlay:
      if (!bar) return;
      display->SetVisible(store, bar->IsOverlayShown());
      // Hiding or showing repaints all of the image.
      if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      OnOverlayEdited();
      return;
    case kMeasure:
      if (!bar) return;
      {
        double across = 0, down = 0;
        GetMeasurePixelSize(&across, &down);
        // The pixel size is passed on before measuring is switched, so the lengths shown are based
        // on the store's current voxel size.
        display->SetPixelSize(store, across, down);
      }
      display->SetMeasureMode(store, bar->IsMeasureDown());
      if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      OnOverlayEdited();
      return;
    case kTextMode: {
      OnDrawingModeButton();
      ResetControlBars(kDrawingMouseMode);
      // Starts out zeroed, so the bar gets an empty text when the editor has none to give.
      char text[1024] = {};
      display->GetCurrentElementText(store, text, sizeof text);
      if (bar) bar->SetText(text);
      return;
    }
    default:
      if (command >= kLineWidth1 && command <= kLineWidth6) {
        if (!bar) return;
        ResetControlBars(kDrawingMouseMode);
        // The width is read from the bar; the command number just tells that one of the width
        // buttons was used.
        display->SetLineWidth(store, bar->GetLineWidth(), FALSE);
        OnOverlayEdited();
      }
      return;
  }
}

// A region edit of tool A is reported to its editor and doesn't mark the document; edits in the
// other modes go the full way through OnOverlayEdited.
void CRecordingViewWithOverlay::RefreshAfterMouse() {
  const int mode = GetMouseMode();
  if (mode == kToolAMouseMode) RedrawOverlay();
  else OnOverlayEdited();
}

// Returns FALSE when there is nothing to edit or the mode isn't an overlay mode. A handled message
// gives TRUE even if its cell couldn't be bound.
BOOL CRecordingViewWithOverlay::OnOverlayMouse(UINT message, WPARAM wParam, POINT pt) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store || !IsOverlayMouseMode(GetMouseMode())) return FALSE;
  RouteToolEditing();
  // The editor is called in the frame of the cell it was bound to, which no
  // painter may change in between.
  auto inCell = [&](int cell, auto call) {
    BeginUpdate();
    const BOOL bound = BindOverlayToCell(static_cast<unsigned>(cell));
    if (bound) call();
    EndUpdate();
    return bound;
  };
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int cell = OverlayCellAt(pt);
      // A press beside the cells still reaches the editor, without a cell frame, and leaves the
      // current cell as it was.
      if (cell < 0) {
        display->OnClickOutsideCells(store);
        RefreshAfterMouse();
        return TRUE;
      }
      // The cell of the press is kept. Moves and the release go to it even when the pointer has
      // left it, so a stroke isn't split between two cells.
      m_overlayCell = cell;
      if (inCell(cell, [&] { display->OnLButtonDown(store, pt.x, pt.y); })) RefreshAfterMouse();
      return TRUE;
    }
    case WM_RBUTTONDOWN:
      if (inCell(m_overlayCell, [&] { display->OnRButtonDown(store, pt.x, pt.y); })) RefreshAfterMouse();
      return TRUE;
    case WM_LBUTTONDBLCLK: {
      const int cell = OverlayCellAt(pt);
      if (cell < 0) return TRUE;
      m_overlayCell = cell;
      if (inCell(cell, [&] { display->OnLButtonDblClk(store, pt.x, pt.y); })) RefreshAfterMouse();
      return TRUE;
    }
    case WM_LBUTTONUP:
      if (inCell(m_overlayCell, [&] { display->OnLButtonUp(store, pt.x, pt.y); })) {
        // Tool A hears of the finished edit even when nothing changed.
        if (GetMouseMode() == kToolAMouseMode) {
          // RedrawOverlay has already sent the notice when something changed, so this call covers
          // the other case and the region editor hears once per release.
          if (!RedrawOverlay()) NotifyRegionEdited();
          // The end of the edit is told after the change itself, so the region editor has the
          // final shape when it hears that the edit is over.
          NotifyRegionEditEnded();
        } else {
          OnOverlayEdited();
        }
      }
      return TRUE;
    case WM_MOUSEMOVE:
      if (inCell(m_overlayCell, [&] {
            if (wParam & MK_LBUTTON) display->OnEditorDrag(store, pt.x, pt.y);
            else display->OnMouseHover(store, pt.x, pt.y);
          }))
        RefreshAfterMouse();
      return TRUE;
    default: return FALSE;
  }
}

LRESULT CRecordingViewWithOverlay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // With the mouse captured, points left of or above the window are negative. The cast to SHORT
  // keeps the sign: 0xFFF6 becomes -10, not 65526.
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      // The zoom view (and the multiple-image mouse handling) first.
      const LRESULT result = CRecordingViewMultipleImage::WindowProc(message, wParam, lParam);
      // Its result isn't used; the window answers with what the base class returned.
      OnOverlayMouse(message, wParam, pt);
      return result;
    }
    case WM_KEYDOWN:
      if (wParam != VK_DELETE) break;
      if (CImageDisplay* display = GetBoundDisplay()) {
        IDisplayOverlay* region = display->GetToolAOverlay();
        // The Delete key goes to tool A's region first, whatever the mouse mode; the image's own
        // elements are deleted when that region is missing or empty.
        if (region && region->GetElementCount() > 0) {
          region->RemoveElement(-1);
          RedrawOverlay();
          return 0;
        }
      }
      OnOverlayCommand(kDeleteElements);
      return 0;
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      if (command == kTextOrFont) {
        CImageDisplay* display = GetBoundDisplay();
        CImageDataStore* store = QueryRecording();
        auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
        if (!display || !store) return 0;
        // An edit box reports typing with EN_CHANGE and the text goes to the current element;
        // without a bar or a text it is set empty. Other notifications under this command set the
        // label font.
        if (HIWORD(wParam) == EN_CHANGE) {
          CSafeString text;
          display->SetCurrentElementText(store, bar && bar->GetText(text) ? static_cast<const char*>(text) : "");
        } else if (bar) {
          display->SetLabelFont(store, bar->GetTextFont());
        }
        OnOverlayEdited();
        return 0;
      }
      // A nonzero high word marks a control notification or an accelerator key; those go to the
      // base class.
      if (HIWORD(wParam) != 0) break;
      // Drawing commands are sorted out before the switch, so a command in the button table isn't
      // seen by the cases below.
      if (const int kind = DrawingKindOfCommand(command)) {
        // A drawing command from elsewhere than the bar presses its button
        // there first; without the bar's buttons the command's kind is taken.
        auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
        if (bar && bar->m_tools.PressButton(static_cast<int>(command), TRUE)) {
          OnDrawingModeButton();
        } else {
          // The mode is entered before the kind is set, in the same order as in
          // OnDrawingModeButton.
          ResetControlBars(kDrawingMouseMode);
          EnableOverlayEditing(kind);
        }
        return 0;
      }
      switch (command) {
        // The button's state is read from the bar in OnDrawingModeButton, along with the drawing
        // kind.
        case kMultiDraw: OnDrawingModeButton(); return 0;
        case kCopyRegion: CopyRegion(FALSE); return 0;
        case kCutRegion: CopyRegion(TRUE); return 0;
        case kPasteRegion: PasteRegion(); return 0;
        case kUndoPaste: UndoPaste(); return 0;
        case kExtractSubStack: ExtractRegionSubStack(); return 0;
        case kRefreshOverlay: OnRefreshOverlay(); return 0;
        case kDeleteElements:
        case kColor:
        case kHideOverlay:
        case kMeasure:
        case kTextMode: OnOverlayCommand(command); return 0;
        default:
          if (command >= kLineWidth1 && command <= kLineWidth6) {
            OnOverlayCommand(command);
            return 0;
          }
          break;
      }
      break;
    }
    default: break;
  }
  // Whatever wasn't answered above ends here, including keys other than Delete and unknown
  // commands. Mouse messages have returned earlier, so the base class doesn't see them twice.
  return CRecordingViewMultipleImage::WindowProc(message, wParam, lParam);
}
