#pragma once
// IDarvoVectorOverlay: the automation host's vector overlay (coclass
// DarvoVectorOverlay), a recording document's overlay or the session's
// region list: its drawing mode and default look, its drawing elements
// (kinds as enumOverlayDrawingMode, 0-based indexes, pixel coordinates) and
// their region masks. DISPIDs and identities are a contract.
//
// The mask members: the region mask of all drawing elements, or of one,
// inside a boundary. The result is a VT_ARRAY of VT_UI1 with
// (Right - Left) x (Bottom - Top) bytes, row after row from Top, 1 inside
// the region; Right and Bottom are exclusive. No region: an empty
// rectangle and an empty VARIANT.
#include "platform/com/DispatchInterface.h"

// The parameters are written out: the dispatch table counts them from the text.
#define IDARVOVECTOROVERLAY_MEMBERS(M)                                                                             \
  YREL_DISP_RW(M, 1, DrawingMode, LONG)                                                                            \
  YREL_DISP_RW(M, 2, OverlayEnabled, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 3, LineWidth, LONG)                                                                              \
  YREL_DISP_RW(M, 4, Color, LONG)                                                                                  \
  YREL_DISP_RW(M, 5, FontName, BSTR)                                                                               \
  YREL_DISP_RW(M, 6, FontSize, LONG)                                                                               \
  YREL_DISP_RW(M, 7, MeasureMode, VARIANT_BOOL)                                                                    \
  M(METHOD, 8, GetNumberDrawingElements, (RETVAL LONG * Count))                                                    \
  M(METHOD, 9, GetIndexOfCurrentDrawingElement, (RETVAL LONG * Index))                                             \
  M(METHOD, 10, SetCurrentDrawingElement, (LONG Index, RETVAL VARIANT_BOOL * Done))                                \
  M(METHOD, 11, RemoveAllDrawingElements, ())                                                                      \
  M(METHOD, 12, ShowNumbers, (VARIANT_BOOL Show))                                                                  \
  M(METHOD, 13, AddTextDrawingElement, (LONG Left, LONG Top, BSTR Text, RETVAL VARIANT_BOOL * Added))              \
  M(METHOD, 14, AddDrawingElement,                                                                                 \
    (LONG Type, LONG NumberKnots, VARIANT CoordinatesX, VARIANT CoordinatesY, RETVAL VARIANT_BOOL * Added))        \
  M(METHOD, 15, AddSimpleDrawingElement,                                                                           \
    (LONG Type, LONG X1, LONG Y1, LONG X2, LONG Y2, RETVAL VARIANT_BOOL * Added))                                  \
  M(METHOD, 16, GetKnot, (LONG Index, LONG Knot, LONG * CoordinateX, LONG * CoordinateY, RETVAL VARIANT_BOOL * Found)) \
  M(METHOD, 17, GetDrawingElemetType, (LONG Index, RETVAL LONG * Type))                                            \
  M(METHOD, 18, RemoveDrawingElement, (LONG Index))                                                                \
  M(METHOD, 19, MoveDrawingElement, (LONG Index, LONG OffsetX, LONG OffsetY, RETVAL VARIANT_BOOL * Moved))         \
  M(METHOD, 20, MakeRoiMask,                                                                                       \
    (LONG * Left, LONG * Top, LONG * Right, LONG * Bottom, LONG BoundaryLeft, LONG BoundaryTop, LONG BoundaryRight, \
     LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))                                     \
  M(METHOD, 21, OneElementRoiMask,                                                                                 \
    (LONG Index, LONG * Left, LONG * Top, LONG * Right, LONG * Bottom, LONG BoundaryLeft, LONG BoundaryTop,         \
     LONG BoundaryRight, LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))                 \
  M(PROPGET, 22, ElementEnabled, (LONG Index, RETVAL VARIANT_BOOL * Enabled))                                      \
  M(PROPPUT, 22, ElementEnabled, (LONG Index, VARIANT_BOOL Enabled))                                               \
  M(PROPGET, 23, ElementLineWidth, (LONG Index, RETVAL LONG * Width))                                              \
  M(PROPPUT, 23, ElementLineWidth, (LONG Index, LONG Width))                                                       \
  M(PROPGET, 24, ElementColor, (LONG Index, RETVAL LONG * Color))                                                  \
  M(PROPPUT, 24, ElementColor, (LONG Index, LONG Color))                                                           \
  M(PROPGET, 25, ElementFontName, (LONG Index, RETVAL BSTR * Name))                                                \
  M(PROPPUT, 25, ElementFontName, (LONG Index, BSTR Name))                                                         \
  M(PROPGET, 26, ElementFontSize, (LONG Index, RETVAL LONG * Size))                                                \
  M(PROPPUT, 26, ElementFontSize, (LONG Index, LONG Size))                                                         \
  M(PROPGET, 27, ElementMeasureMode, (LONG Index, RETVAL VARIANT_BOOL * On))                                       \
  M(PROPPUT, 27, ElementMeasureMode, (LONG Index, VARIANT_BOOL On))

YREL_DUAL_INTERFACE(IDarvoVectorOverlay, IDispatch, IDARVOVECTOROVERLAY_MEMBERS, 0xDC27D240, 0xA0BD, 0x11D3, 0xA6,
                    0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
DEFINE_GUID(CLSID_DarvoVectorOverlay, 0xDC27D241, 0xA0BD, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
