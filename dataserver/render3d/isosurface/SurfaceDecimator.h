#pragma once
// CSurfaceDecimator: a surface builder that thins the isosurface while it is
// extracted. After every slice it evaluates the vertices of the slice just
// completed, removes every vertex queued on a face of the volume's box and
// then the cheapest interior vertices until the live triangles reach the
// target (the settings' surface detail limit; a negative limit counts as 0);
// at the end it empties the queues once more and hands the mesh to the
// channel's strip mesh.
//
// Vertex kinds (flags bits 0-3): 1 interior, removed by its tetrahedron
// cost; 2 on a face of the box, removed by its cost in the face plane; any
// other kind is never removed. Queue status (the vertex's index field): the
// queue position while queued, else -1 (never removed), -2 (ring longer than
// the variant allows, or open) or -3 (pinched ring, repaired at once).
//
// Variants: CSurfaceDecimatorP6 (family-6 and family-15 processors) accepts
// rings of up to 20 vertices, CSurfaceDecimatorBasic up to 19; otherwise
// they compute the same. CreateSurfaceDecimator picks one by the processor.
//
// Owner: one worker thread; one decimator serves the channels of one
// surface computation in turn. Failures are recorded for the thread and
// returned; E_ABORT when the progress object asks to stop (noticed within
// 256 handled vertices).
#include "dataserver/render3d/isosurface/SurfaceBuilder.h"

class CStripMesh;

class CSurfaceDecimator : public CSurfaceBuilder {
 public:
  ~CSurfaceDecimator() override;

  // Extracts the channel's isosurface into `resultSlot`, then Reset.
  HRESULT BuildChannel(CStripMesh* resultSlot, IUnknown* image, IUnknown* progress, int channel,
                       const CRenderPropertyData& settings);

  HRESULT Init(const CRenderPropertyData& settings) override;
  HRESULT ReduceRow(CProgressSink& sink) override;
  HRESULT Finish(CProgressSink& sink) override;
  void Reset() override;

  virtual HRESULT RemoveInteriorVertex() = 0;
  virtual HRESULT RemoveBoundaryVertex() = 0;
  virtual HRESULT EvaluateVertex(CSurfaceVertex* vertex) = 0;
  virtual void UnqueueVertex(CSurfaceVertex* vertex) = 0;
  // 0 with *cost set, -2 or -3 (above).
  virtual int InteriorCost(float* cost, CSurfaceVertex* vertex) = 0;
  virtual int BoundaryCost(float* cost, CSurfaceVertex* vertex) = 0;

  // Splits a vertex whose ring meets one neighbour twice into two vertices
  // (and that neighbour too) and evaluates them again.
  HRESULT RepairPinch(CSurfaceVertex* vertex);

  int UsesP6() const { return m_useP6; }
  LONG GetTargetTriangles() const { return m_targetTriangles; }
  void SetResultSlot(CStripMesh* slot) { m_resultSlot = slot; }
  int GetLongestRing() const { return m_useP6 ? 20 : 19; }
  // The largest number of live triangles seen after a slice.
  size_t GetPeakTriangles() const { return m_peakTriangles; }
  CIndexedHeap& GetInteriorQueue() { return m_interiorQueue; }
  CIndexedHeap& GetBoundaryQueue() { return m_boundaryQueue; }

  // Six times the tetrahedron's volume, |(v-a) . ((v-b) x (v-c))|.
  static float TetrahedronVolume6(const CSurfaceVertex* v, const CSurfaceVertex* a, const CSurfaceVertex* b,
                                  const CSurfaceVertex* c);
  // The signed cross product of b, a, c (a the middle) in the plane of v's
  // face; 0 unless v lies on exactly one face.
  static float FacePlaneCross(const CSurfaceVertex* v, const CSurfaceVertex* b, const CSurfaceVertex* a,
                              const CSurfaceVertex* c);
  // The slot of `outer` across its edge from -> to (the edge as `t` holds it
  // reversed) that points at `t`, else any slot of `outer` pointing at `t`,
  // cleared; `scratch`, cleared, when `outer` is null or none points at `t`.
  static CSurfaceTriangle** DetachNeighbourSlot(CSurfaceTriangle* outer, const CSurfaceVertex* from,
                                                const CSurfaceVertex* to, const CSurfaceTriangle* t,
                                                CSurfaceTriangle** scratch);

 protected:
  explicit CSurfaceDecimator(int useP6);

  // The shared bodies of the variants' operations.
  HRESULT Remove(bool boundary);
  HRESULT Evaluate(CSurfaceVertex* vertex);
  void Unqueue(CSurfaceVertex* vertex);
  int Cost(float* cost, CSurfaceVertex* vertex, bool boundary);

 private:
  // The counter of handled vertices and its abort check.
  HRESULT Handled(CProgressSink& sink);
  HRESULT Thin(CProgressSink& sink, bool compareLive);

  int m_useP6;
  LONG m_targetTriangles = 0;
  CStripMesh* m_resultSlot = nullptr;
  BYTE m_handled = 0;
  size_t m_peakTriangles = 0;
};

class CSurfaceDecimatorP6 : public CSurfaceDecimator {
 public:
  CSurfaceDecimatorP6() : CSurfaceDecimator(1) {}
  HRESULT RemoveInteriorVertex() override { return Remove(false); }
  HRESULT RemoveBoundaryVertex() override { return Remove(true); }
  HRESULT EvaluateVertex(CSurfaceVertex* vertex) override { return Evaluate(vertex); }
  void UnqueueVertex(CSurfaceVertex* vertex) override { Unqueue(vertex); }
  int InteriorCost(float* cost, CSurfaceVertex* vertex) override { return Cost(cost, vertex, false); }
  int BoundaryCost(float* cost, CSurfaceVertex* vertex) override { return Cost(cost, vertex, true); }
};

class CSurfaceDecimatorBasic : public CSurfaceDecimator {
 public:
  CSurfaceDecimatorBasic() : CSurfaceDecimator(0) {}
  HRESULT RemoveInteriorVertex() override { return Remove(false); }
  HRESULT RemoveBoundaryVertex() override { return Remove(true); }
  HRESULT EvaluateVertex(CSurfaceVertex* vertex) override { return Evaluate(vertex); }
  void UnqueueVertex(CSurfaceVertex* vertex) override { Unqueue(vertex); }
  int InteriorCost(float* cost, CSurfaceVertex* vertex) override { return Cost(cost, vertex, false); }
  int BoundaryCost(float* cost, CSurfaceVertex* vertex) override { return Cost(cost, vertex, true); }
};

// The P6 variant on family-6 and family-15 processors, else the basic one;
// null when memory runs out.
CSurfaceDecimator* CreateSurfaceDecimator();
