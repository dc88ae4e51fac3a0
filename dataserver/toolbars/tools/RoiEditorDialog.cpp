/*
 * Edits the regions of a recording's overlay in a table, with drawing tools, colour, line width
 * and saved lists beside it. The overlay holds the regions; m_values is only a copy of the visible
 * rows, filled by RefreshTable and written back by ApplyTypedValue. Table row r shows element
 * m_topRow + r, and UpdateScrollRange keeps m_topRow in range, so it runs before the table is
 * refilled when elements may have come or gone. Clicks and popup choices arrive in OnCmdMsg,
 * changes made elsewhere through OnOverlayChanged and the view notifications. The overlay can be
 * null at any time.
 */
#include "dataserver/toolbars/tools/RoiEditorDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/toolbars/tools/NewRoiList.h"
#include "dataserver/toolbars/tools/RoiColorPopup.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/toolbars/tools/RoiEditorTemplate.h"
#include "platform/base/FileApi.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"

using namespace roi_editor;

namespace {

constexpr DWORD kMsgCannotInitialize = 0x12000D81u;     // "Unable to initialize the dialog box."
constexpr UINT kTitleBleach = 4070, kTitleScan = 4071, kAskSaveModified = 4072;
constexpr int kLastSlice = 9998;  // a new element's range ends here (shown as 9999)

// Only the tools that can stay selected; delete acts once and is left out. These are the buttons
// redrawn when the tool changes.
constexpr int kTools[] = {kToolSelect, kToolRectangle, kToolBezier, kToolEllipse, kToolCircle, kToolPolyline};
// The order matches the columns of m_values: 0 to 3 are centre and size, 4 and 5 the slice range.
constexpr int kColumns[6] = {kCenterX, kCenterY, kWidth, kHeight, kStartZ, kEndZ};

int DrawingModeOf(int tool) {
  switch (tool) {
    case kToolSelect: return kOverlaySelect;
    case kToolRectangle: return kOverlayRectangle;
    case kToolBezier: return kOverlayClosedBezier;
    case kToolEllipse: return kOverlayEllipse;
    case kToolCircle: return kOverlayCircle;
    case kToolPolyline: return kOverlayClosedPolyLine;
    default: return -1;
  }
}

// The row and column of a table edit field, false for other ids.
bool TableField(int id, int* row, int* column) {
  for (int c = 0; c < 6; ++c)
    if (id >= kColumns[c] && id < kColumns[c] + kRows) {
      *row = id - kColumns[c];
      *column = c;
      return true;
    }
  return false;
}

// A one-based slice shown for a zero-based index (the open end shows 9999).
double ShownSlice(int index) { return static_cast<double>(std::clamp(index, 0, kLastSlice) + 1); }

}  // namespace

BOOL CRoiPopupButton::Subclass(CRoiEditorDialog* editor, int id) {
  m_editor = editor;
  return SubclassDlgItem(static_cast<UINT>(id), editor);
}

void CRoiPopupButton::Unsubclass() {
  if (!m_hWnd) return;
  // The window gets its own procedure back before Detach; otherwise it would go on sending
  // messages to an object that no longer knows it. Without a window nothing happens, so a second
  // call does no harm.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  Detach();
}

