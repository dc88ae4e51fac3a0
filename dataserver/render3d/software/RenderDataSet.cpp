/*
 * Reads an image volume at a resolution lowered by whole-number steps, one channel and one row at
 * a time, into a buffer that is reused. Load must succeed first: it checks the steps, derives the
 * reduced sizes, notes the bytes per sample of each channel and sizes the buffers. LoadRow then
 * either copies a locked line or sums reduction cells into m_sums and divides, while LoadSlice
 * gathers rows from LoadRow or from a locked plane. m_loaded says whether m_row holds a finished
 * row, so loads clear it at the start and LoadRow sets it last.
 */
#include "dataserver/render3d/software/RenderDataSet.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/RenderPropertyData.h"

namespace {

constexpr int kLargestTableSample = 4095;

// Rounds down, so an incomplete cell at the far edge is dropped: 7 samples at step 2 give 3, and
// sample 6 is not read. A positive size below the step still gives 1.
int Reduced(int size, int step) {
  if (size <= 0) return 0;
  const int n = size / step;
  return n < 1 ? 1 : n;
}

// Adds each reduced sample's cellX samples of one line to its sum.
template <class S>
void AddCells(DWORD* sums, const S* in, int count, int cellX, int stepX) {
  // The special cases give the same sums as the general loop at the end. Those for 2 and 3 index
  // by cellX instead of stepX, which holds because LoadRow passes a cellX that is either 1 or
  // equal to stepX.
  if (cellX == 1 && stepX == 1) {
    for (int x = 0; x < count; ++x) sums[x] += in[x];
  } else if (cellX == 1) {
    for (int x = 0; x < count; ++x) sums[x] += in[x * stepX];
  } else if (cellX == 2) {
    for (int x = 0; x < count; ++x) sums[x] += static_cast<DWORD>(in[2 * x]) + in[2 * x + 1];
  } else if (cellX == 3) {
    for (int x = 0; x < count; ++x) sums[x] += static_cast<DWORD>(in[3 * x]) + in[3 * x + 1] + in[3 * x + 2];
  } else {
    for (int x = 0; x < count; ++x)
      for (int dx = 0; dx < cellX; ++dx) sums[x] += in[x * stepX + dx];
  }
}

}  // namespace

HRESULT CRenderDataSet::Load(IUnknown* image, const CRenderPropertyData* settings, int variant) {
  if (!image || !settings) return RecordError(E_INVALIDARG);
  // Cleared before anything can fail, so that a failed Load does not leave a row of the previous
  // image readable through GetByteTable.
  m_loaded = 0;
  m_source.Attach(image);
  if (!m_source.Connect()) return GetRecordedError() ? GetRecordedError() : RecordError(E_UNEXPECTED);
  m_fullX = m_source.GetSamplesPerLine();
  m_fullY = m_source.GetLineCount();
  m_fullZ = m_source.GetPlaneCount();
  m_times = m_source.GetTimePointCount();
  m_channels = m_source.GetChannelCount();
  // A line or plane count of 0 passes here but is refused by the step check below, since a step of
  // at least 1 then exceeds its side.
  if (m_fullX <= 0 || m_fullY < 0 || m_fullZ < 0 || m_channels < 0) return RecordError(E_INVALIDARG);
  m_stepX = settings->GetStepX();
  m_stepY = settings->GetStepY();
  m_stepZ = settings->GetStepZ();
  // A step larger than its side would leave nothing to reduce.
  if (m_stepX < 1 || m_stepY < 1 || m_stepZ < 1 || m_stepX > m_fullX || m_stepY > m_fullY || m_stepZ > m_fullZ)
    return RecordError(E_INVALIDARG);
  m_skip = settings->GetSubsampleBySkipping() != 0;
  m_variant = variant;
  m_sizeX = Reduced(m_fullX, m_stepX);
  m_sizeY = Reduced(m_fullY, m_stepY);
  m_sizeZ = Reduced(m_fullZ, m_stepZ);
  if (!m_types.CreateOrEmpty(m_channels)) return RecordOutOfMemory();
  for (int c = 0; c < m_channels; ++c) {
    // Any other sample size is stored as 0. Load still succeeds, and LoadRow and LoadSlice refuse
    // just that channel.
    const int bytes = m_source.GetBytesPerSample(c);
    *m_types.ElementAt(c) = bytes == 1 ? 1 : (bytes == 2 ? 2 : 0);
  }
  const double sx = m_source.GetVoxelSizeX(false) * m_stepX;
  const double sy = m_source.GetVoxelSizeY(false) * m_stepY;
  const double sz = m_source.GetVoxelSizeZ(false) * m_stepZ;
  m_voxelX = sx, m_voxelY = sy, m_voxelZ = sz;
  // The ratios use the reduced sizes, steps included: x of 0.1 at step 2 and z of 0.5 at step 1
  // give 0.5 / 0.2 = 2.5.
  m_ratioY = (sx < 1e-12 || sy < 1e-12) ? 1.0 : sy / sx;
  m_ratioZ = (sx < 1e-12 || sz < 1e-12) ? 1.0 : sz / sx;
  // Two bytes per sample whatever the channel, so one buffer serves 8-bit and deeper channels
  // without being resized between rows.
  if (!m_row.SetSize(m_sizeX * 2) || !m_sums.SetSize(m_sizeX)) return RecordOutOfMemory();
  return S_OK;
}

