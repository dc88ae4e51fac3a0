/*
 * Turns a volume into an intermediate image and later warps that image into a window. Render
 * copies the settings, works out the view geometry and the enabled channels, then has one or more
 * workers run BeginProjection, Walk and FinishProjection. Walk hands neighbouring line pairs to
 * ProjectSlice, so the channel lists and the transformation must be in place before a worker
 * starts. Image, geometry and settings are published together under the lock; Present combines the
 * three and keeps its last composition for reuse.
 */
#include "dataserver/render3d/software/SliceRenderer.h"

#include <cmath>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/software/RenderDataSetArray.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/stages/SlicePlaneBuffer.h"

namespace {

constexpr int kTile = 6;         // sections and steps of a tile
constexpr int kSlabColumns = 32;  // columns of an axis-2 block

int Smaller(int a, int b) { return a < b ? a : b; }

}  // namespace

// A channel of kind 0 is passed over, so its entry keeps the null that Walk gave it. On a failure
// the entries already filled stay as they are, and Walk releases both loaders.
HRESULT CSliceRenderer::LoadLines(const void** pointers, CRenderDataSetArray& loaders, int time, int z, int y) {
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    if (m_dataTypes.GetAt(c) == 0) continue;
    CRenderDataSet* set = loaders.GetAt(c);
    const HRESULT hr = set->GetRow(c, time, z, y);
    if (hr < 0) return PassRecordedError(hr);
    pointers[c] = set->GetByteTable();
  }
  return S_OK;
}

// Covers all rendered channels, also those LoadLines skipped or never reached, so it can follow a
// load that failed half way through the list.
void CSliceRenderer::ReleaseLines(CRenderDataSetArray& loaders) {
  for (int i = 0; i < m_channelCount; ++i) loaders.GetAt(m_channelList.GetAt(i))->ReleaseRow();
}

// The plane starts at y 0 because a column is read as one whole line along y.
HRESULT CSliceRenderer::LoadSlab(CSlicePlaneBuffer& slab, int x0, int z, int time) {
  for (int i = 0; i < m_channelCount; ++i) {
    const int c = m_channelList.GetAt(i);
    if (m_dataTypes.GetAt(c) == 0) continue;
    const HRESULT hr = slab.LoadPlane(x0, 0, z, time, c);
    if (hr < 0) return PassRecordedError(hr);
  }
  return S_OK;
}

