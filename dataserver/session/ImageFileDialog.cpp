/*
 * Runs the platform's open and save dialogs with a hook procedure and builds the image database
 * commands on them. DoModal fills the OPENFILENAMEA from the stored settings and passes the object
 * along in lCustData; HookProcedure finds it again, and OnHook spreads the messages over the
 * handlers. The dialog's window handles are cleared when it ends, after which the text getters
 * answer empty. CreateImageDatabase makes the folder and an empty database and ends in
 * OpenImageDatabase, which attaches the session, makes the database current and adds it to the
 * recent list.
 */
#include "dataserver/session/ImageFileDialog.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/parameters/DatabaseAccess.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Exception.h"
#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | 5207;  // "Internal program error!\nSession root object not available!"
constexpr DWORD kMsgCannotOpenDatabase = kCategorySystemResources | 3459;
constexpr UINT kStrOpenDatabase = 4002, kStrChooseDatabase = 3722, kStrCreateDatabase = 3916;
constexpr DWORD kMsgNoCurrentDirectory = kCategorySystemResources | kMessageAppendSystemText | 5212;
constexpr DWORD kMsgNotAValidPath = kCategoryUserInput | 5213;  // "\"%s\" is not a valid path"
constexpr DWORD kMsgInternalError = kCategoryInternal | 5250;  // "Internal program error"
constexpr UINT kStrChoose = 3721, kStrCreate = 3913, kStrCreateIn = 3914, kStrCreateType = 3915;
constexpr size_t kFolderRoom = 256;
// The framework's own flags, always set.
constexpr DWORD kHookFlags = OFN_ENABLEHOOK | OFN_EXPLORER;

// The old-style file dialog finds its controls by their fixed IDs, so those not offered here stay
// in the template as hidden ones. The hidden name field 1152 (edt1) is also what OnFileNameOK
// writes the wanted folder into.
const char kChooseDirectoryScript[] = R"(3043 DIALOGEX 36, 24, 200, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Choose Directory"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Directory &name:", -1, 6, 6, 92, 9
    EDITTEXT        20626, 6, 16, 188, 12, ES_AUTOHSCROLL
    LTEXT           "File &name:", 1090, 6, 6, 76, 9, NOT WS_VISIBLE
    EDITTEXT        1152, 6, 16, 90, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    LISTBOX         1120, 6, 32, 90, 68, LBS_SORT | NOT WS_VISIBLE
    LISTBOX         1121, 6, 32, 132, 68, LBS_SORT | WS_VSCROLL | WS_TABSTOP
    LTEXT           "List files of &type:", 1089, 6, 104, 90, 9, NOT WS_VISIBLE
    COMBOBOX        1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT           "Dri&ves:", 1091, 6, 104, 92, 9
    COMBOBOX        1137, 6, 114, 132, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "OK", IDOK, 146, 32, 50, 14
    PUSHBUTTON      "Cancel", IDCANCEL, 146, 50, 50, 14
    PUSHBUTTON      "&Help", 1038, 146, 68, 50, 14, NOT WS_VISIBLE
    PUSHBUTTON      "Net&work...", 1037, 146, 86, 50, 14, NOT WS_VISIBLE
    CONTROL         "&Read only", 1040, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 146, 104, 50, 12
END
)";

// Compares as text, without regard to case or trailing separators: "D:\Data\" and "d:\data" are
// the same folder. A lone separator is kept, so the root does not become an empty string.
bool SameFolder(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    while (s->size() > 1 && (s->back() == '/' || s->back() == '\\')) s->pop_back();
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return a == b;
}

// An empty path is no directory and is not looked up.
bool IsDirectory(const std::string& path) {
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What a CDM_ getter answers.
std::string AskDialog(HWND dialog, UINT message) {
  // No window means that the dialog is not running; a failed getter answers a negative count. Both
  // give an empty string.
  if (!dialog) return std::string();
  char text[MAX_PATH * 2] = {};
  if (SendMessageA(dialog, message, sizeof text, reinterpret_cast<LPARAM>(text)) <= 0) return std::string();
  return text;
}

std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

// The process's windows are disabled through the dialog base's own lists.
class WindowDisabler : public CExtendedDialog {
 public:
  // Restore works on the lists filled here, so both calls must go to the same object.
  bool Disable() { return DisableProcessWindows(m_lists); }
  void Restore() { RestoreProcessWindows(m_lists); }

 private:
  WindowLists m_lists;
};

// Runs a database chooser in the session's database folder.
std::string ChooseInDatabaseFolder(CDarvoSessionRoot* root, CImageFileDialog& dialog) {
  std::string folder;
  // Without a stored folder the dialog keeps its own choice, the current directory. Cancel and a
  // dialog that could not start both answer empty and leave the stored folder as it was; after OK
  // the folder of the chosen file is handed back to the options.
  if (root->Options().EnterDirectory(CUserOptions::kDatabasePath, folder)) dialog.SetInitialFolder(folder);
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) return std::string();
  root->Options().LeaveDirectory(CUserOptions::kDatabasePath, dialog.GetFolder());
  return dialog.GetPathName();
}

}  // namespace

