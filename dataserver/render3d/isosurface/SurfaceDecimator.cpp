/*
 * Thins the surface while it is being extracted, by removing vertices and closing each hole with
 * fewer triangles. ReduceRow evaluates the vertices of a finished row, Evaluate queues the
 * removable ones by cost, and Thin takes them off the two queues; Finish sweeps up the remaining
 * vertices, thins once more and hands the mesh to the strip builder. A vertex's index field ties
 * this together: it is a queue position when not negative, otherwise a status: -1 for left alone,
 * -2 for a fan that cannot be removed, -3 for a pinched one. Evaluation may allocate vertices and
 * move the pool, so pointers held across it must be fetched again by index.
 */
#include "dataserver/render3d/isosurface/SurfaceDecimator.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/isosurface/StripMesh.h"

namespace {

constexpr int kDecRingTable = 21;  // entries of the stack tables: the longest ring + 1

// Kind 1 goes to the interior queue, kind 2 to the boundary queue; a vertex of another kind is
// never queued.
int DecKind(const CSurfaceVertex* v) { return static_cast<int>(v->flags & 0x0F); }

// v's corner in t: 0, 1, 2, or -1.
int DecCornerOf(const CSurfaceTriangle* t, const CSurfaceVertex* v) {
  if (t->p0 == v) return 0;
  if (t->p1 == v) return 1;
  if (t->p2 == v) return 2;
  return -1;
}

CSurfaceVertex* DecCorner(CSurfaceTriangle* t, int c) { return c == 0 ? t->p0 : c == 1 ? t->p1 : t->p2; }
void DecSetCorner(CSurfaceTriangle* t, int c, CSurfaceVertex* v) { (c == 0 ? t->p0 : c == 1 ? t->p1 : t->p2) = v; }
// Edge e joins corner e and corner e + 1.
CSurfaceTriangle*& DecAcross(CSurfaceTriangle* t, int e) { return e == 0 ? t->e01 : e == 1 ? t->e12 : t->e20; }

// One fan triangle of a removal: the ring vertex that follows v, the outer
// triangle across the edge opposite v and its slot that pointed back.
struct DecEntry {
  CSurfaceVertex* ring;
  CSurfaceTriangle* outer;
  // Holding the slot's address lets a new triangle be hooked in without a search. It stays usable
  // because Remove allocates nothing while it holds entries.
  CSurfaceTriangle** back;
  float ear;  // the ear from this entry's ring vertex over the next two
};

}  // namespace

CSurfaceDecimator::CSurfaceDecimator(int useP6) : m_useP6(useP6) {}

// Clears the slot of outer that pointed at t and returns its address. Neighbours run their shared
// edge in opposite directions, so callers pass the ends swapped. Without an outer triangle or a
// matching slot the result is scratch, so callers can write through it untested.
CSurfaceTriangle** CSurfaceDecimator::DetachNeighbourSlot(CSurfaceTriangle* outer, const CSurfaceVertex* from,
                                                          const CSurfaceVertex* to, const CSurfaceTriangle* t,
                                                          CSurfaceTriangle** scratch) {
  if (!outer) return *scratch = nullptr, scratch;
  for (int e = 0; e < 3; ++e)
    if (DecCorner(outer, e) == from && DecCorner(outer, (e + 1) % 3) == to && DecAcross(outer, e) == t) {
      DecAcross(outer, e) = nullptr;
      return &DecAcross(outer, e);
    }
  // No edge matched by its corners, so a slot that points at t is enough.
  for (int e = 0; e < 3; ++e)
    if (DecAcross(outer, e) == t) {
      DecAcross(outer, e) = nullptr;
      return &DecAcross(outer, e);
    }
  return *scratch = nullptr, scratch;
}

CSurfaceDecimator::~CSurfaceDecimator() { Reset(); }

CSurfaceDecimator* CreateSurfaceDecimator() {
  // The caller owns the result, which is null when memory runs out.
  if (IsProcessorFamily6() || IsProcessorFamily15()) return new (std::nothrow) CSurfaceDecimatorP6;
  return new (std::nothrow) CSurfaceDecimatorBasic;
}

