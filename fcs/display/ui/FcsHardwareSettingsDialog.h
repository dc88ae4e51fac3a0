#pragma once
// CFcsHardwareSettingsDialog: "FCM Hardware Settings", one tab page
// "Collimator" with the default positions of the FCS beam path's visible
// and UV collimators (edit, spin and track bar each, limited to the
// device's range). A collimator without a name is hidden.
//
// Owner: the caller, for one run; the window thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"

class CFcsHardwareSettingsDialog : public CExtendedDialog {
 public:
  explicit CFcsHardwareSettingsDialog(CWnd* parent = nullptr);

  CSafeString m_name1, m_name2;  // empty: no such collimator
  int m_position1 = 0, m_position2 = 0;
  int m_minimum1 = 0, m_minimum2 = 0, m_maximum1 = 0, m_maximum2 = 0;

  // Adds the page and runs the dialog: TRUE when it ended with OK; the
  // positions then hold the values, limited to their ranges.
  BOOL RunSettings();
  BOOL OnInitDialog() override;
  // The bound edits are read (and limited) before the dialog ends.
  void OnOK() override;
};
