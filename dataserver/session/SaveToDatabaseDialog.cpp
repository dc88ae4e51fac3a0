/*
 * Fills the dialog's controls from the document's recording and, on OK, writes the edited texts
 * back into it and leaves the save's choices in m_options for the caller. OnInitDialog sets
 * m_root, on which the database list and the open and new buttons depend, and copies the
 * recording's texts into members. FillDatabaseList rebuilds the list at the start and after a
 * database has been opened or created. OnOK validates first, then changes the recording, and last
 * finds the image file, by a generated name or through ChooseImageFile. IDOK therefore means that
 * a file name has been set in both the recording and m_options.
 */
#include "dataserver/session/SaveToDatabaseDialog.h"

#include <cstdlib>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DatabaseFileDialogs.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/RecentFileList.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgCannotCreate = kCategoryInternal | 5203;    // "Internal program error on creating save dialog box."
constexpr DWORD kMsgCannotFillList = kCategorySystemResources | 5204;  // "Can not fill the "Database" listbox."
constexpr DWORD kMsgNoDatabase = 3362;
constexpr DWORD kMsgUnusableImagePath = kCategoryUserInput | 5214;  // "Unable to "%s" this path for image file name."
constexpr char kImageFileFilter[] = "KQV - Files (*.kqv)|*.kqv|All Files (*.*)|*.*||";
constexpr UINT kStrSaveAsCaption = 4089;
// The edit limits go out with EM_LIMITTEXT, which restricts typing only: a longer text set by the
// program is shown whole. kUserNameLimit applies to the USERNAME fallback alone; the user edit
// itself takes kTextLimit, and the notes get no limit.
constexpr int kNameLimit = 50, kTextLimit = 255, kUserNameLimit = 256;
constexpr char kSaveSection[] = "Save";
constexpr char kMruSection[] = "SaveFlags";

// Carries the choice from one dialog's destructor to the next one's constructor. It is not in the
// profile, so it starts at 0 in each process.
int g_topographyOnly = 0;

// The control numbers must match the constants in the class; 1 and 2 are IDOK and IDCANCEL. The
// list box has no LBS_SORT on purpose of order: FillDatabaseList remembers an index while it is
// still adding paths, and sorting would shift it.
const char kScript[] = R"(3128 DIALOGEX 0, 0, 300, 196
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Save Image and Parameter"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Name :", -1, 7, 9, 60, 8
    EDITTEXT        2659, 70, 7, 170, 13, ES_AUTOHSCROLL
    LTEXT           "&Description :", -1, 7, 26, 60, 8
    EDITTEXT        2658, 70, 24, 170, 13, ES_AUTOHSCROLL
    LTEXT           "No&tes :", -1, 7, 43, 60, 8
    EDITTEXT        2661, 70, 41, 170, 34, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL
    LTEXT           "&User :", -1, 7, 81, 60, 8
    EDITTEXT        2663, 70, 79, 170, 13, ES_AUTOHSCROLL
    LTEXT           "Data&base (MDB):", -1, 7, 98, 60, 8
    LISTBOX         2657, 70, 96, 170, 40, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    CONTROL         "Compress &Files :", 1516, "Button", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, 7, 142, 90, 10
    CONTROL         "Save &selection Image :", 2635, "Button", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, 7, 156, 90, 10
    CONTROL         "&Topography only:", 4468, "Button", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, 7, 170, 90, 10
    DEFPUSHBUTTON   "&OK", 1, 245, 7, 48, 14
    PUSHBUTTON      "&Cancel", 2, 245, 24, 48, 14
    PUSHBUTTON      "O&pen
MDB", 2662, 245, 96, 48, 18
    PUSHBUTTON      "Ne&w
MDB", 2660, 245, 118, 48, 18
END
)";

// The function's static registers the script on the first call only; later dialogs get that first
// result. It has to run before the dialog is shown, hence the call in the constructor.
bool EnsureTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  return added;
}

}  // namespace

