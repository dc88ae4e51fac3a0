#pragma once
// CFcsZScanDialog: a position scan along X, Y or Z and the count rate of
// both channels over the position. A worker runs the scan loop
// (RunPositionScan) and posts each fetch; the window thread copies the
// data under the lock, rebuilds the diagram and the value table and
// paints. After the scan a marker shows the stage or focus position;
// dragging and releasing it moves the stage (X, Y) or the focus (Z) there.
// The data can be copied as text or exported to a text file.
//
// Owner: the X, Y, Z scan operation, for one modal run. Threads: the
// window thread; the worker shares only PositionScanData.
#include <memory>
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/ui/PositionScanRun.h"
#include "platform/atl/CComPtr.h"

class CFcsMeasureParameters;

// The commands of the data menu.
inline constexpr UINT kCopyScanData = 1388, kExportScanData = 1469;

class CFcsZScanDialog : public CExtendedDialog {
 public:
  CFcsZScanDialog(int direction, const char* title, CWnd* parent, CFcsMeasureParameters* parameters, int channel,
                  int abscissaPoints, double abscissaStart, double abscissaEnd, int ordinatePoints = 1,
                  double ordinateStart = 0, double ordinateEnd = 0);
  ~CFcsZScanDialog() override;
  void SetController(IDispatch* controller) { m_controller = controller; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // What the window shows (the window thread's copy).
  const std::vector<double>& GetChannel(int channel) const { return m_channels[channel ? 1 : 0]; }
  BOOL IsScanning() const { return m_scanning; }
  CFcsDiagram* GetDiagram() const { return m_diagram.get(); }
  // The value table's text: positions (µm), channel 1 and 2 (kHz).
  BOOL GetDataText(CSafeString& text);
  // Writes the text and its terminating zero beside the file and renames
  // it over the file when whole; a failure is reported and the old file stays.
  BOOL ExportData(const char* path);
  // The diagram area (control 1802) in client coordinates.
  RECT GetDiagramRect() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Worker;
  void OnData();
  void OnFinished();
  void Rebuild();
  void Draw(HDC dc);
  void StopWorker();
  void OnButtonUp();
  double Position(int index) const;

  CComPtr<IDispatch> m_controller;
  CFcsMeasureParameters* m_parameters;
  PositionScanGeometry m_geometry;
  std::string m_title;
  std::shared_ptr<PositionScanData> m_data = std::make_shared<PositionScanData>();
  Worker* m_worker = nullptr;
  BOOL m_scanning = FALSE;
  BOOL m_markerMoved = FALSE;
  std::vector<double> m_channels[2];
  std::unique_ptr<CFcsDiagram> m_diagram;
  std::unique_ptr<CCurveTable> m_table;
  double m_offset = 0;
};
