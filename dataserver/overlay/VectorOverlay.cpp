// CVectorOverlay's element list: creating, attaching, removing and moving
// elements, the current element and the shared bookkeeping.
#include "dataserver/overlay/VectorOverlay.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/OleVectorOverlay.h"
#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/OverlayText.h"
#include "dataserver/overlay/ViewMapping.h"
#include "platform/win/MessageBox.h"

CVectorOverlay::CVectorOverlay() : m_defaultTextFont(DefaultOverlayTextFont()) {}

CVectorOverlay::~CVectorOverlay() {
  // The elements go first; then the automation object, which was created with a pointer to this
  // overlay, is told to let go of it.
  RemoveAllElements();
  if (m_automation) m_automation->DetachOverlay();
}

// Several types share a group: 9 with 20, and 10 with 21 and 22. Any type not listed has none and
// gives -1.
int CVectorOverlay::GetMeasureGroup(int type) {
  switch (type) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    case 9: case 20: return 7;
    case 10: case 21: case 22: return 8;
    case 11: return 9;
    default: return -1;
  }
}

int CVectorOverlay::CombineMeasureFlags(int bits, BOOL on) {
  if (!on) return 0;
  // Keeps bits 1 to 6 of the given flags, so 0x05 becomes 0x04. With no flags given, bit 0 alone
  // says that measuring is on.
  return bits ? (bits & 0x7E) : 1;
}

bool CVectorOverlay::IsCreatingMode(int mode) { return (mode >= 2 && mode <= 11) || mode == 14 || (mode >= 16 && mode <= 23); }

// Each mode listed here is also a creating mode, but not the reverse: 6, 7 and 9 to 11, for
// example, are missing.
BOOL CVectorOverlay::IsClickMode(int mode) const {
  switch (mode) {
    case 2: case 3: case 4: case 5: case 8: case 17: case 18: case 19: case 20: return TRUE;
    default: return FALSE;
  }
}

// Negative and too large indices give null, so callers can pass an index on unchecked and test the
// pointer.
COverlayElement* CVectorOverlay::ElementAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_elements.size() ? m_elements[static_cast<size_t>(index)] : nullptr;
}

// Compares addresses without following them, so null or an element no longer listed simply gives
// -1.
int CVectorOverlay::IndexOf(const COverlayElement* element) const {
  const auto it = std::find(m_elements.begin(), m_elements.end(), element);
  return it == m_elements.end() ? -1 : static_cast<int>(it - m_elements.begin());
}

void CVectorOverlay::MarkEverything() { m_changedArea = UnboundedRect(); }

// Goes further than MarkEverything, which only widens the changed area: this also raises m_changed
// and drops cached results.
void CVectorOverlay::MarkChange() {
  MarkEverything();
  m_changed = 1;
  Invalidate();
}

void CVectorOverlay::UniteChangedArea(const RECT& r) {
  // An empty rectangle is skipped, since joining its coordinates would stretch the area towards a
  // place where nothing changed.
  if (r.left >= r.right || r.top >= r.bottom) return;
  RECT& a = m_changedArea;
  // An empty area is replaced, not joined, for the same reason. Otherwise (10, 10, 20, 20) and
  // (30, 5, 40, 15) unite to (10, 5, 40, 20).
  if (a.left >= a.right || a.top >= a.bottom) {
    a = r;
    return;
  }
  a.left = std::min(a.left, r.left), a.top = std::min(a.top, r.top);
  a.right = std::max(a.right, r.right), a.bottom = std::max(a.bottom, r.bottom);
}

void CVectorOverlay::UniteUpdateRect(COverlayElement* e, BOOL whole) {
  if (!e) return;
  // Starts empty, so an element that leaves the rectangle alone adds nothing to the changed area.
  RECT r = EmptyRect();
  e->GetUpdateRect(&r, whole);
  UniteChangedArea(r);
}

void CVectorOverlay::DropCurrent() {
  if (m_current) m_changed = 1;
  m_current = nullptr;
}

void CVectorOverlay::MakeCurrent(COverlayElement* element) {
  // Choosing the element that is already current does not count as a change.
  if (m_current != element) m_changed = 1;
  m_current = element;
}

OverlayPoint CVectorOverlay::ToImage(int x, int y) const {
  return MapToImage(m_mapping.get(), OverlayPoint{static_cast<double>(x), static_cast<double>(y)});
}

void CVectorOverlay::Renumber() {
  // Numbers start at 1 and follow list order; 0 is passed when numbers are off.
  for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i]->SetNumber(m_showNumbers ? static_cast<int>(i + 1) : 0);
}