CImageFileDialog::CImageFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                                   const char* filter, HWND parent)
    : m_open(open), m_filter(filter ? filter : ""), m_extension(defaultExtension ? defaultExtension : "") {
  // The platform wants the default extension without its period: ".mdb" becomes "mdb".
  if (!m_extension.empty() && m_extension[0] == '.') m_extension.erase(0, 1);
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  // The platform reads the filter as strings each ended by a null, with an empty string after the
  // last. "A|*.a||" becomes A, *.a and the empty string; the null added here also ends a filter
  // given without the closing "||". An empty filter is then one null long, which DoModal tells by
  // the size.
  m_filter.push_back('\0');
  // At most MAX_PATH - 1 characters are copied; the buffer starts zeroed, so its last byte stays
  // the terminator.
  if (fileName) std::strncpy(m_file, fileName, sizeof m_file - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent;
  m_ofn.Flags = flags | kHookFlags;
  m_ofn.nFilterIndex = 1;
}

// Only stores the filter in the platform's form; DoModal hands it over at its next call.
void CImageFileDialog::SetFilter(const char* filter) {
  m_filter = filter ? filter : "";
  for (char& c : m_filter)
    if (c == '|') c = '\0';
  m_filter.push_back('\0');
}

// The flag makes the platform look at the template name, which DoModal fills in from the stored
// ID; call this before DoModal.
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
  if (!m_extension.empty() && m_extension[0] == '.') m_extension.erase(0, 1);
  // A running dialog has its own copy of the extension and must be told; otherwise DoModal passes
  // the stored one.
  if (m_dialog) SendMessageA(m_dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_extension.c_str()));
}

void CImageFileDialog::OnInitDone() {
  if (CWnd* dialog = CWnd::FromHandle(m_dialog)) CDialogControlHelper::CenterWindowOnScreen(dialog);
}

UINT_PTR CALLBACK CImageFileDialog::HookProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CImageFileDialog* self = nullptr;
  // WM_INITDIALOG brings the structure with this object's address, which is kept in the window for
  // the messages that follow. Messages sent before it find no object and get 0, the platform's
  // default handling.
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CImageFileDialog*>(reinterpret_cast<LPOPENFILENAMEA>(lParam)->lCustData);
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->m_child = hwnd;
    // In an Explorer-style dialog the hook gets a child window and the dialog is its parent; in an
    // old-style one the hook gets the dialog itself.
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
        case CDN_FOLDERCHANGE: OnFolderChange(); return TRUE;
        case CDN_TYPECHANGE: OnTypeChange(); return TRUE;
        case CDN_FILEOK: {
          const BOOL refused = OnFileNameOK();
          // The platform reads the verdict on the file name from DWLP_MSGRESULT, not from the
          // return value alone: 1 keeps the dialog open, 0 lets it close.
          SetWindowLongPtrA(m_child, DWLP_MSGRESULT, refused ? 1 : 0);
          return TRUE;
        }
      }
      return FALSE;
    }
  }
  return OnMessage(message, wParam, lParam);
}

// Keeps the separator: "D:\Data\Cells.mdb" gives "D:\Data\". A name without a separator gives an
// empty string.
std::string CImageFileDialog::GetFolder() const {
  const std::string path = m_file;
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

INT_PTR CImageFileDialog::DoModal() {
  // This copy must live until the dialog returns, since the structure only points into it.
  std::string folder = m_folder;
  if (folder.empty()) {
    char current[MAX_PATH] = {};
    if (GetCurrentDirectoryA(sizeof current, current)) folder = current;
  }
  // A size of 1 is the lone null of an empty filter, for which the platform gets no filter at all.
  m_ofn.lpstrFilter = m_filter.size() > 1 ? m_filter.c_str() : nullptr;
  m_ofn.lpstrFile = m_file;
  m_ofn.nMaxFile = sizeof m_file;
  m_ofn.lpstrInitialDir = folder.c_str();
  m_ofn.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
  m_ofn.lpstrDefExt = m_extension.empty() ? nullptr : m_extension.c_str();
  m_ofn.lpfnHook = HookProcedure;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  m_ofn.hInstance = AfxGetResourceHandle();
  m_ofn.lpTemplateName = m_template ? MAKEINTRESOURCE(m_template) : nullptr;
  HWND active = GetActiveWindow();
  WindowDisabler disabler;
  // The dialog is not shown when the other windows cannot be disabled; -1 tells this from Cancel.
  if (!disabler.Disable()) return -1;
  const BOOL chosen = m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  // The windows are gone now; cleared handles keep later getters and setters from sending to them.
  m_child = m_dialog = nullptr;
  // The windows must be enabled again before the next step, because a disabled window is no fit
  // target for activation. The earlier active window may have been destroyed meanwhile, hence the
  // IsWindow test.
  disabler.Restore();
  if (active && IsWindow(active)) SetActiveWindow(active);
  return chosen ? IDOK : IDCANCEL;
}

COpenDatabaseDialog::COpenDatabaseDialog(HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrOpenDatabase).c_str());
}

