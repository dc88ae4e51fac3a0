#pragma once
// CPinholeAdjustDialog: the modal "Automatic Pinhole Adjustment" of one
// detection channel: runs CPinholeAdjustSequence on a worker and shows the
// running scan (values and smoothed curve) in a diagram and the positions
// found per pass in a table; the value table beside the diagram gives the
// scan data as text (copied or exported). After OK
// the caller reads m_position (drive steps X, Y, Z).
//
// Owner: the controller session, for one run. Threads: the window thread;
// the worker shares only PinholeAdjustData with it and never draws.
#include <memory>
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/ui/PinholeAdjustSequence.h"

class CPinholeAdjustDialog : public CExtendedDialog {
 public:
  CPinholeAdjustDialog(CWnd* parent, LONG channel, const char* axes, BOOL coarse);
  ~CPinholeAdjustDialog() override;
  void SetController(IDispatch* controller) { m_controller = controller; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  double m_position[3] = {250.5, 250.5, 100.5};
  // The result of the sequence: -1 while it runs.
  int GetResult() const { return m_result; }
  BOOL IsRunning() const { return m_running; }
  // The scan shown: values, curve, start and step (a copy made on the window thread).
  const std::vector<double>& GetShownValues() const { return m_values; }
  const std::vector<double>& GetShownCurve() const { return m_curve; }
  // The diagram and the value table of the scan shown (null before the first values).
  CFcsDiagram* GetDiagram() const { return m_diagram.get(); }
  // The value table's text: the column titles, then one line per row
  // (positions and count rates of the scan, then of the smoothed curve).
  std::string GetDataText() const;
  // Writes the text beside the file and renames it over the file when
  // whole; a failure is reported and the old file stays.
  BOOL ExportData(const char* path) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Worker;
  void OnData();
  void RebuildDiagram();
  void DrawDiagram(HDC dc, const RECT& area);
  void DrawTable(HDC dc, const RECT& area);
  void StopWorker(DWORD timeoutMs);

  CComPtr<IDispatch> m_controller;
  LONG m_channel;
  std::string m_axes;
  BOOL m_coarse;
  std::shared_ptr<PinholeAdjustData> m_data = std::make_shared<PinholeAdjustData>();
  Worker* m_worker = nullptr;
  BOOL m_running = FALSE, m_okPressed = FALSE;
  int m_result = -1;
  std::vector<double> m_values, m_curve;
  double m_start = 0, m_step = 0;
  int m_count = 0;  // positions of the scan shown
  PinholeAdjustData::Entry m_history[3][PinholeAdjustData::kRows];
  std::unique_ptr<CFcsDiagram> m_diagram;
  std::unique_ptr<CCurveTable> m_table;
};
