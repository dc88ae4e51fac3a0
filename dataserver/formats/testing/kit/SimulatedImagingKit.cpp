// A stand-in for the imaging kit: one simple raster format ("KITRAST1"
// header, width, height, bits, kit code, quality factor, a 256-entry RGB
// palette for up to 8 bits, then bottom-up rows of one byte per pixel or of
// red, green, blue). Bitmaps count rows from the bottom. Every call is
// logged for the tests, which read the log through KitDoubleLog.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/formats/LeadToolsKit.h"

namespace {

constexpr char kMagic[8] = {'K', 'I', 'T', 'R', 'A', 'S', 'T', '1'};

// Read and written as one block, so the fields' order and size are the file format: 8 + 5 * 4 = 28
// bytes, in the machine's byte order.
struct Header {
  char magic[8];
  int32_t width, height, bits, format, quality;
};

std::mutex g_lock;
std::string g_log;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats outside the lock, cuts an entry at 255 characters and joins entries with semicolons, as
// in FileInfo;LoadBitmap 24.
void Log(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_log.empty()) g_log += ';';
  g_log += text;
}

// The limit of 65536 a side keeps the bytes of a row, at most 3 * width, well inside an int.
bool ReadHeader(FILE* file, Header& h) {
  if (std::fread(&h, sizeof h, 1, file) != 1 || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return false;
  if (h.width <= 0 || h.height <= 0 || h.width > 1 << 16 || h.height > 1 << 16) return false;
  return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 24;
}

// Depths of 1 and 4 are not packed: a pixel there takes a whole byte too.
int BytesPerPixel(int bits) { return bits > 8 ? 3 : 1; }

// Frees what the handle held, so data must be null or an earlier allocation on entry. Rows have no
// padding: 5 pixels at 24 bits take 15 bytes. The new picture is zeroed and must be accessed again
// before its rows can be used.
bool Allocate(KitBitmapHandle* b, int width, int height, int bits) {
  std::free(b->data);
  b->width = width, b->height = height, b->bitsPerPixel = bits;
  b->bytesPerLine = width * BytesPerPixel(bits);
  b->viewPerspective = kKitBottomLeft;
  b->accessed = 0;
  b->data = std::calloc(static_cast<size_t>(b->bytesPerLine) * height, 1);
  return b->data != nullptr;
}

BYTE* Row(KitBitmapHandle* b, int row) {  // storage row 0 is the bottom
  return static_cast<BYTE*>(b->data) + static_cast<size_t>(row) * b->bytesPerLine;
}

}  // namespace

extern "C" {

// The text is copied so that later logging does not change what the test reads; the pointer holds
// until the next call of this function.
__attribute__((visibility("default"))) const char* KitDoubleLog() {
  static std::string copy;
  std::lock_guard<std::mutex> guard(g_lock);
  copy = g_log;
  return copy.c_str();
}

__attribute__((visibility("default"))) void KitDoubleReset() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_log.clear();
}

// Writes a file of the kit's format for a test: `palette` holds 256 red,
// green, blue triples for up to 8 bits; `pixels` the bottom-up rows.
__attribute__((visibility("default"))) int KitDoubleWriteFile(const char* name, int width, int height, int bits,
                                                              const BYTE* palette, const BYTE* pixels) {
  FILE* file = std::fopen(name, "wb");
  if (!file) return 0;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = width, h.height = height, h.bits = bits;
  bool ok = std::fwrite(&h, sizeof h, 1, file) == 1;
  if (ok && bits <= 8) ok = std::fwrite(palette, 768, 1, file) == 1;
  ok = ok && std::fwrite(pixels, static_cast<size_t>(width) * height * BytesPerPixel(bits), 1, file) == 1;
  // Closing comes first in the condition, so the file is closed after a failed write too, and a
  // failure to flush on closing also gives 0.
  return std::fclose(file) == 0 && ok ? 1 : 0;
}

