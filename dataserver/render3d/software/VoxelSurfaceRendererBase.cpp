/*
 * Turns a voxel volume into depth images of the first surface met along the view, one per channel,
 * and composes those into a window picture. Render loads each channel, Traverse feeds its row
 * pairs front to back to the virtual row stages, and the hits become depths and edge flags in
 * local images. These replace the stored images under the exclusive lock, which also voids the
 * composed picture. Present depends on that stored result and its geometry: it warps and shades
 * the enabled channels through one shared z-buffer, or repaints the kept surface when nothing it
 * compares has changed.
 */
#include "dataserver/render3d/software/VoxelSurfaceRendererBase.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/stages/RenderDataSet.h"

// One channel's reduced volume, x fastest, one or two bytes per sample.
// For slices of constant x the rows along y are kept as well, x slowest
// and y fastest, so that every row pair reads two contiguous rows.
struct VoxelChannelVolume {
  std::vector<BYTE> samples, alongY;
  int sx = 0, sy = 0, sz = 0, bytes = 1;
  // The offset is counted in samples and scaled by bytes last, so one formula serves both sample
  // sizes. With sx = 4, sy = 3 and two bytes, Row(1, 2) starts at (2 * 3 + 1) * 4 * 2 = 56.
  const BYTE* Row(int y, int z) const { return samples.data() + (static_cast<size_t>(z) * sy + y) * sx * bytes; }
  // Valid only once TransposeAlongY has run on the current samples, which Render does just for
  // principal axis 2.
  const BYTE* RowAlongY(int x, int z) const {
    return alongY.data() + (static_cast<size_t>(x) * sz + z) * sy * bytes;
  }
};

namespace {

// T must match v.bytes, because the buffer is sized in bytes and the loops count samples. In a 4 x
// 3 x 2 volume the sample x = 1, y = 2, z = 1 moves from index (1 * 3 + 2) * 4 + 1 = 21 to (1 * 2
// + 1) * 3 + 2 = 11.
template <class T>
void TransposeAlongY(VoxelChannelVolume& v) {
  v.alongY.resize(v.samples.size());
  const T* in = reinterpret_cast<const T*>(v.samples.data());
  T* out = reinterpret_cast<T*>(v.alongY.data());
  // One z plane at a time: its rows stay in the cache while every x
  // writes one contiguous row along y.
  for (int z = 0; z < v.sz; ++z) {
    const T* plane = in + static_cast<size_t>(z) * v.sy * v.sx;
    for (int x = 0; x < v.sx; ++x) {
      T* row = out + (static_cast<size_t>(x) * v.sz + z) * v.sy;
      for (int y = 0; y < v.sy; ++y) row[y] = plane[static_cast<size_t>(y) * v.sx + x];
    }
  }
}

}  // namespace

// Inverts the 2 x 2 part of the projection that maps the in-slice axes p and q to column and row,
// then reads off the depth change those voxel steps bring. Axis a is the one the slices are
// stacked along and has to agree with s in Traverse.
HRESULT CVoxelSurfaceRendererBase::ComputeDepthGradient(double* perColumn, double* perRow, double* perSlice,
                                                        const CViewGeometry& geometry) {
  CMatrix4 m;
  geometry.GetViewMatrix(m);
  auto e = [&m](int r, int c) { return m.GetElement(r, c); };
  int a, p, q;
  switch (geometry.GetPrincipalAxis()) {
    case 0: a = 2, p = 0, q = 1; break;
    case 1: a = 1, p = 0, q = 2; break;
    case 2: a = 0, p = 1, q = 2; break;
    default: return RecordError(E_UNEXPECTED);
  }
  const double det = e(0, p) * e(1, q) - e(0, q) * e(1, p);
  // The negated comparison also catches a NaN determinant, which a plain less-than test would let
  // through to the divisions.
  if (!(std::fabs(det) >= 1e-20)) return RecordError(E_UNEXPECTED);
  *perColumn = (e(2, p) * e(1, q) - e(2, q) * e(1, p)) / det;
  *perRow = (e(2, q) * e(0, p) - e(2, p) * e(0, q)) / det;
  // One step along a also shifts the image, so p and q are moved to stay on the same pixel and
  // their depth is added to that of a. Without shear, e(0, a) = e(1, a) = 0, the bracketed terms
  // vanish and e(2, a) remains.
  double slice = e(2, a) + (e(2, p) * (e(0, q) * e(1, a) - e(0, a) * e(1, q)) +
                            e(2, q) * (e(0, a) * e(1, p) - e(0, p) * e(1, a))) / det;
  // When depth grows along a, the traversal runs from the highest slice down, against the axis.
  // This test must stay the same as the one behind the order flags in Render.
  if (e(2, a) > 0) slice = -slice;
  *perSlice = slice;
  return S_OK;
}