BOOL CVectorOverlay::HandPalette(COverlayElement* e) const {
  // The palette is one block of three 256-byte tables, hence the offsets 256 and 512. Without a
  // palette the element receives nulls and zeros, which replace whatever it had.
  const BYTE* t = m_palette.get();
  return e->SetPalette(t, t ? t + 256 : nullptr, t ? t + 512 : nullptr, t ? m_paletteMinimum : 0,
                       t ? m_paletteMaximum : 0, t ? static_cast<const char*>(m_paletteTitle) : nullptr);
}

BOOL CVectorOverlay::CompleteGivenElement(COverlayElement* e, int n, const OverlayPoint* points) {
  // Knots given at once leave a drag kind with one point, or a kind placed
  // by clicks, waiting for more; they are finished as the mouse would: a
  // drag kind takes its point twice, an open chain the last point once more
  // and then the finish request, a three-knot kind the closing click.
  if (e->IsComplete() || n < 1) return TRUE;
  const OverlayPoint& last = points[n - 1];
  switch (e->GetType()) {
    case kOverlayOpenPolyLine: case kOverlayOpenBezier: case kOverlayArrowPolyLine: case kOverlayArrowBezier:
      return e->AddKnot(&last, nullptr) && e->AddKnot(nullptr, nullptr);
    case kOverlayEllipse: case kOverlayAngle: case kOverlayThreePointCircle:
      // With three or more points the last one is repeated as the closing click; with fewer, the
      // element stays unfinished and this still counts as success.
      return n >= 3 ? e->AddKnot(&last, nullptr) : TRUE;
    case kOverlayClosedPolyLine: case kOverlayClosedBezier: case kOverlayText:
      // Nothing to add: AddElement has already repeated the first point to close the two closed
      // kinds.
      return TRUE;
    default:
      // One point serves as both start and end of the drag.
      return n == 1 ? e->AddKnot(&last, nullptr) : TRUE;
  }
}

BOOL CVectorOverlay::AddElement(int type, int n, const OverlayPoint* points) {
  if (n < 1 || !points) return FALSE;
  // Text is refused because it needs a string and a font, which AddText supplies; flood fill is
  // refused here as well.
  if (type < 2 || type > 23 || type == kOverlayText || type == kOverlayFloodFill) return FALSE;
  Hold hold(*this);
  COverlayElement* e = CreateOverlayElement(type);
  if (!e) return FALSE;
  bool ok = e->AddKnots(points, n) != FALSE;
  // Adding the first point again closes the outline, as a click on the starting knot would.
  if (ok && (type == kOverlayClosedPolyLine || type == kOverlayClosedBezier)) ok = e->AddKnot(&points[0], nullptr) != FALSE;
  if (ok) ok = CompleteGivenElement(e, n, points) != FALSE;
  if (ok) {
    e->SetActiveKnot(0);
    UniteUpdateRect(e, FALSE);
    m_changed = 1;
    Invalidate();
    ok = AttachElement(e) != FALSE;
  }
  // Until AttachElement succeeds, the element belongs to this method. AttachElement returns FALSE
  // only when the list has not taken it, so this never deletes a listed element.
  if (!ok) delete e;
  return ok ? TRUE : FALSE;
}

int CVectorOverlay::AddElement(int type, const DisplayOverlayPoint* knots, int count) {
  // Held across both steps, so the last element is still the one just added when it becomes
  // current and its index is returned.
  Hold hold(*this);
  if (!AddElement(type, count, knots)) return -1;
  // As one drawn with the mouse, the new element becomes current, so that
  // the views' region tables show it.
  MakeCurrent(LastElement());
  m_listChanged = 1;
  return static_cast<int>(m_elements.size()) - 1;
}

BOOL CVectorOverlay::AddElementFromWindowPoints(int type, int n, const POINT* points) {
  if (n < 1 || !points) return FALSE;
  // Taken before the points are converted, so that conversion and creation happen under one hold
  // of the lock.
  Hold hold(*this);
  std::vector<OverlayPoint> image;
  try {
    image.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int i = 0; i < n; ++i) image[static_cast<size_t>(i)] = ToImage(points[i].x, points[i].y);
  return AddElement(type, n, image.data());
}

BOOL CVectorOverlay::AddLine(int x1, int y1, int x2, int y2) {
  const POINT points[2] = {{x1, y1}, {x2, y2}};
  return AddElementFromWindowPoints(kOverlayLine, 2, points);
}

