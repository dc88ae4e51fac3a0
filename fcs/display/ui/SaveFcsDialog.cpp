/*
 * Lets the user choose where and under which name measurements are saved, without writing the file
 * itself. The controls are the master copy: changes to task or directory read them back into the
 * members, from which the path preview is built, and OK reads them once more. OK then runs its
 * checks from directory to name to file, and only after these pass are the data sets, the profile
 * and the caller's working folder changed. A check that returns early leaves the dialog open for
 * correction.
 */
#include "fcs/display/ui/SaveFcsDialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/dialogs/ChooseDirectoryDialog.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/FolderPaths.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kTask = 1888, kComment = 1890, kDirectory = 1652, kBrowse = 1892, kPreview = 1894;
constexpr int kText = 1674, kBinary = 1686;
// Limits both reading and writing of the list, so the two loops agree on the highest key.
constexpr int kRecentDirectories = 10;
constexpr const char* kAutoSaveSection = "FcsAutoSave";

std::string TextOf(HWND dialog, int id) {
  const int length = ::GetWindowTextLengthA(::GetDlgItem(dialog, id));
  // Zero-filled, so a control whose text cannot be read gives an empty string.
  std::vector<char> text(static_cast<size_t>(length) + 2);
  ::GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// The task names one file in the directory: no folder parts, no "..", no
// device name, none of the characters file names cannot hold.
bool IsPlainFileName(const CSafeString& directory, const CSafeString& task) {
  const std::string stem = static_cast<const char*>(task);
  // Tested on the stem alone: once ".fcs" is appended, a task of dots would no longer be
  // recognisable.
  if (stem.find_first_not_of('.') == std::string::npos) return false;  // "", ".", ".." ...
  const std::string name = std::string(static_cast<const char*>(task)) + ".fcs";
  // Unsigned, so that characters from 128 up do not turn negative and count as control characters.
  for (const unsigned char c : name)
    if (c < 32 || std::strchr("\\/<>:\"|?*", c)) return false;
  std::string confined;
  // Only the verdict is used; the resulting path is dropped because GetFilePath builds the one
  // that is saved to.
  return yrel::platform::ConfinePath(directory, name, confined);
}

// Callers test for empty text first. The colon counts so that "D:" is not turned into "D:\\",
// which would name the root instead of the drive's current folder.
bool EndsInSeparator(const CSafeString& text) {
  const char last = text.GetAtFromEnd(0);
  return last == '\\' || last == ':';
}

}  // namespace

// The working folder is held by reference, so the caller's string must outlive the dialog. The
// stored form of the last save preselects the format, with binary as the default.
CSaveFcsDialog::CSaveFcsDialog(CWnd* parent, IFcsData* data, CSafeString& workingFolder)
    : CExtendedDialog(IDD_FCS_SAVE, parent),
      m_data(data),
      m_workingFolder(workingFolder),
      m_textFormat(GetProfileLong("SaveFcs", "ANSI", 0, 0, 1) ? TRUE : FALSE) {}

// The resources object is constructed before the dialog is created and destroyed only after it has
// closed.
INT_PTR CSaveFcsDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

// Works on the members, so ReadControls must have run for the result to match the screen.
// "D:\Data" and "Run1" give "D:\Data\Run1.fcs"; an empty directory gives the bare file name. After
// FALSE, path may be incomplete.
BOOL CSaveFcsDialog::GetFilePath(CSafeString& path) const {
  if (!path.Assign(m_directory)) return FALSE;
  if (!path.IsEmpty() && !EndsInSeparator(path) && !path.Append("\\")) return FALSE;
  return path.Append(m_task) && path.Append(".fcs");
}

