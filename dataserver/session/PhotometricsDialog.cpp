/*
 * Runs a modeless camera dialog that edits one settings record and hands it to the owner for light
 * exposures, grabs and focusing. The dialog template is built in code and registered before the
 * window is created. Edit fields are bound to the record through the base class, and
 * OnBoundValueChanged keeps the exposure slider and the light reference in step with them. Named
 * configurations are read from files into m_configurations and the combo box; Store and Delete
 * change the files and then reload both. Closing is offered to the owner first.
 */
#include "dataserver/session/PhotometricsDialog.h"

#include <algorithm>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CPhotometricsDialog, CImageOperationDialog)

namespace {

using D = CPhotometricsDialog;

// Must stay in ascending order, because ExposurePosition takes the first midpoint that is large
// enough. The ends, 10 and 30000, equal the limits given to the exposure edit field.
constexpr int kSteps[D::kExposureSteps] = {10,   15,   20,   30,   50,   75,    100,   150,   200,   300,  500,
                                           750,  1000, 1500, 2000, 3000, 5000, 7500, 10000, 15000, 20000, 30000};
constexpr DWORD kCannotInitialize = 0x12000D81;
constexpr DWORD kNoName = 0x15000CD5;
constexpr DWORD kLoadMustExist = 0x15000CBA;
constexpr DWORD kDeleteMustExist = 0x15000CB9;

void EnsureTemplate() {
  // The static initializer runs once per process, so constructing further dialogs does not
  // register the template again. A template already present in the resources is used in preference
  // to this one.
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kPhotometricsTemplate))) return true;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Camera";
    t.fontFace = "Helv";
    t.cx = 273;
    t.cy = 249;
    t.items.push_back({WC_BUTTON, "Dezirev", 0xFFFF, BS_GROUPBOX | WS_VISIBLE, 0, 5, 4, 263, 200});
    struct Row {
      const char* label;
      int edit, slider, spin;
    } rows[] = {{"Exposure Time :", D::kExposureEdit, D::kExposureSlider, D::kExposureSpin},
                {"Size X :", D::kSizeXEdit, D::kSizeXSlider, D::kSizeXSpin},
                {"Size Y :", D::kSizeYEdit, D::kSizeYSlider, D::kSizeYSpin},
                {"Binning factor :", D::kBinningEdit, D::kBinningSlider, D::kBinningSpin},
                {"Minimum Level :", D::kMinimumEdit, D::kMinimumSlider, D::kMinimumSpin},
                {"Maximum Level :", D::kMaximumEdit, D::kMaximumSlider, D::kMaximumSpin}};
    // y walks down the group box in dialog units: the six rows start at 16, 36, 56, 76, 96 and
    // 116, which leaves 136 for the adaptor row, 156 for the configurations and 174 for their
    // buttons.
    int y = 16;
    for (const Row& r : rows) {
      t.items.push_back({WC_STATIC, r.label, 0xFFFF, WS_VISIBLE, 0, 12, y + 2, 70, 8});
      t.items.push_back({TRACKBAR_CLASS, "", r.slider, TBS_HORZ | WS_VISIBLE | WS_TABSTOP, 0, 84, y, 110, 14});
      t.items.push_back({WC_EDIT, "", r.edit, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, 198, y, 40, 12});
      t.items.push_back({UPDOWN_CLASS, "", r.spin, UDS_ARROWKEYS | WS_VISIBLE, 0, 238, y, 8, 12});
      y += 20;
    }
    t.items.push_back({WC_STATIC, "TV Adaptor Magnification :", 0xFFFF, WS_VISIBLE, 0, 12, y + 2, 100, 8});
    t.items.push_back({WC_EDIT, "", D::kAdaptorEdit, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, 198, y, 40, 12});
    y += 20;
    t.items.push_back({WC_STATIC, "Configurations :", 0xFFFF, WS_VISIBLE, 0, 12, y + 2, 70, 8});
    t.items.push_back({WC_COMBOBOX, "", D::kConfigurations, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP,
                       0, 84, y, 110, 80});
    y += 18;
    t.items.push_back({WC_BUTTON, "Store", D::kStore, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 84, y, 34, 14});
    t.items.push_back({WC_BUTTON, "Apply", D::kApply, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 122, y, 34, 14});
    t.items.push_back({WC_BUTTON, "Delete", D::kDelete, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 160, y, 34, 14});
    // The two reference buttons are owner-drawn so that WindowProc can show them pressed for as
    // long as their flag is set.
    t.items.push_back({WC_BUTTON, "Exp.\n&Dark", D::kDark, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 12, 210, 40, 30});
    t.items.push_back({WC_BUTTON, "Exp\n&Light", D::kLight, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 56, 210, 40, 30});
    t.items.push_back({WC_BUTTON, "&Grab", D::kGrab, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 104, 210, 36, 30});
    t.items.push_back({WC_BUTTON, "Grab\n&New", D::kGrabNew, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 144,
                       210, 36, 30});
    t.items.push_back({WC_BUTTON, "&Focus", D::kFocus, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 184, 210, 36, 30});
    t.items.push_back({WC_BUTTON, "&Close", D::kClose, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 224, 210, 40, 30});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kPhotometricsTemplate), t);
    return true;
  }();
  (void)made;
}

}  // namespace

