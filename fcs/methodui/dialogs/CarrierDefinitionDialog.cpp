/*
 * Edits the sample carriers of the method database as grids, in millimetres on screen and in
 * metres in the records. The database works with a current record: SampleCarrierMoveSilent selects
 * one by name, and the carrier proxy then reads or writes that record, so a move or an add has to
 * come before the proxy is used. Storing runs through the extent check and the name dialog before
 * anything is written. Stores and deletions end in a numbered notification carrying the carrier's
 * name.
 */
#include "fcs/methodui/dialogs/CarrierDefinitionDialog.h"

#include <cstdio>

#include "fcs/methodui/FluxpanelResource.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kColumns = 1006, kColumnDistance = 1013, kRowDistance = 1014, kRows = 1010, kCarrier = 1004;
constexpr int kSaveName = 1040;
constexpr LONG kCarrierDeleted = 503, kCarrierOverwritten = 504, kCarrierAdded = 505;

}  // namespace

BEGIN_EVENTSINK_MAP(CCarrierDefinitionDlg, CHostedDialog)
  ON_EVENT(CCarrierDefinitionDlg, 1000, outside::kClick, OnClickStore, VTS_NONE)
  ON_EVENT(CCarrierDefinitionDlg, 1002, outside::kClick, OnClickDelete, VTS_NONE)
END_EVENTSINK_MAP()

CCarrierDefinitionDlg::CCarrierDefinitionDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

void CCarrierDefinitionDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_Text(exchange, kColumns, m_columns);
  // Each range check follows the exchange of its own field, because a failing DDV check puts the
  // focus on the control exchanged last.
  DDV_MinMaxInt(exchange, m_columns, 1, 48);
  DDX_Text(exchange, kColumnDistance, m_columnDistance);
  DDV_MinMaxDouble(exchange, m_columnDistance, 0.001, 100.0);
  DDX_Text(exchange, kRowDistance, m_rowDistance);
  DDV_MinMaxDouble(exchange, m_rowDistance, 0.001, 100.0);
  DDX_Text(exchange, kRows, m_rows);
  DDV_MinMaxInt(exchange, m_rows, 1, 32);
  DDX_CBString(exchange, kCarrier, m_carrierName);
}

BOOL CCarrierDefinitionDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  // The combo is filled first, since Load takes the name of the carrier from it.
  FillCarrierCombo(TRUE, nullptr);
  Load();
  return TRUE;
}

void CCarrierDefinitionDlg::Load() {
  // With no name to be had from the combo, the members and the fields stay as they are.
  if (!GetComboText(kCarrier, m_carrierName)) return;
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsSampleCarrier>& carrier = link->methodDatabase.sampleCarrier.driver;
  // A dispatch failure ends the handler; the framework reports it.
  if (link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierName)) {
    m_rows = static_cast<int>(carrier.get_Rows());
    m_columns = static_cast<int>(carrier.get_Columns());
    // Metres to millimetres: a gap of 0.009 is shown as 9.
    m_rowDistance = carrier.get_RowGap() * 1000;
    m_columnDistance = carrier.get_ColumnGap() * 1000;
  } else {
    // A name the database doesn't find shows a single chamber with 10 mm distances.
    m_columns = m_rows = 1;
    m_columnDistance = m_rowDistance = 10.0;
  }
  UpdateData(FALSE);
}

// Tests count times distance, not the span between the outer centres: 12 columns at 9 mm make 108
// and pass, 14 make 126 and exceed the 120 mm width. The width is tested first, so when both
// extents are too large only the column distance is reported.
BOOL CCarrierDefinitionDlg::CheckExtent() {
  if (!UpdateData(TRUE)) return FALSE;
  double limit = 0;
  int field = 0;
  if (m_columns * m_columnDistance > kMaximumWidth) {
    limit = kMaximumWidth, field = kColumnDistance;
  } else if (m_rows * m_rowDistance > kMaximumHeight) {
    limit = kMaximumHeight, field = kRowDistance;
  } else {
    return TRUE;
  }
  char extent[32];
  std::snprintf(extent, sizeof extent, " (%.0f mm)", limit);
  ReportInvalidFieldText(GetDlgItem(field), LoadMessage(IDS_FLUX_EXTENT_EXCEEDED, extent), FALSE);
  return FALSE;
}

