/*
 * Renders a volume with cast shadows brick by brick and keeps the result as two images that are
 * warped to the window on demand. Render derives the light and view geometry, then takes the
 * bricks in light order: load, take in light from the face tiles, propagate, hand the light on,
 * shade, composite into a layer, merge finished layers. The light left in the face tiles becomes
 * the walls image. SetupLightGeometry has to run before PrepareTables, which reads its exponents,
 * and LoadBrick needs those tables. Light, opacity and weights are fixed point with 0x4000 as 1.
 * Present works from the stored images and geometry.
 */
#include "dataserver/render3d/software/ShadowRendererBase.h"

#include <cmath>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/software/SpanWarper.h"
#include "platform/base/Clock.h"

namespace {

constexpr int kInverseRoots = 0x30000;

WORD* Words(CMultiDimArray& a) { return static_cast<WORD*>(a.GetData()); }
const WORD* Words(const CMultiDimArray& a) { return static_cast<const WORD*>(a.GetData()); }

void FillWordsOf(CMultiDimArray* a, WORD value) {
  if (!a || !a->GetData()) return;
  WORD* p = Words(*a);
  const size_t n = a->GetElementCount();
  for (size_t i = 0; i < n; ++i) p[i] = value;
}

// Every row's component 0 to 0x4000, the others to 0.
void ResetImage(CMultiDimArray* image) {
  if (!image || image->GetDimensionCount() != 3 || !image->GetData()) return;
  const int rows = image->GetDimension(0), comps = image->GetDimension(1), width = image->GetDimension(2);
  WORD* p = Words(*image);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < comps; ++c, p += width)
      for (int x = 0; x < width; ++x) p[x] = c == 0 ? 0x4000 : 0;
}

}  // namespace

// Strides are in words, and the layout is z, y, component, x, so one voxel row holds its
// components one after another. The sizes leave out the border of one voxel on each side: a brick
// of 34 cells along x has nx = 32. An array that is not four-dimensional sets base alone.
BrickView::BrickView(CMultiDimArray& brick) {
  base = static_cast<WORD*>(brick.GetData());
  if (brick.GetDimensionCount() != 4) return;
  nz = brick.GetDimension(0) - 2, ny = brick.GetDimension(1) - 2, components = brick.GetDimension(2);
  nx = brick.GetDimension(3) - 2;
  component = nx + 2;
  y = component * components;
  z = y * (ny + 2);
}

// Every nonzero variant counts as optimized, but the SSE2 path in LoadBrick is taken for variant 1
// alone.
CShadowRendererBase::CShadowRendererBase(int variant) : m_variant(variant) { m_optimized = variant != 0; }

// Makes every channel active in its own order, where Render lists the enabled ones. m_active maps
// a position to a channel number, while m_dataTypes is indexed by the channel number itself.
void CShadowRendererBase::SetFrame(int sx, int sy, int sz, const int* dataTypes, int channels) {
  m_size[0] = sx, m_size[1] = sy, m_size[2] = sz;
  m_active.SetSize(channels);
  m_dataTypes.SetSize(channels);
  for (int j = 0; j < channels; ++j) {
    *m_active.ElementAt(j) = j;
    *m_dataTypes.ElementAt(j) = dataTypes[j];
  }
}

// Copies out what SetupLightGeometry derived, so the values mean something after that call has
// succeeded.
CShadowRendererBase::LightState CShadowRendererBase::GetLightState() const {
  LightState s{};
  s.layerAxis = m_layerAxis;
  for (int k = 0; k < 3; ++k) {
    s.plus[k] = m_plus[k];
    s.gradientScale[k] = m_gradientScale[k];
    s.lightVector[k] = m_lightVector[k];
  }
  for (int k = 0; k < 4; ++k) s.weights[k] = m_weights[k];
  s.sliceBackToFront = m_sliceBackToFront, s.layerBackToFront = m_layerBackToFront;
  s.sliceAscending = m_sliceAscending;
  s.eyeExponent = m_eyeExponent, s.lightExponent = m_lightExponent;
  return s;
}

