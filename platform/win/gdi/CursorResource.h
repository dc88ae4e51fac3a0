#pragma once
// Cursors from a module's CURSOR resources (the whole .cur file): the first
// image of the file with its hotspot, made once per module and name and kept
// as a shared cursor for the life of the process.
#include <cstddef>
#include <memory>

#include "platform/win/gdi/GdiObjects.h"

namespace yrel::platform::gdi {

// The first image of a .cur file (1 or 32 bits per pixel), or null when the
// bytes are not one.
std::shared_ptr<IconObject> DecodeCursorFile(const BYTE* bytes, size_t size);

// The module's cursor resource, or null when it has none or it cannot be read.
HCURSOR LoadCursorResource(HINSTANCE module, LPCSTR name);

}  // namespace yrel::platform::gdi
