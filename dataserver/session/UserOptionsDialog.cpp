/*
 * Runs a tabbed options dialog whose controls are driven by the table from UserOptionsPages(): the
 * dialog walks that table to fill the controls from the option store and again to write them back
 * on OK. Run registers the templates, adds the pages, notes the options in kImmediate and enters
 * the modal loop. While it is open, clicks arrive in OnCmdMsg, and OnUpdate writes those few
 * options at once and enables other controls by them, so an end other than IDOK has to put them
 * back. Counters, ranges and colours wait in members until SaveControls.
 */
#include "dataserver/session/UserOptionsDialog.h"

#include "dataserver/session/DatabaseFileDialogs.h"
#include "platform/base/ErrorMode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/session/UserOptionsPages.h"
#include "platform/afx/RecentFileList.h"
#include "platform/registry/Registry.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using O = CUserOptions;

constexpr DWORD kCannotInitialize = 0x12000D81;
constexpr DWORD kNotADirectory = 0x65000D27;
constexpr DWORD kNotAValidPath = 0x15000D26;
constexpr UINT kSettingsForUser = 4117, kNoConfiguration = 3922;

constexpr int kConfigurationCombo = 2398, kDatabaseCombo = 2637, kDatabasePathEdit = 1609, kFixedDatabasePath = 1615;
constexpr int kAutoSaveCounterEdit = 2639, kAutoSaveCounterSpin = 2640;
constexpr int kSubDirectoryEdit = 1386, kSubDirectorySpin = 1387;
constexpr int kSecondsEdit = 2386, kSecondsSpin = 2388, kCyclesEdit = 2382, kCyclesSpin = 2383;
// The index is the stored auto-save mode: 2296 stands for 0 and 1389 for 3, matching the radio
// values in the page table. OnUpdate relies on this order.
constexpr int kAutoSaveModes[] = {2296, 1382, 1378, 1389};
// A click on one of these can change which other controls are enabled, so OnCmdMsg answers it with
// OnUpdate. Both radio buttons for the temporary path are listed because choosing either one
// alters the state.
constexpr int kUpdateControls[] = {1604, 2065, 1782, 2868, 2869, 2296, 1382, 1378, 1389, 2377, 2390, 2385, 2391};
constexpr int kPathEdits[] = {1609, 2066, 1783, 1381, 1384, 2871};
// Pairs of a button and the edit it fills: 1614 puts the home folder into 1609, and 1610 puts a
// chosen folder into the same edit.
constexpr struct {
  int button, edit;
} kDefaultPathButtons[] = {{1614, 1609}, {2068, 2066}, {1786, 1783}},
  kFolderButtons[] = {{1610, 1609}, {2067, 2066}, {1784, 1783}, {1380, 1381}, {1383, 1384}, {2870, 2871}};
constexpr int kDatabaseFileButton = 1379;

// The options the page logic writes while the dialog is open.
constexpr O::IntegerOption kImmediate[] = {O::kDatabaseSeparatePath, O::kImportSeparatePath, O::kExportSeparatePath,
                                           O::kTempSeparatePath, O::kUseAutoSave};

const char kUiSettingsKey[] = "Software\\Gorm Kvist Pelm GmbH\\UI\\Settings";

template <class F>
void ForEachControl(F f) {
  for (const UserOptionsPage& page : UserOptionsPages())
    for (const UserOptionsControl& control : page.controls) f(control);
}

// A string that cannot be loaded yields an empty text, so callers use the result without a check.
std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

}  // namespace

CUserOptionsDialog::CUserOptionsDialog() : CExtendedDialog(kUserOptionsTemplate, nullptr) {}