// Derives from the two directions how light moves from slice to slice, in which order bricks and
// slices are taken, and the opacity exponents. Axis codes run backwards against coordinates here:
// 0 is z, 1 is y, 2 is x.
HRESULT CShadowRendererBase::SetupLightGeometry(const CViewGeometry& geometry, const CRenderDataSet& data) {
  geometry.GetDirectionMatrix(m_lightMatrix);
  const CMatrix4& m = m_lightMatrix;
  auto e = [&m](int r, int c) { return m.GetElement(r, c); };
  const int a = geometry.GetDirectionPrincipalAxis();
  // s1 and s2 solve the 2x2 system that keeps a point at the same place in the light's image while
  // it moves one slice along the principal axis. They are therefore the sideways shift of a light
  // ray per slice.
  double s1, s2, g;
  switch (a) {
    case 0:
      s1 = (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2)) / (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1));
      s2 = (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2)) / (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1));
      g = e(2, 2);
      break;
    case 1:
      s1 = (e(1, 1) * e(0, 2) - e(0, 1) * e(1, 2)) / (e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2));
      s2 = (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1)) / (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2));
      g = e(2, 1);
      break;
    case 2:
      s1 = (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2)) / (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2));
      s2 = (e(1, 0) * e(0, 1) - e(0, 0) * e(1, 1)) / (e(1, 1) * e(0, 2) - e(0, 1) * e(1, 2));
      g = e(2, 0);
      break;
    default: return RecordError(E_UNEXPECTED);
  }
  // A singular system divides by zero above and gives infinity or NaN, which must not reach the
  // integer weights.
  if (!std::isfinite(s1) || !std::isfinite(s2)) return RecordError(E_UNEXPECTED);
  // The shifts are turned to belong to a step of growing light depth, so their signs can be read
  // the same way whichever way the principal axis points.
  if (g < 0) s1 = -s1, s2 = -s2;
  // Rounding noise of a light along an axis is no shift.
  if (std::fabs(s1) < 1e-12) s1 = 0;
  // Left in, a value such as -1e-17 would set the plus flag and turn the fraction below into 1, a
  // shift of a whole voxel.
  if (std::fabs(s2) < 1e-12) s2 = 0;
  // Flags by axis: the first other axis, the second, the principal one.
  const int first = a == 2 ? 1 : 0, second = a == 0 ? 1 : 2, principal = a == 0 ? 2 : (a == 1 ? 1 : 0);
  // Light travels against growing depth, so a negative step component means that it runs towards
  // higher indices. A set flag makes Render take the bricks upwards on that axis and makes light
  // enter a brick at slice 0.
  m_plus[first] = s1 < 0, m_plus[second] = s2 < 0, m_plus[principal] = g < 0;
  // A negative shift becomes the fraction measured from the neighbour on the other side: -0.25
  // turns into 0.75. The plus flag keeps the side.
  const double f1 = s1 < 0 ? s1 + 1 : s1, f2 = s2 < 0 ? s2 + 1 : s2;
  m_weights[0] = static_cast<int>((1 - f2) * (1 - f1) * 16384);
  m_weights[1] = static_cast<int>(f1 * (1 - f2) * 16384);
  m_weights[2] = static_cast<int>(f2 * (1 - f1) * 16384);
  m_weights[3] = static_cast<int>(f1 * f2 * 16384);
  // Truncation can lose a few units, and the weights must add up to exactly 0x4000 so that no
  // light is lost or gained. Shifts of 0.3 and 0.3 give 8028, 3440, 3440 and 1474, which is 16382,
  // so the largest is raised twice to 8030.
  while (m_weights[0] + m_weights[1] + m_weights[2] + m_weights[3] < 16384) {
    int largest = 0;
    for (int k = 1; k < 4; ++k)
      if (m_weights[k] > m_weights[largest]) largest = k;
    ++m_weights[largest];
  }
  geometry.GetViewMatrix(m_viewMatrix);
  const int view = geometry.GetPrincipalAxis();
  // Each flag tells whether view depth grows with the index along x, y or z.
  const int o[3] = {m_viewMatrix.GetElement(2, 0) > 0, m_viewMatrix.GetElement(2, 1) > 0,
                    m_viewMatrix.GetElement(2, 2) > 0};
  if (view < 0 || view > 2) return RecordError(E_UNEXPECTED);
  m_sliceAscending = view == 0 ? o[2] : (view == 1 ? o[1] : o[0]);
  // Each value is 1 where light travel and growing view depth point the same way along that axis.
  // The three together pick the row of the table.
  const int ax = m_plus[0] ? o[0] : !o[0], ay = m_plus[1] ? o[1] : !o[1], az = m_plus[2] ? o[2] : !o[2];
  // The agreement table: layer axis, slice and layer back to front, flip.
  static const int kTable[8][4] = {
      {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 1, 0, 0},  // ax 0: ay az = 00, 01, 10, 11
      {2, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0},  // ax 1
  };
  // Example: if only x agrees, the index is 4 and the row {2, 0, 1, 1} stacks the layers along x,
  // takes slices front to back and layers back to front, and flips the slice order.
  const int* row = kTable[ax * 4 + ay * 2 + az];
  m_layerAxis = row[0];
  m_sliceBackToFront = row[1];
  m_layerBackToFront = row[2];
  if (row[3]) m_sliceAscending = !m_sliceAscending;
  // The distances between slices along the view and light rays serve as exponents in
  // PrepareTables, which must therefore come later.
  m_eyeExponent = geometry.GetSliceDistance();
  m_lightExponent = geometry.GetDirectionSliceDistance();
  const double inv[3] = {1.0, 1.0 / data.GetVoxelSizeY(true), 1.0 / data.GetVoxelSizeZ(true)};
  const double largest = std::fmax(inv[0], std::fmax(inv[1], inv[2]));
  // The finest axis gets 16384 and the others less. Voxel sizes of 1, 1 and 2 give 16384, 16384
  // and 8192.
  for (int k = 0; k < 3; ++k) m_gradientScale[k] = static_cast<int>(inv[k] / largest * 16384);
  const double l[3] = {e(2, 0), e(2, 1), e(2, 2)};
  const double q = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  // The light direction is brought to length 0x4000. A direction too short to normalise gives a
  // zero vector instead of a division by nearly nothing.
  for (int k = 0; k < 3; ++k) m_lightVector[k] = q >= 0.00001 ? static_cast<int>(l[k] / q * 16384) : 0;
  return S_OK;
}

// Gives the image rectangle of the whole layer that the brick lies in, so every brick of one layer
// gets the same answer. It needs m_viewMatrix, m_layerAxis and m_size to be set.
void CShadowRendererBase::GetLayerExtent(int bx, int by, int bz, int* c0, int* c1, int* r0, int* r1) const {
  const int index[3] = {bx, by, bz};
  // Layer axis 0: layers of one brick along z, 1 along y, 2 along x.
  const int limited = 2 - m_layerAxis;
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    if (k == limited) {
      // The layer axis is cut to one brick with a margin of two voxels: with bricks of 32, index 2
      // spans 62 to 98. The other two axes take the whole volume.
      lo[k] = static_cast<double>(index[k]) * m_brick[k] - 2;
      hi[k] = static_cast<double>(index[k] + 1) * m_brick[k] + 2;
    } else {
      lo[k] = -1;
      hi[k] = m_size[k] + 1;
    }
  }
  int minX = 2147483647, maxX = -2147483647, minY = 2147483647, maxY = -2147483647;
  // The bits of k choose the low or high end on each axis, which visits all eight corners. Under a
  // linear projection the corners bound the whole box.
  for (int k = 0; k < 8; ++k) {
    const double x = k & 1 ? hi[0] : lo[0], y = k & 2 ? hi[1] : lo[1], z = k & 4 ? hi[2] : lo[2];
    const int px = static_cast<int>(m_viewMatrix.TransformX(x, y, z));
    const int py = static_cast<int>(m_viewMatrix.TransformY(x, y, z));
    minX = px < minX ? px : minX, maxX = px > maxX ? px : maxX;
    minY = py < minY ? py : minY, maxY = py > maxY ? py : maxY;
  }
  *c0 = minX, *c1 = maxX, *r0 = minY, *r1 = maxY;
}

