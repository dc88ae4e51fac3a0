#pragma once
// The application object: one per program, made as a global before main.
// It keeps the main window, the document templates and the profile in the
// registry, and runs the main thread's message loop.
//
// Threads: the main thread. AfxGetApp may be read from any thread.
#include <vector>

#include "platform/afx/CmdTarget.h"
#include "platform/afx/String.h"

class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_lpCmdLine = "";
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return exitCode_; }
  // The message loop until WM_QUIT; returns ExitInstance's code.
  virtual int Run();
  // Takes and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Idle work between messages: the command user interface of the main
  // frame's bars. Returns TRUE while more idle work is wanted.
  virtual BOOL OnIdle(LONG count);
  virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);

  // The profile: HKEY_CURRENT_USER\Software\<registry key>\<profile name>.
  void SetRegistryKey(LPCSTR key);
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes);
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

  // The recent-file list: `maxMru` entries ("Recent File List", "File1"...)
  // read from the profile; without it (0) no list is kept.
  void LoadStdProfileSettings(UINT maxMru = 4);
  // Puts the file first in the recent-file list and writes the list back.
  virtual void AddToRecentFileList(LPCSTR path);
  // The list (owned by the application), or null.
  CRecentFileList* m_pRecentFileList = nullptr;

  void AddDocTemplate(CDocTemplate* docTemplate);  // the application deletes its templates
  const std::vector<CDocTemplate*>& DocTemplates() const { return templates_; }
  virtual CDocument* OpenDocumentFile(LPCSTR path);
  void OnFileNew();

 private:
  std::vector<CDocTemplate*> templates_;
  CString registryKey_;
  int exitCode_ = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
