// CVectorOverlay's operations on one element by its index, and the region
// frame.
#include "dataserver/overlay/VectorOverlay.h"

// The getters here answer with a neutral value when ElementAt finds no element, so a caller cannot
// tell a missing element from one that holds that value.
int CVectorOverlay::GetElementLineWidth(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e ? e->GetLineWidth() : 0;
}

void CVectorOverlay::SetElementLineWidth(int index, int width) {
  Hold hold(*this);
  if (COverlayElement* e = ElementAt(index)) e->SetLineWidth(width);
}

COLORREF CVectorOverlay::GetElementColor(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e ? e->GetColor() : 0;
}

// Besides storing the colour, this marks the element's area and asks for a redraw, so the new
// colour shows without further calls.
void CVectorOverlay::SetElementColor(int index, COLORREF colour) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return;
  UniteUpdateRect(e, TRUE);
  e->SetColor(colour);
  UniteUpdateRect(e, TRUE);
  m_changed = 1;
  Invalidate();
}

// The font is cleared before the lookup, so a caller that ignores FALSE finds a zeroed structure
// and not its earlier content.
BOOL CVectorOverlay::GetElementTextFont(int index, LOGFONTA* font) const {
  if (!font) return FALSE;
  *font = LOGFONTA{};
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  *font = e->GetTextFont();
  return TRUE;
}

void CVectorOverlay::SetElementTextFont(int index, const LOGFONTA& font) {
  Hold hold(*this);
  if (COverlayElement* e = ElementAt(index)) e->SetTextFont(font);
}

BOOL CVectorOverlay::IsElementEnabled(int index) const {
  Hold hold(*this);
  // A negative index asks about the overlay as a whole: TRUE if at least one element is enabled,
  // and FALSE for an empty list.
  if (index < 0) {
    for (const COverlayElement* e : m_elements)
      if (e->IsEnabled()) return TRUE;
    return FALSE;
  }
  const COverlayElement* e = ElementAt(index);
  return e && e->IsEnabled();
}

void CVectorOverlay::SetElementEnabled(int index, BOOL on) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return;
  // The area is marked on both sides of the switch, so that it is covered whichever of the two
  // states is the visible one.
  UniteUpdateRect(e, FALSE);
  e->SetEnabled(on);
  UniteUpdateRect(e, FALSE);
  // The current element loses its selection whether it is being switched on or off.
  if (e == m_current) DropCurrent();
  Invalidate();
}

BOOL CVectorOverlay::IsElementMeasureMode(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e && e->GetMeasureFlags() != 0;
}

void CVectorOverlay::SetElementMeasureMode(int index, BOOL on) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return;
  const int group = GetMeasureGroup(e->GetType());
  // Types without a measure group get the plain flag 1 or 0. The others combine the options stored
  // for their group with the switch, so the result depends on m_measureOptions at the time of the
  // call; later option changes are not picked up here.
  e->SetMeasureFlags(group < 0 ? (on ? 1 : 0) : CombineMeasureFlags(m_measureOptions[group], on));
}

// FALSE stands both for a missing element and for a number the element refuses.
BOOL CVectorOverlay::SetElementNumber(int index, int number) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  return e && e->SetNumber(number);
}

BOOL CVectorOverlay::SetElementEditable(int index, BOOL editable) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  e->SetEditable(editable);
  return TRUE;
}

BOOL CVectorOverlay::SetElementSpotSize(int index, double size) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  e->SetSpotSize(size);
  Invalidate();
  return TRUE;
}

double CVectorOverlay::GetElementSpotSize(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  // The -1.0 marks a missing element.
  return e ? e->GetSpotSize() : -1.0;
}

int CVectorOverlay::GetElementRangeFirst(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e ? e->GetRangeFirst() : 0;
}

void CVectorOverlay::SetElementRangeFirst(int index, int plane) {
  Hold hold(*this);
  if (COverlayElement* e = ElementAt(index)) e->SetRangeFirst(plane);
}

int CVectorOverlay::GetElementRangeLast(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e ? e->GetRangeLast() : 0;
}

void CVectorOverlay::SetElementRangeLast(int index, int plane) {
  Hold hold(*this);
  if (COverlayElement* e = ElementAt(index)) e->SetRangeLast(plane);
}

// Checks the order before touching either end, so a refused range leaves the element as it was.
// Equal ends are accepted: 4 to 4 is a range of one plane.
BOOL CVectorOverlay::SetElementRange(int index, int first, int last) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e || first > last) return FALSE;
  e->SetRangeFirst(first);
  e->SetRangeLast(last);
  return TRUE;
}

BOOL CVectorOverlay::GetElementCenterSize(int index, double* cx, double* cy, double* width, double* height) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e && e->GetCenterSize(cx, cy, width, height);
}

