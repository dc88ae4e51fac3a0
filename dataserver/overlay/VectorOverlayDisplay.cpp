// The image display's side of CVectorOverlay: the operations the display
// and the views forward under their own names, and the factory the display
// makes its overlays with.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/overlay/VectorOverlay.h"

namespace {

// Gives null when memory runs out. The new overlay already carries one use, which belongs to
// whoever called the factory.
IDisplayOverlay* NewOverlay() { return new (std::nothrow) CVectorOverlay; }

// Installed when the overlay library is part of the program.
const bool g_factoryInstalled = (SetDisplayOverlayFactory(&NewOverlay), true);

}  // namespace

BOOL CVectorOverlay::EnableCurrentElement(BOOL on) {
  Hold hold(*this);
  // The hold spans finding the index and changing the element, so another thread cannot shift the
  // list in between. The methods called lock again, which the recursive lock permits.
  const int current = GetCurrentElementIndex();
  if (!ElementAt(current)) return FALSE;
  SetElementEnabled(current, on);
  return TRUE;
}

BOOL CVectorOverlay::IsCurrentElementEnabled() {
  Hold hold(*this);
  const COverlayElement* e = ElementAt(GetCurrentElementIndex());
  return e && e->IsEnabled();
}

BOOL CVectorOverlay::SetCurrentElementText(const char* text) { return SetText(text); }

// The size includes the closing zero: "hello" into 4 bytes gives "hel" and returns 3. Without a
// buffer or a current element it returns 0 and writes nothing. GetText fills a local string under
// the lock, and the copying runs after the lock is released.
int CVectorOverlay::GetCurrentElementText(char* text, int size) {
  if (!text || size <= 0) return 0;
  CSafeString value;
  if (!GetText(value)) return 0;
  const int length = static_cast<int>(std::strlen(value));
  const int n = std::min(length, size - 1);
  std::memcpy(text, static_cast<const char*>(value), static_cast<size_t>(n));
  text[n] = 0;
  return n;
}

int CVectorOverlay::GetElementKind(int index) { return GetElementType(index); }

// Sets the text font; the defaults of SetLabelFontSize and SetLabelFontName stay as they are.
void CVectorOverlay::SetLabelFont(const LOGFONTA& font) { SetTextFont(font); }

void CVectorOverlay::GetLabelFont(LOGFONTA* font) { GetTextFont(font); }

double CVectorOverlay::GetStyleValue() { return IsMeasureMode() ? 1.0 : 0.0; }

void CVectorOverlay::SetNumbering(BOOL on) { ShowNumbers(on); }

void CVectorOverlay::SetElementParameters(double value, int first, int second) {
  Hold hold(*this);
  m_parameters = OverlayElementParameters{value, first, second};
  // Reaches all elements regardless of drawing mode, selection or the enabled switch.
  for (COverlayElement* e : m_elements) e->SetParameters(m_parameters);
}

OverlayElementParameters CVectorOverlay::GetElementParameters() const {
  Hold hold(*this);
  return m_parameters;
}

void CVectorOverlay::SetOption(int value) {
  Hold hold(*this);
  m_option = value;
}

int CVectorOverlay::GetOption() const {
  Hold hold(*this);
  return m_option;
}

void CVectorOverlay::ReplaceZoomElement(const DisplayOverlayPoint* corners) {
  if (!corners) {
    SetRegionFrame(nullptr);
    return;
  }
  // Reads two corners, so the caller must pass an array of at least two points.
  const double points[4] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  SetRegionFrame(points);
}

BOOL CVectorOverlay::GetZoomElementOrigin(DisplayOverlayPoint* first) {
  double points[4];
  if (!first || !GetRegionFrame(points)) return FALSE;
  *first = DisplayOverlayPoint{points[0], points[1]};
  return TRUE;
}

BOOL CVectorOverlay::LoadFromSaved(const BYTE* block, int size, double sx, double sy) {
  // Tested while still signed: a size of -1 cast to size_t would become a huge readable length.
  if (!block || size <= 0) return FALSE;
  return LoadFromBuffer(block, static_cast<size_t>(size), sx, sy);
}

BOOL CVectorOverlay::CopyOverlay(IDisplayOverlay* other) {
  if (!other) return CopyFrom(nullptr);
  // Another implementation of the interface can hand over its elements only as a stored block,
  // which is loaded below at scale 1.0 so that coordinates stay unchanged.
  if (auto* overlay = dynamic_cast<CVectorOverlay*>(other)) return CopyFrom(overlay);
  int size = -1;
  BYTE* block = other->SaveToBuffer(size);
  if (!block) {
    RemoveAllElements();
    return TRUE;
  }
  const BOOL loaded = LoadFromSaved(block, size, 1.0, 1.0);
  // The block comes from malloc and belongs to this method, so it is freed whether or not loading
  // worked.
  std::free(block);
  return loaded;
}

void CVectorOverlay::SetMultiDraw(BOOL on) { SetMultiDrawMode(on); }

BOOL CVectorOverlay::GetMeasureMode() { return IsMeasureMode(); }

BOOL CVectorOverlay::IsOverlayEnabled() const {
  Hold hold(*this);
  return m_enabled != 0;
}

BOOL CVectorOverlay::DeleteSelectedOrAll() { return RemoveElement(-1); }

BOOL CVectorOverlay::SelectElement(int index) {
  Hold hold(*this);
  // Only an index past the end is refused. With 3 elements, 3 gives FALSE, while -1 passes on to
  // SetCurrentElement, which cancels drawing, and gives TRUE.
  if (index >= static_cast<int>(m_elements.size())) return FALSE;
  SetCurrentElement(index);
  return TRUE;
}

int CVectorOverlay::GetSelectedElement() const {
  Hold hold(*this);
  return m_current ? IndexOf(m_current) : -1;
}

BOOL CVectorOverlay::GetElementValue(int index, int which, double* value) {
  if (!value) return FALSE;
  Hold hold(*this);
  const COverlayElement* e = ElementAt(index);
  if (!e) return FALSE;
  if (which == 4) {
    *value = e->GetSpotSize();
    return TRUE;
  }
  double v[4];
  // The range test comes first because which indexes v below; 2, for example, picks the width. On
  // failure the caller's value is left untouched.
  if (which < 0 || which > 3 || !e->GetCenterSize(&v[0], &v[1], &v[2], &v[3])) return FALSE;
  *value = v[which];
  return TRUE;
}
