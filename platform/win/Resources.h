#pragma once
// String tables and bitmaps kept as resources of a module, beside the
// dialog resources (Dialogs.h). A null module stands for every module.
//
// Threads: resources are added during start-up and read from any thread;
// the tables are guarded inside.
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/win/WinUser.h"

namespace yrel::platform {

// Parses a string table in the resource-script form
//   STRINGTABLE
//   BEGIN
//     IDS_READY "Ready"
//     3216 "Print\nDocument"
//   END
// (escapes \n, \t, \\ and "" inside texts), adding each entry to the module.
// False with `error` set when the text is not such a table.
bool AddStringTable(HINSTANCE module, const std::string& text, const std::vector<std::pair<std::string, int>>& symbols,
                    std::string& error);
// Keeps a bitmap given as the bytes of a .bmp file; false when they are not one.
bool AddBitmapResource(HINSTANCE module, LPCSTR name, const std::vector<BYTE>& bmpFile);
// Forgets a bitmap added at run time (a compiled one of the name stays);
// false when none was added under the name.
bool RemoveBitmapResource(HINSTANCE module, LPCSTR name);

// A new device bitmap in the screen's format of the bytes of a .bmp file
// (the caller deletes it), or null when they are not one.
HBITMAP CreateBitmapFromFileBytes(const BYTE* bytes, size_t size);

}  // namespace yrel::platform

// A new bitmap of the resource (the caller deletes it), or null: a bitmap
// added at run time, else the module's compiled BITMAP resource.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
#define LoadBitmap LoadBitmapA
