/*
 * Decodes the first image of an icon or cursor file into a 32-bit colour surface and a 1-bit mask,
 * and turns it into a handle through the object table. Loading asks the icons added at run time
 * first, then the module's compiled resources, whose handles are cached by module, kind and name.
 * Adding and removing change only the run-time map. The map and the cache each have their own
 * mutex, and neither is held while the other is taken.
 */
#include "platform/win/gdi/CursorResource.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Resources.h"

namespace yrel::platform::gdi {

namespace {

// Little-endian: the last byte is taken first, so 34 12 gives 0x1234. At most four bytes fit the
// result.
uint32_t Read(const BYTE* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace

std::shared_ptr<IconObject> DecodeIconFile(const BYTE* bytes, size_t size, bool cursor) {
  // File header (reserved 0, type 1 icon or 2 cursor, count), then 16-byte
  // directory entries; an icon's entry holds no hotspot.
  if (!bytes || size < 22 || Read(bytes, 2) != 0 || Read(bytes + 2, 2) != (cursor ? 2u : 1u) ||
      Read(bytes + 4, 2) == 0)
    return nullptr;
  const BYTE* entry = bytes + 6;
  const uint32_t hotX = cursor ? Read(entry + 4, 2) : 0, hotY = cursor ? Read(entry + 6, 2) : 0;
  const size_t length = Read(entry + 8, 4), offset = Read(entry + 12, 4);
  // The offset is tested first so that size - offset cannot wrap round; 40 is the length of a
  // BITMAPINFOHEADER.
  if (offset > size || length > size - offset || length < 40) return nullptr;
  const BYTE* dib = bytes + offset;
  const uint32_t headerSize = Read(dib, 4);
  const int width = static_cast<int32_t>(Read(dib + 4, 4));
  const int height = static_cast<int32_t>(Read(dib + 8, 4)) / 2;  // colour and mask rows
  const int bits = static_cast<int>(Read(dib + 14, 2));
  if (headerSize < 40 || headerSize > length || width <= 0 || height <= 0 || width > 256 || height > 256 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    return nullptr;
  size_t colors = 0;
  if (bits <= 8) {
    const size_t used = Read(dib + 32, 4);
    // A zero or too large count means the full palette: at 8 bits, 16 stays 16, but 0 or 300 gives
    // 256.
    colors = used != 0 && used < (1u << bits) ? used : (1u << bits);
  }
  // Rows are padded to four bytes: 17 pixels at 4 bits are 68 bits, hence 12 bytes, and their mask
  // row takes 4.
  const size_t colorStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t colorAt = headerSize + colors * 4, maskAt = colorAt + colorStride * height;
  // This one test covers the palette and both pixel blocks, so the loops below need no bounds
  // checks on the file.
  if (maskAt + maskStride * height > length) return nullptr;
  auto icon = std::make_shared<IconObject>();
  icon->color = std::make_shared<PixelSurface>(width, height, 32, true);
  icon->mask = std::make_shared<PixelSurface>(width, height, 1, true);
  for (int y = 0; y < height; ++y) {
    const BYTE* colorRow = dib + colorAt + colorStride * (height - 1 - y);  // bottom-up
    const BYTE* maskRow = dib + maskAt + maskStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t color;
      if (bits <= 8) {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 reads byte 1 shifted by 4,
        // and x = 3 the same byte unshifted.
        const uint32_t index = (colorRow[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
        color = index < colors ? Read(dib + headerSize + 4 * index, 3) : 0;
      } else {
        // The fourth byte of a 32-bit pixel is skipped; transparency comes from the mask alone.
        color = Read(colorRow + (bits / 8) * x, 3);
      }
      icon->color->Set(x, y, color);
      icon->mask->Set(x, y, (maskRow[x / 8] >> (7 - x % 8)) & 1);
    }
  }
  icon->hotspot = POINT{static_cast<LONG>(hotX), static_cast<LONG>(hotY)};
  icon->shared = true;
  return icon;
}

namespace {

std::string NameKey(LPCSTR name) {
  // Number 101 becomes "#101", so numbered and named resources share one key type.
  return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

// Icons added at run time, by module (null: every module) and name.
struct AddedIcons {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::string>, HICON> icons;
};
AddedIcons& Added() {
  // Never deleted, so the map stays usable while other statics are destroyed at exit.
  static auto* added = new AddedIcons;
  return *added;
}

HICON FindAddedIcon(HINSTANCE module, const std::string& key) {
  AddedIcons& a = Added();
  std::lock_guard<std::mutex> guard(a.lock);
  auto it = a.icons.find({module, key});
  // The module's own icon wins over one added for every module.
  if (it == a.icons.end()) it = a.icons.find({nullptr, key});
  return it == a.icons.end() ? nullptr : it->second;
}

// One picture per module, type and name for the life of the process.
HICON LoadIconFileResource(HINSTANCE module, LPCSTR name, bool cursor) {
  const std::string key = NameKey(name);
  if (!cursor)
    if (HICON added = FindAddedIcon(module, key)) return added;
  HRSRC found = FindResourceA(module, name, cursor ? RT_CURSOR : RT_ICON);
  if (!found) return nullptr;
  static std::mutex lock;
  static auto* made = new std::map<std::tuple<HINSTANCE, bool, std::string>, HICON>;
  // Held through decoding and insertion, so two threads asking for the same picture cannot make
  // two handles.
  std::lock_guard<std::mutex> guard(lock);
  auto it = made->find({module, cursor, key});
  if (it != made->end()) return it->second;
  auto icon = DecodeIconFile(static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
                             SizeofResource(module, found), cursor);
  // A failure is not cached: the next call decodes again.
  if (!icon) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HICON handle = static_cast<HICON>(InsertObject(icon));
  (*made)[{module, cursor, key}] = handle;
  return handle;
}

}  // namespace

HCURSOR LoadCursorResource(HINSTANCE module, LPCSTR name) { return LoadIconFileResource(module, name, true); }

HICON LoadIconResource(HINSTANCE module, LPCSTR name) { return LoadIconFileResource(module, name, false); }

HICON FindAddedIconResource(HINSTANCE module, LPCSTR name) { return FindAddedIcon(module, NameKey(name)); }

bool AddIconFileResource(HINSTANCE module, LPCSTR name, const std::vector<BYTE>& icoFile) {
  // Decoded before the map is touched, so bad bytes leave an earlier icon in place.
  auto icon = DecodeIconFile(icoFile.data(), icoFile.size(), false);
  if (!icon) return false;
  HICON handle = static_cast<HICON>(InsertObject(icon));
  AddedIcons& a = Added();
  std::lock_guard<std::mutex> guard(a.lock);
  a.icons[{module, NameKey(name)}] = handle;  // an earlier one stays alive: handles may still be drawn
  return true;
}

bool RemoveIconFileResource(HINSTANCE module, LPCSTR name) {
  AddedIcons& a = Added();
  std::lock_guard<std::mutex> guard(a.lock);
  // Only the exact module's entry goes, not one added for every module; the handle itself is not
  // destroyed.
  return a.icons.erase({module, NameKey(name)}) > 0;
}

}  // namespace yrel::platform::gdi
