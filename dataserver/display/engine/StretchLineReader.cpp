/*
 * Hands out lines of samples from the image tree to a stretch renderer. Line looks first in the
 * slot's two buffers, then in the slot's tile of transposed columns, and otherwise copies the line
 * out with Read. The constructor allocates the row buffers, so Ready has to be true before Line is
 * called, while FillTile allocates a slot's tile when it is first wanted. InPlace bypasses buffers
 * and tiles and returns a pointer into the store itself.
 */
#include "dataserver/display/engine/StretchLineReader.h"

#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/AxisLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/image/MappedLine.h"

using M = CImageMemoryManager;

CStretchLineReader::CStretchLineReader(ImageWord* root, int lineAxis, int crossAxis, const int position[4], int first,
                                       int count, Pairing pairing, int slots)
    : m_root(root),
      m_lineAxis(lineAxis),
      m_crossAxis(crossAxis),
      m_position{position[0], position[1], position[2], position[3]},
      m_first(first),
      m_count(count),
      m_pairing(pairing),
      m_slots(static_cast<size_t>(slots > 0 ? slots : 0)) {
  // Two bytes a sample serve both sample sizes, and a count of zero or less still asks for two
  // bytes.
  const size_t bytes = static_cast<size_t>(count > 0 ? count : 1) * 2;
  for (Slot& s : m_slots)
    for (void*& b : s.buffer)
      if (!(b = ScratchAlloc(bytes))) m_ready = false;
  if (pairing == kPairsAcross && !(m_spare = ScratchAlloc(bytes))) m_ready = false;
  // Such a line takes one sample from each of m_count stored lines, which is the scattered access
  // a tile replaces.
  m_tiles = crossAxis == 0 && lineAxis != 0 && pairing == kNoPairs && count > 0;
}

CStretchLineReader::~CStretchLineReader() {
  for (Slot& s : m_slots) {
    for (void* b : s.buffer) ScratchFree(b);
    ScratchFree(s.tile);
    ScratchFree(s.sources);
  }
  ScratchFree(m_spare);
}

const void* CStretchLineReader::Line(int slot, int channel, int type, int index, int keep) {
  Slot& s = m_slots[static_cast<size_t>(slot)];
  // The match is by index alone, so a slot has to stay with one channel and type. Since -1 marks
  // an empty buffer, index must not be negative.
  for (int i = 0; i < 2; ++i)
    if (s.index[i] == index) return s.buffer[i];
  if (m_tiles && !s.tileless) {
    const size_t line = static_cast<size_t>(m_count) * KernelSampleBytes(type);
    const auto inTile = [&](int i) { return i >= s.tileStart && i < s.tileEnd; };
    if (inTile(index)) return static_cast<BYTE*>(s.tile) + (index - s.tileStart) * line;
    // A refill moves every line of the tile, so a kept line inside it stays.
    if (!(keep >= 0 && inTile(keep)) && FillTile(s, channel, type, index) && inTile(index))
      return static_cast<BYTE*>(s.tile) + (index - s.tileStart) * line;
  }
  const int into = s.index[0] == keep && keep >= 0 ? 1 : 0;
  // Marked empty before the read, so a failed read leaves no index on half-overwritten samples.
  s.index[into] = -1;
  bool ok = true;
  if (m_pairing == kPairsAcross) {
    ok = Read(s.buffer[into], channel, type, 2 * index, m_first, m_count, false) &&
         Read(m_spare, channel, type, 2 * index + 1, m_first, m_count, false);
    if (ok) AverageLinePair(s.buffer[into], s.buffer[into], m_spare, type, 0, m_count);
  } else {
    ok = Read(s.buffer[into], channel, type, index, m_first, m_count, m_pairing == kPairsAlong);
  }
  if (!ok) return nullptr;
  s.index[into] = index;
  return s.buffer[into];
}

const void* CStretchLineReader::InPlace(int channel, int type, int index) const {
  const int w = KernelSampleBytes(type);
  if (m_lineAxis != 0 || m_pairing != kNoPairs || !w || m_count <= 0 || index < 0) return nullptr;
  int idx[4] = {m_position[0], m_position[1], m_position[2], m_position[3]};
  idx[m_crossAxis] = index;
  ImageWord* lines = M::Child(M::Child(M::Child(m_root, channel), idx[3]), idx[2]);
  // A swapped line has no address to hand out, and a line shorter than first + count would be
  // overrun; for both the caller gets null.
  if (M::SwapFileOf(lines) || static_cast<size_t>(m_first) + m_count > M::Header(lines)[2]) return nullptr;
  return reinterpret_cast<const BYTE*>(lines[idx[1]]) + static_cast<size_t>(m_first) * w;
}

