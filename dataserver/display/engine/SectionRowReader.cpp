/*
 * Turns a section row number into source samples in one of two ways. With X horizontal it hands
 * out a pointer into the stored line, mapped first when the image is swapped; with another
 * horizontal axis an axis kernel collects the row into scratch memory. A caller checks Ready,
 * calls Fetch and uses the rows before the next Fetch or Release, because Fetch drops the earlier
 * views and reuses the scratch rows.
 */
#include "dataserver/display/engine/SectionRowReader.h"

#include "dataserver/display/engine/ScratchPool.h"

namespace {
// Horizontal and vertical axis of the twelve pairs, numbered as in m_fixed; pair 4 is {1, 2}, Y
// across and Z down. The constructor indexes this directly, so the pair has to be 0 to 11.
constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
using M = CImageMemoryManager;
}  // namespace

CSectionRowReader::CSectionRowReader(ImageWord* root, int axisPair, int time, int plane, int line, int sample,
                                     int first, int count, int halfSize, bool write)
    : m_root(root),
      m_horizontal(kAxes[axisPair][0]),
      m_vertical(kAxes[axisPair][1]),
      m_fixed{sample, line, plane, time},
      m_first(first),
      m_count(count),
      m_half(halfSize),
      m_write(write) {
  if (m_horizontal == 0 || count <= 0) return;
  for (int i = 0; i < (m_half ? 2 : 1); ++i) {
    // Two bytes a sample whatever the kind, since one reader may fetch 8-bit and 12-bit channels
    // in turn.
    m_gather[i] = static_cast<BYTE*>(ScratchAlloc(static_cast<size_t>(count) * 2));
    if (!m_gather[i]) m_ready = false;
  }
}

CSectionRowReader::~CSectionRowReader() {
  Release();
  ScratchFree(m_gather[0]);
  ScratchFree(m_gather[1]);
}

void CSectionRowReader::Release() {
  m_lines[0].Unmap();
  m_lines[1].Unmap();
}

bool CSectionRowReader::Fetch(int channel, int kind, int r) {
  Release();
  if (m_half) {
    m_rows[0] = FetchOne(channel, kind, 2 * r, 0);
    m_rows[1] = FetchOne(channel, kind, 2 * r + 1, 1);
    return m_rows[0] && m_rows[1];
  }
  m_rows[0] = FetchOne(channel, kind, r, 0);
  return m_rows[0] != nullptr;
}

BYTE* CSectionRowReader::FetchOne(int channel, int kind, int sourceRow, int which) {
  const int w = KernelSampleBytes(kind);
  if (!w) return nullptr;
  if (m_horizontal == 0) {
    int idx[4] = {m_fixed[0], m_fixed[1], m_fixed[2], m_fixed[3]};
    idx[m_vertical] = sourceRow;
    LineArrayEntry& e = m_arrays[static_cast<unsigned>(channel) % kArrays];
    // Time and plane are part of the key because either may be the vertical axis and change with
    // the row. The channel is too, because channels 1 and 9 share entry 1.
    if (!e.lines || e.channel != channel || e.time != idx[3] || e.plane != idx[2]) {
      ImageWord* lines = M::LineArray(m_root, static_cast<size_t>(channel), static_cast<size_t>(idx[3]),
                                      static_cast<size_t>(idx[2]));
      e = LineArrayEntry{lines, static_cast<size_t>(M::Header(lines)[2]), channel, idx[3], idx[2],
                         M::SwapFileOf(lines) == nullptr};
    }
    // Lines in memory are addressed as mapping them would.
    if (e.inMemory) return reinterpret_cast<BYTE*>(e.lines[idx[1]]) + static_cast<size_t>(m_first) * w;
    // The view covers the line from its sample 0, so m_first is added after mapping.
    BYTE* data = m_lines[which].Map(e.lines, idx[1], 1, e.samples * w, m_write);
    return data ? data + static_cast<size_t>(m_first) * w : nullptr;
  }
  void (*move)(const AxisLineArgs&) = nullptr;
  const AxisLineArgs a = GatherArgs(channel, kind, sourceRow, which, &move, false);
  move(a);
  return m_gather[which];
}

AxisLineArgs CSectionRowReader::GatherArgs(int channel, int kind, int sourceRow, int which,
                                           void (**move)(const AxisLineArgs&), bool scatter) const {
  int idx[4] = {m_fixed[0], m_fixed[1], m_fixed[2], m_fixed[3]};
  idx[m_vertical] = sourceRow;
  ImageWord* channelTable = M::Child(m_root, channel);
  AxisLineArgs a{nullptr, m_gather[which], kind, idx[0], idx[1], idx[2], m_first, m_count};
  // The table handed to the kernel is the one the horizontal axis indexes: lines need time and
  // plane resolved first, planes the time, and times neither.
  switch (m_horizontal) {
    case 1:
      a.table = M::Child(M::Child(channelTable, idx[3]), idx[2]);
      *move = scatter ? ScatterAlongLines : GatherAlongLines;
      break;
    case 2:
      a.table = M::Child(channelTable, idx[3]);
      *move = scatter ? ScatterAlongPlanes : GatherAlongPlanes;
      break;
    default:
      a.table = channelTable;
      *move = scatter ? ScatterAlongTimes : GatherAlongTimes;
      break;
  }
  return a;
}

void CSectionRowReader::Store(int channel, int kind, int r) {
  // With X horizontal the caller has changed the stored line itself, so nothing is left to write
  // back.
  if (m_horizontal == 0 || !KernelSampleBytes(kind)) return;
  void (*move)(const AxisLineArgs&) = nullptr;
  const AxisLineArgs a = GatherArgs(channel, kind, r, 0, &move, true);
  move(a);
}
