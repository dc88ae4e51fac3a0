// The display engine's section renderers against memcpy of the same output
// size: RenderSectionColor mixing four 8-bit channels of a 2048 x 2048
// section into a 32-bit target, and its 12-bit, 24-bit, half-size,
// mirrored, plain-kernel and swapped forms, also with the engine's own
// tables of channel colours; the stretch renderers on an XZ
// section at aspect 5.0 and 0.3. Prints each run's throughput as a ratio
// of memcpy's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <atomic>
#include <thread>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ObliqueCutRenderer.h"
#include "dataserver/display/engine/ScatterDiagram.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"

namespace {

// Section edge in samples. It is a multiple of 8 and of 2, so the halved width is exact, and at 3
// bytes per pixel a row is 6144 bytes, still a multiple of 4.
constexpr int kSize = 2048;
constexpr int kChannels = 4;

// One store per data type and storage, filled once.
struct Store {
  // Set first by StoreOf and LargeSection, and tested by both as the mark that the section has
  // already been filled.
  CImageDataStore* store = nullptr;
  // Taken from LockData together with the geometry. The renderers read the samples through this
  // pair and not through the store.
  ImageWord* root = nullptr;
  const CImageGeometry* geometry = nullptr;
};

// Returns the cached store for this combination, filling it on first use. The reference stays good
// while other entries are added, because std::map never moves its elements. A new parameter that
// changes the contents must also go into the key, or two different sections would share one entry.
Store& StoreOf(int type, int mode, int planes = 1, int lines = kSize) {
  static std::map<std::vector<int>, Store> stores;
  Store& s = stores[{type, mode, planes, lines}];
  if (s.store) return s;
  s.store = new CImageDataStore;
  std::vector<int> types(kChannels, type);
  s.store->Allocate(kChannels, 1, planes, lines, kSize, types.data(), mode, nullptr);
  // A fixed seed gives the same samples in each process, so runs can be compared with each other.
  std::mt19937 rng(1);
  std::vector<WORD> line(kSize);
  std::vector<BYTE> bytes(kSize);
  for (int c = 0; c < kChannels; ++c)
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < lines; ++y) {
        // The mask keeps samples inside the range of their type: 0 to 4095 for 12-bit, 0 to 255
        // otherwise. The colour tables are indexed by these values.
        for (int x = 0; x < kSize; ++x) line[x] = static_cast<WORD>(rng() & (type == kImageType12Bit ? 0xFFF : 0xFF));
        // WriteLine is told the layout of the buffer it gets, so 8-bit data is first narrowed from
        // words to bytes.
        if (type == kImageType8Bit) {
          for (int x = 0; x < kSize; ++x) bytes[x] = static_cast<BYTE>(line[x]);
          s.store->WriteLine(c, 0, z, y, kSize, kImageType8Bit, bytes.data());
        } else {
          s.store->WriteLine(c, 0, z, y, kSize, kImageType12Bit, line.data());
        }
      }
  // Callers go on using root and geometry after the unlock below, so a cached store must not be
  // released or reallocated while benchmarks can still run.
  s.root = s.store->LockData(&s.geometry);
  s.store->UnlockData();
  return s;
}

// One DWORD per sample value, built on the first request for a channel. It has 4096 entries so
// that one table serves both sample widths; 12-bit values repeat the ramp every 256 steps.
const DWORD* ColorTable(int channel) {
  static std::vector<DWORD> tables[kChannels];
  if (tables[channel].empty()) {
    tables[channel].resize(4096);
    // Channels 0, 1 and 2 get a byte each and channel 3 shares the lowest with channel 0. The peak
    // of 0x40 leaves room there: 0x40 + 0x40 = 0x80.
    const DWORD color = (0x40u << (8 * (channel % 3)));
    // The division also leaves bits below the channel's own byte. For channel 1, value 128 gives
    // 128 * 0x4000 / 255 = 0x2020 and value 255 gives 0x4000. The product fits in 32 bits, at most
    // 255 * 0x400000.
    for (int i = 0; i < 4096; ++i) tables[channel][i] = ((i & 0xFF) * color / 0xFF) & 0x00FFFFFF;
  }
  return tables[channel].data();
}

