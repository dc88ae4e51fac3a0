#pragma once
// CTableView: the window in which one table is seen and worked with: the
// table's state, a vertical and a horizontal scroll bar with the corner
// between them, and the object lock that guards the table. It paints
// straight into its window, lays the table and the bars out on every size
// change, and turns clicks, drags and scrolling into table changes.
//
// Threads: its handlers run on the window's thread; paint and cursor hold
// the lock shared, layout, recalculation, input and scrolling exclusive.
// Events (FirstVisibleRowChanged, HorizontalOffsetChanged,
// CurrentRowChanged) go to the owner's sink after the lock is given back.
#include <atomic>

#include "diagram/classes/ObjectLock.h"
#include "diagram/table/DataTable.h"
#include "diagram/window/ScrollBarControl.h"
#include "diagram/window/YrelWindow.h"
#include "interfaces/plotwerk/PlotwerkEvents.h"

class CTableView : public CYrelWindow {
 public:
  static constexpr uint16_t kVerticalBarId = 1, kHorizontalBarId = 2;

  CTableView();
  ~CTableView() override;

  // The owner's event sink (not counted); null: events go nowhere.
  void SetEventSink(IPlotwerkEventSink* sink) { m_eventSink = sink; }
  CDataTable& Table() { return m_table; }
  CObjectLock& Lock() { return m_lock; }
  CScrollBarControl& VerticalBar() { return m_verticalBar; }
  CScrollBarControl& HorizontalBar() { return m_horizontalBar; }
  CYrelWindow& Corner() { return m_corner; }

  HRESULT OnCreate() override;
  HRESULT OnSize() override { return Layout(); }
  HRESULT OnPaint() override;
  HRESULT OnInput(int32_t event, int32_t key) override;
  HRESULT OnCommand(uint32_t command, uint32_t code) override;
  HRESULT OnSetCursor() override;
  HRESULT DestroyHandle() override;

  // Places the table and the bars in the client area; fires scroll events
  // for what it changed.
  HRESULT Layout();
  // Measures the table again, then Layout.
  HRESULT Recalculate();
  // Draws the table into any target (a device context or a bitmap) over the
  // rectangle at (left, top): its rows from the first visible one, measured
  // on the target when it was never measured; the window's layout is kept.
  HRESULT DrawToDevice(HANDLE destination, LONG left, LONG top, LONG width, LONG height);

  // What a change asks of the view, weakest first.
  enum class Follow : int { Redraw = 1, Layout = 2, Recalculate = 3 };
  // On the window's thread (or without a window) the follow-up and a
  // redraw run now; from any other thread the window is only invalidated
  // and its thread runs the follow-up before its next paint, so no caller
  // holding the lock waits for the window thread.
  HRESULT Update(Follow what);

 private:
  HRESULT LayoutLocked();
  void Notify(DISPID event);
  bool OnWindowThread();

  CDataTable m_table;
  IPlotwerkEventSink* m_eventSink = nullptr;
  CScrollBarControl m_verticalBar, m_horizontalBar;
  CYrelWindow m_corner;
  CObjectLock m_lock;
  std::atomic<int> m_pending{0};  // a Follow asked for from another thread
};
