#include "dataserver/render3d/software/SliceRenderer.h"

#include <cmath>
#include <cstring>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/stages/RenderDataSet.h"
#include "platform/base/Clock.h"

namespace {

}  // namespace

HRESULT CSliceRenderer::Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CProgressSink progress(progressCallback);
  CRenderPropertyData local;
  if (!local.Assign(settings)) return RecordOutOfMemory();
  CRenderDataSet dataSet;
  HRESULT hr = dataSet.Init(dataSource, settings, m_variant);
  if (hr < 0) return PassRecordedError(hr);
  const int size[3] = {dataSet.GetSizeX(), dataSet.GetSizeY(), dataSet.GetSizeZ()};
  const int channels = dataSet.GetChannelCount();
  const int time = local.GetTimeIndex();

  // Rendered channels and the data types of all channels.
  int rendered = 0;
  if (!m_dataTypes.CreateOrEmpty(channels)) return RecordOutOfMemory();
  for (int c = 0; c < channels; ++c) {
    *m_dataTypes.ElementAt(c) = dataSet.GetChannelKind(c);
    if (!local.GetChannelEnabled(c)) continue;
    if (!m_channelList.SetAtGrow(rendered, c)) return RecordOutOfMemory();
    ++rendered;
  }
  if (!m_channelList.SetSize(rendered)) return RecordOutOfMemory();
  m_channelCount = rendered;

  // The reduced volume of every rendered channel, x fastest.
  const size_t voxels = static_cast<size_t>(size[0]) * size[1] * size[2];
  std::vector<std::vector<BYTE>> volume(static_cast<size_t>(channels));
  try {
    for (int i = 0; i < rendered; ++i) {
      const int c = m_channelList.GetAt(i);
      const int bytes = m_dataTypes.GetAt(c) == 2 ? 2 : 1;
      if (m_dataTypes.GetAt(c) == 0) continue;
      volume[c].resize(voxels * bytes);
      for (int z = 0; z < size[2]; ++z) {
        hr = dataSet.LoadSlice(c, time, z, volume[c].data() + static_cast<size_t>(z) * size[1] * size[0] * bytes);
        if (hr < 0) return PassRecordedError(hr);
      }
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }

  // The view: voxel -> view is the rotation times the voxel scales.
  CMatrix4 view;
  settings->GetTransformation(view);
  const double scale[3] = {1.0, dataSet.GetVoxelSizeY(true), dataSet.GetVoxelSizeZ(true)};
  CMatrix4 a;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a.SetElement(r, c, view.GetElement(r, c) * scale[c]);
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(a)) return RecordError(E_UNEXPECTED);
  const double direction[3] = {inverse.GetElement(0, 2), inverse.GetElement(1, 2), inverse.GetElement(2, 2)};
  int w = 2;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(direction[k]) > std::fabs(direction[w]) + 1e-12) w = k;
  const int u = w == 0 ? 1 : 0;
  const int v = 3 - w - u;
  const int nu = size[u], nv = size[v], nw = size[w];
  const double su = -direction[u] / direction[w], sv = -direction[v] / direction[w];
  const double ou = su < 0 ? -su * (nw - 1) : 0.0, ov = sv < 0 ? -sv * (nw - 1) : 0.0;
  const int columns = nu + static_cast<int>(std::ceil(std::fabs(su) * (nw - 1))) + 2;
  const int rows = nv + static_cast<int>(std::ceil(std::fabs(sv) * (nw - 1))) + 2;
  m_transformation.SetIdentity();
  m_transformation.SetElement(0, 0, 1), m_transformation.SetElement(0, 1, 0);
  m_transformation.SetElement(0, 2, su), m_transformation.SetElement(0, 3, ou);
  m_transformation.SetElement(1, 0, 0), m_transformation.SetElement(1, 1, 1);
  m_transformation.SetElement(1, 2, sv), m_transformation.SetElement(1, 3, ov);

  // Intermediate image -> view plane, in voxel units from the volume centre.
  const double centre[3] = {(nu - 1) * 0.5, (nv - 1) * 0.5, (nw - 1) * 0.5};
  const int axes[3] = {u, v, w};
  double picture[6];
  for (int r = 0; r < 2; ++r) {
    const double wu = a.GetElement(r, u), wv = a.GetElement(r, v), ww = a.GetElement(r, w);
    picture[2 * r] = wu;
    picture[2 * r + 1] = wv;
    picture[4 + r] = wu * ou + wv * ov + wu * centre[0] + wv * centre[1] + ww * centre[2];
  }
  (void)axes;
  const bool descending = a.GetElement(2, w) > 0;

  CTypedArray<DWORD> image;
  if (!image.Create(4, 2, rows, columns)) return RecordOutOfMemory();
  const int workers = m_workers < rows ? m_workers : rows;
  std::vector<std::unique_ptr<CSliceRenderer>> stages(static_cast<size_t>(workers));
  std::vector<std::unique_ptr<CTypedArray<DWORD>>> images(static_cast<size_t>(workers));
  for (int k = 0; k < workers && workers > 1; ++k) {
    if (k > 0) {
      stages[k].reset(NewWorkerStages());
      if (!stages[k]) return RecordOutOfMemory();
      CSliceRenderer& s = *stages[k];
      s.m_channelCount = m_channelCount;
      s.m_transformation.Assign(m_transformation);
      if (!s.m_channelList.CopyFrom(m_channelList) || !s.m_dataTypes.CopyFrom(m_dataTypes)) return RecordOutOfMemory();
    }
    images[k].reset(new (std::nothrow) CTypedArray<DWORD>);
    if (!images[k] || !images[k]->Create(4, 2, rows, columns)) return RecordOutOfMemory();
  }

  // Row pairs of every slice, back to front.
  const size_t stride[3] = {1, static_cast<size_t>(size[0]), static_cast<size_t>(size[0]) * size[1]};
  const double step = nw > 0 ? 1.0 / nw : 0.0;
  std::atomic<bool> stop{false};
  auto walk = [&](int k) -> HRESULT {
    CSliceRenderer* s = k == 0 ? this : stages[k].get();
    CMultiDimArray* target = workers > 1 ? images[k].get() : &image;
    if (workers > 1) {
      s->m_bandFirst = static_cast<int>(static_cast<int64_t>(rows) * k / workers);
      s->m_bandEnd = static_cast<int>(static_cast<int64_t>(rows) * (k + 1) / workers);
    }
    HRESULT hr = s->BeginProjection(target, &local);
    if (hr < 0) return hr;
    std::vector<const void*> first(static_cast<size_t>(channels > 0 ? channels : 1), nullptr);
    std::vector<const void*> second(first.size(), nullptr);
    std::vector<std::vector<BYTE>> scratch(2 * first.size());
    try {
      if (stride[u] != 1)
        for (int i = 0; i < rendered; ++i) {
          const int c = m_channelList.GetAt(i);
          scratch[2 * c].resize(static_cast<size_t>(nu) * 2);
          scratch[2 * c + 1].resize(static_cast<size_t>(nu) * 2);
        }
    } catch (const std::bad_alloc&) {
      return RecordOutOfMemory();
    }
    auto row = [&](int c, int vi, int wi, int which) -> const void* {
      const int bytes = m_dataTypes.GetAt(c) == 2 ? 2 : 1;
      const size_t start = vi * stride[v] + wi * stride[w];
      const BYTE* base = volume[c].data();
      if (stride[u] == 1) return base + start * bytes;
      BYTE* out = scratch[2 * c + which].data();
      if (bytes == 1)
        for (int x = 0; x < nu; ++x) out[x] = base[start + x * stride[u]];
      else
        for (int x = 0; x < nu; ++x) std::memcpy(out + 2 * x, base + 2 * (start + x * stride[u]), 2);
      return out;
    };
    for (int l = 0; l < nw; ++l) {
      const int wi = descending ? nw - 1 - l : l;
      for (int vi = 0; vi + 1 < nv; ++vi) {
        for (int i = 0; i < rendered; ++i) {
          const int c = m_channelList.GetAt(i);
          if (m_dataTypes.GetAt(c) == 0) continue;
          first[c] = row(c, vi, wi, 0);
          second[c] = row(c, vi + 1, wi, 1);
        }
        hr = s->ProjectSlice(0, vi, wi, 0, vi + 1, wi, first.data(), second.data(), nu);
        if (hr < 0) return hr;
      }
      if (stop.load()) return E_ABORT;
      if (k == 0) {
        if (progress.IsAbortRequested()) {
          stop = true;
          return E_ABORT;
        }
        progress.Advance(step);
      }
    }
    return s->FinishProjection(target, &local);
  };
  std::vector<HRESULT> results(static_cast<size_t>(workers), S_OK);
  std::vector<std::thread> threads;
  try {
    for (int k = 1; k < workers; ++k) threads.emplace_back([&, k] {
      results[k] = walk(k);
      if (results[k] < 0) stop = true;
    });
  } catch (const std::system_error&) {
    stop = true;
  }
  results[0] = walk(0);
  if (results[0] < 0) stop = true;
  for (std::thread& t : threads) t.join();
  m_bandFirst = -2147483647 - 1, m_bandEnd = 2147483647;
  if (static_cast<int>(threads.size()) != workers - 1) return RecordError(E_UNEXPECTED);
  for (HRESULT r : results)
    if (r == E_ABORT) return RecordError(E_ABORT);
  for (HRESULT r : results)
    if (r < 0) return workers > 1 ? RecordError(r) : PassRecordedError(r);
  if (workers > 1) {
    // Every band from its worker's image.
    DWORD** out = static_cast<DWORD**>(image.GetAccessRoot());
    for (int k = 0; k < workers; ++k) {
      DWORD** in = static_cast<DWORD**>(images[k]->GetAccessRoot());
      const int g0 = static_cast<int>(static_cast<int64_t>(rows) * k / workers);
      const int g1 = static_cast<int>(static_cast<int64_t>(rows) * (k + 1) / workers);
      for (int g = g0; g < g1; ++g) std::memcpy(out[g], in[g], sizeof(DWORD) * static_cast<size_t>(columns));
    }
  }

  const double diagonal = std::sqrt(static_cast<double>(size[0]) * size[0] +
                                    scale[1] * scale[1] * size[1] * size[1] + scale[2] * scale[2] * size[2] * size[2]);
  CExclusiveGuard hold(&m_stored.lock);
  m_image.TakeOver(&image);
  for (int k = 0; k < 4; ++k) m_picture[k] = picture[k] / diagonal;
  m_picture[4] = picture[4] / diagonal;
  m_picture[5] = picture[5] / diagonal;
  m_principalAxis = w == 2 ? 0 : (w == 1 ? 1 : 2);
  return S_OK;
}