// Puts the frame into its starting state: faces at full light, images empty, and lookup tables
// that replace per-voxel powers, roots and divisions.
HRESULT CShadowRendererBase::PrepareTables(CMultiDimArray* zFaces, CMultiDimArray* yFaces, CMultiDimArray* xFaces,
                                           CMultiDimArray* accumulated, CMultiDimArray* layer,
                                           const CRenderPropertyData* settings, DWORD colourBit) {
  FillWordsOf(zFaces, 0x4000);
  FillWordsOf(yFaces, 0x4000);
  FillWordsOf(xFaces, 0x4000);
  ResetImage(accumulated);
  ResetImage(layer);
  double d = settings->GetRoughness();
  d = d < 0 ? 0 : (d > 1 ? 1 : d);
  if (!m_inverseRoots.SetSize(kInverseRoots)) return RecordOutOfMemory();
  const int g = static_cast<int>(d * 16256);
  WORD* roots = m_inverseRoots.GetData();
  roots[0] = 0;
  // Entry i is g / sqrt(i + 1). With a roughness of 1, g is 16256 and entry 3 is 8128. Entry 0 was
  // set to 0 on its own, so a zero index yields nothing.
  for (int i = 1; i < kInverseRoots; ++i) roots[i] = static_cast<WORD>(static_cast<int>(g / std::sqrt(i + 1.0)));
  const int count = ActiveCount();
  // The divisor is a sum of up to count values of at most 4095, so count * 4096 entries cover it.
  // The entries do not depend on count, and a table that is already long enough is kept from frame
  // to frame.
  if (count != 1 && m_reciprocals.GetSize() < count * 4096) {
    if (!m_reciprocals.SetSize(count * 4096)) return RecordOutOfMemory();
    int* r = m_reciprocals.GetData();
    // A sum of 0 has no reciprocal. Any value works here, because the sums it multiplies in
    // LoadBrick are then 0 as well.
    r[0] = 0x8000;
    for (int k = 1; k < count * 4096; ++k) r[k] = 0x8000 / k;
  }
  if (!m_colours.SetSize(count) || !m_tableStart.SetSize(count)) return RecordOutOfMemory();
  int sum = 0;
  for (int j = 0; j < count; ++j) {
    const int channel = m_active.GetAt(j);
    *m_colours.ElementAt(j) = ColorSwapRedBlue(settings->GetChannelColor(channel)) | colourBit;
    const int type = m_dataTypes.GetAt(channel);
    // Kind 1 is read as bytes with a table of 256 entries, kind 2 as words with one of 4096. Other
    // kinds fail the frame.
    if (type != 1 && type != 2) return RecordError(E_UNEXPECTED);
    *m_tableStart.ElementAt(j) = sum;
    // The tables lie one behind another in m_tables. Kinds 1 and 2 in this order start at 0 and
    // 256 and take 4352 entries.
    sum += type == 1 ? 256 : 4096;
  }
  if (sum < 1) return S_OK;
  if (!m_tables.SetSize(sum)) return RecordOutOfMemory();
  CDynArray<DWORD> table;
  for (int j = 0; j < count; ++j) {
    const int channel = m_active.GetAt(j);
    const int n = m_dataTypes.GetAt(channel) == 1 ? 256 : 4096;
    const HRESULT hr = settings->BuildTransferTableArgb(table, n, channel, false);
    if (hr < 0) return PassRecordedError(hr);
    DWORD* out = m_tables.GetData() + m_tableStart.GetAt(j);
    for (int k = 0; k < n; ++k) {
      const double a = (table.GetAt(k) >> 24) * 0.00392156862745098;
      // Corrects the opacity for the length of the path between two slices. An alpha of one half
      // with an exponent of 2 becomes 1 - 0.25 = 0.75, stored as 12288.
      const DWORD eye = static_cast<DWORD>((1 - std::pow(1 - a, m_eyeExponent)) * 0x4000);
      const DWORD light = static_cast<DWORD>((1 - std::pow(1 - a, m_lightExponent)) * 0x4000);
      // One lookup gives both opacities: the eye's in the low word, the light's in the high one.
      // LoadBrick splits them the same way.
      out[k] = (eye & 0xFFFF) | (light << 16);
    }
  }
  return S_OK;
}

