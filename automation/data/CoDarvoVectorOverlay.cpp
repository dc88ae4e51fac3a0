/*
 * Answers the automation members by passing each call on to one wrapper method. A member hands a
 * lambda to a frame helper of the base class, chosen by what the caller gets back: Value for
 * numbers, Flag for a VARIANT_BOOL, Text for a BSTR, Variant for a mask, and Do where only the
 * HRESULT returns. The Element properties take an index first, the plain ones none. No index, kind
 * or range is tested at this level; arguments reach the wrapper as they came, apart from flags and
 * texts, which are converted.
 */
#include "automation/data/CoDarvoVectorOverlay.h"

using OverlayWrapper = CDarvoVectorOverlay;

STDMETHODIMP CoDarvoVectorOverlay::get_DrawingMode(LONG* value) {
  return Value(value, [](OverlayWrapper& w) { return w.GetDrawingMode(); });
}
// A setter has no out argument besides the HRESULT, so a client that must know which mode is in
// force reads the property back.
STDMETHODIMP CoDarvoVectorOverlay::put_DrawingMode(LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetDrawingMode(value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_OverlayEnabled(VARIANT_BOOL* value) {
  return Flag(value, [](OverlayWrapper& w) { return w.IsOverlayEnabled(); });
}
// Automation's true is -1, yet any nonzero value counts as on: a client passing 1 and one passing
// VARIANT_TRUE both send true to the wrapper.
STDMETHODIMP CoDarvoVectorOverlay::put_OverlayEnabled(VARIANT_BOOL value) {
  return Do([&](OverlayWrapper& w) { w.SetOverlayEnabled(value != 0); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_LineWidth(LONG* value) {
  return Value(value, [](OverlayWrapper& w) { return w.GetLineWidth(); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_LineWidth(LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetLineWidth(value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_Color(LONG* value) {
  return Value(value, [](OverlayWrapper& w) { return w.GetColor(); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_Color(LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetColor(value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_FontName(BSTR* value) {
  return Text(value, [](OverlayWrapper& w) { return w.GetFontName(); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_FontName(BSTR value) {
  // The text made by KqvText is a temporary that lives to the end of this full expression, just
  // long enough for the call. Storing the pointer in a variable first would leave it dangling. A
  // null BSTR goes on as a null pointer, not as an empty text.
  return Do([&](OverlayWrapper& w) { w.SetFontName(value ? static_cast<LPCSTR>(KqvText(value)) : nullptr); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_FontSize(LONG* value) {
  return Value(value, [](OverlayWrapper& w) { return w.GetFontSize(); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_FontSize(LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetFontSize(value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_MeasureMode(VARIANT_BOOL* value) {
  return Flag(value, [](OverlayWrapper& w) { return w.IsMeasureMode(); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_MeasureMode(VARIANT_BOOL value) {
  return Do([&](OverlayWrapper& w) { w.SetMeasureMode(value != 0); });
}

STDMETHODIMP CoDarvoVectorOverlay::GetNumberDrawingElements(LONG* count) {
  return Value(count, [](OverlayWrapper& w) { return w.GetNumberDrawingElements(); });
}
STDMETHODIMP CoDarvoVectorOverlay::GetIndexOfCurrentDrawingElement(LONG* index) {
  return Value(index, [](OverlayWrapper& w) { return w.GetIndexOfCurrentDrawingElement(); });
}
// The wrapper's own answer goes to done, apart from the HRESULT, so a client has to look at both.
STDMETHODIMP CoDarvoVectorOverlay::SetCurrentDrawingElement(LONG index, VARIANT_BOOL* done) {
  return Flag(done, [&](OverlayWrapper& w) { return w.SetCurrentDrawingElement(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::RemoveAllDrawingElements() {
  return Do([](OverlayWrapper& w) { w.RemoveAllDrawingElements(); });
}
STDMETHODIMP CoDarvoVectorOverlay::ShowNumbers(VARIANT_BOOL show) {
  return Do([&](OverlayWrapper& w) { w.ShowNumbers(show != 0); });
}
STDMETHODIMP CoDarvoVectorOverlay::AddTextDrawingElement(LONG left, LONG top, BSTR text, VARIANT_BOOL* added) {
  return Flag(added, [&](OverlayWrapper& w) {
    // The named copy keeps the characters alive through the call below. KqvText runs before the
    // null test, so it is called for a null BSTR as well; the test then passes a null pointer
    // instead of the converted text.
    const CString ansi = KqvText(text);
    return w.AddTextDrawingElement(left, top, text ? static_cast<LPCSTR>(ansi) : nullptr);
  });
}
// Both coordinate arguments stay VARIANTs up to the wrapper, and knots is not compared here with
// what they hold.
STDMETHODIMP CoDarvoVectorOverlay::AddDrawingElement(LONG kind, LONG knots, VARIANT x, VARIANT y,
                                                     VARIANT_BOOL* added) {
  return Flag(added, [&](OverlayWrapper& w) { return w.AddDrawingElement(kind, knots, x, y); });
}
// Takes two points as plain numbers, so a client needs no arrays: (10, 20) and (50, 60) arrive as
// x1 10, y1 20, x2 50, y2 60.
STDMETHODIMP CoDarvoVectorOverlay::AddSimpleDrawingElement(LONG kind, LONG x1, LONG y1, LONG x2, LONG y2,
                                                           VARIANT_BOOL* added) {
  return Flag(added, [&](OverlayWrapper& w) { return w.AddSimpleDrawingElement(kind, x1, y1, x2, y2); });
}
STDMETHODIMP CoDarvoVectorOverlay::GetKnot(LONG index, LONG knot, LONG* x, LONG* y, VARIANT_BOOL* found) {
  // The caller's x and y pointers go to the wrapper as they are; the lambda's result only answers
  // found.
  return Flag(found, [&](OverlayWrapper& w) { return w.GetKnot(index, knot, x, y); });
}
// The name is spelled as in the interface's member list, and the wrapper's method shares the
// spelling. Changing it here alone would leave the definition without a declaration.
STDMETHODIMP CoDarvoVectorOverlay::GetDrawingElemetType(LONG index, LONG* kind) {
  return Value(kind, [&](OverlayWrapper& w) { return w.GetDrawingElemetType(index); });
}
// Unlike MoveDrawingElement this has no flag to answer with, so the caller is not told whether the
// index named an element.
STDMETHODIMP CoDarvoVectorOverlay::RemoveDrawingElement(LONG index) {
  return Do([&](OverlayWrapper& w) { w.RemoveDrawingElement(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::MoveDrawingElement(LONG index, LONG offsetX, LONG offsetY, VARIANT_BOOL* moved) {
  return Flag(moved, [&](OverlayWrapper& w) { return w.MoveDrawingElement(index, offsetX, offsetY); });
}
STDMETHODIMP CoDarvoVectorOverlay::MakeRoiMask(LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft,
                                               LONG boundaryTop, LONG boundaryRight, LONG boundaryBottom,
                                               VARIANT_BOOL includeOutline, VARIANT* mask) {
  // The four edges leave through the pointers handed to the wrapper, while the mask is the
  // lambda's return value, placed by Variant. The boundary values are plain input.
  return Variant(mask, [&](OverlayWrapper& w) {
    return w.MakeRoiMask(left, top, right, bottom, boundaryLeft, boundaryTop, boundaryRight, boundaryBottom,
                         includeOutline != 0);
  });
}
STDMETHODIMP CoDarvoVectorOverlay::OneElementRoiMask(LONG index, LONG* left, LONG* top, LONG* right, LONG* bottom,
                                                     LONG boundaryLeft, LONG boundaryTop, LONG boundaryRight,
                                                     LONG boundaryBottom, VARIANT_BOOL includeOutline,
                                                     VARIANT* mask) {
  // Same argument order as MakeRoiMask with the element's index in front. The boundary values are
  // all LONG, so the compiler would not notice two of them swapped.
  return Variant(mask, [&](OverlayWrapper& w) {
    return w.OneElementRoiMask(index, left, top, right, bottom, boundaryLeft, boundaryTop, boundaryRight,
                               boundaryBottom, includeOutline != 0);
  });
}

// The indexed members capture their arguments by reference, so a lambda is valid only while its
// member runs; a helper must not keep it for later.
STDMETHODIMP CoDarvoVectorOverlay::get_ElementEnabled(LONG index, VARIANT_BOOL* value) {
  return Flag(value, [&](OverlayWrapper& w) { return w.IsElementEnabled(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementEnabled(LONG index, VARIANT_BOOL value) {
  return Do([&](OverlayWrapper& w) { w.SetElementEnabled(index, value != 0); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_ElementLineWidth(LONG index, LONG* value) {
  return Value(value, [&](OverlayWrapper& w) { return w.GetElementLineWidth(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementLineWidth(LONG index, LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetElementLineWidth(index, value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_ElementColor(LONG index, LONG* value) {
  return Value(value, [&](OverlayWrapper& w) { return w.GetElementColor(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementColor(LONG index, LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetElementColor(index, value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_ElementFontName(LONG index, BSTR* value) {
  return Text(value, [&](OverlayWrapper& w) { return w.GetElementFontName(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementFontName(LONG index, BSTR value) {
  // A null BSTR stays null for the wrapper here too, distinct from an empty name.
  return Do([&](OverlayWrapper& w) {
    const CString ansi = KqvText(value);
    w.SetElementFontName(index, value ? static_cast<LPCSTR>(ansi) : nullptr);
  });
}
STDMETHODIMP CoDarvoVectorOverlay::get_ElementFontSize(LONG index, LONG* value) {
  return Value(value, [&](OverlayWrapper& w) { return w.GetElementFontSize(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementFontSize(LONG index, LONG value) {
  return Do([&](OverlayWrapper& w) { w.SetElementFontSize(index, value); });
}
STDMETHODIMP CoDarvoVectorOverlay::get_ElementMeasureMode(LONG index, VARIANT_BOOL* value) {
  return Flag(value, [&](OverlayWrapper& w) { return w.IsElementMeasureMode(index); });
}
STDMETHODIMP CoDarvoVectorOverlay::put_ElementMeasureMode(LONG index, VARIANT_BOOL value) {
  return Do([&](OverlayWrapper& w) { w.SetElementMeasureMode(index, value != 0); });
}
