#pragma once
// Rows of a locked Direct3D 8 surface turned into 32-bit DIB pixels (blue,
// green, red and a fourth byte: 0, or the source's own for the 32-bit
// formats). Palette surfaces take their colours from 256 entries.
// Free functions; any thread.
#include "platform/d3d/D3D8Types.h"
#include "platform/win/gdi/GdiTypes.h"

// Bytes per pixel of a format it converts; 0 for any other.
int SurfacePixelBytes(D3DFORMAT format);
// 0x80150013 (recorded) for a format it does not convert, E_INVALIDARG for a
// palette format without entries.
HRESULT ConvertSurfaceRow(D3DFORMAT format, const BYTE* row, int width, const PALETTEENTRY* palette, DWORD* out);