// Axis 0 pairs lines along y inside a z section, axis 1 pairs them along z inside a y section, and
// axis 2 pairs z sections for one column x. Every worker makes its own loaders or slabs here; the
// workers share the source, the settings and the stop flag.
HRESULT CSliceRenderer::Walk(IUnknown* source, const CRenderPropertyData& frame, int axis, const int size[3],
                             int time, CProgressSink* progress, std::atomic<bool>& stop) {
  const int nx = size[0], ny = size[1], nz = size[2];
  const int channels = m_dataTypes.GetSize();
  // The third row tells how depth changes per step in x, y and z. Its signs set the direction of
  // the loops below, which is what makes the samples arrive back to front; a zero counts as
  // descending.
  const double r20 = m_transformation.GetElement(2, 0), r21 = m_transformation.GetElement(2, 1),
               r22 = m_transformation.GetElement(2, 2);
  std::vector<const void*> firstRows, secondRows;
  try {
    // Indexed by data channel, not by position in m_channelList. At least one entry is made, so
    // data() gives a usable pointer even without channels.
    firstRows.assign(static_cast<size_t>(channels > 0 ? channels : 1), nullptr);
    secondRows.assign(firstRows.size(), nullptr);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  const void** first = firstRows.data();
  const void** second = secondRows.data();
  // Line pairs in the whole volume. On axis 0, 12 sections of 13 lines make 12 * 12 = 144 pairs,
  // so a full tile of 6 * 6 advances the progress by 0.25.
  double total = axis == 0 ? static_cast<double>(nz) * (ny - 1)
                           : axis == 1 ? static_cast<double>(ny) * (nz - 1) : static_cast<double>(nz - 1) * nx;
  // After every tile: the abort, then the tile's share of the progress.
  auto tileDone = [&](int pairs) -> HRESULT {
    // Workers without a progress sink learn of an abort or of another worker's failure here, so
    // they end at a tile boundary.
    if (stop.load()) return E_ABORT;
    if (!progress) return S_OK;
    if (progress->IsAbortRequested()) {
      stop = true;
      return RecordError(E_ABORT);
    }
    if (total > 0) progress->Advance(pairs / total);
    return S_OK;
  };

  if (axis == 0 || axis == 1) {
    // The rows that first points at belong to current, those of second to next.
    CRenderDataSetArray loaders[2];
    CRenderDataSetArray* current = &loaders[0];
    CRenderDataSetArray* next = &loaders[1];
    for (CRenderDataSetArray& l : loaders) {
      if (!l.Reset(channels)) return RecordOutOfMemory();
      for (int c = 0; c < channels; ++c) {
        const HRESULT hr = l.GetAt(c)->Init(source, &frame, m_variant);
        if (hr < 0) return PassRecordedError(hr);
      }
    }
    const int sections = axis == 0 ? nz : ny, lines = axis == 0 ? ny : nz;
    const bool sectionsUp = (axis == 0 ? r22 : r21) > 0, stepsUp = (axis == 0 ? r21 : r22) > 0;
    // With 10 lines, step 1 is the pair 0, 1 going up and 9, 8 going down; step 9 is 8, 9 or 1, 0.
    // Either way the second line of a step is the first line of the following one.
    auto lineOf = [&](int j, bool second) {  // the pair of step j
      return stepsUp ? (second ? j : j - 1) : (second ? lines - j - 1 : lines - j);
    };
    for (int band = 0; band < sections; band += kTile) {
      const int bandEnd = Smaller(band + kTile, sections);
      for (int jb = 1; jb < lines; jb += kTile) {
        const int je = Smaller(jb + kTile, lines);
        for (int k = band; k < bandEnd; ++k) {
          const int section = sectionsUp ? k : sections - 1 - k;
          int a = lineOf(jb, false);
          bool loaded = false;  // line a is in `first`
          HRESULT hr = S_OK;
          for (int j = jb; j < je && hr >= 0; ++j) {
            const int b = lineOf(j, true);
            // A worker reads only the pairs that may land on its band.
            if (axis == 0 ? !PairMeetsBand(0, a, section, 0, b, section) : !PairMeetsBand(0, section, a, 0, section, b)) {
              // The pair is skipped without loading b, so first does not hold the line that the
              // next pair starts with; clearing the flag makes that pair load it.
              loaded = false;
              a = b;
              continue;
            }
            if (!loaded) {
              hr = axis == 0 ? LoadLines(first, *current, time, section, a) : LoadLines(first, *current, time, a, section);
              if (hr < 0) break;
              loaded = true;
            }
            hr = axis == 0 ? LoadLines(second, *next, time, section, b) : LoadLines(second, *next, time, b, section);
            if (hr < 0) break;
            hr = axis == 0 ? ProjectSlice(0, a, section, 0, b, section, first, second, nx)
                           : ProjectSlice(0, section, a, 0, section, b, first, second, nx);
            // Pointers and loaders have to change places together. Line b then serves as the next
            // first line without a reload, and the next load goes into the loader whose line is
            // finished; with only one of the swaps it would replace the line still needed.
            std::swap(first, second);
            std::swap(current, next);
            a = b;
          }
          if (hr < 0) {
            // After the swaps either loader may hold rows, so both are released whichever load
            // failed.
            ReleaseLines(*current);
            ReleaseLines(*next);
            return hr;
          }
          // The section's lines go; the planes stay held for the band's
          // other sections, which read the same ones.
          for (int i = 0; i < m_channelCount; ++i) {
            current->GetAt(m_channelList.GetAt(i))->DropRow();
            next->GetAt(m_channelList.GetAt(i))->DropRow();
          }
        }
        ReleaseLines(*current);
        ReleaseLines(*next);
        if (HRESULT hr = tileDone((bandEnd - band) * (je - jb)); hr < 0) return hr;
      }
    }
    return S_OK;
  }
  if (axis != 2) return RecordError(E_UNEXPECTED);

  // Blocks of 32 columns, each column a contiguous line along y.
  const int sx = frame.GetStepX(), sy = frame.GetStepY(), sz = frame.GetStepZ();
  const BOOL averaging = frame.GetSubsampleBySkipping() ? FALSE : TRUE;
  // Rounds up to a multiple of 8, 13 samples becoming 16. ProjectSlice still gets the true count
  // ny.
  const int padded = (ny + 7) / 8 * 8;
  CSlicePlaneBuffer slabs[2];
  for (CSlicePlaneBuffer& slab : slabs) {
    const HRESULT hr = slab.InitAllChannels(source, padded, kSlabColumns, sx, sy, sz, averaging);
    if (hr < 0) return PassRecordedError(hr);
  }
  const bool columnsUp = r20 > 0, stepsUp = r22 > 0;
  for (int b = 0; b < nx; b += kSlabColumns) {
    const int count = Smaller(kSlabColumns, nx - b);
    // Lowest column of the block. Going down through 70 columns, the blocks start at 38, 6 and 0
    // and cover x 69..38, 37..6 and 5..0. The last start would be -26 and is held at 0, so slab
    // rows are always found as x - x0.
    const int x0 = columnsUp ? b : (nx - b - kSlabColumns < 0 ? 0 : nx - b - kSlabColumns);
    int slabHeld = -1;  // the section slabs[0] holds of this block, -1 none
    for (int jb = 1; jb < nz; jb += kTile) {
      const int je = Smaller(jb + kTile, nz);
      int a = stepsUp ? jb - 1 : nz - jb;
      // A worker skips the tiles none of whose pairs may land on its band
      // (the rows are linear in x and z: the corners bound them).
      const int za = a, zb = stepsUp ? je - 1 : nz - je;
      const int xa = columnsUp ? b : nx - 1 - b, xb = columnsUp ? b + count - 1 : nx - count - b;
      // Both diagonals of the tile are tested. A linear function has its smallest and largest
      // value at opposite corners, so one of the two diagonals spans all rows the tile can reach.
      if (!PairMeetsBand(xa, 0, za, xb, 0, zb) && !PairMeetsBand(xa, 0, zb, xb, 0, za)) {
        // Nothing was loaded for this tile, so the next one must load its first section itself.
        slabHeld = -1;
        // A skipped tile counts in full, which keeps the progress in step with total.
        if (HRESULT hr2 = tileDone(count * (je - jb)); hr2 < 0) return hr2;
        continue;
      }
      // The previous tile's last section is this one's first: kept.
      HRESULT hr = a == slabHeld ? S_OK : LoadSlab(slabs[0], x0, a, time);
      slabHeld = -1;
      if (hr < 0) return hr;
      for (int j = jb; j < je; ++j) {
        const int z1 = stepsUp ? j : nz - j - 1;
        hr = LoadSlab(slabs[1], x0, z1, time);
        if (hr < 0) return hr;
        for (int n = 0; n < count; ++n) {
          const int x = columnsUp ? b + n : nx - 1 - b - n;
          for (int i = 0; i < m_channelCount; ++i) {
            const int c = m_channelList.GetAt(i);
            first[c] = slabs[0].GetRow(c, x - x0);
            second[c] = slabs[1].GetRow(c, x - x0);
          }
          hr = ProjectSlice(x, 0, a, x, 0, z1, first, second, ny);
          if (hr < 0) return hr;
        }
        // Section z1 becomes the first of the next step, and the buffer of the finished section
        // takes the next load.
        slabs[0].Swap(slabs[1]);
        a = z1;
      }
      // Going up, the tile of steps 1 to 6 leaves section 6 here, and the next tile starts at jb -
      // 1 = 6.
      slabHeld = a;
      if (HRESULT hr2 = tileDone(count * (je - jb)); hr2 < 0) return hr2;
    }
  }
  return S_OK;
}

// Rounds the two rows outwards and adds one row on each side, so a pair is refused only when it
// clearly misses. Rows 9.4 and 10.2 become 8 to 12: a band starting at 12 takes the pair, one
// starting at 13 or ending at 8 does not, the band's end being exclusive.
bool CSliceRenderer::PairMeetsBand(int x0, int y0, int z0, int x1, int y1, int z1) const {
  if (m_bandFirst == -2147483647 - 1 && m_bandEnd == 2147483647) return true;
  const double p = m_transformation.TransformY(x0, y0, z0), q = m_transformation.TransformY(x1, y1, z1);
  const double low = std::floor(p < q ? p : q) - 1, high = std::ceil(p < q ? q : p) + 1;
  return !(high < m_bandFirst || low >= m_bandEnd);
}

HRESULT CSliceRenderer::Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CProgressSink progress(progressCallback);
  CRenderPropertyData frame;
  // The frame is computed from a copy, which is handed to m_renderedSettings at the end. Present
  // needs it to relate the current view to the one the image was made for.
  if (!frame.Assign(settings)) return RecordOutOfMemory();
  CRenderDataSet dataSet;
  HRESULT hr = dataSet.Init(dataSource, &frame, m_variant);
  if (hr < 0) return PassRecordedError(hr);
  const int size[3] = {dataSet.GetSizeX(), dataSet.GetSizeY(), dataSet.GetSizeZ()};
  const int channels = dataSet.GetChannelCount();
  const int time = frame.GetTimeIndex();

  // Image rows and sections run opposite to the view's y and z axes.
  CMatrix4 view;
  frame.GetTransformation(view);
  view.ScaleRows(1, -1, -1);
  CViewGeometry geometry;
  hr = geometry.Setup(view, size[0], size[1], size[2], dataSet.GetVoxelSizeY(true), dataSet.GetVoxelSizeZ(true), 0, 0,
                      0);
  if (hr < 0) return PassRecordedError(hr);
  geometry.GetViewMatrix(m_transformation);
  const int axis = geometry.GetPrincipalAxis();
  m_frameAxis = axis;

  // Rendered channels and the sample kinds of all channels.
  int rendered = 0;
  if (!m_dataTypes.CreateOrEmpty(channels)) return RecordOutOfMemory();
  for (int c = 0; c < channels; ++c) {
    *m_dataTypes.ElementAt(c) = dataSet.GetChannelKind(c);
    if (!frame.GetChannelEnabled(c)) continue;
    if (!m_channelList.SetAtGrow(rendered, c)) return RecordOutOfMemory();
    ++rendered;
  }
  // The list lives on from frame to frame. After a frame with 4 channels, one with 2 has to cut
  // off the two old entries.
  if (!m_channelList.SetSize(rendered)) return RecordOutOfMemory();
  m_channelCount = rendered;
  // Only sizes and sample kinds were needed from it; Walk opens loaders or slabs of its own.
  dataSet.Clear();

  const int rows = geometry.GetIntermediateHeight(), columns = geometry.GetIntermediateWidth();
  CTypedArray<DWORD> image;
  if (!image.Create(4, 2, rows, columns)) return RecordOutOfMemory();
  // No more workers than rows, so no band is empty. With 0 rows this is 0, yet the vectors keep
  // one entry because walk(0) runs in any case.
  const int workers = m_workers < rows ? m_workers : rows;
  std::vector<std::unique_ptr<CSliceRenderer>> stages(static_cast<size_t>(workers > 0 ? workers : 1));
  std::vector<std::unique_ptr<CTypedArray<DWORD>>> images(stages.size());
  // Entry 0 of stages stays empty, as worker 0 is this object. The images all have full size, so a
  // row has the same index in each of them and in the result.
  for (int k = 0; k < workers && workers > 1; ++k) {
    if (k > 0) {
      stages[k].reset(NewWorkerStages());
      if (!stages[k]) return RecordOutOfMemory();
      CSliceRenderer& s = *stages[k];
      // A worker's stages read their own members, so what Render prepares for them has to be
      // copied here, field by field.
      s.m_channelCount = m_channelCount;
      s.m_transformation.Assign(m_transformation);
      s.m_frameAxis = axis;
      if (!s.m_channelList.CopyFrom(m_channelList) || !s.m_dataTypes.CopyFrom(m_dataTypes)) return RecordOutOfMemory();
    }
    images[k].reset(new (std::nothrow) CTypedArray<DWORD>);
    if (!images[k] || !images[k]->Create(4, 2, rows, columns)) return RecordOutOfMemory();
  }

  // Every worker walks the whole volume in the same order and composites
  // the rows of its band.
  std::atomic<bool> stop{false};
  auto walk = [&](int k) -> HRESULT {
    CSliceRenderer* s = k == 0 ? this : stages[k].get();
    CMultiDimArray* target = workers > 1 ? images[k].get() : &image;
    if (workers > 1) {
      // Half-open bands without gap or overlap: 10 rows for 3 workers give 0..3, 3..6 and 6..10.
      // The product is formed in 64 bits so that it cannot overflow an int.
      s->m_bandFirst = static_cast<int>(static_cast<int64_t>(rows) * k / workers);
      s->m_bandEnd = static_cast<int>(static_cast<int64_t>(rows) * (k + 1) / workers);
    }
    HRESULT result = s->BeginProjection(target, &frame);
    if (result < 0) return result;
    // With no channel enabled the volume is not walked, but the image is still begun and finished.
    if (rendered > 0) {
      result = s->Walk(dataSource, frame, axis, size, time, k == 0 ? &progress : nullptr, stop);
      if (result < 0) return result;
    }
    return s->FinishProjection(target, &frame);
  };
  std::vector<HRESULT> results(stages.size(), S_OK);
  std::vector<std::thread> threads;
  try {
    // Worker 0 runs on the calling thread. k is captured by value because the loop changes it; the
    // other captures are references, valid because the threads are joined before these locals end.
    for (int k = 1; k < workers; ++k) threads.emplace_back([&, k] {
      results[k] = walk(k);
      if (results[k] < 0) stop = true;
    });
  } catch (const std::system_error&) {
    // Threads that did start are still joined below; the flag ends them at their next tile.
    stop = true;
  }
  results[0] = walk(0);
  if (results[0] < 0) stop = true;
  for (std::thread& t : threads) t.join();
  // This object had a band as worker 0. A later frame with one worker sets none, so the full range
  // must be back by then.
  m_bandFirst = -2147483647 - 1, m_bandEnd = 2147483647;
  // Tested before the results: when a thread could not be started, the stop flag makes the walks
  // return E_ABORT, which would look like an abort by the caller.
  if (workers > 1 && static_cast<int>(threads.size()) != workers - 1) return RecordError(E_UNEXPECTED);
  for (HRESULT r : results)
    if (r == E_ABORT) return RecordError(E_ABORT);
  for (HRESULT r : results)
    if (r < 0) return workers > 1 ? RecordError(r) : PassRecordedError(r);
  if (workers > 1) {
    DWORD** out = static_cast<DWORD**>(image.GetAccessRoot());
    for (int k = 0; k < workers; ++k) {
      DWORD** in = static_cast<DWORD**>(images[k]->GetAccessRoot());
      // Must be the same split as in walk, since these are the rows that worker k composited.
      const int g0 = static_cast<int>(static_cast<int64_t>(rows) * k / workers);
      const int g1 = static_cast<int>(static_cast<int64_t>(rows) * (k + 1) / workers);
      for (int g = g0; g < g1; ++g)
        for (int c = 0; c < columns; ++c) out[g][c] = in[g][c];
    }
  }

  // Publish the frame.
  CExclusiveGuard hold(&m_stored.lock);
  m_renderedSettings.TakeFrom(&frame);
  m_viewGeometry.CopyFrom(&geometry);
  m_image.TakeOver(&image);
  // The empty rectangle fails Present's test for reuse, so the new image is warped at the next
  // call.
  m_presentedRect = RECT{0, 0, 0, 0};
  // A host that no longer answers fails the frame, its picture kept.
  hr = ComputeExtents(dataSource);
  if (hr < 0) return hr;
  ClearRecordedError();
  return S_OK;
}

