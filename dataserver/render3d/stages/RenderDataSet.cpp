/*
 * Delivers an image's samples row by row at a reduced size, as bytes or as 12-bit values in words.
 * Init reads the image's dimensions, fixes the block size and allocates the buffers; GetRow then
 * locks the planes a row needs and either averages each block, takes its first sample, or hands
 * out the image's own line. Planes stay locked between calls, so that neighbouring rows do not
 * lock again. A row may point straight into a locked plane, so it must be dropped before the
 * planes are released. Copying makes a set that locks for itself, while taking over moves the
 * locks along.
 */
#include "dataserver/render3d/stages/RenderDataSet.h"

#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/RenderPropertyData.h"

namespace {

// The largest 12-bit value. Two-byte samples are cut to it on every path that delivers them; bytes
// pass unchanged.
constexpr DWORD kLargestTableSample = 4095;

// Turns a failed call into an error code: the thread's recorded one, or E_UNEXPECTED when nothing
// was recorded, so a failure cannot be returned as success.
HRESULT Recorded() {
  const HRESULT code = GetRecordedError();
  return code < 0 ? code : RecordError(E_UNEXPECTED);
}

// Whether any sample has a bit above the twelfth, four samples at a time.
bool HasDeepSamples(const WORD* in, int count) {
  unsigned long long bits = 0;
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    unsigned long long four;
    // The copy reads eight bytes without requiring the line to be aligned for them.
    std::memcpy(&four, in + x, sizeof four);
    bits |= four;
  }
  for (; x < count; ++x) bits |= in[x];
  // The mask tests the top four bits in each of the four samples: 4096 sets one of them, 4095 does
  // not. The leftover samples were collected in the lowest lane.
  return (bits & 0xF000F000F000F000ull) != 0;
}

template <class S>
S Clamped(DWORD value) {
  return static_cast<S>(sizeof(S) == 1 || value <= kLargestTableSample ? value : kLargestTableSample);
}

// Sums n lines column by column into columns, then each block of sx
// columns into blocks (which may be the columns themselves).
template <class C, class S>
void SumColumns(C* columns, const void* const* lines, int n, size_t width, int sx, int count, DWORD* blocks) {
  // The caller picks C wide enough for n samples per column, since the additions are cut to that
  // type.
  std::memset(columns, 0, sizeof(C) * width);
  for (int i = 0; i < n; ++i) {
    const S* in = static_cast<const S*>(lines[i]);
    for (size_t x = 0; x < width; ++x) columns[x] = static_cast<C>(columns[x] + in[x]);
  }
  for (int x = 0; x < count; ++x) {
    DWORD block = 0;
    for (int dx = 0; dx < sx; ++dx) block += columns[static_cast<size_t>(x) * sx + dx];
    // Stored only after the whole block is read. Because x is never above x * sx, writing into the
    // columns themselves cannot destroy one that is still needed.
    blocks[x] = block;
  }
}