bool CStretchLineReader::Read(void* out, int channel, int type, int cross, int first, int count, bool pairs) {
  const int w = KernelSampleBytes(type);
  // Nothing to read counts as success and leaves the output untouched.
  if (!w || count <= 0) return true;
  int idx[4] = {m_position[0], m_position[1], m_position[2], m_position[3]};
  idx[m_crossAxis] = cross;
  ImageWord* times = M::Child(m_root, channel);
  switch (m_lineAxis) {
    case 0: {
      ImageWord* lines = M::Child(M::Child(times, idx[3]), idx[2]);
      if (pairs) return GatherPairsAlongSamples(out, lines, idx[1], type, first, count) != 0;
      const size_t samples = M::Header(lines)[2];
      CMappedLine line;
      const BYTE* data = line.Map(lines, idx[1], 1, samples * w, false);
      if (!data) return false;
      std::memcpy(out, data + static_cast<size_t>(first) * w, static_cast<size_t>(count) * w);
      return true;
    }
    case 1: {
      ImageWord* lines = M::Child(M::Child(times, idx[3]), idx[2]);
      if (pairs)
        GatherPairsAlongLines(out, lines, type, idx[0], first, count);
      else
        GatherAlongLines({lines, out, type, idx[0], 0, 0, first, count});
      return true;
    }
    case 2: {
      ImageWord* planes = M::Child(times, idx[3]);
      if (pairs)
        GatherPairsAlongPlanes(out, planes, type, idx[0], idx[1], first, count);
      else
        GatherAlongPlanes({planes, out, type, idx[0], idx[1], 0, first, count});
      return true;
    }
    default:
      if (pairs)
        GatherPairsAlongTimes(out, times, type, idx[0], idx[1], idx[2], first, count);
      else
        GatherAlongTimes({times, out, type, idx[0], idx[1], idx[2], first, count});
      return true;
  }
}

bool CStretchLineReader::FillTile(Slot& s, int channel, int type, int start) {
  // Emptied first, so that no failure below leaves a column range that Line would trust.
  s.tileStart = s.tileEnd = 0;
  const int w = KernelSampleBytes(type);
  if (!w) return false;
  // The source line addresses are collected once per slot and reused by later refills, which is a
  // second reason to keep a slot on one channel.
  if (!s.tile) {
    s.tile = ScratchAlloc(static_cast<size_t>(kTileColumns) * m_count * 2);
    s.sources = static_cast<const BYTE**>(ScratchAlloc(static_cast<size_t>(m_count) * sizeof(const BYTE*)));
    if (!s.tile || !s.sources) {
      // This lasts for the reader's life: Line stops trying tiles for the slot and reads line by
      // line.
      s.tileless = true;
      return false;
    }
    ImageWord* times = M::Child(m_root, channel);
    int idx[4] = {m_position[0], m_position[1], m_position[2], m_position[3]};
    s.samples = -1;
    for (int k = 0; k < m_count; ++k) {
      idx[m_lineAxis] = m_first + k;
      ImageWord* lines = M::Child(M::Child(times, idx[3]), idx[2]);
      if (M::SwapFileOf(lines)) {
        s.tileless = true;
        return false;
      }
      const int samples = static_cast<int>(M::Header(lines)[2]);
      // Stopping at the shortest line keeps the copy within all of them: lengths 500 and 480 give
      // 480.
      s.samples = s.samples < 0 ? samples : std::min(s.samples, samples);
      s.sources[k] = reinterpret_cast<const BYTE*>(lines[idx[1]]);
    }
  }
  // Start 448 with 480 samples gives 32 columns. A start at or past the end gives none, and Line
  // falls back to Read.
  const int end = std::min(start + kTileColumns, s.samples);
  if (end <= start) return false;
  const int columns = end - start;
  // Column c of the tile is line c: element k of it is sample start + c of source line k.
  const size_t step = static_cast<size_t>(m_count);
  for (int k = 0; k < m_count; ++k) {
    const BYTE* from = s.sources[k] + static_cast<size_t>(start) * w;
    // The next tile's samples of this line are fetched while the others are copied.
    if (end < s.samples) __builtin_prefetch(from + static_cast<size_t>(columns) * w);
    if (w == 1) {
      BYTE* to = static_cast<BYTE*>(s.tile) + k;
      for (int c = 0; c < columns; ++c, to += step) *to = from[c];
    } else {
      WORD* to = static_cast<WORD*>(s.tile) + k;
      const auto* words = reinterpret_cast<const WORD*>(from);
      for (int c = 0; c < columns; ++c, to += step) *to = words[c];
    }
  }
  s.tileStart = start;
  s.tileEnd = end;
  return true;
}
