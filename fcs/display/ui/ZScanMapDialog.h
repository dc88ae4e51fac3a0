#pragma once
// CFcsZScan3DDialog: a position scan over the X-Y, X-Z or Y-Z plane shown
// as a colour map per selected channel, with axes, legend and a cross
// marker. A worker runs the scan loop and posts each fetch; the window
// thread copies the data, rebuilds the pictures and paints. After the scan
// a click or drag marks a scan point and the release moves the stage (and
// the focus for X-Z and Y-Z) there. Sliders set each channel's count rate
// of the top colour, two radios the colour scale; a menu copies a map as
// a metafile picture, its data as text or exports them to a file.
//
// Owner: the X, Y, Z scan operation, for one modal run on the window
// thread; the worker shares only PositionScanData.
#include <memory>
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/controls/BSlider.h"
#include "fcs/display/ui/PositionScanRun.h"
#include "fcs/display/ui/ScanMapRendering.h"
#include "platform/atl/CComPtr.h"

class CFcsMeasureParameters;

inline constexpr UINT kCopyMapGraph = 1373;

class CFcsZScan3DDialog : public CExtendedDialog {
 public:
  CFcsZScan3DDialog(int direction, const char* title, CWnd* parent, CFcsMeasureParameters* parameters, int channel,
                    int abscissaPoints, double abscissaStart, double abscissaEnd, int ordinatePoints,
                    double ordinateStart, double ordinateEnd);
  ~CFcsZScan3DDialog() override;
  void SetController(IDispatch* controller) { m_controller = controller; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  BOOL IsScanFinished() const { return m_finished; }
  const std::vector<double>& GetChannel(int channel) const { return m_channels[channel ? 1 : 0]; }
  const scan_map::Picture& GetPicture(int channel) const { return m_pictures[channel ? 1 : 0]; }
  POINT GetMarker(int map) const { return m_markers[map ? 1 : 0]; }
  RECT GetImageRect(int map) const { return m_imageRects[map ? 1 : 0]; }
  // The area of a map (control 1802 or 1803) in client coordinates.
  RECT GetMapArea(int map) const;
  double GetMaximum(int channel) const { return m_maximum[channel ? 1 : 0]; }
  // The axes both maps share; null before the first data.
  CDiagramAxis* GetXAxis() const { return m_xAxis.get(); }
  CDiagramAxis* GetYAxis() const { return m_yAxis.get(); }
  std::string GetDataText(int map) const;
  BOOL ExportData(int map, const char* path);
  BOOL CopyGraphToClipboard(int map);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_EVENTSINK_MAP()

 private:
  class Worker;
  bool Shown(int map) const;
  void OnData();
  void OnFinished();
  void BuildImages();
  void DrawMaps(HDC dc);
  void SetMarkerFromPoint(int map, int x, int y);
  void MoveToMarker();
  void StopWorker();
  int MapAt(POINT client) const;
  void OnSlider1Changed() { OnSliderChanged(0); }
  void OnSlider2Changed() { OnSliderChanged(1); }
  void OnSliderChanged(int channel);

  CComPtr<IDispatch> m_controller;
  CFcsMeasureParameters* m_parameters;
  PositionScanGeometry m_geometry;
  std::string m_title;
  std::shared_ptr<PositionScanData> m_data = std::make_shared<PositionScanData>();
  Worker* m_worker = nullptr;
  BOOL m_finished = FALSE;
  std::vector<double> m_channels[2];
  scan_map::Picture m_pictures[2];
  std::unique_ptr<CDiagramAxis> m_xAxis, m_yAxis;
  RECT m_imageRects[2] = {};
  POINT m_markers[2] = {};
  RECT m_areas[2] = {};  // after the layout by channel
  double m_maximum[2] = {500000, 500000};
  CBSlider m_sliders[2];  // kHz
  int m_redGreen = 1;
  double m_offsets[2] = {};
};
