/*
 * Shows five regions of the overlay at a time and saves, loads and deletes region lists kept as
 * files. Check boxes, cells and type images all find their region as m_firstRow + row, so a change
 * of m_firstRow has to be followed by RefreshRowChecks and RepaintTable. Edits come in through
 * OnOverlayChanged; a choice in the list box goes through LoadSelectedRoiList, which puts the
 * stored regions into the overlay. m_modified links the two paths: an edit sets it, a saved or
 * loaded list clears it. The overlay may be null, in which case ElementCount gives 0.
 */
#include "dataserver/toolbars/measure/RoiTableDialogBar.h"

#include <algorithm>
#include <cstdlib>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/tools/NewRoiList.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/measure/RowTableScroll.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

using namespace bar_measures;

IMPLEMENT_DYNAMIC(CRoiTableDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CRoiTableDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdRoiAddList, OnAddCommand)
ON_COMMAND(kCmdRoiRemoveList, OnRemoveCommand)
ON_LBN_SELCHANGE(kRoiListBox, OnListSelection)
ON_COMMAND_RANGE(kRoiFirstRowCheck, kRoiFirstRowCheck + CRoiTableDialogBar::kRows - 1, OnRowCheckCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kAskSaveModified = 4072;

}  // namespace

CRoiTableDialogBar::~CRoiTableDialogBar() {
  std::free(m_scanBlock);
  m_listToolbar.DestroyWindow();
}

BOOL CRoiTableDialogBar::AddListButtons() {
  m_listToolbar.RemoveAllButtons();
  return AddToolButton(m_listToolbar, kCmdRoiAddList, "Add", 0, 0, 1132) &&
         AddToolButton(m_listToolbar, kCmdRoiRemoveList, "Remove", 0, 0, 1133);
}

BOOL CRoiTableDialogBar::AddToolButton(CKqvToolbarControl& toolbar, int id, const char* caption, int style, int state,
                                       int picture, bool pictureOnly) {
  // The module's picture; without it a region tool shows its shape and any
  // other button its caption.
  HBITMAP bitmap = picture ? ::LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(picture)) : nullptr;
  // The shape is looked up only when no picture was loaded, so the module's picture wins over the
  // drawn shape.
  const int shape = bitmap ? 0 : RoiToolImageOf(id);
  if (shape) bitmap = CreateRoiTypeBitmap(shape);
  if (toolbar.AddButtonFromHandle(id, bitmap, pictureOnly && bitmap ? nullptr : caption, style, state)) return TRUE;
  if (bitmap) ::DeleteObject(bitmap);
  return FALSE;
}

void CRoiTableDialogBar::LayoutToClient() {
  RECT client{};
  GetClientRect(&client);
  // Called for the rectangles it stores; the returned size is not needed.
  CalcLayout(client.right, client.bottom);
}