// The truncated means of n lines' blocks of sx samples; sums and columns
// hold count x sx columns.
template <class S>
void Reduce(S* out, const void* const* lines, int n, int sx, int count, DWORD* sums, WORD* columns) {
  // The commonest small block, 2 x 2, is done in one pass without the sum buffers; the samples 1,
  // 2, 2, 2 give 7 >> 2 = 1.
  if (n == 2 && sx == 2) {
    const S* a = static_cast<const S*>(lines[0]);
    const S* b = static_cast<const S*>(lines[1]);
    for (int x = 0; x < count; ++x)
      out[x] = Clamped<S>((static_cast<DWORD>(a[2 * x]) + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
    return;
  }
  // The lines summed column by column (8-bit columns of up to 257 lines in
  // 16 bits), then each block's columns.
  const size_t width = static_cast<size_t>(count) * sx;
  // 257 lines of 255 make exactly 65535, the largest value a WORD holds.
  if (sizeof(S) == 1 && n <= 257)
    SumColumns<WORD, S>(columns, lines, n, width, sx, count, sums);
  else
    SumColumns<DWORD, S>(sums, lines, n, width, sx, count, sums);
  const DWORD cells = static_cast<DWORD>(n) * static_cast<DWORD>(sx);
  // A power of two divides by a shift; any other count exactly, so that a
  // block of equal samples keeps their value: by the reciprocal rounded up
  // to 40 bits, exact for sums below 2^40 / cells (16-bit samples in blocks
  // of fewer than 4096), else by division.
  int shift = -1;
  for (int b = 0; b < 31; ++b)
    if (cells == (1u << b)) shift = b;
  if (shift >= 0) {
    for (int x = 0; x < count; ++x) out[x] = Clamped<S>(sums[x] >> shift);
  } else if (cells < 4096) {
    // For 3 cells this is 366503875926, just above a third of 2^40. Three samples of 10 sum to 30
    // and come back as 10; a reciprocal rounded down would give 9.
    const unsigned long long reciprocal = ((1ull << 40) + cells - 1) / cells;
    for (int x = 0; x < count; ++x) out[x] = Clamped<S>(static_cast<DWORD>((sums[x] * reciprocal) >> 40));
  } else {
    for (int x = 0; x < count; ++x) out[x] = Clamped<S>(sums[x] / cells);
  }
}

}  // namespace

// Samples of a channel wider than 16 bits (32-bit, float, 64-bit), every
// stride-th, as 12-bit samples.
void NarrowSamples(WORD* out, const void* line, int type, int stride, int count) {
  for (int x = 0; x < count; ++x) {
    const size_t i = static_cast<size_t>(x) * stride;
    if (type == 5) {
      const float v = static_cast<const float*>(line)[i];
      // The first test is negated so that NaN becomes 0 along with the negative values. The upper
      // bound comes before the cast, which is undefined for a float out of range. Fractions are
      // cut: 7.9 becomes 7.
      out[x] = !(v > 0.0f) ? 0 : v >= 4095.0f ? 4095 : static_cast<WORD>(v);
    } else {
      const unsigned long long v =
          type == 4 ? static_cast<const DWORD*>(line)[i] : static_cast<const unsigned long long*>(line)[i];
      out[x] = static_cast<WORD>(v > kLargestTableSample ? kLargestTableSample : v);
    }
  }
}

namespace {

template <class S>
void FirstSamples(S* out, const S* line, int sx, int count) {
  // The other samples of a block are ignored. With sx = 1 this is a plain clamping copy, which
  // GetRow uses for lines with deeper samples.
  for (int x = 0; x < count; ++x) out[x] = Clamped<S>(line[x * sx]);
}

}  // namespace

// Clears first, so the same object can be set up again for another image.
HRESULT CRenderDataSet::Init(IUnknown* image, const CRenderPropertyData* settings, int flag) {
  Clear();
  m_flag = flag;
  if (!image || !settings) return RecordError(E_INVALIDARG);
  m_source.Attach(image);
  if (!m_source.Connect()) return Recorded();
  const int fullX = m_source.GetSamplesPerLine();
  const int fullY = m_source.GetLineCount();
  const int fullZ = m_source.GetPlaneCount();
  const int channels = m_source.GetChannelCount();
  m_times = m_source.GetTimePointCount();
  // A size of zero or less may come from a failed query, so an error already recorded goes before
  // the general one.
  if (fullX <= 0 || fullY <= 0 || fullZ <= 0 || channels < 0)
    return GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_INVALIDARG);
  const int sx = settings->GetStepX(), sy = settings->GetStepY(), sz = settings->GetStepZ();
  // A step may not exceed the image, which guarantees at least one block along each axis.
  if (sx < 1 || sy < 1 || sz < 1 || sx > fullX || sy > fullY || sz > fullZ) return RecordError(E_INVALIDARG);
  m_factorX = sx, m_factorY = sy, m_factorZ = sz;
  m_averaging = settings->GetSubsampleBySkipping() == 0;
  m_direct = sx == 1 && sy == 1 && sz == 1;
  // Samples that do not fill a block are dropped: 100 samples with a step of 3 give 33, and the
  // last one is not read.
  m_sizeX = fullX / sx, m_sizeY = fullY / sy, m_sizeZ = fullZ / sz;
  // A result voxel covers a whole block, so its size grows with the step.
  m_voxelX = m_source.GetVoxelSizeX(false) * sx;
  m_voxelY = m_source.GetVoxelSizeY(false) * sy;
  m_voxelZ = m_source.GetVoxelSizeZ(false) * sz;
  // The short row also takes the clamped copy of a direct line.
  if (!m_shorts.SetSize(m_sizeX)) return RecordOutOfMemory();
  if ((m_averaging || sx != 1) && !m_bytes.SetSize(m_sizeX)) return RecordOutOfMemory();
  // From here on, a non-null m_phases is the sign that blocks are averaged. It holds one source
  // for each of a block's sz planes, as all of them must be locked at the same time. A step of 1
  // on every axis leaves nothing to average and goes without.
  if (m_averaging && !m_direct) {
    m_phases.reset(new (std::nothrow) CImageSourceArray);
    if (!m_phases || !m_phases->Default().Assign(&m_source) || !m_phases->Reset(sz) ||
        !m_sums.SetSize(m_sizeX * sx) || !m_columns.SetSize(m_sizeX * sx) || !m_lines.SetSize(sy * sz))
      return RecordOutOfMemory();
  }
  // Even without averaging one entry is needed, for the single plane a row is read from.
  if (!m_planes.SetSize(sz)) return RecordOutOfMemory();
  if (!m_kinds.CreateOrEmpty(channels) || !m_wide.CreateOrEmpty(channels)) return RecordOutOfMemory();
  bool wide = false;
  for (int c = 0; c < channels; ++c) {
    // Types above 3 are remembered in m_wide and narrowed to words when read. The kind is also the
    // number of bytes per delivered sample, and LoadSlice multiplies by it.
    const int type = m_source.GetDataType(c);
    if (type == 0) return Recorded();
    *m_kinds.ElementAt(c) = type == 1 ? 1 : 2;
    *m_wide.ElementAt(c) = type > 3 ? type : 0;
    wide = wide || type > 3;
  }
  // The block's lines of a wide channel, narrowed before they are averaged.
  if (wide && m_phases && !m_narrowed.SetSize(sy * sz * fullX)) return RecordOutOfMemory();
  m_fullX = fullX;
  return S_OK;
}