// The table form used for the stretch and oblique renderers: four words per sample value instead
// of one packed DWORD.
const WORD* MixTable(int channel) {
  static std::vector<WORD> tables[kChannels];
  if (tables[channel].empty()) {
    tables[channel].assign(4096 * 4, 0);
    // Only one of the four words is set. For channel 1, value 200 puts 800 at index 4 * 200 + 1 =
    // 801. Channels 0 and 3 use the same word, and their peaks add up to 2040, well within a WORD.
    for (int i = 0; i < 4096; ++i) tables[channel][4 * i + channel % 3] = static_cast<WORD>((i & 0xFF) * 4);
  }
  return tables[channel].data();
}

// The tables a paint builds for channel colours without a lookup table, as
// the live display shows them; copied out, so that no scratch slot stays busy.
const void* const* RampTables(int type) {
  // The first index is the sample width (0 for bytes, 1 for words), the second the channel. The
  // vectors are not changed after they are filled, so the pointers into them remain valid.
  static std::vector<DWORD> tables[2][kChannels];
  static const void* pointers[2][kChannels];
  const bool words = type == kImageType12Bit;
  // The first channel's pointer marks the whole set as built, since the loop below fills all four
  // channels in one go.
  if (!pointers[words][0]) {
    const COLORREF colors[kChannels] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    for (int c = 0; c < kChannels; ++c) {
      DWORD* t = words ? BuildByteColorTable12(colors[c], nullptr, 0) : BuildByteColorTable8(colors[c], nullptr, 0);
      // The length must match what the chosen builder makes: 4096 entries for 12-bit samples, 256
      // for 8-bit. The copy has to come before the buffer is given back.
      tables[words][c].assign(t, t + (words ? 4096 : 256));
      ScratchFree(t);
      pointers[words][c] = tables[words][c].data();
    }
  }
  return pointers[words];
}

// Args: data type, bytes per pixel, half size, mirrored, accelerated, swapped.
void RenderSection(benchmark::State& state, const void* const* tables) {
  const int type = static_cast<int>(state.range(0)), bpp = static_cast<int>(state.range(1));
  const int half = static_cast<int>(state.range(2)), mirrored = static_cast<int>(state.range(3));
  // The argument is inverted: simd 1 passes 0 and simd 0 passes 1, which forces the plain kernels.
  // The setting outlives this function, so the old value is kept and put back after the loop.
  const int previous = ForcePlainKernels(state.range(4) ? 0 : 1);
  Store& s = StoreOf(type, state.range(5) ? kStorageSwap : kStorageMemory);
  const int w = half ? kSize / 2 : kSize;
  // Sized by the output, not by the section: at half size and 4 bytes per pixel it is 1024 * 1024
  // * 4 = 4 MiB instead of 16 MiB. The vector's zero fill touches the pages before timing starts.
  std::vector<BYTE> target(static_cast<size_t>(w) * w * bpp);
  const int channels[kChannels] = {0, 1, 2, 3}, types[kChannels] = {type, type, type, type};
  SectionRenderArgs a;
  a.bits = target.data();
  a.width = a.height = w;
  a.stride = w * bpp;
  a.bytesPerPixel = bpp;
  a.halfSize = half;
  a.geometry = s.geometry;
  a.root = s.root;
  a.slotTypes = types;
  // Slot n shows channel n here, so types, channels and tables all line up by the same index. The
  // arrays are locals and must outlive the loop.
  a.slotChannels = channels;
  a.slotCount = kChannels;
  a.slotTables = tables;
  a.reverseX = mirrored;
  a.reverseY = 1;
  for (auto _ : state) {
    if (!RenderSectionColor(a)) state.SkipWithError("render failed");
    // A compiler barrier, so that writes to memory are treated as observed after each pass.
    benchmark::ClobberMemory();
  }
  ForcePlainKernels(previous);
  // Counts output bytes, the same measure BM_Memcpy uses. That is what lets the reporter divide
  // one rate by the other.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * target.size()));
}

// With tables of arbitrary entries.
void BM_RenderSectionColor(benchmark::State& state) {
  const void* tables[kChannels] = {ColorTable(0), ColorTable(1), ColorTable(2), ColorTable(3)};
  RenderSection(state, tables);
}

// With the engine's own tables of the channel colours.
void BM_RenderSectionColorRamps(benchmark::State& state) {
  // The table set follows the sample type, because 8-bit tables end at 256 entries and a 12-bit
  // sample would index past them.
  RenderSection(state, RampTables(static_cast<int>(state.range(0))));
}

