/*
 * Paints one built-in character picture into a one-byte-per-pixel image with a 256-entry palette,
 * has the image write itself to its stream and hands the stream's bytes to the caller.
 */
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/CursorPictures.h"
#include "diagram/render/BitmapImage.h"
#include "platform/com/HResult.h"

HRESULT StoredCursorImage(int type, std::vector<uint8_t>* bytes) {
  if (type < 0 || type >= kCursorTypes || !bytes) return RecordError(E_INVALIDARG);
  const CursorPicture& picture = kCursorPictures[type];
  CBitmapImage image;
  if (HRESULT hr = image.Create(picture.width, picture.height, 1); FAILED(hr)) return hr;
  uint32_t palette[256];
  for (uint32_t& entry : palette) entry = 0x000000;
  palette[1] = 0xC0C0C0;
  palette[2] = 0xFFFFFF;
  image.SetPaletteEntries(0, 256, palette);
  // Rows are stored bottom first.
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = image.GetPixels() + static_cast<size_t>(picture.height - 1 - y) * image.GetStride();
    for (int x = 0; x < picture.width; ++x) {
      char c = picture.rows[y][x];
      // Index 0 is black, 1 grey and 2 white, so a character other than '#' and 'o' becomes a grey
      // pixel.
      row[x] = c == '#' ? 0 : c == 'o' ? 2 : 1;
    }
  }
  if (HRESULT hr = image.WriteToStream(); FAILED(hr)) return hr;
  return image.GetStreamBytes(bytes);
}