// Finds the step nearest to a time by comparing it with the midpoints between neighbours. Time 12
// gives position 0, as (10 + 15) / 2 = 12.5 is not below it; 13 passes that and stops at 17.5,
// position 1. Times above the last midpoint, 25000, give the last position.
int CPhotometricsDialog::ExposurePosition(int time) {
  for (int k = 0; k < kExposureSteps - 1; ++k)
    if ((kSteps[k] + kSteps[k + 1]) / 2.0 >= time) return k;
  return kExposureSteps - 1;
}

// Positions outside the table are clamped to its first or last step.
int CPhotometricsDialog::ExposureTime(int position) {
  if (position < 0) return kSteps[0];
  return kSteps[std::min(position, kExposureSteps - 1)];
}

// The base receives just the template's id; the template itself must exist by the time Show
// creates the window.
CPhotometricsDialog::CPhotometricsDialog() : CImageOperationDialog(kPhotometricsTemplate, nullptr) { EnsureTemplate(); }

BOOL CPhotometricsDialog::Show(ICameraDialogOwner* owner) {
  m_owner = owner;
  // An existing window is raised with its settings untouched, though the owner is replaced.
  // IsWindow covers a handle whose window has already gone.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::BringWindowToTop(m_hWnd);
    return TRUE;
  }
  // The template has no WS_VISIBLE: the window shows once it is made.
  if (!CreateModeless()) return FALSE;
  ::ShowWindow(m_hWnd, SW_SHOW);
  return TRUE;
}

BOOL CPhotometricsDialog::OnInitDialog() {
  CImageOperationDialog::OnInitDialog();
  DezirevSettings& s = m_settings;
  // The exposure slider moves through the exposure steps (WindowProc); the
  // other sliders move their values as the edit fields do.
  const BOOL bound =
      AddIntControl(&s.exposureTime, kExposureEdit, 0, kExposureSpin, 1, 1, 10, 30000, 1, 10) &&
      AddIntControl(&s.sizeX, kSizeXEdit, kSizeXSlider, kSizeXSpin, 1, 1, 1, 1317, 1, 10) &&
      AddIntControl(&s.sizeY, kSizeYEdit, kSizeYSlider, kSizeYSpin, 1, 1, 10, 1035, 1, 10) &&
      AddIntControl(&s.binning, kBinningEdit, kBinningSlider, kBinningSpin, 1, 1, 1, 16, 1, 10) &&
      AddIntControl(&s.minimumLevel, kMinimumEdit, kMinimumSlider, kMinimumSpin, 1, 1, 0, 4095, 1, 10) &&
      AddIntControl(&s.maximumLevel, kMaximumEdit, kMaximumSlider, kMaximumSpin, 1, 1, 0, 4095, 1, 10) &&
      AddDoubleControl(&s.adaptorMagnification, kAdaptorEdit, 0, 0, 0.01, 1, 0.1, 10.0, 1, 10);
  // The && chain above stops at the first control that cannot be bound. Either failure ends the
  // dialog, since it would otherwise show fields that do not follow the settings.
  if (!bound || !ReloadConfigurations()) {
    ReportMessage(kCannotInitialize);
    DestroyWindow();
    return FALSE;
  }
  ::SendDlgItemMessageA(m_hWnd, kExposureSlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kExposureSteps - 1));
  ::SendDlgItemMessageA(m_hWnd, kExposureSlider, TBM_SETPOS, TRUE, ExposurePosition(s.exposureTime));
  // Counterpart of the save on WM_DESTROY.
  RestoreWindowPosition(nullptr);
  return TRUE;
}