// The yardstick for the closing table: 2048 * 2048 * 4 bytes per pass. RatioReporter finds it by
// name, so renaming this function would make that table disappear.
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(kSize) * kSize * 4;
  std::vector<BYTE> source(bytes, 0x5A), target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// An XZ section of 2048 samples x 64 planes, stretched vertically by the aspect.
void BM_StretchXZ(benchmark::State& state) {
  // Benchmark arguments are integers, so the aspect arrives times ten: 50 means 5.0 and 3 means
  // 0.3.
  const double aspect = static_cast<double>(state.range(0)) / 10.0;
  // Sixteen lines are enough, since an XZ section reads a single line from each plane.
  Store& s = StoreOf(kImageType8Bit, kStorageMemory, 64, 16);
  const int H = GetStretchedHeight(*s.geometry, aspect, 1, nullptr);
  const int W = GetStretchedWidth(*s.geometry, aspect, 1, nullptr);
  const bool vertical = state.range(1) == 0;
  // Only one direction is stretched per form. The vertical form keeps the 2048 samples and takes
  // its height from the engine; the horizontal forms keep the 64 planes and take their width from
  // it.
  const int width = vertical ? kSize : W, height = vertical ? H : 64;
  std::vector<BYTE> target(static_cast<size_t>(width) * height * 4);
  const int channels[kChannels] = {0, 1, 2, 3}, types[kChannels] = {1, 1, 1, 1};
  const void* tables[kChannels] = {MixTable(0), MixTable(1), MixTable(2), MixTable(3)};
  StretchRenderArgs a;
  a.dstBits = target.data();
  a.dstWidth = width;
  a.dstHeight = height;
  a.dstStride = width * 4;
  a.dstBytesPerPixel = 4;
  a.axisPair = 1;
  a.stretch = aspect;
  a.geometry = s.geometry;
  a.lineTable = s.root;
  a.slotTypes = types;
  a.slotChannels = channels;
  a.slotCount = kChannels;
  a.slotTables = tables;
  a.reverseY = 1;
  a.reverseZ = 1;
  // Form 0 stretches vertically, 1 horizontally by columns, and any other value uses the remaining
  // horizontal renderer. All three take the same arguments, so one loop serves them.
  auto render = vertical ? RenderVStretchColourMix : state.range(1) == 1 ? RenderHStretchColourMixByColumns
                                                                         : RenderHStretchColourMix;
  for (auto _ : state) {
    if (!render(a)) state.SkipWithError("render failed");
    benchmark::ClobberMemory();
  }
  // The output size varies with aspect and form, so the rate is taken from the real target and not
  // from a fixed frame.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * target.size()));
}

// A full redraw of a 512 x 512 four-channel live frame by the image painter
// through the engine into a 32-bit bitmap, while a second thread writes
// lines into the store as a scan would.
void BM_PaintLiveFrame(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  constexpr int kFrame = 512;
  // The comma expression installs the engine before fetching it, and the static makes this happen
  // once however often the benchmark is entered.
  static IDisplayRenderingEngine* installed = (InstallDisplayEngine(), GetDisplayRenderingEngine());
  (void)installed;
  auto* store = new CImageDataStore;
  const int types[kChannels] = {type, type, type, type};
  store->Allocate(kChannels, 1, 1, kFrame, kFrame, types, kStorageMemory, nullptr);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  const COLORREF colors[kChannels] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
  for (int c = 0; c < kChannels; ++c) display.Parameters().SetChannelColor(c, colors[c]);
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so row 0 is the first row in memory.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kFrame, -kFrame, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Declared before the thread that reads it, and atomic because the benchmark thread sets it
  // while the scanner is looping.
  std::atomic<bool> stop{false};
  std::thread scanner([&] {
    std::vector<WORD> line(kFrame, 0x123);
    // Rows go round the channels: row 5 is written to channel 1. As 512 is a multiple of 4, a row
    // keeps its channel on every sweep. The buffer holds 512 words, enough for either sample
    // width.
    for (int y = 0; !stop; y = (y + 1) % kFrame) store->WriteLine(y % kChannels, 0, 0, y, kFrame, type, line.data());
  });
  const ImagePaintRequest request{store, dc, nullptr, RECT{0, 0, kFrame, kFrame}, RECT{0, 0, kFrame, kFrame}, TRUE};
  // Range 1: the whole painter, or the engine's paint alone into the painter's bitmap.
  CDisplayBitmap target;
  BOOL recreated = FALSE;
  // Prepared once outside the loop, so the engine-only form does not time the creation of its
  // bitmap.
  target.PrepareExact(nullptr, 0, 0, kFrame, kFrame, kFrame, kFrame, &recreated);
  for (auto _ : state) {
    if (state.range(1)) {
      if (!PaintImage(&target, nullptr, nullptr, store, &display.Parameters(), 1.0, TRUE))
        state.SkipWithError("paint failed");
    } else {
      // Without this, later passes could reuse what the first one drew and would no longer time a
      // full redraw.
      display.InvalidateAllBitmaps(&display);
      if (!display.Paint(request)) state.SkipWithError("paint failed");
    }
  }
  // The scanner writes into the store and reads the flag by reference, so it has to be stopped and
  // joined before the store is released.
  stop = true;
  scanner.join();
  // A GDI bitmap should not be deleted while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  store->Release();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrame * kFrame * 4);
}