int CRenderDataSet::GetChannelKind(int channel) const {
  // The 0 for a channel out of range is what GetRow and LoadSlice test to refuse it.
  return channel >= 0 && channel < m_kinds.GetSize() ? m_kinds.GetAt(channel) : 0;
}

void CRenderDataSet::ReleaseRow() {
  // The row goes first because it may point into a plane that is about to be unlocked.
  m_row = nullptr;
  m_kind = 0;
  ReleasePlanes();
}

void CRenderDataSet::ReleasePlanes() {
  // With phase sources, exactly the first m_heldPlanes of them are locked. Without them the kept
  // entries hold the locks, and all of those are released, not just the one in use.
  if (m_phases)
    for (int k = 0; k < m_heldPlanes; ++k) PlaneSource(k).Unlock();
  else
    ReleaseKeptPlanes();
  m_heldPlanes = 0;
  m_heldChannel = -1;
}

void CRenderDataSet::ReleaseKeptPlanes() {
  for (int e = 0; e < kKeptPlanes; ++e) {
    // A non-null table marks an entry as locked, so clearing it after the unlock prevents a second
    // one.
    if (!m_kept[e].table) continue;
    KeptSource(e).Unlock();
    m_kept[e].table = nullptr;
  }
}

// Keeps several recently read planes locked, so that reading alternately from a few channels or
// planes does not lock again each time. A hit only renews the entry's age; a miss locks the plane
// in a free entry or in place of the oldest.
HRESULT CRenderDataSet::HoldKeptPlane(int channel, int time, int z) {
  auto holds = [&](const KeptPlane& k) { return k.table && k.channel == channel && k.time == time && k.z == z; };
  int chosen = -1;
  for (int e = 0; e < kKeptPlanes && chosen < 0; ++e)
    if (holds(m_kept[e])) chosen = e;
  if (chosen < 0) {
    // The further entries' sources, made when first wanted; without them
    // entry 0 serves alone.
    if (!m_keptSources) {
      m_keptSources.reset(new (std::nothrow) CImageSourceArray);
      if (m_keptSources &&
          (!m_keptSources->Default().Assign(&m_source) || !m_keptSources->Reset(kKeptPlanes - 1)))
        m_keptSources.reset();
    }
    const int entries = m_keptSources ? kKeptPlanes : 1;
    // A free entry, else the least recently read.
    chosen = 0;
    for (int e = 0; e < entries; ++e) {
      if (!m_kept[e].table) {
        chosen = e;
        break;
      }
      // With ages 5, 9 and 7 the first entry is replaced.
      if (m_kept[e].used < m_kept[chosen].used) chosen = e;
    }
    KeptPlane& entry = m_kept[chosen];
    // The entry's source must let go of its old plane before it locks the next one.
    if (entry.table) KeptSource(chosen).Unlock();
    // The block's first plane: with a step of 4, z = 3 reads plane 12.
    entry.table = KeptSource(chosen).LockPlane(channel, time, z * m_factorZ, CImageSource::kRead, 0);
    if (!entry.table) {
      const HRESULT hr = Recorded();
      // A failed lock gives up the other kept planes too, so nothing is recorded as held
      // afterwards.
      ReleasePlanes();
      return hr;
    }
    entry.channel = channel, entry.time = time, entry.z = z;
  }
  m_kept[chosen].used = ++m_keptClock;
  // GetRow reads its lines through slot 0, whichever entry holds the plane.
  m_planes.GetData()[0] = m_kept[chosen].table;
  m_heldPlanes = 1;
  m_heldChannel = channel, m_heldTime = time, m_heldZ = z;
  return S_OK;
}