HRESULT CSurfaceDecimator::BuildChannel(CStripMesh* resultSlot, IUnknown* image, IUnknown* progress, int channel,
                                        const CRenderPropertyData& settings) {
  // Borrowed for this one run; Finish fails with E_UNEXPECTED when it finds no slot, so a pass has
  // to be started here.
  m_resultSlot = resultSlot;
  const HRESULT hr = Run(image, progress, channel, settings);
  m_resultSlot = nullptr;
  return hr;
}

void CSurfaceDecimator::Reset() {
  CSurfaceBuilder::Reset();
  m_handled = 0;
}

HRESULT CSurfaceDecimator::Init(const CRenderPropertyData& settings) {
  const HRESULT hr = CSurfaceBuilder::Init(settings);
  if (hr < 0) return hr;
  const LONG limit = settings.GetSurfaceDetailLimit();
  m_targetTriangles = limit > 0 ? limit : 0;
  m_handled = 0;
  m_peakTriangles = 0;
  return S_OK;
}

HRESULT CSurfaceDecimator::Handled(CProgressSink& sink) {
  // The sink is asked only when the counter stands at zero, not for each vertex.
  if (m_handled++ == 0 && sink.IsAbortRequested()) return RecordError(E_ABORT);
  return S_OK;
}

HRESULT CSurfaceDecimator::Thin(CProgressSink& sink, bool compareLive) {
  HRESULT hr;
  // Boundary vertices are all removed, whatever the triangle target. New ones queued by the
  // re-evaluation of a ring are taken in the same loop.
  while (m_boundaryQueue.GetCount() > 0) {
    if ((hr = RemoveBoundaryVertex()) < 0 || (hr = Handled(sink)) < 0) return hr;
  }
  const size_t target = static_cast<size_t>(m_targetTriangles);
  if (compareLive && !(target < m_mesh.GetLiveTriangleCount())) return S_OK;
  // Stops at the target or when few candidates are left: with a target of 1000, at 1000 live
  // triangles or 250 queued vertices, whichever comes first. The reserve leaves later slices a
  // choice of cheap vertices.
  while (static_cast<size_t>(m_interiorQueue.GetCount()) > target / 4 && m_mesh.GetLiveTriangleCount() > target) {
    if ((hr = RemoveInteriorVertex()) < 0 || (hr = Handled(sink)) < 0) return hr;
  }
  return S_OK;
}

HRESULT CSurfaceDecimator::ReduceRow(CProgressSink& sink) {
  if (m_mesh.GetLiveTriangleCount() > m_peakTriangles) m_peakTriangles = m_mesh.GetLiveTriangleCount();
  size_t count = 0;
  CSurfaceVertex** row = m_mesh.GetVertexSlots(-1, &count);
  HRESULT hr;
  for (size_t i = 0; row && i < count; ++i) {
    CSurfaceVertex* v = row[i];  // read again each time: a pool move corrects the row
    if (v) {
      if (!v->link)
        m_mesh.FreeVertex(v);
      else if ((hr = EvaluateVertex(v)) < 0)
        return hr;
    }
    if ((hr = Handled(sink)) < 0) return hr;
  }
  if ((hr = Thin(sink, true)) < 0) return hr;
  if ((hr = m_mesh.AdvanceVertexRing()) < 0) return hr;
  // The one triangle row hands its committed slots to the mesh.
  return m_mesh.AdvanceTriangleRing();
}

HRESULT CSurfaceDecimator::Finish(CProgressSink& sink) {
  if (m_mesh.GetLiveTriangleCount() > m_peakTriangles) m_peakTriangles = m_mesh.GetLiveTriangleCount();
  m_mesh.ReleaseTriangleRing();
  m_mesh.ReleaseVertexRing();
  HRESULT hr;
  for (CSurfaceVertex* v = m_mesh.NextVertex(nullptr); v;) {
    const size_t index = m_mesh.VertexIndex(v);
    // Queued vertices already have a valid cost. The negative ones get another try, since a fan
    // that was open during the slices may be closed now.
    if (v->index < 0) {
      if (!v->link) {
        m_mesh.FreeVertex(v);
      } else {
        if ((hr = EvaluateVertex(v)) < 0) return hr;
        if ((hr = Handled(sink)) < 0) return hr;
      }
    }
    v = m_mesh.NextVertex(m_mesh.VertexAt(index));  // the pool may have moved
  }
  if ((hr = Thin(sink, false)) < 0) return hr;
  if (!m_resultSlot) return RecordError(E_UNEXPECTED);
  return m_resultSlot->BuildFromTriangles(&m_mesh);
}

