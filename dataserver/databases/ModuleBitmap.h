#pragma once
// Bitmaps of this module's compiled resources (RT_BITMAP, stored without the
// file header) as device bitmaps. The window layer loads bitmaps from its
// own table, so a resource is entered there on its first load.
#include "platform/win/gdi/WinGdi.h"

// A new bitmap of resource `id` (the caller deletes it), or null.
HBITMAP LoadModuleBitmap(UINT id);
