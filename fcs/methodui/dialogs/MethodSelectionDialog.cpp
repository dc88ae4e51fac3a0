#include "fcs/methodui/dialogs/MethodSelectionDialog.h"

#include <algorithm>
#include <cstring>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/MethodDetailsDialog.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

constexpr long kNotifyMethodSelected = 511;
constexpr char kDeletedName[] = "   _";

// Kept while the module is loaded: the widths the last dialog closed with,
// the sort direction and the arrays the comparison reads.
// Category is wide enough for "Demonstrations" and "Installation".
int g_columnWidths[CMethodSelectionDlg::kColumnCount] = {200, 90, 200, 120, 70, 50};
BOOL g_sortUp = FALSE;
const CMethodSelectionDlg::Methods* g_sorted = nullptr;

const std::vector<CString>* TextsOf(const CMethodSelectionDlg::Methods& m, int column) {
  switch (column) {
    case 0: return &m.names;
    case 1: return &m.categories;
    case 2: return &m.beamPaths;
    case 4: return &m.users;
    case 5: return &m.statuses;
    default: return nullptr;
  }
}

int CALLBACK CompareMethods(LPARAM a, LPARAM b, LPARAM column) {
  if (!g_sorted) return 0;
  const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
  int result = 0;
  if (column == 3) {
    const DATE x = g_sorted->modified[i], y = g_sorted->modified[j];
    result = x > y ? -1 : x < y ? 1 : 0;
  } else if (const std::vector<CString>* texts = TextsOf(*g_sorted, static_cast<int>(column))) {
    result = (*texts)[i].CompareNoCase((*texts)[j]);
  }
  return g_sortUp ? result : -result;
}

// The text of a driver call as the dialog shows it.
template <class F>
CString TextOf(F&& call) {
  return FcsCall([&]() -> CString { return call(); });
}

}  // namespace

// ---- the list ----

void CMethodListCtrl::Reset() {
  m_notify = TRUE;
  m_currentItem = m_currentMethod = m_sortColumn = -1;
}

void CMethodListCtrl::OnItemChanged(const NMLISTVIEW& change) {
  if (change.iItem < 0) return;
  m_currentItem = change.iItem;
  m_currentMethod = static_cast<int>(GetItemData(change.iItem));
  if (m_notify && (change.uNewState & LVIS_FOCUSED) && !(change.uNewState & LVIS_SELECTED))
    SetItemState(change.iItem, LVIS_SELECTED, LVIS_SELECTED);
}

void CMethodListCtrl::SortByColumn(int column) {
  g_sortUp = column != m_sortColumn ? TRUE : !g_sortUp;
  SortItems(&CompareMethods, static_cast<DWORD_PTR>(column));
  m_sortColumn = column;
  const int row = FindMethodRow(m_currentMethod);
  if (row >= 0) EnsureVisible(row, FALSE);
}

void CMethodListCtrl::ClearSelection() {
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_currentItem = m_currentMethod = -1;
}

int CMethodListCtrl::FindMethodRow(int method) const {
  if (method < 0) return -1;
  const int count = GetItemCount();
  for (int row = 0; row < count; ++row)
    if (static_cast<int>(GetItemData(row)) == method) return row;
  return -1;
}

int CMethodListCtrl::RowAt(int x, int y, bool& right) const {
  const int top = GetTopIndex(), count = GetItemCount();
  for (int row = top; row < count && row <= top + GetCountPerPage(); ++row) {
    RECT band{};
    if (!GetItemRect(row, &band, LVIR_BOUNDS)) break;
    if (y >= band.top && y < band.bottom) {
      right = x >= band.right;
      return row;
    }
  }
  return -1;
}

LRESULT CMethodListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    bool right = false;
    const int row = RowAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), right);
    if (message == WM_LBUTTONDOWN && row >= 0 && right) {
      // Beyond the last column the list itself would not take the row.
      SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
      SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      ::SetFocus(m_hWnd);
      return 0;
    }
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDBLCLK && row >= 0) ::PostMessageA(::GetParent(m_hWnd), kSelectMessage, 0, 0);
    return result;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}

// ---- the dialog ----

