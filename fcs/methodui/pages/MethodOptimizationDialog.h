#pragma once
// "Method Optimization": the modeless window in which a method is
// developed on its pages, measured at one position and stored. It keeps the
// laser lines of the chosen beam path for all pages: the configuration page
// writes them, every page reads them. Closing hides it; while it is open the
// FCS display server may write fit results into the method.
//
// Ownership: the document owns it and destroys it with itself or its link;
// its pages are its members. Threads: the host's main thread.
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/pages/DevelopConf.h"
#include "fcs/methodui/pages/DevelopEvaluate.h"
#include "fcs/methodui/pages/DevelopMeas.h"

class CMethodOptimizationDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 218;
  enum { kConfigurationPage = 0, kMeasurementPage = 1, kEvaluationPage = 2 };

  explicit CMethodOptimizationDlg(CWnd* parent = nullptr) : CHostedDialog(kTemplate, parent) {}

  CDevelopConf& ConfigurationPage() { return m_configuration; }
  CDevelopMeas& MeasurementPage() { return m_measurement; }
  CDevelopEvaluate& EvaluationPage() { return m_evaluation; }
  LONG ChannelCount() const { return m_channels; }
  int VisiblePage() const { return m_page; }

  // The visible page first, then the others in their order; the first that
  // refuses is shown.
  BOOL ApplyAllPages(int mode);
  void ShowPage(int index);

  void OnThrowEvent(long code, VARIANT* parameter) override;
  void OnThrowPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                            VARIANT* parameter) override;
  // Asked to show again: the carrier's image-positions flag and the sample.
  void RefreshSamplePage();

  // ---- buttons ----
  void OnStart();
  void OnStop();
  void OnCountRate();
  BOOL OnSave();
  void OnScan();
  void Close();

  // ---- shared by the pages ----
  BOOL m_methodLoaded = FALSE;
  double m_wavelength[2] = {};  // metres
  BOOL m_beamPathRead = FALSE;
  BOOL m_acquire[2] = {};
  CString m_lineText[2];  // "488 nm", empty without the line
  CString m_laserName[2];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }
  DECLARE_EVENTSINK_MAP()

 private:
  CDevelopControlParent* Page(int index);
  void ForgetUnstoredMethod();

  CDevelopConf m_configuration;
  CDevelopMeas m_measurement;
  CDevelopEvaluate m_evaluation;
  int m_page = kConfigurationPage;
  LONG m_channels = 1;
};
