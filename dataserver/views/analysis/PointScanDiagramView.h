#pragma once
// CPointScanDiagramView: one diagram pane of the point-scan mode: the
// intensity over time of every shown channel in one diagram, or of the
// pane's channel when the mode shows one diagram per channel. The series
// read the samples through the point-scan sources, so scans of any length
// are drawn column by column. The time window is the whole scan, a number
// of samples or a time range (PointScanAbscissa); the last pane scrolls it.
// The time line's events are markers.
//
// Ownership: created by the point-scan view, which hands it the bar's
// settings, its index and the fill level; the pane owns its diagram and
// its sources (the diagram goes first at every build). Threads: the
// user-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "dataserver/views/analysis/PointScanAbscissa.h"
#include "dataserver/views/analysis/PointScanSourceArrays.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CDiagram;

// What the pane reads of the point-scan bar and its view.
struct PointScanDiagramSettings {
  BOOL perChannel = FALSE;  // one diagram per channel (2495), else all in one (2500)
  BOOL symbols = FALSE;     // 2499
  int abscissa = kAbscissaFullRange;
  int sampleCount = 10000;  // N
  double timeRange = 1.0;   // w, seconds
  COLORREF background = RGB(255, 255, 255);
};

class CPointScanDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CPointScanDiagramView)
 public:
  CPointScanDiagramView();
  ~CPointScanDiagramView() override;

  void SetSettings(const PointScanDiagramSettings& settings) { m_settings = settings; }
  const PointScanDiagramSettings& GetSettings() const { return m_settings; }
  virtual void SetChannelIndex(int index);
  int GetChannelIndex() const { return m_index; }
  // Only the last pane carries the horizontal scroll bar.
  void SetLastPane(BOOL last) { m_lastPane = last; }
  void SetFillLevel(int lines) { m_fillLevel = lines; }
  int GetFillLevel() const { return m_fillLevel; }
  // Scrolling passes the new window here (the view hands it to every pane
  // and the table); without one the pane shows it itself.
  void SetRangeHandler(std::function<void(double, double)> handler) { m_onRange = std::move(handler); }
  // A zoom rectangle applied (the visible time range) and a right click
  // (every zoom reset) go to the view the same way.
  void SetZoomHandler(std::function<void(double, double)> handler) { m_onZoom = std::move(handler); }
  void SetResetHandler(std::function<void()> handler) { m_onReset = std::move(handler); }

  BOOL BuildDiagram(BOOL silent);
  void Rebuild();
  BOOL ApplyAbscissaMode();
  void ResetZoom();
  void SetXRange(double start, double end);
  void SetVisibleXRange(double minimum, double maximum);
  void UpdateScrollBar();
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  // The style of a shown channel: symbol kind, colour and width.
  void GetChannelStyle(int channel, int* kind, COLORREF* colour, int* width) const;
  // Measures (size) or draws the legend along the bottom of rect; plot gets
  // the rest. Only all in one diagram with two or more shown channels.
  // scale < 0: the screen's font.
  BOOL DrawLegend(HDC dc, const RECT& rect, SIZE* size, RECT* plot, double scale);
  // The diagram (and its background) into the rectangle, buffered.
  BOOL DrawInto(HDC dc, const RECT& rect);

  void OnDraw(CDC* dc) override;
  void OnScanProgress(IBackgroundJob* job) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The diagram's size at screen fonts with the legend, at least 520 wide;
  // 520 x 180 without a diagram.
  BOOL GetPreferredRect(RECT* rect);
  // Item 0: the preferred size fitted into the printable rectangle, centred.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // Unbuffered, for metafiles and printers.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // One picture: the pane at its preferred size at least.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  PointScanAbscissa Abscissa() const;
  std::vector<int> ShownChannels() const;
  void ApplyChannelStyles();
  void OnHorizontalScroll(int code, int thumb);
  void RedrawNow();

  std::unique_ptr<CDiagram> m_diagram;
  int m_index = 0;
  int m_fillLevel = 0;
  BOOL m_lastPane = TRUE;
  PointScanDiagramSettings m_settings;
  PointScanSourceArrays m_sources;
  std::function<void(double, double)> m_onRange;
  std::function<void(double, double)> m_onZoom;
  std::function<void()> m_onReset;
  CEventMarkerTip m_tip;
  BOOL m_zooming = FALSE;
};