HRESULT CVoxelSurfaceRendererBase::BuildShadeTable(CDynArray<DWORD>& table, const CRenderPropertyData* settings,
                                                   int channel) {
  const COLORREF c1 = ResolveColor(settings->GetAmbientLightColor(channel));
  const COLORREF c2 = ResolveColor(settings->GetDirectionalLightColor(channel));
  const double k1 = settings->GetAmbientLightIntensity(channel), k2 = settings->GetDirectionalLightIntensity(channel);
  const double n = settings->GetShininess(channel);
  if (!table.SetSize(kShadeEntries)) return RecordOutOfMemory();
  const double r1 = GetRValue(c1) / 255.0, g1 = GetGValue(c1) / 255.0, b1 = GetBValue(c1) / 255.0;
  const double r2 = GetRValue(c2) / 255.0, g2 = GetGValue(c2) / 255.0, b2 = GetBValue(c2) / 255.0;
  // Two strong lights can add up to more than 1: a sum of 1.3 would give 331 and spill into the
  // neighbouring colour's bits, hence the clamp. The conversion truncates, so 0.25 gives 63.
  auto channelByte = [](double v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<DWORD>(v * 255.0);
  };
  // The step is 1 / 2048, exact in binary, so the additions gather no rounding error and entry
  // 2048 is computed at exactly 1. With a shininess of 0 even entry 0 gets the full highlight, as
  // pow(0, 0) is 1.
  double t = 0.0;
  for (int i = 0; i < kShadeEntries; ++i, t += 0.00048828125) {
    const double e = std::pow(t, n);
    *table.ElementAt(i) = channelByte(e * r2 * k2 + r1 * k1) << 16 | channelByte(e * g2 * k2 + g1 * k1) << 8 |
                          channelByte(e * b2 * k2 + b1 * k1);
  }
  return S_OK;
}