// The oblique cut of a 512 x 512 x 100 stack into a 512 x 512 bitmap, one
// 8-bit channel, plane-linear (0) or trilinear (1).
void BM_ObliqueCut(benchmark::State& state) {
  static CImageDataStore* store = nullptr;
  static ImageWord* root = nullptr;
  static const CImageGeometry* geometry = nullptr;
  // The stack is filled once and kept, so the trilinear run cuts the same data as the plane-linear
  // run without paying for the setup again.
  if (!store) {
    store = new CImageDataStore;
    const int types[1] = {kImageType8Bit};
    store->Allocate(1, 1, 100, 512, 512, types, kStorageMemory, nullptr);
    std::vector<BYTE> line(512);
    for (int z = 0; z < 100; ++z)
      for (int y = 0; y < 512; ++y) {
        // The sum wraps at 256: x = 200, y = 100, z = 10 gives 310, stored as 54. The pattern
        // changes along all three axes, so neighbouring samples differ in each direction.
        for (int x = 0; x < 512; ++x) line[x] = static_cast<BYTE>(x + y + z);
        store->WriteLine(0, 0, z, y, 512, kImageType8Bit, line.data());
      }
    root = store->LockData(&geometry);
    store->UnlockData();
  }
  std::vector<BYTE> target(512 * 512 * 4);
  const WORD* table = MixTable(0);
  const void* tables[1] = {table};
  const int channel = 0, type = kImageType8Bit;
  ObliqueCutArgs a;
  a.bits = target.data();
  a.width = a.height = 512;
  a.stride = 512 * 4;
  a.geometry = geometry;
  a.root = root;
  a.tables = tables;
  a.types = &type, a.channels = &channel, a.count = 1;
  a.angleX = 20, a.angleZ = 30;
  // The middle of the 512 x 512 x 100 stack. The tilted plane turns about a point well inside the
  // data.
  a.centerX = 256, a.centerY = 256, a.centerZ = 50;
  a.interpolate = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!RenderObliqueCut(a)) state.SkipWithError("cut failed");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512);
}

// The section histogram of a 4096 x 4096 12-bit plane; items are pixels.
void BM_SectionHistogram(benchmark::State& state) {
  // The same key as the 12-bit in-memory section of RenderSection, so whichever runs first fills
  // it for both.
  Store& s = StoreOf(kImageType12Bit, kStorageMemory, 1, kSize);
  CDisplayParameters p;
  for (auto _ : state) {
    DWORD* counts = nullptr;
    int bins = 0;
    if (!ComputeSectionHistogram(&counts, &bins, &p, s.store, 0, 1, nullptr, TRUE)) state.SkipWithError("failed");
    // The histogram comes back in a block the caller owns. It is freed in each pass, inside the
    // timed loop, or every iteration would leak one.
    std::free(counts);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize);
}

// One 4096 x 4096 section of two 12-bit channels for the measurements.
constexpr int kLarge = 4096;
// Filled on first use and then shared by the three large measurements, so they work on identical
// samples.
Store& LargeSection() {
  static Store s;
  if (s.store) return s;
  s.store = new CImageDataStore;
  const int types[2] = {kImageType12Bit, kImageType12Bit};
  s.store->Allocate(2, 1, 1, kLarge, kLarge, types, kStorageMemory, nullptr);
  // Both channels draw from one generator in turn, so they are unrelated and the scatter diagram's
  // points spread over its whole area.
  std::mt19937 rng(2);
  std::vector<WORD> line(kLarge);
  for (int c = 0; c < 2; ++c)
    for (int y = 0; y < kLarge; ++y) {
      for (auto& v : line) v = static_cast<WORD>(rng() & 0xFFF);
      s.store->WriteLine(c, 0, 0, y, kLarge, kImageType12Bit, line.data());
    }
  s.root = s.store->LockData(&s.geometry);
  s.store->UnlockData();
  return s;
}