LRESULT CRoiPopupButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    // A quick second press arrives as a double click and must open the popup too. The base is not
    // called, so the button does not start its own press tracking.
    case WM_LBUTTONDBLCLK:
      if (m_editor) {
        m_editor->OnPopupButtonPressed(GetDlgCtrlID());
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (::GetCapture() == m_hWnd) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // With the mouse captured, positions left of or above the button are negative; the cast to
        // short keeps x = -1 from being read as 65535.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!::PtInRect(&client, at)) {
          ::ReleaseCapture();
          Invalidate(FALSE);
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        Invalidate(FALSE);
        return 0;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CRoiEditorDialog::CRoiEditorDialog() : CExtendedDialog(kTemplate, nullptr) {
  EnsureTemplate();
  // -1 stands for the automatic colour, which is why the accepted range begins below black.
  m_color = static_cast<COLORREF>(GetProfileLong(kSection, "Color", -1, -1, 0xFFFFFF));
  m_lineWidth = static_cast<int>(GetProfileLong(kSection, "LineWidth", 3, 1, 6));
  m_fitFrame = GetProfileLong(kSection, "ReducedMemory", 0, 0, 1) ? TRUE : FALSE;
  m_limitedZ = GetProfileLong(kSection, "Z-Range", 0, 0, 1) ? TRUE : FALSE;
}

CRoiEditorDialog::~CRoiEditorDialog() {
  // Destroyed here while the object is still a CRoiEditorDialog: WM_DESTROY must reach its
  // WindowProc, which saves the position, detaches the overlay and releases the two buttons. In a
  // base destructor that override would no longer run.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Looked up anew at each call instead of being kept in a member, so it follows the owner's present
// recording. The result is null without an owner or a recording.
CVectorOverlay* CRoiEditorDialog::GetOverlay() const {
  COleRecording* recording = m_owner ? m_owner->GetScanRecording() : nullptr;
  if (!recording) return nullptr;
  return m_bleach ? recording->GetBleachRoiOverlay(static_cast<int>(m_bleachIndex)) : recording->GetRoiOverlay();
}

BOOL CRoiEditorDialog::Show(IRoiEditorOwner* owner, BOOL bleach, LONG bleachIndex) {
  // bleach is reduced to TRUE or FALSE first, as another nonzero value such as -1 would look like
  // a change against the stored flag.
  const bool changed = (bleach ? TRUE : FALSE) != m_bleach || bleachIndex != m_bleachIndex;
  m_owner = owner;
  m_bleach = bleach ? TRUE : FALSE;
  m_bleachIndex = bleachIndex;
  m_linkB = owner ? owner->GetOverlayEditPipe() : nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    if (changed) {
      AttachOverlay(reinterpret_cast<LinkWord>(GetOverlay()));
      CRoiEditorDialog::OnOverlayChanged();
      ApplyLineWidth(m_lineWidth);
      SetTitle();
    }
    return ::BringWindowToTop(m_hWnd);
  }
  m_helper.Reset(kTemplate);
  // The template has no WS_VISIBLE: the window shows once it is made.
  if (!CreateModeless()) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CRoiEditorDialog::OnInitDialog() {
  // Put back at the end, so that setting up the window does not count as an edit of the regions.
  const BOOL modified = m_modified;
  CExtendedDialog::OnInitDialog();
  // -1 differs from every element count, so the first UpdateScrollRange is sure to lay out the
  // controls.
  m_lastCount = -1;
  m_topRow = 0;
  bool ok = m_colorButton.Subclass(this, kColorButton) && m_widthButton.Subclass(this, kLineWidthButton);
  // Tool buttons of equal width edge to edge; the colour and width buttons follow.
  RECT first{}, r{};
  int sum = 0;
  ok = ok && GetControlRect(kToolSelect, &first);
  for (int id : {kToolSelect, kToolRectangle, kToolBezier, kToolEllipse, kToolCircle, kToolPolyline, kToolDelete})
    if (ok && GetControlRect(id, &r)) sum += r.right - r.left;
  const int width = (sum - 6) / 7;
  int x = first.left;
  for (int id : {kToolSelect, kToolRectangle, kToolBezier, kToolEllipse, kToolCircle, kToolPolyline, kToolDelete}) {
    ok = ok && MoveControl(id, RECT{x, first.top, x + width, first.bottom});
    x += width;
  }
  for (int id : {kColorButton, kLineWidthButton}) {
    if (ok && GetControlRect(id, &r)) {
      ok = MoveControl(id, RECT{x, r.top, x + (r.right - r.left), r.bottom}) != FALSE;
      x += r.right - r.left;
    }
  }
  SetCheck(kFitFrame, m_fitFrame ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kLimitedZ, m_limitedZ ? BST_CHECKED : BST_UNCHECKED);
  FillListBox();
  RestoreWindowPosition(kPositionSection);
  RECT centre{}, end{};
  ok = ok && GetControlRect(kCenterX, &centre) && GetControlRect(kEndZ, &end);
  // Holds the first table row, from the left edge of the first column to the right edge of the
  // last. UpdateLayout divides this width among the columns shown and steps down by m_fieldHeight
  // for each row, so both are measured before it moves the fields.
  m_rowArea = RECT{centre.left, centre.top, end.right, centre.bottom};
  m_fieldHeight = centre.bottom - centre.top;
  for (int row = 0; ok && row < kRows; ++row) {
    double* v = m_values[row];
    // The bindings keep the addresses of the m_values cells, and RefreshBinding later names only
    // the control id; the array therefore must not move while the window lives.
    ok = AddDoubleControl(&v[0], kCenterX + row, 0, 0, 0.01, 1, -99999, 99999, 1, 10) &&
         AddDoubleControl(&v[1], kCenterY + row, 0, 0, 0.01, 1, -99999, 99999, 1, 10) &&
         AddDoubleControl(&v[2], kWidth + row, 0, 0, 0.01, 1, 0, 99999, 1, 10) &&
         AddDoubleControl(&v[3], kHeight + row, 0, 0, 0.01, 1, 0, 99999, 1, 10) &&
         AddDoubleControl(&v[4], kStartZ + row, 0, 0, 1, 1, 1, 9999, 1, 10) &&
         AddDoubleControl(&v[5], kEndZ + row, 0, 0, 1, 1, 1, 9999, 1, 10);
  }
  if (!ok) {
    ReportMessage(kMsgCannotInitialize);
    EndDialog(-1);
    return TRUE;
  }
  UpdateScrollRange();
  UpdateButtons();
  RefreshTable();
  UpdateLayout();
  ApplyColor();
  ApplyLineWidth(m_lineWidth);
  AttachOverlay(reinterpret_cast<LinkWord>(GetOverlay()));
  SetTitle();
  m_modified = modified;
  return TRUE;
}

void CRoiEditorDialog::SetTitle() {
  CSafeString title;
  title.LoadString(m_bleach ? kTitleBleach : kTitleScan);
  ::SetWindowTextA(m_hWnd, title);
  // Frame fitting and the limited slice range belong to the scan regions, so bleach mode hides
  // both options.
  for (int id : {kFitFrame, kLimitedZ}) EnableAndShowControl(id, IsScanMode());
  UpdateLayout();
}

// Chooses the first visible row: the current element is scrolled into view, then the value is
// limited so that no rows stay blank when there are enough elements. With kRows + 2 elements the
// largest first row is 2.
void CRoiEditorDialog::UpdateScrollRange() {
  CVectorOverlay* overlay = GetOverlay();
  const int c = overlay ? overlay->GetCurrentElementIndex() : -1;
  const int n = overlay ? overlay->GetElementCount() : 0;
  int t = m_topRow;
  if (c >= 0) {
    if (t + kRows - 1 < c) t = c - (kRows - 1);
    if (c < t) t = c;
  }
  if (n < kRows + 1) t = 0;
  if (n < t + kRows) t = n - kRows;
  if (t < 0) t = 0;
  // Windows limits a scroll position to the maximum less the page plus one: (n - 1) - kRows + 1 =
  // n - kRows, the same limit as for t above.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(n - 1, 0), kRows, t, 0};
  if (HWND bar = ::GetDlgItem(m_hWnd, kScrollBar)) ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
  if (t != m_topRow) {
    m_topRow = t;
    RefreshTable();
  }
  // Once both the old and the new count exceed kRows, every row and the scroll bar are already
  // shown, so no new layout is needed.
  const bool relayout = n != m_lastCount && (n < kRows + 1 || m_lastCount < kRows + 1);
  m_lastCount = n;
  if (relayout) UpdateLayout();
}

// Fills the visible rows from the overlay. Rows past the last element keep their old contents;
// UpdateLayout hides them.
void CRoiEditorDialog::RefreshTable() {
  CVectorOverlay* overlay = GetOverlay();
  const int n = overlay ? overlay->GetElementCount() : 0;
  for (int i = m_topRow; i < n && i < m_topRow + kRows; ++i) {
    const int row = i - m_topRow;
    SetCheck(kRowCheck + row, overlay->IsElementEnabled(i) ? BST_CHECKED : BST_UNCHECKED);
    CSafeString number, shown;
    number.Format("%ld", static_cast<long>(i + 1));
    if (!GetControlText(kRowCheck + row, shown) || shown.Compare(number) != 0) SetControlText(kRowCheck + row, number);
    CSafeString name;
    overlay->GetElementKindName(i, name);
    if (!GetControlText(kRowType + row, shown) || shown.Compare(name) != 0) SetControlText(kRowType + row, name);
    double* v = m_values[row];
    if (overlay->GetElementCenterSize(i, &v[0], &v[1], &v[2], &v[3]))
      for (int c = 0; c < 4; ++c) RefreshBinding(kColumns[c] + row);
    v[4] = ShownSlice(overlay->GetElementRangeFirst(i));
    v[5] = ShownSlice(overlay->GetElementRangeLast(i));
    RefreshBinding(kStartZ + row);
    RefreshBinding(kEndZ + row);
  }
}

void CRoiEditorDialog::UpdateLayout() {
  CVectorOverlay* overlay = GetOverlay();
  const int n = overlay ? overlay->GetElementCount() : 0;
  const bool z = LimitedZ();
  const int columns = z ? 6 : 4;
  const int left = m_rowArea.left, width = m_rowArea.right - m_rowArea.left;
  auto columnRect = [&](int k, int top, int bottom) {
    // Both edges come from the same formula, so neighbouring columns meet without gaps in spite of
    // integer division: a width of 100 in 6 columns gives the edges 0, 16, 33, 50, 66, 83 and 100.
    return RECT{left + k * width / columns, top, left + (k + 1) * width / columns, bottom};
  };
  BeginControlLayout();
  for (int row = 0; row < kRows; ++row) {
    const bool shown = n > row;
    ShowControl(kRowCheck + row, shown);
    ShowControl(kRowType + row, shown);
    const int top = m_rowArea.top + row * m_fieldHeight;
    for (int c = 0; c < 6; ++c) {
      const bool visible = shown && (c < 4 || z);
      ShowControl(kColumns[c] + row, visible);
      if (c < columns && m_fieldHeight > 0) MoveControl(kColumns[c] + row, columnRect(c, top, top + m_fieldHeight));
    }
  }
  RECT h{};
  const int headers[] = {kHeaderCenterX, kHeaderCenterY, kHeaderSizeX, kHeaderSizeY, kHeaderStartZ, kHeaderEndZ};
  for (int c = 0; c < 6; ++c) {
    ShowControl(headers[c], n > 0 && (c < 4 || z));
    if (c < columns && GetControlRect(headers[c], &h)) MoveControl(headers[c], columnRect(c, h.top, h.bottom));
  }
  if (GetControlRect(kHeaderCenter, &h))
    MoveControl(kHeaderCenter, RECT{columnRect(0, 0, 0).left, h.top, columnRect(1, 0, 0).right, h.bottom});
  if (GetControlRect(kHeaderSize, &h))
    MoveControl(kHeaderSize, RECT{columnRect(2, 0, 0).left, h.top, columnRect(3, 0, 0).right, h.bottom});
  for (int id : {kHeaderType, kHeaderCenter, kHeaderSize}) ShowControl(id, n > 0);
  ShowControl(kScrollBar, n > kRows);
  for (int id : {kSetStartZ, kSetEndZ}) ShowControl(id, z && IsScanMode());
  EndControlLayout();
  UpdateButtons();
  Invalidate(FALSE);
}

void CRoiEditorDialog::UpdateButtons() {
  // Uses the count stored by UpdateScrollRange, so that has to run first after elements were added
  // or removed.
  EnableControl(kAddToLists, m_lastCount > 0);
  EnableControl(kRemove, m_selectedList >= 0);
  CVectorOverlay* overlay = GetOverlay();
  int slice = 0;
  const bool canSet = overlay && overlay->GetCurrentElementIndex() >= 0 && GetCurrentSlice(reinterpret_cast<LinkWord>(&slice));
  for (int id : {kSetStartZ, kSetEndZ}) EnableControl(id, canSet);
}

// Writes a typed table value to the overlay. m_values must hold the new number already, which is
// why OnCmdMsg calls the base class first. m_applying keeps a field event raised during the
// refreshes below from being applied as a second edit.
void CRoiEditorDialog::ApplyTypedValue(int editId) {
  CVectorOverlay* overlay = GetOverlay();
  int row = 0, column = 0;
  if (!overlay || m_applying || !TableField(editId, &row, &column)) return;
  const int index = m_topRow + row;
  if (index >= overlay->GetElementCount()) return;
  m_applying = true;
  double* v = m_values[row];
  if (column < 4) {
    if (overlay->IsElementCircle(index)) {
      // A circle has one diameter, so the size just typed is copied to the other field.
      if (column == 2) v[3] = v[2];
      if (column == 3) v[2] = v[3];
    }
    overlay->SetElementCenterSize(index, v[0], v[1], v[2], v[3]);
  } else {
    // The start never lies beyond the end: the other end follows the typed one.
    int first = static_cast<int>(v[4]) - 1, last = static_cast<int>(v[5]) - 1;
    // Start 12 typed against end 5 gives first = 11 and last = 4, so last becomes 11 and the row
    // shows 12 to 12. An end of 3 typed against start 8 gives 3 to 3.
    if (first > last) (column == 4 ? last : first) = column == 4 ? first : last;
    overlay->SetElementRange(index, first, last);
  }
  m_modified = TRUE;
  RefreshTable();
  RefreshOverlay();
  m_applying = false;
}

void CRoiEditorDialog::OnRowCheck(int row) {
  CVectorOverlay* overlay = GetOverlay();
  m_selectedList = -1;
  SetListBoxSel(kListBox, -1);
  m_modified = TRUE;
  if (overlay) overlay->SetElementEnabled(m_topRow + row, GetCheck(kRowCheck + row) == BST_CHECKED);
  EnterOverlayMode();
  RefreshOverlay();
  UpdateButtons();
}

void CRoiEditorDialog::SetNextElementColor() {
  CVectorOverlay* overlay = GetOverlay();
  if (!overlay) return;
  // The element count is the index the next element will get: with six elements present the
  // automatic colour is GetAutoRoiColor(6). FALSE leaves the existing elements as they are;
  // ApplyColor passes TRUE to recolour them.
  overlay->SetColor(static_cast<int>(m_color == kAutoRoiColor ? GetAutoRoiColor(overlay->GetElementCount()) : m_color),
                    FALSE);
}

void CRoiEditorDialog::OnTool(int id) {
  CVectorOverlay* overlay = GetOverlay();
  if (!overlay) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  // Stored before the redraw, because DrawOwnerButton draws the current tool as pressed.
  m_currentTool = id;
  for (int tool : kTools) RedrawControl(tool, FALSE);
  overlay->SetDrawingMode(DrawingModeOf(id), id == kToolSelect ? FALSE : TRUE);
  if (id != kToolSelect) SetNextElementColor();
  EnterOverlayMode();
  RefreshOverlay();
}

void CRoiEditorDialog::OnDelete() {
  CVectorOverlay* overlay = GetOverlay();
  if (!overlay) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  for (int tool : kTools) RedrawControl(tool, FALSE);
  if (overlay->RemoveElement(-1)) m_modified = TRUE;
  UpdateScrollRange();
  UpdateButtons();
  SetNextElementColor();
  RefreshTable();
  UpdateLayout();
  EnterOverlayMode();
  RefreshOverlay();
}

void CRoiEditorDialog::ApplyColor() {
  CVectorOverlay* overlay = GetOverlay();
  if (!overlay) return;
  // Automatic mode gives every element the colour of its index, so each is set on its own; a fixed
  // colour goes to all of them in one call.
  if (m_color == kAutoRoiColor) {
    overlay->SetColor(static_cast<int>(GetAutoRoiColor(overlay->GetElementCount())), FALSE);
    for (int i = 0; i < overlay->GetElementCount(); ++i) overlay->SetElementColor(i, static_cast<int>(GetAutoRoiColor(i)));
  } else {
    overlay->SetColor(static_cast<int>(m_color), TRUE);
  }
  RefreshOverlay();
}

void CRoiEditorDialog::ApplyLineWidth(int width) {
  m_lineWidth = std::clamp(width, 1, 6);
  WriteProfileLong(kSection, "LineWidth", m_lineWidth);
  if (CVectorOverlay* overlay = GetOverlay()) overlay->SetLineWidth(m_lineWidth, TRUE);
  EnterOverlayMode();
  RefreshOverlay();
  for (int tool : kTools) RedrawControl(tool, FALSE);
}

void CRoiEditorDialog::OnPopupButtonPressed(int id) {
  RedrawControl(id, FALSE);
  if (HWND button = ::GetDlgItem(m_hWnd, id)) ::SetCapture(button);
  // The popup takes the mouse over: the release that ends the press chooses in it.
  if (id == kColorButton) OpenColorPopup();
  if (id == kLineWidthButton) OpenLineWidthPopup();
}

void CRoiEditorDialog::OpenColorPopup() {
  RECT button{};
  HWND control = ::GetDlgItem(m_hWnd, kColorButton);
  if (!control) return;
  ::GetWindowRect(control, &button);
  if (m_colorPopup && m_colorPopup->m_hWnd) m_colorPopup->DestroyWindow();
  m_colorPopup = std::make_unique<CRoiColorPopup>();
  m_colorPopup->Open(this, kColorChosen, m_color, button);
}

void CRoiEditorDialog::OpenLineWidthPopup() {
  RECT button{};
  HWND control = ::GetDlgItem(m_hWnd, kLineWidthButton);
  if (!control) return;
  ::GetWindowRect(control, &button);
  if (m_widthPopup && m_widthPopup->m_hWnd) m_widthPopup->DestroyWindow();
  m_widthPopup = std::make_unique<CLineWidthPopup>();
  m_widthPopup->Open(this, kLineWidthChosen, m_lineWidth, button);
}

void CRoiEditorDialog::OnSetSlice(bool start) {
  CVectorOverlay* overlay = GetOverlay();
  int slice = 0;
  if (!overlay) return;
  const int index = overlay->GetCurrentElementIndex();
  if (index < 0 || !GetCurrentSlice(reinterpret_cast<LinkWord>(&slice))) return;
  // The start never lies beyond the end: setting one past the other moves both.
  int first = overlay->GetElementRangeFirst(index), last = overlay->GetElementRangeLast(index);
  (start ? first : last) = slice;
  // Setting start 9 on the range 2 to 5 gives 9 to 9; setting end 1 gives 1 to 1. These are
  // zero-based slices, so nothing is subtracted as it is for typed values.
  if (first > last) (start ? last : first) = slice;
  overlay->SetElementRange(index, first, last);
  m_modified = TRUE;
  RefreshTable();
}

void CRoiEditorDialog::OnFitFrame() {
  COleRecording* recording = m_owner ? m_owner->GetScanRecording() : nullptr;
  if (!recording) return;
  m_fitFrame = GetCheck(kFitFrame) == BST_CHECKED;
  WriteProfileLong(kSection, "ReducedMemory", m_fitFrame);
  // -1 is the automation value for true; OnOverlayChanged later reads the setting back from the
  // recording.
  recording->SetFitFramesizeToROIs(m_fitFrame ? -1 : 0);
}

void CRoiEditorDialog::OnLimitedZ() {
  COleRecording* recording = m_owner ? m_owner->GetScanRecording() : nullptr;
  if (!recording) return;
  m_limitedZ = GetCheck(kLimitedZ) == BST_CHECKED;
  WriteProfileLong(kSection, "Z-Range", m_limitedZ);
  recording->SetLimitedZRangeForRois(m_limitedZ);
  UpdateLayout();
}

void CRoiEditorDialog::FillListBox() {
  // List box position i is catalogue entry i, and the selection is used as a catalogue index, so
  // the box has to keep this order.
  m_catalogue.Scan(FALSE);
  ResetListBox(kListBox);
  for (int i = 0; i < m_catalogue.GetCount(); ++i) AddListBoxString(kListBox, m_catalogue.GetAt(i)->GetDescription());
  if (m_selectedList >= m_catalogue.GetCount()) m_selectedList = -1;
  SetListBoxSel(kListBox, m_selectedList);
}

void CRoiEditorDialog::LoadSelectedList() {
  CVectorOverlay* overlay = GetOverlay();
  if (!overlay) return;
  // The question comes only when there are changed regions to lose. Cancel leaves the overlay
  // alone, and a failed save stops the loading, so the edited regions stay.
  if (m_modified && m_lastCount > 0) {
    CSafeString question;
    question.LoadString(kAskSaveModified);
    const int answer = ::MessageBoxA(m_hWnd, question, "ROIs", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
      m_selectedList = -1;
      SetListBoxSel(kListBox, -1);
      UpdateButtons();
      return;
    }
    if (answer == IDYES && !SaveList()) return;
  }
  const int index = GetListBoxSel(kListBox);
  CRoiListFile* entry = m_catalogue.GetAt(index);
  if (!entry) return;
  BYTE* block = nullptr;
  size_t size = 0;
  if (entry->Read(&block, &size, FALSE)) overlay->LoadFromBuffer(block, size, 1.0, 1.0);
  std::free(block);
  UpdateScrollRange();
  RefreshTable();
  UpdateLayout();
  RefreshOverlay();
  // Set after the overlay work: a change notification arriving during it would mark the regions as
  // modified and drop the selection, and these lines override that.
  m_modified = FALSE;
  m_selectedList = index;
  SetListBoxSel(kListBox, index);
  UpdateButtons();
}

BOOL CRoiEditorDialog::SaveList() {
  char path[260] = {};
  const NewRoiListResult result = SaveNewRoiList(GetOverlay(), this, path, sizeof path);
  // A cancelled name dialog also returns TRUE, with the modified flag and the selection left as
  // they were; FALSE means that saving failed.
  if (result == NewRoiListResult::kCancelled) return TRUE;
  if (result != NewRoiListResult::kSaved) return FALSE;
  if (m_owner) m_owner->FireDataServerEvent(eRoiFilesChanged, 0);
  m_modified = FALSE;
  m_selectedList = -1;
  FillListBox();
  // The position of the new list is known only after the rescan, so it is looked up by path,
  // without regard to case as is usual for Windows file names.
  for (int i = 0; i < m_catalogue.GetCount(); ++i)
    if (CSafeString name; name.Assign(m_catalogue.GetAt(i)->GetFileName()) && name.CompareNoCase(path) == 0)
      m_selectedList = i;
  SetListBoxSel(kListBox, m_selectedList);
  UpdateButtons();
  return TRUE;
}

void CRoiEditorDialog::RemoveList() {
  const CRoiListFile* entry = m_catalogue.GetAt(m_selectedList);
  if (!entry || !entry->GetFileName() || !*entry->GetFileName()) return;
  CSafeString path;
  path.Assign(entry->GetFileName());
  const BOOL deleted = DeleteRoiListFile(path);
  m_selectedList = -1;
  // The box is refilled even when the file could not be deleted, so it shows what the folder
  // holds; listeners are told only of a real deletion. Do not use entry past this point, since the
  // catalogue is scanned again.
  FillListBox();
  UpdateButtons();
  if (deleted && m_owner) m_owner->FireDataServerEvent(eRoiFilesChanged, 0);
}

int CRoiEditorDialog::ToolPicture(int id) {
  switch (id) {
    case kToolSelect: return 1157;
    case kToolRectangle: return 1155;
    case kToolBezier: return 1140;
    case kToolEllipse: return 1143;
    case kToolCircle: return 1137;
    case kToolPolyline: return 1141;
    case kToolDelete: return 1142;
    default: return 0;
  }
}

void CRoiEditorDialog::DrawOwnerButton(const DRAWITEMSTRUCT& draw) {
  const int id = static_cast<int>(draw.CtlID);
  const RECT& r = draw.rcItem;
  HBITMAP picture = nullptr;
  if (id == kColorButton) {
    picture = CreateRoiColorSwatch(RECT{0, 0, r.right - r.left - 8, r.bottom - r.top - 8}, m_color);
  } else if (id == kLineWidthButton) {
    picture = LoadLineWidthPicture(m_lineWidth);
  } else if (const int bitmap = ToolPicture(id)) {
    picture = ::LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(bitmap));
  }
  // The current tool stays drawn as pressed after the mouse is released, so the button row shows
  // the drawing mode.
  const BOOL pressed = (draw.itemState & ODS_SELECTED) || (id == m_currentTool && id != kToolDelete);
  // Without a picture a button shows its caption (the width its number).
  CSafeString text;
  if (!picture && id == kLineWidthButton) text.Format("%ld", static_cast<long>(m_lineWidth));
  else if (!picture && id != kColorButton) GetControlText(id, text);
  DrawButtonFace(m_hWnd, draw.hDC, r, text, RGB(0, 0, 0), picture, 0, 0, (draw.itemState & ODS_FOCUS) != 0, pressed, 1);
  if (picture) DeleteObject(picture);
}

BOOL CRoiEditorDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // The framework passes handlerInfo when it only asks whether a command has a handler; acting
  // then would run the command without a click.
  if (!handlerInfo) {
    int row = 0, column = 0;
    if (code == EN_KILLFOCUS && TableField(control, &row, &column)) {
      CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
      ApplyTypedValue(control);
      return TRUE;
    }
    if (code == BN_CLICKED) {
      if (control >= kRowCheck && control < kRowCheck + kRows) {
        OnRowCheck(control - kRowCheck);
        return TRUE;
      }
      switch (control) {
        case kToolSelect: case kToolRectangle: case kToolBezier: case kToolEllipse: case kToolCircle:
        case kToolPolyline: OnTool(control); return TRUE;
        case kToolDelete: OnDelete(); return TRUE;
        // Mouse presses on the colour and width buttons are taken by CRoiPopupButton, so a click
        // arriving here comes from elsewhere, such as the keyboard.
        case kColorButton: OpenColorPopup(); return TRUE;
        case kLineWidthButton: OpenLineWidthPopup(); return TRUE;
        case kRemove: RemoveList(); return TRUE;
        case kAddToLists: SaveList(); return TRUE;
        case kSetStartZ: OnSetSlice(true); return TRUE;
        case kSetEndZ: OnSetSlice(false); return TRUE;
        case kFitFrame: OnFitFrame(); return TRUE;
        case kLimitedZ: OnLimitedZ(); return TRUE;
        default: break;
      }
    }
    if (control == kListBox && code == LBN_SELCHANGE) {
      LoadSelectedList();
      return TRUE;
    }
    if (control == kColorChosen && m_colorPopup) {
      m_color = m_colorPopup->GetChosenColor();
      // The inner cast turns the unsigned automatic colour 0xFFFFFFFF into -1, the lowest value
      // the constructor accepts; where long is wider than 32 bits it would otherwise be stored as
      // 4294967295.
      WriteProfileLong(kSection, "Color", static_cast<long>(static_cast<LONG>(m_color)));
      RedrawControl(kColorButton, FALSE);
      ApplyColor();
      return TRUE;
    }
    if (control == kLineWidthChosen && m_widthPopup) {
      if (m_widthPopup->GetLineWidth() > 0) ApplyLineWidth(m_widthPopup->GetLineWidth());
      RedrawControl(kLineWidthButton, FALSE);
      return TRUE;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CRoiEditorDialog::OnVScroll(UINT code, UINT position, CWnd* control) {
  if (!control || control->GetDlgCtrlID() != kScrollBar) {
    CExtendedDialog::OnVScroll(code, position, control);
    return;
  }
  CVectorOverlay* overlay = GetOverlay();
  const int n = overlay ? overlay->GetElementCount() : 0;
  int t = m_topRow;
  switch (code) {
    case SB_LINEUP: --t; break;
    case SB_LINEDOWN: ++t; break;
    case SB_PAGEUP: t -= kRows; break;
    case SB_PAGEDOWN: t += kRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: t = static_cast<int>(position); break;
    default: return;
  }
  // The lower limit is applied last: with fewer elements than rows n - kRows is negative, and the
  // result must be 0.
  t = std::max(0, std::min(t, n - kRows));
  if (t == m_topRow) return;
  m_topRow = t;
  RefreshTable();
  if (HWND bar = ::GetDlgItem(m_hWnd, kScrollBar)) ::SetScrollPos(bar, SB_CTL, t, TRUE);
}

LRESULT CRoiEditorDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      if (lParam && ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kScrollBar) {
        OnVScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
      }
      break;
    case WM_DRAWITEM:
      if (lParam) {
        DrawOwnerButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_NCACTIVATE:
      EnterOverlayMode();
      RefreshOverlay();
      break;
    case WM_DESTROY:
      // The position is read while the window still exists. The buttons get their own procedures
      // back here because a parent receives WM_DESTROY before its child windows are destroyed.
      SaveWindowPosition(kPositionSection);
      AttachOverlay(0);
      if (m_colorPopup && m_colorPopup->m_hWnd) m_colorPopup->DestroyWindow();
      if (m_widthPopup && m_widthPopup->m_hWnd) m_widthPopup->DestroyWindow();
      m_colorButton.Unsubclass();
      m_widthButton.Unsubclass();
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// EndDialog would only hide a modeless dialog, so the window is destroyed instead.
void CRoiEditorDialog::OnCancel() { DestroyWindow(); }

LinkResult CRoiEditorDialog::OnViewDetaching() { return AttachOverlay(0); }

LinkResult CRoiEditorDialog::OnViewChanged() {
  if (!EnterOverlayMode()) return 0;
  return AttachOverlay(reinterpret_cast<LinkWord>(GetOverlay()));
}

LinkResult CRoiEditorDialog::OnViewAttached() { return OnViewChanged(); }

LinkResult CRoiEditorDialog::OnMouseModeChanged() {
  // 0 stands for no tool, so the buttons are redrawn and none of them looks pressed.
  m_currentTool = 0;
  for (int tool : kTools) RedrawControl(tool, FALSE);
  return 1;
}

LinkResult CRoiEditorDialog::OnOverlayChanged() {
  CVectorOverlay* overlay = GetOverlay();
  // Without an overlay there is nothing left to edit, so the dialog closes itself; a caller cannot
  // count on the window afterwards.
  if (!overlay) {
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    return 0;
  }
  if (overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE)) OnTool(kToolSelect);
  m_selectedList = -1;
  SetListBoxSel(kListBox, -1);
  m_modified = TRUE;
  UpdateScrollRange();
  UpdateButtons();
  RefreshTable();
  UpdateLayout();
  COleRecording* recording = m_owner ? m_owner->GetScanRecording() : nullptr;
  if (!recording) return 0;
  // The setting may have been changed outside the dialog, so the recording's value replaces the
  // one kept here and goes to the profile.
  m_fitFrame = recording->GetFitFramesizeToROIs() ? TRUE : FALSE;
  SetCheck(kFitFrame, m_fitFrame ? BST_CHECKED : BST_UNCHECKED);
  WriteProfileLong(kSection, "ReducedMemory", m_fitFrame);
  return 1;
}
