#pragma once
// The dialogs of the FCS hardware that the controller session runs: the
// collimators' default positions, the position scan's set-up, its Z
// confirmation and the running one- or two-axis scan, the automatic pinhole
// adjustment, saving a method, the stage and focus initialisation, the
// tube slider prompt and the live count-rate display. Positions are metres
// in the members (micrometres in the edits where the template says so).
//
// Owner: the caller, for one run (the count-rate display: the controller
// session, while it is open). Threads: the main thread; the scan, pinhole
// and count-rate windows poll the controller every 100 ms on their timer.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/dialogs/InfoMessageDialog.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Dispatch.h"

class CFcsMeasureParameters;

// CFcsZScanWarningDialog ("Warning", template 4088): asks whether a scan
// that moves the focus drive may run, the focus range in millimetres
// (given in metres). IDOK ("Continue") to go on, IDCANCEL otherwise.
class CFcsZScanWarningDialog : public CExtendedDialog {
 public:
  CFcsZScanWarningDialog(CWnd* parent, double start, double end);
  ~CFcsZScanWarningDialog() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 private:
  double m_start, m_end;
  HFONT m_font = nullptr;
};

// A running position scan: started on the controller when the dialog
// opens, its progress shown every 100 ms; closing it stops a scan still
// running. Kinds 0 X, 1 Y, 2 Z (one axis), 3 X-Y, 4 X-Z, 5 Y-Z.
class CPositionScanDialog : public CExtendedDialog {
 public:
  CPositionScanDialog(IDispatch* controller, int kind, const char* title, int channel, int points[2],
                      const double start[2], const double step[2], CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // The points measured so far; whether the scan runs.
  LONG GetProgress() const { return m_progress; }
  BOOL IsScanRunning() const { return m_running; }
  void Poll();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CComPtr<IDispatch> m_controller;
  int m_kind, m_channel, m_points[2];
  double m_start[2], m_step[2];
  CSafeString m_title;
  LONG m_progress = 0;
  BOOL m_running = FALSE;
};

