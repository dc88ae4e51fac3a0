#pragma once
// CMeanOfLineDiagramView: one diagram pane of the mean-of-line view: the
// job's curves against time, all switched-on channels in one diagram (with
// a legend of the channels when there are two or more) or the pane's own
// channel, the recording's events as marker lines. A rubber band sets the
// time range of every pane; the right button shows the full ranges.
//
// Ownership: created by CMeanOfLineView::CreatePanes, a child of that view;
// owns its diagram, rebuilt from the job's result under the job's lock.
// Threads: the user-interface thread.
#include <memory>

#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CDiagram;
class CMeanOfLineJob;
class CMeanOfLineView;

class CMeanOfLineDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CMeanOfLineDiagramView)
 public:
  CMeanOfLineDiagramView();
  ~CMeanOfLineDiagramView() override;

  // Each value lowers min or raises max; a value that does not compare
  // (NaN) becomes the minimum. The caller starts min and max.
  static void UpdateMinMax(double* min, double* max, const double* values, int count);

  void SetOwner(CMeanOfLineView* owner) { m_owner = owner; }
  virtual void SetChannelIndex(int channel) { m_channel = channel; }
  int GetChannelIndex() const { return m_channel; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }

  // A new diagram from the job's result; FALSE (the pane empty) without a
  // job, its prerequisites or memory (reported, silently when asked).
  BOOL BuildDiagram(CMeanOfLineJob* job, BOOL silent);
  void RebuildDiagram(CMeanOfLineJob* job);
  // The channels of the pane's series, in series order.
  std::vector<int> SeriesChannels() const;
  void ApplySeriesStyles();
  COLORREF GetSeriesColor(int channel) const;
  int GetSeriesLineStyle(int channel) const;
  int GetSeriesSymbol(int channel) const;
  // Measures (measure given) or draws the legend along the bottom of rect;
  // diagram gets what is left above it. fontScale < 0: the screen's font.
  BOOL DrawLegend(HDC dc, const RECT& rect, RECT* measure, RECT* diagram, double fontScale);
  void SetTimeRange(double min, double max, double yMin, double yMax);
  void ResetZoom();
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
  void PrepareColours(double scale);

  CEventMarkerTip m_tip;
  std::unique_ptr<CDiagram> m_diagram;
  CMeanOfLineView* m_owner = nullptr;
  int m_channel = 0;
  BOOL m_zooming = FALSE;
};