HRESULT CSliceRenderer::Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CPresentHold presenting(m_stored);
  const int W = rectangle.right - rectangle.left, H = rectangle.bottom - rectangle.top;
  if (W <= 0 || H <= 0) return S_OK;
  const COLORREF background = settings->GetBackgroundColor();
  // True until a first frame has been published; there is no image to warp then.
  if (m_image.GetDimensionCount() != 2 || m_image.GetDimension(0) <= 0 || m_image.GetDimension(1) <= 0)
    return m_stored.PresentBackground(deviceContext, rectangle, background);
  const double zoom = settings->GetProjectionZoom();
  CMatrix4 current, rendered;
  settings->GetTransformation(current);
  // The view may have turned since the image was rendered, so offsets and picture size are worked
  // out from both matrices.
  m_renderedSettings.GetTransformation(rendered);
  long ox, oy, fx, fy;
  HRESULT hr = m_viewGeometry.GetOffsets(&ox, &oy, &fx, &fy, W, H, zoom, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  const int frameOn = settings->GetDrawFrame(), scaleOn = settings->GetDrawScale(), axesOn = settings->GetDrawAxes();
  int width, height;
  hr = m_viewGeometry.GetPictureSize(&width, &height, W, H, zoom, frameOn || axesOn, current, rendered);
  if (hr < 0) return PassRecordedError(hr);
  // The composition then fills the rectangle, so neither offset becomes a placement below.
  if (scaleOn) width = W, height = H;
  // Shifts of the composition, and the placement offsets in the rectangle.
  int shiftX = static_cast<int>(ox), shiftY = static_cast<int>(oy), placeX = 0, placeY = 0;
  if (width < W) shiftX = 0, placeX = static_cast<int>(ox);
  if (height < H) shiftY = 0, placeY = static_cast<int>(oy);
  hr = m_stored.surface.Resize(width, height);
  if (hr < 0) return PassRecordedError(hr);
  const bool overlays = frameOn || scaleOn || axesOn;
  // Overlays are drawn into the same surface as the picture, so a composition that had them cannot
  // be reused, nor can one be reused that is about to get them.
  const bool wereOverlays = m_presentedSettings.GetDrawFrame() || m_presentedSettings.GetDrawScale() ||
                            m_presentedSettings.GetDrawAxes();
  const bool reuse = !overlays && !wereOverlays && m_presentedRect.right > 0 && width == m_presentedRect.right &&
                     height == m_presentedRect.bottom && shiftX == m_presentedOffsetX &&
                     shiftY == m_presentedOffsetY &&
                     std::fabs(zoom - m_presentedSettings.GetProjectionZoom()) <= 1e-40 &&
                     background == m_presentedSettings.GetBackgroundColor();
  if (!reuse) {
    CMatrix4 q;
    hr = m_viewGeometry.GetPresentationMatrix(q, W, H, zoom);
    if (hr < 0) return PassRecordedError(hr);
    // Measures from the surface's centre, with the vertical shift of opposite sign. Width 300 and
    // shiftX 20 give -170 in x.
    q.Translate(-width * 0.5 - shiftX, shiftY - height * 0.5, 0);
    ++m_stored.warps;
    hr = WarpToSurface(&m_stored.surface, m_image, q, ColorSwapRedBlue(background) | 0xFF000000u);
    if (hr < 0) return PassRecordedError(hr);
    m_presentedRect = RECT{0, 0, width, height};
    m_presentedOffsetX = shiftX, m_presentedOffsetY = shiftY;
  }
  if (overlays) {
    CMatrix4 view(current), f;
    view.ScaleRows(1, -1, -1);
    hr = m_viewGeometry.GetOverlayMatrix(f, view, W, H, zoom);
    if (hr < 0) return PassRecordedError(hr);
    // placeX and placeY are taken off because Paint moves the whole surface by them: with fx and
    // placeX both 20 the overlay sits in the middle of the surface.
    f.AddTranslation(width * 0.5 + (fx - placeX), height * 0.5 - (fy - placeY), 0);
    hr = DrawOverlay(&m_stored.surface, nullptr, settings, 0.75, f);
    if (hr < 0) return PassRecordedError(hr);
  }
  // The next call's reuse test reads the overlay switches, zoom and background from here.
  if (!m_presentedSettings.Assign(settings)) return RecordOutOfMemory();
  return m_stored.surface.Paint(deviceContext, rectangle, placeX, placeY, ResolveColor(background));
}