BOOL CUserOptionsDialog::Run(CUserOptions* options, const CRecentFileList* recent) {
  m_options = options;
  m_recent = recent;
  if (!options) return FALSE;
  // The templates have to be registered first, because AddTabPage and the dialog itself refer to
  // them by id.
  EnsureUserOptionsTemplates();
  Helper().Reset(kUserOptionsTemplate);
  for (const UserOptionsPage& page : UserOptionsPages())
    if (!AddTabPage(kUserOptionsTab, page.templateId)) return FALSE;
  // Taken before DoModal because OnInitDialog already runs OnUpdate, which writes these options.
  // Clearing the list keeps the values of an earlier Run out of it.
  m_before.clear();
  for (O::IntegerOption option : kImmediate) m_before.emplace_back(option, options->Get(option));
  const INT_PTR result = DoModal();
  // Covers Cancel as well as the 0 that OnInitDialog passes to EndDialog when it fails. The
  // remaining page controls reach the store through SaveControls, which OnOK alone calls.
  if (result != IDOK) {
    for (const auto& [option, value] : m_before) options->Set(option, value);
    return FALSE;
  }
  options->Save();
  return TRUE;
}

BOOL CUserOptionsDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog() || !m_options) {
    ReportMessage(kCannotInitialize);
    EndDialog(0);
    return FALSE;
  }
  CSafeString user;
  // If the user name cannot be read, the window keeps the caption from its template.
  if (GetUserName(user)) SetWindowText((ModuleText(kSettingsForUser) + static_cast<const char*>(user)).c_str());
  // The colour buttons edit these copies; the store receives them in SaveControls, so a colour
  // picked before Cancel is not stored.
  m_imageBackground = static_cast<COLORREF>(m_options->GetImageBackColor());
  m_diagramBackground = static_cast<COLORREF>(m_options->GetDiagramBackColor());
  LoadControls();
  FillConfigurations();
  // Stored numbers are forced into the limits given to AddIntControl below, so the fields start
  // within range: 40000 becomes 32767 and -5 becomes 0. The seconds have a lower limit above zero,
  // so a stored 0 becomes 0.001.
  m_autoSaveCounter = static_cast<int>(std::clamp<long>(m_options->GetAutoSaveCount(), 0, 32767));
  m_subDirectoryCounter = static_cast<int>(std::clamp<long>(m_options->GetMetaSubDirectoryCount(), 0, 32767));
  m_cycles = static_cast<int>(std::clamp<long>(m_options->GetPointScanCycleRange(), 0, 32767));
  m_seconds = std::clamp(m_options->GetPointScanSecondsRange(), 0.001, 100000.0);
  AddIntControl(&m_autoSaveCounter, kAutoSaveCounterEdit, 0, kAutoSaveCounterSpin, 1, 1, 0, 32767, 1, 10);
  AddIntControl(&m_subDirectoryCounter, kSubDirectoryEdit, 0, kSubDirectorySpin, 1, 1, 0, 32767, 1, 10);
  AddIntControl(&m_cycles, kCyclesEdit, 0, kCyclesSpin, 1, 1, 0, 32767, 1, 10);
  AddDoubleControl(&m_seconds, kSecondsEdit, 0, kSecondsSpin, 0.001, 1, 0.001, 100000, 1, 10);
  HWND combo = ::GetDlgItem(m_hWnd, kDatabaseCombo);
  if (m_recent && combo)
    for (int i = 0; i < m_recent->GetSize(); ++i)
      if (!(*m_recent)[i].IsEmpty())
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>((*m_recent)[i])));
  SetControlText(kDatabaseCombo, m_options->GetText(O::kAutoSaveDatabasePath).c_str());
  SizeTabs();
  // LoadControls has just filled the path edit, which can raise EN_CHANGE and so set this flag.
  // Clearing it here leaves it to record changes made from now on.
  m_databasePathEdited = FALSE;
  // Has to follow LoadControls: OnUpdate copies check states into the store, and with the boxes
  // still unchecked it would switch the separate-path options off.
  OnUpdate();
  return TRUE;
}

void CUserOptionsDialog::SizeTabs() {
  // Four tabs of one width to a row: the sixteen pages stand in four rows.
  HWND tab = ::GetDlgItem(m_hWnd, kUserOptionsTab);
  RECT client{}, first{};
  if (!tab || !::GetClientRect(tab, &client) || !::SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)))
    return;
  ::SendMessageA(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(client.right / 4 - 2, first.bottom - first.top + 4));
}