CSaveToDatabaseDialog::CSaveToDatabaseDialog(CWnd* parent, CRecordingDocument* document)
    : CExtendedDialog(kTemplate, parent), m_document(document) {
  EnsureTemplate();
  m_options.m_compress = GetProfileLong(kSaveSection, "Compression", 0, 0, 1);
  m_options.m_saveSelectionImage = GetProfileLong(kSaveSection, "SaveBackground", 0, 0, 1);
  m_options.m_topographyOnly = g_topographyOnly;
}

// m_options takes the check boxes only in OnOK, so a plain Cancel writes back what the constructor
// loaded. A change the caller makes through Options() before destruction is stored too.
CSaveToDatabaseDialog::~CSaveToDatabaseDialog() {
  WriteProfileLong(kSaveSection, "Compression", m_options.m_compress);
  WriteProfileLong(kSaveSection, "SaveBackground", m_options.m_saveSelectionImage);
  g_topographyOnly = m_options.m_topographyOnly;
}

int CSaveToDatabaseDialog::GetTopographyOnlyChoice() { return g_topographyOnly; }

void CSaveToDatabaseDialog::SetSelectionCaptionId(UINT id) { LoadModuleString(id, m_selectionCaption); }

// The main store is only peeked at, but the recording comes with a reference that the caller must
// release. Null covers a missing document, a missing store and a store without a recording.
COleRecording* CSaveToDatabaseDialog::TakeRecording() {
  CImageDataStore* main = m_document ? m_document->PeekMainStore() : nullptr;
  COleRecording* recording = nullptr;
  return main && main->GetRecording(&recording) ? recording : nullptr;
}

// The extra byte holds the terminator: "abc" has length 3 and needs a buffer of 4. A missing
// control reads as empty text, so FALSE comes only from a failed Assign.
BOOL CSaveToDatabaseDialog::ReadEdit(int id, CSafeString& out) {
  HWND edit = ::GetDlgItem(m_hWnd, id);
  const int length = edit ? ::GetWindowTextLengthA(edit) : 0;
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (edit) ::GetWindowTextA(edit, text.data(), length + 1);
  return out.Assign(text.data());
}