// Fills a brick, with its border of neighbouring voxels, from raw samples: component 0 is the eye
// opacity, 1 the light opacity, 2 the scaled sample value, and 4 to 6 the mixed colour if several
// channels are active. Component 3 is the light and comes from the face exchange.
HRESULT CShadowRendererBase::LoadBrick(CMultiDimArray* brick, int bx, int by, int bz, int sourceSelector,
                                       CRenderDataSet* data) {
  BrickView b(*brick);
  if (!b.base) return RecordError(E_UNEXPECTED);
  // Clears the border and the cells beyond the volume, and also the light in component 3. The
  // incoming faces can therefore be written only after this call.
  std::memset(b.base, 0, brick->GetElementCount() * sizeof(WORD));
  const int index[3] = {bx, by, bz}, sizes[3] = {b.nx, b.ny, b.nz};
  int start[3], end[3], shift[3];
  for (int k = 0; k < 3; ++k) {
    // The brick starts one voxel early for its border. At index 0 that voxel does not exist, so
    // reading starts at 0 and the data moves one cell in. With 32 voxels, index 0 puts voxels 0 to
    // 32 into cells 1 to 33, and index 1 puts 31 to 64 into cells 0 to 33.
    const int s = index[k] * sizes[k] - 1;
    shift[k] = s < 0 ? 1 : 0;
    start[k] = s < 0 ? 0 : s;
    end[k] = start[k] - shift[k] + sizes[k] + 2;
    if (end[k] > m_size[k]) end[k] = m_size[k];
    // A brick wholly outside the volume is no error; it stays zero.
    if (end[k] <= start[k]) return S_OK;
  }
  const int count = ActiveCount();
  const int columns = end[0] - start[0];
  // Eight sums per column, kept between calls and grown on demand.
  if (count > 1 && m_sums.GetSize() < columns * 8 + 16 && !m_sums.SetSize(columns * 8 + 16))
    return RecordOutOfMemory();
  // Must agree with the component count that Render gives the brick: 4 for one channel, 7 for
  // several.
  const int minComponents = count > 1 ? 7 : 4;
  if (b.components < minComponents) return RecordError(E_UNEXPECTED);
  // The tables as plain pointers: the inner loops run per voxel.
  const DWORD* tables = m_tables.GetData();
  const int* reciprocals = m_reciprocals.GetData();
  const int reciprocalCount = m_reciprocals.GetSize();
  const int* starts = m_tableStart.GetData();
  const DWORD* colours = m_colours.GetData();
  if (!tables || !starts || !colours || m_tableStart.GetSize() < count || m_colours.GetSize() < count)
    return RecordError(E_UNEXPECTED);
  const ptrdiff_t cs = b.component;
  for (int z = start[2]; z < end[2]; ++z)
    for (int y = start[1]; y < end[1]; ++y) {
      // Points at component 0 of the row; component k lies k * cs words further on.
      WORD* row = &b.At(shift[0], y - start[1] + shift[1], z - start[2] + shift[2], 0);
      DWORD* sums = m_sums.GetData();
      for (int j = 0; j < count; ++j) {
        const int channel = m_active.GetAt(j);
        const int type = m_dataTypes.GetAt(channel);
        const void* samples;
        if (m_volumeRead) {
          // m_volume is indexed by the position in the active list, not by the channel number. Its
          // rows lie x first, then y, then z, without padding.
          samples = m_volume[j].data() + (static_cast<size_t>(z) * m_size[1] + y) * m_size[0] * (type == 2 ? 2 : 1);
        } else {
          const HRESULT hr = data->GetRow(channel, sourceSelector, z, y);
          if (hr < 0) return PassRecordedError(hr);
          samples = data->GetByteTable();
        }
        if (!samples) return RecordError(E_UNEXPECTED);
        // start[0] counts samples, so it is added after the cast to the sample type.
        const BYTE* bytes = static_cast<const BYTE*>(samples) + start[0];
        const WORD* words = static_cast<const WORD*>(samples) + start[0];
        const DWORD* table = tables + starts[j];
        const DWORD colour = colours[j];
        // Colours are widened from 8 to 14 bits. The largest, 255 * 64 = 16320, still fits a
        // signed 16-bit factor, which the SSE2 path depends on.
        const DWORD c0 = (colour & 0xFF) << 6, c1 = ((colour >> 8) & 0xFF) << 6, c2 = ((colour >> 16) & 0xFF) << 6;
        for (int x = 0; x < columns; ++x) {
          int v = type == 1 ? bytes[x] : words[x];
          // Words above 12 bits share the last table entry; without the limit the lookup would run
          // into the next channel's table or past the end.
          if (type == 2 && v > 4095) v = 4095;
          const DWORD e = table[v];
          if (count == 1) {
            row[x] = static_cast<WORD>(e & 0xFFFF);
            row[cs + x] = static_cast<WORD>(e >> 16);
            // Bytes times 64 and 12-bit words times 4 bring both kinds to the same 14-bit scale.
            row[2 * cs + x] = static_cast<WORD>(type == 1 ? v * 64 : v * 4);
            continue;
          }
          // The sample value is the channel's weight in the mix. Bytes are raised to the 12-bit
          // range so that both kinds weigh alike.
          const DWORD n = type == 1 ? static_cast<DWORD>(v) * 16 : static_cast<DWORD>(v);
          DWORD* slot = sums + 8 * x;
#if defined(__SSE2__)
          if (m_variant == 1) {
            // The SIMD object's eight slots: the products of N with the
            // colour, 1, both opacities, N itself and 0, four at a time.
            const __m128i factors = _mm_setr_epi16(static_cast<short>(c0), static_cast<short>(c1),
                                                   static_cast<short>(c2), 1, static_cast<short>(e & 0xFFFF),
                                                   static_cast<short>(e >> 16), static_cast<short>(n), 0);
            const __m128i nn = _mm_set1_epi16(static_cast<short>(n));
            // The low and high halves of each 16-bit product are interleaved into full 32-bit
            // products. The result must match the eight values of the plain loop below, because
            // the same division follows both.
            const __m128i lo = _mm_mullo_epi16(nn, factors), hi = _mm_mulhi_epu16(nn, factors);
            __m128i* wide = reinterpret_cast<__m128i*>(slot);
            const __m128i first = _mm_unpacklo_epi16(lo, hi), second = _mm_unpackhi_epi16(lo, hi);
            // The first channel overwrites, so the sums of the previous row need no clearing.
            if (j == 0) {
              _mm_storeu_si128(wide, first), _mm_storeu_si128(wide + 1, second);
            } else {
              _mm_storeu_si128(wide, _mm_add_epi32(_mm_loadu_si128(wide), first));
              _mm_storeu_si128(wide + 1, _mm_add_epi32(_mm_loadu_si128(wide + 1), second));
            }
            continue;
          }
#endif
          const DWORD add[8] = {n * c0, n * c1, n * c2, n, n * (e & 0xFFFF), n * (e >> 16), n * n, 0};
          if (j == 0) {
            for (int k = 0; k < 8; ++k) slot[k] = add[k];
          } else {
            for (int k = 0; k < 8; ++k) slot[k] += add[k];
          }
        }
      }
      if (count == 1) continue;
      for (int x = 0; x < columns; ++x) {
        const DWORD* slot = sums + 8 * x;
        const int total = static_cast<int>(slot[3]);
        // Dividing by the sum of the weights becomes a multiplication by 0x8000 / total and a
        // shift by 15. The product stays within 32 bits, since each mean is at most 0x4000.
        const DWORD r = static_cast<DWORD>(reciprocals[total < reciprocalCount ? total : 0]);
        row[4 * cs + x] = static_cast<WORD>((r * slot[0]) >> 15);
        row[5 * cs + x] = static_cast<WORD>((r * slot[1]) >> 15);
        row[6 * cs + x] = static_cast<WORD>((r * slot[2]) >> 15);
        // Example: weights 1000 and 3000 with opacities 4096 and 8192 sum to 28672000. The
        // reciprocal of 4000 is truncated to 8, so the result is 7000, a little under the exact
        // mean of 7168.
        row[x] = static_cast<WORD>((r * slot[4]) >> 15);
        row[cs + x] = static_cast<WORD>((r * slot[5]) >> 15);
        // Shifting by 13 instead of 15 multiplies the mean by 4, which gives the same 14-bit scale
        // as with a single channel.
        row[2 * cs + x] = static_cast<WORD>((r * slot[6]) >> 13);
      }
    }
  return S_OK;
}

