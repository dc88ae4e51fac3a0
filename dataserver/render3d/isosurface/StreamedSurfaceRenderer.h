#pragma once
// CStreamedSurfaceRenderer: render mode 8's surface of one channel as lit
// triangles, streamed to the render device slab by slab without keeping
// the whole mesh. The extraction pass hands it rows of cells and caps; it
// polygonises them with a triangle collector that adds face normals to the
// shared vertices, and draws each slab's triangles one slab late, when the
// next slab has added its normals, in batches of 300 triangles (900
// vertices of x, y, z, nx, ny, nz). Triangles with all three vertices on
// the volume's faces get one flat axis normal.
//
// Three vertex and two triangle generations are kept; everything older
// goes back to the store's pools after every slab, so memory stays bounded
// by two slabs.
//
// Owner: the window's surface routine, one thread; IsAbortRequested on the
// progress object is the only influence from outside. Failures: the
// recorded code (E_OUTOFMEMORY, E_ABORT after a batch or a slab, the
// device's failure); the pass still resets, which frees everything.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/isosurface/DeviceSurfaceExtractor.h"
#include "dataserver/render3d/isosurface/TriangleCollector.h"

class CStreamedSurfaceRenderer : public CDeviceSurfaceExtractor {
 public:
  // Three vertices of x, y, z, nx, ny, nz in triangle order.
  struct OutputTriangle {
    FLOAT v[3][6];
  };
  static constexpr int kBatchTriangles = 300;

  CStreamedSurfaceRenderer();
  ~CStreamedSurfaceRenderer() override;

  // Keeps the context (the one held before released) and extracts the
  // channel; always ends reset.
  HRESULT RenderChannel(IRenderDevice* context, IUnknown* image, IUnknown* progress, int channel,
                        const CRenderPropertyData& settings) {
    return DrawChannel(context, image, progress, channel, settings);
  }

  // Makes the fast or the plain generator and collector by processor
  // family and sizes the rings; the settings are not read.
  HRESULT Init(const CRenderPropertyData& settings) override;
  // After every slab: draws the slab before, presents, frees the oldest
  // vertex generation and advances the rings.
  HRESULT ReduceRow(CProgressSink& sink) override { return FlushSlab(sink); }
  // After the last slab: draws it, then resets.
  HRESULT Finish(CProgressSink& sink) override { return FinishSurface(sink); }
  HRESULT AddCellRow12(CellRows rows, const BYTE* codes, int count) override { return EmitCellRow(rows, codes, count); }
  HRESULT AddCellRow6(CellRows rows, const BYTE* codes, int count) override { return EmitCapRow(rows, codes, count); }
  void Reset() override;

  HRESULT FlushSlab(CProgressSink& sink);
  HRESULT FinishSurface(CProgressSink& sink);
  // Reserve 10 records a cell (6 a square), polygonise, commit.
  HRESULT EmitCellRow(CellRows rows, const BYTE* codes, int count) { return EmitRow(rows, codes, count, true); }
  HRESULT EmitCapRow(CellRows rows, const BYTE* codes, int count) { return EmitRow(rows, codes, count, false); }

  // One triangle as it is drawn: positions, and the vertices' normal sums
  // or, on the volume's faces, one axis normal.
  static void ConvertTriangle(OutputTriangle& out, const CSurfaceTriangle& triangle);

  CTriangleCollector* GetCollector() const { return m_collector; }

 private:
  HRESULT EmitRow(CellRows rows, const BYTE* codes, int count, bool cells);
  // Draws and frees the previous triangle generation.
  HRESULT OutputGeneration(CProgressSink& sink);

  CTriangleCollector* m_collector = nullptr;
  CDynArray<OutputTriangle> m_output;
};
