// Bitmaps, DIB sections and the block transfers between device contexts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/base/LastError.h"
#include "platform/win/gdi/BlockTransfer.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

bool SupportedDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

size_t ColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  const size_t full = size_t{1} << h.biBitCount;
  return h.biClrUsed ? std::min<size_t>(h.biClrUsed, full) : full;  // never past a full table
}

// A view of DIB memory as a surface (the caller keeps the memory alive).
std::optional<PixelSurface> DibView(const BITMAPINFO* info, const void* bits) {
  if (!info || !bits) return std::nullopt;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || !SupportedDepth(h.biBitCount) ||
      (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
    return std::nullopt;
  PixelSurface view(h.biWidth, std::abs(h.biHeight), h.biBitCount, h.biHeight < 0,
                    static_cast<BYTE*>(const_cast<void*>(bits)));
  if (h.biBitCount <= 8) view.Colors().assign(info->bmiColors, info->bmiColors + ColorCount(h));
  return view;
}

void RecordBits(DeviceContext& dc, int x, int y, int w, int h, const BlitSource* source, DWORD rop) {
  if (!dc.recorder) return;
  std::string pixels;
  int sw = 0, sh = 0;
  if (source && RopUsesSource(rop)) {
    // The source travels as 32-bit colours, top-down.
    sw = std::abs(source->width), sh = std::abs(source->height);
    int sx = source->width < 0 ? source->x + source->width + 1 : source->x;
    int sy = source->height < 0 ? source->y + source->height + 1 : source->y;
    pixels.resize(static_cast<size_t>(sw) * sh * 4);
    for (int row = 0; row < sh; ++row)
      for (int col = 0; col < sw; ++col) {
        COLORREF c = source->surface->Contains(sx + col, sy + row)
                         ? source->surface->ColorOf(source->surface->Get(sx + col, sy + row))
                         : source->bkColor;
        std::memcpy(&pixels[(static_cast<size_t>(row) * sw + col) * 4], &c, 4);
      }
    if (source->width < 0) sw = -sw;
    if (source->height < 0) sh = -sh;
  }
  dc.recorder->Add(MetaOp::Bits, {x, y, w, h, int32_t(rop), sw, sh}, std::move(pixels));
}

BOOL Transfer(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int sw, int sh, DWORD rop) {
  auto dest = FindDc(hdcDest);
  if (!dest) return FALSE;
  std::shared_ptr<DeviceContext> src;
  BlitSource source;
  if (RopUsesSource(rop)) {
    src = FindDc(hdcSrc);
    if (!src || !src->surface) return FALSE;
    POINT o = src->ToDevice(xs, ys);
    source = BlitSource{src->surface.get(), o.x, o.y, sw, sh, src->state.bkColor};
  }
  RecordBits(*dest, x, y, w, h, src ? &source : nullptr, rop);
  POINT d = dest->ToDevice(x, y);
  if (dest->Scaled()) {
    // A scaled destination stretches the block to its device size.
    POINT e = dest->ToDevice(x + w, y + h);
    w = e.x - d.x, h = e.y - d.y;
  }
  Blit(*dest, d.x, d.y, w, h, src ? &source : nullptr, rop);
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  return Transfer(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

namespace {

HBITMAP InsertBitmap(std::shared_ptr<PixelSurface> surface, bool dib, const BITMAPINFOHEADER* header) {
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->surface = std::move(surface);
  bitmap->dibSection = dib;
  if (header) bitmap->header = *header;
  return static_cast<HBITMAP>(InsertObject(bitmap));
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || !SupportedDepth(static_cast<int>(bpp))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto surface = std::make_shared<PixelSurface>(width, height, static_cast<int>(bpp), true);
  if (bits) {
    // Rows of device bitmaps are padded to 2 bytes.
    size_t in = ((static_cast<size_t>(width) * bpp + 15) / 16) * 2;
    size_t used = (static_cast<size_t>(width) * bpp + 7) / 8;
    for (int row = 0; row < height; ++row)
      std::memcpy(surface->Row(row), static_cast<const BYTE*>(bits) + row * in, used);
  }
  return InsertBitmap(surface, false, nullptr);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = FindDc(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  // Compatible with a memory DC means compatible with its selected bitmap
  // (monochrome for a new one).
  int bpp = dc->kind == DcKind::Memory && dc->surface ? dc->surface->BitsPerPixel() : 32;
  auto surface = std::make_shared<PixelSurface>(std::max(1, width), std::max(1, height), bpp, true);
  if (dc->kind == DcKind::Memory && dc->surface) surface->Colors() = dc->surface->Colors();
  return InsertBitmap(surface, false, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || !SupportedDepth(h.biBitCount) ||
      (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto surface = std::make_shared<PixelSurface>(h.biWidth, std::abs(h.biHeight), h.biBitCount, h.biHeight < 0);
  if (h.biBitCount <= 8) surface->Colors().assign(info->bmiColors, info->bmiColors + ColorCount(h));
  BITMAPINFOHEADER header = h;
  header.biSizeImage = static_cast<DWORD>(surface->ByteSize());
  if (bits) *bits = surface->Bits();
  return InsertBitmap(surface, true, &header);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
  if (bitmap && (init & CBM_INIT) && bits && info) SetDIBits(hdc, bitmap, 0, std::abs(header->biHeight), bits, info, usage);
  return bitmap;
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  auto bitmap = Find<BitmapObject>(handle);
  if (!bitmap || !info) return 0;
  const PixelSurface& s = *bitmap->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    // Asked for the format only.
    h.biWidth = s.Width();
    h.biHeight = s.Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.BitsPerPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(s.ByteSize());
    return 1;
  }
  if (!SupportedDepth(h.biBitCount) || h.biWidth != s.Width()) return 0;
  bool topDown = h.biHeight < 0;
  h.biSizeImage = static_cast<DWORD>(PixelSurface::StrideFor(s.Width(), h.biBitCount)) * s.Height();
  if (h.biBitCount <= 8) {
    // Palette output keeps the bitmap's own table when it has one.
    std::vector<RGBQUAD> colors = s.BitsPerPixel() == h.biBitCount ? s.Colors() : PixelSurface(1, 1, h.biBitCount, true).Colors();
    std::copy(colors.begin(), colors.end(), info->bmiColors);
    h.biClrUsed = 0;
  }
  if (!bits) return static_cast<int>(s.Height());
  // `start` counts rows from the bottom of the picture; the buffer holds
  // only the rows asked for.
  UINT height = static_cast<UINT>(s.Height());
  UINT available = start < height ? std::min(lines, height - start) : 0;
  if (!available) return 0;
  PixelSurface out(s.Width(), static_cast<int>(available), h.biBitCount, topDown, static_cast<BYTE*>(bits));
  if (h.biBitCount <= 8) out.Colors().assign(info->bmiColors, info->bmiColors + (1u << h.biBitCount));
  bool same = out.BitsPerPixel() == s.BitsPerPixel();
  for (UINT i = 0; i < available; ++i) {
    int y = static_cast<int>(height - 1 - (start + i));
    int outY = static_cast<int>(available - 1 - i);
    for (int x = 0; x < s.Width(); ++x) {
      uint32_t v = s.Get(x, y);
      out.Set(x, outY, same ? v : out.ValueOf(s.ColorOf(v)));
    }
  }
  return static_cast<int>(available);
}

int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  auto bitmap = Find<BitmapObject>(handle);
  auto view = DibView(info, bits);
  if (!bitmap || !view) return 0;
  PixelSurface& s = *bitmap->surface;
  auto dc = FindDc(hdc);
  int copied = 0;
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(s.Height()) && i < static_cast<UINT>(view->Height()); ++i) {
    int y = s.Height() - 1 - static_cast<int>(start + i);
    int inY = view->Height() - 1 - static_cast<int>(i);
    for (int x = 0; x < std::min(s.Width(), view->Width()); ++x) s.Set(x, y, s.ValueOf(view->ColorOf(view->Get(x, inY))));
    ++copied;
  }
  return copied;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  auto dc = FindDc(hdc);
  auto view = DibView(info, bits);
  if (!dc || !view) return 0;
  // For bottom-up DIBs the source origin is the picture's bottom left.
  int top = view->TopDown() ? ySrc : view->Height() - ySrc - std::abs(srcHeight);
  if (!view->TopDown() && srcHeight < 0) top = view->Height() - ySrc;
  BlitSource source{&*view, xSrc, top, srcWidth, srcHeight, RGB(255, 255, 255)};
  RecordBits(*dc, x, y, width, height, &source, rop);
  POINT d = dc->ToDevice(x, y);
  if (dc->Scaled()) {
    POINT e = dc->ToDevice(x + width, y + height);
    width = e.x - d.x, height = e.y - d.y;
  }
  Blit(*dc, d.x, d.y, width, height, &source, rop);
  return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto view = DibView(info, bits);
  if (!view) return 0;
  // The bits hold `scanLines` rows starting at `startScan` of the whole
  // picture; only a whole picture (startScan 0) is supported.
  if (startScan != 0 || scanLines < static_cast<UINT>(view->Height())) return 0;
  int done = StretchDIBits(hdc, x, y, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                           static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY);
  return done ? static_cast<int>(scanLines) : 0;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  auto dc = FindDc(hdc);
  auto bitmap = dc ? Find<BitmapObject>(dc->state.bitmap) : nullptr;
  if (!bitmap || !colors) return 0;
  std::vector<RGBQUAD>& table = bitmap->surface->Colors();
  UINT n = 0;
  for (; n < count && start + n < table.size(); ++n) table[start + n] = colors[n];
  return n;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  auto dc = FindDc(hdc);
  auto bitmap = dc ? Find<BitmapObject>(dc->state.bitmap) : nullptr;
  if (!bitmap || !colors) return 0;
  const std::vector<RGBQUAD>& table = bitmap->surface->Colors();
  UINT n = 0;
  for (; n < count && start + n < table.size(); ++n) colors[n] = table[start + n];
  return n;
}

LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits) {
  auto bitmap = Find<BitmapObject>(handle);
  if (!bitmap || !bits) return 0;
  const PixelSurface& s = *bitmap->surface;
  // Device bitmap rows are padded to 2 bytes, top row first.
  LONG row = static_cast<LONG>(((s.Width() * s.BitsPerPixel() + 15) / 16) * 2);
  LONG used = static_cast<LONG>((s.Width() * s.BitsPerPixel() + 7) / 8);
  LONG copied = 0;
  for (int y = 0; y < s.Height() && copied + row <= size; ++y) {
    std::memset(static_cast<BYTE*>(bits) + copied, 0, static_cast<size_t>(row));
    std::memcpy(static_cast<BYTE*>(bits) + copied, s.Row(y), static_cast<size_t>(used));
    copied += row;
  }
  return copied;
}

BOOL GdiFlush() { return TRUE; }
