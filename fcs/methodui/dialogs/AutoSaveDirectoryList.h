#pragma once
// The auto-save part of the measurement dialog: the switch (check box 1075),
// the directory (combo box 1248 with the ten latest directories, "..." 1218)
// and the file name shown (label 1230, empty while there is no task name).
// The list lives in the registry key
// shared with the FCS display server's save dialog ("Directory1" the latest);
// the key is opened, never created. Directories are Windows-form paths kept
// as data ("C:\fcs"); they are checked as text, then tested and created by
// that path through the path layer. The process's current directory is only
// read.
//
// Owner: the dialog whose controls it drives, for the life of its window.
// Threads: the host's main thread.
#include "fcs/methodui/dialogs/HostedDialog.h"

class CAutoSaveDirectoryList {
 public:
  static constexpr int kAutoSaveCheck = 1075;
  static constexpr int kBrowseButton = 1218;
  static constexpr int kFileNameLabel = 1230;
  static constexpr int kDirectoryCombo = 1248;
  static constexpr int kMaxDirectories = 10;
  static constexpr int kMaxPath = 260;  // characters with the terminating zero
  static constexpr const char* kKey = "Software\\Gorm Kvist Pelm GmbH\\Darvo\\FcsAutoSave\\";

  explicit CAutoSaveDirectoryList(CHostedDialog& dialog) : m_dialog(dialog) {}

  // At the dialog's start: the list, the switch from the profile and the
  // controls it enables.
  void Start();
  void LoadDirectoryList();
  // Directory1 = the dialog's directory, then the other items in order.
  void StoreDirectoryList();
  void UpdateFileName();
  // TRUE when the directory (created on the user's Yes) can be used; it is
  // then the dialog's directory, without a trailing backslash unless a root.
  BOOL CheckDirectory();
  void BrowseDirectory();
  // The switch's, the combo box's and the "..." button's commands; TRUE
  // when the command was one of them.
  BOOL OnCommand(int id, int code);

  void SetTaskName(const CString& task) { m_task = task; }
  BOOL IsAutoSave() const { return m_autoSave; }
  const CString& Directory() const { return m_directory; }
  CString FileName() const;

  // The directory grammar, on a trimmed text.
  static BOOL IsValidDirectoryText(const CString& directory);

 private:
  void SetAutoSave(BOOL on);
  void SetComboText(const CString& text);
  CString ComboEditText() const;
  // The program's default data folder in the Windows form, or empty.
  static CString DefaultDirectory();

  CHostedDialog& m_dialog;
  BOOL m_autoSave = FALSE;
  CString m_directory;
  CString m_task;
};