// Works on the values that CheckExtent has just read from the fields. Cancelling the name dialog
// leaves the database untouched, as the first write comes after it.
BOOL CCarrierDefinitionDlg::Store() {
  HWND combo = ::GetDlgItem(m_hWnd, kCarrier);
  if (!combo || !CheckExtent()) return FALSE;
  CFcsServerLink* link = GetLink();
  CSaveCarrierDlg save;
  save.AttachLink(link);
  save.m_name = m_carrierName;
  if (save.DoModal() != IDOK) return FALSE;
  const CString name = save.m_name;
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  CKqvProxy<IFcsSampleCarrier>& carrier = link->methodDatabase.sampleCarrier.driver;
  LONG code = kCarrierOverwritten;
  // A dispatch failure ends the handler (the framework reports it): a
  // carrier that could not be looked up is never added as a new one.
  if (!database.SampleCarrierMoveSilent(name)) {
    // The new record must exist before its name is put. An overwritten carrier skips this block
    // and keeps the name and the combo entry it has.
    if (!database.SampleCarrierAdd()) return FALSE;
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    carrier.put_Name(name);
    code = kCarrierAdded;
  }
  carrier.put_Rows(static_cast<LONG>(m_rows));
  carrier.put_Columns(static_cast<LONG>(m_columns));
  carrier.put_RowGap(m_rowDistance * 0.001);
  carrier.put_ColumnGap(m_columnDistance * 0.001);
  // The grid turns -1 m into -1000 mm, its mark for a missing reference. A changed geometry thus
  // also drops the reference point of an overwritten carrier.
  carrier.put_ReferencePositionX(-1.0);  // not oriented
  carrier.put_ReferencePositionY(-1.0);
  carrier.put_NumberSamplePositions(-1L);
  // Searched by text, since an overwritten carrier was not added just now; -1 starts the search at
  // the top of the list.
  const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
  if (index != CB_ERR) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_carrierName = name;
  NotifyAll(code, name);
  return TRUE;
}

BOOL CCarrierDefinitionDlg::Delete() {
  if (!GetComboText(kCarrier, m_carrierName)) return FALSE;
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  // The lookup also makes the carrier current, which is the record SampleCarrierDelete then
  // removes.
  if (!database.SampleCarrierMoveSilent(m_carrierName)) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_CARRIER_NOT_FOUND), nullptr, MB_OK);
    return FALSE;
  }
  if (::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_DELETE_CARRIER, m_carrierName), nullptr, MB_YESNO) != IDYES)
    return FALSE;
  if (!database.SampleCarrierDelete()) return FALSE;
  // Copied because Load overwrites m_carrierName with the next carrier, while the comparison and
  // the notification below need the deleted one.
  const CString name = m_carrierName;
  FillCarrierCombo(TRUE, nullptr);
  Load();
  if (name == link->parameters.sampleCarrier.driver.get_Name())
    link->parameters.driver.SetSampleCarrier(static_cast<IDispatch*>(nullptr));
  NotifyAll(kCarrierDeleted, name);
  return TRUE;
}

BOOL CCarrierDefinitionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // At CBN_SELCHANGE the list selection has already moved, so Load can ask the combo for the new
  // name.
  if (LOWORD(wParam) == kCarrier && HIWORD(wParam) == CBN_SELCHANGE) {
    Load();
    return TRUE;
  }
  return CHostedDialog::OnCommand(wParam, lParam);
}

// ---- Save Sample Carrier ----

void CSaveCarrierDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_Text(exchange, kSaveName, m_name);
  DDV_MaxChars(exchange, m_name, 50);
}

BOOL CSaveCarrierDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, kSaveName, EM_SETSEL, 0, -1);
  return TRUE;
}

// Reads the field directly and trims it, so a name of blanks counts as empty. The dialog stays
// open, with the focus back in the field, until a name is acceptable or an overwrite is confirmed.
void CSaveCarrierDlg::OnOK() {
  char text[128] = {};
  ::GetDlgItemTextA(m_hWnd, kSaveName, text, sizeof text);
  CString name = text;
  name.Trim();
  CString newEntry;
  newEntry.LoadString(IDS_FLUX_NEW_ENTRY);
  newEntry.Trim();
  // The "new entry" text from the resources is refused as well; both sides are trimmed, so blanks
  // around it make no difference.
  if (name.IsEmpty() || name == newEntry) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_NO_CARRIER_NAME_GIVEN), nullptr, MB_OK);
    ::SetFocus(::GetDlgItem(m_hWnd, kSaveName));
    return;
  }
  CKqvProxy<IFcsMethodDatabase>& database = GetLink()->methodDatabase.driver;
  if (database.SampleCarrierMoveSilent(name)) {
    // From here on the database's own spelling of the found name is used, in the question and in
    // the result.
    name = database.SampleCarrierName();
    if (::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_OVERWRITE_CARRIER, name), nullptr, MB_YESNO) != IDYES) {
      ::SetFocus(::GetDlgItem(m_hWnd, kSaveName));
      return;
    }
  }
  // Member and field are set alike, so a later data exchange from the field yields the same name.
  m_name = name;
  ::SetDlgItemTextA(m_hWnd, kSaveName, m_name);
  CHostedDialog::OnOK();
}