// Looks at the header alone, so a file whose palette or pixels are cut short still gives its size
// here and fails only in L_LoadBitmap.
__attribute__((visibility("default"))) int L_FileInfo(const char* name, KitFileInfo* info) {
  Log("FileInfo");
  FILE* file = name ? std::fopen(name, "rb") : nullptr;
  if (!file) return -1;
  Header h;
  const bool ok = ReadHeader(file, h);
  std::fclose(file);
  if (!ok || !info) return -1;
  info->width = h.width, info->height = h.height, info->bitsPerPixel = h.bits, info->format = h.format;
  return 1;
}

// Sets the size but allocates nothing; with data null, L_AccessBitmap and L_SaveBitmap refuse the
// handle until it has been loaded.
__attribute__((visibility("default"))) int L_InitBitmap(KitBitmapHandle* b, int width, int height, int bits) {
  Log("InitBitmap %dx%dx%d", width, height, bits);
  if (!b) return -1;
  std::memset(b, 0, sizeof *b);
  b->width = width, b->height = height, b->bitsPerPixel = bits;
  return 1;
}

// Here bits is the depth wanted in memory, which may differ from the file's. The handle must be
// initialised or hold an earlier picture, because its data is freed for the new one. The whole
// file is read first, so a bad one leaves the old picture in place.
__attribute__((visibility("default"))) int L_LoadBitmap(const char* name, KitBitmapHandle* b, int bits, int) {
  Log("LoadBitmap %d", bits);
  FILE* file = name ? std::fopen(name, "rb") : nullptr;
  if (!file || !b) {
    if (file) std::fclose(file);
    return -1;
  }
  Header h;
  BYTE rgb[768] = {};
  bool ok = ReadHeader(file, h) && (h.bits > 8 || std::fread(rgb, sizeof rgb, 1, file) == 1);
  std::vector<BYTE> pixels;
  if (ok) {
    pixels.resize(static_cast<size_t>(h.width) * h.height * BytesPerPixel(h.bits));
    ok = std::fread(pixels.data(), pixels.size(), 1, file) == 1;
  }
  std::fclose(file);
  if (!ok || !Allocate(b, h.width, h.height, bits)) return -1;
  for (int k = 0; k < 256; ++k) b->colors[k] = RGBQUAD{rgb[3 * k + 2], rgb[3 * k + 1], rgb[3 * k], 0};
  const size_t count = static_cast<size_t>(h.width) * h.height;
  BYTE* target = static_cast<BYTE*>(b->data);
  // Up to 8 bits becoming 24 goes through the file's palette; 24 becoming 8 takes the mean, so 30,
  // 60, 90 gives 60. With no such change of depth the bytes are copied.
  for (size_t i = 0; i < count; ++i) {
    const BYTE* source = pixels.data() + i * BytesPerPixel(h.bits);
    if (bits > 8 && h.bits > 8) {
      std::memcpy(target + 3 * i, source, 3);
    } else if (bits > 8) {
      target[3 * i] = rgb[3 * source[0]], target[3 * i + 1] = rgb[3 * source[0] + 1];
      target[3 * i + 2] = rgb[3 * source[0] + 2];
    } else {
      target[i] = h.bits > 8 ? static_cast<BYTE>((source[0] + source[1] + source[2]) / 3) : source[0];
    }
  }
  return 1;
}

// Rows can be read and written only between this call and L_ReleaseBitmap.
__attribute__((visibility("default"))) int L_AccessBitmap(KitBitmapHandle* b) {
  Log("AccessBitmap");
  if (!b || !b->data) return -1;
  b->accessed = 1;
  return 1;
}

__attribute__((visibility("default"))) int L_ReleaseBitmap(KitBitmapHandle* b) {
  Log("ReleaseBitmap");
  if (!b) return -1;
  b->accessed = 0;
  return 1;
}

__attribute__((visibility("default"))) int L_FreeBitmap(KitBitmapHandle* b) {
  Log("FreeBitmap");
  if (!b) return -1;
  std::free(b->data);
  b->data = nullptr;
  return 1;
}

