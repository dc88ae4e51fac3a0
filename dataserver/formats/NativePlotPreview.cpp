#include "dataserver/formats/NativePlotPreview.h"

#include <new>
#include <vector>

#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/ValueAxis.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kMeanOfRegions = 7;

bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

RECT AtOrigin(const RECT& rect) {
  RECT r{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  if (r.right <= 0 || r.bottom <= 0) r = RECT{0, 0, 128, 128};
  return r;
}

}  // namespace

HBITMAP DrawPlotPreview(const RECT& rect, CImageDataStore& store) {
  if (store.GetImageKind() == kMeanOfRegions) return nullptr;
  const RECT r = AtOrigin(rect);
  const CImageGeometry g = store.GetGeometry();
  if (g.m_nSamples == 0 || g.m_nChannels == 0) return nullptr;
  CDiagram diagram;
  diagram.SetColors(RGB(0xD0, 0xD0, 0xD0), RGB(207, 207, 207), RGB(0, 0, 0));
  auto* x = new CValueAxis;
  diagram.SetXAxis(x);
  x->SetRange(0, g.m_nSamples - 1.0);
  auto* y = new CValueAxis;
  diagram.SetYAxis(y);
  y->SetRange(0, store.GetLargestDataType() == kImageType12Bit ? 4096 : 256);
  CChannelColorTable* colours = nullptr;
  store.GetChannelColorTable(&colours);
  std::vector<double> line(g.m_nSamples);
  std::vector<uint16_t> words(g.m_nSamples);
  std::vector<uint8_t> bytes(g.m_nSamples);
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int colour = colours ? colours->GetChannelColor(static_cast<int>(c)) : RGB(255, 255, 255);
    if (colours && colour == 0) continue;
    const bool eight = g.GetChannelDataType(static_cast<int>(c)) == kImageType8Bit;
    const int count = static_cast<int>(g.m_nSamples);
    const bool read = eight ? store.ReadLine(static_cast<int>(c), 0, 0, 0, count, kImageType8Bit, bytes.data())
                            : store.ReadLine(static_cast<int>(c), 0, 0, 0, count, kImageType16Bit, words.data());
    if (!read) continue;
    for (int i = 0; i < count; ++i) line[i] = eight ? bytes[i] : words[i];
    auto* series = new CDiagramSeries;
    diagram.AddYSeries(series);
    series->SetDoubleValues(line.data(), count);
    series->SetSimpleStyle(RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
  }
  if (colours) colours->DropUse();
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, r.right, r.bottom) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  const BOOL drawn = diagram.Draw(dc, r);
  SelectObject(dc, old);
  DeleteDC(dc);
  if (drawn) return bitmap;
  DeleteObject(bitmap);
  return nullptr;
}

HBITMAP DrawFilePlotPreview(const char* fileName, const RECT& rect, HANDLE cancelEvent, BOOL silent) {
  if (Signalled(cancelEvent)) return nullptr;
  CImageDataStore* store = new (std::nothrow) CImageDataStore;
  if (!store) return nullptr;
  CNativeImageReader reader;
  HBITMAP bitmap = nullptr;
  if (reader.ReadAttributes(store, fileName, 0, silent) && !Signalled(cancelEvent) &&
      reader.ReadImageData(fileName, store, nullptr, 0, silent) == 1 && !Signalled(cancelEvent)) {
    bitmap = DrawPlotPreview(rect, *store);
    if (bitmap && Signalled(cancelEvent)) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  store->Release();
  return bitmap;
}
