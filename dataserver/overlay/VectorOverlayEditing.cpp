// The mouse editor of CVectorOverlay: selecting, dragging knots and moving
// elements in select mode, and creating elements by one drag or one click
// per knot, in window coordinates mapped by the view mapping. An element
// being created is in the list from its first press.
#include <cmath>

#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"

namespace {
OverlayPoint Window(int x, int y) { return OverlayPoint{static_cast<double>(x), static_cast<double>(y)}; }
}  // namespace

// The element passed must be the last in the list, because an incomplete one is removed by that
// position and not by its pointer. After the call the caller should not use the pointer again.
void CVectorOverlay::FinishClickElement(COverlayElement* last) {
  if (last->IsComplete()) {
    MakeCurrent(last);
    m_listChanged = 1;
    m_selectModeRequest = m_multiDraw ? 0 : 1;
  } else {
    RemoveAt(m_elements.size() - 1);
  }
  MarkChange();
}

// Fixes m_gestureMode for the whole gesture, so the drag and release that follow act on the mode
// in force at the press, even if m_drawingMode changes meanwhile. It returns 0 when the overlay is
// disabled or a step fails, and 1 otherwise, also when the press had no effect.
int CVectorOverlay::OnButtonDown(int x, int y) {
  Hold hold(*this);
  if (!m_enabled) {
    m_gestureMode = 0;
    return 0;
  }
  m_captureRequest = 0;
  m_gestureMode = m_drawingMode;
  if (m_gestureMode == 0 || m_gestureMode > 23) return 1;
  const OverlayPoint p = Window(x, y);
  const CViewMapping* mapping = m_mapping.get();

  if (m_gestureMode == kOverlaySelect) {
    m_lastPoint = p;
    if (m_current) {
      // A press on a knot of the current element keeps it selected and grabs that knot. A result
      // of 0 means no knot was hit; the selection is dropped and the search below starts afresh.
      m_grabbedKnot = m_current->HitKnot(p, mapping, nullptr);
      if (m_grabbedKnot == 0) DropCurrent();
    }
    if (m_current) {
      m_captureRequest = 1;
      return 1;
    }
    if (!m_elements.empty()) {
      m_grabbedKnot = 0;
      // Finds the nearest enabled element within the tolerance. Both comparisons are strict, so on
      // a tie the earlier element wins: with a tolerance of 5 and distances 4, 3 and 3, the second
      // is chosen. Each improvement calls MakeCurrent, and the last one stands.
      double best = 1e10;
      for (COverlayElement* e : m_elements) {
        if (!e->IsEnabled()) continue;
        const double d = e->HitTest(p, mapping);
        if (d < m_selectionTolerance && d < best) {
          best = d;
          MakeCurrent(e);
          m_changed = 1;
        }
      }
      // This may give 0 for an element hit away from its knots; OnMouseDrag then moves the whole
      // element instead of one knot.
      if (m_current) m_grabbedKnot = m_current->HitKnot(p, mapping, nullptr);
      MarkEverything();
      if (m_current) m_captureRequest = 1;
    }
    return 1;
  }

  COverlayElement* last = LastElement();
  // An unfinished click element takes the press as its next knot; otherwise the press starts a new
  // element further down.
  if (IsClickMode(m_gestureMode) && last && last->GetCreationStyle() == kCreateByClicks && !last->IsComplete()) {
    OverlayPoint image = p;
    // A press outside the image, or without a mapping, passes null to AddKnot, which ends the
    // element instead of extending it.
    const BOOL inside = mapping && mapping->WindowToImage(p, &image);
    int finished = 0;
    if (!last->AddKnot(inside ? &image : nullptr, &finished)) {
      m_gestureMode = 0;
      return 0;
    }
    if (inside && !finished) {
      m_captureRequest = 1;
      return 1;
    }
    // Reached when the element reported itself finished or the press fell outside; an element
    // still incomplete is then discarded.
    FinishClickElement(last);
    return 1;
  }

  if (m_gestureMode == kOverlayText || m_gestureMode == kOverlayFloodFill || m_gestureMode == kOverlayRegionFrame)
    return 1;

  const OverlayPoint image = MapToImage(mapping, p);
  // A mode for which the factory yields nothing falls back to a line, and an element that reports
  // type 0 is typed as a line too.
  COverlayElement* e = CreateOverlayElement(m_gestureMode);
  if (!e) e = CreateOverlayElement(kOverlayLine);
  if (e) e->SetType(e->GetType() ? e->GetType() : kOverlayLine);
  // Both knots start at the pressed point. The drag then moves knot 2 while the first stays as the
  // anchor.
  bool ok = e && e->AddKnot(&image, nullptr) && e->AddKnot(&image, nullptr);
  if (ok) {
    e->SetActiveKnot(0);
    UniteUpdateRect(e, FALSE);
    ok = AttachElement(e) != FALSE;
  }
  if (!ok) {
    // Until AttachElement succeeds the element belongs to this function, so every failure path
    // deletes it here; deleting null is harmless when creation itself failed.
    delete e;
    m_gestureMode = 0;
    return 0;
  }
  Invalidate();
  m_captureRequest = 1;
  m_changed = 1;
  return 1;
}

