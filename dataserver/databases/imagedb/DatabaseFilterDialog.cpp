/*
 * Shows the conditions held by m_editor and turns each control event into a call on it. The caller
 * loads the conditions before the modal run, OnInitDialog fills the controls, and OnCommand passes
 * every action to the editor. When the editor reports a change, the affected list is rebuilt from
 * its data. The controls themselves hold only the typed value and the selections, so the buttons
 * are worked out again after events that may affect them. OnOK gives the typed value to the editor
 * before the window closes, and the caller then reads the conditions back.
 */
#include "dataserver/databases/imagedb/DatabaseFilterDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/win/gdi/WinGdi.h"

#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/operations/FilterNameDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CDatabaseFilterDialog, CExtendedDialog)

namespace {

constexpr DWORD kMsgDialogInit = 0x12000D81u;  // "Unable to initialize the dialog box."

// The numbers in this script must match kTemplate and the control ids of the class, since every
// control is reached by its id. Neither combo box has a sort style, so an entry's position equals
// its field or operator index.
const char kScript[] = R"(3047 DIALOGEX 0, 0, 330, 230
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Filter"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Field :", -1, 7, 9, 40, 8
    COMBOBOX        1626, 50, 7, 110, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Operator :", -1, 170, 9, 40, 8
    COMBOBOX        1631, 215, 7, 50, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    AUTORADIOBUTTON "&And", 1624, 7, 26, 35, 10, WS_GROUP
    AUTORADIOBUTTON "&Or", 1632, 45, 26, 35, 10
    AUTOCHECKBOX    "&Not", 1630, 85, 26, 35, 10
    LTEXT           "&Value", 1635, 7, 42, 250, 8
    EDITTEXT        1634, 7, 52, 258, 14, ES_AUTOHSCROLL
    PUSHBUTTON      "Add", 1622, 273, 7, 50, 14
    PUSHBUTTON      "Modify", 1629, 273, 24, 50, 14
    PUSHBUTTON      "Delete", 1625, 273, 41, 50, 14
    LISTBOX         1627, 7, 72, 316, 70, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP
    LISTBOX         1628, 7, 150, 258, 55, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    PUSHBUTTON      "Add to List", 1623, 273, 150, 50, 14
    PUSHBUTTON      "Remove from List", 1633, 273, 167, 50, 14
    DEFPUSHBUTTON   "OK", 1, 213, 210, 50, 14
    PUSHBUTTON      "Cancel", 2, 273, 210, 50, 14
END
)";

// Called from the constructor's initializer list, so the script is registered before the base
// class receives the template number. The static local makes that happen once, however many
// dialogs are made.
UINT FilterTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CDatabaseFilterDialog::kTemplate;
}

}  // namespace

CDatabaseFilterDialog::CDatabaseFilterDialog(const char* filterFolder)
    : CExtendedDialog(FilterTemplate(), nullptr), m_editor(filterFolder) {}

// Joins the non-empty parts with single blanks. The parts AND, empty, Age, >, 40 give "AND Age >
// 40", or "Age > 40" at index 0, where the loop starts behind the connector. This relies on the
// connector coming directly before NOT in the column order. A condition without any text gives one
// blank.
std::string CDatabaseFilterDialog::ConditionText(const CTextTable& conditions, int index) {
  std::string text;
  for (int field = index == 0 ? kConditionNot : kConditionConnector; field < kConditionFields; ++field) {
    const char* part = conditions.GetAt(index, field);
    if (part && *part) text += (text.empty() ? "" : " ") + std::string(part);
  }
  return text.empty() ? " " : text;
}

// Measures with the font selected in dc, so the caller must select the list's font first. The
// widths do not depend on the conditions, which keeps the columns aligned from row to row.
void CDatabaseFilterDialog::ConditionColumnWidths(HDC dc, int widths[kConditionFields]) {
  auto widest = [dc](std::initializer_list<const char*> texts) {
    int w = 0;
    for (const char* t : texts) {
      // A null text or a failed measurement counts as 0, so a column is never narrower than 10. A
      // widest text of 32 pixels gives 42.
      SIZE size{};
      if (t && ::GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &size)) w = std::max(w, static_cast<int>(size.cx));
    }
    return w + 10;
  };
  widths[kConditionConnector] = widest({"OR", "AND"});
  widths[kConditionNot] = widest({"NOT"});
  int fields = 0, operators = 0;
  for (int f = 0; f < kFilterFieldCount; ++f) fields = std::max(fields, widest({FilterFieldName(f)}));
  for (int o = 0; o < kFilterOperatorCount; ++o) operators = std::max(operators, widest({FilterOperator(o)}));
  widths[kConditionField] = fields;
  widths[kConditionOperator] = operators;
  widths[kConditionValue] = 1000;
}