BOOL CVectorOverlay::AddText(const OverlayPoint* point, int fontHeight, const char* text) {
  if (!point) return FALSE;
  Hold hold(*this);
  auto* e = new (std::nothrow) COverlayText(*point);
  if (!e) return FALSE;
  e->SetType(kOverlayText);
  e->SetActiveKnot(0);
  // Works on a copy, so a height given for this text does not alter the default font. Zero or a
  // negative height keeps the default one.
  LOGFONTA font = m_defaultTextFont;
  if (fontHeight > 0) font.lfHeight = fontHeight;
  e->SetTextFont(font);
  if (!e->SetText(text)) {
    delete e;
    return FALSE;
  }
  UniteUpdateRect(e, FALSE);
  m_changed = 1;
  Invalidate();
  // On failure the list has not taken the element, so it is still this method's to delete.
  if (!AttachElement(e)) {
    delete e;
    return FALSE;
  }
  return TRUE;
}

int CVectorOverlay::AddText(const DisplayOverlayPoint& position, int height, const char* text) {
  Hold hold(*this);
  return AddText(&position, height, text) ? static_cast<int>(m_elements.size()) - 1 : -1;
}

BOOL CVectorOverlay::AddTextAtWindowPoint(const OverlayPoint* point, int fontHeight, const char* text) {
  if (!point) return FALSE;
  Hold hold(*this);
  const OverlayPoint image = MapToImage(m_mapping.get(), *point);
  return AddText(&image, fontHeight, text);
}