void CUserOptionsDialog::LoadControls() {
  // Check boxes without an option and edits without a text option are passed over; the numeric
  // edits among them belong to the members bound in OnInitDialog. The configuration combo is left
  // to FillConfigurations, which selects from its list.
  ForEachControl([this](const UserOptionsControl& c) {
    if (c.kind == UserOptionsControl::kCheck && c.integer >= 0)
      SetCheck(c.id, m_options->Is(static_cast<O::IntegerOption>(c.integer)) ? BST_CHECKED : BST_UNCHECKED);
    else if (c.kind == UserOptionsControl::kRadio)
      SetCheck(c.id, m_options->Get(static_cast<O::IntegerOption>(c.integer)) == c.value ? BST_CHECKED : BST_UNCHECKED);
    else if ((c.kind == UserOptionsControl::kEdit || c.kind == UserOptionsControl::kCombo) && c.textOption >= 0 &&
             c.id != kConfigurationCombo)
      SetControlText(c.id, m_options->GetText(static_cast<O::TextOption>(c.textOption)).c_str());
  });
  // The live image is always shown beside the mean-of-regions scan.
  SetCheck(2391, m_options->IsMeanOfRoiLiveImage() ? BST_CHECKED : BST_UNCHECKED);
  // The point scan shares the mean-of-regions page: its settings are shown
  // over the region set's and OK writes the page to both.
  ForEachControl([this](const UserOptionsControl& c) {
    // This pass replaces states set by the first one, so it has to come second. With region
    // diagram type 2 and point scan type 1, the first pass checks 2393; this one unchecks it and
    // checks 2379.
    const auto pointScan = PointScanTwin(c.integer);
    if (pointScan < 0) return;
    const long value = m_options->Get(static_cast<O::IntegerOption>(pointScan));
    if (c.kind == UserOptionsControl::kRadio)
      SetCheck(c.id, value == c.value ? BST_CHECKED : BST_UNCHECKED);
    else if (c.kind == UserOptionsControl::kCheck)
      SetCheck(c.id, value ? BST_CHECKED : BST_UNCHECKED);
  });
}

// LoadControls and SaveControls both go through this mapping, so a pair added here is shown and
// saved without further code if its control is a check box or radio button.
int CUserOptionsDialog::PointScanTwin(int option) {
  switch (option) {
    case O::kMeanOfRoiScalingType: return O::kPointScanScalingType;
    case O::kMeanOfRoiDiagramType: return O::kPointScanDiagramType;
    case O::kMeanOfRoiMonoDiagram: return O::kPointScanMonoDiagram;
    default: return -1;
  }
}

void CUserOptionsDialog::FillConfigurations() {
  HWND combo = ::GetDlgItem(m_hWnd, kConfigurationCombo);
  if (!combo) return;
  // Added first so that it holds index 0, the fallback selection below. The combo's template has
  // no CBS_SORT, so entries keep the order in which they are added.
  const std::string none = ModuleText(kNoConfiguration);
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kUiSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char name[1001];
    for (DWORD index = 0;; ++index) {
      // RegEnumKeyExA overwrites the length with that of the name it returned, so the capacity has
      // to be set again on each turn.
      DWORD length = sizeof name - 1;
      // Any failure ends the list; the usual one is the index running past the last subkey.
      if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    RegCloseKey(key);
  }
  const std::string& stored = m_options->GetText(O::kConfiguration);
  // Starting at -1 searches the whole list. A stored name whose subkey is gone falls back to entry
  // 0, and OK then stores that entry's text.
  const LRESULT found =
      ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(stored.c_str()));
  ::SendMessageA(combo, CB_SETCURSEL, found == CB_ERR ? 0 : found, 0);
}