__attribute__((visibility("default"))) int L_CreateBitmap(KitBitmapHandle* b, int memory, int width, int height,
                                                          int bits, int, const RGBQUAD* palette, int) {
  Log("CreateBitmap %d %dx%dx%d%s", memory, width, height, bits, palette ? " palette" : "");
  if (!b || width <= 0 || height <= 0 || (bits != 8 && bits != 24)) return -1;
  // Cleared first because Allocate frees the data pointer, and a new handle may hold stray bytes;
  // a picture still held must be freed by the caller beforehand.
  std::memset(b, 0, sizeof *b);
  if (!Allocate(b, width, height, bits)) return -1;
  for (int k = 0; k < 256; ++k)
    b->colors[k] = palette ? palette[k] : RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
  return 1;
}

__attribute__((visibility("default"))) int L_GetBitmapRow(KitBitmapHandle* b, BYTE* buffer, int row, int bytes) {
  Log("GetRow %d", row);
  // The row counts from the bottom, and the buffer must hold at least bytesPerLine; just that many
  // bytes are copied and their number returned.
  if (!b || !b->accessed || row < 0 || row >= b->height || bytes < b->bytesPerLine) return -1;
  std::memcpy(buffer, Row(b, row), b->bytesPerLine);
  return b->bytesPerLine;
}

__attribute__((visibility("default"))) int L_PutBitmapRow(KitBitmapHandle* b, BYTE* buffer, int row, int bytes) {
  Log("PutRow %d", row);
  if (!b || !b->accessed || row < 0 || row >= b->height || bytes < b->bytesPerLine) return -1;
  std::memcpy(Row(b, row), buffer, b->bytesPerLine);
  return b->bytesPerLine;
}

__attribute__((visibility("default"))) int L_SaveBitmap(const char* name, KitBitmapHandle* b, int format, int bits,
                                                        int quality) {
  Log("SaveBitmap %d %d %d", format, bits, quality);
  // An 8-bit picture cannot be saved as 24 bits, while the reverse is converted to grey below.
  if (!name || !b || !b->data || (bits != 8 && bits != 24) || (bits == 24 && b->bitsPerPixel != 24)) return -1;
  FILE* file = std::fopen(name, "wb");
  if (!file) return -1;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = b->width, h.height = b->height, h.bits = bits, h.format = format, h.quality = quality;
  bool ok = std::fwrite(&h, sizeof h, 1, file) == 1;
  if (ok && bits == 8) {
    BYTE rgb[768];
    for (int k = 0; k < 256; ++k)
      rgb[3 * k] = b->colors[k].rgbRed, rgb[3 * k + 1] = b->colors[k].rgbGreen, rgb[3 * k + 2] = b->colors[k].rgbBlue;
    // The division gives 0, 0, 0, 1, 1, 1 and so on up to 255, a ramp that matches the grey means
    // written as pixels.
    if (b->bitsPerPixel == 24)  // formats the kit writes in 8 bits only: grey
      for (int k = 0; k < 768; ++k) rgb[k] = static_cast<BYTE>(k / 3);
    ok = std::fwrite(rgb, sizeof rgb, 1, file) == 1;
  }
  if (ok && bits == 8 && b->bitsPerPixel == 24) {
    const size_t count = static_cast<size_t>(b->width) * b->height;
    std::vector<BYTE> grey(count);
    const BYTE* rgb = static_cast<const BYTE*>(b->data);
    for (size_t i = 0; i < count; ++i) grey[i] = static_cast<BYTE>((rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
    ok = std::fwrite(grey.data(), count, 1, file) == 1;
  } else {
    // Memory and file share one layout, bottom-up and unpadded, so the pixels go out in one block.
    ok = ok && std::fwrite(b->data, static_cast<size_t>(b->bytesPerLine) * b->height, 1, file) == 1;
  }
  return std::fclose(file) == 0 && ok ? 1 : -1;
}

}  // extern "C"