int CVectorOverlay::OnMouseDrag(int x, int y) {
  Hold hold(*this);
  if (!m_enabled) return 0;
  const OverlayPoint p = Window(x, y);
  const CViewMapping* mapping = m_mapping.get();
  if (m_gestureMode == kOverlaySelect) {
    // A missing or locked current element counts as a handled drag, with no change.
    if (!m_current || !m_current->IsEditable()) return 1;
    if (m_grabbedKnot) {
      m_current->SetActiveKnot(m_grabbedKnot);
      // The update area is extended before and after the change, so that it covers both the old
      // and the new shape. Leaving out the first call would leave traces of the old outline on
      // screen.
      UniteUpdateRect(m_current, FALSE);
      if (!m_current->SetKnot(m_grabbedKnot, MapToImage(mapping, p))) return 0;
      UniteUpdateRect(m_current, FALSE);
      m_changed = 1;
      Invalidate();
      m_captureRequest = 1;
    } else {
      UniteUpdateRect(m_current, TRUE);
      // Both window points are mapped before subtracting, which gives the shift in image units. If
      // a window pixel spans 0.5 image pixels, a drag from x 100 to x 104 moves the element by 2.
      const OverlayPoint to = MapToImage(mapping, p), from = MapToImage(mapping, m_lastPoint);
      if (!m_current->Move(to.x - from.x, to.y - from.y)) return 0;
      // Each step is relative to the previous one, so the reference point advances only after the
      // move succeeded.
      m_lastPoint = p;
      UniteUpdateRect(m_current, TRUE);
      m_changed = 1;
      Invalidate();
    }
    return 1;
  }
  // Click elements follow the pointer in the same way with or without a button held. The lock is
  // taken a second time in there, so Hold has to allow nesting on one thread.
  if (IsClickMode(m_gestureMode)) return OnMouseMove(x, y);
  if (m_gestureMode == kOverlayText || m_gestureMode == kOverlayFloodFill || m_gestureMode == kOverlayRegionFrame ||
      m_gestureMode == 0 || m_gestureMode > 23)
    return 1;
  if (COverlayElement* last = LastElement()) {
    last->SetActiveKnot(0);
    UniteUpdateRect(last, FALSE);
    if (!last->SetKnot(2, MapToImage(mapping, p))) return 0;
    UniteUpdateRect(last, FALSE);
    m_changed = 1;
    Invalidate();
  }
  return 1;
}

