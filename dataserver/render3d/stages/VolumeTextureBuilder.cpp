#include "dataserver/render3d/stages/VolumeTextureBuilder.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/stages/TexelRowKernels.h"
#include "dataserver/render3d/stages/TexelRowShares.h"

namespace {

// A 16 x 16 block of bytes transposed in place: row j, byte i becomes
// row i, byte j. Pairs, then quads, eights and halves interleaved.
void TransposeBytes16(__m128i rows[16]) {
  __m128i a[16], b[16], c[16];
  for (int i = 0; i < 8; ++i) {  // a[8g + i]: columns 8g.. of rows 2i, 2i + 1
    a[i] = _mm_unpacklo_epi8(rows[2 * i], rows[2 * i + 1]);
    a[i + 8] = _mm_unpackhi_epi8(rows[2 * i], rows[2 * i + 1]);
  }
  for (int g = 0; g < 2; ++g)  // b[4q + i]: columns 4q.. of rows 4i..
    for (int i = 0; i < 4; ++i) {
      b[8 * g + i] = _mm_unpacklo_epi16(a[8 * g + 2 * i], a[8 * g + 2 * i + 1]);
      b[8 * g + i + 4] = _mm_unpackhi_epi16(a[8 * g + 2 * i], a[8 * g + 2 * i + 1]);
    }
  for (int q = 0; q < 4; ++q)  // c[2p + i]: columns 2p, 2p + 1 of rows 8i..
    for (int i = 0; i < 2; ++i) {
      c[4 * q + i] = _mm_unpacklo_epi32(b[4 * q + 2 * i], b[4 * q + 2 * i + 1]);
      c[4 * q + i + 2] = _mm_unpackhi_epi32(b[4 * q + 2 * i], b[4 * q + 2 * i + 1]);
    }
  for (int p = 0; p < 8; ++p) {
    rows[2 * p] = _mm_unpacklo_epi64(c[2 * p], c[2 * p + 1]);
    rows[2 * p + 1] = _mm_unpackhi_epi64(c[2 * p], c[2 * p + 1]);
  }
}

// Entry i = i x 255 / n of the palette format's tables.
BYTE PaletteRampEntry(int i, int n) { return static_cast<BYTE>((i * 255) / n); }

// Whether a table of n entries (256 or 4096) holds the palette ramp.
bool IsPaletteRamp(const std::vector<BYTE>& table, int n) {
  static const std::vector<BYTE> ramps[2] = {[] {
                                               std::vector<BYTE> r(256);
                                               for (int i = 0; i < 256; ++i) r[i] = PaletteRampEntry(i, 256);
                                               return r;
                                             }(),
                                             [] {
                                               std::vector<BYTE> r(4096);
                                               for (int i = 0; i < 4096; ++i) r[i] = PaletteRampEntry(i, 4096);
                                               return r;
                                             }()};
  if (n != 256 && n != 4096) return false;
  const std::vector<BYTE>& ramp = ramps[n == 4096];
  return table.size() >= ramp.size() && std::memcmp(table.data(), ramp.data(), ramp.size()) == 0;
}

// An 8 x 8 block of two-byte samples transposed in place, as above.
void TransposeWords8(__m128i rows[8]) {
  __m128i a[8], b[8];
  for (int i = 0; i < 4; ++i) {  // a[4g + i]: columns 4g.. of rows 2i, 2i + 1
    a[i] = _mm_unpacklo_epi16(rows[2 * i], rows[2 * i + 1]);
    a[i + 4] = _mm_unpackhi_epi16(rows[2 * i], rows[2 * i + 1]);
  }
  for (int g = 0; g < 2; ++g)  // b[2p + i]: columns 2p, 2p + 1 of rows 4i..
    for (int i = 0; i < 2; ++i) {
      b[4 * g + i] = _mm_unpacklo_epi32(a[4 * g + 2 * i], a[4 * g + 2 * i + 1]);
      b[4 * g + i + 2] = _mm_unpackhi_epi32(a[4 * g + 2 * i], a[4 * g + 2 * i + 1]);
    }
  for (int p = 0; p < 4; ++p) {
    rows[2 * p] = _mm_unpacklo_epi64(b[2 * p], b[2 * p + 1]);
    rows[2 * p + 1] = _mm_unpackhi_epi64(b[2 * p], b[2 * p + 1]);
  }
}

// Mixed channels whose plane tables are held on the stack.
constexpr size_t kMaxMixedChannels = 8;

int PowerNotAbove(int value) {
  int t = 1;
  while (t <= value / 2) t *= 2;
  return t;
}

template <class T>
bool Grow(std::vector<T>& vector, size_t size) {
  try {
    if (vector.size() < size) vector.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

int TexelSizeOf(int format) {
  switch (format) {
    case kTexelPalette:
      return 1;
    case kTexelIntensityAlpha:
      return 2;
    case kTexelRgba:
    case kTexelBgra:
      return 4;
    default:
      return 0;
  }
}

// Brick records.

void CBrickTexture::MoveFrom(CBrickTexture* other) {
  if (!other || other == this) return;
  textureId = other->textureId, threadId = other->threadId;
  zSlices = std::move(other->zSlices), ySlices = std::move(other->ySlices), xSlices = std::move(other->xSlices);
  width = other->width, height = other->height, depth = other->depth;
  x0 = other->x0, y0 = other->y0, z0 = other->z0;
  cx = other->cx, cy = other->cy, cz = other->cz;
  format = other->format;
  other->textureId = 0, other->threadId = 0;
  other->zSlices.clear(), other->ySlices.clear(), other->xSlices.clear();
  other->width = other->height = other->depth = 0;
  other->x0 = other->y0 = other->z0 = 0;
  other->cx = other->cy = other->cz = 0;
  other->format = 0;
}

bool CBrickTexture::CopyFrom(const CBrickTexture* other) {
  if (other == this) return true;
  if (!other) {
    CBrickTexture empty;
    empty.format = 0;
    MoveFrom(&empty);
    return true;
  }
  try {
    zSlices = other->zSlices, ySlices = other->ySlices, xSlices = other->xSlices;
  } catch (const std::bad_alloc&) {
    return false;
  }
  textureId = other->textureId, threadId = other->threadId;
  width = other->width, height = other->height, depth = other->depth;
  x0 = other->x0, y0 = other->y0, z0 = other->z0;
  cx = other->cx, cy = other->cy, cz = other->cz;
  format = other->format;
  return true;
}

// Tile lengths.

HRESULT CVolumeTextureBuilder::SplitIntoTiles(std::vector<int>& list, int length, int minimum, int maximum) {
  list.clear();
  int t = maximum < 2 ? 1 : PowerNotAbove(maximum);
  if (maximum < minimum) return RecordError(E_UNEXPECTED);
  try {
    while (length > 0) {
      while (length < t && t / 2 >= minimum) t /= 2;
      list.push_back(t);
      if (length <= t) break;
      length -= t - 1;
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

namespace {

double Sum(const std::vector<int>& list) {
  double sum = 0;
  for (int t : list) sum += t;
  return sum;
}

}  // namespace

HRESULT CVolumeTextureBuilder::ChooseTiles2D(std::vector<int>& a, std::vector<int>& b, int lengthA, int lengthB,
                                             int depth, int minimum, int maximum, bool square) {
  double best = -1;
  int bestA = minimum, bestB = minimum;
  for (int ea = minimum; ea >= 1 && ea <= maximum; ea *= 2) {
    for (int eb = square ? ea : minimum; eb >= 1 && eb <= (square ? ea : maximum); eb *= 2) {
      HRESULT hr = square ? SplitIntoTiles(a, lengthA, ea, ea) : SplitIntoTiles(a, lengthA, ea, maximum);
      if (SUCCEEDED(hr)) hr = square ? SplitIntoTiles(b, lengthB, eb, eb) : SplitIntoTiles(b, lengthB, eb, maximum);
      if (FAILED(hr)) return hr;
      const double sa = Sum(a), sb = Sum(b);
      const double cost = double(a.size()) * double(b.size()) * depth * sa * sa * sb * sb;
      if (best < 0 || cost < best) best = cost, bestA = ea, bestB = eb;
    }
  }
  if (best < 0) return SplitIntoTiles(a, lengthA, minimum, maximum);
  if (square) {
    if (HRESULT hr = SplitIntoTiles(a, lengthA, bestA, bestA); FAILED(hr)) return hr;
    return SplitIntoTiles(b, lengthB, bestA, bestA);
  }
  if (HRESULT hr = SplitIntoTiles(a, lengthA, bestA, maximum); FAILED(hr)) return hr;
  return SplitIntoTiles(b, lengthB, bestB, maximum);
}

HRESULT CVolumeTextureBuilder::ChooseTiles3D(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                             int lengthX, int lengthY, int lengthZ, int minimum, int maximum,
                                             bool square) {
  double best = -1;
  int bx = minimum, by = minimum, bz = minimum;
  auto split = [&](int ex, int ey, int ez) -> HRESULT {
    HRESULT hr = SplitIntoTiles(x, lengthX, ex, square ? ex : maximum);
    if (SUCCEEDED(hr)) hr = SplitIntoTiles(y, lengthY, ey, square ? ey : maximum);
    if (SUCCEEDED(hr)) hr = SplitIntoTiles(z, lengthZ, ez, square ? ez : maximum);
    return hr;
  };
  for (int ex = minimum; ex >= 1 && ex <= maximum; ex *= 2) {
    for (int ey = square ? ex : minimum; ey >= 1 && ey <= (square ? ex : maximum); ey *= 2) {
      for (int ez = square ? ex : minimum; ez >= 1 && ez <= (square ? ex : maximum); ez *= 2) {
        if (HRESULT hr = split(ex, ey, ez); FAILED(hr)) return hr;
        const double cost = double(x.size()) * double(y.size()) * double(z.size()) * Sum(x) * Sum(y) * Sum(z);
        if (best < 0 || cost < best) best = cost, bx = ex, by = ey, bz = ez;
      }
    }
  }
  if (best < 0) {
    if (HRESULT hr = SplitIntoTiles(x, lengthX, minimum, maximum); FAILED(hr)) return hr;
    if (HRESULT hr = SplitIntoTiles(y, lengthY, minimum, maximum); FAILED(hr)) return hr;
    return SplitIntoTiles(z, lengthZ, minimum, maximum);
  }
  return split(bx, by, bz);
}

// Layout.

namespace {

// The sampled volume and the texture edge lengths the device allows.
struct Geometry {
  int n[3] = {0, 0, 0};          // samples along x, y, z after the steps
  double size[3] = {0, 0, 0};    // one sample's extent along x, y, z
  int minimum = 0, maximum = 0;  // texture edge lengths
  bool square = false;           // textures must be square
};

HRESULT ReadGeometry(CImageSource& image, const CRenderPropertyData& settings, IRenderDevice* device, bool bricks,
                     Geometry& geometry) {
  int* n = geometry.n;
  double* size = geometry.size;
  const int steps[3] = {settings.GetStepX(), settings.GetStepY(), settings.GetStepZ()};
  if (steps[0] < 1 || steps[1] < 1 || steps[2] < 1 || !device) return RecordError(E_INVALIDARG);
  const int samples[3] = {image.GetSamplesPerLine(), image.GetLineCount(), image.GetPlaneCount()};
  if (samples[0] <= 0 || samples[1] <= 0 || samples[2] <= 0) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordError(E_UNEXPECTED);
  }
  double voxel[3] = {image.GetVoxelSizeX(false), image.GetVoxelSizeY(false), image.GetVoxelSizeZ(false)};
  if (voxel[0] < 1e-20 || voxel[1] < 1e-20 || voxel[2] < 1e-20) voxel[0] = voxel[1] = voxel[2] = 1.0;
  ClearRecordedError();
  for (int i = 0; i < 3; ++i) {
    n[i] = samples[i] / steps[i];
    size[i] = steps[i] * voxel[i];
  }
  LONG low = 0, high = 0;
  VARIANT_BOOL nonSquare = 0;
  HRESULT hr = bricks ? device->GetTexture3DSizeRange(&low, &high) : device->GetTextureSizeRange(&low, &high);
  if (SUCCEEDED(hr)) hr = device->SupportsNonSquareTextures(&nonSquare);
  if (FAILED(hr)) return RecordErrorFromObject(device);
  geometry.minimum = std::max<int>(low, 8);
  geometry.maximum = std::min<int>(high, 512);
  geometry.square = !nonSquare;
  if (geometry.maximum < geometry.minimum) return RecordError(E_UNEXPECTED);
  return S_OK;
}

// The tile origins: each tile starts on the last sample of the one before.
std::vector<int> Origins(const std::vector<int>& tiles) {
  std::vector<int> origins;
  int at = 0;
  for (int t : tiles) {
    origins.push_back(at);
    at += t - 1;
  }
  return origins;
}

}  // namespace

HRESULT CVolumeTextureBuilder::LayoutSliceTextures(std::vector<CSliceTexture>& records, CImageSource& image,
                                                   const CRenderPropertyData& settings, int format,
                                                   IRenderDevice* device) {
  ForgetSectionBlocks();
  Geometry geometry;
  if (HRESULT hr = ReadGeometry(image, settings, device, false, geometry); FAILED(hr)) return hr;
  // Per stack: the axis held constant and the two varying ones (first the
  // columns, then the rows).
  struct Stack {
    int axis, fixed, columns, rows;
  } stacks[3] = {{0, 2, 0, 1}, {1, 1, 0, 2}, {2, 0, 1, 2}};
  std::vector<int> tiles[3][2];
  size_t total = 0;
  for (int s = 0; s < 3; ++s) {
    const Stack& st = stacks[s];
    if (HRESULT hr = ChooseTiles2D(tiles[s][0], tiles[s][1], geometry.n[st.columns], geometry.n[st.rows],
                                   geometry.n[st.fixed], geometry.minimum, geometry.maximum, geometry.square);
        FAILED(hr))
      return hr;
    total += tiles[s][0].size() * tiles[s][1].size() * static_cast<size_t>(geometry.n[st.fixed]);
  }
  try {
    records.assign(total, CSliceTexture());
  } catch (const std::bad_alloc&) {
    records.clear();
    return RecordOutOfMemory();
  }
  size_t index = 0;
  for (int s = 0; s < 3; ++s) {
    const Stack& st = stacks[s];
    const std::vector<int> columnOrigins = Origins(tiles[s][0]), rowOrigins = Origins(tiles[s][1]);
    for (int f = 0; f < geometry.n[st.fixed]; ++f) {
      for (size_t r = 0; r < tiles[s][1].size(); ++r) {
        for (size_t c = 0; c < tiles[s][0].size(); ++c) {
          CSliceTexture& record = records[index++];
          const int w = tiles[s][0][c], h = tiles[s][1][r];
          int origin[3] = {0, 0, 0}, extent[3] = {1, 1, 1};
          origin[st.fixed] = f;
          origin[st.columns] = columnOrigins[c];
          origin[st.rows] = rowOrigins[r];
          extent[st.columns] = w;
          extent[st.rows] = h;
          record.width = w, record.height = h;
          record.x0 = origin[0], record.y0 = origin[1], record.z0 = origin[2];
          record.cx = extent[0], record.cy = extent[1], record.cz = extent[2];
          record.format = format;
          record.axis = st.axis;
          for (int k = 0; k < 4; ++k) {
            double p[3] = {double(origin[0]), double(origin[1]), double(origin[2])};
            if (k & 1) p[st.columns] += w - 1;
            if (k & 2) p[st.rows] += h - 1;
            CTexturedVertex& v = record.corners[k];
            v.x = float(p[0] * geometry.size[0]), v.y = float(p[1] * geometry.size[1]),
            v.z = float(p[2] * geometry.size[2]);
            v.nx = st.fixed == 0 ? 1.f : 0.f, v.ny = st.fixed == 1 ? 1.f : 0.f, v.nz = st.fixed == 2 ? 1.f : 0.f;
            v.s = (k & 1) ? 1.f : 0.f, v.t = (k & 2) ? 1.f : 0.f, v.r = 0.f;
          }
        }
      }
    }
  }
  return S_OK;
}

HRESULT CVolumeTextureBuilder::LayoutBrickTextures(std::vector<CBrickTexture>& records, CImageSource& image,
                                                   const CRenderPropertyData& settings, int format,
                                                   IRenderDevice* device) {
  ForgetSectionBlocks();
  Geometry geometry;
  if (HRESULT hr = ReadGeometry(image, settings, device, true, geometry); FAILED(hr)) return hr;
  std::vector<int> tiles[3];
  if (HRESULT hr = ChooseTiles3D(tiles[0], tiles[1], tiles[2], geometry.n[0], geometry.n[1], geometry.n[2],
                                 geometry.minimum, geometry.maximum, geometry.square);
      FAILED(hr))
    return hr;
  const std::vector<int> origins[3] = {Origins(tiles[0]), Origins(tiles[1]), Origins(tiles[2])};
  try {
    records.clear();
    records.resize(tiles[0].size() * tiles[1].size() * tiles[2].size());
    size_t index = 0;
    for (size_t k = 0; k < tiles[2].size(); ++k) {
      for (size_t j = 0; j < tiles[1].size(); ++j) {
        for (size_t i = 0; i < tiles[0].size(); ++i) {
          CBrickTexture& brick = records[index++];
          brick.width = brick.cx = tiles[0][i];
          brick.height = brick.cy = tiles[1][j];
          brick.depth = brick.cz = tiles[2][k];
          brick.x0 = origins[0][i], brick.y0 = origins[1][j], brick.z0 = origins[2][k];
          brick.format = format;
          const int extent[3] = {brick.width, brick.height, brick.depth};
          const int origin[3] = {brick.x0, brick.y0, brick.z0};
          std::vector<CTexturedQuad>* lists[3] = {&brick.xSlices, &brick.ySlices, &brick.zSlices};
          // Slices along each axis a; the corners span the other two (b, c).
          for (int a = 2; a >= 0; --a) {
            const int b = a == 0 ? 1 : 0, c = a == 2 ? 1 : 2;
            lists[a]->resize(extent[a]);
            for (int q = 0; q < extent[a]; ++q) {
              const float along = extent[a] > 1 ? float(q) / float(extent[a] - 1) : 0.f;
              for (int corner = 0; corner < 4; ++corner) {
                double p[3] = {double(origin[0]), double(origin[1]), double(origin[2])};
                float tex[3] = {0, 0, 0};
                p[a] += q;
                tex[a] = along;
                if (corner & 1) p[b] += extent[b] - 1, tex[b] = 1.f;
                if (corner & 2) p[c] += extent[c] - 1, tex[c] = 1.f;
                CTexturedVertex& v = (*lists[a])[q].corners[corner];
                v.x = float(p[0] * geometry.size[0]), v.y = float(p[1] * geometry.size[1]),
                v.z = float(p[2] * geometry.size[2]);
                v.nx = a == 0 ? 1.f : 0.f, v.ny = a == 1 ? 1.f : 0.f, v.nz = a == 2 ? 1.f : 0.f;
                v.s = tex[0], v.t = tex[1], v.r = tex[2];
              }
            }
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    records.clear();
    return RecordOutOfMemory();
  }
  return S_OK;
}

// Texels.

void CVolumeLookupTables::Changed() {
  static std::atomic<uint64_t> last{0};
  stamp = ++last;
}

HRESULT CVolumeTextureBuilder::BuildLookupTables(CVolumeLookupTables& tables, CImageSource& image,
                                                 const CRenderPropertyData& settings, bool force8Bit, int format) {
  ForgetSectionBlocks();
  // Stamped however it ends: a failure leaves tables part written.
  struct Stamp {
    CVolumeLookupTables& tables;
    ~Stamp() { tables.Changed(); }
  } stamp{tables};
  const int size = TexelSizeOf(format);
  if (!size) return RecordError(E_UNEXPECTED);
  const int channels = image.GetChannelCount();
  if (channels <= 0 && FAILED(GetRecordedError())) return GetRecordedError();
  try {
    tables.format = format;
    tables.entries.assign(channels, 0);
    tables.tables.assign(channels, {});
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  for (int c = 0; c < channels; ++c) {
    const int bytes = image.GetBytesPerSample(c);
    if (bytes == 0) return FAILED(GetRecordedError()) ? GetRecordedError() : RecordError(E_UNEXPECTED);
    const int n = bytes == 1 || force8Bit ? 256 : 4096;
    std::vector<BYTE>& table = tables.tables[c];
    if (!Grow(table, static_cast<size_t>(n) * size)) return RecordOutOfMemory();
    tables.entries[c] = n;
    if (format == kTexelPalette) {
      for (int i = 0; i < n; ++i) table[i] = PaletteRampEntry(i, n);
      continue;
    }
    CDynArray<DWORD> colours;
    // Bytes R, G, B, A in memory are 0xAABBGGRR; B, G, R, A are 0xAARRGGBB.
    const HRESULT hr = format == kTexelBgra ? settings.BuildTransferTableArgb(colours, n, c, true)
                                            : settings.BuildTransferTableAbgr(colours, n, c, true);
    if (FAILED(hr)) return hr;
    if (format == kTexelIntensityAlpha) {
      const double g = settings.GetBrightness() < 1.0 ? 1.0 : settings.GetBrightness();
      for (int i = 0; i < n; ++i) {
        table[2 * i] = static_cast<BYTE>(std::min(i * (255.0 / n) * g, 255.0));
        table[2 * i + 1] = static_cast<BYTE>(colours.GetAt(i) >> 24);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const DWORD colour = colours.GetAt(i);
        std::memcpy(&table[4 * i], &colour, 4);
      }
    }
  }
  return S_OK;
}

// Their memory goes too: a builder kept between frames holds no blocks.
void CVolumeTextureBuilder::ForgetSectionBlocks() { m_blocks.clear(); }

bool CVolumeTextureBuilder::GrowReciprocals(int channelCount) {
  const size_t needed = static_cast<size_t>(channelCount) * 65536;
  if (m_reciprocals.size() >= needed) return true;
  const size_t from = m_reciprocals.size();
  if (!Grow(m_reciprocals, needed)) return false;
  for (size_t i = from; i < needed; ++i) m_reciprocals[i] = i == 0 ? 65536 : static_cast<int32_t>(65536 / i);
  return true;
}

// Null when memory runs short: the mix then multiplies the table out.
// `lines`: the table's first `used` entries as lines where they are, else
// null.
const int32_t* CVolumeTextureBuilder::WeightedTableOf(int channel, uint64_t stamp, const BYTE* table, int entries,
                                                      int used, const TexelLines** lines) {
  const size_t bytes = static_cast<size_t>(entries) * 4;
  *lines = nullptr;
  try {
    if (m_weighted.size() <= static_cast<size_t>(channel)) m_weighted.resize(channel + 1);
    WeightedTable& w = m_weighted[channel];
    const bool same = stamp != 0 && w.stamp == stamp && w.table.size() == bytes;
    w.stamp = stamp;
    if (!same && (w.table.size() != bytes || std::memcmp(w.table.data(), table, bytes) != 0)) {
      w.table.assign(table, table + bytes);
      w.weighted.resize(bytes);
      WeighTable(w.weighted.data(), table, entries);
      w.linesFor = 0;
    }
    if (w.linesFor != used) w.linesFor = used, w.fitted = FitTexelLines(&w.lines, table, used);
    if (w.fitted) *lines = &w.lines;
    return w.weighted.data();
  } catch (const std::bad_alloc&) {
    if (static_cast<size_t>(channel) < m_weighted.size()) m_weighted[channel] = WeightedTable();
    return nullptr;
  }
}

HRESULT CVolumeTextureBuilder::MixRow(BYTE* out, const int32_t* accumulators, int length, int channelCount) {
  if (!GrowReciprocals(channelCount < 1 ? 1 : channelCount)) return RecordOutOfMemory();
  if (length <= 0) return S_OK;
  (m_plain ? &MixTexelRowPlain : &MixTexelRow)(out, accumulators, accumulators + length, length,
                                                m_reciprocals.data(), m_reciprocals.size());
  return S_OK;
}

HRESULT CVolumeTextureBuilder::ExtractSlice(std::vector<BYTE>& texels, const CSliceTexture& record,
                                            const CVolumeLookupTables* tables, const CRenderPropertyData& settings,
                                            CImageSource& image) {
  if (record.axis < 0 || record.axis > 2) return RecordError(E_UNEXPECTED);
  return Extract(texels, record.axis, record.width, record.height, 1, record.x0, record.y0, record.z0, record.format,
                 tables, settings, image);
}

HRESULT CVolumeTextureBuilder::ExtractBrick(std::vector<BYTE>& texels, const CBrickTexture& record,
                                            const CVolumeLookupTables* tables, const CRenderPropertyData& settings,
                                            CImageSource& image) {
  return Extract(texels, 0, record.width, record.height, record.depth, record.x0, record.y0, record.z0,
                 record.format, tables, settings, image);
}

HRESULT CVolumeTextureBuilder::Extract(std::vector<BYTE>& texels, int axis, int width, int height, int depth,
                                       int x0, int y0, int z0, int format, const CVolumeLookupTables* tables,
                                       const CRenderPropertyData& settings, CImageSource& image) {
  if (!image.Connect()) return GetRecordedError();
  const int size = TexelSizeOf(format);
  if (!size) return RecordError(E_UNEXPECTED);
  if (width < 0 || height < 0 || depth < 1) return RecordError(E_INVALIDARG);
  const size_t rowBytes = static_cast<size_t>(width) * size;
  const size_t sectionBytes = rowBytes * height;
  if (!Grow(texels, sectionBytes * depth)) return RecordOutOfMemory();
  BYTE* const first = texels.data();
  const int sx = settings.GetStepX(), sy = settings.GetStepY(), sz = settings.GetStepZ();
  const int n[3] = {image.GetSamplesPerLine() / sx, image.GetLineCount() / sy, image.GetPlaneCount() / sz};
  // The enabled channels with what every row of theirs needs: the sample
  // size and type they are read as and their table.
  struct Channel {
    int index, bytes, type;
    const BYTE* table;
    int entries;
    bool copied;  // locks copy the region (not in place): lines, not planes
    int wide;     // bytes of a sample wider than two (narrowed a row at a time), else 0
    bool ramp;    // the table is the palette ramp
    const int32_t* weighted = nullptr;  // mixes: the weighted table, or null
    const TexelLines* lines = nullptr;  // mixes: the table as lines, or null
  };
  std::vector<Channel> enabled;
  bool anyWide = false;
  const int channels = image.GetChannelCount();
  for (int c = 0; c < channels; ++c) {
    if (!settings.GetChannelEnabled(c)) continue;
    // Every channel is read as its own type, which the store holds; rows of
    // 32-bit, float and 64-bit samples are narrowed to 0..4095 and then
    // looked up as two-byte samples.
    Channel channel{c, 1, 1, nullptr, 0, false, 0, false};
    const int own = image.GetDataType(c), bytes = CImageSource::BytesPerSampleOf(own);
    if (bytes == 0) return own == 0 ? GetRecordedError() : RecordError(E_UNEXPECTED);
    channel.type = own;
    if (bytes != 1) channel.bytes = 2;
    if (bytes > 2) channel.wide = bytes, anyWide = true;
    channel.copied = !image.IsDirect();
    if (tables && c < static_cast<int>(tables->tables.size()) && tables->format == format && tables->entries[c])
      channel.table = tables->tables[c].data(), channel.entries = tables->entries[c];
    channel.ramp = format == kTexelPalette && channel.table && IsPaletteRamp(tables->tables[c], channel.entries);
    enabled.push_back(channel);
  }
  const bool mix = enabled.size() > 1;
  if (mix && size != 4) return RecordError(E_UNEXPECTED);
  // Mixes and 4-byte texels of one channel: the weighted tables and lines.
  if ((mix || size == 4) && !m_plain)
    for (Channel& channel : enabled)
      if (const int used = channel.bytes == 1 ? 256 : 4096; channel.table && !channel.wide && channel.entries >= used)
        channel.weighted =
            WeightedTableOf(channel.index, tables->stamp, channel.table, channel.entries, used, &channel.lines);
  // The varying coordinates: columns along x (along y for x sections),
  // rows along y (along z for y and x sections), sections along z.
  const int columnAxis = axis == 2 ? 1 : 0;
  const int rowAxis = axis == 0 ? 1 : 2;
  const int columnStart = columnAxis == 0 ? x0 : y0;
  const int rowStart = rowAxis == 1 ? y0 : z0;
  const int columns = enabled.empty() ? 0 : std::max(0, std::min(width, n[columnAxis] - columnStart));
  // Rows with samples: [0, rows) of the sections [0, sections); the rest
  // of the texels, and each row beyond `columns`, are zero.
  const int rowLimit = n[rowAxis] - rowStart;
  const bool inside = columns > 0 && x0 < n[0] && y0 < n[1] && z0 < n[2];
  const int rows = inside ? std::max(0, std::min(height, rowLimit)) : 0;
  const int sections = rows > 0 ? (axis == 0 ? std::max(0, std::min(depth, n[2] - z0)) : 1) : 0;
  for (int d = 0; d < depth; ++d) {
    BYTE* section = first + d * sectionBytes;
    if (d >= sections) {
      std::memset(section, 0, sectionBytes);
      continue;
    }
    const size_t written = static_cast<size_t>(columns) * size;
    if (written < rowBytes)
      for (int r = 0; r < rows; ++r) std::memset(section + r * rowBytes + written, 0, rowBytes - written);
    std::memset(section + rows * rowBytes, 0, (height - rows) * rowBytes);
  }
  if (sections == 0) return S_OK;
  const auto write = m_plain ? &WriteTexelRowPlain : &WriteTexelRow;
  const auto accumulate = m_plain ? &AccumulateTexelRowPlain : &AccumulateTexelRow;
  const auto mixRow = m_plain ? &MixTexelRowPlain : &MixTexelRow;
  // Mixed z sections locked in place hold every channel's plane at once,
  // each in a source of its own, so that each row is summed and mixed in
  // one pass through accumulators of one row. Other mixed z sections
  // gather in bands of about 8192 texels (rows of one section), a plane
  // lock per band and channel where the lock is in place.
  const bool onePass =
      mix && axis == 0 && std::none_of(enabled.begin(), enabled.end(), [](const Channel& c) { return c.copied; });
  struct SourcesRelease {
    std::vector<std::unique_ptr<CImageSource>>& sources;
    ~SourcesRelease() {
      for (auto& source : sources) source->Attach(nullptr);
    }
  } release{m_channelSources};
  if (onePass) {
    try {
      while (m_channelSources.size() + 1 < enabled.size()) m_channelSources.push_back(std::make_unique<CImageSource>());
    } catch (const std::bad_alloc&) {
      return RecordOutOfMemory();
    }
    for (size_t e = 1; e < enabled.size(); ++e)
      if (!m_channelSources[e - 1]->Assign(&image)) return GetRecordedError();
  }
  // Unmixed z sections need no accumulators: one band, one plane lock.
  const int bandRows =
      onePass || (axis == 0 && !mix) ? rows : axis == 0 ? std::max(1, std::min(rows, 8192 / columns)) : 1;
  const size_t stride = static_cast<size_t>(onePass ? 1 : bandRows) * columns;
  if (mix) {
    if (!Grow(m_accumulators, stride * 5) || !GrowReciprocals(static_cast<int>(enabled.size())))
      return RecordOutOfMemory();
  }
  if ((axis == 2 || anyWide) && !Grow(m_column, static_cast<size_t>(columns) * 2)) return RecordOutOfMemory();
  const int time = settings.GetTimeIndex();
  // One channel's samples of one row: along a line from used x on, or (x
  // sections) gathered down the column of used x in a plane.
  // A wide channel's row is narrowed into the column buffer first.
  const auto source = [&](const Channel& channel, const void* line) {
    TexelRowSource row;
    row.bytes = channel.bytes, row.step = sx;
    row.table = channel.table, row.entries = channel.entries, row.ramp = channel.ramp;
    row.weighted = channel.weighted, row.lines = channel.lines;
    if (channel.wide && line) {
      auto* narrowed = reinterpret_cast<WORD*>(m_column.data());
      NarrowSamples(narrowed, static_cast<const BYTE*>(line) + static_cast<size_t>(x0) * sx * channel.wide,
                    channel.type, sx, columns);
      row.samples = narrowed, row.step = 1;
      return row;
    }
    row.samples = line ? static_cast<const BYTE*>(line) + static_cast<size_t>(x0) * sx * channel.bytes : nullptr;
    return row;
  };
  const auto gather = [&](const Channel& channel, void* const* lines) {
    TexelRowSource row = source(channel, nullptr);
    const size_t offset = static_cast<size_t>(x0) * sx;
    if (channel.wide) {
      auto* to = reinterpret_cast<WORD*>(m_column.data());
      for (int i = 0; i < columns; ++i)
        NarrowSamples(to + i, static_cast<const BYTE*>(lines[static_cast<size_t>(y0 + i) * sy]) + offset * channel.wide,
                      channel.type, 1, 1);
    } else if (channel.bytes == 1) {
      for (int i = 0; i < columns; ++i)
        m_column[i] = static_cast<const BYTE*>(lines[static_cast<size_t>(y0 + i) * sy])[offset];
    } else {
      auto* to = reinterpret_cast<uint16_t*>(m_column.data());
      for (int i = 0; i < columns; ++i)
        to[i] = static_cast<const uint16_t*>(lines[static_cast<size_t>(y0 + i) * sy])[offset];
    }
    row.samples = m_column.data(), row.step = 1;
    return row;
  };
  // The samples of row r of this y or x section from a block of
  // neighbouring sections, filled on the tile's first row; null where no
  // block serves (wide channels, blocks too large, rows after the first
  // missed, the plain loop, which reads each section by itself).
  const auto blockRow = [&](const Channel& channel, int r, HRESULT& hr) -> const BYTE* {
    constexpr size_t kLargest = size_t(16) << 20;  // bytes of one block
    hr = S_OK;
    if (channel.wide || m_plain || axis == 0) return nullptr;
    const void* host = image.GetObject();
    const int start = axis == 1 ? x0 : y0, at = axis == 1 ? y0 : x0;
    SectionBlock* block = nullptr;
    for (SectionBlock& b : m_blocks)
      if (b.host == host && b.axis == axis && b.channel == channel.index && b.type == channel.type &&
          b.time == time && b.sx == sx && b.sy == sy && b.sz == sz && b.start == start && b.z0 == z0 &&
          b.columns == columns && b.rows == rows) {
        block = &b;
        break;
      }
    const size_t rowBytes = static_cast<size_t>(columns) * channel.bytes;
    // Sections a cache line more than their size apart, so that the fill's
    // stores to all of them do not share cache sets.
    const size_t sectionBytes = static_cast<size_t>(rows) * rowBytes + 64;
    if (block && at >= block->first && at < block->first + block->count) {
      block->used = ++m_blockClock;
      return block->samples.data() + static_cast<size_t>(at - block->first) * sectionBytes + r * rowBytes;
    }
    if (r != 0) return nullptr;
    // Y blocks: a cache line of samples of each line. X blocks: the rest
    // of the lines as far as the largest block allows (whole cache lines of
    // samples), so that the fill reads each plane from one end to the
    // other, which the hardware fetches ahead, and not one cache line in
    // four or eight, which waits on every line.
    const int left = n[axis == 1 ? 1 : 0] - at, lineSections = 64 / channel.bytes;
    int count = std::min(lineSections, left);
    if (axis == 2)
      count = std::min(left, std::max(count, static_cast<int>(kLargest / sectionBytes) / lineSections * lineSections));
    const size_t bytes = static_cast<size_t>(count) * sectionBytes;
    if (bytes > kLargest) return nullptr;
    if (!block) {
      // A free block, a new one up to eight, else the least recently used.
      for (SectionBlock& b : m_blocks)
        if (!b.host && (!block || b.used < block->used)) block = &b;
      if (!block && m_blocks.size() < 8) {
        try {
          block = &m_blocks.emplace_back();
        } catch (const std::bad_alloc&) {
          return nullptr;
        }
      }
      if (!block)
        for (SectionBlock& b : m_blocks)
          if (!block || b.used < block->used) block = &b;
    }
    block->host = nullptr;
    if (!Grow(block->samples, bytes)) return nullptr;
    BYTE* to = block->samples.data();
    for (int rr = 0; rr < rows; ++rr) {
      void** lines = image.LockPlane(channel.index, time, (z0 + rr) * sz, CImageSource::kRead, channel.type);
      if (!lines) {
        hr = GetRecordedError();
        return nullptr;
      }
      if (axis == 1) {
        // Lines y .. y + count of the plane, from used x on.
        for (int k = 0; k < count; ++k) {
          const BYTE* line = static_cast<const BYTE*>(lines[static_cast<size_t>(at + k) * sy]) +
                             static_cast<size_t>(x0) * sx * channel.bytes;
          BYTE* row = to + k * sectionBytes + static_cast<size_t>(rr) * rowBytes;
          if (sx == 1) {
            std::memcpy(row, line, rowBytes);
          } else if (channel.bytes == 1) {
            for (int i = 0; i < columns; ++i) row[i] = line[static_cast<size_t>(i) * sx];
          } else {
            for (int i = 0; i < columns; ++i) std::memcpy(row + 2 * i, line + 2 * static_cast<size_t>(i) * sx, 2);
          }
        }
        continue;
      }
      // Section by section, so that the lines (a cache line each) stay in
      // the first-level cache after the first section while every
      // section's row is written in order.
      const size_t first = static_cast<size_t>(x0) * sx;
      void* const* used = lines + static_cast<size_t>(y0) * sy;
      for (int i = 0; i < columns; ++i)
        __builtin_prefetch(static_cast<const BYTE*>(used[static_cast<size_t>(i) * sy]) + first * channel.bytes);
      // Samples side by side through transposes: two-byte ones 8 columns
      // of 8 sections at a time, one-byte ones 16 of 16; the rest (columns
      // from `done` on of all sections, and of the sections from `squared`
      // on) one by one.
      int done = 0;
      const int squared = sx == 1 ? count / (16 / channel.bytes) * (16 / channel.bytes) : 0;
      if (channel.bytes == 2 && squared) {
        for (; done + 8 <= columns; done += 8)
          for (int k = 0; k < squared; k += 8) {
            __m128i square[8];
            for (int j = 0; j < 8; ++j)
              square[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                  static_cast<const uint16_t*>(used[static_cast<size_t>(done + j) * sy]) + first + k));
            TransposeWords8(square);
            for (int j = 0; j < 8; ++j)
              _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (k + j) * sectionBytes + rr * rowBytes + 2 * done),
                               square[j]);
          }
      }
      if (channel.bytes == 1 && squared) {
        for (; done + 16 <= columns; done += 16)
          for (int k = 0; k < squared; k += 16) {
            __m128i square[16];
            for (int j = 0; j < 16; ++j)
              square[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                  static_cast<const BYTE*>(used[static_cast<size_t>(done + j) * sy]) + first + k));
            TransposeBytes16(square);
            for (int j = 0; j < 16; ++j)
              _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (k + j) * sectionBytes + rr * rowBytes + done),
                               square[j]);
          }
      }
      for (int k = 0; k < count; ++k) {
        const size_t at = first + static_cast<size_t>(k) * sx;
        BYTE* row = to + k * sectionBytes + static_cast<size_t>(rr) * rowBytes;
        const int from = k < squared ? done : 0;
        if (channel.bytes == 1) {
          for (int i = from; i < columns; ++i) row[i] = static_cast<const BYTE*>(used[static_cast<size_t>(i) * sy])[at];
        } else {
          auto* words = reinterpret_cast<uint16_t*>(row);
          for (int i = from; i < columns; ++i)
            words[i] = static_cast<const uint16_t*>(used[static_cast<size_t>(i) * sy])[at];
        }
      }
    }
    block->host = host, block->axis = axis, block->channel = channel.index, block->type = channel.type;
    block->time = time, block->sx = sx, block->sy = sy, block->sz = sz, block->start = start, block->z0 = z0;
    block->columns = columns, block->rows = rows, block->first = at, block->count = count;
    block->used = ++m_blockClock;
    return block->samples.data();
  };
  // Rows after the band's own that it wrote too (the rest of an unmixed
  // section taken from a block at once).
  int extraRows = 0;
  // One band of rows [r0, r0 + count) of section d through every channel.
  const auto band = [&](int d, int r0, int count) -> HRESULT {
    BYTE* out = first + d * sectionBytes + r0 * rowBytes;
    const int z = axis == 0 ? z0 + d : z0 + r0;
    if (onePass) {
      void** planes[kMaxMixedChannels];
      std::vector<void**> more;
      void*** lines = enabled.size() <= kMaxMixedChannels ? planes : (more.resize(enabled.size()), more.data());
      for (size_t e = 0; e < enabled.size(); ++e) {
        CImageSource& own = e == 0 ? image : *m_channelSources[e - 1];
        lines[e] = own.LockPlane(enabled[e].index, time, z * sz, CImageSource::kRead, enabled[e].type);
        if (!lines[e]) return GetRecordedError();
      }
      // A kernel that turns rows down (writing nothing) turns the rest down
      // too: the whole band is then mixed row by row below.
      const bool atOnce = !m_plain && !anyWide && enabled.size() <= kMaxMixedChannels;
      // Rows whose samples in every channel and texels follow on from the
      // row before (tiles as wide as the used lines) mix as one.
      const bool runs = atOnce && sx == 1 && static_cast<size_t>(columns) * size == rowBytes;
      // Rows [from, to) at once; any thread (the planes stay locked).
      const auto mixAtOnce = [&](int from, int to) {
        TexelRowSource rowSources[kMaxMixedChannels];
        for (int r = from; r < to;) {
          const size_t line = static_cast<size_t>(y0 + r0 + r) * sy;
          int run = 1;
          for (; runs && r + run < to; ++run) {
            const size_t next = static_cast<size_t>(y0 + r0 + r + run) * sy;
            size_t e = 0;
            while (e < enabled.size() && static_cast<const BYTE*>(lines[e][next]) ==
                                             static_cast<const BYTE*>(lines[e][line]) +
                                                 static_cast<size_t>(run) * columns * enabled[e].bytes)
              ++e;
            if (e < enabled.size()) break;
          }
          for (size_t e = 0; e < enabled.size(); ++e) rowSources[e] = source(enabled[e], lines[e][line]);
          if (!MixTexelRowsAtOnce(out + r * rowBytes, rowSources, static_cast<int>(enabled.size()), run * columns,
                                  m_reciprocals.data(), m_reciprocals.size()))
            return false;
          r += run;
        }
        return true;
      };
      if (atOnce && RunTexelRowShares(TexelRowSharesOf(count, columns, static_cast<int>(enabled.size())), count,
                                      mixAtOnce))
        return S_OK;
      // Wide channels narrow into the one column buffer: summed one by one.
      int32_t* weights = m_accumulators.data();
      int32_t* colours = weights + stride;
      for (int r = 0; r < count; ++r) {
        const size_t line = static_cast<size_t>(y0 + r0 + r) * sy;
        for (size_t e = 0; e < enabled.size(); ++e)
          accumulate(weights, colours, e > 0, source(enabled[e], lines[e][line]), columns);
        mixRow(out + r * rowBytes, weights, colours, columns, m_reciprocals.data(), m_reciprocals.size());
      }
      return S_OK;
    }
    if (axis != 0 && mix && !m_plain && enabled.size() <= kMaxMixedChannels) {
      // Y or X rows of every channel from their blocks: mixed in one pass.
      TexelRowSource rowSources[kMaxMixedChannels];
      size_t e = 0;
      for (; e < enabled.size(); ++e) {
        HRESULT hr;
        const BYTE* cached = blockRow(enabled[e], r0, hr);
        if (FAILED(hr)) return hr;
        if (!cached) break;
        rowSources[e] = source(enabled[e], nullptr);
        rowSources[e].samples = cached, rowSources[e].step = 1;
      }
      // A block holds its sections' rows one after the other: the rest of
      // the section into a tile as wide as they are mixes as one.
      const int whole = static_cast<size_t>(columns) * size == rowBytes ? rows - r0 : 1;
      if (e == enabled.size() && MixTexelRowsAtOnce(out, rowSources, static_cast<int>(e), whole * columns,
                                                    m_reciprocals.data(), m_reciprocals.size())) {
        extraRows = whole - 1;
        return S_OK;
      }
    }
    for (size_t e = 0; e < enabled.size(); ++e) {
      const Channel& channel = enabled[e];
      int32_t* weights = m_accumulators.data();
      int32_t* colours = weights + stride;
      const bool add = e > 0;
      if (axis != 0) {
        HRESULT hr;
        if (const BYTE* cached = blockRow(channel, r0, hr)) {
          TexelRowSource row = source(channel, nullptr);
          row.samples = cached, row.step = 1;
          // A block holds its sections' rows one after the other: unmixed
          // rows into a tile as wide as they are go as one.
          if (!mix && static_cast<size_t>(columns) * size == rowBytes) extraRows = rows - r0 - 1;
          if (mix) accumulate(weights, colours, add, row, columns);
          else write(out, size, row, (1 + extraRows) * columns);
          continue;
        }
        if (FAILED(hr)) return hr;
      }
      if (axis == 1 || (axis == 0 && mix && channel.copied)) {
        // One line a row (y sections: the row's plane, line y).
        for (int r = 0; r < count; ++r) {
          const int plane = axis == 1 ? z : z0 + d, line = axis == 1 ? y0 : y0 + r0 + r;
          const void* samples = image.LockLine(channel.index, time, plane * sz, line * sy, CImageSource::kRead,
                                               channel.type);
          if (!samples) return GetRecordedError();
          const TexelRowSource row = source(channel, samples);
          const size_t at = static_cast<size_t>(r) * columns;
          if (mix) accumulate(weights + at, colours + 4 * at, add, row, columns);
          else write(out + r * rowBytes, size, row, columns);
        }
        continue;
      }
      void** lines = image.LockPlane(channel.index, time, z * sz, CImageSource::kRead, channel.type);
      if (!lines) return GetRecordedError();
      if (axis == 2) {
        const TexelRowSource row = gather(channel, lines);
        if (mix) accumulate(weights, colours, add, row, columns);
        else write(out, size, row, columns);
        continue;
      }
      // Unmixed rows whose samples and texels both follow on from the row
      // before (tiles as wide as the used lines) go to the kernel as one.
      const bool runs = !mix && !m_plain && !channel.wide && static_cast<size_t>(columns) * size == rowBytes;
      const size_t linePitch = static_cast<size_t>(columns) * sx * channel.bytes;
      for (int r = 0; r < count;) {
        const BYTE* line = static_cast<const BYTE*>(lines[static_cast<size_t>(y0 + r0 + r) * sy]);
        int run = 1;
        if (runs)
          while (r + run < count && static_cast<const BYTE*>(lines[static_cast<size_t>(y0 + r0 + r + run) * sy]) ==
                                        line + run * linePitch)
            ++run;
        const TexelRowSource row = source(channel, line);
        const size_t at = static_cast<size_t>(r) * columns;
        if (mix) accumulate(weights + at, colours + 4 * at, add, row, columns);
        else write(out + r * rowBytes, size, row, run * columns);
        r += run;
      }
    }
    if (mix)
      for (int r = 0; r < count; ++r)
        mixRow(out + r * rowBytes, m_accumulators.data() + static_cast<size_t>(r) * columns,
               m_accumulators.data() + stride + 4 * static_cast<size_t>(r) * columns, columns, m_reciprocals.data(),
               m_reciprocals.size());
    return S_OK;
  };
  for (int d = 0; d < sections; ++d)
    for (int r = 0; r < rows;) {
      const int count = std::min(bandRows, rows - r);
      extraRows = 0;
      if (HRESULT hr = band(d, r, count); FAILED(hr)) return hr;
      r += count + extraRows;
    }
  image.Unlock();
  return S_OK;
}
