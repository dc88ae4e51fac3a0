#pragma once
// Text of the annotation overlays: a text rendered with GDI into a DIB
// surface, and stamped into a picture (optionally depth-tested against a
// float depth buffer of rows x columns) centred on a point. Only the text's
// own pixels are set. Coordinates are the surfaces' memory rows and columns.
//
// No state: any thread, on its own surfaces. Failures are recorded for the
// calling thread and returned; the target is unchanged then.
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"

// An empty text releases the surface.
HRESULT RenderTextToSurface(CDibSurface* surface, const char* text, const char* fontName, int height,
                            COLORREF textColour, COLORREF backColour);
// colour: a DIB pixel value (0x00RRGGBB).
HRESULT StampText(CDibSurface* target, double x, double y, const char* text, const char* fontName, int height,
                  DWORD colour);
HRESULT StampTextDepth(CDibSurface* target, const CMultiDimArray* depth, double x, double y, double z,
                       const char* text, const char* fontName, int height, DWORD colour);
// The size the text takes in that font; (0, 0) for an empty text.
HRESULT MeasureText(const char* text, const char* fontName, int height, SIZE* size);