void CSurfaceDecimator::Unqueue(CSurfaceVertex* v) {
  if (!v || v->index < 0) return;
  CIndexedHeap* queue = DecKind(v) == 1 ? &m_interiorQueue : DecKind(v) == 2 ? &m_boundaryQueue : nullptr;
  // Only the vertex's own item: a status left from an earlier queue is stale.
  if (queue && v->index < queue->GetCount() && queue->GetItems()[v->index].record == v) queue->RemoveAt(v->index);
}

HRESULT CSurfaceDecimator::Evaluate(CSurfaceVertex* v) {
  if (!v || !v->link) return S_OK;
  const int kind = DecKind(v);
  if (kind != 1 && kind != 2) {
    v->index = -1;
    return S_OK;
  }
  // Taken out first, so that a vertex is never queued twice.
  Unqueue(v);
  float cost = 0;
  const int status = kind == 1 ? InteriorCost(&cost, v) : BoundaryCost(&cost, v);
  // For status 0 this is only a placeholder until the push; the other values stay as the reason
  // for not queueing.
  v->index = status;
  if (status == -3) return RepairPinch(v);
  if (status != 0) return S_OK;
  if (!(kind == 1 ? m_interiorQueue : m_boundaryQueue).Push(v, cost)) return RecordOutOfMemory();
  return S_OK;
}

// Six times the volume of the tetrahedron, as the absolute triple product of the edges from v.
// With v at the origin and a, b, c one unit along x, y and z it gives 1. Coplanar points give 0,
// so removing a vertex from a flat area costs nothing.
float CSurfaceDecimator::TetrahedronVolume6(const CSurfaceVertex* v, const CSurfaceVertex* a, const CSurfaceVertex* b,
                                            const CSurfaceVertex* c) {
  const double ax = static_cast<double>(v->x) - a->x, ay = static_cast<double>(v->y) - a->y,
               az = static_cast<double>(v->z) - a->z;
  const double bx = static_cast<double>(v->x) - b->x, by = static_cast<double>(v->y) - b->y,
               bz = static_cast<double>(v->z) - b->z;
  const double cx = static_cast<double>(v->x) - c->x, cy = static_cast<double>(v->y) - c->y,
               cz = static_cast<double>(v->z) - c->z;
  const double triple = ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
  return static_cast<float>(std::fabs(triple));
}

// Twice the signed area of the corner b, a, c within the volume face that v lies on; opposite
// faces have opposite signs. For face 0x200, with b = (1, 0), a = (0, 0) and c = (0, 1) in x, y, p
// is 1 and q is 0, so the result is 1; face 0x100 gives -1. Flags that do not name exactly one
// face give 0.
float CSurfaceDecimator::FacePlaneCross(const CSurfaceVertex* v, const CSurfaceVertex* b, const CSurfaceVertex* a,
                                        const CSurfaceVertex* c) {
  const DWORD face = v->flags & 0x3F0;
  float p, q;  // the two in-plane coordinates
  auto value = [&](float (*first)(const CSurfaceVertex*), float (*second)(const CSurfaceVertex*)) {
    p = (first(a) - first(c)) * (second(a) - second(b));
    q = (first(a) - first(b)) * (second(a) - second(c));
    return p - q;
  };
  auto X = [](const CSurfaceVertex* u) { return u->x; };
  auto Y = [](const CSurfaceVertex* u) { return u->y; };
  auto Z = [](const CSurfaceVertex* u) { return u->z; };
  switch (face) {
    case 0x20: return value(Z, Y);
    case 0x10: return -value(Z, Y);
    case 0x40: return value(Z, X);
    case 0x80: return -value(Z, X);
    case 0x200: return value(Y, X);
    case 0x100: return -value(Y, X);
    default: return 0.0f;
  }
}