HRESULT CVoxelSurfaceRendererBase::Traverse(const VoxelChannelVolume& v, int type, int threshold,
                                            CMultiDimArray* hits, CMultiDimArray* blockHits, CMultiDimArray* above,
                                            CMultiDimArray* below, int axis, const int o[3], CProgressSink& progress,
                                            double step) {
  // Slices along s, rows along r, pairs across p (voxel axes 0 x, 1 y, 2 z).
  const int sizes[3] = {v.sx, v.sy, v.sz};
  const int s = axis == 0 ? 2 : (axis == 1 ? 1 : 0);
  const int r = axis == 2 ? 1 : 0;
  const int p = axis == 0 ? 1 : 2;
  const int slices = sizes[s], length = sizes[r], pairs = sizes[p] - 1;
  // Each tile divides its block evenly (126 = 21 * 6, 96 = 3 * 32), so no tile straddles two
  // blocks and one block test per tile is enough. A block may not exceed 255 slices, since the
  // 8-bit path keeps its codes, counted from 1, in bytes.
  const int block = axis == 2 ? 96 : 126, tile = axis == 2 ? 32 : 6;
  // A single row has no neighbour to pair with; such a volume yields no hits and is not an error.
  if (pairs <= 0 || length <= 0) return S_OK;
  // Slices one after the other in traversal order, so that a pixel keeps the
  // hit of the nearest slice even where the shear moves rows across pairs.
  int lastBlock = 0;
  for (int k0 = 0; k0 < slices; k0 += tile) {
    const int b = k0 / block;
    // Codes restart in every block, so the finished block is merged under its own base before the
    // next one writes codes. The last block has no successor to trigger this and is merged after
    // the loop.
    if (type == 1 && b != lastBlock) {
      const HRESULT hr = MergeHits(hits, *blockHits, block * lastBlock);
      if (hr < 0) return PassRecordedError(hr);
      const BYTE zero = 0;
      std::memset(blockHits->GetData(), zero, blockHits->GetElementCount());
      lastBlock = b;
    }
    int calls = 0;
    for (int k = k0; k < slices && k < k0 + tile; ++k) {
      // A set order flag means depth grows with the index, so the nearest slice is the last one
      // and counting starts there.
      const int si = o[s] ? slices - 1 - k : k;
      // For 8 bits with blocks of 126, slice k = 130 lies in block 1 and gets code 130 - 126 + 1 =
      // 5; with the base 126 that is 131, the k + 1 used directly for 16 bits.
      const int code = type == 1 ? k - block * b + 1 : k + 1;
      for (int j = 1; j <= pairs; ++j) {
        // Pairs run front to back as well. With four rows the pairs are (0,1), (1,2), (2,3), or
        // (3,2), (2,1), (1,0) when the order flag is set.
        const int pa = o[p] ? pairs + 1 - j : j - 1, pb = o[p] ? pa - 1 : pa + 1;
        double a[3], c[3];
        a[s] = c[s] = si, a[r] = c[r] = 0, a[p] = pa, c[p] = pb;
        const BYTE *rowA, *rowB;
        if (r == 0) {
          rowA = axis == 0 ? v.Row(pa, si) : v.Row(si, pa);
          rowB = axis == 0 ? v.Row(pb, si) : v.Row(si, pb);
        } else {
          rowA = v.RowAlongY(si, pa), rowB = v.RowAlongY(si, pb);
        }
        const HRESULT hr =
            type == 1 ? ProjectRow8(blockHits, above, below, a, c, rowA, rowB, code, threshold, length)
                      : ProjectRow16(hits, above, below, a, c, reinterpret_cast<const WORD*>(rowA),
                                     reinterpret_cast<const WORD*>(rowB), code, threshold, length);
        if (hr < 0) return PassRecordedError(hr);
        ++calls;
      }
    }
    // Polled once per tile, so an abort waits for at most 6 or 32 slices.
    if (progress.IsAbortRequested()) return RecordError(E_ABORT);
    progress.Advance(calls * step);
  }
  if (type == 1) {
    const HRESULT hr = MergeHits(hits, *blockHits, block * lastBlock);
    if (hr < 0) return PassRecordedError(hr);
  }
  return S_OK;
}

