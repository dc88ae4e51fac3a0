#pragma once
// CZovSlider: a child window that picks a contiguous range of steps on a
// wavelength scale with two handles. It draws a sunken track with ticks
// every 10 units of the scale, the two handles and a coloured bar between
// them, shows the wavelengths under the mouse in a cursor tooltip and sends
// WM_COMMAND (its control id, its window) to the window it was created in
// after every change of the range by dragging.
//
// Owned by the view that places it under its spectrum diagram; UI thread
// only. The owner sets the values and invalidates the window; the setters
// neither check nor redraw.
#include <memory>

#include "dataserver/toolbars/measure/CursorTooltip.h"
#include "platform/afx/Wnd.h"

class CZovSlider : public CWnd {
  DECLARE_DYNCREATE(CZovSlider)
 public:
  enum DragMode : int { kDragLeft = 0, kDragRight = 1, kDragRange = 2, kDragNone = 3 };

  CZovSlider() = default;
  ~CZovSlider() override;

  // A visible child with an empty title; the rectangle defaults to 0, 0, 10, 10.
  BOOL Create(CWnd* parent, const RECT* rect, UINT id);
  void SetMinimum(double value) { m_minimum = value; }
  void SetMaximum(double value) { m_maximum = value; }
  void SetStepCount(int count) { m_count = count; }
  void SetLeft(int step) { m_left = step; }
  void SetRight(int step) { m_right = step; }
  void SetRangeColor(COLORREF color) { m_rangeColor = color; }
  int GetHandleWidth() const { return m_handleWidth; }

  int GetLeft() const { return m_left; }
  int GetRight() const { return m_right; }
  int GetDragMode() const { return m_dragMode; }
  const CCursorTooltip* GetTooltip() const { return m_tooltip.get(); }

  // Geometry of the client rectangle (0, 0, width, height).
  RECT TrackRect(const RECT& client) const;
  RECT ValueArea(const RECT& client) const;
  // x of a step in the value area.
  int StepX(const RECT& client, int step) const;
  // The scale value (nm) at a step, truncated toward zero.
  long StepValue(int step) const;
  // Which area a client x lies in: kDragLeft, kDragRight, kDragRange or kDragNone.
  int HitTest(const RECT& client, int x) const;
  // Draws the whole window into the context as it appears on screen.
  void PaintInto(HDC dc, const RECT& client) const;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  RECT Client() const;
  void UpdateTooltip(const RECT& client, CPoint point);
  void Drag(const RECT& client, int x);

  int m_left = 0;
  int m_right = 10;
  int m_count = 10;
  double m_minimum = 0.0;  // nm at step 0
  double m_maximum = 1.0;  // nm at step count
  int m_handleWidth = 18;  // pixels
  int m_trackInset = 12;   // pixels above and below the track
  COLORREF m_rangeColor = RGB(255, 0, 0);
  int m_dragMode = kDragNone;
  double m_dragOffset = 0;  // pixels from the grabbed reference point to the cursor
  HWND m_notify = nullptr;
  std::unique_ptr<CCursorTooltip> m_tooltip;
};