BOOL CRoiTableDialogBar::CreateRegionControls() {
  if (!m_listToolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  m_listToolbar.SetLayout(2, 1, TRUE);
  // Do not add LBS_SORT: EntryOfLine takes the line number as the catalogue index, so the lines
  // must keep the order in which they were added.
  if (!m_helper.CreateScrollBar(&m_scroll, kRoiScrollBar, SBS_VERT, 0) ||
      !m_helper.CreateListBox(&m_listBox, kRoiListBox, WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE))
    return FALSE;
  // The ids run from 2606 to 2610 without a gap. The message map takes them as a range and
  // OnRowCheckCommand subtracts the first, so id 2608 is row 2.
  for (int row = 0; row < kRows; ++row)
    if (!m_helper.CreateCheckBox(&m_rowChecks[row], kRoiFirstRowCheck + row, 0, 0, 0)) return FALSE;
  return TRUE;
}

void CRoiTableDialogBar::PlaceRegionControls() {
  m_listToolbar.MoveTo(m_listToolbarRect, TRUE);
  CDialogControlHelper::PlaceControl(&m_listBox, m_listRect, TRUE, TRUE);
  for (int row = 0; row < kRows; ++row)
    CDialogControlHelper::PlaceControl(&m_rowChecks[row], m_checkRects[row], FALSE, FALSE);
  CDialogControlHelper::PlaceControl(&m_scroll, m_scrollRect, FALSE, FALSE);
}

int CRoiTableDialogBar::ElementCount() const { return m_overlay ? m_overlay->GetElementCount() : 0; }

void CRoiTableDialogBar::SetOverlay(CVectorOverlay* overlay) {
  m_overlay = overlay;
  if (!m_hWnd) return;
  RefreshRowChecks();
  // Also needed for a null overlay: RefreshRowChecks then returns at once, while this call sees a
  // count of 0 and hides every row.
  UpdateRowControls();
}

void CRoiTableDialogBar::SetScanRoiList(BYTE* block, size_t size) {
  // The old block is freed before the new pointer is stored, so the caller must not pass the block
  // the bar already holds.
  std::free(m_scanBlock);
  m_scanBlock = block;
  m_scanBlockSize = block ? size : 0;
  if (m_hWnd) {
    RefreshRoiListBox();
    UpdateListButtons();
  }
}

void CRoiTableDialogBar::OnOverlayChanged() {
  if (!m_overlay) return;
  // Comes first because it may move m_firstRow, on which the check boxes and the cells depend.
  UpdateScrollBar();
  UpdateListButtons();
  RefreshRowChecks();
  RepaintTable();
  m_modified = TRUE;
}

int CRoiTableDialogBar::RefreshRoiListBox() {
  if (!m_listBox.m_hWnd || !CDialogControlHelper::ResetListBox(this, kRoiListBox)) return 0;
  // After a failed scan the catalogue is emptied, so that it holds no entries the list box does
  // not show.
  if (!m_catalogue.Scan(FALSE)) m_catalogue.Clear();
  if (m_scanBlock && !CDialogControlHelper::AddListBoxResourceString(this, kRoiListBox, kRoiListScanLine)) return 0;
  for (int i = 0; i < m_catalogue.GetCount(); ++i) {
    const char* description = m_catalogue.GetAt(i)->GetDescription();
    // An entry without a description still gets an empty line; leaving it out would shift every
    // later line against its catalogue index.
    if (!CDialogControlHelper::AddListBoxString(this, kRoiListBox, description ? description : "")) return 0;
  }
  CDialogControlHelper::SetListBoxSel(this, kRoiListBox, -1);
  return 1;
}

CRoiListFile* CRoiTableDialogBar::EntryOfLine(int line) const {
  if (line < 0) return nullptr;
  return m_catalogue.GetAt(m_scanBlock ? line - 1 : line);
}

void CRoiTableDialogBar::UpdateListButtons() {
  m_listToolbar.EnableButton(kCmdRoiAddList, ElementCount() > 0);
  const int line = m_listBox.m_hWnd ? CDialogControlHelper::GetListBoxSel(this, kRoiListBox) : -1;
  // Remove is off for the scan line and without a selection, as neither has a file to delete.
  m_listToolbar.EnableButton(kCmdRoiRemoveList, EntryOfLine(line) != nullptr);
}

void CRoiTableDialogBar::LoadSelectedRoiList() {
  if (!m_overlay) return;
  // The question is asked only when there are unsaved edits and at least one region to save;
  // Cancel or a failed save leaves the regions as they are.
  if (m_modified && m_overlay->GetElementCount() > 0) {
    CSafeString question;
    question.LoadString(kAskSaveModified);
    const int answer = ::MessageBoxA(m_hWnd, question, "ROIs", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES && !AddRoiList()) return;
  }
  const int line = CDialogControlHelper::GetListBoxSel(this, kRoiListBox);
  if (line < 0) return;
  if (m_scanBlock && line == 0) {
    // The block stays with the bar, so the scan line can be chosen again later.
    m_overlay->LoadFromBuffer(m_scanBlock, m_scanBlockSize, 1.0, 1.0);
  } else if (CRoiListFile* entry = EntryOfLine(line)) {
    BYTE* block = nullptr;
    size_t size = 0;
    if (entry->Read(&block, &size, FALSE)) m_overlay->LoadFromBuffer(block, size, 1.0, 1.0);
    // Runs after a failed Read too; the pointer starts as null, which free accepts.
    std::free(block);
  }
  UpdateScrollBar();
  UpdateListButtons();
  RefreshRowChecks();
  RepaintTable();
  m_helper.SendCommand(this, kRoiListBox, 0);
  // Cleared last: if the view answers the command with OnOverlayChanged, that call sets the flag,
  // and a list just loaded would count as edited.
  m_modified = FALSE;
}

BOOL CRoiTableDialogBar::AddRoiList() {
  if (!m_overlay) {
    if (ReportsAddWithoutOverlay()) ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  const NewRoiListResult result = SaveNewRoiList(m_overlay, this);
  if (result == NewRoiListResult::kFailed) return FALSE;
  // A cancelled name skips this block, so the regions stay marked as modified although the result
  // is TRUE.
  if (result == NewRoiListResult::kSaved) {
    m_modified = FALSE;
    RefreshRoiListBox();
    UpdateListButtons();
  }
  return TRUE;
}

void CRoiTableDialogBar::RemoveRoiList() {
  const CRoiListFile* entry = EntryOfLine(CDialogControlHelper::GetListBoxSel(this, kRoiListBox));
  // Ends here without a selection, for the scan line and for an entry without a file name, so an
  // empty path never reaches the delete.
  if (!entry || !entry->GetFileName() || !*entry->GetFileName()) return;
  CSafeString path;
  path.Assign(entry->GetFileName());
  // A list whose file stays is still listed after the refresh: the failure
  // shows itself without a box.
  DeleteRoiListFile(path, false);
  RefreshRoiListBox();
  UpdateListButtons();
}

void CRoiTableDialogBar::RefreshRowChecks() {
  if (!m_hWnd || !m_overlay) return;
  const int count = m_overlay->GetElementCount();
  // Boxes past the last region are left untouched; UpdateRowControls hides them.
  for (int row = 0; row < kRows && m_firstRow + row < count; ++row) {
    const int index = m_firstRow + row;
    m_rowChecks[row].SetCheck(m_overlay->IsElementEnabled(index) ? BST_CHECKED : BST_UNCHECKED);
    CSafeString text, present;
    text.Format("%ld", static_cast<long>(index + 1));
    CDialogControlHelper::GetControlText(this, kRoiFirstRowCheck + row, present);
    // The number is set only when it differs, which spares the boxes a needless redraw.
    if (present.Compare(text) != 0) m_rowChecks[row].SetWindowText(text);
  }
}

void CRoiTableDialogBar::UpdateRowControls() {
  if (!m_hWnd) return;
  const int count = ElementCount();
  m_helper.BeginControlLayout();
  // Comparing the count with the row alone is enough because UpdateScrollBar keeps m_firstRow at 0
  // for up to five regions and at most at count - 5 for more, so all five rows are then filled.
  for (int row = 0; row < kRows; ++row) m_helper.EnableAndShowControl(this, kRoiFirstRowCheck + row, count > row);
  m_helper.EnableAndShowControl(this, kRoiScrollBar, count > kRows);
  UpdateExtraRowControls();
  m_helper.EndControlLayout();
}

void CRoiTableDialogBar::UpdateScrollBar() {
  if (!m_overlay) return;
  const int count = m_overlay->GetElementCount();
  int first = m_firstRow;
  const int current = m_overlay->GetCurrentElementIndex();
  if (current >= 0) {
    // Scrolls just far enough to show the current region: with first 0 and current 8 the first row
    // becomes 4, showing 4 to 8; with first 4 and current 2 it becomes 2. A negative index means
    // no current region and leaves the position alone.
    if (first + kRows - 1 < current) first = current - (kRows - 1);
    if (current < first) first = current;
  }
  if (count <= kRows) first = 0;
  // The lower bound is applied last, since count - kRows is negative for a short list: 3 regions
  // give -2, which becomes 0.
  first = std::max(0, std::min(first, count - kRows));
  if (first != m_firstRow) {
    m_firstRow = first;
    RefreshRowChecks();
    RepaintTable();
  }
  if (!m_hWnd) return;
  UpdateRowControls();
  SetRowTableScroll(m_scroll, count, kRows, m_firstRow);
}

void CRoiTableDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  // Messages of any other scroll bar, or of none, go to the base class.
  if (!control || control->m_hWnd != m_scroll.m_hWnd) {
    CDialogBarWithPipes::OnVScroll(code, position, control);
    return;
  }
  if (!ScrollRowTable(m_scroll, code, position, m_firstRow)) return;
  RefreshRowChecks();
  RepaintTable();
}

void CRoiTableDialogBar::OnRowCheck(int row) {
  if (!m_overlay) return;
  const int index = m_firstRow + row;
  if (row >= 0 && row < kRows && index < m_overlay->GetElementCount())
    m_overlay->SetElementEnabled(index, m_rowChecks[row].GetCheck() == BST_CHECKED);
  // Posted after the overlay has been changed, so the view finds the new state when it handles the
  // commands.
  Post(kCmdRoiShownChanged);
  Post(kCmdRoiShownChangedAfter);
}

std::string CRoiTableDialogBar::CellText(int row, int column) const {
  const int index = m_firstRow + row;
  // Only columns 0 to 3 have a value here; a subclass whose ValueColumns is larger has to override
  // CellText for the others.
  if (row < 0 || row >= kRows || column < 0 || column > 3 || index >= ElementCount()) return " ";
  double values[4] = {};
  if (!m_overlay->GetElementCenterSize(index, &values[0], &values[1], &values[2], &values[3])) return " ";
  CSafeString text;
  // Rounded to whole numbers: 12.6 is shown as 13.
  text.Format("%.0lf", values[column]);
  return static_cast<const char*>(text);
}

int CRoiTableDialogBar::RowTypeImage(int row) const {
  const int index = m_firstRow + row;
  if (row < 0 || row >= kRows || index >= ElementCount()) return 0;
  CSafeString name;
  return m_overlay->GetElementKindName(index, name) ? RoiTypeImageOf(name, ShowsCrossHairType()) : 0;
}

void CRoiTableDialogBar::PaintRows(HDC dc) {
  const int columns = ValueColumns();
  // Rows without a region are drawn as well: RepaintTable erases nothing first, so a skipped row
  // would keep its old content on the screen.
  for (int row = 0; row < kRows; ++row) {
    DrawRoiTypeImage(dc, m_typeRects[row], RowTypeImage(row));
    for (int c = 0; c < columns; ++c) DrawCell(this, dc, CellText(row, c).c_str(), m_valueRects[row][c]);
  }
}

void CRoiTableDialogBar::RepaintTable() {
  if (!m_hWnd) return;
  // The stored rectangles may stem from measuring with another size, so they are computed again
  // before anything is drawn.
  LayoutToClient();
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  PaintTable(dc);
  ::ReleaseDC(m_hWnd, dc);
}

void CRoiTableDialogBar::ApplyRegionColor(COLORREF color) {
  if (!m_overlay) return;
  if (color == kAutoRoiColor) {
    const int count = m_overlay->GetElementCount();
    // Sets the colour for the next region, then the loop colours the present ones: with 3 regions
    // they get the colours of index 0 to 2 and the next one that of index 3.
    m_overlay->SetColor(static_cast<int>(GetAutoRoiColor(count)), FALSE);
    for (int i = 0; i < count; ++i) m_overlay->SetElementColor(i, static_cast<int>(GetAutoRoiColor(i)));
  } else {
    m_overlay->SetColor(static_cast<int>(color), TRUE);
  }
}

void CRoiTableDialogBar::PrepareNewRegionColor(COLORREF color) {
  if (!m_overlay) return;
  if (color == kAutoRoiColor) {
    const int count = m_overlay->GetElementCount();
    m_overlay->CancelDrawing();
    // The count is the index the new region will have, so a later ApplyRegionColor with Auto gives
    // it the same colour again.
    m_overlay->SetColor(static_cast<int>(GetAutoRoiColor(count)), FALSE);
  } else {
    m_overlay->SetColor(static_cast<int>(color), FALSE);
  }
}

void CRoiTableDialogBar::EnableTableButtons(CKqvToolbarControl& table, BOOL enable) {
  // Copy and Save need all three: the caller's consent, Show Table pressed and a table that is
  // available.
  const BOOL copy = enable && table.IsButtonDown(kCmdRoiShowTable) && m_tableAvailable;
  table.EnableButton(kCmdRoiCopyTable, copy);
  table.EnableButton(kCmdRoiSaveTable, copy);
}