namespace {

// The face exchange along one axis: the face tile is the brick's full cross
// section of component 3 at the entry or exit slice.
void Exchange(CMultiDimArray* brick, CMultiDimArray* faces, int axis, int first, int second, int along, int plus,
              int volume, int direction) {
  // There is one tile per column of bricks along the axis, overwritten as the light passes from
  // brick to brick. It holds the light leaving the last brick visited, which is why the bricks
  // must be taken in light order. A tile array that does not fit leaves everything untouched.
  BrickView b(*brick);
  if (!b.base || !faces || faces->GetDimensionCount() != 4 || !faces->GetData()) return;
  const int sizes[3] = {b.nx, b.ny, b.nz};
  const int n = sizes[axis];
  // Cross-section axes (columns, rows): z faces x, y; y faces x, z; x faces y, z.
  const int cAxis = axis == 0 ? 1 : 0, rAxis = axis == 2 ? 1 : 2;
  const int columns = sizes[cAxis] + 2, rows = sizes[rAxis] + 2;
  if (first < 0 || first >= faces->GetDimension(0) || second < 0 || second >= faces->GetDimension(1) ||
      faces->GetDimension(2) != rows || faces->GetDimension(3) != columns)
    return;
  WORD* tile = static_cast<WORD*>(faces->GetData()) + (static_cast<size_t>(first) * faces->GetDimension(1) + second) * rows * columns;
  int slice;
  // Light enters through the border slice on the side it comes from. That cell is the same voxel
  // as the exit slice of the brick before it.
  if (direction == 0) slice = plus ? 0 : n + 1;
  else if (!plus) slice = 1;
  else {
    // The last brick may be only partly filled, and light then leaves at its last real voxel. With
    // 100 voxels and bricks of 32, brick 3 has 4 left and uses slice 4.
    const int left = volume - along * n;
    slice = left < n ? (left < 1 ? 1 : left) : n;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int p[3];
      p[axis] = slice, p[cAxis] = c, p[rAxis] = r;
      WORD& cell = b.At(p[0], p[1], p[2], 3);
      if (direction == 0) cell = tile[r * columns + c];
      else tile[r * columns + c] = cell;
    }
}

}  // namespace

void CShadowRendererBase::ExchangeFaceZ(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz,
                                        int direction) {
  Exchange(brick, faces, 2, by, bx, bz, m_plus[2], m_size[2], direction);
}

void CShadowRendererBase::ExchangeFaceY(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz,
                                        int direction) {
  Exchange(brick, faces, 1, bz, bx, by, m_plus[1], m_size[1], direction);
}

void CShadowRendererBase::ExchangeFaceX(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz,
                                        int direction) {
  Exchange(brick, faces, 0, bz, by, bx, m_plus[0], m_size[0], direction);
}

// Joins the tiles into one 8-bit image. Neighbouring tiles overlap by two cells, so each gives its
// inner cells, and a border cell is taken only at the outer edge.
void CShadowRendererBase::FaceToGray(CMultiDimArray* gray, const CMultiDimArray& faces) {
  if (!gray || gray->GetDimensionCount() != 2 || faces.GetDimensionCount() != 4 || !faces.GetData()) return;
  const int gRows = gray->GetDimension(0), gCols = gray->GetDimension(1);
  const int ti = faces.GetDimension(0), tj = faces.GetDimension(1);
  const int tRows = faces.GetDimension(2), tCols = faces.GetDimension(3);
  BYTE* out = static_cast<BYTE*>(gray->GetData());
  const WORD* in = Words(faces);
  for (int i = 0; i < ti; ++i)
    for (int j = 0; j < tj; ++j) {
      const WORD* tile = in + (static_cast<size_t>(i) * tj + j) * tRows * tCols;
      const int r0 = i == 0 ? 0 : 1, c0 = j == 0 ? 0 : 1;
      int r1 = tRows - 1, c1 = tCols - 1;
      // The last tile ends where the image does. With 34 rows per tile and 102 image rows, tile 3
      // stops at 102 - 96 = 6 and its rows 1 to 5 land on 97 to 101.
      if (i == ti - 1) r1 = tRows < gRows - i * (tRows - 2) ? tRows : gRows - i * (tRows - 2);
      if (j == tj - 1) c1 = tCols < gCols - j * (tCols - 2) ? tCols : gCols - j * (tCols - 2);
      for (int r = r0; r < r1; ++r) {
        const int gr = i * (tRows - 2) + r;
        if (gr < 0 || gr >= gRows) continue;
        for (int c = c0; c < c1; ++c) {
          const int gc = j * (tCols - 2) + c;
          if (gc < 0 || gc >= gCols) continue;
          // Full light, 0x4000, becomes 255.
          const unsigned v = (static_cast<unsigned>(tile[r * tCols + c]) * 255) >> 14;
          out[static_cast<size_t>(gr) * gCols + gc] = static_cast<BYTE>(v > 255 ? 255 : v);
        }
      }
    }
}

HRESULT CShadowRendererBase::WarpFaceImage(CMultiDimArray* walls, const CMultiDimArray& gray, const double m[6]) {
  if (!walls || walls->GetDimensionCount() != 2 || gray.GetDimensionCount() != 2) return S_OK;
  CSpanWarper warper(KeepDestination, SampleByte, 1);
  warper.Warp(walls->GetData(), walls->GetDimension(1), walls->GetDimension(0), gray.GetData(), gray.GetDimension(1),
              gray.GetDimension(0), m[0], m[1], m[2], m[3], m[4], m[5], 0);
  return S_OK;
}

// Packs the accumulated words into 32-bit pixels, with component 0 in the top byte. Images of
// unexpected shape are left as they are and still count as success.
HRESULT CShadowRendererBase::ImageToRgba(CMultiDimArray* output, const CMultiDimArray&,
                                         const CMultiDimArray& accumulated, const CRenderPropertyData*) {
  if (!output || output->GetDimensionCount() != 2 || accumulated.GetDimensionCount() != 3) return S_OK;
  const int comps = accumulated.GetDimension(1), width = accumulated.GetDimension(2);
  int rows = output->GetDimension(0), columns = output->GetDimension(1);
  if (accumulated.GetDimension(0) < rows) rows = accumulated.GetDimension(0);
  if (width < columns) columns = width;
  if (comps != 2 && comps != 4) return S_OK;
  // This colour matters with two components, where the image holds a single intensity that is
  // tinted here. With four components the colours were already mixed in per voxel.
  const DWORD k = m_colours.GetAt(0);
  DWORD* out = static_cast<DWORD*>(output->GetData());
  const int outColumns = output->GetDimension(1);
  auto clamp = [](unsigned v) { return v > 255 ? 255u : v; };
  for (int r = 0; r < rows; ++r) {
    const WORD* s = Words(accumulated) + static_cast<size_t>(r) * comps * width;
    for (int x = 0; x < columns; ++x) {
      // A pixel still at its reset state has 0x4000 here and so gets 255 in the top byte with zero
      // colour.
      DWORD pixel = clamp((static_cast<unsigned>(s[x]) * 255) >> 14) << 24;
      for (int b = 0; b < 3; ++b) {
        // The shift by 14 divides by the fixed-point 1, while the shift by 6 undoes the widening
        // done in LoadBrick: 16320 returns to 255.
        const unsigned v = comps == 2 ? (((k >> (8 * b)) & 0xFF) * static_cast<unsigned>(s[width + x])) >> 14
                                      : static_cast<unsigned>(s[(b + 1) * width + x]) >> 6;
        pixel |= clamp(v) << (8 * b);
      }
      out[static_cast<size_t>(r) * outColumns + x] = pixel;
    }
  }
  return S_OK;
}