BOOL CSaveFcsDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  if (!m_data) {
    ReportMessage(kMsgNoSessionRoot);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, kTask, EM_LIMITTEXT, 100, 0);
  ::SendDlgItemMessageA(m_hWnd, kDirectory, CB_RESETCONTENT, 0, 0);
  // The first missing or empty key ends the list, so the keys must be numbered without gaps.
  for (int number = 1; number <= kRecentDirectories; ++number) {
    char key[32];
    std::snprintf(key, sizeof key, "Directory%d", number);
    CSafeString directory;
    if (!GetProfileStringValue(directory, kAutoSaveSection, key, "") || directory.IsEmpty()) break;
    if (::SendDlgItemMessageA(m_hWnd, kDirectory, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(
                                                                      static_cast<const char*>(directory))) < 0)
      break;
    // The latest directory becomes the proposal; the working folder steps in only when the profile
    // supplied none.
    if (number == 1) m_directory = directory;
  }
  if (m_directory.IsEmpty()) m_directory = m_workingFolder;
  // The last data set supplies the proposed texts: with 3 sets, index 2. OK later writes the
  // edited texts into each set.
  const int sets = m_data->GetNumberDataSets();
  if (sets < 1) {
    ReportMessage(kMsgNoMeasureParameters);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_data->GetMeasureTask(sets - 1, m_task);
  m_data->GetMeasureSampleComment(sets - 1, m_comment);
  // Each text set tells the dialog of the change, which reads all three
  // back: the controls are filled from copies.
  const CSafeString task = m_task, comment = m_comment, directory = m_directory;
  // The task goes last, so its change notification finds directory and comment already in their
  // controls.
  if (!::SetDlgItemTextA(m_hWnd, kDirectory, directory) || !::SetDlgItemTextA(m_hWnd, kComment, comment) ||
      !::SetDlgItemTextA(m_hWnd, kTask, task)) {
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ::CheckRadioButton(m_hWnd, kText, kBinary, m_textFormat ? kText : kBinary);
  ShowFilePath();
  return TRUE;
}

// Stops at the first assignment that fails, which can leave the members partly updated; callers
// give up in that case.
BOOL CSaveFcsDialog::ReadControls() {
  return m_task.Assign(TextOf(m_hWnd, kTask).c_str()) && m_comment.Assign(TextOf(m_hWnd, kComment).c_str()) &&
         m_directory.Assign(TextOf(m_hWnd, kDirectory).c_str());
}

// Overwrites all three members as a side effect, which is how a browsed or selected directory
// reaches m_directory.
void CSaveFcsDialog::ShowFilePath() {
  if (!ReadControls()) return;
  CSafeString path;
  if (GetFilePath(path)) ::SetDlgItemTextA(m_hWnd, kPreview, path);
}

// Rewrites the argument in place as an absolute path, so callers must go on with the changed text.
// Empty text gives FALSE before any question is asked.
BOOL CSaveFcsDialog::CheckDirectory(CSafeString& directory) {
  if (directory.IsEmpty()) return FALSE;
  if (FolderPathExists(directory)) return MakeAbsolutePath(directory);
  if (ReportMessage(kMsgNotADirectoryCreate, static_cast<const char*>(directory)) == IDYES) {
    // The separator is added to a copy, so the message and the final path keep the directory as
    // entered.
    CSafeString folder = directory;
    if (!EndsInSeparator(folder) && !folder.Append("\\")) return FALSE;
    // Existence is tested again after creation, so a reported success alone is not enough.
    if (!CreateFolderPath(folder, TRUE) || !FolderPathExists(folder)) {
      ReportMessage(kMsgCannotCreateFolderInput, static_cast<const char*>(directory));
      return FALSE;
    }
  }
  return MakeAbsolutePath(directory);
}

void CSaveFcsDialog::Browse() {
  if (!ReadControls()) return;
  CSafeString start = m_directory.IsEmpty() ? m_workingFolder : m_directory;
  if (!start.IsEmpty() && !EndsInSeparator(start)) start.Append("\\");
  CChooseDirectoryDialog chooser(m_hWnd, IDD_FCS_CHOOSE_DIRECTORY, YREL_THIS_MODULE());
  // A folder that does not exist is not passed on, and the chooser then opens at its own default.
  if (FolderPathExists(start)) chooser.SetInitialFolder(static_cast<const char*>(start));
  CSafeString chosen;
  // CheckDirectory makes the choice absolute before it is shown in the control.
  if (chooser.Choose(chosen) && !chosen.IsEmpty() && CheckDirectory(chosen))
    ::SetDlgItemTextA(m_hWnd, kDirectory, chosen);
  ShowFilePath();
}

void CSaveFcsDialog::OnOK() {
  if (!m_data || m_data->GetNumberDataSets() < 1) {
    ReportMessage(kMsgNoMeasureParameters);
    return;
  }
  if (!ReadControls()) {
    ReportMessage(kMsgFcsLowOnMemory);
    return;
  }
  // From here on m_directory is absolute, and the path, the profile entry and the working folder
  // all use that form.
  if (!CheckDirectory(m_directory)) return;
  CSafeString path;
  // Built before the name is checked, because the refusal message below shows the full path.
  if (!GetFilePath(path)) {
    ReportMessage(kMsgFcsLowOnMemory);
    return;
  }
  // Without a task there is no file name: asked for, not refused as one.
  CSafeString trimmed = m_task;
  // Trimming serves only the test for an empty task; the task itself keeps its blanks.
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) {
    ReportMessage(kMsgNoTaskName);
    ::SetFocus(::GetDlgItem(m_hWnd, kTask));
    return;
  }
  if (!IsPlainFileName(m_directory, m_task)) {
    // A failed probe below leaves a system error code behind. This refusal has none of its own, so
    // one is set before the same message is reported.
    SetLastError(ERROR_INVALID_NAME);
    ReportMessage(kMsgNotAValidFileName, static_cast<const char*>(path));
    return;
  }
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    // Tries out whether the file can be created. CREATE_NEW never touches an existing file, and
    // the delete-on-close flag removes the probe when its handle is closed, so nothing is left
    // behind.
    HANDLE probe = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      ReportMessage(kMsgNotAValidFileName, static_cast<const char*>(path));
      return;
    }
    CloseHandle(probe);
  } else if (ReportMessage(kMsgOverwrite, static_cast<const char*>(path)) != IDYES) {
    return;
  }
  // A failure ends the loop with the earlier sets already changed and the dialog still open.
  for (int set = 0; set < m_data->GetNumberDataSets(); ++set) {
    if (!m_data->SetMeasureTask(set, m_task) || !m_data->SetMeasureSampleComment(set, m_comment)) {
      ReportMessage(kMsgFcsLowOnMemory);
      return;
    }
  }
  {
    // The braces end the batch's lifetime before the dialog closes.
    CProfileWriteBatch batch;
    WriteProfileStringValue(kAutoSaveSection, "Directory1", m_directory);
    int number = 2;
    const int entries = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kDirectory, CB_GETCOUNT, 0, 0));
    // With A, B, C in the list and B saved into, the keys become B, A, C. The number advances only
    // when an entry is written, so skipping B leaves no gap. When ten others are listed, the tenth
    // is dropped.
    for (int i = 0; i < entries && number <= kRecentDirectories; ++i) {
      char entry[MAX_PATH] = {};
      ::SendDlgItemMessageA(m_hWnd, kDirectory, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
      if (m_directory.Compare(entry) == 0) continue;
      char key[32];
      std::snprintf(key, sizeof key, "Directory%d", number++);
      WriteProfileStringValue(kAutoSaveSection, key, entry);
    }
    // The radio buttons are read only here, so IsTextFormat gives the user's choice only after OK.
    m_textFormat = ::IsDlgButtonChecked(m_hWnd, kText) == BST_CHECKED;
    WriteProfileLong("SaveFcs", "ANSI", m_textFormat ? 1 : 0);
  }
  m_workingFolder = m_directory;
  CExtendedDialog::OnOK();
}

LRESULT CSaveFcsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // Handled completely here; the other notifications below also go on to the base class.
    if (id == kBrowse && code == BN_CLICKED) {
      Browse();
      return 0;
    }
    if (id == kDirectory && code == CBN_SELCHANGE) {
      // At this notification the edit field still holds the old text, so the selected entry is
      // copied into it before the path is rebuilt. A missing selection or an empty entry leaves
      // the field alone.
      const int at = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kDirectory, CB_GETCURSEL, 0, 0));
      char entry[MAX_PATH] = {};
      if (at >= 0 && ::SendDlgItemMessageA(m_hWnd, kDirectory, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(entry)) > 0)
        ::SetDlgItemTextA(m_hWnd, kDirectory, entry);
      ShowFilePath();
    } else if ((id == kTask && code == EN_CHANGE) || (id == kDirectory && code == CBN_EDITCHANGE)) {
      ShowFilePath();
    }
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
