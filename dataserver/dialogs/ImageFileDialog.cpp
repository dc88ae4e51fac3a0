/*
 * Runs the system's open or save dialog with a hook that turns its notifications into virtual
 * calls on the object. DoModal fills the structure from the members, disables the process's
 * windows, shows the dialog and restores them. The hook finds its object through lCustData and
 * keeps the dialog's handle while it runs, which the getters and control setters need. Afterwards
 * the chosen file and the last folder shown remain for the folder queries.
 */
#include "dataserver/dialogs/ImageFileDialog.h"

#include <cstring>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Directory.h"
#include "platform/win/Dialogs.h"

namespace {

// The framework's own flags, always set.
constexpr DWORD kHookFlags = OFN_ENABLEHOOK | OFN_EXPLORER;

// What a CDM_ getter answers.
std::string AskDialog(HWND dialog, UINT message) {
  if (!dialog) return std::string();
  char text[MAX_PATH * 2] = {};
  // The CDM_ getters return the length needed, terminator included, or a negative value on
  // failure; both failure and no answer become an empty string.
  if (SendMessageA(dialog, message, sizeof text, reinterpret_cast<LPARAM>(text)) <= 0) return std::string();
  return text;
}

// The process's windows are disabled through the dialog base's own lists.
class WindowDisabler : public CExtendedDialog {
 public:
  bool Disable() { return DisableProcessWindows(m_lists); }
  void Restore() { RestoreProcessWindows(m_lists); }

 private:
  WindowLists m_lists;
};

}  // namespace

CImageFileDialog::CImageFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                                   const char* filter, HWND parent)
    : m_open(open), m_filter(filter ? filter : ""), m_extension(defaultExtension ? defaultExtension : "") {
  if (!m_extension.empty() && m_extension[0] == '.') m_extension.erase(0, 1);
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  // The list must end in two zeros: "A|*.a" becomes A, 0, *.a, 0, and c_str() adds the second. A
  // null or empty filter leaves a size of 1, which DoModal passes on as no filter.
  m_filter.push_back('\0');
  if (fileName) std::strncpy(m_file, fileName, sizeof m_file - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.Flags = flags | kHookFlags;
  m_ofn.nFilterIndex = 1;
}

void CImageFileDialog::SetFilter(const char* filter) {
  m_filter = filter ? filter : "";
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  m_filter.push_back('\0');
}

void CImageFileDialog::SetTemplate(UINT id) {
  m_template = id;
  m_ofn.Flags |= OFN_ENABLETEMPLATE;
}

std::string CImageFileDialog::GetFolderPath() const { return AskDialog(m_dialog, CDM_GETFOLDERPATH); }
std::string CImageFileDialog::GetFileSpec() const { return AskDialog(m_dialog, CDM_GETSPEC); }
std::string CImageFileDialog::GetFilePath() const { return AskDialog(m_dialog, CDM_GETFILEPATH); }

void CImageFileDialog::SetControlText(int id, const char* text) {
  if (m_dialog) SendMessageA(m_dialog, CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text));
}

void CImageFileDialog::HideControl(int id) {
  if (m_dialog) SendMessageA(m_dialog, CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
}

void CImageFileDialog::SetDefaultExtension(const char* extension) {
  m_extension = extension ? extension : "";
  // The dialog wants the extension without its dot: ".bmp" becomes "bmp".
  if (!m_extension.empty() && m_extension[0] == '.') m_extension.erase(0, 1);
  if (m_dialog) SendMessageA(m_dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_extension.c_str()));
}

void CImageFileDialog::OnInitDone() {
  if (CWnd* dialog = CWnd::FromHandle(m_dialog)) CDialogControlHelper::CenterWindowOnScreen(dialog);
}

// Messages that come before WM_INITDIALOG find no object stored and get 0, the default handling.
UINT_PTR CALLBACK CImageFileDialog::HookProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CImageFileDialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CImageFileDialog*>(reinterpret_cast<LPOPENFILENAMEA>(lParam)->lCustData);
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->m_child = hwnd;
    // With OFN_EXPLORER the hook belongs to a child window inside the dialog. The CDM_ messages
    // must go to the real dialog, its parent.
    self->m_dialog = (self->m_ofn.Flags & OFN_EXPLORER) ? GetParent(hwnd) : hwnd;
  } else {
    self = reinterpret_cast<CImageFileDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  }
  return self ? self->OnHook(message, wParam, lParam) : 0;
}

UINT_PTR CImageFileDialog::OnHook(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
      switch (notice->hdr.code) {
        case CDN_INITDONE: OnInitDone(); return TRUE;
        case CDN_SELCHANGE: OnFileNameChange(); return TRUE;
        case CDN_FOLDERCHANGE:
          // Stored before the virtual call, so an override already sees the new folder, and kept
          // for GetEndFolder after the dialog is gone.
          m_shownFolder = GetFolderPath();
          OnFolderChange();
          return TRUE;
        case CDN_TYPECHANGE: OnTypeChange(); return TRUE;
        case CDN_FILEOK: {
          const BOOL refused = OnFileNameOK();
          // The dialog reads the answer from DWLP_MSGRESULT of the hook's window, not from the
          // return value alone; nonzero there keeps the dialog open.
          SetWindowLongPtrA(m_child, DWLP_MSGRESULT, refused ? 1 : 0);
          return TRUE;
        }
      }
      return FALSE;
    }
  }
  return OnMessage(message, wParam, lParam);
}

std::string CImageFileDialog::GetFolder() const {
  const std::string path = m_file;
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string CImageFileDialog::GetEndFolder() const {
  if (!m_chosen) return m_shownFolder;
  std::string folder = GetFolder();
  if (folder.empty()) return m_shownFolder;
  const size_t n = folder.size();
  // Drops the last separator except at a root: "C:\pics\a.bmp" gives "C:\pics", while "C:\a.bmp"
  // keeps "C:\" because a colon stands before the separator.
  if (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\') && folder[n - 2] != ':') folder.pop_back();
  return folder;
}

INT_PTR CImageFileDialog::DoModal() {
  std::string folder = m_folder;
  if (folder.empty()) {
    char current[MAX_PATH] = {};
    if (GetCurrentDirectoryA(sizeof current, current)) folder = current;
  }
  m_shownFolder = folder;
  m_chosen = false;
  m_ofn.lpstrFilter = m_filter.size() > 1 ? m_filter.c_str() : nullptr;
  m_ofn.lpstrFile = m_file;
  m_ofn.nMaxFile = sizeof m_file;
  m_ofn.lpstrInitialDir = folder.c_str();
  m_ofn.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
  m_ofn.lpstrDefExt = m_extension.empty() ? nullptr : m_extension.c_str();
  m_ofn.lpfnHook = HookProcedure;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  m_ofn.hInstance = m_resources ? m_resources : AfxGetResourceHandle();
  m_ofn.lpTemplateName = m_template ? MAKEINTRESOURCE(m_template) : nullptr;
  // Read before the windows are disabled, since that and the dialog can change the active window.
  HWND active = GetActiveWindow();
  WindowDisabler disabler;
  if (!disabler.Disable()) return -1;
  const BOOL chosen = m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  m_chosen = chosen != FALSE;
  // Cleared so that the getters answer with empty strings and the control setters do nothing once
  // the dialog is gone.
  m_child = m_dialog = nullptr;
  disabler.Restore();
  // Comes after Restore, so that the window is enabled again when it is activated; it may have
  // been destroyed meanwhile, hence the check.
  if (active && IsWindow(active)) SetActiveWindow(active);
  return chosen ? IDOK : IDCANCEL;
}

