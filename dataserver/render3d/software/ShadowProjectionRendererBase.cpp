/*
 * Render reduces a volume to two stored images, one of colour with transmittance and one of light;
 * Present later composes, scales and paints them without reading the volume again. The span and
 * image stages are virtual, so this code keeps the tables, the walk over rows and slices and the
 * hand-over. The walk runs on the calling thread or, through RenderBands, in several bands of rows
 * at once. New images replace the old ones under the stored state's lock, after every row has
 * succeeded.
 */
#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/software/RenderDataSetArray.h"
#include "platform/base/Clock.h"

namespace {

// The largest index is 3 * 255 * 255 = 195075, from three opacity differences of 255; 0x30000 is
// 196608.
constexpr int kGradientEntries = 0x30000;

}  // namespace

// What RenderBands borrows from Render. The pointers lead to Render's locals, which outlive the
// threads because RenderBands joins them before it returns; step is the progress one row is worth.
struct CShadowProjectionRendererBase::Frame {
  CRenderDataSetArray* sets;
  int sourceSelector, w, h, d, active;
  DWORD** colourRows;
  BYTE** shadowRows;
  double step;
};

CShadowProjectionRendererBase::CShadowProjectionRendererBase(int variant) : m_variant(variant) {}

// Gives a worker its own copy of what ClassifySpan and CompositeSpan read, so that bands share no
// table. The channel tables are sized before they are filled, as resizing drops their contents.
HRESULT CShadowProjectionRendererBase::CopyStageTablesFrom(const CShadowProjectionRendererBase& o) {
  if (!m_activeChannels.CopyFrom(o.m_activeChannels) || !m_channelTypes.CopyFrom(o.m_channelTypes) ||
      !m_reciprocals.CopyFrom(o.m_reciprocals) || !m_gradients.CopyFrom(o.m_gradients))
    return RecordOutOfMemory();
  const HRESULT hr = SizeChannelTables(o.m_channelTableCount);
  if (hr < 0) return hr;
  for (int j = 0; j < o.m_channelTableCount; ++j)
    if (!m_channelTables[j].CopyFrom(o.m_channelTables[j])) return RecordOutOfMemory();
  m_shadingWeight = o.m_shadingWeight;
  m_backView = o.m_backView;
  return S_OK;
}

