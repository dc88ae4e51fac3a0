/*
 * Builds a small bitmap of a picture file for display by picking source pixels without blending.
 * CreatePreview reads the whole file, brings it to 8 or 24 bits with PreviewDepth and samples it
 * into a bitmap section of fitting size. Failures and stops give null; only the catch-all handler
 * reports anything.
 */
#include <cstring>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/PreviewBitmap.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// As the import normalises, but top-down rows stay.
DibPtr PreviewDepth(DibPtr dib) {
  // Unlike the import's Normalize this answers null instead of throwing, so an unsupported file
  // just has no preview.
  if (!dib) return nullptr;
  const DWORD compression = DibHeader(dib.get())->biCompression;
  if (compression == 1 || compression == 2) dib = DecodeRleDib(dib.get());
  else if (compression != 0) return nullptr;
  if (!dib) return nullptr;
  switch (DibHeader(dib.get())->biBitCount) {
    case 1: return ConvertDib1To8(dib.get());
    case 4: return ConvertDib4To8(dib.get());
    case 32: return ConvertDib32To24(dib.get());
    case 8: case 24: return dib;
    default: return nullptr;
  }
}

}  // namespace

HBITMAP CBitmapFileFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  try {
    LONG fileWidth = 0, fileHeight = 0;
    int bits = 0;
    if (!GetBitmapInfo(fileName, &fileWidth, &fileHeight, &bits)) return nullptr;
    DibPtr dib;
    if (ReadBitmap(dib, fileName, nullptr, stopSource) != 1) return nullptr;
    dib = PreviewDepth(std::move(dib));
    if (!dib) return nullptr;
    const BITMAPINFOHEADER* h = DibHeader(dib.get());
    // The height is widened before its sign is dropped, because the most negative LONG has no
    // positive counterpart in 32 bits.
    const int64_t fw = h->biWidth, fh = h->biHeight < 0 ? -static_cast<int64_t>(h->biHeight) : h->biHeight;
    PreviewSize box;  // a picture without pixels previews as 1 x 1
    if (fw > 0 && fh > 0) box = FitPreviewBox(fw, fh, width, height);
    const int64_t pw = box.width, ph = box.height;
    const bool eight = h->biBitCount == 8;
    RGBQUAD colours[256];
    if (eight) {
      // The grey ramp goes in first so that entries beyond a short colour table still hold defined
      // colours.
      for (int k = 0; k < 256; ++k) colours[k] = RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
      std::memcpy(colours, GetDibColors(dib.get()), GetDibColorCount(dib.get()) * sizeof(RGBQUAD));
    }
    BYTE* target = nullptr;
    uint64_t previewStride = 0;
    HBITMAP bitmap = CreatePreviewSection(box, !eight, eight ? colours : nullptr, &target, &previewStride);
    if (!bitmap) return nullptr;
    uint64_t fileStride = 0;
    DibRowStride(fw, eight ? 8 : 24, fileStride);
    const int bytes = eight ? 1 : 3;
    const BYTE* source = GetDibBits(dib.get());
    const bool topDown = h->biHeight < 0;
    for (int64_t y = 0; y < ph; ++y) {
      // Takes the source row at the same relative height: with 1000 file rows and 100 preview
      // rows, y = 99 gives row 990. The 64-bit product cannot overflow for sizes of this kind.
      int64_t fy = y * fh / ph;
      if (fy >= fh) fy = fh - 1;
      // A bottom-up file holds row 990 of 1000 at stored row 9, a top-down one at 990. The preview
      // itself is filled bottom-up, whichever way the file runs.
      const BYTE* from = source + (topDown ? fy : fh - 1 - fy) * fileStride;
      BYTE* to = target + (ph - 1 - y) * previewStride;
      for (int64_t x = 0; x < pw; ++x) {
        int64_t fx = x * fw / pw;
        if (fx >= fw) fx = fw - 1;
        std::memcpy(to + x * bytes, from + fx * bytes, bytes);
      }
    }
    // From here the caller holds the bitmap; nothing in this function deletes it.
    return bitmap;
  } catch (CDarvoException* e) {
    // A preview that cannot be made is simply not shown.
    e->Delete();
    return nullptr;
  } catch (...) {
    ReportOutOfMemory();
    return nullptr;
  }
}