int CSurfaceDecimator::Cost(float* cost, CSurfaceVertex* v, bool boundary) {
  // The ring: per fan triangle the corner shared with the next one.
  CSurfaceVertex* r[kDecRingTable];
  const int longest = GetLongestRing();
  int n = 0;
  CSurfaceTriangle* const start = v->link;
  CSurfaceTriangle* t = start;
  do {
    if (n >= longest) return -2;
    const int c = t ? DecCornerOf(t, v) : -1;
    if (c < 0) return -2;  // an open or damaged fan
    r[n++] = DecCorner(t, (c + 2) % 3);
    t = DecAcross(t, (c + 2) % 3);
  } while (t != start);
  if (n < 2) return -2;
  // A vertex met twice round the ring means the surface touches itself along the edge from v to
  // it. Direct successors are not compared.
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j)
      if (r[i] == r[j]) return -3;
  if (boundary) {
    // A positive corner makes the ring concave. The vertex is still queued, but at the highest
    // cost, and gets a new one when a removal changes its ring.
    for (int j = 0; j < n; ++j)
      if (FacePlaneCross(v, r[j], r[(j + 1) % n], r[(j + 2) % n]) > 0) return *cost = FLT_MAX, 0;
    float sum = 0;
    // In a convex ring no term is positive, so the negated sum is twice the area of the hole.
    for (int j = 0; j < n; ++j) sum += FacePlaneCross(v, v, r[j], r[(j + 1) % n]);
    *cost = -sum;
    return 0;
  }
  float e[kDecRingTable];
  for (int i = 0; i < n; ++i) e[i] = TetrahedronVolume6(v, r[i], r[(i + 1) % n], r[(i + 2) % n]);
  if (n == 2) return *cost = e[0] + e[1], 0;
  if (n == 3) return *cost = e[0] + e[1] + e[2], 0;
  float total = 0;
  // Estimates the change in volume by cutting the cheapest ear until four vertices are left: a
  // ring of 6 adds two ears to the total here.
  while (n > 4) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (e[i] < e[best]) best = i;
    total += e[best];
    // Drop the ear's middle vertex; the ring starts again after the ear.
    CSurfaceVertex* s[kDecRingTable];
    int m = 0;
    for (int j = 0; j < n; ++j) {
      const int from = (best + 3 + j) % n;
      if (from != (best + 1) % n) s[m++] = r[from];
    }
    // Unchanged triples keep their measure; recomputing them gives the same.
    for (int j = 0; j < m; ++j) r[j] = s[j];
    for (int j = 0; j < m; ++j) e[j] = TetrahedronVolume6(v, r[j], r[(j + 1) % m], r[(j + 2) % m]);
    n = m;
  }
  // A four-sided hole can be split along either diagonal; ears 0 and 2 belong to one split, 1 and
  // 3 to the other.
  const float a = e[0] + e[2], b = e[1] + e[3];
  *cost = total + (a < b ? a : b);
  return 0;
}

