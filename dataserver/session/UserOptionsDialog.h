#pragma once
// CUserOptionsDialog: the modal "Settings" dialog over the user options
// store, sixteen pages behind one tab control. OK writes every control back
// and saves the store; Cancel leaves the store as it was (the values the
// page logic changes while the dialog is open are put back).
//
// Owner: the caller, for one Run. Threads: the main thread.
#include <string>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/session/UserOptions.h"

class CRecentFileList;

class CUserOptionsDialog : public CExtendedDialog {
 public:
  static constexpr int kImageBackground = 10045, kDiagramBackground = 10046;

  CUserOptionsDialog();

  // TRUE when the user confirmed (the store is then saved). recent may be
  // null: the image databases offered for auto-saving.
  BOOL Run(CUserOptions* options, const CRecentFileList* recent);
  COLORREF ImageBackground() const { return m_imageBackground; }
  COLORREF DiagramBackground() const { return m_diagramBackground; }

  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void LoadControls();
  // The tabs get a fixed size, four to a row.
  void SizeTabs();
  void SaveControls();
  void FillConfigurations();
  void OnUpdate();
  void SetAvailable(std::initializer_list<int> ids, BOOL available);
  void CheckPathEdit(int id);
  void CheckDatabaseFile();
  // The "..." buttons: a folder into the path edit beside them, a database
  // file into the auto-save database box.
  void ChooseFolder(int editId);
  void ChooseDatabaseFile();
  void PutUserDefaultPath(int editId);
  void ChooseBackground(int buttonId);
  int CheckedValue(int option, long fallback);
  static int PointScanTwin(int regionOption);  // -1: the option has none

  CUserOptions* m_options = nullptr;
  const CRecentFileList* m_recent = nullptr;
  BOOL m_databasePathEdited = FALSE;
  int m_autoSaveCounter = 0;
  int m_subDirectoryCounter = 0;
  int m_cycles = 0;
  double m_seconds = 0;
  COLORREF m_imageBackground = 0xFFFFFF;
  COLORREF m_diagramBackground = 0xFFFFFF;
  // The values the page logic writes at once, as they were before.
  std::vector<std::pair<CUserOptions::IntegerOption, long>> m_before;
};