BEGIN_EVENTSINK_MAP(CMethodSelectionDlg, CHostedDialog)
  ON_EVENT(CMethodSelectionDlg, 1212, outside::kClick, OnClickSelect, VTS_NONE)
  ON_EVENT(CMethodSelectionDlg, 1002, outside::kClick, OnClickDelete, VTS_NONE)
  ON_EVENT(CMethodSelectionDlg, 1213, outside::kClick, OnClickInfo, VTS_NONE)
END_EVENTSINK_MAP()

CMethodSelectionDlg::CMethodSelectionDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) { g_sorted = &m_methods; }

CMethodSelectionDlg::~CMethodSelectionDlg() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  if (g_sorted == &m_methods) g_sorted = nullptr;
}

int CMethodSelectionDlg::ColumnWidth(int column) {
  return column >= 0 && column < kColumnCount ? g_columnWidths[column] : 0;
}

void CMethodSelectionDlg::LoadMethods() {
  m_methods = Methods{};
  m_count = 0;
  CFcsServerLink* link = GetLink();
  if (!link) return;
  CKqvProxy<IFcsDevice>& device = link->device.driver;
  const LONG visible = FcsCall([&]() -> LONG { return device.IsCollimatorVis() ? device.GetCollimatorDefaultPositionVis() : 0; });
  const LONG ultraviolet = FcsCall([&]() -> LONG { return device.IsCollimatorUv() ? device.GetCollimatorDefaultPositionUv() : 0; });
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  for (LONG index = 0; FcsCall([&]() -> BOOL { return database.MethodMoveIndex(index) != 0; }); ++index) {
    m_methods.names.push_back(TextOf([&] { return database.MethodName(); }));
    m_methods.categories.push_back(TextOf([&] { return database.MethodCategory(); }));
    m_methods.modified.push_back(FcsCall([&] { return database.MethodDateTime(); }));
    m_methods.users.push_back(TextOf([&] { return database.MethodUser(); }));
    const CString beamPath = TextOf([&] { return database.MethodBeamPathName(); });
    CString status = TextOf([&] { return database.MethodStatus(); });
    status.TrimLeft();
    // One beam path has one status in the list: that of its first method.
    bool shared = false;
    for (size_t earlier = 0; earlier < m_methods.beamPaths.size() && !shared; ++earlier)
      if (m_methods.beamPaths[earlier].CompareNoCase(beamPath) == 0) {
        status = m_methods.statuses[earlier];
        shared = true;
      }
    if (!shared && FcsCall([&]() -> BOOL { return database.BeamPathMoveSilent(beamPath) != 0; }) &&
        link->methodDatabase.beamPath.IsBeamPathAdjusted() &&
        link->methodDatabase.beamPath.HasCurrentCollimatorPositions(visible, ultraviolet))
      status = "ok";
    m_methods.beamPaths.push_back(beamPath);
    m_methods.statuses.push_back(status);
    ++m_count;
  }
}

CString CMethodSelectionDlg::ColumnText(int method, int column) const {
  if (method < 0 || method >= m_count) return CString();
  const auto i = static_cast<size_t>(method);
  if (column == 3) return DateText(m_methods.modified[i]);
  const std::vector<CString>* texts = TextsOf(m_methods, column);
  return texts ? (*texts)[i] : CString();
}

BOOL CMethodSelectionDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  LoadMethods();
  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int column = 0; column < kColumnCount; ++column) {
    CString title;
    title.LoadString(IDS_FLUX_COLUMN_METHOD + static_cast<UINT>(column));
    m_list.InsertColumn(column, title, LVCFMT_LEFT, g_columnWidths[column]);
  }
  m_list.Reset();
  g_sortUp = FALSE;
  if (CFcsServerLink* link = GetLink())
    m_selectedName = TextOf([&] { return link->parameters.driver.get_MethodName(); });
  int selected = -1;
  for (LONG i = 0; i < m_count; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.lParam = i;
    const int row = m_list.InsertItem(&item);
    for (int column = 1; column < kColumnCount; ++column) m_list.SetItemText(row, column, LPSTR_TEXTCALLBACKA);
    if (selected < 0 && !m_selectedName.IsEmpty() &&
        m_methods.names[static_cast<size_t>(i)].CompareNoCase(m_selectedName) == 0)
      selected = row;
  }
  if (selected >= 0) m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetTitleSuffix(m_selectedName);
  m_list.SortByColumn(0);
  return TRUE;
}

