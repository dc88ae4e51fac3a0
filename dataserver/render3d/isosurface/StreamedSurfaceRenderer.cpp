/*
 * Polygonises rows of cells into a mesh store and sends the triangles to the device one slab
 * behind the extraction. Init picks a matching generator and collector and sizes the rings,
 * EmitRow fills the current triangle generation, and FlushSlab draws the previous one, frees the
 * vertices that have aged out and advances both rings. FinishSurface draws the generation that the
 * last flush left waiting. Device failures and aborts are recorded and returned at once, leaving
 * the cleanup to Reset.
 */
#include "dataserver/render3d/isosurface/StreamedSurfaceRenderer.h"

#include <cmath>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/isosurface/StripMesh.h"

namespace {

// Prefers the failure already recorded by the call that failed, and falls back to out of memory
// when none is recorded.
HRESULT Recorded() {
  const HRESULT code = GetRecordedError();
  return code < 0 ? code : RecordOutOfMemory();
}

}  // namespace

CStreamedSurfaceRenderer::CStreamedSurfaceRenderer() { SetReduction(1); }

CStreamedSurfaceRenderer::~CStreamedSurfaceRenderer() { Reset(); }

void CStreamedSurfaceRenderer::Reset() {
  CDeviceSurfaceExtractor::Reset();
  delete m_collector;
  m_collector = nullptr;
  m_output.Free();
}

HRESULT CStreamedSurfaceRenderer::Init(const CRenderPropertyData&) {
  Reset();
  if (IsProcessorFamily6() || IsProcessorFamily15()) {
    m_generator = new (std::nothrow) CEdgeVertexGeneratorFast;
    m_collector = new (std::nothrow) CNormalAccumulatorFast;
  } else {
    m_generator = new (std::nothrow) CEdgeVertexGeneratorPlain;
    m_collector = new (std::nothrow) CNormalAccumulator;
  }
  if (!m_generator || !m_collector) return RecordOutOfMemory();
  HRESULT hr = m_mesh.SetVertexRing(3);
  if (hr >= 0) hr = m_mesh.SetTriangleRing(2);
  return hr < 0 ? Recorded() : S_OK;
}

HRESULT CStreamedSurfaceRenderer::EmitRow(CellRows rows, const BYTE* codes, int count, bool cells) {
  if (!m_collector) return RecordError(E_UNEXPECTED);
  if (count <= 0) return S_OK;
  // Reserves for the largest yield before polygonising, so 20 cells take 200 slots and 20 cap
  // squares take 120.
  CTriangleCollector::Cursor cursor = m_mesh.ReserveTriangleSlots((cells ? 10u : 6u) * static_cast<size_t>(count));
  if (!cursor) return Recorded();
  if (cells)
    m_collector->PolygonizeCellRow(cursor, rows, codes, count);
  else
    m_collector->PolygonizeCapRow(cursor, rows, codes, count);
  m_mesh.CommitTriangleSlots(cursor);
  return S_OK;
}

void CStreamedSurfaceRenderer::ConvertTriangle(OutputTriangle& out, const CSurfaceTriangle& t) {
  const CSurfaceVertex* p[3] = {t.p0, t.p1, t.p2};
  for (int k = 0; k < 3; ++k) out.v[k][0] = p[k]->x, out.v[k][1] = p[k]->y, out.v[k][2] = p[k]->z;
  const DWORD faces = static_cast<DWORD>(~kVertexKindMask) & 0xFF0;
  // One vertex off the faces is enough to send the triangle to the smooth branch below.
  if ((p[0]->flags & faces) && (p[1]->flags & faces) && (p[2]->flags & faces)) {
    FLOAT n[3] = {0, 0, 0};
    // A single face bit on the first vertex settles the axis; combined bits match no case and go
    // to the default.
    switch (p[0]->flags & faces) {
      case kVertexFaceX0: n[0] = -1; break;
      case kVertexFaceXLast: n[0] = 1; break;
      case kVertexFaceY0: n[1] = -1; break;
      case kVertexFaceYLast: n[1] = 1; break;
      case kVertexFaceZ0: n[2] = -1; break;
      case kVertexFaceZLast: n[2] = 1; break;
      default: {
        // On an edge or a corner of the box: the face normal's strictly
        // largest axis, or none.
        FLOAT f[3];
        ComputeFaceNormal(f, t);
        const float a[3] = {std::fabs(f[0]), std::fabs(f[1]), std::fabs(f[2])};
        // Both comparisons are strict, so a tie such as (0.7, 0.7, 0) picks no axis and the normal
        // stays zero.
        for (int i = 0; i < 3; ++i)
          if (a[i] > a[(i + 1) % 3] && a[i] > a[(i + 2) % 3]) n[i] = f[i] < 0 ? -1.0f : 1.0f;
      }
    }
    for (auto& v : out.v) v[3] = n[0], v[4] = n[1], v[5] = n[2];
    return;
  }
  for (int k = 0; k < 3; ++k) out.v[k][3] = p[k]->nx, out.v[k][4] = p[k]->ny, out.v[k][5] = p[k]->nz;
}

HRESULT CStreamedSurfaceRenderer::OutputGeneration(CProgressSink& sink) {
  if (m_output.GetSize() < kBatchTriangles && !m_output.SetSize(kBatchTriangles)) return RecordOutOfMemory();
  OutputTriangle* buffer = m_output.GetData();
  size_t count = 0;
  CSurfaceTriangle** triangles = m_mesh.GetTriangleSlots(-1, &count);
  int held = 0;
  for (size_t i = 0; i < count; ++i) {
    // The buffer holds copies, so the triangle can go back to the store before the batch is drawn.
    // 700 triangles make two batches of 300 here and one of 100 after the loop.
    ConvertTriangle(buffer[held++], *triangles[i]);
    m_mesh.FreeTriangle(triangles[i]);
    if (held < kBatchTriangles) continue;
    const HRESULT hr = m_device ? m_device->DrawTriangles(&buffer[0].v[0][0], 3 * held) : S_OK;
    if (hr < 0) return RecordFailureOf(m_device, hr);
    held = 0;
    if (sink.IsAbortRequested()) return RecordError(E_ABORT);
  }
  if (held > 0 && m_device) {
    const HRESULT hr = m_device->DrawTriangles(&buffer[0].v[0][0], 3 * held);
    if (hr < 0) return RecordFailureOf(m_device, hr);
  }
  return S_OK;
}

HRESULT CStreamedSurfaceRenderer::FlushSlab(CProgressSink& sink) {
  HRESULT hr = OutputGeneration(sink);
  if (hr < 0) return hr;
  if (sink.IsAbortRequested()) return RecordError(E_ABORT);
  if (m_device) m_device->Present();
  size_t count = 0;
  // Vertices are freed only after OutputGeneration, because the triangles it draws read them
  // through pointers. The rings advance last, since that changes which generation an offset names.
  CSurfaceVertex** oldest = m_mesh.GetVertexSlots(1, &count);
  for (size_t i = 0; i < count; ++i) m_mesh.FreeVertex(oldest[i]);
  if ((hr = m_mesh.AdvanceTriangleRing()) < 0 || (hr = m_mesh.AdvanceVertexRing()) < 0) return Recorded();
  return S_OK;
}

HRESULT CStreamedSurfaceRenderer::FinishSurface(CProgressSink& sink) {
  const HRESULT hr = OutputGeneration(sink);
  if (hr < 0) return hr;
  Reset();
  return S_OK;
}