// Works on local images up to the lock, so a failure or abort before it leaves the stored picture
// data untouched. m_working and m_projection are written without the lock, which holds because
// Present does not read them; two Render calls must not overlap.
HRESULT CVoxelSurfaceRendererBase::Render(IUnknown* dataSource, IUnknown* progressCallback,
                                          const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CProgressSink progress(progressCallback);
  if (!m_working.Assign(settings)) return RecordOutOfMemory();
  CRenderDataSet data;
  HRESULT hr = data.Init(dataSource, &m_working, m_variant);
  if (hr < 0) return PassRecordedError(hr);
  CMatrix4 view;
  m_working.GetTransformation(view);
  // Present applies the same row flip to its overlay view; the two have to change together.
  view.ScaleRows(1, -1, -1);
  const int sx = data.GetSizeX(), sy = data.GetSizeY(), sz = data.GetSizeZ(), channels = data.GetChannelCount();
  CViewGeometry geometry;
  hr = geometry.Setup(view, sx, sy, sz, data.GetVoxelSizeY(true), data.GetVoxelSizeZ(true), 0, 0, 0);
  if (hr < 0) return PassRecordedError(hr);
  CMatrix4 projection;
  geometry.GetViewMatrix(projection);
  // The row stages take the projection from this member, so it must be set before Traverse runs.
  m_projection.Assign(projection);
  const int W = geometry.GetIntermediateWidth(), H = geometry.GetIntermediateHeight();
  const int axis = geometry.GetPrincipalAxis();
  if (axis < 0 || axis > 2) return RecordError(E_UNEXPECTED);
  const int selector = m_working.GetTimeIndex();
  bool bytes = false, words = false;
  for (int c = 0; c < channels; ++c) {
    const int t = data.GetChannelKind(c);
    // The kind doubles as the sample size in bytes and is used that way for the volume below.
    if (t != 1 && t != 2) return RecordError(E_UNEXPECTED);
    (t == 1 ? bytes : words) = true;
  }
  CTypedArray8 flags, blockHits, above8, below8;
  CTypedArray<float> depths;
  CTypedArray16 hits, above16, below16;
  if (channels > 0) {
    if (!flags.Create(1, 3, channels, H, W) || !depths.Create(4, 3, channels, H, W)) return RecordOutOfMemory();
  }
  if (!hits.Create(2, 2, H, W)) return RecordOutOfMemory();
  if (bytes && (!blockHits.Create(1, 2, H, W) || !above8.Create(1, 2, H, W) || !below8.Create(1, 2, H, W)))
    return RecordOutOfMemory();
  if (words && (!above16.Create(2, 2, H, W) || !below16.Create(2, 2, H, W))) return RecordOutOfMemory();

  const int o[3] = {projection.GetElement(2, 0) > 0, projection.GetElement(2, 1) > 0,
                    projection.GetElement(2, 2) > 0};
  const int sizes[3] = {sx, sy, sz};
  // Same mapping as in Traverse; sizes[s] is also the slice count handed to the depth stage.
  const int s = axis == 0 ? 2 : (axis == 1 ? 1 : 0), p = axis == 0 ? 1 : 2;
  const double work = static_cast<double>(sizes[p] - 1) * sizes[s] * channels;
  // One row pair's share of the whole work, so that all channels together advance the progress by
  // 1.
  const double step = work > 0 ? 1.0 / work : 0.0;
  VoxelChannelVolume volume;
  volume.sx = sx, volume.sy = sy, volume.sz = sz;
  for (int c = 0; c < channels; ++c) {
    const int type = data.GetChannelKind(c);
    hr = type == 1 ? ClearHits(&hits, &blockHits, &above8, &below8) : ClearImages(&hits, &above16, &below16);
    if (hr < 0) return PassRecordedError(hr);
    const double fraction = m_working.GetLowerThreshold(c);
    // Truncated to the sample range: 0.5 becomes 127 for bytes and 2047 for words. The depth stage
    // gets the untruncated fraction instead.
    const int threshold = static_cast<int>(fraction * (type == 1 ? 255.0 : 4095.0));
    volume.bytes = type;
    try {
      const size_t plane = static_cast<size_t>(sx) * sy * type;
      volume.samples.resize(plane * sz);
      for (int z = 0; z < sz; ++z) {
        hr = data.LoadSlice(c, selector, z, volume.samples.data() + plane * z);
        if (hr < 0) return PassRecordedError(hr);
      }
      if (axis == 2) {
        if (type == 1) TransposeAlongY<BYTE>(volume);
        else TransposeAlongY<WORD>(volume);
      }
    } catch (const std::bad_alloc&) {
      return RecordOutOfMemory();
    }
    CMultiDimArray* above = type == 1 ? static_cast<CMultiDimArray*>(&above8) : &above16;
    CMultiDimArray* below = type == 1 ? static_cast<CMultiDimArray*>(&below8) : &below16;
    hr = Traverse(volume, type, threshold, &hits, &blockHits, above, below, axis, o, progress, step);
    if (hr < 0) return hr;
    float* depthRows = static_cast<float*>(depths.GetData()) + static_cast<size_t>(c) * H * W;
    hr = type == 1 ? ComputeDepth8(depthRows, hits, above8, below8, W, H, sizes[s], fraction, geometry)
                   : ComputeDepth16(depthRows, hits, above16, below16, W, H, sizes[s], fraction, geometry);
    if (hr < 0) return PassRecordedError(hr);
    hr = ClassifyEdges(static_cast<BYTE*>(flags.GetData()) + static_cast<size_t>(c) * H * W, depthRows, W, H);
    if (hr < 0) return PassRecordedError(hr);
  }

  // Present holds the lock shared for its whole run, so this waits by yielding, with a 100 ms
  // sleep on every thousandth try. From here to the unlock there must be no early return, or the
  // lock would stay held; failures are kept in copied and hr.
  for (DWORD tries = 1; !m_stored.lock.TryLockExclusive(); ++tries) Sleep(tries % 1000 == 0 ? 100 : 0);
  const int copied = m_renderSettings.Assign(&m_working);
  m_geometry.CopyFrom(&geometry);
  m_depths.TakeOver(&depths);
  m_flags.TakeOver(&flags);
  m_composed = RECT{0, 0, 0, 0};
  // The extents of the scales; an image without voxel sizes shows voxels.
  // A host that no longer answers fails the frame, its picture kept.
  hr = ComputeExtents(dataSource);
  m_stored.lock.UnlockExclusive();
  if (hr < 0) return hr;
  ClearRecordedError();
  return copied ? S_OK : RecordOutOfMemory();
}