int CUserOptionsDialog::CheckedValue(int option, long fallback) {
  long value = fallback;
  ForEachControl([&](const UserOptionsControl& c) {
    if (c.kind == UserOptionsControl::kRadio && c.integer == option && GetCheck(c.id) == BST_CHECKED) value = c.value;
  });
  return static_cast<int>(value);
}

void CUserOptionsDialog::SetAvailable(std::initializer_list<int> ids, BOOL available) {
  for (int id : ids) SetTabPageControlState(kUserOptionsTab, id, available);
}

// Copies the checks that govern other controls into the store, then enables the dependent groups
// from the store's values. It has to run after any change to a control in kUpdateControls.
void CUserOptionsDialog::OnUpdate() {
  m_options->SetDatabaseSeparatePath(GetCheck(1604) == BST_CHECKED);
  m_options->SetImportSeparatePath(GetCheck(2065) == BST_CHECKED);
  m_options->SetExportSeparatePath(GetCheck(1782) == BST_CHECKED);
  m_options->SetTempSeparatePath(GetCheck(2869) == BST_CHECKED);
  // With none of the four checked, the stored mode stays as it was.
  for (int mode = 0; mode < 4; ++mode)
    if (GetCheck(kAutoSaveModes[mode]) == BST_CHECKED) m_options->SetUseAutoSave(mode);
  SetAvailable({1603, 1615, 1609, 1614, 1610}, m_options->IsDatabaseSeparatePath());
  SetAvailable({2064, 2069, 2066, 2068, 2067}, m_options->IsImportSeparatePath());
  SetAvailable({1781, 1787, 1783, 1786, 1784}, m_options->IsExportSeparatePath());
  SetAvailable({2871, 2870}, m_options->IsTempSeparatePath());
  // One group belongs to each of the modes 1, 3 and 2 below; mode 0 disables all three groups.
  const long mode = m_options->GetUseAutoSave();
  SetAvailable({2638, 2636, 2641, 2639, 2640, 2642, 2637, 1379}, mode == 1);
  SetAvailable({1385, 1391, 1388, 1384, 1383, 1390, 1386, 1387}, mode == 3);
  SetAvailable({1375, 1381, 1380}, mode == 2);
  SetAvailable({2386, 2388, 2389, 2387}, GetCheck(2390) == BST_CHECKED);
  SetAvailable({2382, 2383, 2384}, GetCheck(2385) == BST_CHECKED);
  SetAvailable({2396, 2395}, TRUE);
  // This box only displays its state: the table gives it no option, so SaveControls passes over
  // it.
  SetAvailable({2391}, FALSE);
  ShowTabPage(kUserOptionsTab);
}

void CUserOptionsDialog::SaveControls() {
  // An unchecked radio button is skipped rather than written, so an option receives the value of
  // its checked button and not that of the last one in the table.
  ForEachControl([this](const UserOptionsControl& c) {
    if (c.kind == UserOptionsControl::kCheck && c.integer >= 0)
      m_options->Set(static_cast<O::IntegerOption>(c.integer), GetCheck(c.id) == BST_CHECKED ? 1 : 0);
    else if (c.kind == UserOptionsControl::kRadio && GetCheck(c.id) == BST_CHECKED)
      m_options->Set(static_cast<O::IntegerOption>(c.integer), c.value);
    else if ((c.kind == UserOptionsControl::kEdit || c.kind == UserOptionsControl::kCombo) && c.textOption >= 0) {
      CSafeString text;
      GetControlText(c.id, text);
      m_options->SetText(static_cast<O::TextOption>(c.textOption), text.IsEmpty() ? "" : static_cast<const char*>(text));
    }
  });
  // The edits of these counters have no text option, so the pass above skipped them and the bound
  // members supply the values.
  m_options->SetAutoSaveCount(m_autoSaveCounter);
  m_options->SetMetaSubDirectoryCount(m_subDirectoryCounter);
  // Stores the shared choices again under the point scan's options. With 2393 checked, the region
  // set has received 2 above, while the point scan keeps the diagram type it had.
  ForEachControl([this](const UserOptionsControl& c) {
    const int pointScan = PointScanTwin(c.integer);
    if (pointScan < 0) return;
    const auto option = static_cast<O::IntegerOption>(pointScan);
    if (c.kind == UserOptionsControl::kCheck) {
      m_options->Set(option, GetCheck(c.id) == BST_CHECKED ? 1 : 0);
    } else if (c.kind == UserOptionsControl::kRadio && GetCheck(c.id) == BST_CHECKED) {
      // The point scan draws no diagram per region: with that choice it keeps its own.
      if (option != O::kPointScanDiagramType || c.value <= 1) m_options->Set(option, c.value);
    }
  });
  // One pair of fields serves both scans. OnInitDialog fills it from the point scan's ranges, and
  // after OK both hold the same values.
  m_options->SetMeanOfRoiCycleRange(m_cycles);
  m_options->SetMeanOfRoiSecondsRange(m_seconds);
  m_options->SetPointScanCycleRange(m_cycles);
  m_options->SetPointScanSecondsRange(m_seconds);
  m_options->SetImageBackColor(static_cast<long>(m_imageBackground));
  m_options->SetDiagramBackColor(static_cast<long>(m_diagramBackground));
  // Relies on the first pass having stored the edited start path, which is read back here.
  if (m_databasePathEdited && GetCheck(kFixedDatabasePath) == BST_CHECKED)
    m_options->LeaveDatabaseDirectory(m_options->GetText(O::kDatabaseStartPath));
}

