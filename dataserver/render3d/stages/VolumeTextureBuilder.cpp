#include "dataserver/render3d/stages/VolumeTextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/ErrorRegistry.h"

namespace {

constexpr int kMaxTwoByteSample = 4095;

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

// The lookup index of a sample in a table of `entries`: two-byte samples
// clamped to 4095 and scaled down to a 256-entry table.
template <class T>
inline int Index(T sample, int entries) {
  if constexpr (sizeof(T) == 1) {
    return sample < entries ? sample : entries - 1;
  } else {
    const int v = sample > kMaxTwoByteSample ? kMaxTwoByteSample : sample;
    return entries >= 4096 ? v : std::min(v >> 4, entries - 1);
  }
}

// The sample as one byte without a table.
template <class T>
inline BYTE Byte(T sample) {
  if constexpr (sizeof(T) == 1) {
    return sample;
  } else {
    return static_cast<BYTE>((sample > kMaxTwoByteSample ? kMaxTwoByteSample : sample) >> 4);
  }
}

template <class T>
inline int Weight(T sample) {
  if constexpr (sizeof(T) == 1) {
    return sample;
  } else {
    return sample > kMaxTwoByteSample ? kMaxTwoByteSample : sample;
  }
}

// A run of samples: along one line (every step-th sample), or down one
// column of a section's line table (every step-th line).
template <class T>
struct LineSource {
  const T* samples;
  int step;
  T operator()(int i) const { return samples[static_cast<size_t>(i) * step]; }
};
template <class T>
struct ColumnSource {
  void* const* lines;
  int step;
  int column;
  T operator()(int i) const { return static_cast<const T*>(lines[static_cast<size_t>(i) * step])[column]; }
};

// Texel destinations: one loop per source, sample size and texel size.
template <int Size, class Source>
void WriteTexels(BYTE* out, Source source, int count, const BYTE* table, int entries) {
  if (table) {
    for (int i = 0; i < count; ++i, out += Size) std::memcpy(out, table + Index(source(i), entries) * Size, Size);
    return;
  }
  for (int i = 0; i < count; ++i, out += Size) {
    const BYTE b = Byte(source(i));
    if constexpr (Size == 1) {
      out[0] = b;
    } else if constexpr (Size == 2) {
      out[0] = b;
      out[1] = 255;
    } else {
      out[0] = out[1] = out[2] = out[3] = b;
    }
  }
}

template <bool Add, class Source>
void Accumulate(int32_t* acc, Source source, int count, const BYTE* table, int entries) {
  for (int i = 0; i < count; ++i, acc += 5) {
    const auto sample = source(i);
    int32_t s, v[4];
    if (table) {
      s = Weight(sample);
      const BYTE* entry = table + Index(sample, entries) * 4;
      for (int k = 0; k < 4; ++k) v[k] = s * entry[k];
    } else {
      s = Byte(sample);
      v[0] = v[1] = v[2] = v[3] = s * s;
    }
    if constexpr (Add) {
      acc[0] += s;
      for (int k = 0; k < 4; ++k) acc[k + 1] += v[k];
    } else {
      acc[0] = s;
      for (int k = 0; k < 4; ++k) acc[k + 1] = v[k];
    }
  }
}

// Which transcoder: destination 1, 2 or 4 byte texels, or accumulators.
enum Destination { kTexel1, kTexel2, kTexel4, kAssign, kAdd };

template <class Source>
void Transcode(Destination destination, BYTE* out, int32_t* acc, Source source, int count, const BYTE* table,
               int entries) {
  switch (destination) {
    case kTexel1:
      WriteTexels<1>(out, source, count, table, entries);
      break;
    case kTexel2:
      WriteTexels<2>(out, source, count, table, entries);
      break;
    case kTexel4:
      WriteTexels<4>(out, source, count, table, entries);
      break;
    case kAssign:
      Accumulate<false>(acc, source, count, table, entries);
      break;
    case kAdd:
      Accumulate<true>(acc, source, count, table, entries);
      break;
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

HRESULT CVolumeTextureBuilder::BuildLookupTables(CVolumeLookupTables& tables, CImageSource& image,
                                                 const CRenderPropertyData& settings, bool force8Bit, int format) {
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
      for (int i = 0; i < n; ++i) table[i] = static_cast<BYTE>((i * 255) / n);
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

bool CVolumeTextureBuilder::GrowReciprocals(int channelCount) {
  const size_t needed = static_cast<size_t>(channelCount) * 65536;
  if (m_reciprocals.size() >= needed) return true;
  const size_t from = m_reciprocals.size();
  if (!Grow(m_reciprocals, needed)) return false;
  for (size_t i = from; i < needed; ++i) m_reciprocals[i] = i == 0 ? 65536 : static_cast<int32_t>(65536 / i);
  return true;
}

HRESULT CVolumeTextureBuilder::MixRow(BYTE* out, const int32_t* accumulators, int length, int channelCount) {
  if (!GrowReciprocals(channelCount < 1 ? 1 : channelCount)) return RecordOutOfMemory();
  const size_t limit = m_reciprocals.size();
  for (int i = 0; i < length; ++i, accumulators += 5, out += 4) {
    const size_t sum = static_cast<size_t>(accumulators[0] < 0 ? 0 : accumulators[0]);
    const int64_t f = m_reciprocals[sum < limit ? sum : limit - 1];
    for (int k = 0; k < 4; ++k)
      out[k] = static_cast<BYTE>(std::min<int64_t>((f * accumulators[k + 1] + 2) >> 16, 255));
  }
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
  std::fill(texels.begin(), texels.begin() + sectionBytes * depth, 0);
  const int sx = settings.GetStepX(), sy = settings.GetStepY(), sz = settings.GetStepZ();
  const int n[3] = {image.GetSamplesPerLine() / sx, image.GetLineCount() / sy, image.GetPlaneCount() / sz};
  const int channels = image.GetChannelCount();
  std::vector<int> enabled;
  for (int c = 0; c < channels; ++c)
    if (settings.GetChannelEnabled(c)) enabled.push_back(c);
  if (enabled.empty()) return S_OK;
  const bool mix = enabled.size() > 1;
  if (mix && size != 4) return RecordError(E_UNEXPECTED);
  if (mix && !Grow(m_accumulators, static_cast<size_t>(width) * 5)) return RecordOutOfMemory();
  const int time = settings.GetTimeIndex();
  // The varying coordinates: columns along x (along y for x sections),
  // rows along y (along z for y and x sections), sections along z.
  const int columnAxis = axis == 2 ? 1 : 0;
  const int rowAxis = axis == 0 ? 1 : 2;
  const int columnStart = columnAxis == 0 ? x0 : y0;
  const int rowStart = rowAxis == 1 ? y0 : z0;
  const int columns = std::max(0, std::min(width, n[columnAxis] - columnStart));
  void** planeLines = nullptr;
  int planeChannel = -1, planeZ = -1;
  for (int d = 0; d < depth; ++d) {
    for (int r = 0; r < height; ++r) {
      // For bricks (axis 0) the sections run along z; tiles have depth 1.
      int x = x0, y = y0, z = z0 + d;
      if (rowAxis == 1) y = rowStart + r;
      else z = rowStart + r;
      if (x >= n[0] || y >= n[1] || z >= n[2] || columns == 0) continue;  // beyond the volume: zero
      BYTE* out = texels.data() + d * sectionBytes + r * rowBytes;
      for (size_t e = 0; e < enabled.size(); ++e) {
        const int c = enabled[e];
        const int bytes = image.GetBytesPerSample(c);
        const BYTE* table = nullptr;
        int entries = 0;
        if (tables && c < static_cast<int>(tables->tables.size()) && tables->format == format) {
          table = tables->tables[c].data();
          entries = tables->entries[c];
          if (!entries) table = nullptr;
        }
        const Destination destination =
            mix ? (e == 0 ? kAssign : kAdd) : size == 1 ? kTexel1 : size == 2 ? kTexel2 : kTexel4;
        int32_t* acc = m_accumulators.data();
        const int type = bytes == 1 ? 1 : 3;
        if (axis == 2 || (axis == 0 && !mix)) {
          // One plane lock per section (and per row of an x section).
          if (!planeLines || planeChannel != c || planeZ != z) {
            planeLines = image.LockPlane(c, time, z * sz, CImageSource::kRead, type);
            planeChannel = c, planeZ = z;
          }
          void** lines = planeLines;
          if (!lines) return GetRecordedError();
        }
        // One image line, read from column x on.
        const auto alongLine = [&](const void* line) {
          if (type == 1)
            Transcode(destination, out, acc, LineSource<BYTE>{static_cast<const BYTE*>(line) + size_t(x) * sx, sx},
                      columns, table, entries);
          else
            Transcode(destination, out, acc,
                      LineSource<uint16_t>{static_cast<const uint16_t*>(line) + size_t(x) * sx, sx}, columns, table,
                      entries);
        };
        if (axis == 0 && !mix) {
          alongLine(planeLines[static_cast<size_t>(y) * sy]);
        } else if (axis == 2) {
          void** lines = planeLines;
          void* const* first = lines + static_cast<size_t>(y0) * sy;
          if (type == 1)
            Transcode(destination, out, acc, ColumnSource<BYTE>{first, sy, x * sx}, columns, table, entries);
          else
            Transcode(destination, out, acc, ColumnSource<uint16_t>{first, sy, x * sx}, columns, table, entries);
        } else {
          planeLines = nullptr;  // the line lock ends the plane's
          const void* line = image.LockLine(c, time, z * sz, y * sy, CImageSource::kRead, type);
          if (!line) return GetRecordedError();
          alongLine(line);
        }
      }
      if (mix) {
        if (HRESULT hr = MixRow(out, m_accumulators.data(), columns, static_cast<int>(enabled.size())); FAILED(hr))
          return hr;
      }
    }
  }
  image.Unlock();
  return S_OK;
}