// Projects the light that left the volume on its three exit faces onto one image as seen along the
// light. It needs the faces as they stand after the last brick.
HRESULT CShadowRendererBase::DrawWalls(CMultiDimArray* walls, const CMultiDimArray& zFaces,
                                       const CMultiDimArray& yFaces, const CMultiDimArray& xFaces) {
  // Pixels that no face covers count as fully lit.
  if (walls->GetData()) std::memset(walls->GetData(), 255, walls->GetElementCount());
  const CMultiDimArray* faces[3] = {&zFaces, &yFaces, &xFaces};
  // Face axes (columns, rows) and the normal: z faces x, y; y faces x, z; x faces y, z.
  const int columnsAxis[3] = {0, 0, 1}, rowsAxis[3] = {1, 2, 2}, normal[3] = {2, 1, 0};
  for (int f = 0; f < 3; ++f) {
    const int ca = columnsAxis[f], ra = rowsAxis[f], na = normal[f];
    CTypedArray8 gray;
    if (!gray.Create(1, 2, m_size[ra] + 2, m_size[ca] + 2)) return RecordOutOfMemory();
    FaceToGray(&gray, *faces[f]);
    const double b00 = m_lightMatrix.GetElement(0, ca), b01 = m_lightMatrix.GetElement(0, ra);
    const double b10 = m_lightMatrix.GetElement(1, ca), b11 = m_lightMatrix.GetElement(1, ra);
    const double det = b00 * b11 - b01 * b10;
    const double limit = std::fabs(1000 * det);
    // A face seen nearly edge-on has a determinant close to 0 and no usable inverse. With a
    // determinant of exactly 0 the limit is 0 and every comparison fails, so the divisions below
    // are not reached.
    if (!(std::fabs(b00) < limit && std::fabs(b01) < limit && std::fabs(b10) < limit && std::fabs(b11) < limit)) continue;
    double corner[3];
    // Grey pixel (0, 0) is the border cell at voxel -1 on both face axes. On the normal the face
    // lies where light leaves: the last slice if it travels upwards, otherwise slice 0.
    corner[ca] = -1, corner[ra] = -1, corner[na] = m_plus[na] ? m_size[na] - 1 : 0;
    const double ox = m_lightMatrix.TransformX(corner[0], corner[1], corner[2]);
    const double oy = m_lightMatrix.TransformY(corner[0], corner[1], corner[2]);
    // Walls pixel (c, r) -> grey image (column, row) = B^-1 ((c, r) - origin).
    const double i00 = b11 / det, i01 = -b01 / det, i10 = -b10 / det, i11 = b00 / det;
    // The order is the step per row, the step per column and then the offset, each as a column and
    // row pair of the grey image.
    const double map[6] = {i01, i11, i00, i10, -(i00 * ox + i01 * oy), -(i10 * ox + i11 * oy)};
    const HRESULT hr = WarpFaceImage(walls, gray, map);
    if (hr < 0) return hr;
  }
  return S_OK;
}