BOOL CSaveToDatabaseDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // A session of another type leaves m_root null. The recording is then not taken and the dialog
  // ends below, so the rest of this method may use m_root unchecked.
  m_root = m_document ? dynamic_cast<CDarvoSessionRoot*>(m_document->GetSession()) : nullptr;
  COleRecording* recording = m_root ? TakeRecording() : nullptr;
  if (!recording) {
    ReportMessage(kMsgCannotCreate);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  ::SendMessageA(::GetDlgItem(m_hWnd, kNameEdit), EM_LIMITTEXT, kNameLimit, 0);
  ::SendMessageA(::GetDlgItem(m_hWnd, kDescriptionEdit), EM_LIMITTEXT, kTextLimit, 0);
  ::SendMessageA(::GetDlgItem(m_hWnd, kUserEdit), EM_LIMITTEXT, kTextLimit, 0);
  CSafeString caption;
  if (m_saveAs && LoadModuleString(kStrSaveAsCaption, caption)) SetWindowText(caption);
  BOOL ok = m_name.Assign(recording->GetName()) && m_description.Assign(recording->GetDescription()) &&
            m_notes.Assign(recording->GetNotes()) && m_user.Assign(recording->GetUser());
  // The members now hold copies of the texts, so no reference is kept while the dialog is open;
  // OnOK takes the recording anew.
  recording->Release();
  // Remembered entries only fill gaps: a text the recording already has wins over the last one
  // typed.
  if (ok && m_root->Options().GetRememberDialogEntries()) {
    if (m_name.IsEmpty()) ok &= GetProfileStringValue(m_name, kMruSection, "MruName", "");
    if (m_description.IsEmpty()) ok &= GetProfileStringValue(m_description, kMruSection, "MruDescription", "");
    if (m_notes.IsEmpty()) ok &= GetProfileStringValue(m_notes, kMruSection, "MruNotes", "");
  }
  if (ok && m_user.IsEmpty()) {
    const char* user = std::getenv("USERNAME");
    if (user) ok &= m_user.Assign(user, kUserNameLimit);
  }
  // The chain stops at the first failure, so a failed copy or profile read above also skips the
  // controls and ends in the one error exit below.
  ok = ok && SetControlText(kNameEdit, m_name) && SetControlText(kDescriptionEdit, m_description) &&
       SetControlText(kNotesEdit, m_notes) && SetControlText(kUserEdit, m_user);
  if (!ok) {
    ReportOutOfMemory();
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // A failed fill does not close the dialog. The user can still open or create a database, and
  // OnOK refuses to go on while none is selected.
  FillDatabaseList(m_options.m_databasePath);
  SetCheck(kCompressCheck, m_options.m_compress ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kSelectionCheck, m_options.m_saveSelectionImage ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kTopographyCheck, m_options.m_topographyOnly ? BST_CHECKED : BST_UNCHECKED);
  // The check states are set whether or not the boxes are offered, and OnOK reads them back the
  // same way. A remembered choice thus survives a dialog that does not offer it.
  EnableAndShowControl(kSelectionCheck, m_selectionAvailable);
  if (!m_selectionCaption.IsEmpty()) SetControlText(kSelectionCheck, m_selectionCaption);
  EnableAndShowControl(kTopographyCheck, m_topographyAvailable);
  return TRUE;
}

// Selects `select` if it is listed, else the current database, else the first entry. FALSE leaves
// the list empty or partly filled, without a selection made here.
BOOL CSaveToDatabaseDialog::FillDatabaseList(const char* select) {
  HWND list = ::GetDlgItem(m_hWnd, kDatabaseList);
  if (!list) return FALSE;
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (!m_root) {
    ReportMessage(kMsgCannotFillList);
    return FALSE;
  }
  CMultiDocTemplate* databases = m_root->GetDatabaseTemplate();
  if (!databases) {
    ReportMessage(kMsgCannotFillList);
    return FALSE;
  }
  // Starting at -1 searches the whole list. The match ignores case, so two spellings of a path
  // that differ only in case become one entry.
  auto listed = [list](const char* path) {
    return ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(path)) != LB_ERR;
  };
  // Each path once: an open database, the one last opened (its window may be
  // closed since), then the recent ones.
  auto add = [&](const char* path) {
    // An empty or already listed path counts as success: only a real list box failure may stop the
    // fill.
    if (!path || !*path || listed(path)) return true;
    // Both failure codes, LB_ERR and LB_ERRSPACE, are negative, so this test catches either.
    if (::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path)) >= 0) return true;
    ReportMessage(kMsgCannotFillList);
    return false;
  };
  const CDatabaseDocument* currentDocument = m_root->GetCurrentDatabaseDocument();
  LRESULT current = 0;
  for (CDocument* document : databases->Documents()) {
    // The cast is unchecked: the template's documents must all be CDatabaseDocument objects.
    const char* path = static_cast<CDatabaseDocument*>(document)->GetDatabasePath();
    if (!add(path)) return FALSE;
    // The index is looked up by text because add may have found the path already listed and added
    // nothing.
    if (document == currentDocument && path && *path)
      current = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(path));
  }
  if (!add(m_root->GetCurrentImageDatabase().c_str())) return FALSE;
  const CRecentFileList* recent = m_root->RecentDatabases();
  for (int i = 0; recent && i < recent->GetSize(); ++i)
    if (!add((*recent)[i])) return FALSE;
  LRESULT index = select && *select
                      ? ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(select))
                      : LB_ERR;
  // With A and B listed and B current, asking for an unlisted C selects index 1. In an empty list,
  // setting index 0 fails and nothing is selected, which OnOK later reports.
  if (index == LB_ERR) index = current == LB_ERR ? 0 : current;
  ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return TRUE;
}

