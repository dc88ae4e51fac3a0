/*
 * Declares the drawing kinds and the dispatch interface of a vector overlay. One group of members
 * acts on the overlay as a whole: drawing mode, enabled state, line, colour, font and measure
 * mode. A second group takes an element index and offers the same settings for one element.
 * Elements are added from text, from two points or from coordinate arrays, and two mask methods
 * turn the elements, or a single one, into a region mask with its bounding rectangle.
 */
#pragma once
// The automation face of one vector overlay of the data server: an image
// window's or a recording document's overlay, or the session recording's
// regions (IDarvo RoiList). Indexes are 0-based element positions; drawing
// kinds are enumOverlayDrawingMode values; coordinates are image pixels.
// Objects exist only as their overlay hands them out (no class factory).
// DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

// This class identity and the interface identity further down differ only in the last digit of the
// first field, EA against E9. An object is asked for its interface with the E9 one; QueryInterface
// with an identity that an object does not support fails with E_NOINTERFACE.
DEFINE_GUID(CLSID_VectorOverlay, 0x633584EA, 0xAA53, 0x11D2, 0xAB, 0xDE, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

// The members declare modes and types as plain LONG, so a client can send a number outside 0 to 14
// and an implementation has to check the range itself. Within C++ a value of this enum converts to
// LONG implicitly, but a LONG needs a cast to come back. The values are spelled out because
// scripts may hold the bare numbers; a new kind takes 15.
enum enumOverlayDrawingMode : LONG {
  eDrawingModeNone = 0,
  eDrawingModeSelect = 1,
  eDrawingModeLine = 2,
  eDrawingModeScaleBar = 3,
  eDrawingModeRectangle = 4,
  eDrawingModeEllipse = 5,
  eDrawingModeCircle = 6,
  // From here the open and closed forms come in pairs, the closed one being the open one plus 1: 7
  // and 8 for polylines, 9 and 10 for Beziers, 11 and 12 for arrows.
  eDrawingModeOpenPolyLine = 7,
  eDrawingModeClosedPolyLine = 8,
  eDrawingModeOpenBezier = 9,
  eDrawingModeClosedBezier = 10,
  eDrawingModeOpenArrow = 11,
  eDrawingModeClosedArrow = 12,
  eDrawingModeText = 13,
  eDrawingModePalette = 14,
};

// The mask members' parameters are written out: the DISPID table reads the
// parameter text as written.
#define IOLEVECTOROVERLAY_MEMBERS(M)                                                                              \
  M(METHOD, 1, GetNumberDrawingElements, (RETVAL LONG * count))                                                   \
  M(METHOD, 2, GetIndexOfCurrentDrawingElement, (RETVAL LONG * index))                                            \
  M(METHOD, 3, SetCurrentDrawingElement, (LONG Index, RETVAL VARIANT_BOOL * done))                                \
  M(METHOD, 4, RemoveAllDrawingElements, ())                                                                      \
  M(METHOD, 5, GetDrawingMode, (RETVAL LONG * mode))                                                              \
  M(METHOD, 6, SetDrawingMode, (LONG Mode))                                                                       \
  M(METHOD, 7, ShowNumbers, (VARIANT_BOOL Show))                                                                  \
  M(METHOD, 8, SetOverlayEnabled, (VARIANT_BOOL Enabled))                                                         \
  M(METHOD, 9, IsOverlayEnabled, (RETVAL VARIANT_BOOL * enabled))                                                 \
  M(METHOD, 10, GetLineWidth, (RETVAL LONG * width))                                                              \
  M(METHOD, 11, SetLineWidth, (LONG LineWidth))                                                                   \
  M(METHOD, 12, GetColor, (RETVAL LONG * color))                                                                  \
  M(METHOD, 13, SetColor, (LONG Color))                                                                           \
  M(METHOD, 14, GetFontName, (RETVAL BSTR * name))                                                                \
  M(METHOD, 15, SetFontName, (BSTR FontName))                                                                     \
  M(METHOD, 16, GetFontSize, (RETVAL LONG * size))                                                                \
  M(METHOD, 17, SetFontSize, (LONG Size))                                                                         \
  M(METHOD, 18, IsMeasureMode, (RETVAL VARIANT_BOOL * on))                                                        \
  M(METHOD, 19, SetMeasureMode, (VARIANT_BOOL Set))                                                               \
  M(METHOD, 20, AddTextDrawingElement, (LONG Left, LONG Top, BSTR Text, RETVAL VARIANT_BOOL * added))             \
  M(METHOD, 21, AddDrawingElement,                                                                                \
    (LONG Type, LONG NumberKnots, VARIANT CoordinatesX, VARIANT CoordinatesY, RETVAL VARIANT_BOOL * added))       \
  M(METHOD, 22, AddSimpleDrawingElement,                                                                          \
    (LONG Type, LONG X1, LONG Y1, LONG X2, LONG Y2, RETVAL VARIANT_BOOL * added))                                 \
  M(METHOD, 23, GetKnot, (LONG Index, LONG Knot, LONG * CoorinateX, LONG * CoorinateY, RETVAL VARIANT_BOOL * found)) \
  M(METHOD, 24, GetDrawingElemetType, (LONG Index, RETVAL LONG * type))                                           \
  M(METHOD, 25, RemoveDrawingElement, (LONG Index))                                                               \
  M(METHOD, 26, MoveDrawingElement, (LONG Index, LONG OffsetX, LONG OffsetY, RETVAL VARIANT_BOOL * moved))        \
  M(METHOD, 27, SetElementEnabled, (LONG Index, VARIANT_BOOL Set))                                                \
  M(METHOD, 28, IsElementEnabled, (LONG Index, RETVAL VARIANT_BOOL * enabled))                                    \
  M(METHOD, 29, GetElementLineWidth, (LONG Index, RETVAL LONG * width))                                           \
  M(METHOD, 30, SetElementLineWidth, (LONG Index, LONG LineWidth))                                                \
  M(METHOD, 31, GetElementColor, (LONG Index, RETVAL LONG * color))                                               \
  M(METHOD, 32, SetElementColor, (LONG Index, LONG Color))                                                        \
  M(METHOD, 33, GetElementFontName, (LONG Index, RETVAL BSTR * name))                                             \
  M(METHOD, 34, SetElementFontName, (LONG Index, BSTR FontName))                                                  \
  M(METHOD, 35, GetElementFontSize, (LONG Index, RETVAL LONG * size))                                             \
  M(METHOD, 36, SetElementFontSize, (LONG Index, LONG Size))                                                      \
  M(METHOD, 37, IsElementMeasureMode, (LONG Index, RETVAL VARIANT_BOOL * on))                                     \
  M(METHOD, 38, SetElementMeasureMode, (LONG Index, VARIANT_BOOL Set))                                            \
  M(METHOD, 39, MakeRoiMask,                                                                                      \
    (LONG * RoiLeft, LONG * RoiTop, LONG * RoiRight, LONG * RoiBottom, LONG BoundaryLeft, LONG BoundaryTop,       \
     LONG BoundaryRight, LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))                \
  M(METHOD, 40, OneElementRoiMask,                                                                                \
    (LONG Index, LONG * RoiLeft, LONG * RoiTop, LONG * RoiRight, LONG * RoiBottom, LONG BoundaryLeft,            \
     LONG BoundaryTop, LONG BoundaryRight, LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, RETVAL VARIANT * Mask))

// The settings of the whole overlay, DISPIDs 8 to 19, recur per element 19 numbers higher:
// GetColor is 12 and GetElementColor 31. An index is a position, not a lasting identity, so one
// kept across RemoveDrawingElement may denote another element. Late-bound clients look members up
// by their text through GetIDsOfNames, so the spelling of a name such as GetDrawingElemetType is
// as fixed as its number. The mask methods return the rectangle through four LONG pointers and the
// mask itself as the result, so a caller needs variables for both.
YREL_DISPINTERFACE(IOleVectorOverlay, IOLEVECTOROVERLAY_MEMBERS, 0x633584E9, 0xAA53, 0x11D2, 0xAB, 0xDE, 0x00, 0x80,
                   0x5F, 0xC1, 0x3A, 0x04);
