/*
 * Paints one view of the store into the visible part of a bitmap. PaintImage checks the surface
 * and the hot spot, gathers everything into a Paint record and picks a road by axis pair and paint
 * mode: oblique cut, scatter diagram or section. The section road hands pure red, green and blue
 * channels to the direct road and mixes other colours through a channel list, then lays the
 * overlay on top. Each road builds its lookup tables in scratch memory, fills a renderer's
 * argument record and returns 1 or 0. The tables have to outlive the render call, which is why
 * their owners are locals of the road.
 */
#include <algorithm>
#include <initializer_list>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/AppendedPlaneChannel.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/ObliqueCutRenderer.h"
#include "dataserver/display/engine/ScatterDiagram.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/StretchRenderArgs.h"

using namespace RenderParams;

namespace {

bool In(DWORD v, std::initializer_list<DWORD> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
// Modes that show the hot spot's channel alone. DirectRoad and SectionRoad both reduce their
// channels by this test, so a mode added here changes both.
bool HotSpotMode(DWORD mode) {
  return In(mode, {0x010, 0x050, 0x060, 0x070, 0x080, 0x090, 0x0A0, 0x1A0, 0x1B0, 0x1C0});
}
// Swaps the red and blue bytes and clears the top one: a COLORREF holds red lowest, the bitmap's
// pixels hold blue lowest. Pure red 0x0000FF becomes 0xFF0000, which lies in memory as 00 00 FF.
DWORD Entry(COLORREF c) { return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16); }

// The surface part and everything a road needs.
struct Paint {
  CDisplayBitmap* surface;
  CRowBuffer* overlay;
  // A reference, like the store access below: the record lives on PaintImage's stack and must not
  // be kept beyond the call.
  const CRenderParameters& p;
  CEngineStoreAccess& access;
  CChannelLookupTables* lut;      // null when the identity
  CChannelLookupTables* palette;  // null when dropped
  double zoom;
  BOOL silent;
  AxisScales scales;
  BYTE* bits;
  int width, height, stride, bpp;
  // Where the visible part begins within the whole image; the renderers need it to find the
  // section pixel behind each bitmap pixel.
  POINT origin;
};

// Blocks freed at the end of the paint.
class CBlocks {
 public:
  ~CBlocks() {
    for (int i = 0; i < m_count; ++i) ScratchFree(m_blocks[i]);
  }
  template <class T>
  T* Keep(T* block) {
    // Null is not recorded but still returned, so a builder's result can be wrapped in Keep and
    // tested for failure afterwards.
    if (block && m_count < kMax) m_blocks[m_count++] = block;
    return block;
  }