// Stretches an unfinished click element to the pointer between presses, through knot number 0.
// Without such an element the move is accepted and nothing changes.
int CVectorOverlay::OnMouseMove(int x, int y) {
  Hold hold(*this);
  if (!m_enabled) return 0;
  COverlayElement* last = LastElement();
  if (IsClickMode(m_gestureMode) && last && last->GetCreationStyle() == kCreateByClicks && !last->IsComplete()) {
    last->SetActiveKnot(0);
    UniteUpdateRect(last, FALSE);
    if (!last->SetKnot(0, MapToImage(m_mapping.get(), Window(x, y)))) return 0;
    UniteUpdateRect(last, FALSE);
    m_changed = 1;
    Invalidate();
  }
  return 1;
}

// Completes what the press and drag began; the coordinates are unused because the last drag
// already placed the knot.
int CVectorOverlay::OnButtonUp(int, int) {
  Hold hold(*this);
  if (!m_enabled) return 1;
  m_captureRequest = 0;
  COverlayElement* last = LastElement();
  if (!last) return 1;
  if (!last->IsComplete()) {
    // A click element lives across several presses, so the capture is asked for again until it is
    // complete.
    if (last->GetCreationStyle() == kCreateByClicks) m_captureRequest = 1;
    return 1;
  }
  if (m_gestureMode == kOverlaySelect) {
    if (m_current) m_listChanged = 1;
  } else if (IsCreatingMode(m_gestureMode)) {
    // An element made by dragging becomes current on release, and a return to select mode is
    // requested unless several are to be drawn in a row.
    MakeCurrent(last);
    MarkEverything();
    m_selectModeRequest = m_multiDraw ? 0 : 1;
    m_changed = 1;
    Invalidate();
    m_listChanged = 1;
  }
  return 1;
}

// The right button ends an unfinished click element without adding a knot at the pointer: null
// goes to AddKnot, and FinishClickElement keeps or removes the result.
int CVectorOverlay::OnRightButtonDown(int, int) {
  Hold hold(*this);
  if (!m_enabled) {
    m_gestureMode = 0;
    return 0;
  }
  m_captureRequest = 0;
  m_gestureMode = m_drawingMode;
  COverlayElement* last = LastElement();
  if (IsClickMode(m_gestureMode) && last && last->GetCreationStyle() == kCreateByClicks && !last->IsComplete()) {
    int finished = 0;
    if (!last->AddKnot(nullptr, &finished)) {
      m_gestureMode = 0;
      return 0;
    }
    FinishClickElement(last);
  }
  return 1;
}

// Looks for an enabled element of the at-point creation style under the pointer and raises the
// text request for the owner. Only a distance of exactly 0 counts, not the selection tolerance,
// and the first match in list order ends the search.
int CVectorOverlay::OnLeftDoubleClick(int x, int y) {
  Hold hold(*this);
  if (!m_enabled || m_drawingMode != kOverlaySelect) return 1;
  const OverlayPoint p = Window(x, y);
  m_lastPoint = p;
  for (COverlayElement* e : m_elements) {
    if (!e->IsEnabled() || e->GetCreationStyle() != kCreateAtPoint) continue;
    if (e->HitTest(p, m_mapping.get()) == 0) {
      MarkEverything();
      m_selectModeRequest = m_multiDraw ? 0 : 1;
      m_textRequest = 1;
      break;
    }
  }
  return 1;
}

int CVectorOverlay::OnButtonDoubleClick(int x, int y) { return OnLeftDoubleClick(x, y); }

// Drops the selection and closes an unfinished click element. That element is kept if ending it
// with a null knot makes it complete, and removed otherwise.
int CVectorOverlay::CancelDrawing() {
  Hold hold(*this);
  if (!m_enabled) return 0;
  if (m_current) {
    DropCurrent();
    m_grabbedKnot = 0;
    MarkEverything();
    m_changed = 1;
  }
  COverlayElement* last = LastElement();
  if (last && last->GetCreationStyle() == kCreateByClicks && !last->IsComplete()) {
    if (!last->AddKnot(nullptr, nullptr)) return 0;
    if (!last->IsComplete()) RemoveAt(m_elements.size() - 1);
    MarkChange();
  }
  return 1;
}
