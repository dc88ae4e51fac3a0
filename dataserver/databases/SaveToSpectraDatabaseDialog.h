#pragma once
// CSaveToSpectraDatabaseDialog: the modal dialog in which the user manages
// the spectra database (manager mode: browse, delete, cut, copy and paste
// folders and dyes, edit a dye's fields, each change written at once) or
// files a measured spectrum into it (save mode). The dye tree on the left,
// the fields and the spectrum of the dye in hand on the right.
//
// Made, shown once and destroyed by its caller on the window thread; the
// database pointer stays the caller's and must outlive the dialog.
#include <memory>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/databases/KqvDyeTreeControl.h"
#include "dataserver/databases/SpectraDatabaseAccess.h"
#include "dataserver/databases/SpectrumDiagram.h"
#include "platform/afx/Button.h"

inline constexpr UINT kSpectraDatabaseTemplate = 3129;

class CSaveToSpectraDatabaseDialog : public CExtendedDialog {
 public:
  explicit CSaveToSpectraDatabaseDialog(CWnd* parent = nullptr);
  ~CSaveToSpectraDatabaseDialog() override;

  // Manager mode; FALSE without a database.
  BOOL ShowManager(IUnknown* database);
  // Save mode with a measured spectrum (metres; single excitation
  // wavelengths); TRUE once shown, also when the user cancels.
  BOOL ShowSave(IUnknown* database, const CDynArray<double>& intensities, const CDynArray<double>& wavelengths,
                const CDynArray<double>& excitation, const char* mbs, const char* objective);

  // The operations of the buttons, the tree's keys and its menu.
  void OnDelete();
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnNewFolder();
  void OnRename();
  // The tree's context menu at the cursor; its items run the buttons' operations.
  void OnTreeContextMenu();
  // Renames the node to `newName` (asking first), or asks for the name
  // when none is given; the result of the database operation.
  BOOL RenameNode(CDyeTreeNode* node, const char* newName);

  CKqvDyeTreeControl* Tree() { return m_pTree.get(); }
  // The button object that holds the spectrum control (2654) while the dialog lives.
  CButton* SpectrumButton() { return m_spectrumButton.get(); }
  const CDyeSpectrumRecord& Record() const { return m_record; }
  BOOL HasClipboard() const { return !m_clipboard.empty(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  // Whether the database answers IDyeDatabase: without it folders and dyes
  // are neither made nor renamed.
  BOOL IsDyeDatabase() const;
  void UpdateFields();
  void UpdateButtons();
  void OnTreeChanged();
  void OnFieldEdited(int id);
  void CopyOrCut(bool cut);
  void EmptyClipboard();

  IUnknown* m_pDatabase = nullptr;
  std::unique_ptr<CSpectraDatabaseAccess> m_access;
  std::unique_ptr<CKqvDyeTreeControl> m_pTree;
  std::unique_ptr<CSpectrumDiagram> m_diagram;
  BOOL m_bSaveMode = FALSE;
  // Subclasses the spectrum control from OnInitDialog to WM_DESTROY; the
  // control's own procedure comes back before the object goes.
  std::unique_ptr<CButton> m_spectrumButton;
  WNDPROC m_spectrumProc = nullptr;
  long m_spline = 1;
  CDyeSpectrumRecord m_record;
  // Copied or cut entries: the description, a record per entry (empty for
  // a folder) and the parallel lists of the selection; the source folders
  // are kept only after a cut.
  CSafeString m_clipboardDescription;
  std::vector<std::unique_ptr<CDyeSpectrumRecord>> m_clipboard;
  std::vector<CSafeString> m_sourceFolders, m_relativePaths, m_names;
};