CImageSource& CRenderDataSet::PlaneSource(int k) { return m_phases ? *m_phases->GetAt(k) : m_source; }

HRESULT CRenderDataSet::HoldPlanes(int channel, int time, int z) {
  // The usual case when rows are read in order: the plane of the previous row is still held.
  if (m_heldPlanes && channel == m_heldChannel && time == m_heldTime && z == m_heldZ) return S_OK;
  if (!m_phases) return HoldKeptPlane(channel, time, z);
  ReleasePlanes();
  // Averaging reads the block's sz planes, one source each; otherwise the
  // block's first plane.
  const int count = m_phases ? m_factorZ : 1;
  void*** tables = m_planes.GetData();
  for (int k = 0; k < count; ++k) {
    // With a step of 4, z = 2 locks planes 8 to 11, one in each source.
    tables[k] = PlaneSource(k).LockPlane(channel, time, z * m_factorZ + k, CImageSource::kRead, 0);
    if (!tables[k]) {
      const HRESULT hr = Recorded();
      ReleasePlanes();
      return hr;
    }
    // Counted after each success, so that ReleasePlanes unlocks just those that were locked if a
    // later one fails.
    m_heldPlanes = k + 1;
  }
  // Noted only once all planes are held; a block locked in part must not pass for a match in the
  // next call.
  m_heldChannel = channel, m_heldTime = time, m_heldZ = z;
  return S_OK;
}

