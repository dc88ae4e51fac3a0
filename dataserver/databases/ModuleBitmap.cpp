/*
 * Loads a bitmap by id and, if that fails, rebuilds a bitmap file from the raw resource, registers
 * it and tries once more.
 */
#include "dataserver/databases/ModuleBitmap.h"

#include <cstring>
#include <vector>

#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/win/Resources.h"

namespace {

bool EnterResource(HMODULE module, UINT id) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const DWORD size = resource ? SizeofResource(module, resource) : 0;
  const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER info;
  std::memcpy(&info, bytes, sizeof info);
  // Up to 8 bits per pixel a colour table follows the header, and a count of 0 means the full
  // table: 8 bits give 256 entries.
  const DWORD colors = info.biBitCount <= 8 ? (info.biClrUsed ? info.biClrUsed : 1u << info.biBitCount) : 0;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(sizeof file + size);
  // Pixels start after both headers and the table: 14 + 40 + 256 * 4 = 1078 for an 8-bit picture
  // with a 40-byte header.
  file.bfOffBits = static_cast<DWORD>(sizeof file + info.biSize + colors * sizeof(RGBQUAD));
  std::vector<BYTE> whole(sizeof file + size);
  std::memcpy(whole.data(), &file, sizeof file);
  std::memcpy(whole.data() + sizeof file, bytes, size);
  return yrel::platform::AddBitmapResource(module, MAKEINTRESOURCEA(id), whole);
}

}  // namespace

HBITMAP LoadModuleBitmap(UINT id) {
  HMODULE module = YREL_THIS_MODULE();
  if (HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(id))) return bitmap;
  return EnterResource(module, id) ? LoadBitmapA(module, MAKEINTRESOURCEA(id)) : nullptr;
}