void CUserOptionsDialog::OnOK() {
  // A failed validation leaves the dialog open with nothing saved. SaveControls has to precede the
  // base call, while the controls still hold the user's input.
  if (!Helper().ValidateAll(this)) return;
  SaveControls();
  CExtendedDialog::OnOK();
}

void CUserOptionsDialog::CheckPathEdit(int id) {
  char* text = GetControlTextCopy(id);
  // The copied text is released with StrFree on both ways out. Past this test it has at least one
  // character, which the index length - 1 below needs.
  if (!text || !*text) {
    StrFree(&text);
    return;
  }
  // The question appears only if the folder cannot be entered; any answer but yes skips the
  // creation and leaves the path in the edit.
  if (!ChangeDirectoryPath(text) && ReportMessage(kNotADirectory, text) == IDYES) {
    const size_t length = std::strlen(text);
    std::string folder = text;
    if (text[length - 1] != '\\' && text[length - 1] != ':') folder += '\\';
    CreateDirectoryPath(folder.c_str(), FALSE);
  }
  // Takes the pointer's address and may replace the string, so text has to be used and freed
  // through the same variable afterwards.
  MakeFullPath(&text);
  SetControlText(id, text);
  StrFree(&text);
}

void CUserOptionsDialog::CheckDatabaseFile() {
  CSafeString text;
  if (!GetControlText(kDatabaseCombo, text) || text.IsEmpty()) return;
  // Opened only as a test and closed at once. A failure is reported, but the text stays in the
  // box.
  HANDLE file = CreateFileA(text, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportMessage(kNotAValidPath, static_cast<const char*>(text));
    return;
  }
  CloseHandle(file);
}

void CUserOptionsDialog::ChooseFolder(int editId) {
  // The platform's dialogs leave the process's current directory alone: only
  // the error mode needs putting back.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  CSafeString folder;
  GetControlText(editId, folder);
  CChooseDirectoryDialog dialog(m_hWnd);
  if (!folder.IsEmpty()) dialog.SetInitialFolder(static_cast<const char*>(folder));
  CSafeString chosen;
  if (dialog.Choose(chosen) == 1 && !chosen.IsEmpty()) SetControlText(editId, chosen);
  SetErrorMode(mode);
}

void CUserOptionsDialog::ChooseDatabaseFile() {
  CChooseDatabaseDialog dialog(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, m_hWnd);
  std::string folder;
  if (m_options->EnterDatabaseDirectory(folder)) dialog.SetInitialFolder(folder);
  const INT_PTR ended = dialog.DoModal();
  // Runs after Cancel too, so the folder the dialog ended in is handed over whatever the result;
  // the combo changes only on OK.
  m_options->LeaveDatabaseDirectory(dialog.GetEndFolder());
  if (ended == IDOK && !dialog.GetPathName().empty()) SetControlText(kDatabaseCombo, dialog.GetPathName().c_str());
}