// Leaves the row in m_row and its kind in m_kind. The row may lie in a locked plane or in a buffer
// that the next call reuses, so it lasts only until the next GetRow or release. After a failure
// m_row is null.
HRESULT CRenderDataSet::GetRow(int channel, int time, int z, int y) {
  m_row = nullptr;
  m_kind = 0;
  const int kind = GetChannelKind(channel);
  if (kind == 0 || z < 0 || z >= m_sizeZ || y < 0 || y >= m_sizeY) {
    ReleasePlanes();
    return RecordError(E_UNEXPECTED);
  }
  const int wide = m_wide.GetAt(channel);
  // A time point out of range reads the first one and is not an error, unlike a bad channel, z or
  // y.
  if (time < 0 || time >= m_times) time = 0;
  const HRESULT hr = HoldPlanes(channel, time, z);
  if (hr < 0) return hr;
  void** const* tables = m_planes.GetData();
  if (m_phases) {
    // The block's sy x sz lines, averaged.
    const void** lines = m_lines.GetData();
    for (int j = 0; j < m_factorY; ++j)
      for (int k = 0; k < m_factorZ; ++k) {
        const int i = j * m_factorZ + k;
        lines[i] = tables[k][y * m_factorY + j];
        if (wide) {
          WORD* narrowed = m_narrowed.GetData() + static_cast<size_t>(i) * m_fullX;
          // All samples of the line are taken here, stride 1, because Reduce does the blocks. The
          // mean is therefore one of clamped samples.
          NarrowSamples(narrowed, lines[i], wide, 1, m_fullX);
          lines[i] = narrowed;
        }
      }
    const int n = m_factorY * m_factorZ;
    // The output type selects the instantiation of Reduce, so the kind must match the type the
    // lines are read as; a narrowed wide channel has kind 2.
    if (kind == 1) {
      Reduce(m_bytes.GetData(), lines, n, m_factorX, m_sizeX, m_sums.GetData(), m_columns.GetData());
      m_row = m_bytes.GetData();
    } else {
      Reduce(m_shorts.GetData(), lines, n, m_factorX, m_sizeX, m_sums.GetData(), m_columns.GetData());
      m_row = m_shorts.GetData();
    }
  } else {
    const void* line = tables[0][y * m_factorY];
    if (wide) {
      // Narrowing and skipping happen in one pass: the stride picks the first sample of each
      // block.
      NarrowSamples(m_shorts.GetData(), line, wide, m_factorX, m_sizeX);
      m_row = m_shorts.GetData();
    } else if (m_factorX == 1) {
      // The image's own line; a two-byte one with deeper samples clamped.
      m_row = line;
      // Looking for deeper samples first saves the copy for lines that are within 12 bits already.
      if (kind == 2 && HasDeepSamples(static_cast<const WORD*>(line), m_sizeX)) {
        FirstSamples(m_shorts.GetData(), static_cast<const WORD*>(line), 1, m_sizeX);
        m_row = m_shorts.GetData();
      }
    } else if (kind == 1) {
      FirstSamples(m_bytes.GetData(), static_cast<const BYTE*>(line), m_factorX, m_sizeX);
      m_row = m_bytes.GetData();
    } else {
      FirstSamples(m_shorts.GetData(), static_cast<const WORD*>(line), m_factorX, m_sizeX);
      m_row = m_shorts.GetData();
    }
  }
  // Set last, so a kind other than 0 always goes with a finished row.
  m_kind = kind;
  return S_OK;
}

// Writes the slice without gaps between rows, so out must have room for m_sizeX * m_sizeY samples
// of the channel's kind in bytes.
HRESULT CRenderDataSet::LoadSlice(int channel, int time, int z, void* out) {
  ReleaseRow();
  const int kind = GetChannelKind(channel);
  if (kind == 0 || z < 0 || z >= m_sizeZ || !out) return RecordError(E_UNEXPECTED);
  const size_t row = static_cast<size_t>(m_sizeX) * kind;
  BYTE* target = static_cast<BYTE*>(out);
  // Reduced and wide data go row by row through GetRow. The rest can be copied from one locked
  // plane.
  if (!m_direct || m_wide.GetAt(channel)) {
    for (int y = 0; y < m_sizeY; ++y) {
      const HRESULT hr = GetRow(channel, time, z, y);
      if (hr < 0) return hr;
      std::memcpy(target + y * row, m_row, row);
    }
    ReleaseRow();
    return S_OK;
  }
  if (time < 0 || time >= m_times) time = 0;
  // No step is applied to z, as this path is only reached with a step of 1 on every axis.
  void** lines = m_source.LockPlane(channel, time, z, CImageSource::kRead, 0);
  if (!lines) return Recorded();
  for (int y = 0; y < m_sizeY; ++y) {
    if (kind == 1) {
      std::memcpy(target + y * row, lines[y], row);
    } else {
      const WORD* in = static_cast<const WORD*>(lines[y]);
      WORD* o = reinterpret_cast<WORD*>(target + y * row);
      // The same limit that GetRow applies, so both ways of reading give equal samples.
      for (int x = 0; x < m_sizeX; ++x) o[x] = Clamped<WORD>(in[x]);
    }
  }
  m_source.Unlock();
  return S_OK;
}

void CRenderDataSet::Clear() {
  // Must come first: unlocking goes through the sources and the plane table that are dropped
  // below.
  ReleaseRow();
  m_keptSources.reset();
  m_source.Attach(nullptr);
  m_phases.reset();
  m_bytes.Free();
  m_shorts.Free();
  m_sums.Free();
  m_columns.Free();
  m_lines.Free();
  m_planes.Free();
  m_narrowed.Free();
  m_kinds.Free();
  m_wide.Free();
  m_factorX = m_factorY = m_factorZ = 0;
  // Sizes of 0 make GetRow and LoadSlice refuse every position until the next Init.
  m_sizeX = m_sizeY = m_sizeZ = m_times = m_fullX = 0;
  m_voxelX = m_voxelY = m_voxelZ = 0.0;
  m_averaging = 1;
  m_direct = 0;
}