HRESULT CRenderDataSet::LoadRow(int channel, int sourceSelector, int z, int y) {
  m_loaded = 0;
  const int type = GetDataType(channel);
  if (channel < 0 || channel >= m_channels || type == 0 || z < 0 || z >= m_sizeZ || y < 0 || y >= m_sizeY)
    return RecordError(E_UNEXPECTED);
  // A selector outside the time points reads time point 0 instead of failing.
  const int time = sourceSelector < 0 || sourceSelector >= m_times ? 0 : sourceSelector;
  const int cellX = m_skip ? 1 : m_stepX, cellY = m_skip ? 1 : m_stepY, cellZ = m_skip ? 1 : m_stepZ;
  // When skipping, the cell is one voxel even at larger steps, so the x step is tested too: a
  // straight copy would take neighbouring samples where every m_stepX-th is wanted. Larger y and z
  // steps are fine here, as they only choose the line.
  if (cellX * cellY * cellZ == 1 && m_stepX == 1) {
    // One voxel per sample: the line itself, deep samples clamped.
    const void* samples = m_source.LockLine(channel, time, z * m_stepZ, y * m_stepY, CImageSource::kRead, 0);
    if (!samples) {
      const HRESULT code = GetRecordedError();
      return code < 0 ? code : RecordError(E_UNEXPECTED);
    }
    if (type == 1) {
      std::memcpy(m_row.GetData(), samples, static_cast<size_t>(m_sizeX));
    } else {
      const WORD* in = static_cast<const WORD*>(samples);
      WORD* out = reinterpret_cast<WORD*>(m_row.GetData());
      for (int x = 0; x < m_sizeX; ++x) out[x] = in[x] > kLargestTableSample ? kLargestTableSample : in[x];
    }
    m_source.Unlock();
    m_loaded = 1;
    return S_OK;
  }
  DWORD* sums = m_sums.GetData();
  // The sums are added to line by line, so they must start at zero for each row.
  std::memset(sums, 0, sizeof(DWORD) * static_cast<size_t>(m_sizeX));
  for (int dz = 0; dz < cellZ; ++dz) {
    const int plane = z * m_stepZ + dz;
    if (plane >= m_fullZ) break;
    for (int dy = 0; dy < cellY; ++dy) {
      const int line = y * m_stepY + dy;
      if (line >= m_fullY) break;
      const void* samples = m_source.LockLine(channel, time, plane, line, CImageSource::kRead, 0);
      if (!samples) {
        const HRESULT code = GetRecordedError();
        return code < 0 ? code : RecordError(E_UNEXPECTED);
      }
      if (type == 1)
        AddCells(sums, static_cast<const BYTE*>(samples), m_sizeX, cellX, m_stepX);
      else
        AddCells(sums, static_cast<const WORD*>(samples), m_sizeX, cellX, m_stepX);
    }
  }
  m_source.Unlock();
  // Dividing by the full cell size is right because Reduced rounds down: the last cell ends at
  // size x step - 1, which is inside the image.
  const DWORD cells = static_cast<DWORD>(cellX) * cellY * cellZ;
  // A cell count that is a power of two divides by a shift.
  int shift = -1;
  // Eight voxels (2 x 2 x 2) give shift 3; twelve (3 x 2 x 2) match no power, shift stays -1 and
  // the sums are divided. Both ways drop the fraction.
  for (int b = 0; b < 31; ++b)
    if (cells == (1u << b)) shift = b;
  if (type == 1) {
    BYTE* out = m_row.GetData();
    if (shift >= 0)
      for (int x = 0; x < m_sizeX; ++x) out[x] = static_cast<BYTE>(sums[x] >> shift);
    else
      for (int x = 0; x < m_sizeX; ++x) out[x] = static_cast<BYTE>(sums[x] / cells);
  } else {
    WORD* out = reinterpret_cast<WORD*>(m_row.GetData());
    // The clamp applies to the average, not to the single voxels: 5000 and 1000 give 3000, where
    // clamping first would give 2547.
    for (int x = 0; x < m_sizeX; ++x) {
      const DWORD value = shift >= 0 ? sums[x] >> shift : sums[x] / cells;
      out[x] = static_cast<WORD>(value > kLargestTableSample ? kLargestTableSample : value);
    }
  }
  m_loaded = 1;
  return S_OK;
}

