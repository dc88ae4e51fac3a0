/*
 * Forwards calls to the data server's vector overlay and adapts the arguments and answers on the
 * way. Most members hand a small lambda to a helper of the base class: Read or ReadText where an
 * answer is needed, with the default to give while not attached, and Always where there is none.
 * The two mask members test the connection themselves and call the object directly. Members with
 * an index act on one drawing element, their namesakes without it on the overlay as a whole. No
 * state is kept here, so each answer comes from the server.
 */
#include "automation/data/DarvoVectorOverlay.h"

using kqv::Cut16;
using kqv::Flag16;

// The cut is applied to the answer as well as to the argument in the setter, so a mode reads back
// in the same 16-bit form in which it was sent.
LONG CDarvoVectorOverlay::GetDrawingMode() { return Read(LONG(-1), [](auto& o) { return Cut16(o.GetDrawingMode()); }); }
void CDarvoVectorOverlay::SetDrawingMode(LONG mode) {
  // The lambda holds the argument by reference, so it has to run before this member returns and
  // must not be stored for later.
  Always([&](auto& o) { o.SetDrawingMode(Cut16(mode)); });
}
// Comparing with 0 turns any nonzero answer, such as the Automation value -1, into 1, so callers
// may compare the result with TRUE.
BOOL CDarvoVectorOverlay::IsOverlayEnabled() { return Read(BOOL(FALSE), [](auto& o) { return o.IsOverlayEnabled() != 0; }); }
void CDarvoVectorOverlay::SetOverlayEnabled(BOOL enabled) {
  Always([&](auto& o) { o.SetOverlayEnabled(Flag16(enabled)); });
}
// The default here is 0, while GetElementLineWidth uses -1, so the two need different tests for a
// missing connection.
LONG CDarvoVectorOverlay::GetLineWidth() { return Read(LONG(0), [](auto& o) { return o.GetLineWidth(); }); }
void CDarvoVectorOverlay::SetLineWidth(LONG width) {
  Always([&](auto& o) { o.SetLineWidth(width); });
}
// 0 is also a possible colour value, so the answer alone does not tell whether the overlay is
// attached.
LONG CDarvoVectorOverlay::GetColor() { return Read(LONG(0), [](auto& o) { return o.GetColor(); }); }
void CDarvoVectorOverlay::SetColor(LONG color) {
  Always([&](auto& o) { o.SetColor(color); });
}
CString CDarvoVectorOverlay::GetFontName() { return ReadText([](auto& o) { return o.GetFontName(); }); }
void CDarvoVectorOverlay::SetFontName(LPCSTR name) {
  // A null name is sent as empty text, so the overlay is not handed a null pointer.
  Always([&](auto& o) { o.SetFontName(name ? name : ""); });
}
LONG CDarvoVectorOverlay::GetFontSize() { return Read(LONG(-1), [](auto& o) { return o.GetFontSize(); }); }
void CDarvoVectorOverlay::SetFontSize(LONG size) {
  Always([&](auto& o) { o.SetFontSize(size); });
}
BOOL CDarvoVectorOverlay::IsMeasureMode() { return Read(BOOL(FALSE), [](auto& o) { return o.IsMeasureMode() != 0; }); }
void CDarvoVectorOverlay::SetMeasureMode(BOOL on) {
  Always([&](auto& o) { o.SetMeasureMode(Flag16(on)); });
}