CChooseDatabaseDialog::CChooseDatabaseDialog(DWORD flags, HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, flags, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrChooseDatabase).c_str());
}

void CChooseDatabaseDialog::OnInitDone() {
  CImageFileDialog::OnInitDone();
  // Captions can be changed only from here on, when the dialog window exists; SetControlText
  // before that has no effect.
  SetControlText(IDOK, ModuleText(kStrChoose).c_str());
}

// Open mode without file-must-exist: "C&reate" confirms like OK.
CCreateDatabaseDialog::CCreateDatabaseDialog(HWND parent)
    : CImageFileDialog(TRUE, ".mdb", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kDatabaseFilter, parent) {
  SetTitle(ModuleText(kStrCreateDatabase).c_str());
}

void CCreateDatabaseDialog::OnInitDone() {
  CImageFileDialog::OnInitDone();
  SetControlText(IDOK, ModuleText(kStrCreate).c_str());
  // stc4 and stc2 are the platform's IDs for the labels beside the folder list and the file type
  // list.
  SetControlText(stc4, ModuleText(kStrCreateIn).c_str());
  SetControlText(stc2, ModuleText(kStrCreateType).c_str());
}

CChooseDirectoryDialog::CChooseDirectoryDialog(HWND parent)
    : CImageFileDialog(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_DIRECTORYONLY, nullptr,
                       parent) {
  // The static local registers the template script once per process, on the first construction,
  // and so before any DoModal that names the template.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kChooseDirectoryScript);
  (void)added;
  // The base constructor set this flag. Without it the hook window is the dialog itself, so the
  // controls of the template are reached through GetChildWindow.
  Flags() &= ~OFN_EXPLORER;
  SetTemplate(kTemplate);
}

void CChooseDirectoryDialog::ShowFolder() {
  SetDlgItemTextA(GetChildWindow(), kDirectoryEdit, GetFolderPath().c_str());
}

BOOL CChooseDirectoryDialog::OnInitDialog() {
  ShowFolder();
  return TRUE;
}

void CChooseDirectoryDialog::OnFolderChange() { ShowFolder(); }

BOOL CChooseDirectoryDialog::OnCommand(int id, int code) {
  // A selection in the folder list shows the folder again.
  if (id == lst2 && code == LBN_SELCHANGE) ShowFolder();
  // FALSE leaves the command to the dialog too, which still has to act on it.
  return FALSE;
}