// Takes the front vertex off its queue and fills the hole by ear cutting. The new triangles are
// written into the fan's own records, so nothing is allocated: a ring of 6 gives 4 new triangles
// and frees 2. All outer links are collected before the first record is overwritten.
HRESULT CSurfaceDecimator::Remove(bool boundary) {
  CIndexedHeap& queue = boundary ? m_boundaryQueue : m_interiorQueue;
  auto* v = static_cast<CSurfaceVertex*>(queue.RemoveAt(0));
  if (!v || !v->link) return RecordError(E_UNEXPECTED);
  const int longest = GetLongestRing();

  // The fan, one entry per triangle; back slots detached.
  CSurfaceTriangle* fan[kDecRingTable];
  DecEntry entry[kDecRingTable];
  CSurfaceTriangle* scratch[kDecRingTable];
  int n = 0;
  CSurfaceTriangle* const start = v->link;
  CSurfaceTriangle* t = start;
  do {
    const int c = DecCornerOf(t, v);
    if (c < 0 || n >= longest) return RecordError(E_UNEXPECTED);
    fan[n] = t;
    entry[n].ring = DecCorner(t, (c + 1) % 3);
    t = DecAcross(t, (c + 2) % 3);
    ++n;
  } while (t && t != start);
  if (n < 2) return RecordError(E_UNEXPECTED);
  for (int i = 0; i < n; ++i) {
    const int c = DecCornerOf(fan[i], v);
    CSurfaceTriangle* outer = DecAcross(fan[i], (c + 1) % 3);
    CSurfaceVertex* a = DecCorner(fan[i], (c + 1) % 3);
    CSurfaceVertex* b = DecCorner(fan[i], (c + 2) % 3);
    entry[i].outer = outer;
    entry[i].back = DetachNeighbourSlot(outer, b, a, fan[i], &scratch[i]);
  }
  // Ring vertices by pool index: evaluations below may move the pool.
  size_t formerRing[kDecRingTable];
  const int ringCount = n;
  for (int i = 0; i < n; ++i) formerRing[i] = m_mesh.VertexIndex(entry[i].ring);

  CSurfaceTriangle* deleted[kDecRingTable];
  int deletedCount = 0;
  int reused = 0;
  // The smallest measure is cut first. For the interior that is the least volume; on a face convex
  // ears are negative, so the largest convex ear goes first and concave ones last.
  auto measure = [&](int i, int m) {
    const CSurfaceVertex* p = entry[i].ring;
    const CSurfaceVertex* q = entry[(i + 1) % m].ring;
    const CSurfaceVertex* s = entry[(i + 2) % m].ring;
    return boundary ? FacePlaneCross(v, p, q, s) : TetrahedronVolume6(v, p, q, s);
  };

  // Two triangles leave no hole: their outer neighbours are joined directly. If the two also
  // border each other on the outside, the piece vanishes and both ring vertices lose their link.
  if (n == 2) {
    CSurfaceTriangle* o0 = entry[0].outer;
    CSurfaceTriangle* o1 = entry[1].outer;
    CSurfaceTriangle* link = nullptr;
    if (o0 != fan[1]) {
      *entry[0].back = o1;
      *entry[1].back = o0;
      link = o0 ? o0 : o1;
    }
    entry[0].ring->link = link;
    entry[1].ring->link = link;
  } else {
    int m = n;
    for (int i = 0; i < m; ++i) entry[i].ear = measure(i, m);
    while (m > 3) {
      // A fin (two ring edges with one outer triangle) goes first.
      int k = -1;
      bool fin = false;
      // A triangle over this ear would lie back to back with the outer one, so the outer one is
      // deleted instead and the middle vertex drops out.
      for (int i = 0; i < m; ++i)
        if (entry[i].outer && entry[i].outer == entry[(i + 1) % m].outer) {
          k = i, fin = true;
          break;
        }
      if (!fin) {
        k = 0;
        for (int i = 1; i < m; ++i)
          if (entry[i].ear < entry[k].ear) k = i;
      }
      const int k1 = (k + 1) % m, k2 = (k + 2) % m;
      CSurfaceVertex* middle = entry[k1].ring;
      if (fin) {
        CSurfaceTriangle* f = entry[k].outer;
        // F's third edge runs from r[k] to r[k + 2]; its neighbour there.
        CSurfaceVertex* a = entry[k].ring;
        CSurfaceVertex* b = entry[k2].ring;
        CSurfaceTriangle* neighbour = nullptr;
        for (int e = 0; e < 3; ++e)
          if (DecCorner(f, e) == a && DecCorner(f, (e + 1) % 3) == b) neighbour = DecAcross(f, e);
        // The slots towards the fan were cleared when detached, so one still set leads to the
        // third edge's neighbour.
        if (!neighbour)
          for (int e = 0; e < 3; ++e)
            if (DecAcross(f, e)) neighbour = DecAcross(f, e);
        deleted[deletedCount++] = f;
        entry[k].outer = neighbour;
        // Sharing a scratch cell does no harm, because they are written but never read.
        entry[k].back = DetachNeighbourSlot(neighbour, b, a, f, &scratch[deletedCount - 1]);
        middle->link = nullptr;
      } else {
        // Ring order keeps the fan's winding. The open edge e20 then stands in for the two ring
        // edges just covered, and the links move off records that may be freed below.
        CSurfaceTriangle* nt = fan[reused++];
        nt->p0 = entry[k].ring, nt->p1 = middle, nt->p2 = entry[k2].ring;
        nt->e01 = entry[k].outer, nt->e12 = entry[k1].outer, nt->e20 = nullptr;
        *entry[k].back = nt;
        *entry[k1].back = nt;
        nt->p0->link = nt->p1->link = nt->p2->link = nt;
        entry[k].outer = nt;
        entry[k].back = &nt->e20;
      }
      // Drop entry k + 1; the ring starts again at the vertex after the ear.
      DecEntry next[kDecRingTable];
      int count = 0;
      for (int j = 0; j < m; ++j) {
        // With m = 5 and k = 1 the order is 4, 0, 1, 3, entry 2 being dropped.
        const int from = (k + 3 + j) % m;
        if (from == k1) continue;
        next[count++] = entry[from];
      }
      m = count;
      for (int j = 0; j < m; ++j) entry[j] = next[j];
      // The measures around the dropped vertex changed; the others keep
      // their values, which recomputing reproduces.
      for (int j = 0; j < m; ++j) entry[j].ear = measure(j, m);
    }
    CSurfaceTriangle* o[3] = {entry[0].outer, entry[1].outer, entry[2].outer};
    // One triangle borders all three sides, so closing the hole would leave only two faces back to
    // back; the piece is removed whole.
    if (o[0] && o[0] == o[1] && o[1] == o[2]) {
      deleted[deletedCount++] = o[0];
      for (int j = 0; j < 3; ++j) entry[j].ring->link = nullptr;
    } else {
      int j = -1;
      for (int i = 0; i < 3; ++i)
        if (o[i] && o[i] == o[(i + 1) % 3]) j = i;
      if (j >= 0) {
        // A fin: its remaining neighbour and the third outer triangle meet.
        CSurfaceTriangle* f = o[j];
        const int j2 = (j + 2) % 3;
        CSurfaceVertex* a = entry[j].ring;
        CSurfaceVertex* b = entry[j2].ring;
        CSurfaceTriangle* neighbour = nullptr;
        for (int e = 0; e < 3; ++e)
          if (DecCorner(f, e) == a && DecCorner(f, (e + 1) % 3) == b) neighbour = DecAcross(f, e);
        CSurfaceTriangle* scratchSlot = nullptr;
        CSurfaceTriangle** back = DetachNeighbourSlot(neighbour, b, a, f, &scratchSlot);
        deleted[deletedCount++] = f;
        *back = o[j2];
        *entry[j2].back = neighbour;
        CSurfaceTriangle* link = neighbour ? neighbour : o[j2];
        entry[j].ring->link = link;
        entry[j2].ring->link = link;
        entry[(j + 1) % 3].ring->link = nullptr;
      } else {
        CSurfaceTriangle* nt = fan[reused++];
        nt->p0 = entry[0].ring, nt->p1 = entry[1].ring, nt->p2 = entry[2].ring;
        nt->e01 = o[0], nt->e12 = o[1], nt->e20 = o[2];
        for (int i = 0; i < 3; ++i) *entry[i].back = nt;
        nt->p0->link = nt->p1->link = nt->p2->link = nt;
      }
    }
  }

  v->link = nullptr;
  m_mesh.FreeVertex(v);
  // Freed only now, because the code above still reads the deleted outer triangles.
  for (int i = reused; i < n; ++i) m_mesh.FreeTriangle(fan[i]);
  for (int i = 0; i < deletedCount; ++i) m_mesh.FreeTriangle(deleted[i]);

  for (int i = 0; i < ringCount; ++i) {
    CSurfaceVertex* r = m_mesh.VertexAt(formerRing[i]);
    UnqueueVertex(r);
    if (r->link) {
      // Status -1 is kept, so a vertex still waiting for its own evaluation is not queued early
      // through a neighbour.
      if (r->index != -1) {
        const HRESULT hr = EvaluateVertex(r);
        if (hr < 0) return hr;
      }
    } else if (r->index >= 0) {
      m_mesh.FreeVertex(r);
    }
  }
  return S_OK;
}

