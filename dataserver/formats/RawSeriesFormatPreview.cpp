// The file dialog's preview of a raw image series: the opened file's image,
// nearest neighbour into the box, grey for one channel and red, green, blue
// for the first three channels of more.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/NativeFileSource.h"
#include "dataserver/formats/PreviewBitmap.h"
#include "dataserver/formats/RawSeriesFormat.h"
#include "platform/win/gdi/WinGdi.h"

HBITMAP CRawSeriesFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int boxWidth, int boxHeight) {
  if (!fileName || boxWidth < 1 || boxHeight < 1) return nullptr;
  Series s;
  if (!BuildFileList(fileName, s, nullptr)) return nullptr;
  if (s.channels <= 0 || s.timePoints <= 0 || s.planes <= 0 || s.width <= 0 || s.height <= 0) return nullptr;
  const int64_t w = s.width, h = s.height;
  const PreviewSize box = FitPreviewBox(w, h, boxWidth, boxHeight);
  const int64_t pw = box.width, ph = box.height;
  const bool grey = s.channels == 1;
  const int shown = std::min(s.channels, 3);
  int time = 0, plane = 0;
  s.FindOpenedImage(fileName, time, plane);

  // Every file shown must open with a header, or there is no preview.
  std::vector<CNativeFileSource> files(static_cast<size_t>(shown));
  std::vector<int> bits(static_cast<size_t>(shown));
  for (int c = 0; c < shown; ++c) {
    uint8_t header[6];
    if (!files[c].Open(s.files[s.Entry(time, plane, c)].c_str()) || !files[c].Read(0, header, sizeof header))
      return nullptr;
    bits[c] = header[1];
  }

  BYTE* dib = nullptr;
  uint64_t stride = 0;
  HBITMAP bitmap = CreatePreviewSection(box, !grey, nullptr, &dib, &stride);
  if (!bitmap) return nullptr;
  std::memset(dib, 0, static_cast<size_t>(stride * static_cast<uint64_t>(ph)));

  std::vector<int64_t> columns(static_cast<size_t>(pw));
  for (int64_t x = 0; x < pw; ++x) columns[x] = std::min(x * w / pw, w - 1);
  std::vector<uint8_t> row;
  for (int c = 0; c < shown; ++c) {
    const int bytes = (bits[c] + 7) / 8;
    if (bytes != 1 && bytes != 2) continue;  // no samples to show: the channel stays black
    for (int64_t y = 0; y < ph; ++y) {
      const int64_t source = std::min(y * h / ph, h - 1);
      // A file that ends early leaves the rest of its channel black.
      if (!files[c].ReadBlock(6 + static_cast<uint64_t>(source) * w * bytes, static_cast<size_t>(w * bytes), row)) break;
      BYTE* to = dib + static_cast<uint64_t>(ph - 1 - y) * stride;
      for (int64_t x = 0; x < pw; ++x) {
        const int64_t at = columns[x];
        const BYTE v = bytes == 1 ? row[at] : static_cast<BYTE>(GetLe<uint16_t>(row.data() + 2 * at) >> (bits[c] - 8));
        if (grey)
          to[x] = v;
        else
          to[3 * x + 2 - c] = v;
      }
      if (stopSource && stopSource->WaitForStopRequest(0)) {
        DeleteObject(bitmap);
        return nullptr;
      }
    }
  }
  return bitmap;
}
