// Diagrams of recordings in memory whose data is better seen as curves.
#include "dataserver/document/PlotPreview.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The image kind that selects the region diagram; images of other kinds get the line diagram.
constexpr int kMeanOfRegions = 7;

// Keeps only the size of the rectangle: {10, 20, 110, 70} becomes {0, 0, 100, 50}. An empty or
// inverted one, such as {10, 20, 10, 70}, becomes 128 x 128, so the bitmap always has a positive
// size.
RECT AtOrigin(const RECT& rect) {
  RECT r{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  if (r.right <= 0 || r.bottom <= 0) r = RECT{0, 0, 128, 128};
  return r;
}

// Whether the recording uses regions and leaves region z out of those enabled.
bool RegionLeftOut(CImageDataStore& store, int z) {
  COleRecording* recording = nullptr;
  if (!store.GetRecording(&recording) || !recording) return false;
  bool out = false;
  if (recording->GetUseROIs()) {
    CVectorOverlay* overlay = recording->GetRoiOverlay();
    // An overlay with no enabled element leaves nothing out, so all regions are drawn then, not
    // none.
    out = overlay && overlay->GetEnabledElementCount() > 0 && !overlay->IsElementEnabled(z);
  }
  // GetRecording hands over a reference that must be given back on each path after it succeeds.
  recording->Release();
  return out;
}

// Without a colour table each channel is white. A 0 from the table marks a channel as not drawn,
// which the callers test themselves.
int DrawnColour(CChannelColorTable* colours, int channel) {
  return colours ? colours->GetChannelColor(channel) : RGB(255, 255, 255);
}

// A curve; with `xs` its points lie at those x values, else at the indices.
void AddCurve(CDiagram& diagram, const double* values, int count, int colour, const double* xs = nullptr) {
  // The diagram owns a series once it has accepted it; a refused one still belongs to this
  // function and is deleted. The callers overwrite or free their buffers before the diagram is
  // drawn, so a series must not depend on them after this call.
  auto* positions = new CDiagramSeries;
  if (xs)
    positions->SetDoubleValues(xs, count, TRUE);
  else
    positions->SetComputed(0, 1, count);
  positions->SetVisible(TRUE);
  if (!diagram.AddXSeries(positions, TRUE)) delete positions;
  auto* series = new CDiagramSeries;
  series->SetDoubleValues(values, count, TRUE);
  // Each component is halved to darken the curve: (255, 128, 0) is drawn as (127, 64, 0), and the
  // white used without a table as mid grey.
  series->SetSimpleStyle(RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
  series->SetVisible(TRUE);
  if (!diagram.AddYSeries(series, TRUE)) delete series;
}

// Line 0 of plane 0 at time 0 of every drawn channel over the samples.
bool BuildLineDiagram(CDiagram& diagram, CImageDataStore& store, CChannelColorTable* colours) {
  const CImageGeometry g = store.GetGeometry();
  if (g.m_nSamples == 0) return false;
  auto* x = new CValueAxis;
  diagram.SetXAxis(x);
  // The range ends at the last index, matching the computed positions: 512 samples span 0 to 511.
  x->SetRange(0, g.m_nSamples - 1.0);
  auto* y = new CValueAxis;
  diagram.SetYAxis(y);
  y->SetRange(0, store.GetLargestDataType() == kImageType12Bit ? 4096 : 256);
  std::vector<double> line(g.m_nSamples);
  std::vector<uint16_t> words(g.m_nSamples);
  std::vector<uint8_t> bytes(g.m_nSamples);
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int colour = DrawnColour(colours, static_cast<int>(c));
    if (colours && colour == 0) continue;
    const bool eight = g.GetChannelDataType(static_cast<int>(c)) == kImageType8Bit;
    const int count = static_cast<int>(g.m_nSamples);
    // Channels that are not 8-bit are read as 16-bit words; both buffers hold a full line, so
    // either read fits.
    const bool read = eight ? store.ReadLine(static_cast<int>(c), 0, 0, 0, count, kImageType8Bit, bytes.data())
                            : store.ReadLine(static_cast<int>(c), 0, 0, 0, count, kImageType16Bit, words.data());
    // An unreadable channel loses only its curve; the function still succeeds, even if no curve is
    // left.
    if (!read) continue;
    for (int i = 0; i < count; ++i) line[i] = eight ? bytes[i] : words[i];
    AddCurve(diagram, line.data(), count, colour);
  }
  return true;
}

// One curve over the time stamps per drawn channel and region: region z's
// means lie along the region table from (z, 0) to (z, T).
bool BuildRegionDiagram(CDiagram& diagram, CImageDataStore& store, CChannelColorTable* colours) {
  const CImageGeometry g = store.GetGeometry();
  // The region number serves as the x coordinate of the profile and must therefore be below the
  // sample count as well as the plane count: 5 planes with 3 samples give 3 regions.
  const int regions = static_cast<int>(g.m_nPlanes < g.m_nSamples ? g.m_nPlanes : g.m_nSamples);
  const int times = static_cast<int>(g.m_nTimePoints);
  if (times == 0 || regions == 0) return false;
  std::unique_ptr<double[]> stamps(store.CreateTimeStampArray());
  if (!stamps) return false;
  auto* x = new CTimeAxis;
  diagram.SetXAxis(x);
  // A single time point, or a last stamp not above the first, would give an empty range, so the
  // axis is then one unit wide: a lone stamp of 2.0 gives 2.0 to 3.0.
  x->SetRange(stamps[0], times > 1 && stamps[times - 1] > stamps[0] ? stamps[times - 1] : stamps[0] + 1.0);
  // The value axis is shared by all curves, so the drawn channels are scanned beforehand; one with
  // two bytes per sample is enough to raise the top from 256 to 4096.
  bool twoBytes = false;
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int colour = DrawnColour(colours, static_cast<int>(c));
    if (!(colours && colour == 0)) twoBytes = twoBytes || g.GetChannelBytesPerSample(static_cast<int>(c)) == 2;
  }
  auto* y = new CValueAxis;
  diagram.SetYAxis(y);
  y->SetRange(0, twoBytes ? 4096 : 256);
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int colour = DrawnColour(colours, static_cast<int>(c));
    if (colours && colour == 0) continue;
    const bool floats = g.GetChannelDataType(static_cast<int>(c)) == kImageTypeFloat;
    for (int z = 0; z < regions; ++z) {
      if (RegionLeftOut(store, z)) continue;
      const double from[4] = {static_cast<double>(z), 0, 0, 0}, to[4] = {static_cast<double>(z), 0, 0, double(times)};
      double* values = nullptr;
      int count = 0;
      const int read = floats ? GetLineProfileFloat(&values, &count, nullptr, &store, static_cast<int>(c), from, to, TRUE)
                              : GetLineProfileInterpolated(&values, &count, nullptr, &store, static_cast<int>(c), from,
                                                           to, TRUE);
      // The profile runs to T, one past the last time index, and may return more points than there
      // are stamps. With 10 times and 11 values only 10 are used, which keeps AddCurve from
      // reading past the stamp array.
      if (read == 1 && values) AddCurve(diagram, values, count < times ? count : times, colour, stamps.get());
      // Runs after failed reads too; freeing a null pointer does nothing.
      std::free(values);
    }
  }
  return true;
}

}  // namespace