// Builds the frame in local arrays and replaces the stored images at the end, so a failure or
// abort during the brick loop leaves the earlier pictures in place.
HRESULT CShadowRendererBase::Render(IUnknown* dataSource, IUnknown* progressCallback,
                                    const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CProgressSink progress(progressCallback);
  CRenderDataSet data;
  HRESULT hr = data.Init(dataSource, settings, m_variant);
  if (hr < 0) return PassRecordedError(hr);
  if (!m_working.Assign(settings)) return RecordOutOfMemory();
  CMatrix4 view;
  m_working.GetTransformation(view);
  // Turns the y and z rows round. Present applies the same change before it asks for the overlay
  // matrix, and the two have to agree.
  view.ScaleRows(1, -1, -1);
  const int sx = data.GetSizeX(), sy = data.GetSizeY(), sz = data.GetSizeZ();
  CViewGeometry geometry;
  hr = geometry.Setup(view, sx, sy, sz, data.GetVoxelSizeY(true), data.GetVoxelSizeZ(true), m_brick[0], m_brick[1], m_brick[2]);
  if (hr < 0) return PassRecordedError(hr);
  // The settings' azimuth is the light's angle above the image plane, its
  // elongation the angle within it, as the surface renderers read them.
  hr = geometry.SetupDirection(view, sx, sy, sz, data.GetVoxelSizeY(true), data.GetVoxelSizeZ(true),
                               m_working.GetLightElongation(), m_working.GetLightAzimut());
  if (hr < 0) return PassRecordedError(hr);
  hr = SetupLightGeometry(geometry, data);
  if (hr < 0) return PassRecordedError(hr);
  double diffuse = m_working.GetRoughness();
  diffuse = diffuse < 0 ? 0 : (diffuse > 1 ? 1 : diffuse);
  const int sourceSelector = m_working.GetTimeIndex();
  m_size[0] = sx, m_size[1] = sy, m_size[2] = sz;
  const int channels = data.GetChannelCount();
  int active = 0;
  for (int i = 0; i < channels; ++i) {
    if (!m_working.GetChannelEnabled(i)) continue;
    if (!m_active.SetAtGrow(active, i)) return RecordOutOfMemory();
    ++active;
  }
  // Cuts off entries left over from a frame with more active channels.
  if (!m_active.SetSize(active) || !m_dataTypes.SetSize(channels)) return RecordOutOfMemory();
  // Kinds are stored for all channels, since the tables look them up by channel number.
  for (int i = 0; i < channels; ++i) *m_dataTypes.ElementAt(i) = data.GetChannelKind(i);

  // Work arrays; the layer images hold the projection of every brick.
  const int bricks[3] = {(sx + m_brick[0] - 1) / m_brick[0], (sy + m_brick[1] - 1) / m_brick[1],
                         (sz + m_brick[2] - 1) / m_brick[2]};
  int width = geometry.GetIntermediateWidth(), height = geometry.GetIntermediateHeight();
  for (int bz = 0; bz < bricks[2]; ++bz)
    for (int by = 0; by < bricks[1]; ++by)
      for (int bx = 0; bx < bricks[0]; ++bx) {
        int c0, c1, r0, r1;
        // Layer extents carry margins and can reach beyond the size from the geometry, so the
        // images grow until each one fits.
        GetLayerExtent(bx, by, bz, &c0, &c1, &r0, &r1);
        if (c1 + 1 > width) width = c1 + 1;
        if (r1 + 1 > height) height = r1 + 1;
      }
  // Brick and image component counts go together: 4 and 2 for one channel, 7 and 4 for several.
  // LoadBrick and ImageToRgba check for these numbers.
  const int n = active > 1 ? 7 : 4, k = active > 1 ? 4 : 2;
  // Rounds the row length up to a multiple of four, so 101 becomes 104. The output keeps the true
  // width, and ImageToRgba copies only that part.
  const int padded = (width + 3) & ~3;
  CTypedArray<DWORD> output;
  CTypedArray8 walls;
  CTypedArray16 accumulated, layer, brick, zFaces, yFaces, xFaces;
  brick.m_doFill = 1;
  if (!output.Create(4, 2, height, width) ||
      !walls.Create(1, 2, geometry.GetDirectionHeight(), geometry.GetDirectionWidth()) ||
      !accumulated.Create(2, 3, height, k, padded) || !layer.Create(2, 3, height, k, padded) ||
      !brick.Create(2, 4, m_brick[2] + 2, m_brick[1] + 2, n, m_brick[0] + 2) ||
      !zFaces.Create(2, 4, bricks[1], bricks[0], m_brick[1] + 2, m_brick[0] + 2) ||
      !yFaces.Create(2, 4, bricks[2], bricks[0], m_brick[2] + 2, m_brick[0] + 2) ||
      !xFaces.Create(2, 4, bricks[2], bricks[1], m_brick[2] + 2, m_brick[1] + 2))
    return RecordOutOfMemory();
  hr = Prepare(&output, &walls, &brick, &zFaces, &yFaces, &xFaces, &accumulated, &layer, &m_working, geometry);
  if (hr < 0) return PassRecordedError(hr);

  // Every active channel's volume, read once; released when the frame ends.
  struct ReleaseVolume {
    CShadowRendererBase* self;
    ~ReleaseVolume() {
      // The flag falls together with the buffers, so a later LoadBrick reads rows from its data
      // set instead of indexing an empty list. As a destructor this also covers the early returns
      // below.
      self->m_volumeRead = false;
      std::vector<std::vector<BYTE>>().swap(self->m_volume);
    }
  } releaseVolume{this};
  try {
    m_volume.assign(static_cast<size_t>(active), {});
    for (int j = 0; j < active; ++j) {
      const int channel = m_active.GetAt(j);
      const size_t plane = static_cast<size_t>(sx) * sy * (m_dataTypes.GetAt(channel) == 2 ? 2 : 1);
      m_volume[j].resize(plane * sz);
      for (int z = 0; z < sz; ++z) {
        hr = data.LoadSlice(channel, sourceSelector, z, m_volume[j].data() + plane * z);
        if (hr < 0) return PassRecordedError(hr);
      }
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  // Set only once every slice has been read, because LoadBrick then takes its samples from memory
  // without further checks.
  m_volumeRead = true;

  // Widened first, so the product of the three counts cannot overflow an int.
  const long long total = static_cast<long long>(bricks[0]) * bricks[1] * bricks[2];
  const double step = total > 0 ? 1.0 / static_cast<double>(total) : 0.0;
  const int lightAxis = geometry.GetDirectionPrincipalAxis(), viewAxis = geometry.GetPrincipalAxis();
  // Walks the bricks layer by layer, with the layer axis changing slowest. For layer axis 0 and 2
  // x 3 x 4 bricks, step 5 is brick (1, 2, 0) and closes its layer, and step 7 is (1, 0, 1). With
  // no active channel the loop is skipped.
  for (long long i = 0; active >= 1 && i < total; ++i) {
    const long long bX = bricks[0], bY = bricks[1], bZ = bricks[2];
    long long b[3];
    bool closes;
    switch (m_layerAxis) {
      case 0:
        b[0] = i % bX, b[1] = (i / bX) % bY, b[2] = i / (bX * bY);
        closes = b[0] == bX - 1 && b[1] == bY - 1;
        break;
      case 1:
        b[0] = i % bX, b[2] = (i / bX) % bZ, b[1] = i / (bX * bZ);
        closes = b[0] == bX - 1 && b[2] == bZ - 1;
        break;
      case 2:
        b[1] = i % bY, b[2] = (i / bY) % bZ, b[0] = i / (bY * bZ);
        closes = b[1] == bY - 1 && b[2] == bZ - 1;
        break;
      default: return RecordError(E_UNEXPECTED);
    }
    const long long limits[3] = {bX, bY, bZ};
    // Mirrors the axes on which light runs downwards, so each brick follows the neighbours it gets
    // light from. The closing test was made before this, because it concerns the order of steps
    // and not the position.
    for (int a = 0; a < 3; ++a)
      if (!m_plus[a]) b[a] = limits[a] - 1 - b[a];
    const int x = static_cast<int>(b[0]), y = static_cast<int>(b[1]), z = static_cast<int>(b[2]);
    hr = LoadBrick(&brick, x, y, z, sourceSelector, &data);
    if (hr < 0) return PassRecordedError(hr);
    // Light from all three sides has to be in the border before propagation, and the results go
    // out only after it.
    ExchangeFaceZ(&brick, &zFaces, x, y, z, 0);
    ExchangeFaceY(&brick, &yFaces, x, y, z, 0);
    ExchangeFaceX(&brick, &xFaces, x, y, z, 0);
    if (lightAxis == 1) PropagateLightY(&brick);
    else if (lightAxis == 2) PropagateLightX(&brick);
    else PropagateLightZ(&brick);
    ExchangeFaceZ(&brick, &zFaces, x, y, z, 1);
    ExchangeFaceY(&brick, &yFaces, x, y, z, 1);
    ExchangeFaceX(&brick, &xFaces, x, y, z, 1);
    // Runs after the outgoing faces are saved, so nothing it changes in the brick reaches the
    // light of the neighbours.
    if (diffuse > 0) ShadeByGradient(&brick, diffuse);
    if (viewAxis == 1) hr = CompositeBrickY(&brick, &layer, x, y, z);
    else if (viewAxis == 2) hr = CompositeBrickX(&brick, &layer, x, y, z);
    else hr = CompositeBrickZ(&brick, &layer, x, y, z);
    if (hr < 0) return PassRecordedError(hr);
    if (closes) {
      int c0, c1, r0, r1;
      // Any brick of the layer gives the extent of the whole layer, so the closing one will do.
      GetLayerExtent(x, y, z, &c0, &c1, &r0, &r1);
      hr = MergeLayer(&accumulated, &layer, c0, c1, r0, r1);
      if (hr < 0) return PassRecordedError(hr);
    }
    // Asked once per brick, after its work is complete.
    if (progress.IsAbortRequested()) return RecordError(E_ABORT);
    progress.Advance(step);
  }
  hr = DrawWalls(&walls, zFaces, yFaces, xFaces);
  if (hr < 0) return PassRecordedError(hr);
  hr = ImageToRgba(&output, walls, accumulated, &m_working);
  if (hr < 0) return PassRecordedError(hr);

  // The lock covers the exchange of the results, not the long computation before it.
  CExclusiveGuard hold(&m_stored.lock);
  if (!hold.IsGranted()) return PassRecordedError(E_UNEXPECTED);
  m_renderSettings.Assign(&m_working);
  m_geometry.CopyFrom(&geometry);
  m_colourImage.TakeOver(&output);
  m_wallsImage.TakeOver(&walls);
  // An empty rectangle fails the reuse test in Present, so the new images are warped at the next
  // paint.
  m_surfaceRect = RECT{0, 0, 0, 0};
  // The extents of the scales; an image without voxel sizes shows voxels.
  // A host that no longer answers fails the frame, its pictures kept.
  hr = ComputeExtents(dataSource);
  if (hr < 0) return hr;
  ClearRecordedError();
  return S_OK;
}

// Warps the stored images to the window size, draws the overlays on top and paints the surface. An
// unchanged picture skips the warp.
HRESULT CShadowRendererBase::Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CPresentHold presenting(m_stored);
  const int W = rectangle.right - rectangle.left, H = rectangle.bottom - rectangle.top;
  if (W <= 0 || H <= 0) return S_OK;
  const double zoom = settings->GetProjectionZoom();
  const COLORREF background = settings->GetBackgroundColor();
  const double depth = settings->GetBackgroundDistance();
  const double brightness = settings->GetBrightness();
  const int canvas = settings->GetDrawBackground();
  // Before a first frame there is no image, and the plain background is shown.
  if (m_colourImage.GetDimensionCount() != 2 || m_colourImage.GetDimension(0) <= 0 ||
      m_colourImage.GetDimension(1) <= 0) {
    return m_stored.PresentBackground(deviceContext, rectangle, background);
  }
  CMatrix4 current, rendered;
  settings->GetTransformation(current);
  m_renderSettings.GetTransformation(rendered);
  long ox, oy, fx, fy;
  HRESULT hr = m_geometry.GetOffsets(&ox, &oy, &fx, &fy, W, H, zoom, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  const int frame = settings->GetDrawFrame(), scale = settings->GetDrawScale(), axes = settings->GetDrawAxes();
  int width, height;
  hr = m_geometry.GetPictureSize(&width, &height, W, H, zoom, frame || axes, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  int wx, wy, cx = 0, cy = 0;
  // With a canvas or a scale the surface fills the window and the offset goes into the warp.
  // Otherwise it may be smaller than the window: along such an axis the warp offset is 0 and the
  // surface is moved by cx or cy when painted.
  if (canvas || scale) {
    width = W, height = H, wx = static_cast<int>(ox), wy = static_cast<int>(oy);
  } else {
    if (width < W) wx = 0, cx = static_cast<int>(ox);
    else wx = static_cast<int>(ox);
    if (height < H) wy = 0, cy = static_cast<int>(oy);
    else wy = static_cast<int>(oy);
  }
  hr = m_stored.surface.Resize(width, height);
  if (hr < 0) return PassRecordedError(hr);
  // The size, offsets and settings that shape the warp must match those of the last paint. Frames
  // are drawn into the same surface as the picture, so one drawn now or last time rules out reuse.
  const bool reuse = !frame && !scale && !m_presentSettings.GetDrawFrame() && !m_presentSettings.GetDrawAxes() &&
                     width == m_surfaceRect.right - m_surfaceRect.left &&
                     height == m_surfaceRect.bottom - m_surfaceRect.top && m_surfaceRect.right > 0 &&
                     wx == m_warpOffsetX && wy == m_warpOffsetY &&
                     std::fabs(brightness - m_presentSettings.GetBrightness()) <= 1e-40 &&
                     std::fabs(depth - m_presentSettings.GetBackgroundDistance()) <= 1e-40 &&
                     std::fabs(zoom - m_presentSettings.GetProjectionZoom()) <= 1e-40 &&
                     canvas == m_presentSettings.GetDrawBackground() &&
                     background == m_presentSettings.GetBackgroundColor();
  if (!reuse) {
    CMatrix4 p;
    hr = m_geometry.GetDirectionPresentationMatrix(p, W, H, zoom, depth);
    if (hr < 0) return PassRecordedError(hr);
    // Moves the origin to the middle of the surface less the offset, with y running the other way.
    // The picture's matrix gets the same shift, which keeps the shadow walls and the volume
    // aligned.
    p.Translate(-width * 0.5 - wx, wy - height * 0.5, 0);
    hr = DrawBackground(&m_stored.surface, m_wallsImage, p, canvas, ColorSwapRedBlue(background));
    if (hr < 0) return PassRecordedError(hr);
    CMatrix4 q;
    hr = m_geometry.GetPresentationMatrix(q, W, H, zoom);
    if (hr < 0) return PassRecordedError(hr);
    q.Translate(-width * 0.5 - wx, wy - height * 0.5, 0);
    // Comes after the walls, since both go to the same surface and the volume lies in front.
    hr = DrawImage(&m_stored.surface, m_colourImage, q, brightness);
    if (hr < 0) return PassRecordedError(hr);
    ++m_stored.warps;
    // Records what the surface now holds for the next reuse test.
    m_surfaceRect = RECT{0, 0, width, height};
    m_warpOffsetX = wx, m_warpOffsetY = wy;
  }
  if (frame || scale || axes) {
    CMatrix4 view(current), f;
    view.ScaleRows(1, -1, -1);
    hr = m_geometry.GetOverlayMatrix(f, view, W, H, zoom);
    if (hr < 0) return PassRecordedError(hr);
    // cx and cy are taken off because Paint adds them again when it places the surface; without
    // this the overlay would be shifted twice.
    f.AddTranslation(width * 0.5 + (fx - cx), height * 0.5 - (fy - cy), 0);
    hr = DrawOverlay(&m_stored.surface, nullptr, settings, 0.75, f);
    if (hr < 0) return PassRecordedError(hr);
  }
  // Stored after every successful drawing, reused or not, as the reference for the next call.
  if (!m_presentSettings.Assign(settings)) return RecordOutOfMemory();
  return m_stored.surface.Paint(deviceContext, rectangle, cx, cy, ResolveColor(background));
}
