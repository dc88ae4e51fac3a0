/*
 * Runs a modal dialog that keeps two copies of state: the caller's settings in m_working and the
 * configurations read from disk in m_stored. Run fills the first and FillList the second, and the
 * button handlers copy between them by the name typed in the combo box. Apply copies a stored
 * record into m_working and ends with IDOK, which is what makes Run hand the settings back. Store
 * and Delete change files and then read the list again.
 */
#include "dataserver/camera/CameraConfigDialog.h"

#include <cstring>
#include <new>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/FileApi.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

using C = CCameraConfigDialog;
constexpr DWORD kMsgConfigDialogInit = 3457, kMsgNoName = 3285, kMsgLoadMustExist = 3258,
                kMsgDeleteMustExist = 3257;

// Registers the template once, through the static initialiser, and returns its id. The constructor
// calls it while building the base class argument, so the template exists before the base class
// receives the id.
UINT EnsureConfigTemplate() {
  static const bool made = [] {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Camera Configurations";
    t.fontFace = "Helv";
    t.cx = 200;
    t.cy = 60;
    // The height of 80 includes the dropped-down list, not just the edit line. CBS_SORT orders the
    // names, so positions in the box need not match those in m_stored.
    t.items.push_back({WC_COMBOBOX, "", C::kName, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, 0,
                       8, 8, 184, 80});
    t.items.push_back({WC_BUTTON, "Store", C::kStore, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 8, 30, 40, 14});
    t.items.push_back({WC_BUTTON, "Apply", C::kApply, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 52, 30, 40, 14});
    t.items.push_back({WC_BUTTON, "Delete", C::kDelete, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 96, 30, 40, 14});
    // Its id, 2, equals IDCANCEL. OnCmdMsg has no case for it and leaves the click to the base
    // class.
    t.items.push_back({WC_BUTTON, "&Close", C::kClose, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 152, 30, 40, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(C::kTemplate), t);
    return true;
  }();
  (void)made;
  return C::kTemplate;
}

}  // namespace

CCameraConfigDialog::CCameraConfigDialog() : CExtendedDialog(EnsureConfigTemplate(), nullptr) {}

BOOL CCameraConfigDialog::Run(CCameraConfiguration& configuration) {
  try {
    m_working = configuration;
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // Any result but IDOK leaves the caller's configuration as it was, since only m_working was
  // edited.
  if (DoModal() != IDOK) return FALSE;
  configuration = m_working;
  return TRUE;
}

BOOL CCameraConfigDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  if (!FillList()) {
    ReportMessage(kMsgConfigDialogInit);
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

// Rebuilds m_stored from disk, so every pointer obtained from Find before this call is dangling
// afterwards.
BOOL CCameraConfigDialog::FillList() {
  if (!ListConfigurations(m_stored)) return FALSE;
  CDialogControlHelper::ResetCombo(m_hWnd, kName);
  for (const auto& record : m_stored)
    if (!CDialogControlHelper::AddComboString(m_hWnd, kName, record->name.IsEmpty() ? " " : record->name, 0))
      return FALSE;
  return TRUE;
}

BOOL CCameraConfigDialog::TypedName(CSafeString& name) {
  if (!GetControlText(kName, name) || name.IsEmpty()) {
    ReportMessage(kMsgNoName | kCategoryUserInput);
    return FALSE;
  }
  return TRUE;
}

// Matches the exact, case-sensitive name and returns the first of any duplicates. Unnamed records,
// shown as a blank, are never found.
CCameraConfiguration* CCameraConfigDialog::Find(const char* name) {
  for (const auto& record : m_stored)
    if (!record->name.IsEmpty() && std::strcmp(record->name, name) == 0) return record.get();
  return nullptr;
}

void CCameraConfigDialog::OnApply() {
  CSafeString name;
  if (!TypedName(name)) return;
  CCameraConfiguration* found = Find(name);
  if (!found) {
    ReportMessage(kMsgLoadMustExist | kCategoryUserInput, static_cast<const char*>(name));
    return;
  }
  m_working = *found;
  EndDialog(IDOK);
}

void CCameraConfigDialog::OnStore() {
  CSafeString name;
  if (!TypedName(name)) return;
  if (CCameraConfiguration* found = Find(name)) {
    // Every value but its own name and the file it was listed from.
    const CSafeString ownName = found->name, ownPath = found->path;
    *found = m_working;
    found->name = ownName;
    found->path = ownPath;
    found->Write(nullptr, FALSE, FALSE);
  } else {
    // Write sets the name and path of the object it is called on; the copy keeps those changes out
    // of m_working.
    CCameraConfiguration fresh = m_working;
    fresh.Write(name, TRUE, FALSE);
  }
  // Also runs when the user declines the overwrite: the record in memory has already been changed,
  // and reading the files again restores it.
  FillList();
}

void CCameraConfigDialog::OnDelete() {
  CSafeString name;
  if (!TypedName(name)) return;
  CCameraConfiguration* found = Find(name);
  if (!found || found->path.IsEmpty()) {
    ReportMessage(kMsgDeleteMustExist | kCategoryUserInput, static_cast<const char*>(name));
    return;
  }
  // A file that will not go, or a list that cannot be read again, leaves the
  // dialog open as it is; the user sees the name still listed.
  if (DeleteFileA(found->path) && FillList()) EndDialog(IDCANCEL);
}

BOOL CCameraConfigDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (code == BN_CLICKED && !handlerInfo && m_hWnd) {
    switch (static_cast<int>(id)) {
      case kStore: OnStore(); return TRUE;
      case kApply: OnApply(); return TRUE;
      case kDelete: OnDelete(); return TRUE;
      default: break;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
