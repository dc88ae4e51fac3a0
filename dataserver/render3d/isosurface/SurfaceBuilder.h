#pragma once
// CSurfaceBuilder: the abstract isosurface extractor. It owns the mesh
// store, the edge vertex generator and the mesh builder, and runs the
// extraction pass (ExtractChannel): the marching-cubes surface of one
// channel at its iso threshold, closed by caps on all six faces of the
// volume, built slice by slice with two slices of working rows. What
// becomes of the surface is the derived class's: it is handed each slice
// (ReduceRow, after the first slice and every slice pair) and the end
// (Finish).
//
// Virtual operations in slot order: Init (prepare for a pass), ReduceRow,
// Finish, AddCellRow12 (polygonise a row of cubes), AddCellRow6 (a row of
// cap squares), Reset (free the work storage), the destructor.
//
// Vertices are (column x sx, line x sy, slice x sz) in the reduced volume
// of the render settings, sx, sy, sz its voxel sizes (all 1.0 when one is
// not positive). Triangles run counter-clockwise seen from outside (the
// samples at or below the threshold).
//
// Owner: whoever makes it, on one thread (a render thread). Failures are
// negative codes recorded for the calling thread.
#include "dataserver/render3d/core/IndexedHeap.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/isosurface/CaseTables.h"
#include "dataserver/render3d/isosurface/EdgeVertexGenerator.h"
#include "dataserver/render3d/isosurface/MeshStore.h"

class CSurfaceBuilder {
 public:
  CSurfaceBuilder();
  CSurfaceBuilder(const CSurfaceBuilder&) = delete;
  CSurfaceBuilder& operator=(const CSurfaceBuilder&) = delete;

  // Reset; makes the generator and the mesh builder, reserves the pools
  // (triangles twice the settings' detail limit), registers the two vertex
  // queues and makes rings of 2 vertex and 1 triangle slot arrays.
  virtual HRESULT Init(const CRenderPropertyData& settings);
  // What can no longer change after a slice; E_ABORT on the sink's abort.
  virtual HRESULT ReduceRow(CProgressSink& sink) = 0;
  // Once after the last slice pair.
  virtual HRESULT Finish(CProgressSink& sink) = 0;
  // Reserves ten (six) triangle records per cell, polygonises the row with
  // the cube (square) table and commits the records used.
  virtual HRESULT AddCellRow12(CellRows rows, const BYTE* codes, int count);
  virtual HRESULT AddCellRow6(CellRows rows, const BYTE* codes, int count);
  // Clears the store, deletes generator and builder, empties the queues.
  virtual void Reset();
  // After the six row operations: they keep the first six slots.
  virtual ~CSurfaceBuilder();

  // The pass over one channel at one time index; 0 also when there is
  // nothing to extract (a size below 2, no channel).
  HRESULT ExtractChannel(IUnknown* image, IUnknown* progress, int channel, int timeIndex,
                         const CRenderPropertyData& settings);
  // ExtractChannel at the settings' time index, then Reset.
  HRESULT Run(IUnknown* image, IUnknown* progress, int channel, const CRenderPropertyData& settings);

  CMeshStore& GetMesh() { return m_mesh; }
  CEdgeVertexGenerator* GetGenerator() const { return m_generator; }
  CSurfaceMeshBuilder* GetBuilder() const { return m_builder; }
  // Handed to the render data sets (the row reader variant).
  void SetReduction(int flag) { m_reduction = flag; }

 protected:
  CEdgeVertexGenerator* m_generator = nullptr;
  CMeshStore m_mesh;
  CSurfaceMeshBuilder* m_builder = nullptr;
  int m_reduction = 0;
  CIndexedHeap m_interiorQueue;
  CIndexedHeap m_boundaryQueue;
};
