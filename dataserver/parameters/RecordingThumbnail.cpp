/*
 * Wraps a BMP in the column layout, unwraps it again, moves it to and from the database, and makes
 * a screen bitmap of it. Writing runs from the BMP through MakeThumbnailColumn to SetFieldBinary;
 * reading finds the recording's row, unwraps its column and hands over a heap copy. The two
 * writing functions get no length with the pointer, so the size field at offset 2 decides how many
 * bytes are read, and the caller must hold that many.
 */
#include "dataserver/parameters/RecordingThumbnail.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/BitmapFile.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr WORD kSignature = 0x1C15;
constexpr WORD kHeaderSize = 46;
constexpr DWORD kStreamVersion = 0x00000501;
constexpr DWORD kEmbedded = 2;
constexpr long kSmallestBmp = 14;  // a file header and nothing else is no picture

void Put16(std::vector<BYTE>& b, size_t at, WORD v) { std::memcpy(&b[at], &v, 2); }
void Put32(std::vector<BYTE>& b, size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); }
DWORD At32(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}

// The BMP size field of a file that starts with "BM"; 0 for anything else.
DWORD BmpSize(const BYTE* bmp) { return bmp && bmp[0] == 'B' && bmp[1] == 'M' ? At32(bmp + 2) : 0; }

}  // namespace

std::vector<BYTE> MakeThumbnailColumn(const BYTE* bmp) {
  const DWORD size = BmpSize(bmp);
  if (size < kSmallestBmp) return {};
  // The 90 extra bytes are 77 before the BMP and 13 after it. A 1000-byte BMP fills offsets 77 to
  // 1076, the closing version starts at 1077, and the 0xAA byte is at 1085 of 1090.
  std::vector<BYTE> b(size + 90, 0);
  Put16(b, 0, kSignature);
  Put16(b, 2, kHeaderSize);
  Put32(b, 4, kEmbedded);
  Put16(b, 8, 19);  // name and class lengths with their zero bytes
  Put16(b, 10, 7);
  // Offsets of the two names: 20 + 19 = 39, and 39 + 7 = 46, which is kHeaderSize. A name of
  // another length shifts all of these and the stream behind them.
  Put16(b, 12, 20);
  Put16(b, 14, 39);
  Put32(b, 16, 0xFFFFFFFFu);
  std::memcpy(&b[20], "Paintbrush Picture", 19);
  std::memcpy(&b[39], "PBrush", 7);
  Put32(b, 46, kStreamVersion);
  Put32(b, 50, kEmbedded);
  Put32(b, 54, 7);
  std::memcpy(&b[58], "PBrush", 7);
  // topic and item names are empty (offsets 65 and 69 stay 0)
  Put32(b, 73, size);
  std::memcpy(&b[77], bmp, size);
  Put32(b, 77 + size, kStreamVersion);
  b[85 + size] = 0xAA;
  return b;
}

std::vector<BYTE> ThumbnailFromColumn(const std::vector<BYTE>& column) {
  const size_t n = column.size();
  if (n < 4 || column[0] != 0x15 || column[1] != 0x1C) return {};
  // The stream starts where the value's own header length says, not at a fixed 46. An offset
  // beyond the end is caught by the first take32.
  size_t at = static_cast<size_t>(column[2] | (column[3] << 8));
  // The object stream: version, format, class name, topic and item names, native data.
  auto take32 = [&](DWORD& v) {
    if (at + 4 > n) return false;
    v = At32(&column[at]);
    at += 4;
    return true;
  };
  DWORD version = 0, format = 0, length = 0;
  if (!take32(version) || !take32(format) || format != kEmbedded) return {};
  for (int name = 0; name < 3; ++name) {
    // take32 has just succeeded, so at is no greater than n and n - at cannot wrap. In a column
    // made above, at goes 46, 50, 54, then 58, 65, 69, 73 over the names, and 77 at the data.
    if (!take32(length) || length > n - at) return {};
    at += length;
  }
  DWORD size = 0;
  if (!take32(size) || size < kSmallestBmp || size > n - at) return {};
  const BYTE* data = &column[at];
  DWORD bmpSize = BmpSize(data);
  if (bmpSize == 0 || bmpSize > size) return {};
  // All of the native data is returned, even when the BMP's own size field is smaller.
  return std::vector<BYTE>(data, data + size);
}

BOOL WriteThumbnail(CDaoDatabaseAccess* access, const BYTE* bmp, const char* column) {
  if (access == nullptr || bmp == nullptr || column == nullptr) return FALSE;
  std::vector<BYTE> value = MakeThumbnailColumn(bmp);
  return !value.empty() && access->SetFieldBinary(value.data(), static_cast<long>(value.size()), column);
}

BYTE* ReadThumbnail(const char* databasePath, long recordingId) {
  CDaoDatabaseAccess access;
  CSafeString sql;
  if (databasePath == nullptr || !access.OpenForReading(databasePath, TRUE) ||
      !sql.Format("SELECT * FROM [Recordings] WHERE [IDRecording] = %ld;", recordingId) || !access.OpenRecordset(sql) ||
      !access.MoveFirst(TRUE))
    return nullptr;
  std::vector<BYTE> column;
  if (!access.GetFieldBinary(column, "Thumbnail")) return nullptr;
  std::vector<BYTE> bmp = ThumbnailFromColumn(column);
  if (bmp.empty()) return nullptr;
  // The length is not handed back; the caller can take it from the BMP's size field, which
  // ThumbnailFromColumn has checked against the data. A failed allocation also ends as null.
  auto* block = static_cast<BYTE*>(std::malloc(bmp.size()));
  if (block) std::memcpy(block, bmp.data(), bmp.size());
  return block;
}

HBITMAP BitmapFromBmpFile(const BYTE* bmp, size_t size) {
  yrel::platform::gdi::DibLayout layout;
  if (!yrel::platform::gdi::CheckBitmapFile(bmp, size, layout) || BmpSize(bmp) == 0 || BmpSize(bmp) > size)
    return nullptr;
  // The header and colour table are copied: inside the file they are not aligned.
  const std::vector<uint32_t> info = yrel::platform::gdi::AlignedBitmapInfo(bmp, layout);
  // Points into info, which has to stay alive until CreateDIBitmap has returned.
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
  if (bitmapInfo->bmiHeader.biCompression != BI_RGB) return nullptr;
  const DWORD pixelsAt = static_cast<DWORD>(layout.pixelsAt);
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap =
      ::CreateDIBitmap(screen, &bitmapInfo->bmiHeader, CBM_INIT, bmp + pixelsAt, bitmapInfo, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // The caller owns the bitmap and frees it with DeleteObject; the screen context was needed only
  // to create it.
  return bitmap;
}