// Splits the rows between the calling thread, which takes band 0, and workers - 1 further threads.
// The data sets are read before any thread starts, so the bands work from memory alone.
HRESULT CShadowProjectionRendererBase::RenderBands(Frame& f, CProgressSink& progress) {
  const int w = f.w, h = f.h, d = f.d, active = f.active, columns = w + d;
  // The volume of every active channel, read once, rows (z, y).
  std::vector<std::vector<BYTE>> volume(static_cast<size_t>(active));
  std::vector<int> bytes(static_cast<size_t>(active));
  try {
    for (int m = 0; m < active; ++m) {
      bytes[m] = m_channelTypes.GetAt(m) == 2 ? 2 : 1;
      const size_t row = static_cast<size_t>(w) * bytes[m];
      volume[m].resize(row * h * d);
      CRenderDataSet* set = f.sets->GetAt(m);
      for (int z = 0; z < d; ++z) {
        const HRESULT hr = set->LoadSlice(m_activeChannels.GetAt(m), f.sourceSelector, z,
                                          volume[m].data() + static_cast<size_t>(z) * h * row);
        if (hr < 0) return PassRecordedError(hr);
      }
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  const int workers = m_workers < h ? m_workers : h;
  std::vector<std::unique_ptr<CShadowProjectionRendererBase>> stages(static_cast<size_t>(workers));
  for (int k = 1; k < workers; ++k) {
    stages[k].reset(NewWorkerStages());
    if (!stages[k]) return RecordOutOfMemory();
    const HRESULT hr = stages[k]->CopyStageTablesFrom(*this);
    if (hr < 0) return hr;
  }
  std::atomic<bool> stop{false};
  std::atomic<int> rowsDone{0};
  std::vector<HRESULT> results(static_cast<size_t>(workers), S_OK);
  int reported = 0;
  auto band = [&](int k) -> HRESULT {
    CShadowProjectionRendererBase* s = k == 0 ? this : stages[k].get();
    // One band's end is computed as the next one's start, so rows are neither lost nor doubled: 10
    // rows over 3 workers give 0-2, 3-5 and 6-9.
    const int y0 = static_cast<int>(static_cast<int64_t>(h) * k / workers);
    const int y1 = static_cast<int>(static_cast<int64_t>(h) * (k + 1) / workers);
    std::vector<WORD> light(static_cast<size_t>(columns)), acc(4 * static_cast<size_t>(columns));
    std::vector<DWORD> classified(static_cast<size_t>(w));
    // Row l + 1 holds slice l's opacities from the last row walked; row 0 stays zero and stands
    // for the empty space before the first slice.
    std::vector<BYTE> history(static_cast<size_t>(d + 1) * w, 0);
    std::vector<const void*> rows(static_cast<size_t>(active > 0 ? active : 1));
    auto load = [&](int z, int y) {
      for (int m = 0; m < active; ++m)
        rows[m] = volume[m].data() + ((static_cast<size_t>(z) * h + y) * w) * bytes[m];
    };
    HRESULT hr = S_OK;
    // The opacities of the row before the band, as the row walk leaves them.
    if (y0 > 0)
      for (int l = 0; l < d; ++l) {
        // The gradient in the band's first row needs the row before it, which belongs to another
        // band. Classifying that row again gives the same result as an undivided walk; band 0
        // starts from zeros, as that walk does.
        load(s->m_backView ? d - 1 - l : l, y0 - 1);
        if ((hr = s->ClassifySpan(classified.data(), rows.data(), w)) < 0) return hr;
        for (int i = 0; i < w; ++i) history[static_cast<size_t>(l + 1) * w + i] = static_cast<BYTE>(classified[i] >> 24);
      }
    for (int y = y0; y < y1; ++y) {
      if (stop.load()) return E_ABORT;
      // The images hold the rows in reverse order. Each y has its own r, so bands write separate
      // rows and need no lock.
      const int r = h - 1 - y;
      for (int i = 0; i < columns; ++i) {
        light[i] = 256;
        acc[4 * i] = acc[4 * i + 1] = acc[4 * i + 2] = 0;
        acc[4 * i + 3] = 256;
      }
      for (int l = 0; l < d; ++l) {
        load(s->m_backView ? d - 1 - l : l, y);
        if ((hr = s->ClassifySpan(classified.data(), rows.data(), w)) < 0) return hr;
        // The light row shifts by one column per slice: with d = 4, column 5 uses light[8] in
        // slice 0 and light[7] in slice 1, so light falls diagonally. History row l already holds
        // this y and gives the slice in front; row l + 1 still holds the previous y until this
        // call overwrites it.
        if ((hr = s->CompositeSpan(acc.data(), light.data() + (d - 1 - l), classified.data(),
                                   &history[static_cast<size_t>(l + 1) * w], &history[static_cast<size_t>(l) * w], w)) < 0)
          return hr;
      }
      if ((hr = s->StoreRow(f.colourRows[r], f.shadowRows[r], acc.data(), light.data(), columns)) < 0) return hr;
      rowsDone.fetch_add(1);
      // Only the calling thread touches the progress sink. It reports the rows all bands have
      // finished since its last report, so 4 rows of 100 advance it by 0.04.
      if (k == 0) {
        if (progress.IsAbortRequested()) {
          stop = true;
          return E_ABORT;
        }
        const int done = rowsDone.load();
        progress.Advance(f.step * (done - reported));
        reported = done;
      }
    }
    return S_OK;
  };
  std::vector<std::thread> threads;
  try {
    for (int k = 1; k < workers; ++k) threads.emplace_back([&, k] {
      results[k] = band(k);
      if (results[k] < 0) stop = true;
    });
  } catch (const std::system_error&) {
    // A thread could not be started. The flag makes the bands already running give up, and the
    // thread count is tested after the join.
    stop = true;
  }
  results[0] = band(0);
  if (results[0] < 0) stop = true;
  // Must come before any return, since the threads use locals by reference and destroying a
  // joinable thread ends the process.
  for (std::thread& t : threads) t.join();
  if (static_cast<int>(threads.size()) != workers - 1) return RecordError(E_UNEXPECTED);
  for (HRESULT r : results)
    if (r == E_ABORT) return RecordError(E_ABORT);
  for (HRESULT r : results)
    if (r < 0) return RecordError(r);
  if (progress.IsAbortRequested()) return RecordError(E_ABORT);
  progress.Advance(f.step * (rowsDone.load() - reported));
  return S_OK;
}

CShadowProjectionRendererBase::~CShadowProjectionRendererBase() { delete[] m_channelTables; }

// An unchanged count keeps the old contents; otherwise the tables come back empty. The old array
// is freed only once the new one exists.
HRESULT CShadowProjectionRendererBase::SizeChannelTables(int count) {
  if (count == m_channelTableCount) return S_OK;
  auto* tables = new (std::nothrow) CDynArray<DWORD>[static_cast<size_t>(count > 0 ? count : 1)];
  if (!tables) return RecordOutOfMemory();
  delete[] m_channelTables;
  m_channelTables = tables;
  m_channelTableCount = count;
  return S_OK;
}

// Composites into local images and stores them at the end, so a failure on the way leaves the last
// pass's images in place, though the stage tables may already belong to the new pass.
HRESULT CShadowProjectionRendererBase::Render(IUnknown* dataSource, IUnknown* progressCallback,
                                              const CRenderPropertyData* settings, int backView) {
  if (!settings) return RecordError(E_INVALIDARG);
  CProgressSink progress(progressCallback);
  CRenderPropertyData local;
  if (!local.Assign(settings)) return RecordOutOfMemory();
  CRenderDataSet dataSet;
  HRESULT hr = dataSet.Init(dataSource, settings, m_variant);
  if (hr < 0) return PassRecordedError(hr);
  const int sourceSelector = local.GetTimeIndex();
  const int w = dataSet.GetSizeX(), h = dataSet.GetSizeY(), d = dataSet.GetSizeZ();
  const int channels = dataSet.GetChannelCount();
  m_backView = backView ? 1 : 0;

  // Active channels and their data types.
  int active = 0;
  for (int i = 0; i < channels; ++i) {
    if (!local.GetChannelEnabled(i)) continue;
    if (!m_activeChannels.SetAtGrow(active, i)) return RecordOutOfMemory();
    ++active;
  }
  if (!m_activeChannels.SetSize(active) || !m_channelTypes.SetSize(active)) return RecordOutOfMemory();
  for (int j = 0; j < active; ++j) *m_channelTypes.ElementAt(j) = dataSet.GetChannelKind(m_activeChannels.GetAt(j));

  // Working images.
  const int columns = w + d;
  CTypedArray<DWORD> colour;
  CTypedArray8 shadow;
  CTypedArray16 light, accumulators, opacity;
  CTypedArray<DWORD> classified;
  CTypedArray8 history;
  light.m_doFill = accumulators.m_doFill = classified.m_doFill = history.m_doFill = 1;
  if (h > 0 && columns > 0) {
    if (!colour.Create(4, 2, h, columns) || !shadow.Create(1, 2, h, columns)) return RecordOutOfMemory();
  }
  if (!light.Create(2, 1, columns > 0 ? columns : 1) || !accumulators.Create(2, 1, 4 * (columns > 0 ? columns : 1)) ||
      !classified.Create(4, 1, w > 0 ? w : 1) || !history.Create(1, 2, d + 1, w > 0 ? w : 1))
    return RecordOutOfMemory();
  CRenderDataSetArray sets;
  CDynArray<const void*> rows;
  if (channels > 0) {
    if (!sets.SetSize(channels) || !rows.SetSize(channels)) return RecordOutOfMemory();
    for (int c = 0; c < channels; ++c) {
      hr = sets.GetAt(c)->Init(dataSource, settings, m_variant);
      if (hr < 0) return PassRecordedError(hr);
    }
  }

  // Channel tables: full colour everywhere, opacity by sample value.
  hr = SizeChannelTables(active);
  if (hr < 0) return hr;
  for (int j = 0; j < active; ++j) {
    const int n = m_channelTypes.GetAt(j) == 1 ? 256 : 4096;
    CDynArray<DWORD>& table = m_channelTables[j];
    hr = local.BuildTransferTableArgb(table, n, m_activeChannels.GetAt(j), false);
    if (hr < 0) return PassRecordedError(hr);
    // Every entry takes the last one's colour and keeps its own opacity: with 0xFF00FF00 last,
    // 0x40004000 becomes 0x4000FF00.
    const DWORD full = table.GetAt(n - 1) & 0x00FFFFFFu;
    DWORD* entries = table.GetData();
    for (int k = 0; k < n - 1; ++k) entries[k] = (entries[k] & 0xFF000000u) | full;
  }

  // Shading and reciprocal tables.
  double shading = local.GetRoughness();
  shading = shading < 0 ? 0 : (shading > 1 ? 1 : shading);
  m_shadingWeight = shading;
  if (!m_gradients.SetSize(kGradientEntries)) return RecordOutOfMemory();
  {
    WORD* g = m_gradients.GetData();
    g[0] = 0;
    // Entry k is the shading weight over the gradient length sqrt(k), which saves the stage a root
    // and a division. At weight 1, entry 1 is 45971 and entry 4 is 22985; entry 0 is set apart to
    // avoid dividing by zero.
    for (int k = 1; k < kGradientEntries; ++k) g[k] = static_cast<WORD>(static_cast<int>(shading * 45971.968 / std::sqrt(static_cast<double>(k))));
  }
  // The values depend only on the index, so a table of the right size is kept. 12-bit weights add
  // at most 4095 per channel and stay inside it.
  if (active >= 2 && m_reciprocals.GetSize() != active * 4096) {
    if (!m_reciprocals.SetSize(active * 4096)) return RecordOutOfMemory();
    int* r = m_reciprocals.GetData();
    r[0] = 65536;
    for (int k = 1; k < active * 4096; ++k) r[k] = 65536 / k;
  }

  const double step = h < 1 ? 0.0 : 1.0 / h;
  WORD* lightRow = static_cast<WORD*>(light.GetData());
  WORD* acc = static_cast<WORD*>(accumulators.GetData());
  DWORD* classifiedRow = static_cast<DWORD*>(classified.GetData());
  BYTE** historyRows = static_cast<BYTE**>(history.GetAccessRoot());
  DWORD** colourRows = static_cast<DWORD**>(colour.GetAccessRoot());
  BYTE** shadowRows = static_cast<BYTE**>(shadow.GetAccessRoot());
  if (m_workers > 1 && h > 1) {
    Frame frame{&sets, sourceSelector, w, h, d, active, colourRows, shadowRows, step};
    hr = RenderBands(frame, progress);
    if (hr < 0) return hr;
  } else {
    for (int y = 0; y < h; ++y) {
      const int r = h - 1 - y;
      for (int i = 0; i < columns; ++i) {
        lightRow[i] = 256;
        acc[4 * i] = acc[4 * i + 1] = acc[4 * i + 2] = 0;
        acc[4 * i + 3] = 256;
      }
      for (int l = 0; l < d; ++l) {
        const int z = m_backView ? d - 1 - l : l;
        for (int m = 0; m < active; ++m) {
          CRenderDataSet* set = sets.GetAt(m);
          hr = set->GetRow(m_activeChannels.GetAt(m), sourceSelector, z, y);
          if (hr < 0) return PassRecordedError(hr);
          *rows.ElementAt(m) = set->GetByteTable();
        }
        hr = ClassifySpan(classifiedRow, rows.GetData(), w);
        if (hr < 0) return PassRecordedError(hr);
        hr = CompositeSpan(acc, lightRow + (d - 1 - l), classifiedRow, historyRows[l + 1], historyRows[l], w);
        if (hr < 0) return PassRecordedError(hr);
      }
      if (progress.IsAbortRequested()) return RecordError(E_ABORT);
      progress.Advance(step);
      hr = StoreRow(colourRows[r], shadowRows[r], acc, lightRow, columns);
      if (hr < 0) return PassRecordedError(hr);
    }
  }

  CExclusiveGuard hold(&m_stored.lock);
  m_sizeW = w, m_sizeH = h, m_sizeD = d;
  // Height and depth are scaled by voxel size, the width is not. With w, h, d = 300, 200, 600 and
  // both factors 2 the diagonal is 1300.
  const float ry = static_cast<float>(dataSet.GetVoxelSizeY(true)), rz = static_cast<float>(dataSet.GetVoxelSizeZ(true));
  const float fw = static_cast<float>(w), fh = ry * static_cast<float>(h), fd = rz * static_cast<float>(d);
  const float sum = fw * fw + fh * fh + fd * fd;
  m_diagonal = std::sqrt(static_cast<double>(sum));
  m_renderSettings.Assign(&local);
  m_colourImage.TakeOver(&colour);
  m_shadowImage.TakeOver(&shadow);
  // An empty rectangle defeats Present's reuse test, which compares settings and sizes and would
  // not notice the new images.
  m_surfaceRect = RECT{0, 0, 0, 0};
  return S_OK;
}

// Composes and warps again only when more than the paint position has changed. An empty rectangle
// counts as success.
HRESULT CShadowProjectionRendererBase::Present(HDC deviceContext, const RECT& rectangle,
                                               const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CPresentHold presenting(m_stored);

  const int rectWidth = rectangle.right - rectangle.left, rectHeight = rectangle.bottom - rectangle.top;
  if (rectWidth <= 0 || rectHeight <= 0) return S_OK;
  const double zoom = settings->GetProjectionZoom();
  const COLORREF background = settings->GetBackgroundColor();
  const double brightness = settings->GetBrightness();
  const int canvas = settings->GetDrawBackground();
  const int rows = m_colourImage.GetDimension(0), cols = m_colourImage.GetDimension(1);
  if (m_colourImage.GetDimensionCount() != 2 || rows <= 0 || cols <= 0) {
    m_surfaceRect = RECT{0, 0, 0, 0};
    return m_stored.PresentBackground(deviceContext, rectangle, background);
  }
  const int side = rectHeight < rectWidth ? rectHeight : rectWidth;
  if (zoom < 1e-40) return RecordError(E_INVALIDARG);
  CMatrix4 transformation;
  settings->GetTransformation(transformation);
  // Only the place the origin moves to is used, so rotation has no effect here. With zoom 1, tx
  // 0.25 and side 400 the shift is 100 pixels.
  const double tx = transformation.TransformX(0, 0, 0), ty = transformation.TransformY(0, 0, 0);
  const int offsetY = static_cast<int>(zoom * ty * side), offsetX = static_cast<int>(zoom * tx * side);
  CMatrix4 m;
  m.SetScaling(m_diagonal, m_diagonal, m_diagonal);
  m.AddTranslation(m_sizeW * 0.5, m_sizeH * 0.5, 0);
  const double s = zoom * side;
  if (s < 1e-40) return RecordError(E_INVALIDARG);
  m.ScaleColumns(1 / s, 1 / s, 1 / s);
  CMatrix4 n;
  if (!n.SetInverseOf(m)) return RecordError(E_UNEXPECTED);
  // n, the inverse of the warp's matrix, measures the image in surface pixels. The centre lies at
  // w / 2 but the shadow columns extend d to the right, so a centred surface must span w + 2 d.
  // For an extent of 300, a diagonal of 500 and s = 400 this is 300 * 400 / 500 + 4 = 244.
  const double spanX = n.TransformX(m_sizeW + 2.0 * m_sizeD, 0, 0) - n.TransformX(0, 0, 0) + 4;
  const double spanY = n.TransformY(0, m_sizeH, 0) - n.TransformY(0, 0, 0) + 4;
  int width = spanX < rectWidth ? static_cast<int>(spanX) : rectWidth;
  int height = spanY < rectHeight ? static_cast<int>(spanY) : rectHeight;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  int warpX = 0, copyX = 0, warpY = 0, copyY = 0;
  // A surface smaller than the rectangle is moved when painted, so panning it needs no new warp.
  // One that fills the rectangle stays put and the image moves inside it.
  if (width < rectWidth) copyX = offsetX; else warpX = offsetX;
  if (height < rectHeight) copyY = offsetY; else warpY = offsetY;
  HRESULT hr = m_stored.surface.Resize(width, height);
  if (hr < 0) return PassRecordedError(hr);
  const bool reuse = width == m_surfaceRect.right - m_surfaceRect.left &&
                     height == m_surfaceRect.bottom - m_surfaceRect.top && m_surfaceRect.right > 0 &&
                     warpX == m_warpOffsetX && warpY == m_warpOffsetY &&
                     std::fabs(zoom - m_presentSettings.GetProjectionZoom()) <= 1e-40 &&
                     std::fabs(brightness - m_presentSettings.GetBrightness()) <= 1e-40 &&
                     canvas == m_presentSettings.GetDrawBackground() &&
                     background == m_presentSettings.GetBackgroundColor();
  if (!reuse) {
    CTypedArray<DWORD> work;
    work.m_doFill = 1;
    if (!work.Create(4, 2, rows, cols)) return RecordOutOfMemory();
    hr = ComposeImage(&work, m_colourImage, m_shadowImage, canvas, brightness, ColorSwapRedBlue(background));
    if (hr < 0) return PassRecordedError(hr);
    m.Translate(-width * 0.5 - warpX, warpY - height * 0.5, 0);
    ++m_stored.warps;
    hr = WarpToSurface(&m_stored.surface, work, m, ColorSwapRedBlue(background));
    if (hr < 0) return PassRecordedError(hr);
    // These record what the surface now holds, for the next call's reuse test.
    m_surfaceRect = RECT{0, 0, width, height};
    m_warpOffsetX = warpX;
    m_warpOffsetY = warpY;
  }
  if (!m_presentSettings.Assign(settings)) return RecordOutOfMemory();
  return m_stored.surface.Paint(deviceContext, rectangle, copyX, copyY, ResolveColor(background));
}
