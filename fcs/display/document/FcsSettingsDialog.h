#pragma once
// CFcsSettingsDialog: the FCS "Settings" dialog over the FCS options:
// with a controller session the pages "Open / Save", "Raw Data", "Measure"
// and, for a combined imaging and FCS system, "KQV + Cirvexon" (the
// controller's calibration offsets and the position marker). OK takes the
// values into the options and tells the session the piezo choice.
//
// Owner: the caller, for one Run. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CFcsControllerSession;
class CFcsOptions;

class CFcsSettingsDialog : public CExtendedDialog {
 public:
  CFcsSettingsDialog(CFcsOptions& options, CFcsControllerSession* session, BOOL imagingPage);

  // TRUE when the user confirmed; FALSE when cancelled or a page could not
  // be added.
  BOOL Run();

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The directory field lost the focus: a missing folder may be made.
  void CheckRawDirectory();
  // "...": the directory chooser in the field's folder.
  void BrowseRawDirectory();
  // The move and raw-file controls follow their check boxes.
  void ApplyEnabling();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL SetUp();

  CFcsOptions& m_options;
  CFcsControllerSession* m_session;
  BOOL m_imaging;
  int m_rawCount = 1;
  double m_distance = 0;
  double m_offset[3] = {};
  double m_markerSize = 0;
};