// Paints from the condition table, not from the string stored in the list box. The cells are laid
// side by side and cut off at the row's right edge.
void CDatabaseFilterDialog::DrawConditionEntry(HDC dc, const RECT& row, const CTextTable& conditions, int index,
                                               BOOL selected) {
  int widths[kConditionFields];
  ConditionColumnWidths(dc, widths);
  const COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
  const COLORREF fore = selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
  // The context belongs to the list box, so its colours and mode are kept here and put back at the
  // end.
  const COLORREF oldBack = ::SetBkColor(dc, back), oldFore = ::SetTextColor(dc, fore);
  const int oldMode = ::SetBkMode(dc, OPAQUE);
  int left = row.left;
  for (int column = 0; column < kConditionFields; ++column) {
    RECT cell{left, row.top, std::min<LONG>(row.right, left + widths[column]), row.bottom};
    // Moved on before the skips below, so the first row's other columns still line up with those
    // of later rows.
    left += widths[column];
    // The first condition contributes no connector: its column stays as it is.
    if (index == 0 && column == kConditionConnector) continue;
    if (cell.left >= cell.right) continue;
    const char* part = conditions.GetAt(index, column);
    // The whole cell is filled with the background colour before the text is drawn, because the
    // text alone would colour only the area behind its own characters.
    const char* text = part && *part ? part : " ";
    ::ExtTextOutA(dc, cell.left, cell.top, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
    ::DrawTextA(dc, text, -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  }
  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldFore);
  ::SetBkColor(dc, oldBack);
}

LRESULT CDatabaseFilterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_LISTBOX && static_cast<int>(item->CtlID) == kConditionList) {
      const CTextTable& conditions = m_editor.GetConditions();
      if (static_cast<int>(item->itemID) < conditions.GetLineCount()) {
        // DrawConditionEntry measures and draws in the context's current font. The list's font is
        // selected for it, and the former one is put back afterwards.
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(item->hwndItem, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? ::SelectObject(item->hDC, font) : nullptr;
        DrawConditionEntry(item->hDC, item->rcItem, conditions, static_cast<int>(item->itemID),
                           (item->itemState & ODS_SELECTED) != 0);
        if (old) ::SelectObject(item->hDC, old);
      }
      return TRUE;
    }
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// The buffer has one character more than the text for the closing null, which is cut off again:
// "42" needs 3 and returns 2. Without the edit control the result is empty.
std::string CDatabaseFilterDialog::ValueText() const {
  HWND edit = ::GetDlgItem(m_hWnd, kValueEdit);
  const int length = edit ? ::GetWindowTextLengthA(edit) : 0;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (edit) ::GetWindowTextA(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Gives -1 when nothing is selected. FillConditionList tests for that; the other callers pass it
// on to the editor as it is.
int CDatabaseFilterDialog::Selected(int listId) const {
  return static_cast<int>(::SendDlgItemMessageA(m_hWnd, listId, LB_GETCURSEL, 0, 0));
}

// The editor does not see the controls, so the typed value and both selections are handed to it
// each time. Call this after any change to them or to the conditions.
void CDatabaseFilterDialog::UpdateButtons() {
  const CFilterConditionEditor::ButtonStates s =
      m_editor.GetButtonStates(ValueText().c_str(), Selected(kConditionList), Selected(kFilterList));
  ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), s.add);
  ::EnableWindow(::GetDlgItem(m_hWnd, kModify), s.modify);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), s.remove);
  ::EnableWindow(::GetDlgItem(m_hWnd, kAddToList), s.addToList);
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveFromList), s.removeFromList);
}

void CDatabaseFilterDialog::FillConditionList() {
  // Read before the reset, which drops the selection. With three rows and row 2 deleted, 2 is no
  // longer below the count of 2 and nothing is selected; with row 1 deleted, row 1 is selected
  // again and shows the condition that followed. Setting it from code sends no LBN_SELCHANGE, so
  // the callers update the buttons themselves.
  const int selected = Selected(kConditionList);
  ::SendDlgItemMessageA(m_hWnd, kConditionList, LB_RESETCONTENT, 0, 0);
  const CTextTable& conditions = m_editor.GetConditions();
  for (int i = 0; i < conditions.GetLineCount(); ++i)
    ::SendDlgItemMessageA(m_hWnd, kConditionList, LB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(ConditionText(conditions, i).c_str()));
  if (selected >= 0 && selected < conditions.GetLineCount())
    ::SendDlgItemMessageA(m_hWnd, kConditionList, LB_SETCURSEL, selected, 0);
}