// Adds the time per pixel to a run. The counter is scaled by the iterations, divided by the time
// and inverted: 16,777,216 pixels in 10 ms make a rate of 0.01678 / 0.01 = 1.678, and its inverse
// is 0.596 ns.
void PerPixel(benchmark::State& state, int64_t pixels) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixels);
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(pixels) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// The measurements of a 4096 x 4096 12-bit section, in ns per pixel.
void BM_LargeHistogram(benchmark::State& state) {
  Store& s = LargeSection();
  CDisplayParameters p;
  for (auto _ : state) {
    DWORD* counts = nullptr;
    int bins = 0;
    if (!ComputeSectionHistogram(&counts, &bins, &p, s.store, 0, 1, nullptr, TRUE)) state.SkipWithError("failed");
    std::free(counts);
  }
  PerPixel(state, static_cast<int64_t>(kLarge) * kLarge);
}

void BM_LargeRegionMean(benchmark::State& state) {
  Store& s = LargeSection();
  CDisplayParameters p;
  // One bit per pixel, so a row takes 4096 / 8 = 512 bytes. With every bit set the whole section
  // belongs to the region.
  const std::vector<BYTE> mask(static_cast<size_t>(kLarge / 8) * kLarge, 0xFF);
  for (auto _ : state) {
    double mean = 0, area = 0;
    if (!MeasureRegionMean(&p, s.store, 0, 0, 0, 0, mask.data(), 0, 0, kLarge, kLarge, &mean, &area, TRUE))
      state.SkipWithError("failed");
    // Keeps the result in use, so the compiler cannot treat the measurement as dead.
    benchmark::DoNotOptimize(mean);
  }
  PerPixel(state, static_cast<int64_t>(kLarge) * kLarge);
}

void BM_LargeScatter(benchmark::State& state) {
  Store& s = LargeSection();
  std::vector<BYTE> table(4096), target(256 * 256 * 4);
  // Maps 4096 sample values onto the 256 columns or rows of the diagram: 291 falls into 18 and
  // 4095 into 255, the last valid index.
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<BYTE>(i >> 4);
  BYTE* palette = BuildScatterPalette();
  ScatterArgs a;
  a.bits = target.data(), a.width = a.height = 256, a.stride = 256 * 4, a.bytesPerPixel = 4;
  a.root = s.root, a.geometry = s.geometry, a.channel1 = 0, a.channel2 = 1;
  a.table1 = a.table2 = table.data(), a.palette = palette;
  for (auto _ : state)
    if (!RenderScatterDiagram(a)) state.SkipWithError("failed");
  // The palette belongs to the caller and is returned through ScratchFree, not free, once the last
  // pass has used it.
  ScratchFree(palette);
  PerPixel(state, static_cast<int64_t>(kLarge) * kLarge);
}

// A YZ section (512 lines x 128 planes) of a swapped stack against the same in memory.
void BM_SectionYZ(benchmark::State& state) {
  const int mode = state.range(0) ? kStorageSwap : kStorageMemory;
  static std::map<int, std::pair<ImageWord*, const CImageGeometry*>> stacks;
  // Indexing creates an empty entry for a new storage mode; its null root is what triggers the
  // fill below.
  auto& stack = stacks[mode];
  if (!stack.first) {
    auto* store = new CImageDataStore;
    const int types[1] = {kImageType8Bit};
    store->Allocate(1, 1, 128, 512, 512, types, mode, nullptr);
    std::vector<BYTE> line(512, 0x40);
    for (int z = 0; z < 128; ++z)
      for (int y = 0; y < 512; ++y) store->WriteLine(0, 0, z, y, 512, kImageType8Bit, line.data());
    // Only the root and the geometry are remembered. The store is not released, since later runs
    // go on reading through them.
    stack.first = store->LockData(&stack.second);
    store->UnlockData();
  }
  std::vector<BYTE> target(512 * 128 * 4);
  const int channel = 0, type = kImageType8Bit;
  const void* tables[1] = {ColorTable(0)};
  SectionRenderArgs a;
  a.bits = target.data();
  // In this section the width runs over lines and the height over planes.
  a.width = 512, a.height = 128, a.stride = 512 * 4;
  a.axisPair = 4;
  a.geometry = stack.second;
  a.root = stack.first;
  a.slotTypes = &type, a.slotChannels = &channel, a.slotCount = 1, a.slotTables = tables;
  // The fixed x position. Each of the 512 * 128 = 65,536 pixels therefore comes from a different
  // line, which makes this access pattern demanding for swapped storage.
  a.sampleIndex = 100;
  for (auto _ : state) {
    if (!RenderSectionColor(a)) state.SkipWithError("render failed");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512 * 128);
}