// Rebuilds the list and the combo box from the files on disk. It invalidates pointers obtained
// from FindConfiguration. A missing combo box is not a failure, because the list is loaded by
// then.
BOOL CPhotometricsDialog::ReloadConfigurations() {
  m_configurations.clear();
  CSafeString pattern;
  if (!GetDefaultCameraConfigurationPath(pattern)) return FALSE;
  std::string folder = static_cast<const char*>(pattern);
  // The search returns bare file names, so the folder is kept with its trailing backslash for
  // prefixing. Without a backslash, npos + 1 wraps to 0 and the folder becomes empty.
  folder.erase(folder.find_last_of('\\') + 1);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(pattern, &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      DezirevSettings record;
      // A file that cannot be read as a configuration is skipped without a message.
      if (record.ReadConfigurationFile((folder + found.cFileName).c_str(), TRUE)) m_configurations.push_back(record);
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  HWND combo = ::GetDlgItem(m_hWnd, kConfigurations);
  if (!combo) return TRUE;
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const DezirevSettings& c : m_configurations) {
    const char* name = c.name.empty() ? " " : c.name.c_str();
    // Both CB_ERR and CB_ERRSPACE are negative. The box sorts its entries, so their positions do
    // not match m_configurations and lookups go by name.
    if (::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name)) < 0) return FALSE;
  }
  return TRUE;
}

void CPhotometricsDialog::OnBoundValueChanged(int editId) {
  if (editId == kExposureEdit)
    ::SendDlgItemMessageA(m_hWnd, kExposureSlider, TBM_SETPOS, TRUE, ExposurePosition(m_settings.exposureTime));
  // A reference no longer matches a changed exposure or image.
  if (m_settings.lightReference && (editId == kExposureEdit || editId == kSizeXEdit || editId == kSizeYEdit ||
                                    editId == kBinningEdit)) {
    // Cleared before the redraw, which reads the flag. Level and magnification changes leave the
    // reference valid, and the dark reference is not affected here.
    m_settings.lightReference = 0;
    RedrawControl(kLight, FALSE);
  }
}

// Brings the controls up to date after the whole record was replaced. The exposure slider is set
// separately because it is not part of the exposure field's binding.
void CPhotometricsDialog::RefreshAll() {
  for (int id : {kExposureEdit, kSizeXEdit, kSizeYEdit, kBinningEdit, kMinimumEdit, kMaximumEdit, kAdaptorEdit})
    RefreshBinding(id);
  ::SendDlgItemMessageA(m_hWnd, kExposureSlider, TBM_SETPOS, TRUE, ExposurePosition(m_settings.exposureTime));
  RedrawControl(kDark, FALSE);
  RedrawControl(kLight, FALSE);
}

// Reports the missing name itself, so callers simply return on FALSE.
BOOL CPhotometricsDialog::TypedName(CSafeString& name) {
  if (!GetControlText(kConfigurations, name) || name.IsEmpty()) {
    ReportMessage(kNoName);
    return FALSE;
  }
  return TRUE;
}

// Matches the exact name, including case, and returns the first of any duplicates. The pointer
// leads into m_configurations and is valid until the next reload.
DezirevSettings* CPhotometricsDialog::FindConfiguration(const char* name) {
  if (!name || !*name) return nullptr;
  for (DezirevSettings& c : m_configurations)
    if (c.name == name) return &c;
  return nullptr;
}

void CPhotometricsDialog::OnStore() {
  CSafeString name;
  if (!TypedName(name)) return;
  BOOL written;
  if (DezirevSettings* existing = FindConfiguration(name)) {
    // Set aside and restored so that copying the current values cannot redirect the existing
    // record to another file.
    const std::string path = existing->filePath;
    existing->CopyValuesFrom(m_settings);
    existing->name = static_cast<const char*>(name);
    existing->filePath = path;
    written = existing->WriteConfigurationFile(nullptr, FALSE, FALSE);
  } else {
    DezirevSettings fresh = m_settings;
    // The copy may carry the path of the current settings; clearing it makes the new record be
    // written under the typed name.
    fresh.filePath.clear();
    written = fresh.WriteConfigurationFile(name, TRUE, FALSE);
  }
  // A failed write leaves the dialog open with its old list; a failed reload closes it.
  if (written && !ReloadConfigurations()) Close();
}