// Answers TRUE to keep the dialog open. The typed text is completed to a path, checked, and
// compared with the folder shown: only when both are the same does OK end the dialog.
BOOL CChooseDirectoryDialog::OnFileNameOK() {
  HWND window = GetChildWindow();
  HWND edit = GetDlgItem(window, kDirectoryEdit), name = GetDlgItem(window, edt1);
  if (!edit || !name) {
    ReportMessage(kMsgInternalError);
    return TRUE;
  }
  char typed[MAX_PATH] = {};
  GetWindowTextA(edit, typed, sizeof typed);
  const std::string shown = GetFolderPath();
  std::string wanted = typed;
  // A text that starts with a separator or has a drive colon is taken as it stands; other text is
  // put below the folder shown. With "D:\Data" shown, "Cells" becomes "D:\Data/Cells". Empty text
  // stays empty and is refused by the directory check.
  if (!wanted.empty() && wanted[0] != '/' && wanted[0] != '\\' && !(wanted.size() > 1 && wanted[1] == ':'))
    wanted = shown + (shown.empty() || shown.back() == '/' || shown.back() == '\\' ? "" : "/") + wanted;
  if (!IsDirectory(wanted)) {
    ReportMessage(kMsgNotAValidPath, typed);
    return TRUE;
  }
  if (SameFolder(wanted, shown)) return FALSE;
  // The dialog moves into the folder typed, and OK then ends it there.
  SetWindowTextA(name, wanted.c_str());
  // This OK is sent with the folder in the name field, which the dialog takes as a request to go
  // there. The name field is then hidden again and the typed text selected, ready to be typed
  // over.
  SendMessageA(GetDialogWindow(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ShowWindow(name, SW_HIDE);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  return TRUE;
}

int CChooseDirectoryDialog::Choose(CSafeString& out) {
  CPathName current;
  // The current directory is read first even when a folder was given, so a failure here ends the
  // call in either case.
  if (!current.SetToCurrentDirectory()) {
    ReportMessage(kMsgNoCurrentDirectory);
    return 0;
  }
  // A folder the caller gave is shown first, else the current directory.
  if (InitialFolder().empty()) SetInitialFolder(static_cast<const char*>(current.m_path));
  const INT_PTR result = DoModal();
  // -1 comes from DoModal when the windows could not be disabled; nothing was shown then.
  if (result == -1) return 0;
  if (result != IDOK) return 1;
  if (!out.Assign(GetPathName().c_str())) return ReportOutOfMemory();
  return 1;
}

std::string OpenImageDatabase(CDarvoSessionRoot* root, const char* path) {
  CMultiDocTemplate* databases = root ? root->GetDatabaseTemplate() : nullptr;
  if (!databases) {
    ReportMessage(kMsgNoSessionRoot);
    return std::string();
  }
  std::string chosen = path ? path : "";
  if (chosen.empty()) {
    COpenDatabaseDialog dialog;
    chosen = ChooseInDatabaseFolder(root, dialog);
    if (chosen.empty()) return chosen;
  }
  // The document reports its own failures to open; what the framework
  // throws is reported here, and a document made so far stays open.
  CDatabaseDocument* document = nullptr;
  try {
    // The cast relies on the database template making CDatabaseDocument objects. A null answer
    // means that opening failed without an exception.
    document = static_cast<CDatabaseDocument*>(databases->OpenDocumentFile(chosen.c_str(), TRUE));
    if (!document) return std::string();
    document->AttachSession(root->DatabaseHost());
    document->MakeCurrentDatabaseDocument();
  } catch (CException* failure) {
    // The text is copied out before Delete, which frees the framework's exception object. With no
    // document the call ends here; if a later step threw, the document is already open and the
    // work goes on with it.
    char text[256] = "";
    failure->GetErrorMessage(text, sizeof text);
    failure->Delete();
    ReportMessage(kMsgCannotOpenDatabase, text);
    if (!document) return std::string();
  }
  root->SetCurrentImageDatabase(chosen.c_str());
  // Anything thrown while the recent list grows is reported as lack of memory. The document is
  // closed again, so that a caller who gets an empty path is not left with it open.
  try {
    root->AddRecentDatabase(chosen.c_str());
  } catch (...) {
    ReportOutOfMemory();
    document->OnCloseDocument();
    return std::string();
  }
  return chosen;
}

std::string CreateImageDatabase(CDarvoSessionRoot* root, const char* path) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return std::string();
  }
  std::string chosen = path ? path : "";
  if (chosen.empty()) {
    CCreateDatabaseDialog dialog;
    chosen = ChooseInDatabaseFolder(root, dialog);
    if (chosen.empty()) return chosen;
  }
  CPathName parts;
  // The path is split into drive, folder, name and extension, so that a folder can be put between
  // folder and file name below.
  if (!parts.SetPath(chosen.c_str()) || !parts.Split()) {
    ReportOutOfMemory();
    return std::string();
  }
  std::string folder = static_cast<const char*>(parts.m_dir);
  const std::string file = std::string(static_cast<const char*>(parts.m_name)) + static_cast<const char*>(parts.m_ext);
  // A database of its own folder: D:\Data\Cells.mdb becomes D:\Data\Cells.mdb\Cells.mdb.
  if (root->Options().GetSaveModel() == 2 && folder.size() + file.size() + 10 < kFolderRoom) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    folder += file + '\\';
  }
  const std::string drive = static_cast<const char*>(parts.m_drive);
  // The folder must exist before the database file is made in it. A bare file name has neither
  // drive nor folder, and then there is nothing to create.
  if (!(drive + folder).empty() && !CreateDirectoryPath((drive + folder).c_str(), FALSE)) return std::string();
  const std::string database = drive + folder + file;
  if (!CreateEmptyUserDatabase(database.c_str())) return std::string();
  return OpenImageDatabase(root, database.c_str());
}