// Argument 0 keeps the stack in memory and 1 swaps it, so the two rows can be read against each
// other.
BENCHMARK(BM_SectionYZ)->ArgName("swapped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObliqueCut)->ArgName("trilinear")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionHistogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeHistogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeRegionMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeScatter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
// The order of the values must follow the range indexes in the function: type is range 0,
// engine_only range 1.
BENCHMARK(BM_PaintLiveFrame)
    ->ArgNames({"type", "engine_only"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);
// The first row is the base case, and each later row changes a single argument of it, so a
// difference in speed can be put down to that one.
BENCHMARK(BM_RenderSectionColor)
    ->ArgNames({"type", "bpp", "half", "mirrored", "simd", "swapped"})
    ->Args({1, 4, 0, 0, 1, 0})
    ->Args({1, 4, 0, 0, 0, 0})
    ->Args({2, 4, 0, 0, 1, 0})
    ->Args({1, 3, 0, 0, 1, 0})
    ->Args({1, 4, 1, 0, 1, 0})
    ->Args({1, 4, 0, 1, 1, 0})
    ->Args({1, 4, 0, 0, 1, 1})
    ->Unit(benchmark::kMillisecond);
// Both sample types, each unmirrored and mirrored; the other arguments stay at the base case.
BENCHMARK(BM_RenderSectionColorRamps)
    ->ArgNames({"type", "bpp", "half", "mirrored", "simd", "swapped"})
    ->Args({1, 4, 0, 0, 1, 0})
    ->Args({2, 4, 0, 0, 1, 0})
    ->Args({1, 4, 0, 1, 1, 0})
    ->Args({2, 4, 0, 1, 1, 0})
    ->Unit(benchmark::kMillisecond);
// Each of the three forms runs once enlarging at 5.0 and once shrinking at 0.3.
BENCHMARK(BM_StretchXZ)
    ->ArgNames({"aspect_x10", "form"})
    ->Args({50, 0})
    ->Args({3, 0})
    ->Args({50, 1})
    ->Args({3, 1})
    ->Args({50, 2})
    ->Args({3, 2})
    ->Unit(benchmark::kMillisecond);

// Prints every run's throughput as a share of memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the rows as usual and collects their rates. The ratios must wait until the end, because
  // the memcpy run is registered after some of the others.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions only the median stands for a row (a mean, stddev or cv is no rate to compare).
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      // The counter exists only for benchmarks that call SetBytesProcessed. Those that report just
      // items, such as the oblique cut and the histograms, stay out of the table.
      const auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) rates_.emplace_back(r.benchmark_name(), it->second.value);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double memcpyRate = 0;
    // A later match replaces an earlier one, so a median reported after single repetitions is the
    // rate that counts.
    for (const auto& [name, rate] : rates_)
      if (name == "BM_Memcpy" || name == "BM_Memcpy_median") memcpyRate = rate;
    // When a filter leaves memcpy out there is nothing to divide by, and the table is skipped.
    if (memcpyRate <= 0) return;
    std::printf("\nThroughput as a share of memcpy of the same output size (goal of the 4-channel 8-bit 32-bit run: 0.5; the live frame: 0.4)\n");
    // A share of 0.5 means that producing the output took twice as long as copying the same number
    // of bytes.
    for (const auto& [name, rate] : rates_) std::printf("  %-70s %.3f\n", name.c_str(), rate / memcpyRate);
  }

 private:
  // Name and bytes per second of each kept row, in the order reported.
  std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before the first store is allocated. Its first callback discards what it is given, and the
  // other two are left empty.
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // Passing the reporter replaces the default console output; its Finalize prints the ratio table
  // after the last run.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