HRESULT CRenderDataSet::LoadSlice(int channel, int sourceSelector, int z, void* out) {
  const int type = GetDataType(channel);
  if (channel < 0 || channel >= m_channels || type == 0 || z < 0 || z >= m_sizeZ || !out)
    return RecordError(E_UNEXPECTED);
  const size_t row = static_cast<size_t>(m_sizeX) * (type == 2 ? 2 : 1);
  BYTE* target = static_cast<BYTE*>(out);
  // Only steps of 1 on all three axes allow the plane to be copied directly; otherwise each row
  // passes through m_row, which afterwards holds the slice's last row.
  const bool whole = m_stepX == 1 && m_stepY == 1 && m_stepZ == 1;
  if (!whole) {
    for (int y = 0; y < m_sizeY; ++y) {
      const HRESULT hr = LoadRow(channel, sourceSelector, z, y);
      if (hr < 0) return hr;
      std::memcpy(target + y * row, m_row.GetData(), row);
    }
    return S_OK;
  }
  // The plane path bypasses m_row, so GetByteTable answers null after it.
  m_loaded = 0;
  const int time = sourceSelector < 0 || sourceSelector >= m_times ? 0 : sourceSelector;
  void** lines = m_source.LockPlane(channel, time, z, CImageSource::kRead, 0);
  if (!lines) {
    const HRESULT code = GetRecordedError();
    return code < 0 ? code : RecordError(E_UNEXPECTED);
  }
  for (int y = 0; y < m_sizeY; ++y) {
    if (type == 1) {
      std::memcpy(target + y * row, lines[y], row);
    } else {
      const WORD* in = static_cast<const WORD*>(lines[y]);
      WORD* o = reinterpret_cast<WORD*>(target + y * row);
      for (int x = 0; x < m_sizeX; ++x) o[x] = in[x] > kLargestTableSample ? kLargestTableSample : in[x];
    }
  }
  m_source.Unlock();
  return S_OK;
}

// m_loaded is left to the callers, because TakeFrom must also clear it in the source while Assign
// leaves the source as it is.
void CRenderDataSet::CopyScalars(const CRenderDataSet& o) {
  m_fullX = o.m_fullX, m_fullY = o.m_fullY, m_fullZ = o.m_fullZ, m_times = o.m_times;
  m_stepX = o.m_stepX, m_stepY = o.m_stepY, m_stepZ = o.m_stepZ, m_skip = o.m_skip;
  m_sizeX = o.m_sizeX, m_sizeY = o.m_sizeY, m_sizeZ = o.m_sizeZ, m_channels = o.m_channels;
  m_ratioY = o.m_ratioY, m_ratioZ = o.m_ratioZ, m_variant = o.m_variant;
  m_voxelX = o.m_voxelX, m_voxelY = o.m_voxelY, m_voxelZ = o.m_voxelZ;
}

int CRenderDataSet::Assign(const CRenderDataSet* other) {
  if (!other || other == this) return 1;
  m_source.Attach(other->m_source.GetObject());
  if (!m_types.CopyFrom(other->m_types) || !m_row.CopyFrom(other->m_row) || !m_sums.CopyFrom(other->m_sums)) return 0;
  CopyScalars(*other);
  m_loaded = other->m_loaded;
  return 1;
}

HRESULT CRenderDataSet::MoveFrom(CRenderDataSet* other) {
  if (!other || other == this) return S_OK;
  // A set that has not been loaded has length 0 and accepts any row length. The code is returned
  // without being recorded.
  if (other->m_sizeX != m_sizeX && m_sizeX != 0) return E_INVALIDARG;
  TakeFrom(other);
  return S_OK;
}

void CRenderDataSet::TakeFrom(CRenderDataSet* other) {
  if (!other || other == this) return;
  m_source.TakeOver(&other->m_source);
  m_types.TakeBlockFrom(other->m_types);
  m_row.TakeBlockFrom(other->m_row);
  m_sums.TakeBlockFrom(other->m_sums);
  CopyScalars(*other);
  m_loaded = other->m_loaded;
  // The other set's row buffer has been taken, so its flag must drop for GetByteTable to answer
  // null there.
  other->m_loaded = 0;
}