 private:
  static constexpr int kMax = 420;
  void* m_blocks[kMax] = {};
  int m_count = 0;
};

// The common fields of the renderers' records.
SectionRenderArgs SectionArgs(const Paint& a, int half, const RECT* clip) {
  // The slot list and the palette table are left for the road to fill in. Geometry and root are
  // borrowed from the locked store, so the record is only good while the access object lives.
  SectionRenderArgs s;
  s.bits = a.bits;
  s.width = a.width, s.height = a.height, s.stride = a.stride, s.bytesPerPixel = a.bpp;
  s.composeInScratch = a.surface->IsDirectFrameOpen();
  s.axisPair = AxisPair(a.p);
  s.halfSize = half;
  s.geometry = &a.access.Geometry();
  s.root = a.access.Root();
  s.timeIndex = static_cast<int>(HotSpotTime(a.p)), s.planeIndex = static_cast<int>(HotSpotZ(a.p));
  s.lineIndex = static_cast<int>(HotSpotY(a.p)), s.sampleIndex = static_cast<int>(HotSpotX(a.p));
  s.reverseT = ReverseT(a.p), s.reverseZ = ReverseZ(a.p), s.reverseY = ReverseY(a.p), s.reverseX = ReverseX(a.p);
  s.clip = clip;
  s.partX = a.origin.x, s.partY = a.origin.y;
  s.fullWidth = a.surface->GetFullWidth(), s.fullHeight = a.surface->GetFullHeight();
  return s;
}

StretchRenderArgs StretchArgs(const Paint& a, double stretch, int half, const RECT* clip) {
  // The stretch renderers take a single factor, so the caller passes the horizontal or the
  // vertical scale to match the renderer it is about to call. Slots and palette are again left to
  // the road.
  StretchRenderArgs s;
  s.dstBits = a.bits;
  s.dstWidth = a.width, s.dstHeight = a.height, s.dstStride = a.stride, s.dstBytesPerPixel = a.bpp;
  s.scrollX = a.origin.x, s.scrollY = a.origin.y;
  s.axisPair = AxisPair(a.p);
  s.stretch = stretch;
  s.halfSize = half;
  s.geometry = &a.access.Geometry();
  s.lineTable = a.access.Root();
  s.timeIndex = static_cast<int>(HotSpotTime(a.p)), s.planeIndex = static_cast<int>(HotSpotZ(a.p));
  s.lineIndex = static_cast<int>(HotSpotY(a.p)), s.sampleIndex = static_cast<int>(HotSpotX(a.p));
  s.reverseT = ReverseT(a.p), s.reverseZ = ReverseZ(a.p), s.reverseY = ReverseY(a.p), s.reverseX = ReverseX(a.p);
  s.clipRect = clip;
  return s;
}

// Chooses the column-wise form of the horizontal stretch renderers: for a swapped store, and for
// pairs 3, 6 and 9, the ones with X as the vertical axis, where a bitmap column runs along a
// stored line.
bool ColumnForm(const Paint& a) {
  const int pair = AxisPair(a.p);
  return CImageMemoryManager::IsSwapped(a.access.Root()) || pair == 3 || pair == 6 || pair == 9;
}

// The overlay pass of the section road.
int PaintOverlay(const Paint& a, CBlocks& blocks, const DWORD* maskTable, int half, const RECT* clip) {
  const DWORD mode = PaintMode(a.p), stretch = StretchClass(a.p);
  // A missing plane or a horizontal stretch is not an error: the image stands as painted and the
  // call succeeds.
  if (!a.overlay || (stretch != 0 && stretch != PaintFlag::kStretchVertical)) return 1;
  const DWORD* table = nullptr;
  if (In(mode, {0x0B0, 0x0C0})) {
    // When the mask is not wanted as an overlay, SectionRoad has already dealt with it as an extra
    // channel, and drawing it here would apply it twice.
    if (!MaskAsOverlay(a.p) || !a.overlay->GetRows()) return 1;
    table = maskTable;
  } else if (In(mode, {0x0D0, 0x1C0})) {
    if (!a.overlay->IsVisible()) return 1;
    DWORD* t = blocks.Keep(BuildByteColorTable8(OverlayColor255(a.p), nullptr, 0));
    if (!t) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    // The builder fills a table for one colour; the three class values are then given their own
    // colours. The colours go through Entry because these table entries are written straight in
    // pixel byte order.
    t[253] = Entry(OverlayColor253(a.p)), t[254] = Entry(OverlayColor254(a.p)), t[255] = Entry(OverlayColor255(a.p));
    table = t;
  } else if (In(mode, {0x120, 0x130, 0x180})) {
    DWORD* t = blocks.Keep(BuildByteColorTable8(0xFFFFFF, nullptr, 0));
    if (!t) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    // The classes written by ComputeRangeIndicator: 254 for values above the channel's bounds, 255
    // for values below.
    t[254] = Entry(MarkColor254(a.p)), t[255] = Entry(MarkColor255(a.p));
    table = t;
  } else if (In(mode, {0x150, 0x160}) && ShowLabels(a.p)) {
    DWORD* t = blocks.Keep(BuildByteColorTable8(0xFFFFFF, nullptr, 0));
    if (!t) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    // At least 1, since the loop below takes the remainder by it.
    const int count = std::max(1, LabelColorCount(a.p));
    // Labels occupy 128 to 255 and cycle through the colours: with 10 colours, values 128 and 138
    // both take colour 8.
    for (int v = 128; v < 256; ++v) t[v] = Entry(LabelColor(a.p, v % count));
    table = t;
  } else {
    return 1;
  }
  if (!table) return 1;
  int W = 0, H = 0;
  GetSectionSize(&W, &H, a.access.Geometry(), AxisPair(a.p));
  // The plane is brought to the section's size at one byte per pixel, the size the mask painters
  // index it by. The pair modes' plane is used in the size it has.
  if (!In(mode, {0x0B0, 0x0C0}) && !a.overlay->Resize(W, H, 1, a.silent))
    return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  if (stretch == 0) {
    OverlayMaskArgs m;
    m.bits = a.bits;
    m.width = a.width, m.height = a.height, m.stride = a.stride, m.bytesPerPixel = a.bpp;
    m.axisPair = AxisPair(a.p);
    m.halfSize = half;
    m.geometry = &a.access.Geometry();
    m.planeRows = a.overlay->GetRowTable();
    m.planeColumns = a.overlay->GetColumns(), m.planeRows_ = a.overlay->GetRows();
    m.reverseT = ReverseT(a.p), m.reverseZ = ReverseZ(a.p), m.reverseY = ReverseY(a.p), m.reverseX = ReverseX(a.p);
    m.colorTable = reinterpret_cast<const BYTE*>(table);
    m.clip = half ? nullptr : clip;
    m.partX = a.origin.x, m.partY = a.origin.y;
    m.fullWidth = a.surface->GetFullWidth(), m.fullHeight = a.surface->GetFullHeight();
    PaintOverlayMask(m);
    return 1;
  }
  // The result needs no test: SectionRoad made the same call with the same arguments and stopped
  // if it failed.
  double hs = 0, vs = 0;
  ComputeSectionScale(&hs, &vs, a.zoom, PaintFlags(a.p), a.scales);
  StretchMaskArgs m;
  m.dstBits = a.bits;
  m.dstWidth = a.width, m.dstHeight = a.height, m.scrollX = a.origin.x, m.scrollY = a.origin.y;
  m.dstStride = a.stride, m.dstBytesPerPixel = a.bpp;
  m.axisPair = AxisPair(a.p);
  m.stretch = vs;
  m.halfSize = half;
  m.geometry = &a.access.Geometry();
  m.maskRows = a.overlay->GetRowTable();
  m.maskWidth = a.overlay->GetColumns(), m.maskHeight = a.overlay->GetRows();
  m.reverseT = ReverseT(a.p), m.reverseZ = ReverseZ(a.p), m.reverseY = ReverseY(a.p), m.reverseX = ReverseX(a.p);
  m.colourTable = reinterpret_cast<const BYTE*>(table);
  PaintOverlayMaskVStretch(m);
  return 1;
}

// Clip from the ranges: false (and nothing to paint) when it is empty.
bool RangeClip(const Paint& a, RECT* clip, const RECT** use) {
  *use = nullptr;
  // A null `use` tells the renderers not to clip. Otherwise it points at the caller's own
  // rectangle, which must therefore stay alive until rendering is done.
  if (!UseRanges(a.p)) return true;
  if (!GetRangeClipRect(clip, a.access.Geometry(), a.p)) return false;
  *use = clip;
  return true;
}

// Paints up to three channels that map straight to red, green and blue, without mixing colours. A
// slot of -1 leaves that colour empty. With grey mixing the same slots go to the summing renderers
// instead.
int DirectRoad(const Paint& a, int red, int green, int blue, CBlocks& blocks) {
  const CImageGeometry& g = a.access.Geometry();
  const DWORD mode = PaintMode(a.p);
  int triple[3] = {red, green, blue};
  // Only the slots holding the hot spot's channel survive: {0, 1, 2} with hot spot channel 1
  // becomes {-1, 1, -1}.
  if (HotSpotMode(mode)) {
    const int hs = static_cast<int>(HotSpotChannel(a.p));
    bool any = false;
    for (int& c : triple) {
      if (c == hs)
        any = true;
      else
        c = -1;
    }
    // The hot spot's channel has none of the three colours, so it is put into all of them and
    // shows as grey: channel 3 gives {3, 3, 3}.
    if (!any) triple[0] = triple[1] = triple[2] = hs;
  }
  int types[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (triple[k] < 0) continue;
    types[k] = g.GetChannelDataType(triple[k]);
    // The table builders and renderers handle 8- and 12-bit samples only, so a channel of another
    // type ends the paint before anything is drawn.
    if (types[k] != kImageType8Bit && types[k] != kImageType12Bit) return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  }
  DirectTables direct;
  if (!BuildDirectTables(&direct, triple, types, a.lut, GreyMixing(a.p)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  // The palette is optional, so a null table is passed on and not reported.
  const BYTE* palette = blocks.Keep(BuildPaletteTable(a.palette));
  double hs = 0, vs = 0;
  if (!ComputeSectionScale(&hs, &vs, a.zoom, PaintFlags(a.p), a.scales))
    return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  RECT clipRect{};
  const RECT* clip = nullptr;
  // Empty ranges leave nothing to paint, which counts as success.
  if (!RangeClip(a, &clipRect, &clip)) return 1;
  const int half = IsHalfSizeMode(a.p);
  const void* tables[3] = {direct.table[0], direct.table[1], direct.table[2]};
  // Without a block there are no tables at all, and the renderer is given a null list, not a list
  // of three null pointers.
  const bool anyTable = direct.block != nullptr;
  const bool grey = GreyMixing(a.p) != 0;
  int ok = 0;
  switch (StretchClass(a.p)) {
    case 0: {
      SectionRenderArgs s = SectionArgs(a, half, clip);
      s.slotTypes = types, s.slotChannels = triple, s.slotCount = 3;
      s.slotTables = anyTable ? tables : nullptr;
      s.paletteTable = palette;
      ok = grey ? RenderSectionSum(s) : RenderSectionRgb(s);
      break;
    }
    case PaintFlag::kStretchHorizontal: {
      StretchRenderArgs s = StretchArgs(a, hs, half, clip);
      s.slotTypes = types, s.slotChannels = triple, s.slotCount = 3;
      s.slotTables = anyTable ? tables : nullptr;
      s.paletteTable = palette;
      // Only the horizontal stretch has a separate column-wise form, so the choice is made here
      // and not in the vertical case.
      const bool columns = ColumnForm(a);
      ok = grey ? (columns ? RenderHStretchChannelSumByColumns(s) : RenderHStretchChannelSum(s))
                : (columns ? RenderHStretchThreeChannelByColumns(s) : RenderHStretchThreeChannel(s));
      break;
    }
    case PaintFlag::kStretchVertical: {
      StretchRenderArgs s = StretchArgs(a, vs, half, clip);
      s.slotTypes = types, s.slotChannels = triple, s.slotCount = 3;
      s.slotTables = anyTable ? tables : nullptr;
      s.paletteTable = palette;
      ok = grey ? RenderVStretchChannelSum(s) : RenderVStretchThreeChannel(s);
      break;
    }
    default:
      return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  }
  // The arguments were checked above, so a renderer that returns 0 is reported as short of memory.
  return ok ? 1 : ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
}

// Paints a section by mixing any number of channels, each through a table made for its colour. The
// steps depend on each other: the channel list, then grey conversion of its colours, then the
// tables, then the mask channel, then rendering, and the overlay last.
int SectionRoad(const Paint& a) {
  const CImageGeometry& g = a.access.Geometry();
  const int C = static_cast<int>(g.m_nChannels);
  const DWORD mode = PaintMode(a.p);
  CBlocks blocks;
  int red = -1, green = -1, blue = -1;
  if (FindPrimaryChannels(&red, &green, &blue, a.p, C)) return DirectRoad(a, red, green, blue, blocks);
  // The channel list: channel, type and table per slot in one block.
  const int room = std::max(C, 3);
  // Laid out as channels, types, tables. With room for 5 the types start at byte 20 and the tables
  // at byte 40; two int arrays of equal length keep the pointers aligned.
  auto* channels = blocks.Keep(static_cast<int*>(ScratchAlloc(static_cast<size_t>(room) * (2 * sizeof(int) + sizeof(void*)))));
  if (!channels) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  int* types = channels + room;
  auto** tables = reinterpret_cast<const void**>(types + room);
  COLORREF colors[400];
  int n = 0;
  const bool pairMode = In(mode, {0x0B0, 0x0C0});
  if (pairMode) {
    // PaintImage checks only the hot spot's channel, so the pair's channels have to be checked
    // before they index anything.
    if (PairChannel1(a.p) >= static_cast<DWORD>(C) || PairChannel2(a.p) >= static_cast<DWORD>(C))
      return ReportEngineFailure(kMsgPaintInvalid, a.silent);
    channels[0] = static_cast<int>(PairChannel1(a.p)), colors[0] = PairColor1(a.p);
    channels[1] = static_cast<int>(PairChannel2(a.p)), colors[1] = PairColor2(a.p);
    n = 2;
  } else if (HotSpotMode(mode)) {
    const int hs = static_cast<int>(HotSpotChannel(a.p));
    COLORREF c = a.p.GetChannelColor(hs);
    // A channel with colour 0 is a hidden one and would paint black. As the only channel on show
    // it is drawn white instead, except in the three modes listed.
    if (!c && !In(mode, {0x010, 0x050, 0x060})) c = 0xFFFFFF;
    channels[0] = hs, colors[0] = c, n = 1;
  } else {
    // Colour 0 means the channel is switched off, so it gets no slot; with every channel off, n
    // stays 0.
    for (int c = 0; c < C; ++c)
      if (a.p.GetChannelColor(c)) channels[n] = c, colors[n] = a.p.GetChannelColor(c), ++n;
  }
  if (GreyMixing(a.p) && !pairMode) {
    int shown = 0;
    for (int c = 0; c < C; ++c) shown += a.p.GetChannelColor(c) != 0;
    // The number of channels the grey is shared among. A hot spot mode paints one channel, so it
    // counts as 1, but 0x1C0 still uses the number of coloured channels: with three coloured, its
    // channel gets the grey for three.
    const int over = HotSpotMode(mode) && mode != 0x1C0 ? 1 : shown;
    for (int i = 0; i < n; ++i) colors[i] = GreyOfColor(colors[i], over);
  }
  // The unstretched renderer reads byte colour tables and the stretched ones read word tables.
  // This choice has to stay in step with the switch further down.
  const bool bytes = StretchClass(a.p) == 0;
  for (int i = 0; i < n; ++i) {
    types[i] = g.GetChannelDataType(channels[i]);
    const void* t = nullptr;
    if (types[i] == kImageType8Bit)
      t = bytes ? static_cast<const void*>(blocks.Keep(BuildByteColorTable8(colors[i], a.lut, channels[i])))
                : blocks.Keep(BuildWordColorTable8(colors[i], a.lut, channels[i]));
    else if (types[i] == kImageType12Bit)
      t = bytes ? static_cast<const void*>(blocks.Keep(BuildByteColorTable12(colors[i], a.lut, channels[i])))
                : blocks.Keep(BuildWordColorTable12(colors[i], a.lut, channels[i]));
    else
      return ReportEngineFailure(kMsgPaintInvalid, a.silent);
    if (!t) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    tables[i] = t;
  }
  // The pair modes' mask: drawn over the image through its byte table, or
  // mixed in as a third channel read from the overlay plane.
  DWORD* maskTable = nullptr;
  // Declared at this level because `root` may point into it until the renderer has finished.
  CAppendedPlaneChannel appended;
  ImageWord* root = a.access.Root();
  if (pairMode) {
    const bool overlayMask = MaskAsOverlay(a.p) != 0;
    // A byte table serves both the unstretched renderer and PaintOverlay; a word table is needed
    // only when the mask is mixed in by a stretch renderer.
    if (bytes || overlayMask) {
      maskTable = blocks.Keep(BuildByteColorTable8(MaskColor255(a.p), nullptr, 0));
      // The values ComputeThresholdImage writes: 191 for the first channel, 127 for the second,
      // and 191 | 127 = 255 where both reach their thresholds.
      if (maskTable)
        maskTable[255] = Entry(MaskColor255(a.p)), maskTable[191] = Entry(MaskColor191(a.p)),
        maskTable[127] = Entry(MaskColor127(a.p));
    } else {
      maskTable = reinterpret_cast<DWORD*>(blocks.Keep(BuildWordColorTable8(MaskColor255(a.p), nullptr, 0)));
    }
    if (!maskTable) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    int W = 0, H = 0;
    GetSectionSize(&W, &H, g, AxisPair(a.p));
    if (a.overlay && !overlayMask) {
      if (!a.overlay->Resize(W, H, 1, a.silent)) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
      // A plane without rows means there is no mask, and the two channels are painted alone.
      if (a.overlay->GetRows()) {
        switch (appended.Build(root, *a.overlay, g, AxisPair(a.p), static_cast<int>(HotSpotY(a.p)))) {
          case CAppendedPlaneChannel::kUnsupportedPair:
            return ReportEngineFailure(kMsgPaintInvalid, a.silent);
          case CAppendedPlaneChannel::kNoMemory:
            return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
          case CAppendedPlaneChannel::kBuilt:
            break;
        }
        root = appended.Root();
        // The mask takes the index after the store's last channel: with C = 3 it is channel 3. It
        // is an 8-bit channel whose colours come from the mask table, and it raises n from 2 to 3.
        channels[n] = C, types[n] = kImageType8Bit, tables[n] = maskTable, ++n;
      }
    }
  }
  double hs = 0, vs = 0;
  if (!ComputeSectionScale(&hs, &vs, a.zoom, PaintFlags(a.p), a.scales))
    return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  const BYTE* palette = blocks.Keep(BuildPaletteTable(a.palette));
  RECT clipRect{};
  const RECT* clip = nullptr;
  if (!RangeClip(a, &clipRect, &clip)) return 1;
  const int half = IsHalfSizeMode(a.p);
  int ok = 0;
  switch (StretchClass(a.p)) {
    case 0: {
      SectionRenderArgs s = SectionArgs(a, half, clip);
      // Replaces the store's root set by SectionArgs; the mask's channel number exists only under
      // the appended one. Both stretch cases do the same.
      s.root = root;
      s.slotTypes = types, s.slotChannels = channels, s.slotCount = n, s.slotTables = tables;
      s.paletteTable = palette;
      ok = RenderSectionColor(s);
      break;
    }
    case PaintFlag::kStretchHorizontal: {
      StretchRenderArgs s = StretchArgs(a, hs, half, clip);
      s.lineTable = root;
      s.slotTypes = types, s.slotChannels = channels, s.slotCount = n, s.slotTables = tables;
      s.paletteTable = palette;
      ok = ColumnForm(a) ? RenderHStretchColourMixByColumns(s) : RenderHStretchColourMix(s);
      break;
    }
    case PaintFlag::kStretchVertical: {
      StretchRenderArgs s = StretchArgs(a, vs, half, clip);
      s.lineTable = root;
      s.slotTypes = types, s.slotChannels = channels, s.slotCount = n, s.slotTables = tables;
      s.paletteTable = palette;
      ok = RenderVStretchColourMix(s);
      break;
    }
    default:
      return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  }
  if (!ok) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  // Comes after the image because it draws over the finished pixels. In the pair modes it uses the
  // mask table built above.
  return PaintOverlay(a, blocks, maskTable, half, clip);
}

// Paints a tilted plane through the volume at the hot spot's time. The renderer gets angles,
// centre and axis scales and finds the voxels itself; neither the overlay nor the range clip is
// applied on this road.
int ObliqueRoad(const Paint& a) {
  const CImageGeometry& g = a.access.Geometry();
  const int C = static_cast<int>(g.m_nChannels);
  CBlocks blocks;
  ObliqueCutArgs o;
  o.bits = a.bits;
  o.width = a.width, o.height = a.height, o.stride = a.stride, o.bytesPerPixel = a.bpp;
  o.geometry = &g;
  o.scaleX = a.scales.x, o.scaleY = a.scales.y, o.scaleZ = a.scales.z;
  o.root = a.access.Root();
  o.timeIndex = static_cast<int>(HotSpotTime(a.p));
  o.greyMixing = GreyMixing(a.p);
  o.angleX = CutAngleX(a.p), o.angleZ = CutAngleZ(a.p);
  o.centerX = CutCenter(a.p, 0), o.centerY = CutCenter(a.p, 1), o.centerZ = CutCenter(a.p, 2);
  o.interpolate = CutInterpolate(a.p);
  o.reverseX = ReverseX(a.p), o.reverseY = ReverseY(a.p), o.reverseZ = ReverseZ(a.p);
  o.paletteTable = blocks.Keep(BuildPaletteTable(a.palette));
  const bool swapped = CImageMemoryManager::IsSwapped(a.access.Root());
  int triple[3] = {-1, -1, -1}, tripleTypes[3] = {0, 0, 0};
  DirectTables direct;
  const void* directTables[3] = {};
  // The direct form is used only without interpolation, on a store that is not swapped and with
  // colours that are pure primaries. Everything else goes through the channel list below.
  if (!o.interpolate && !swapped && FindPrimaryChannels(&triple[0], &triple[1], &triple[2], a.p, C)) {
    for (int k = 0; k < 3; ++k) tripleTypes[k] = triple[k] >= 0 ? g.GetChannelDataType(triple[k]) : 0;
    if (!BuildDirectTables(&direct, triple, tripleTypes, a.lut, o.greyMixing))
      return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    for (int k = 0; k < 3; ++k) directTables[k] = direct.table[k];
    o.direct = 1;
    o.channels = triple, o.types = tripleTypes, o.count = 3;
    o.tables = direct.block ? directTables : nullptr;
    return RenderObliqueCut(o) ? 1 : ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  }
  // At least 1, so that the block is never asked for with size zero.
  const int room = std::max(C, 1);
  auto* channels = blocks.Keep(static_cast<int*>(ScratchAlloc(static_cast<size_t>(room) * (2 * sizeof(int) + sizeof(void*)))));
  if (!channels) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  int* types = channels + room;
  auto** tables = reinterpret_cast<const void**>(types + room);
  int n = 0, shown = 0;
  // Counted in full before the loop, as each channel's grey depends on the number of channels
  // shown, including those still to come.
  for (int c = 0; c < C; ++c) shown += a.p.GetChannelColor(c) != 0;
  for (int c = 0; c < C; ++c) {
    COLORREF color = a.p.GetChannelColor(c);
    if (!color) continue;
    if (o.greyMixing) color = GreyOfColor(color, shown);
    const int type = g.GetChannelDataType(c);
    const void* t = nullptr;
    // Here the swapped state picks the table kind, not the stretch class as in SectionRoad: byte
    // tables for a swapped store, word tables otherwise.
    if (type == kImageType8Bit)
      t = swapped ? static_cast<const void*>(blocks.Keep(BuildByteColorTable8(color, a.lut, c)))
                  : blocks.Keep(BuildWordColorTable8(color, a.lut, c));
    else if (type == kImageType12Bit)
      t = swapped ? static_cast<const void*>(blocks.Keep(BuildByteColorTable12(color, a.lut, c)))
                  : blocks.Keep(BuildWordColorTable12(color, a.lut, c));
    else
      return ReportEngineFailure(kMsgPaintInvalid, a.silent);
    if (!t) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
    channels[n] = c, types[n] = type, tables[n] = t, ++n;
  }
  o.channels = channels, o.types = types, o.tables = tables, o.count = n;
  return RenderObliqueCut(o) ? 1 : ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
}

// Draws the 256 x 256 diagram of two channels' display values. The overlay plane is not painted
// over it but serves as the diagram's region, so it has to be given even when it is hidden.
int ScatterRoad(const Paint& a, CRowBuffer* background) {
  const CImageGeometry& g = a.access.Geometry();
  const DWORD c1 = PairChannel1(a.p), c2 = PairChannel2(a.p);
  if (c1 >= g.m_nChannels || c2 >= g.m_nChannels || !a.overlay) return ReportEngineFailure(kMsgPaintInvalid, a.silent);
  CBlocks blocks;
  // The two channels' display tables, 4096 entries each.
  BYTE* tables = blocks.Keep(static_cast<BYTE*>(ScratchAlloc(2 * 4096)));
  if (!tables) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  const DWORD channels[2] = {c1, c2};
  for (int k = 0; k < 2; ++k) {
    // An 8-bit channel fills just the first 256 of its 4096 entries, as its samples cannot index
    // further.
    BYTE* t = tables + 4096 * k;
    const int c = static_cast<int>(channels[k]);
    const bool twelve = g.GetChannelDataType(c) == kImageType12Bit;
    if (!a.lut || a.lut->IsIdentity(c)) {
      // Without a lookup table 12-bit values are reduced to 8 bits by dropping the low four: 16
      // becomes 1 and 4095 becomes 255.
      for (int i = 0; i < (twelve ? 4096 : 256); ++i) t[i] = static_cast<BYTE>(twelve ? i >> 4 : i);
    } else if (!(twelve ? a.lut->GetTable12(c, t, 0) : a.lut->GetTable8(c, t, 0))) {
      return 0;
    }
  }
  const BYTE* palette = blocks.Keep(BuildScatterPalette());
  if (!palette) return ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
  ScatterArgs s;
  s.bits = a.bits;
  s.width = a.width, s.height = a.height, s.stride = a.stride, s.bytesPerPixel = a.bpp;
  s.axisPair = AxisPair(a.p);
  s.root = a.access.Root();
  s.geometry = &g;
  s.channel1 = static_cast<int>(c1), s.channel2 = static_cast<int>(c2);
  s.timeIndex = static_cast<int>(HotSpotTime(a.p)), s.planeIndex = static_cast<int>(HotSpotZ(a.p));
  s.lineIndex = static_cast<int>(HotSpotY(a.p)), s.sampleIndex = static_cast<int>(HotSpotX(a.p));
  s.table1 = tables, s.table2 = tables + 4096;
  s.palette = palette;
  // A hidden or empty region leaves the record's region fields at their defaults, and the diagram
  // is drawn without it.
  if (a.overlay->IsVisible() && a.overlay->GetRows()) {
    s.regionRows = a.overlay->GetRowTable();
    s.regionRowLength = a.overlay->GetColumns();
    s.invert = InvertRegion(a.p);
  }
  if (background && background->IsVisible() && background->GetRows()) {
    int W = 0, H = 0;
    GetSectionSize(&W, &H, g, AxisPair(a.p));
    // The background mask must cover the section.
    if (background->GetRows() >= H) {
      s.overlayRows = background->GetRowTable();
      s.overlayRowLength = background->GetColumns();
    }
  }
  s.regionColor = MaskColor255(a.p);
  // The region is read once per painted diagram row, at most 256. For a bitmap 300 high, a region
  // plane of 200 rows is dropped, since rows 200 to 255 would lie beyond it.
  if (s.regionRows && a.overlay->GetRows() < std::min(a.height, 256)) s.regionRows = nullptr;
  return RenderScatterDiagram(s) ? 1 : ReportEngineFailure(kMsgEngineLowOnMemory, a.silent);
}

}  // namespace

int PaintImage(CDisplayBitmap* surface, CRowBuffer* overlayPlane, CRowBuffer* scatterPlane, CImageDataStore* store,
               const CRenderParameters* parameters, double zoom, BOOL silent) {
  if (!surface || !store || !parameters) return ReportEngineFailure(kMsgPaintInvalid, silent);
  BYTE* bits = surface->GetBits();
  const int width = surface->GetVisibleWidth(), height = surface->GetVisibleHeight();
  const int stride = surface->GetStride(), bpp = surface->GetBytesPerPixel();
  // The stride must hold a full row of pixels: 100 pixels of 3 bytes need 300. The product is
  // taken in 64 bits so that a huge width cannot wrap, and a negative stride fails as well.
  if (!bits || width <= 0 || height <= 0 || (bpp != 3 && bpp != 4) || static_cast<long long>(bpp) * width > stride)
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  // The lookup tables and the palette are read from the access object further down, so they are
  // fetched here, once the lock is held.
  if (!access.Locked() || !access.FetchTables()) return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const CRenderParameters& p = *parameters;
  // The roads cast these indices to int and use them without another test, so each must lie below
  // its dimension before a road is entered.
  if (!CheckRenderGeometry(&g, 1) || HotSpotChannel(p) >= g.m_nChannels || HotSpotTime(p) >= g.m_nTimePoints ||
      HotSpotZ(p) >= g.m_nPlanes || HotSpotY(p) >= g.m_nLines || HotSpotX(p) >= g.m_nSamples)
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const DWORD mode = PaintMode(p);
  const int pair = AxisPair(p);
  Paint a{surface, overlayPlane, p, access, nullptr, nullptr, zoom, silent, {}, bits, width, height, stride, bpp,
          surface->GetVisibleOrigin()};
  a.lut = access.Lookup()->IsIdentity(-1) ? nullptr : access.Lookup();
  // The palette applies to the label modes and to grey mixing; elsewhere it stays null and the
  // colours are painted as they are.
  if (In(mode, {0x150, 0x160}) || GreyMixing(p)) a.palette = access.Palette();
  ComputeAxisScales(&a.scales, store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), p);
  if (mode == 0x0E0 || mode == 0x170 || mode > 0x1C0) return ReportEngineFailure(kMsgPaintModeInvalid, silent);
  // The cut supports three modes. In the others pair 12 falls through to the next test and is
  // refused there.
  if (pair == 12 && (mode == 0x000 || mode == 0x0F0 || mode == 0x190)) return ObliqueRoad(a);
  if (pair > 11) return ReportEngineFailure(kMsgPaintInvalid, silent);
  if (mode == 0x100 || mode == 0x110) return ScatterRoad(a, scatterPlane);
  return SectionRoad(a);
}