// Splits a pinched vertex v and the ring vertex w it meets twice into two copies each, so that the
// surface separates along the doubled edge. Evaluating the copies may find another pinch and come
// back here; each part has a shorter fan than before.
HRESULT CSurfaceDecimator::RepairPinch(CSurfaceVertex* v) {
  if (!v || v->index == -1 || !v->link) return S_OK;
  // The fan with the corner that follows v in each triangle.
  constexpr int kLongest = 64;
  CSurfaceTriangle* fan[kLongest];
  CSurfaceVertex* ring[kLongest];
  int n = 0;
  CSurfaceTriangle* const start = v->link;
  CSurfaceTriangle* t = start;
  do {
    const int c = DecCornerOf(t, v);
    if (c < 0 || n >= kLongest) return RecordError(E_UNEXPECTED);
    fan[n] = t;
    ring[n++] = DecCorner(t, (c + 1) % 3);
    t = DecAcross(t, (c + 2) % 3);
  } while (t && t != start);
  int i = -1, k = -1;
  for (int a = 0; a < n && i < 0; ++a)
    for (int b = a + 2; b < n; ++b)
      if (ring[a] == ring[b]) {
        i = a, k = b;
        break;
      }
  if (i < 0) return RecordError(E_UNEXPECTED);
  // The other end is not to be touched yet. During the slices v keeps -3, and the sweep in Finish
  // tries it again.
  if (ring[i]->index == -1) return S_OK;

  // Two copies, taken one at a time and held by index: the pool may move.
  size_t vi = m_mesh.VertexIndex(v), wi = m_mesh.VertexIndex(ring[i]);
  CSurfaceVertex* vc = nullptr;
  CSurfaceVertex* wc = nullptr;
  HRESULT hr = m_mesh.AllocateVertices(&vc, 1);
  if (hr < 0) return hr;
  const size_t vci = m_mesh.VertexIndex(vc);
  hr = m_mesh.AllocateVertices(&wc, 1);
  if (hr < 0) return hr;
  const size_t wci = m_mesh.VertexIndex(wc);
  vc = m_mesh.VertexAt(vci);
  v = m_mesh.VertexAt(vi);
  CSurfaceVertex* w = m_mesh.VertexAt(wi);
  *vc = *v;
  *wc = *w;
  const LONG wStatus = w->index;

  auto edgeTo = [&](CSurfaceTriangle* tri, CSurfaceVertex* from, bool following) -> CSurfaceTriangle*& {
    // The slot across the edge from `from` to its following (or preceding) corner.
    const int c = DecCornerOf(tri, from);
    return DecAcross(tri, following ? c : (c + 2) % 3);
  };
  // With n = 7, i = 1 and k = 4, triangles 1 to 3 stay with v, while 4, 5, 6 and 0 go to the copy.
  const int before = (i + n - 1) % n;  // the triangle at i - 1
  // Close i .. k-1 and k .. i-1 on themselves across their edges through v.
  edgeTo(fan[k - 1], v, false) = fan[i];
  edgeTo(fan[i], v, true) = fan[k - 1];
  edgeTo(fan[before], v, false) = fan[k];
  edgeTo(fan[k], v, true) = fan[before];
  v->link = fan[k - 1];
  w->link = fan[k - 1];
  vc->link = fan[k];
  wc->link = fan[k];
  // Has to follow the relinking, which finds its slots by looking for v in these triangles.
  for (int j = k; j != i; j = (j + 1) % n) DecSetCorner(fan[j], DecCornerOf(fan[j], v), vc);
  // Round w from the triangle at k until the one at i - 1.
  bool reached = false;
  t = fan[k];
  // The step limit ends the walk on links that never come back to the start.
  for (int steps = 0; t && steps < (1 << 16); ++steps) {
    const int c = DecCornerOf(t, w);
    if (c < 0) break;
    DecSetCorner(t, c, wc);
    if (t == fan[before]) {
      reached = true;
      break;
    }
    t = DecAcross(t, c);
  }
  if (!reached) {
    // The walk met an open edge, so the rest of this side is relabelled from its other end, in the
    // opposite direction.
    t = fan[before];
    for (int steps = 0; t && steps < (1 << 16); ++steps) {
      const int c = DecCornerOf(t, w);
      if (c < 0) break;
      DecSetCorner(t, c, wc);
      t = DecAcross(t, (c + 2) % 3);
    }
  }
  bool attached = true;
  // The walk also relabelled the triangle w was linked to, so w has no fan left and only its copy
  // goes on.
  if (!w->link || DecCornerOf(w->link, w) < 0) {
    UnqueueVertex(w);
    w->link = nullptr;
    attached = false;
  }
  LONG attachedStatus = 0;
  if (attached) {
    UnqueueVertex(w);
    attachedStatus = w->index;
    w->index = -1;
  }
  // The copies inherited queue positions that are not theirs. At -1 they also stay untouched by a
  // nested repair until their own turn.
  v->index = vc->index = wc->index = -1;
  if ((hr = EvaluateVertex(v)) < 0) return hr;
  if ((hr = EvaluateVertex(m_mesh.VertexAt(vci))) < 0) return hr;
  if (wStatus != -1 && (hr = EvaluateVertex(m_mesh.VertexAt(wci))) < 0) return hr;
  if (attached && attachedStatus != -1 && (hr = EvaluateVertex(m_mesh.VertexAt(wi))) < 0) return hr;
  return S_OK;
}
