#pragma once
// CImageOperationDialog: the base of the data server's modeless tool
// dialogs (projections, arithmetic, filters, ...). The session operations
// keep the open ones in their list and ask each to update itself when the
// image windows change. It has no data of its own.
//
// Owner: the session operations' dialog list, which destroys the window and
// deletes the object. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CImageOperationDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CImageOperationDialog)
 public:
  CImageOperationDialog() = default;
  CImageOperationDialog(UINT templateId, CWnd* parent) : CExtendedDialog(templateId, parent) {}

  // The session's open recordings changed; nothing by default.
  virtual void OnRecordingsChanged() {}
};
