#pragma once
// CImageFileDialog: the data server's file dialog over the platform's open
// and save dialogs. It opens in the folder it is given (else the current
// directory), disables the process's other top-level windows while it runs
// and reactivates the window that was active. It always runs hooked: it
// centres itself, a subclass may add a child template of the module's
// resources below the standard controls and hears the start, the selection,
// folder and type changes and the file OK through its virtual handlers.
// The session's database choosers stand on it with their captions,
// relabelled buttons, flags and the database filter; the directory chooser
// on its directory-only mode.
//
// Owner: the caller, for one DoModal. Threads: the main thread; the window
// handles are valid only while DoModal runs.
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
  void SetOpenMode(BOOL open) { m_open = open; }
  // "description|pattern|...||".
  void SetFilter(const char* filter);
  // A dialog template of the module's resources: below the standard controls
  // in explorer style, in their place without it.
  void SetTemplate(UINT id);
  // The module whose resources hold the template (null: the framework's).
  void SetResources(HINSTANCE resources) { m_resources = resources; }
  // While it runs: the child template's window (the dialog's own in old
  // style) and the dialog's.
  HWND GetChildWindow() const { return m_child; }
  HWND GetDialogWindow() const { return m_dialog; }
  // What the dialog shows now: the folder, the name field and the two joined.
  std::string GetFolderPath() const;
  std::string GetFileSpec() const;
  std::string GetFilePath() const;
  void SetControlText(int id, const char* text);
  void HideControl(int id);
  void SetDefaultExtension(const char* extension);
  void SetInitialFolder(const std::string& folder) { m_folder = folder; }
  const std::string& InitialFolder() const { return m_folder; }
  // 1-based, as the platform counts filter pairs.
  void SetFilterIndex(DWORD index) { m_ofn.nFilterIndex = index; }
  DWORD GetFilterIndex() const { return m_ofn.nFilterIndex; }
  std::string GetPathName() const { return m_file; }
  // The chosen path's folder, with its separator.
  std::string GetFolder() const;
  // The folder the user ended in, however the dialog ended: the chosen
  // path's folder after OK, else the folder it showed last (empty before
  // DoModal). No separator at the end, except for a root.
  std::string GetEndFolder() const;
  DWORD& Flags() { return m_ofn.Flags; }

 protected:
  // Handlers of the hook, all on the main thread while DoModal runs.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnInitDone();  // centres the dialog
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  // TRUE keeps the dialog open (the file is refused).
  virtual BOOL OnFileNameOK() { return FALSE; }
  // A command of a child control; TRUE when handled.
  virtual BOOL OnCommand(int /*id*/, int /*code*/) { return FALSE; }
  // Any other message to the child window; TRUE when handled.
  virtual BOOL OnMessage(UINT /*message*/, WPARAM, LPARAM) { return FALSE; }

  OPENFILENAMEA m_ofn{};

 private:
  static UINT_PTR CALLBACK HookProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  UINT_PTR OnHook(UINT message, WPARAM wParam, LPARAM lParam);

  BOOL m_open;
  std::string m_title, m_filter, m_folder, m_extension;
  std::string m_shownFolder;
  bool m_chosen = false;
  UINT m_template = 0;
  HINSTANCE m_resources = nullptr;
  HWND m_child = nullptr, m_dialog = nullptr;
  char m_file[MAX_PATH] = {};
};
