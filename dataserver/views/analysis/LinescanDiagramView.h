#pragma once
// CLinescanDiagramView: the upper pane of the line-scan view: the samples
// along the scanned line of one repetition, one curve per switched-on
// channel, with a table of two markers above the diagram (positions in
// micrometres, every curve's value at both and their difference) and a
// legend of the channel names below it. While a scan runs the pane follows
// the newest repetition.
//
// Threads: the user-interface thread, except OnScanProgress, which may come
// from the scan's thread: inside the update bracket it reads the newest
// repetition into the pending lines and invalidates the window once (the
// scan's thread never paints); the window thread takes the pending lines
// into the curves inside the bracket before it draws, and builds inside it.
//
// Ownership: created by CRecordingViewLinescan, a child of that view; owns
// its diagram, replaced at every build.
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "dataserver/views/analysis/StringMatrix.h"
#include "dataserver/views/base/RecordingView.h"

class CDiagram;
class CRecordingViewLinescan;

class CLinescanDiagramView : public CRecordingView {
  DECLARE_DYNCREATE(CLinescanDiagramView)
 public:
  // Mouse modes of the pane.
  enum { kZoom = 0, kMarker1 = 1, kMarker2 = 2 };

  CLinescanDiagramView();
  ~CLinescanDiagramView() override;

  // The samples of line 0 of plane 0 at `time` (8-bit read as bytes, any
  // other type as 16-bit values); FALSE when the store cannot give them.
  static BOOL ReadProfile(CImageDataStore* store, int channel, int time, std::vector<int>* values);
  // WM_SETCURSOR over a diagram pane (the profile diagram's too): in the
  // client area the diagram's own cursor while the left button is down or
  // where it sets one (the sizing cursor over a marker), else the arrow;
  // FALSE (not handled) outside the client area or without a diagram.
  static BOOL SetDiagramCursor(HWND window, const CDiagram* diagram, LPARAM lParam);

  void SetOwner(CRecordingViewLinescan* owner) { m_owner = owner; }
  CDiagram* GetDiagram() const { return m_diagram.get(); }
  int GetTimePosition() const { return m_time; }
  int GetMouseMode() const { return m_mouseMode; }
  // Refreshes drawn in answer to scan progress since construction.
  int GetScanRefreshCount() const { return m_scanRefreshes; }

  BOOL BuildDiagram(BOOL resetZoom, BOOL resetMarkers, BOOL silent);
  void Rebuild();
  void UpdateCurveColors();
  BOOL GetDiagramExtent(RECT* rect);
  // The channels the marker table and the legend speak of: a lambda stack
  // shows one at a time, the one at the third slider (held to the channel
  // count); any other recording all of them.
  std::vector<int> ChannelRange() const;
  // The marker table's cells: a heading row, the distances, one row per
  // switched-on channel of the range with its curve's values.
  BOOL FillMarkerCells(CStringMatrix* cells);
  BOOL DrawMarkerTable(HDC dc, RECT* out, const RECT& area, BOOL measureOnly, double scale);
  BOOL MeasureLegend(RECT* rect, double scale);
  void DrawLegend(HDC dc, const RECT& rect, double scale);
  // The whole pane into the rectangle (scale < 0: screen). With `quick` the
  // diagram repaints only its plot area when it lies where the last window
  // paint put it (a running scan's new lines); `window` marks a paint of
  // the pane's own window.
  BOOL DrawInto(HDC dc, const RECT& area, double scale, BOOL withLegend, BOOL window = FALSE, BOOL quick = FALSE);
  // The lines a scan progress left become the curves; FALSE when none were left.
  BOOL TakePendingCurves();

  void OnMarker1();
  void OnMarker2();
  void OnDiagramZoom();
  void OnAutoZoom();

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnScanProgress(IBackgroundJob* job) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // One picture: the pane (at least the diagram's extent), ten times over at scale 10.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // The pane drawn with its client origin at x, y.
  BOOL RenderToDC(HDC dc, int x, int y, int cx, int cy) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<int> ShownChannels() const;
  // The switched-on channels of the range, each with the index of its curve.
  std::vector<std::pair<int, int>> RangeCurves() const;
  void ApplyMarkerMode();
  void InvalidateWhole();

  std::unique_ptr<CDiagram> m_diagram;
  CRecordingViewLinescan* m_owner = nullptr;
  unsigned m_lastA = 0, m_lastB = 0;
  int m_mouseMode = kZoom;
  BOOL m_clicked = FALSE;
  int m_time = 0;
  std::atomic<bool> m_refreshPosted{false};
  // Under the update bracket: the newest repetition's lines (-1: none).
  std::vector<std::vector<int>> m_pending;
  int m_pendingTime = -1;
  int m_scanRefreshes = 0;
  // Where the last window paint put the diagram (empty: none yet).
  RECT m_windowArea{};
};
