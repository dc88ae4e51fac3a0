#pragma once
// CScanMeanOfRoiDiagramView: one diagram pane of the scan-mean-of-regions
// view: the region means of the first shown time points against time, all
// in one diagram, the pane's channel with every shown region, or the
// pane's region with every switched-on channel. The time axis shows the
// whole recording, a number of cycles or a time range; the last pane
// carries the horizontal scroll bar over the rest, and while the scan runs
// the window keeps following the newest time point unless the user has
// scrolled or zoomed it away from the end.
//
// Ownership: created by CScanMeanOfRoiView::CreatePanes, a child of that
// view; owns its diagram. Threads: the user-interface thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CDiagram;
class CScanMeanOfRoiView;

class CScanMeanOfRoiDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CScanMeanOfRoiDiagramView)
 public:
  static constexpr int kScrollUnits = 10000;

  CScanMeanOfRoiDiagramView();
  ~CScanMeanOfRoiDiagramView() override;

  // k(n): the drawing kinds the series cycle through.
  static int KindOf(int n);
  // The time points whose means the pane reads.
  void SetTimeCount(int n) { m_timeCount = n; }
  int GetTimeCount() const { return m_timeCount; }
  void SetOwner(CScanMeanOfRoiView* owner) { m_owner = owner; }
  // The channel (per channel) or the position among the enabled regions
  // (per region) the pane shows.
  virtual void SetPaneIndex(int index);
  int GetPaneIndex() const { return m_index; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  // The (region, channel) of each y series, in series order.
  const std::vector<std::pair<int, int>>& SeriesPairs() const { return m_pairs; }
  // The pane's label text of a region pane ("ROI n").
  const std::string& GetTitle() const { return m_title; }

  BOOL BuildDiagram(BOOL silent);
  void RebuildDiagram();
  void ApplySeriesStyles();
  COLORREF GetSeriesColor(int region, int channel) const;
  int GetSeriesSymbol(int region, int channel) const;
  int GetSeriesLineStyle(int region, int channel) const;
  // The legend's entry texts, row by row, its column count (0: no legend)
  // and the series each entry's sample shows.
  std::vector<std::string> LegendEntries(int* columns, std::vector<int>* series) const;
  BOOL DrawLegend(HDC dc, const RECT& rect, RECT* measure, RECT* diagram, double fontScale);
  void UpdateScrollBar();
  BOOL ApplyAbscissaScaling();
  void ResetZoom();
  // The time axis' full range.
  void SetRange(double xMin, double xMax);
  void SetTimeRange(double xMin, double xMax, double yMin, double yMax);
  BOOL GetPreferredSize(RECT* rect);
  BOOL DrawInto(HDC dc, const RECT& rect);

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // One picture: the pane at its preferred size at least, ten times larger.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The times of the x series (empty without diagram).
  std::vector<double> Times() const;
  // Whether the window shows the newest data, for the old range.
  bool Follows(double oldMin, double oldMax) const;
  // The new range of the time axis by the scaling mode: lo, hi from the
  // times; old: the previous full range (none without diagram).
  void ScaledRange(const std::vector<double>& times, bool following, bool hasOld, double oldMin, double oldMax,
                   bool fromScaling, double* lo, double* hi) const;
  bool IsLastPane() const;
  void OnScroll(int code, int thumb);
  void PrepareColours(double scale);

  CEventMarkerTip m_tip;
  CScanMeanOfRoiView* m_owner = nullptr;
  std::unique_ptr<CDiagram> m_diagram;
  int m_index = 0;
  int m_timeCount = 0;
  std::vector<std::pair<int, int>> m_pairs;
  std::string m_title;
  BOOL m_zooming = FALSE;
};