// On TRUE the overlay owns the element and deletes it later; on FALSE it stays the caller's. The
// current defaults are applied here and replace colour, line width and the like set beforehand.
BOOL CVectorOverlay::AttachElement(COverlayElement* e) {
  if (!e) return FALSE;
  Hold hold(*this);
  try {
    // Done first because it is the only step that can fail the call, leaving nothing to undo, and
    // because SetElementMeasureMode below finds the element by its index.
    m_elements.push_back(e);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  e->SetColor(m_defaultColour);
  e->SetSpotSize(m_defaultSpotSize);
  e->SetLineWidth(m_defaultLineWidth);
  e->SetPixelSize(m_pixelSize[0], m_pixelSize[1]);
  e->SetParameters(m_parameters);
  if (m_mapping) {
    // The distance between two mapped neighbouring points is the size of a window pixel in image
    // units, 0.5 when the image is shown at double size. fabs keeps it positive when the mapping
    // flips an axis.
    const OverlayPoint a = MapToImage(m_mapping.get(), {0, 0}), b = MapToImage(m_mapping.get(), {1, 1});
    e->SetScreenScale(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
  }
  SetElementMeasureMode(static_cast<int>(m_elements.size()) - 1, m_defaultMeasureMode);
  e->SetLabelFontSize(m_defaultLabelFontSize);
  e->SetLabelFontName(m_defaultLabelFontName);
  HandPalette(e);
  m_changed = 1;
  Invalidate();
  if (m_showNumbers) Renumber();
  return TRUE;
}

// The index must be valid; callers check it, and they hold the lock.
BOOL CVectorOverlay::RemoveAt(size_t index) {
  COverlayElement* e = m_elements[index];
  // Cleared before the delete, so that m_current never points at a freed element.
  if (e == m_current) m_current = nullptr;
  m_elements.erase(m_elements.begin() + static_cast<long>(index));
  delete e;
  MarkChange();
  m_listChanged = 1;
  // Elements behind the removed one have moved down, so their shown numbers must follow.
  if (m_showNumbers) Renumber();
  return TRUE;
}

// An index from 0 up removes that element, whether or not m_enabled is set. A negative one removes
// the current element or, when there is none, asks whether to delete all.
BOOL CVectorOverlay::RemoveElement(int index) {
  Hold hold(*this);
  if (index >= 0) {
    if (!ElementAt(index)) return FALSE;
    return RemoveAt(static_cast<size_t>(index));
  }
  if (!m_enabled) return FALSE;
  const int current = IndexOf(m_current);
  if (m_current && current >= 0) return RemoveAt(static_cast<size_t>(current));
  if (m_elements.empty()) return TRUE;
  // The question is asked without the lock; what it asked about goes, and
  // elements added meanwhile stay.
  std::vector<unsigned long long> asked;
  try {
    // Serials are remembered instead of pointers, because an element added during the question
    // could receive the address of one deleted meanwhile.
    for (const COverlayElement* e : m_elements) asked.push_back(e->GetSerial());
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Gives up every nested level at once, since one level kept would block other threads for as
  // long as the question is open. The depth is needed to restore the same nesting afterwards.
  const int depth = m_lock.LeaveAll();
  const int answer = ReportMessage(kAskDeleteAll);
  m_lock.EnterAgain(depth);
  // Declining is not a failure, hence TRUE.
  if (answer != IDYES) return TRUE;
  // Runs from the end so that erasing an entry does not shift those still to be visited, and reads
  // the size afresh because the list may have changed during the question.
  for (size_t i = m_elements.size(); i-- > 0;)
    if (std::find(asked.begin(), asked.end(), m_elements[i]->GetSerial()) != asked.end()) RemoveAt(i);
  m_listChanged = 1;
  return TRUE;
}

void CVectorOverlay::RemoveAllElements() {
  Hold hold(*this);
  if (!m_elements.empty()) {
    // Deletes directly instead of through RemoveAt, so the change is marked once and nothing is
    // renumbered along the way.
    for (COverlayElement* e : m_elements) delete e;
    m_elements.clear();
    m_elements.shrink_to_fit();
    m_current = nullptr;
    MarkChange();
  }
  // Raised even when the list was already empty.
  m_listChanged = 1;
}

BOOL CVectorOverlay::MoveElement(int index, int dx, int dy) {
  Hold hold(*this);
  // A move changes every mask, so the cached union goes.
  Invalidate();
  // A negative index moves every element, stopping at the first that refuses; those before it stay
  // moved.
  if (index < 0) {
    for (COverlayElement* e : m_elements)
      if (!e->Move(dx, dy)) return FALSE;
    return TRUE;
  }
  COverlayElement* e = ElementAt(index);
  return e && e->Move(dx, dy);
}

int CVectorOverlay::GetElementCount() const {
  Hold hold(*this);
  return static_cast<int>(m_elements.size());
}

int CVectorOverlay::GetEnabledElementCount() const {
  Hold hold(*this);
  return static_cast<int>(std::count_if(m_elements.begin(), m_elements.end(), [](auto* e) { return e->IsEnabled(); }));
}

int CVectorOverlay::GetElementType(int index) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  // 0 means no such element; AddElement accepts no type below 2.
  return e ? e->GetType() : 0;
}

BOOL CVectorOverlay::GetElementKindName(int index, CSafeString& out) const {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  return e && e->GetKindName(out);
}

void CVectorOverlay::SetDrawingMode(int mode, BOOL cancelFirst) {
  Hold hold(*this);
  // Runs while m_drawingMode still holds the old mode.
  if (cancelFirst) CancelDrawing();
  m_drawingMode = mode;
}

int CVectorOverlay::GetDrawingMode() {
  Hold hold(*this);
  return m_drawingMode;
}

int CVectorOverlay::GetCurrentElementIndex() {
  Hold hold(*this);
  if (m_current) return IndexOf(m_current);
  // During a creating gesture without a current element, the last one in the list is reported;
  // with an empty list this gives -1 as well.
  return IsCreatingMode(m_gestureMode) ? static_cast<int>(m_elements.size()) - 1 : -1;
}

void CVectorOverlay::SetCurrentElement(int index) {
  Hold hold(*this);
  COverlayElement* e = ElementAt(index);
  if (!e) {
    // An index without an element, such as -1, is the way to end the selection: it cancels
    // drawing.
    CancelDrawing();
    return;
  }
  MakeCurrent(e);
  MarkEverything();
}

int CVectorOverlay::ReadFlag(int flag, BOOL reset) {
  Hold hold(*this);
  // The order must match the flag numbers callers pass, as the flag is used directly as the index.
  int* members[kOverlayFlagCount] = {&m_enabled, &m_captureRequest, &m_selectModeRequest,
                                     &m_textRequest, &m_changed, &m_listChanged};
  if (flag < 0 || flag >= kOverlayFlagCount) return 0;
  const int value = *members[flag];
  // Reading and clearing under one hold means that a flag raised by another holder of the lock in
  // between is not lost. Resetting the first flag clears m_enabled, which RemoveElement tests.
  if (reset) *members[flag] = 0;
  return value;
}

IDispatch* CVectorOverlay::GetAutomationObject() {
  Hold hold(*this);
  // Created on the first request and kept, so later calls reach the same object; if memory runs
  // out the result is null and the next call tries again.
  if (!m_automation) m_automation = new (std::nothrow) COleVectorOverlay(this);
  return m_automation ? m_automation->GetIDispatch(TRUE) : nullptr;
}
