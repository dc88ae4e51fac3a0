#pragma once
// CDarvoVectorOverlay: the wrapper of one data-server vector overlay
// (IOleVectorOverlay), a recording document's overlay or the session's
// region list. Every member is one call of the overlay's member; while not
// attached the readers answer their defaults (-1 for counts, indexes,
// kinds, modes and element sizes; 0, FALSE, empty text, empty VARIANT
// otherwise) and the writers make no call. Kinds, modes and flags pass as
// 16-bit values; kinds and modes come back cut to 16 bits.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoVectorOverlay : public CDarvoObject<IOleVectorOverlay> {
 public:
  CDarvoVectorOverlay() : CDarvoObject("CDarvoVectorOverlay", "VectorOverlay") {}

  LONG GetDrawingMode();
  void SetDrawingMode(LONG mode);
  BOOL IsOverlayEnabled();
  void SetOverlayEnabled(BOOL enabled);
  LONG GetLineWidth();
  void SetLineWidth(LONG width);
  LONG GetColor();
  void SetColor(LONG color);
  CString GetFontName();
  void SetFontName(LPCSTR name);
  LONG GetFontSize();
  void SetFontSize(LONG size);
  BOOL IsMeasureMode();
  void SetMeasureMode(BOOL on);

  LONG GetNumberDrawingElements();
  LONG GetIndexOfCurrentDrawingElement();
  BOOL SetCurrentDrawingElement(LONG index);
  void RemoveAllDrawingElements();
  void ShowNumbers(BOOL show);
  BOOL AddTextDrawingElement(LONG left, LONG top, LPCSTR text);
  // The coordinate VARIANTs go to the server unchanged.
  BOOL AddDrawingElement(LONG kind, LONG knots, const VARIANT& x, const VARIANT& y);
  BOOL AddSimpleDrawingElement(LONG kind, LONG x1, LONG y1, LONG x2, LONG y2);
  BOOL GetKnot(LONG index, LONG knot, LONG* x, LONG* y);
  LONG GetDrawingElemetType(LONG index);
  void RemoveDrawingElement(LONG index);
  BOOL MoveDrawingElement(LONG index, LONG offsetX, LONG offsetY);
  // The mask (the caller clears it); an empty VARIANT while not attached.
  VARIANT MakeRoiMask(LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft, LONG boundaryTop,
                      LONG boundaryRight, LONG boundaryBottom, BOOL includeOutline);
  VARIANT OneElementRoiMask(LONG index, LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft,
                            LONG boundaryTop, LONG boundaryRight, LONG boundaryBottom, BOOL includeOutline);

  BOOL IsElementEnabled(LONG index);
  void SetElementEnabled(LONG index, BOOL enabled);
  LONG GetElementLineWidth(LONG index);
  void SetElementLineWidth(LONG index, LONG width);
  LONG GetElementColor(LONG index);
  void SetElementColor(LONG index, LONG color);
  CString GetElementFontName(LONG index);
  void SetElementFontName(LONG index, LPCSTR name);
  LONG GetElementFontSize(LONG index);
  void SetElementFontSize(LONG index, LONG size);
  BOOL IsElementMeasureMode(LONG index);
  void SetElementMeasureMode(LONG index, BOOL on);
};