HRESULT CSliceRenderer::Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  CPresentHold presenting(m_stored);
  const int width = rectangle.right - rectangle.left, height = rectangle.bottom - rectangle.top;
  if (width <= 0 || height <= 0) return S_OK;
  const COLORREF background = settings->GetBackgroundColor();
  if (m_image.GetDimensionCount() != 2 || m_image.GetDimension(0) <= 0 || m_image.GetDimension(1) <= 0) {
    return m_stored.PresentBackground(deviceContext, rectangle, background);
  }
  const double zoom = settings->GetProjectionZoom();
  const int side = width < height ? width : height;
  const double k = zoom * side;
  if (zoom < 1e-40 || k < 1e-40) return RecordError(E_INVALIDARG);
  CMatrix4 transformation;
  settings->GetTransformation(transformation);
  const double offsetX = k * transformation.TransformX(0, 0, 0), offsetY = k * transformation.TransformY(0, 0, 0);
  // Intermediate image -> surface pixel (rows upward, the volume's y down).
  CMatrix4 forward;
  forward.SetElement(0, 0, k * m_picture[0]);
  forward.SetElement(0, 1, k * m_picture[1]);
  forward.SetElement(0, 3, width * 0.5 + offsetX - k * m_picture[4]);
  forward.SetElement(1, 0, -k * m_picture[2]);
  forward.SetElement(1, 1, -k * m_picture[3]);
  forward.SetElement(1, 3, height * 0.5 - offsetY + k * m_picture[5]);
  CMatrix4 toImage;
  if (!toImage.SetInverseOf(forward)) return RecordError(E_UNEXPECTED);
  HRESULT hr = m_stored.surface.Resize(width, height);
  if (hr < 0) return PassRecordedError(hr);
  ++m_stored.warps;
  hr = WarpToSurface(&m_stored.surface, m_image, toImage, ColorSwapRedBlue(background));
  if (hr < 0) return PassRecordedError(hr);
  return m_stored.surface.Paint(deviceContext, rectangle, 0, 0, ResolveColor(background));
}
