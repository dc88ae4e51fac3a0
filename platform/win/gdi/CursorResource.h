#pragma once
// Cursors and icons from a module's CURSOR and ICON resources (the whole .cur
// or .ico file): the first image of the file (with a cursor's hotspot), made
// once per module and name and kept shared for the life of the process.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win/gdi/GdiObjects.h"

namespace yrel::platform::gdi {

// The first image of a .cur (cursor true) or .ico file (1, 4, 8, 24 or 32
// bits per pixel), or null when the bytes are not one.
std::shared_ptr<IconObject> DecodeIconFile(const BYTE* bytes, size_t size, bool cursor);

// The module's cursor resource, or null when it has none or it cannot be read.
HCURSOR LoadCursorResource(HINSTANCE module, LPCSTR name);
// The module's icon resource, or null when it has none or it cannot be read;
// an icon added at run time comes before a compiled one.
HICON LoadIconResource(HINSTANCE module, LPCSTR name);
// Keeps an icon given as the bytes of an .ico file for the module (null:
// every module); false when they are not one. Remove forgets it (false when
// none was added under the name).
bool AddIconFileResource(HINSTANCE module, LPCSTR name, const std::vector<BYTE>& icoFile);
bool RemoveIconFileResource(HINSTANCE module, LPCSTR name);
// The icon added at run time for the module (or for every module), or null.
HICON FindAddedIconResource(HINSTANCE module, LPCSTR name);

}  // namespace yrel::platform::gdi
