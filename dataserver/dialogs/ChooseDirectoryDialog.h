#pragma once
// CChooseDirectoryDialog: the file dialog in directory-only mode on a
// "Choose Directory" template (the data server's 3043, or a server's own
// from its resources). Edit 20626 shows the folder the dialog is in; OK
// takes the folder typed there, which must exist: the dialog moves into it
// and ends once it shows it. "Net&work..." (1037) offers the folders the
// system has network shares mounted on and moves the dialog into the one
// chosen.
//
// Owner: the caller, for one Choose. Threads: the main thread.
#include <string>

#include "dataserver/dialogs/ImageFileDialog.h"

class CChooseDirectoryDialog : public CImageFileDialog {
 public:
  static constexpr UINT kTemplate = 3043;
  static constexpr int kDirectoryEdit = 20626;
  static constexpr int kNetworkButton = 1037;
  static constexpr const char* kNoNetworkFolderText = "No network folder is connected to this computer.";

  // A template of `resources` (null: the data server's own 3043, added to
  // the framework's resources on first use).
  explicit CChooseDirectoryDialog(HWND parent = nullptr, UINT templateId = kTemplate, HINSTANCE resources = nullptr);
  // 1 after OK (the directory in `out`) or Cancel (`out` untouched); 0
  // after a reported error. Starts in the initial folder when one is set,
  // else in the current directory.
  int Choose(CSafeString& out);
  // A server's own text for a folder typed that does not exist ("%1" the
  // text typed), shown in a box in place of the data server's message.
  void SetInvalidPathText(const char* text) { m_invalidPathText = text ? text : ""; }

 protected:
  BOOL OnInitDialog() override;
  void OnFolderChange() override;
  BOOL OnFileNameOK() override;
  BOOL OnCommand(int id, int code) override;

 private:
  void ShowFolder();
  void ReportInvalidPath(const char* typed);
  void ChooseNetworkFolder();

  std::string m_invalidPathText;
};