// Leaves out the row and the held planes, because a copy has no locks of its own yet; TakeFrom
// carries those over itself.
void CRenderDataSet::CopyScalars(const CRenderDataSet& o) {
  m_flag = o.m_flag;
  m_factorX = o.m_factorX, m_factorY = o.m_factorY, m_factorZ = o.m_factorZ;
  m_sizeX = o.m_sizeX, m_sizeY = o.m_sizeY, m_sizeZ = o.m_sizeZ, m_times = o.m_times;
  m_fullX = o.m_fullX;
  m_voxelX = o.m_voxelX, m_voxelY = o.m_voxelY, m_voxelZ = o.m_voxelZ;
  m_averaging = o.m_averaging, m_direct = o.m_direct;
}

BOOL CRenderDataSet::CopyFrom(const CRenderDataSet* other) {
  // Without this test, Clear would empty the very set that is to be copied. A null source is
  // allowed and leaves this set empty.
  if (other == this) return TRUE;
  Clear();
  if (!other) return TRUE;
  bool ok = m_source.Assign(&other->m_source) && m_kinds.CopyFrom(other->m_kinds) &&
            m_wide.CopyFrom(other->m_wide) &&
            m_narrowed.CopyFrom(other->m_narrowed) && m_bytes.CopyFrom(other->m_bytes) &&
            m_shorts.CopyFrom(other->m_shorts) && m_sums.CopyFrom(other->m_sums) &&
            m_columns.CopyFrom(other->m_columns) &&
            m_lines.CopyFrom(other->m_lines) && m_planes.CopyFrom(other->m_planes);
  // The phase sources are made anew from this set's own m_source, which is why that is assigned
  // first. The sources for kept planes are not copied; they are made when first wanted.
  if (ok && other->m_phases) {
    m_phases.reset(new (std::nothrow) CImageSourceArray);
    ok = m_phases && m_phases->Default().Assign(&m_source) && m_phases->Reset(other->m_phases->GetCount());
  }
  // A copy that fails halfway ends as an empty set.
  if (!ok) {
    Clear();
    return FALSE;
  }
  CopyScalars(*other);
  return TRUE;
}

HRESULT CRenderDataSet::MoveFrom(CRenderDataSet* other) {
  // Only a set with the same row length is accepted.
  if (!other || other->m_sizeX != m_sizeX) return RecordError(E_INVALIDARG);
  // The phase sources read the image too: the whole set comes along.
  TakeFrom(other);
  return S_OK;
}

void CRenderDataSet::TakeFrom(CRenderDataSet* other) {
  if (!other || other == this) return;
  Clear();
  m_source.TakeOver(&other->m_source);
  m_phases = std::move(other->m_phases);
  m_bytes.TakeBlockFrom(other->m_bytes);
  m_shorts.TakeBlockFrom(other->m_shorts);
  m_sums.TakeBlockFrom(other->m_sums);
  m_columns.TakeBlockFrom(other->m_columns);
  m_lines.TakeBlockFrom(other->m_lines);
  m_narrowed.TakeBlockFrom(other->m_narrowed);
  m_kinds.TakeBlockFrom(other->m_kinds);
  m_wide.TakeBlockFrom(other->m_wide);
  m_planes.TakeBlockFrom(other->m_planes);
  // Must precede the final Clear, which sets the other set's scalars to 0.
  CopyScalars(*other);
  // The row and the record of held planes stay valid only together with the buffers and sources
  // taken above.
  m_row = other->m_row, m_kind = other->m_kind;
  m_heldPlanes = other->m_heldPlanes, m_heldChannel = other->m_heldChannel;
  m_heldTime = other->m_heldTime, m_heldZ = other->m_heldZ;
  m_keptSources = std::move(other->m_keptSources);
  m_keptClock = other->m_keptClock;
  for (int e = 0; e < kKeptPlanes; ++e) {
    m_kept[e] = other->m_kept[e];
    // The lock now belongs to this set. A table left behind would make the other set's Clear
    // unlock it.
    other->m_kept[e].table = nullptr;
  }
  // Likewise, a count of 0 leaves the other set no planes to release.
  other->m_row = nullptr, other->m_kind = 0, other->m_heldPlanes = 0;
  other->Clear();
}
