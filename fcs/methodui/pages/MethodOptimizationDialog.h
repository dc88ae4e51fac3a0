#pragma once
// "Method Optimization": the modeless window in which a method is
// developed on its pages. It keeps the laser lines of the chosen beam path
// for all pages: the configuration page writes them, every page reads them.
//
// Ownership: the document owns it; its pages are its members.
// Threads: the host's main thread.
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/pages/DevelopConf.h"
#include "fcs/methodui/pages/DevelopEvaluate.h"

class CMethodOptimizationDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 218;

  explicit CMethodOptimizationDlg(CWnd* parent = nullptr) : CHostedDialog(kTemplate, parent) {}

  CDevelopConf& ConfigurationPage() { return m_configuration; }
  CDevelopEvaluate& EvaluationPage() { return m_evaluation; }
  LONG ChannelCount() const { return m_channels; }

  // ---- shared by the pages ----
  BOOL m_methodLoaded = FALSE;
  double m_wavelength[2] = {};  // metres
  BOOL m_beamPathRead = FALSE;
  BOOL m_acquire[2] = {};
  CString m_lineText[2];   // "488 nm", empty without the line
  CString m_laserName[2];

 protected:
  BOOL OnInitDialog() override;

 private:
  CDevelopConf m_configuration;
  CDevelopEvaluate m_evaluation;
  LONG m_channels = 1;
};