BOOL CSaveToDatabaseDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // By the MFC routing convention, a non-null handlerInfo only asks who would handle the command,
  // so nothing may be opened then.
  if ((control == kOpenDatabaseButton || control == kNewDatabaseButton) && code == BN_CLICKED && !handlerInfo) {
    const std::string opened = control == kOpenDatabaseButton ? OpenImageDatabase(m_root, nullptr)
                                                              : CreateImageDatabase(m_root, nullptr);
    ::BringWindowToTop(m_hWnd);
    // An empty path means that no database was opened or created; the list and its selection stay
    // as they were.
    if (!opened.empty()) FillDatabaseList(opened.c_str());
    return TRUE;
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CSaveToDatabaseDialog::OnOK() {
  m_options.m_compress = GetCheck(kCompressCheck) == BST_CHECKED;
  m_options.m_saveSelectionImage = GetCheck(kSelectionCheck) == BST_CHECKED;
  m_options.m_topographyOnly = GetCheck(kTopographyCheck) == BST_CHECKED;
  // All texts are read before anything is stored, so a failure here leaves the recording
  // untouched.
  if (!ReadEdit(kNameEdit, m_name) || !ReadEdit(kDescriptionEdit, m_description) || !ReadEdit(kNotesEdit, m_notes) ||
      !ReadEdit(kUserEdit, m_user)) {
    ReportOutOfMemory();
    EndDialog(IDCANCEL);
    return;
  }
  // Done before the database check, so the entries are remembered even when this OK is refused.
  if (m_root && m_root->Options().GetRememberDialogEntries()) {
    WriteProfileStringValue(kMruSection, "MruName", m_name);
    WriteProfileStringValue(kMruSection, "MruDescription", m_description);
    WriteProfileStringValue(kMruSection, "MruNotes", m_notes);
  }
  HWND list = ::GetDlgItem(m_hWnd, kDatabaseList);
  const LRESULT selected = list ? ::SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  // Cleared first, so that a missing list or selection ends in the empty-path test below instead
  // of reusing an earlier path.
  m_options.m_databasePath.Empty();
  if (selected != LB_ERR) {
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    // LB_GETTEXTLEN leaves out the terminator, hence the extra byte; an error (negative) still
    // gives a valid one-byte buffer.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    m_options.m_databasePath.Assign(text.data());
  }
  if (m_options.m_databasePath.IsEmpty()) {
    ReportMessage(kMsgNoDatabase);
    // Returns without EndDialog: the dialog stays open for another choice.
    return;
  }
  COleRecording* recording = TakeRecording();
  if (!recording) {
    // Nothing could be stored: the save must not go on as if it had been.
    ReportMessage(kMsgCannotCreate);
    EndDialog(IDCANCEL);
    return;
  }
  recording->Lock();
  recording->SetName(m_name);
  recording->SetDescription(m_description);
  recording->SetNotes(m_notes);
  recording->Unlock();
  recording->SetUser(m_user);
  const BOOL useImagesFolder = m_root && m_root->Options().GetSaveModel() == 0;
  const BOOL named = MakeUniqueImageFileName(m_options.m_fileName, m_name, m_options.m_databasePath, useImagesFolder);
  const BOOL placed = named ? recording->SetSampleDataPath(m_options.m_databasePath, m_options.m_fileName)
                            : ChooseImageFile(recording);
  // Released only now, because ChooseImageFile works on the same reference.
  recording->Release();
  EndDialog(placed ? IDOK : IDCANCEL);
}

// Asks again until a free name is given. FALSE after Cancel, when memory runs out or when the
// recording does not take the path; OnOK then ends with IDCANCEL.
BOOL CSaveToDatabaseDialog::ChooseImageFile(COleRecording* recording) {
  for (;;) {
    CImageFileDialog dialog(FALSE, ".kqv", nullptr, OFN_HIDEREADONLY, kImageFileFilter, m_hWnd);
    std::string folder;
    if (m_root && m_root->Options().EnterDatabaseDirectory(folder)) dialog.SetInitialFolder(folder);
    const INT_PTR ended = dialog.DoModal();
    // Runs after Cancel too, and before the result is tested, so every run of the file dialog
    // reports the folder it ended in.
    if (m_root) m_root->Options().LeaveDatabaseDirectory(dialog.GetEndFolder());
    if (ended != IDOK) return FALSE;
    const std::string path = dialog.GetPathName();
    // The file is made by the save: a name that is taken or cannot be made is refused.
    if (path.empty() || !IsFileNameFree(path.c_str())) {
      ReportMessage(kMsgUnusableImagePath, path.c_str());
      continue;
    }
    if (!m_options.m_fileName.Assign(path.c_str())) {
      ReportOutOfMemory();
      return FALSE;
    }
    return recording->SetSampleDataPath(m_options.m_databasePath, m_options.m_fileName);
  }
}
