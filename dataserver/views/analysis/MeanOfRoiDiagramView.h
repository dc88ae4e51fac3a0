#pragma once
// CMeanOfRoiDiagramView: one diagram pane of the mean-of-regions view: the
// measured values over time, one curve per channel and region it shows, a
// value axis by the measure ("Intensity", "Concentration" or "Area"), a
// legend band under the plot and a time cursor that follows the slice
// bar's time slider. Dragging the cursor moves the time slider; a rubber
// band zooms the time range of every pane; the right button resets them.
//
// Series order: all in one diagram - for each taking channel, each enabled
// region; one per channel (index = channel) - each enabled region; one per
// region (index = region) - each taking channel.
//
// Ownership: created by CMeanOfRoiView::CreatePanes, a child of that view;
// owns its diagram, rebuilt from the job's results. Threads: the
// user-interface thread.
#include <memory>
#include <utility>
#include <vector>

#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CDiagram;
class CMeanOfRoiJob;
class CMeanOfRoiView;

// Helpers the analysis panes share. Each value lowers the minimum and
// raises the maximum.
void MinMaxOfValues(double* minimum, double* maximum, const double* values, int count);
// Red, green and blue each times the factor, truncated to 8 bits.
COLORREF ScaleColor(double factor, COLORREF colour);

class CMeanOfRoiDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CMeanOfRoiDiagramView)
 public:
  CMeanOfRoiDiagramView();
  ~CMeanOfRoiDiagramView() override;

  void SetOwner(CMeanOfRoiView* owner) { m_owner = owner; }
  void SetDiagramIndex(int index) { m_index = index; }
  int GetDiagramIndex() const { return m_index; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }

  // The diagram made anew from the job's results; FALSE (the pane empty)
  // without a job, its prerequisites or memory (3357, silently when asked).
  BOOL BuildDiagram(CMeanOfRoiJob* job, BOOL silent);
  void Rebuild(CMeanOfRoiJob* job);
  // The (channel, region) pairs of the pane's series, in series order.
  std::vector<std::pair<int, int>> SeriesPairs() const;
  void RestyleSeries();
  // The view's background, the text colour for it and the series' styles.
  void ApplyColours();
  // Measures (size) or draws the legend at the bottom of rect; plot gets the
  // rectangle above it. scale < 0: the screen's font.
  BOOL DrawLegend(HDC dc, const RECT& rect, SIZE* size, RECT* plot, double scale);
  // A grey line at the time slider's position from the top to the bottom
  // of plot (the rectangle above the legend).
  BOOL DrawTimeCursor(HDC dc, const RECT& plot);
  BOOL GetPreferredRect(RECT* rect);
  COLORREF GetSeriesColor(int region, int channel) const;
  int GetSeriesSymbol(int region, int channel) const;
  int GetSeriesWidth(int region, int channel) const;
  // The diagram, its legend and cursor into rect (screen drawing).
  BOOL DrawSequence(HDC dc, const RECT& rect, BOOL fillBackground);
  // The x pixel of the time cursor; FALSE without diagram or slice bar.
  BOOL GetCursorX(int* x) const;
  // The time range shown, the full one after ResetZoom.
  void SetTimeRange(double from, double to);
  void ResetZoom();

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // Item 0: the pane widened to its preferred size, drawn at scale 1.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The rank of a series, -1 where it has none.
  int Rank(int region, int channel) const;
  int TimePointCount() const;

  CEventMarkerTip m_tip;
  std::unique_ptr<CDiagram> m_diagram;
  CMeanOfRoiView* m_owner = nullptr;
  int m_index = 0;
  int m_drag = -1;
  BOOL m_zooming = FALSE;
};

// The zoom of one diagram pane reset (both axes full) and the pane redrawn.
void ResetDiagramPaneZoom(CMeanOfRoiDiagramView* pane);
// The x range of one diagram pane set and the pane redrawn.
void SetDiagramPaneTimeRange(CMeanOfRoiDiagramView* pane, double from, double to);