LONG CDarvoVectorOverlay::GetNumberDrawingElements() {
  return Read(LONG(-1), [](auto& o) { return o.GetNumberDrawingElements(); });
}
LONG CDarvoVectorOverlay::GetIndexOfCurrentDrawingElement() {
  return Read(LONG(-1), [](auto& o) { return o.GetIndexOfCurrentDrawingElement(); });
}
BOOL CDarvoVectorOverlay::SetCurrentDrawingElement(LONG index) {
  // Goes through Read although it changes the selection, because the caller needs the result.
  // FALSE means either that the overlay refused or that it is not attached; the adding and moving
  // members work the same way.
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetCurrentDrawingElement(index) != 0; });
}
void CDarvoVectorOverlay::RemoveAllDrawingElements() {
  Always([](auto& o) { o.RemoveAllDrawingElements(); });
}
void CDarvoVectorOverlay::ShowNumbers(BOOL show) {
  Always([&](auto& o) { o.ShowNumbers(Flag16(show)); });
}
BOOL CDarvoVectorOverlay::AddTextDrawingElement(LONG left, LONG top, LPCSTR text) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.AddTextDrawingElement(left, top, text ? text : "") != 0; });
}
BOOL CDarvoVectorOverlay::AddDrawingElement(LONG kind, LONG knots, const VARIANT& x, const VARIANT& y) {
  // Only the kind is narrowed, the knot count goes out in full. A kind of 65537 would arrive as 1,
  // so kinds have to fit into 16 bits.
  return Read(BOOL(FALSE), [&](auto& o) { return o.AddDrawingElement(Cut16(kind), knots, x, y) != 0; });
}
BOOL CDarvoVectorOverlay::AddSimpleDrawingElement(LONG kind, LONG x1, LONG y1, LONG x2, LONG y2) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.AddSimpleDrawingElement(Cut16(kind), x1, y1, x2, y2) != 0; });
}
// The coordinates are filled by the overlay alone. While not attached they are left as they were,
// so test the result before using them.
BOOL CDarvoVectorOverlay::GetKnot(LONG index, LONG knot, LONG* x, LONG* y) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.GetKnot(index, knot, x, y) != 0; });
}
LONG CDarvoVectorOverlay::GetDrawingElemetType(LONG index) {
  // The cut covers the server's answer; the default of -1 is given in full width.
  return Read(LONG(-1), [&](auto& o) { return Cut16(o.GetDrawingElemetType(index)); });
}
void CDarvoVectorOverlay::RemoveDrawingElement(LONG index) {
  Always([&](auto& o) { o.RemoveDrawingElement(index); });
}
BOOL CDarvoVectorOverlay::MoveDrawingElement(LONG index, LONG offsetX, LONG offsetY) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.MoveDrawingElement(index, offsetX, offsetY) != 0; });
}
VARIANT CDarvoVectorOverlay::MakeRoiMask(LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft,
                                         LONG boundaryTop, LONG boundaryRight, LONG boundaryBottom,
                                         BOOL includeOutline) {
  // The four rectangle pointers are not written on this path, so callers should set them
  // beforehand or test the VARIANT for empty first.
  if (!m_bConnected) return kqv::EmptyVariant();
  // The VARIANT is passed on as received, without a copy or a clear here, so its contents belong
  // to the caller. The pointers carry the rectangle, the boundary values go in by value.
  return object_.MakeRoiMask(left, top, right, bottom, boundaryLeft, boundaryTop, boundaryRight, boundaryBottom,
                             Flag16(includeOutline));
}
VARIANT CDarvoVectorOverlay::OneElementRoiMask(LONG index, LONG* left, LONG* top, LONG* right, LONG* bottom,
                                               LONG boundaryLeft, LONG boundaryTop, LONG boundaryRight,
                                               LONG boundaryBottom, BOOL includeOutline) {
  // As in MakeRoiMask, the rectangle stays untouched here, and the empty VARIANT is the sign to
  // look for.
  if (!m_bConnected) return kqv::EmptyVariant();
  return object_.OneElementRoiMask(index, left, top, right, bottom, boundaryLeft, boundaryTop, boundaryRight,
                                   boundaryBottom, Flag16(includeOutline));
}

BOOL CDarvoVectorOverlay::IsElementEnabled(LONG index) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsElementEnabled(index) != 0; });
}
void CDarvoVectorOverlay::SetElementEnabled(LONG index, BOOL enabled) {
  Always([&](auto& o) { o.SetElementEnabled(index, Flag16(enabled)); });
}
LONG CDarvoVectorOverlay::GetElementLineWidth(LONG index) {
  return Read(LONG(-1), [&](auto& o) { return o.GetElementLineWidth(index); });
}
void CDarvoVectorOverlay::SetElementLineWidth(LONG index, LONG width) {
  Always([&](auto& o) { o.SetElementLineWidth(index, width); });
}
// Unlike GetColor, this answers -1 while not attached, so a missing connection can be told from
// colour 0.
LONG CDarvoVectorOverlay::GetElementColor(LONG index) {
  return Read(LONG(-1), [&](auto& o) { return o.GetElementColor(index); });
}
void CDarvoVectorOverlay::SetElementColor(LONG index, LONG color) {
  Always([&](auto& o) { o.SetElementColor(index, color); });
}
CString CDarvoVectorOverlay::GetElementFontName(LONG index) {
  return ReadText([&](auto& o) { return o.GetElementFontName(index); });
}
void CDarvoVectorOverlay::SetElementFontName(LONG index, LPCSTR name) {
  // Null becomes empty text here too, as in the overlay-wide setter.
  Always([&](auto& o) { o.SetElementFontName(index, name ? name : ""); });
}
LONG CDarvoVectorOverlay::GetElementFontSize(LONG index) {
  return Read(LONG(-1), [&](auto& o) { return o.GetElementFontSize(index); });
}
void CDarvoVectorOverlay::SetElementFontSize(LONG index, LONG size) {
  Always([&](auto& o) { o.SetElementFontSize(index, size); });
}
BOOL CDarvoVectorOverlay::IsElementMeasureMode(LONG index) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsElementMeasureMode(index) != 0; });
}
void CDarvoVectorOverlay::SetElementMeasureMode(LONG index, BOOL on) {
  Always([&](auto& o) { o.SetElementMeasureMode(index, Flag16(on)); });
}
