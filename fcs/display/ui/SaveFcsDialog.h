#pragma once
// CSaveFcsDialog: the "Save" dialog of an FCS document: the task and sample
// comment of its measurements, the directory (the ten directories saved
// into last, or one browsed for) and the text or binary form. The file is
// the task plus ".fcs" in the directory, shown while the user types. OK
// checks directory and name, asks before overwriting, writes task and
// comment into every measurement, keeps the directories (profile section
// "FcsAutoSave", "Directory1" the latest) and the form ("SaveFcs", "ANSI")
// and makes the directory the FCS working directory.
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"

class IFcsData;

class CSaveFcsDialog : public CExtendedDialog {
 public:
  // workingFolder: the FCS working directory, taken over after OK.
  CSaveFcsDialog(CWnd* parent, IFcsData* data, CSafeString& workingFolder);

  INT_PTR DoModal() override;
  // Directory + "\" (unless it ends in "\" or ":") + task + ".fcs".
  BOOL GetFilePath(CSafeString& path) const;
  BOOL IsTextFormat() const { return m_textFormat; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL ReadControls();
  void ShowFilePath();
  void Browse();
  // The directory must exist or be made (asked); the text becomes absolute.
  BOOL CheckDirectory(CSafeString& directory);

  IFcsData* m_data;
  CSafeString& m_workingFolder;
  BOOL m_textFormat;
  CSafeString m_task, m_directory, m_comment;
};
