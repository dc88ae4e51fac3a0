#pragma once
// CImageFileDialog: the data server's file dialog over the platform's open
// and save dialogs. It opens in the folder it is given (else the current
// directory), disables the process's other top-level windows while it runs
// and reactivates the window that was active. The database choosers stand
// on it with their captions, flags and the database filter.
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include <string>

#include "dataserver/foundation/SafeString.h"

#include "platform/win/CommonDialogs.h"
#include "platform/win/WinUser.h"

class CImageFileDialog {
 public:
  static constexpr const char* kDatabaseFilter = "Database Files (*.mdb) |*.mdb|All Files (*.*)|*.*||";

  // The filter in "description|pattern|...||" form.
  CImageFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                   HWND parent = nullptr);
  virtual ~CImageFileDialog() = default;
  CImageFileDialog(const CImageFileDialog&) = delete;
  CImageFileDialog& operator=(const CImageFileDialog&) = delete;

  // IDOK, IDCANCEL, or -1 when the other windows could not be disabled.
  virtual INT_PTR DoModal();

  void SetTitle(const char* title) { m_title = title ? title : ""; }
  void SetInitialFolder(const std::string& folder) { m_folder = folder; }
  // 1-based, as the platform counts filter pairs.
  void SetFilterIndex(DWORD index) { m_ofn.nFilterIndex = index; }
  DWORD GetFilterIndex() const { return m_ofn.nFilterIndex; }
  std::string GetPathName() const { return m_file; }
  // The folder the user ended in (the chosen path's folder).
  std::string GetFolder() const;
  DWORD& Flags() { return m_ofn.Flags; }

 protected:
  OPENFILENAMEA m_ofn{};

 private:
  BOOL m_open;
  std::string m_title, m_filter, m_folder, m_extension;
  char m_file[MAX_PATH] = {};
};

class COpenDatabaseDialog : public CImageFileDialog {
 public:
  explicit COpenDatabaseDialog(HWND parent = nullptr);
};

class CChooseDatabaseDialog : public CImageFileDialog {
 public:
  explicit CChooseDatabaseDialog(DWORD flags, HWND parent = nullptr);
};

class CCreateDatabaseDialog : public CImageFileDialog {
 public:
  explicit CCreateDatabaseDialog(HWND parent = nullptr);
};

// "Choose Directory": the folder the user ends in, which must exist.
class CChooseDirectoryDialog : public CImageFileDialog {
 public:
  explicit CChooseDirectoryDialog(HWND parent = nullptr);
  // 1 after OK (the directory in `out`) or Cancel (`out` untouched); 0
  // after a reported error. A chosen place that is no directory is
  // reported and the dialog asks again.
  int Choose(CSafeString& out);
};

class CDarvoSessionRoot;
// Opens an image database (the dialog when the path is empty): it must open
// as a database; it becomes the session's current database and enters the
// recent list. The path, or empty after Cancel or a reported failure.
std::string OpenImageDatabase(CDarvoSessionRoot* root, const char* path);
// Creates a new image database (the dialog when the path is empty), in a
// folder of its own with the user option SaveModel 2, then opens it.
std::string CreateImageDatabase(CDarvoSessionRoot* root, const char* path);
