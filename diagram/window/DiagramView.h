#pragma once
// CDiagramView: the window that shows one diagram and lets the user work on
// it with the mouse: a rubber band zooms, a middle or right click rescales
// to the full data, markers are dragged (snapping to data points), and an
// annotation line shows its text in a tooltip. It paints through a back
// buffer of the client size, redrawn only when the layout is needed.
//
// The model is shared with the automation threads through the view's object
// lock: paint, input and the printing services take it exclusive, the
// cursor handler shared. Invalidate from a thread other than the window's
// only invalidates; the window thread repaints later, so no automation call
// waits for a paint while it holds the lock.
//
// Events (MarkerChanged, ZoomChanged) go to the owner's sink with no
// arguments, on the window's thread.
#include "diagram/classes/ObjectLock.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/render/DibImage.h"
#include "diagram/window/TooltipWindow.h"
#include "diagram/window/YrelWindow.h"
#include "interfaces/plotwerk/PlotwerkEvents.h"

class CDiagramView : public CYrelWindow {
 public:
  // Mouse modes: dragging a marker (by its crossing point, horizontal line,
  // vertical line), dragging a rubber band, idle.
  enum : int32_t { kDragCrossing = 0, kDragHorizontal = 1, kDragVertical = 2, kZooming = 3, kIdle = 4 };

  CDiagramView() = default;
  ~CDiagramView() override = default;

  // The owner's event sink (not counted); null: events go nowhere.
  void SetEventSink(IPlotwerkEventSink* sink) { m_eventSink = sink; }
  CDiagramModel& Model() { return m_model; }
  CObjectLock& Lock() { return m_lock; }
  CTooltipWindow& Tooltip() { return m_tooltip; }
  int32_t MouseMode() const { return m_mouseMode; }

  HRESULT OnCreate() override;
  HRESULT OnSize() override { return Invalidate(); }
  HRESULT OnPaint() override;
  HRESULT OnInput(int32_t event, int32_t key) override;
  HRESULT OnSetCursor() override;

  // The next paint redraws the back buffer; the window repaints now on its
  // own thread, later from any other.
  HRESULT Invalidate();
  void DrawZoomRectangle();
  HRESULT CalculateRequiredSize(LONG* width, LONG* height, double textFactor, double lineFactor,
                                double markerTextFactor);
  // Draws the diagram into any target; the screen's stored layout (and so
  // its hit tests) is kept.
  HRESULT DrawToDevice(HANDLE destination, LONG left, LONG top, LONG width, LONG height, double textFactor,
                       double lineFactor, double markerTextFactor, bool fill);

  bool m_zoomByDragging = true, m_rescaleByMiddle = true, m_rescaleByRight = true, m_markerDragging = true;
  bool m_offscreenPainting = true;

 private:
  HRESULT Press(int32_t key, int x, int y, DISPID* pending);
  HRESULT Release(int x, int y, DISPID* pending);
  HRESULT Move(int x, int y, DISPID* pending);
  void Hover(int x, int y);

  IPlotwerkEventSink* m_eventSink = nullptr;
  CDiagramModel m_model;
  bool m_layoutNeeded = true;
  int32_t m_mouseMode = kIdle;
  CDibImage m_backBuffer;
  LONG m_draggedMarker = -1;
  int32_t m_zoomStartX = 0, m_zoomStartY = 0, m_zoomEndX = 0, m_zoomEndY = 0;
  CTooltipWindow m_tooltip;
  CObjectLock m_lock;
};