void CUserOptionsDialog::PutUserDefaultPath(int editId) {
  char* home = GetHomeFolder();
  if (home) SetControlText(editId, home);
  StrFree(&home);
}

void CUserOptionsDialog::ChooseBackground(int buttonId) {
  // A reference to the member, so the assignment near the end changes the stored copy for this
  // button.
  COLORREF& color = buttonId == kImageBackground ? m_imageBackground : m_diagramBackground;
  COLORREF custom[16];
  // The colour box needs an array of exactly sixteen custom colours. Missing profile entries start
  // as white.
  for (int i = 0; i < 16; ++i)
    custom[i] = static_cast<COLORREF>(
        GetProfileLong("Render3D", ("CustomColor" + std::to_string(i)).c_str(), 0xFFFFFF, 0, 0xFFFFFF));
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = m_hWnd;
  choose.rgbResult = color;
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT;
  // The colour box is modal for the whole program, as this dialog is.
  const HWND active = ::GetActiveWindow();
  WindowLists lists;
  if (!DisableProcessWindows(lists)) return;
  const BOOL chosen = ChooseColorA(&choose);
  // The windows are enabled again before the former one is activated, since a disabled window
  // should not receive the focus.
  RestoreProcessWindows(lists);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  if (!chosen) return;
  for (int i = 0; i < 16; ++i)
    WriteProfileLong("Render3D", ("CustomColor" + std::to_string(i)).c_str(), static_cast<long>(custom[i]));
  color = choose.rgbResult;
  // The repaint arrives as WM_DRAWITEM, where WindowProc reads the new colour from the member.
  RedrawControl(buttonId, FALSE);
}

BOOL CUserOptionsDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // With handlerInfo set, the framework is asking who handles the command instead of sending it,
  // so no action may run here.
  if (!handlerInfo) {
    if (code == BN_CLICKED) {
      if (std::find(std::begin(kUpdateControls), std::end(kUpdateControls), control) != std::end(kUpdateControls)) {
        OnUpdate();
        return TRUE;
      }
      for (const auto& b : kDefaultPathButtons)
        if (b.button == control) {
          PutUserDefaultPath(b.edit);
          return TRUE;
        }
      for (const auto& b : kFolderButtons)
        if (b.button == control) {
          ChooseFolder(b.edit);
          return TRUE;
        }
      if (control == kDatabaseFileButton) {
        ChooseDatabaseFile();
        return TRUE;
      }
      if (control == kImageBackground || control == kDiagramBackground) {
        ChooseBackground(control);
        return TRUE;
      }
    }
    // Changes and focus losses are acted on and still passed to the base class, whereas the clicks
    // handled above end here.
    if (code == EN_CHANGE && control == kDatabasePathEdit) m_databasePathEdited = TRUE;
    if (code == EN_KILLFOCUS && std::find(std::begin(kPathEdits), std::end(kPathEdits), control) != std::end(kPathEdits))
      CheckPathEdit(control);
    if (code == CBN_KILLFOCUS && control == kDatabaseCombo) CheckDatabaseFile();
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CUserOptionsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item && (item->CtlID == kImageBackground || item->CtlID == kDiagramBackground)) {
      // Owner-drawn buttons paint nothing themselves. The brush is made for this one paint and has
      // to be deleted, or each repaint would leak a GDI object.
      HBRUSH brush = CreateSolidBrush(item->CtlID == kImageBackground ? m_imageBackground : m_diagramBackground);
      FillRect(item->hDC, &item->rcItem, brush);
      DeleteObject(brush);
      RECT edge = item->rcItem;
      DrawEdge(item->hDC, &edge, EDGE_SUNKEN, BF_RECT);
      return TRUE;
    }
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