void CPhotometricsDialog::OnApply() {
  CSafeString name;
  if (!TypedName(name)) return;
  DezirevSettings* found = FindConfiguration(name);
  if (!found) {
    ReportMessage(kLoadMustExist, static_cast<const char*>(name));
    return;
  }
  // Applying takes over the stored values but not the file they came from.
  const std::string path = m_settings.filePath;
  m_settings.CopyValuesFrom(*found);
  m_settings.filePath = path;
  RefreshAll();
}

void CPhotometricsDialog::OnDelete() {
  CSafeString name;
  if (!TypedName(name)) return;
  DezirevSettings* found = FindConfiguration(name);
  if (!found) {
    ReportMessage(kDeleteMustExist, static_cast<const char*>(name));
    return;
  }
  // The order matters: the path belongs to a record that the reload destroys, and the reload must
  // no longer find the file. Failure of either step closes the dialog.
  if (!DeleteFileA(found->filePath.c_str()) || !ReloadConfigurations()) Close();
}

// The owner may remove the dialog itself; DestroyWindow is the fallback without an owner or when
// it declines. The callers here touch no member afterwards, which matters if removal deletes the
// object.
void CPhotometricsDialog::Close() {
  if (!m_owner || !m_owner->RemoveDialog(this)) DestroyWindow();
}

BOOL CPhotometricsDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo is MFC asking who would handle the command, not a click, so it goes to
  // the base without running anything.
  if (code == BN_CLICKED && !handlerInfo) {
    switch (static_cast<int>(id)) {
      case kStore: OnStore(); return TRUE;
      case kApply: OnApply(); return TRUE;
      case kDelete: OnDelete(); return TRUE;
      // IDCANCEL arrives from the Esc key and takes the same way out as the Close button.
      case kClose: case IDCANCEL: Close(); return TRUE;
      case kDark:
        m_settings.darkReference = m_settings.darkReference ? 0 : 1;
        RedrawControl(kDark, FALSE);
        return TRUE;
      case kLight:
        m_settings.lightReference = m_settings.lightReference ? 0 : 1;
        // Exposes only when the reference is switched on, with the flag already set in the record
        // passed on. Switching off just drops the flag.
        if (m_settings.lightReference && m_owner) m_owner->ExposeLight(m_settings);
        RedrawControl(kLight, FALSE);
        return TRUE;
      case kGrab:
        if (m_owner) m_owner->GrabCameraImage(m_settings, FALSE);
        return TRUE;
      case kFocus:
        // Differs from a plain grab only in the final flag.
        if (m_owner) m_owner->GrabCameraImage(m_settings, TRUE);
        return TRUE;
      case kGrabNew:
        if (m_owner) m_owner->GrabCameraImageNew(m_settings, FALSE);
        return TRUE;
      default: break;
    }
  }
  return CImageOperationDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CPhotometricsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
      // Scroll messages of all sliders arrive here, with the slider's handle in lParam; the others
      // are left to the base class.
      if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, kExposureSlider)) {
        const int position = static_cast<int>(::SendMessageA(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0));
        // Snaps the time to a table step. A typed value between steps, such as 12, stays as typed
        // until the slider is moved.
        m_settings.exposureTime = ExposureTime(position);
        RefreshBinding(kExposureEdit);
        // Called by hand so that a slider move drops the light reference just as typing does.
        OnBoundValueChanged(kExposureEdit);
        return 0;
      }
      break;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item && (item->CtlID == kDark || item->CtlID == kLight)) {
        // Works on a copy, leaving the caller's structure as it was. The pressed look comes from
        // the flag and not from the mouse, so the button stays down between clicks.
        DRAWITEMSTRUCT drawn = *item;
        const int flag = item->CtlID == kDark ? m_settings.darkReference : m_settings.lightReference;
        if (flag) drawn.itemState |= ODS_SELECTED;
        else drawn.itemState &= ~ODS_SELECTED;
        CDialogControlHelper::DrawButtonItem(&drawn, 0, nullptr, 0);
        return TRUE;
      }
      break;
    }
    case WM_DESTROY:
      // The window still exists during WM_DESTROY, so its position can be read here.
      SaveWindowPosition(nullptr);
      break;
    default: break;
  }
  return CImageOperationDialog::WindowProc(message, wParam, lParam);
}
