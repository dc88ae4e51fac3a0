/*
 * Supplies the plumbing an extraction pass runs on: Init makes fresh work storage, the two row
 * calls turn rows of cells into triangles in the mesh store, and Run drops the storage whether the
 * pass succeeded or failed. Init has to come before any row, because the row calls refuse to work
 * without a mesh builder.
 */
#include "dataserver/render3d/isosurface/SurfaceBuilder.h"

#include <cstddef>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"

CSurfaceBuilder::CSurfaceBuilder()
    : m_interiorQueue(offsetof(CSurfaceVertex, index)), m_boundaryQueue(offsetof(CSurfaceVertex, index)) {}

CSurfaceBuilder::~CSurfaceBuilder() { Reset(); }

void CSurfaceBuilder::Reset() {
  m_mesh.Clear();
  delete m_generator;
  m_generator = nullptr;
  delete m_builder;
  m_builder = nullptr;
  m_interiorQueue.Free();
  m_boundaryQueue.Free();
}

HRESULT CSurfaceBuilder::Init(const CRenderPropertyData& settings) {
  Reset();
  m_generator = new (std::nothrow) CEdgeVertexGeneratorPlain;
  m_builder = new (std::nothrow) CPlainSurfaceMeshBuilder;
  // A failure here or below leaves a partly built state, which the next Init or Reset clears.
  if (!m_generator || !m_builder) return RecordOutOfMemory();
  const LONG limit = settings.GetSurfaceDetailLimit();
  const size_t expected = limit > 0 ? static_cast<size_t>(limit) : 0;
  HRESULT hr;
  if ((hr = m_mesh.ReserveTriangles(2 * expected)) < 0) return hr;
  if ((hr = m_mesh.ReserveVertices(expected)) < 0) return hr;
  if ((hr = m_mesh.AddVertexHeap(&m_interiorQueue)) < 0) return hr;
  if ((hr = m_mesh.AddVertexHeap(&m_boundaryQueue)) < 0) return hr;
  if ((hr = m_mesh.SetVertexRing(2)) < 0) return hr;
  return m_mesh.SetTriangleRing(1);
}

HRESULT CSurfaceBuilder::AddCellRow12(CellRows rows, const BYTE* codes, int count) {
  if (!m_builder) return RecordError(E_UNEXPECTED);
  if (count <= 0) return S_OK;
  // The worst case is reserved up front: 8 cubes take 80 records, and the commit keeps those the
  // row used.
  CSurfaceMeshBuilder::Cursor cursor = m_mesh.ReserveTriangleSlots(10 * static_cast<size_t>(count));
  if (!cursor) return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  PolygonizeCubeRow(*m_builder, cursor, rows, codes, count);
  m_mesh.CommitTriangleSlots(cursor);
  return S_OK;
}

HRESULT CSurfaceBuilder::AddCellRow6(CellRows rows, const BYTE* codes, int count) {
  if (!m_builder) return RecordError(E_UNEXPECTED);
  if (count <= 0) return S_OK;
  CSurfaceMeshBuilder::Cursor cursor = m_mesh.ReserveTriangleSlots(6 * static_cast<size_t>(count));
  if (!cursor) return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  PolygonizeSquareRow(*m_builder, cursor, rows, codes, count);
  m_mesh.CommitTriangleSlots(cursor);
  return S_OK;
}

HRESULT CSurfaceBuilder::Run(IUnknown* image, IUnknown* progress, int channel, const CRenderPropertyData& settings) {
  const HRESULT hr = ExtractChannel(image, progress, channel, settings.GetTimeIndex(), settings);
  // The call is virtual, so a derived class drops its own pass state too; whatever the surface is
  // needed for must be done by Finish.
  Reset();
  return hr;
}