void CDatabaseFilterDialog::FillFilterList() {
  // The editor renews its own list first. The rows are then added in its order, so a row number
  // can be passed to PickFromList and RemoveFromList.
  m_editor.FillFilterList();
  ::SendDlgItemMessageA(m_hWnd, kFilterList, LB_RESETCONTENT, 0, 0);
  for (const auto& entry : m_editor.GetFilterList())
    ::SendDlgItemMessageA(m_hWnd, kFilterList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
}

BOOL CDatabaseFilterDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Combo box errors are negative, hence the test for 0 or more. After the first failure no
  // further entry is added, and the dialog reports the problem and ends as cancelled.
  bool ok = true;
  for (int field = 0; field < kSearchableFieldCount; ++field)
    ok = ok && ::SendDlgItemMessageA(m_hWnd, kFieldList, CB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(FilterFieldName(field))) >= 0;
  for (int op = 0; op < kFilterOperatorCount; ++op)
    ok = ok && ::SendDlgItemMessageA(m_hWnd, kOperatorList, CB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(FilterOperator(op))) >= 0;
  if (!ok) {
    ReportMessage(kMsgDialogInit);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // One line of the list's font per condition.
  if (HWND list = ::GetDlgItem(m_hWnd, kConditionList)) {
    HDC dc = ::GetDC(list);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(list, WM_GETFONT, 0, 0));
    HGDIOBJ old = dc && font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    // In a list with rows of fixed height, one height holds for all rows, so it is set once. The
    // template's height stays when the font cannot be measured.
    if (dc && ::GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0)
      ::SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight, 0));
    if (old) ::SelectObject(dc, old);
    if (dc) ::ReleaseDC(list, dc);
  }
  ::SendDlgItemMessageA(m_hWnd, kFieldList, CB_SETCURSEL, 0, 0);
  ::SendDlgItemMessageA(m_hWnd, kOperatorList, CB_SETCURSEL, 0, 0);
  ::CheckDlgButton(m_hWnd, kAnd, BST_CHECKED);
  // Selecting an entry from code sends no CBN_SELCHANGE, so the editor is told of the first field
  // and operator directly.
  m_editor.ChooseField(0);
  m_editor.ChooseOperator(0);
  ::SetDlgItemTextA(m_hWnd, kValueLabel, CFilterConditionEditor::ValueLabel(0));
  FillConditionList();
  FillFilterList();
  // Comes last because it reads the selections of the two lists just filled.
  UpdateButtons();
  return TRUE;
}

// The list is refilled only after OK with a name that the editor accepts; in the other cases it
// stays as it was.
void CDatabaseFilterDialog::AddToList() {
  CFilterNameDialog name(this);
  if (name.DoModal() == IDOK && name.HasName() && m_editor.AddToList(name.GetName().c_str())) FillFilterList();
  UpdateButtons();
  ::SetForegroundWindow(m_hWnd);
}

// Notifications from the dialog's own controls end here with TRUE even when they need no action.
// OK and Cancel are not in the switch and go to the base class.
BOOL CDatabaseFilterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case kFieldList:
      if (code == CBN_SELCHANGE) {
        const int field = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kFieldList, CB_GETCURSEL, 0, 0));
        m_editor.ChooseField(field);
        ::SetDlgItemTextA(m_hWnd, kValueLabel, CFilterConditionEditor::ValueLabel(field));
        UpdateButtons();
      }
      return TRUE;
    case kOperatorList:
      if (code == CBN_SELCHANGE)
        m_editor.ChooseOperator(static_cast<int>(::SendDlgItemMessageA(m_hWnd, kOperatorList, CB_GETCURSEL, 0, 0)));
      return TRUE;
    // Both radio buttons arrive here after the click has already switched them, so the state of Or
    // alone tells which one is chosen.
    case kAnd:
    case kOr:
      m_editor.SetOr(::IsDlgButtonChecked(m_hWnd, kOr) == BST_CHECKED);
      UpdateButtons();
      return TRUE;
    case kNot:
      m_editor.SetNot(::IsDlgButtonChecked(m_hWnd, kNot) == BST_CHECKED);
      UpdateButtons();
      return TRUE;
    case kValueEdit:
      if (code == EN_CHANGE) UpdateButtons();
      return TRUE;
    case kConditionList:
      if (code == LBN_SELCHANGE) UpdateButtons();
      return TRUE;
    case kAdd:
      if (m_editor.AddCondition(ValueText().c_str())) FillConditionList();
      UpdateButtons();
      return TRUE;
    case kModify:
      if (m_editor.ModifyCondition(Selected(kConditionList), ValueText().c_str())) FillConditionList();
      UpdateButtons();
      return TRUE;
    case kDelete:
      if (m_editor.DeleteCondition(Selected(kConditionList))) FillConditionList();
      UpdateButtons();
      return TRUE;
    case kAddToList:
      AddToList();
      return TRUE;
    case kRemoveFromList:
      if (m_editor.RemoveFromList(Selected(kFilterList))) FillFilterList();
      UpdateButtons();
      return TRUE;
    case kFilterList:
      // Picks only on a change of selection, as other notifications of this list, such as gaining
      // the focus, must not replace the conditions.
      if (code == LBN_SELCHANGE && m_editor.PickFromList(Selected(kFilterList))) FillConditionList();
      UpdateButtons();
      return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void CDatabaseFilterDialog::OnOK() {
  // Must come before the base class closes the dialog, because the value is read from the edit
  // control.
  m_editor.Accept(ValueText().c_str());
  CExtendedDialog::OnOK();
}
