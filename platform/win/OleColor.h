#pragma once
// OLE colours as automation properties carry them: an RGB value
// (0x00bbggrr), a system colour (0x80000000 | index), a palette index
// (0x01000000 | index) or a palette-relative RGB (0x02bbggrr), translated
// into a COLORREF for drawing.
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"
#include "platform/win/gdi/GdiTypes.h"

typedef DWORD OLE_COLOR;

// Without a palette: an RGB value as it is, a palette-relative RGB as its
// RGB, a system colour of an existing index as GetSysColor gives it.
// E_INVALIDARG for a palette index (no palette to look it up in), a system
// colour beyond the system's, any other high byte or a null `colorref`
// (*colorref unchanged). A palette is not looked into: with one, the same.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* colorref);