// The caller owns the returned bitmap and must release it with DeleteObject. Null means there were
// no samples or channels, no diagram could be built, or a GDI or drawing step failed.
HBITMAP DrawPlotPreview(const RECT& rect, CImageDataStore& store) {
  const RECT r = AtOrigin(rect);
  const CImageGeometry g = store.GetGeometry();
  if (g.m_nSamples == 0 || g.m_nChannels == 0) return nullptr;
  CDiagram diagram;
  diagram.SetBackground(TRUE, RGB(0xD0, 0xD0, 0xD0));
  diagram.SetGrid(TRUE, RGB(207, 207, 207), 1, PS_SOLID);
  diagram.SetForegroundColor(RGB(0, 0, 0));
  CChannelColorTable* colours = nullptr;
  store.GetChannelColorTable(&colours);
  const bool built = store.GetImageKind() == kMeanOfRegions ? BuildRegionDiagram(diagram, store, colours)
                                                            : BuildLineDiagram(diagram, store, colours);
  // The colours are needed only while the curves are built, so the table's use is dropped before
  // the early return below.
  if (colours) colours->DropUse();
  if (!built) return nullptr;
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the new memory DC, whose initial
  // bitmap is monochrome and would yield a monochrome preview.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, r.right, r.bottom) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT area = r;
  const BOOL drawn = diagram.Draw(dc, &area, TRUE);
  // The bitmap must be out of the DC before it is handed on or deleted, since DeleteObject fails
  // on a bitmap that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  if (drawn) return bitmap;
  DeleteObject(bitmap);
  return nullptr;
}

// The kind is tested here because DrawPlotPreview would otherwise draw a line diagram for an image
// of another kind.
HBITMAP MakeMeanOfRoiThumbnail(int left, int top, int right, int bottom, CImageDataStore* store) {
  if (!store || store->GetImageKind() != kMeanOfRegions) return nullptr;
  return DrawPlotPreview(RECT{left, top, right, bottom}, *store);
}