BOOL CMethodSelectionDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != static_cast<UINT_PTR>(kList) || !m_list.m_hWnd)
    return CHostedDialog::OnNotify(wParam, lParam, result);
  if (header->code == LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
      const CString text = ColumnText(static_cast<int>(info->item.lParam), info->item.iSubItem);
      const size_t length = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(info->item.cchTextMax - 1));
      std::memcpy(info->item.pszText, static_cast<LPCSTR>(text), length);
      info->item.pszText[length] = 0;
    }
  } else if (header->code == LVN_ITEMCHANGED) {
    m_list.OnItemChanged(*reinterpret_cast<NMLISTVIEW*>(lParam));
  } else if (header->code == LVN_COLUMNCLICK) {
    m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
  } else {
    return CHostedDialog::OnNotify(wParam, lParam, result);
  }
  if (result) *result = 0;
  return TRUE;
}

LRESULT CMethodSelectionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CMethodListCtrl::kSelectMessage) {
    SelectMethod();
    return 0;
  }
  if (message == WM_DESTROY) {
    const LRESULT result = CHostedDialog::WindowProc(message, wParam, lParam);
    if (m_list.m_hWnd)
      for (int column = 0; column < kColumnCount; ++column) {
        const int width = m_list.GetColumnWidth(column);
        if (width > 0) g_columnWidths[column] = width;
      }
    return result;
  }
  return CHostedDialog::WindowProc(message, wParam, lParam);
}

BOOL CMethodSelectionDlg::CurrentMethodInDatabase(CString& name) {
  const int method = m_list.CurrentMethod();
  if (method < 0 || method >= m_count) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_NO_METHOD_SELECTED), nullptr, MB_OK);
    return FALSE;
  }
  name = m_methods.names[static_cast<size_t>(method)];
  return TRUE;
}

BOOL CMethodSelectionDlg::SelectMethod() {
  CString name;
  if (!CurrentMethodInDatabase(name)) return FALSE;
  CFcsServerLink* link = GetLink();
  if (!link || !FcsCall([&]() -> BOOL { return link->methodDatabase.driver.MethodMoveSilent(name) != 0; })) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_METHOD_NOT_FOUND), nullptr, MB_OK);
    return FALSE;
  }
  FcsCall([&] { link->parameters.driver.put_MethodName(name); });
  NotifyAll(kNotifyMethodSelected, name);
  EndDialog(IDOK);
  return TRUE;
}

BOOL CMethodSelectionDlg::DeleteMethod() {
  CString name;
  if (!CurrentMethodInDatabase(name)) return FALSE;
  ::SetFocus(m_hWnd);
  CFcsServerLink* link = GetLink();
  if (!link || !FcsCall([&]() -> BOOL { return link->methodDatabase.driver.MethodMoveSilent(name) != 0; })) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_METHOD_NOT_FOUND), nullptr, MB_OK);
    return FALSE;
  }
  if (FcsDoc* owner = GetOwnerDocument(); owner && owner->GetMeasurementMethodName() == name) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_METHOD_IN_MEASUREMENT), nullptr, MB_OK);
    return FALSE;
  }
  if (::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_DELETE_METHOD, name), nullptr, MB_YESNO) != IDYES) return FALSE;
  FcsCall([&] { link->methodDatabase.driver.MethodDelete(); });
  m_methods.names[static_cast<size_t>(m_list.CurrentMethod())] = kDeletedName;
  m_list.SetNotify(FALSE);
  m_list.DeleteItem(m_list.FindMethodRow(m_list.CurrentMethod()));
  m_list.SetNotify(TRUE);
  m_list.ClearSelection();
  if (TextOf([&] { return link->parameters.driver.get_MethodName(); }) == name) {
    FcsCall([&] { link->parameters.driver.put_MethodName(""); });
    SetTitleSuffix("");
  }
  return TRUE;
}

BOOL CMethodSelectionDlg::ShowInfo() {
  const int method = m_list.CurrentMethod();
  if (method < 0 || method >= m_count) return CMethodDetailsDlg::ShowMethodDetails(*this, nullptr);
  const auto i = static_cast<size_t>(method);
  MethodListRow row;
  row.name = m_methods.names[i];
  row.category = m_methods.categories[i];
  row.user = m_methods.users[i];
  row.beamPath = m_methods.beamPaths[i];
  row.modified = m_methods.modified[i];
  return CMethodDetailsDlg::ShowMethodDetails(*this, &row);
}
