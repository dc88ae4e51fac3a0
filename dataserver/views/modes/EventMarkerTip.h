#pragma once
// CEventMarkerTip: the events of a recording's time line (markers, timer
// changes, bleach start and stop) in the image views: drawn into the marker
// strip beside each image cell, and described in one tip window while the
// mouse lies on them.
//
// Ownership: a member of its view; owns the tip window it shows (which
// deletes itself). Threads: any thread may close the tip; a tip of another
// thread is asked to close by command 1371.
#include <string>

#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"

class CAnnotationWindow;
class CDiagram;
class CImageDataStore;
class CRecordingView;
class CWnd;

class CEventMarkerTip {
 public:
  static constexpr int kNearPixels = 5;

  CEventMarkerTip();
  ~CEventMarkerTip();
  CEventMarkerTip(const CEventMarkerTip&) = delete;
  CEventMarkerTip& operator=(const CEventMarkerTip&) = delete;

  // The colour an event kind is drawn in; 0 (and FALSE) for kinds that are
  // neither drawn nor listed.
  static BOOL GetKindColor(int kind, COLORREF* colour);
  // The middle of time point t of count along a span that starts at start.
  static LONG TimePointCentre(LONG start, LONG span, int t, int count);
  // The time point an event time (seconds from the start) falls into.
  static int TimePointOf(CImageDataStore& store, double time);
  // "%*.*lf s : %s" (width 10, 3 decimals) of one event.
  static std::string EventText(CImageDataStore& store, int event);

  // Draws the events into the strip of one cell: lines across the strip at
  // their time points where time runs along the cell (orientation codes 2,
  // 5, 8 down; 9, 10, 11 across), else a square per event of the view's
  // shown time point. FALSE without store, view or DC, or when drawing fails.
  BOOL DrawImageMarkers(HDC hdc, const RECT& strip, const RECT& cell, const RECT& visible, CImageDataStore* store,
                        CRecordingView* view);
  // The text of the events under (x, y) (client coordinates) in the cells
  // (the time point of cell i is indices[i] for the gallery-like view types)
  // and whether the tip goes beside the cursor; empty for none.
  static std::string CollectImageText(CImageDataStore& store, CRecordingView& view, const RECT* cells,
                                      const int* indices, int cellCount, int x, int y, BOOL* beside);
  // Shows, replaces or closes the tip for the point; TRUE without change
  // while the left button is down or without a time line.
  BOOL UpdateImageTip(CWnd* wnd, CImageDataStore* store, CRecordingView* view, const RECT* cells,
                      const int* indices, int cellCount, UINT mouseFlags, int x, int y);
  // The diagram's description of the markers under (x, y) (client
  // coordinates of wnd) shown above the point; TRUE without change while the
  // left button is down; FALSE without a diagram.
  BOOL UpdateDiagramTip(CWnd* wnd, const CDiagram* diagram, UINT mouseFlags, int x, int y);
  // The diagram's markers become the store's events at their times from the
  // first time stamp: kind none red, timer changes and bleach starts green,
  // markers blue; bleach stops and triggers are left out. FALSE without
  // diagram or store or when an event cannot be added, TRUE (and no
  // markers) without a time line.
  static BOOL FillDiagramMarkers(CDiagram* diagram, CImageDataStore* store);
  // A diagram's colour of an event kind; FALSE (black) for kinds not shown.
  static BOOL GetDiagramKindColor(int kind, COLORREF* colour);
  void CloseTip();
  // A message of the view that owns the tip: a mouse move over the
  // rectangles updates the tip (UpdateImageTip), the window's end closes it.
  void OnViewMessage(CRecordingView* view, const RECT* rects, const int* indices, int count, UINT message,
                     WPARAM wParam, LPARAM lParam);
  // The view's status tick: while a tip is shown it follows the cursor,
  // so it closes once the mouse has left the rectangles (or the window).
  void OnViewTick(CRecordingView* view, const RECT* rects, const int* indices, int count);
  // The time points [first, end) of the events added to the store's time
  // line since the last call (which are then counted as seen); FALSE when
  // there are none.
  BOOL TakeNewEvents(CImageDataStore* store, int* first, int* end);
  // Whether one of the events added since the last call falls into time
  // point `time`; all of them are then counted as seen.
  BOOL TakeNewEventsAt(CImageDataStore* store, int time);
  // Counts no event as seen: the next take examines every event again.
  void ForgetSeenEvents() { m_seenEvents = 0; }
  // The tip shown now, null for none.
  CAnnotationWindow* GetTip() const { return m_tip; }

 private:
  BOOL ShowTip(CWnd* wnd, const std::string& text, int x, int y, BOOL beside);

  CAnnotationWindow* m_tip = nullptr;
  int m_seenEvents = 0;
  DWORD m_tipThread = 0;
  CRITICAL_SECTION m_lock;
};
