#pragma once
// CUnmixPropertiesDialog: how channels are extracted and unmixed ("Extract
// and Unmix Properties"). The caller sets the flags, runs DoModal and reads
// them back.
#include "dataserver/dialogs/ExtendedDialog.h"

class CUnmixPropertiesDialog : public CExtendedDialog {
 public:
  explicit CUnmixPropertiesDialog(CWnd* parent = nullptr);

  BOOL m_unmixAutoscale = FALSE;
  BOOL m_residuals = FALSE;
  BOOL m_advanced = FALSE;
  BOOL m_askBackground = FALSE;
  BOOL m_ignoreUnderexposed = FALSE;
  BOOL m_ignoreOverexposed = FALSE;
  BOOL m_extractAutoscale = FALSE;  // extracted channels are autoscaled
  BOOL m_extractSum = FALSE;        // channels are extracted as sums

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 private:
  BOOL* FlagOfCheckBox(int id);
};