HRESULT CVoxelSurfaceRendererBase::Present(HDC deviceContext, const RECT& rectangle,
                                           const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CPresentHold presenting(m_stored);
  const int w = rectangle.right - rectangle.left, h = rectangle.bottom - rectangle.top;
  if (w <= 0 || h <= 0) return S_OK;
  const int frame = settings->GetDrawFrame(), scale = settings->GetDrawScale(), axes = settings->GetDrawAxes();
  const double zoom = settings->GetProjectionZoom();
  const COLORREF background = settings->GetBackgroundColor();
  // Before the first finished Render, or for data without channels, there are no depth images and
  // just the background is painted.
  const int channels = m_depths.GetDimensionCount() == 3 ? m_depths.GetDimension(0) : 0;
  if (channels <= 0 || m_depths.GetDimension(1) <= 0)
    return m_stored.PresentBackground(deviceContext, rectangle, background);
  CMatrix4 current, rendered;
  settings->GetTransformation(current);
  m_renderSettings.GetTransformation(rendered);
  long sx, sy, px, py;
  HRESULT hr = m_geometry.GetOffsets(&sx, &sy, &px, &py, w, h, zoom, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  int W, H;
  hr = m_geometry.GetPictureSize(&W, &H, w, h, zoom, frame || axes, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  if (scale) W = w, H = h;
  int cx, cy, ox, oy;
  // A picture narrower than the window is placed by the paint offset ox; otherwise it starts at
  // the window edge and cx shifts the content inside the surface. Either way one of the two is
  // zero. Rows work alike.
  if (W < w) cx = 0, ox = static_cast<int>(sx);
  else cx = static_cast<int>(sx), ox = 0;
  if (H < h) cy = 0, oy = static_cast<int>(sy);
  else cy = static_cast<int>(sy), oy = 0;
  // The overlay is drawn into the surface, which is itself painted at (ox, oy), so that part is
  // taken out here to avoid counting it twice.
  px -= ox, py -= oy;
  const int pw = W + 2, ph = H + 2;
  hr = m_stored.surface.Resize(pw, ph);
  if (hr < 0) return PassRecordedError(hr);

  // Overlays rule out reuse on both sides: one wanted now has to be drawn, and one drawn last time
  // is still in the surface's pixels.
  bool reuse = m_composed.right == pw && m_composed.bottom == ph && m_composedX == cx && m_composedY == cy &&
               background == m_presentSettings.GetBackgroundColor() &&
               zoom == m_presentSettings.GetProjectionZoom() && !frame && !scale && !axes &&
               !m_presentSettings.GetDrawFrame() && !m_presentSettings.GetDrawScale() &&
               !m_presentSettings.GetDrawAxes();
  for (int c = 0; reuse && c < channels; ++c) {
    const CRenderPropertyData& q = m_presentSettings;
    reuse = settings->GetChannelEnabled(c) == q.GetChannelEnabled(c) &&
            settings->GetAmbientLightColor(c) == q.GetAmbientLightColor(c) &&
            settings->GetAmbientLightIntensity(c) == q.GetAmbientLightIntensity(c) &&
            settings->GetDirectionalLightColor(c) == q.GetDirectionalLightColor(c) &&
            settings->GetDirectionalLightIntensity(c) == q.GetDirectionalLightIntensity(c) &&
            settings->GetShininess(c) == q.GetShininess(c);
  }
  if (!reuse) {
    // The surface is about to change: until this composition ends well
    // nothing may reuse it.
    m_composed = RECT{0, 0, 0, 0};
    CTypedArray<float> zBuffer, warped;
    CTypedArray8 warpedFlags;
    if (!zBuffer.Create(4, 2, ph, pw) || !warped.Create(4, 2, ph, pw) || !warpedFlags.Create(1, 2, ph, pw))
      return RecordOutOfMemory();
    DWORD empty;
    // FillImage takes a raw 32-bit pattern, so the float's bits are copied; a conversion by value
    // would not give the same pattern.
    std::memcpy(&empty, &kNoSurface, sizeof empty);
    hr = FillImage(&zBuffer, empty);
    if (hr < 0) return PassRecordedError(hr);
    CMatrix4 m;
    CDynArray<DWORD> table;
    // Swapped to the 0x00RRGGBB order of the shade table, while Paint at the end takes the colour
    // as a COLORREF.
    const DWORD bg = ColorSwapRedBlue(ResolveColor(background));
    for (int c = 0; c < channels; ++c) {
      if (!settings->GetChannelEnabled(c)) continue;
      hr = m_geometry.GetPresentationMatrix(m, w, h, zoom);
      if (hr < 0) return PassRecordedError(hr);
      // Moves the origin from the surface's corner to its centre and applies the content shift;
      // the vertical shift enters with the opposite sign to the horizontal one.
      m.Translate(-0.5 * pw - cx, cy - 0.5 * ph, 0);
      // The edges are classified again on the warped depths, as the shading needs flags on the
      // window grid. The images are reused from channel to channel; only the z-buffer and the
      // surface carry over.
      if ((hr = WarpDepth(&warped, m_depths, m_flags, c, m)) < 0 ||
          (hr = ClassifyEdges(static_cast<BYTE*>(warpedFlags.GetData()), static_cast<float*>(warped.GetData()),
                              pw, ph)) < 0 ||
          (hr = BuildShadeTable(table, settings, c)) < 0 ||
          (hr = ShadeSurface(&m_stored.surface, &zBuffer, warped, warpedFlags, bg, table, m)) < 0)
        return PassRecordedError(hr);
    }
    if (frame || scale || axes) {
      CMatrix4 view(current), f;
      view.ScaleRows(1, -1, -1);
      hr = m_geometry.GetOverlayMatrix(f, view, w, h, zoom);
      if (hr < 0) return PassRecordedError(hr);
      f.AddTranslation(0.5 * pw + px, 0.5 * ph - py, 0);
      // Into the z-buffer's depth units, so that the surfaces hide the edges
      // behind them.
      f.ScaleRows(1, 1, m.GetElement(2, 2));
      hr = DrawOverlay(&m_stored.surface, &zBuffer, settings, 0.75, f);
      if (hr < 0) return PassRecordedError(hr);
    }
    // m_composed is set only after the settings are stored. If the copy fails it stays empty, and
    // the next call composes afresh rather than comparing against incomplete settings.
    if (!m_presentSettings.Assign(settings)) return RecordOutOfMemory();
    ++m_stored.warps;
    m_composed = RECT{0, 0, pw, ph};
    m_composedX = cx, m_composedY = cy;
  }
  return m_stored.surface.Paint(deviceContext, rectangle, ox, oy, ResolveColor(background));
}