// Sizes are judged by the element itself, and its answer is returned. The redraw and change flags
// are set only on success.
BOOL CVectorOverlay::SetElementCenterSize(int index, double cx, double cy, double width, double height) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  UniteUpdateRect(e, TRUE);
  const BOOL set = e->SetCenterSize(cx, cy, width, height);
  UniteUpdateRect(e, TRUE);
  if (set) {
    m_changed = 1;
    Invalidate();
    // A measuring element shows values derived from its geometry, so its label must be rebuilt
    // after the change.
    if (e->GetMeasureFlags()) e->UpdateLabel();
  }
  return set;
}

BOOL CVectorOverlay::IsElementCircle(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e && e->IsCircle();
}

BOOL CVectorOverlay::GetElementKnot(int index, int knot, OverlayPoint* out) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  // The order of the tests matters: GetKnot is reached only with an element and a place to write
  // to.
  return e && out && e->GetKnot(knot, out);
}

// The description is gathered in a local object and moved out at the end, so out keeps its content
// when the index finds no element.
BOOL CVectorOverlay::GetElement(int index, OverlayElementInfo& out) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  OverlayElementInfo info;
  info.type = e->GetType();
  OverlayPoint p;
  // Knots are read from index 0 until GetKnot refuses one, since no count is asked for; the limit
  // of 100000 bounds the loop.
  for (int k = 0; k < 100000 && e->GetKnot(k, &p); ++k) info.knots.push_back(p);
  info.enabled = e->IsEnabled(), info.editable = e->IsEditable(), info.complete = e->IsComplete();
  info.colour = e->GetColor();
  info.lineWidth = e->GetLineWidth();
  info.measureFlags = e->GetMeasureFlags();
  info.number = e->GetNumber();
  info.rangeFirst = e->GetRangeFirst(), info.rangeLast = e->GetRangeLast();
  info.spotSize = e->GetSpotSize();
  info.labelPosition = e->GetLabelPosition();
  info.font = e->GetTextFont();
  info.text = static_cast<const char*>(e->GetText());
  info.label = static_cast<const char*>(e->GetLabelText());
  info.parameters = e->GetParameters();
  out = std::move(info);
  return TRUE;
}

// Replaces the region frame. The four values are x and y of one corner, then x and y of the
// opposite one; null just removes the existing frame and succeeds.
BOOL CVectorOverlay::SetRegionFrame(const double* points) {
  Hold hold(*this);
  // Runs backwards because a removal shifts the later elements down. Removing index 3 of 5 moves
  // index 4 to 3, which has already been visited.
  for (size_t i = m_elements.size(); i-- > 0;)
    if (m_elements[i]->GetCreationStyle() == kCreateRegionFrame) {
      RemoveAt(i);
      // The selection is cleared along with the frame, whichever element held it, so no pointer to
      // a removed element stays behind.
      m_current = nullptr;
    }
  if (!points) return TRUE;
  const OverlayPoint corners[2] = {{points[0], points[1]}, {points[2], points[3]}};
  if (!AddElement(kOverlayRegionFrame, 2, corners)) return FALSE;
  COverlayElement* last = LastElement();
  // Confirms that the last element really is a frame before selecting it.
  if (last && last->GetCreationStyle() == kCreateRegionFrame) {
    MakeCurrent(last);
    if (!m_multiDraw) m_selectModeRequest = 1;
  }
  return TRUE;
}

// The first frame in the list decides. A null points turns the call into a test for a frame with
// two readable knots.
BOOL CVectorOverlay::GetRegionFrame(double* points) const {
  Hold hold(*this);
  for (const COverlayElement* e : m_elements) {
    if (e->GetCreationStyle() != kCreateRegionFrame) continue;
    OverlayPoint a, b;
    if (!e->GetKnot(0, &a) || !e->GetKnot(1, &b)) return FALSE;
    if (points) points[0] = a.x, points[1] = a.y, points[2] = b.x, points[3] = b.y;
    return TRUE;
  }
  return FALSE;
}

BOOL CVectorOverlay::IsRegionFrameCurrent() const {
  Hold hold(*this);
  return m_current && m_current->GetCreationStyle() == kCreateRegionFrame;
}

// The frame has its own query, IsRegionFrameCurrent, and is left out here even if it would count
// as a region.
BOOL CVectorOverlay::IsCurrentRegion() const {
  Hold hold(*this);
  return m_current && m_current->GetCreationStyle() != kCreateRegionFrame && m_current->IsRegion();
}

BOOL CVectorOverlay::HasRegion() const {
  Hold hold(*this);
  // With a selection, only the current element decides. Without one, any region in the list is
  // enough, enabled or not.
  if (m_current) return IsCurrentRegion();
  for (const COverlayElement* e : m_elements)
    if (e->GetCreationStyle() != kCreateRegionFrame && e->IsRegion()) return TRUE;
  return FALSE;
}
