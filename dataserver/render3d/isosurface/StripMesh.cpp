/*
 * Turns an edge-linked triangle mesh into strips, fans and loose triangles held in six buffers,
 * and draws these directly or through display lists. BuildFromTriangles gives each triangle an
 * axis code and each vertex an averaged normal, then Emit walks over neighbours and Append writes
 * the result. A triangle's pending value is 1 while it waits, a stamp of 2 or more during a walk,
 * and 0 once written. Even parts are smooth and odd ones flat; parts 0 to 3 also have a length for
 * each primitive. Helpers such as ClearBuffers, Emit and DrawDirect take no lock and rely on their
 * caller's guard.
 */
#include "dataserver/render3d/isosurface/StripMesh.h"

#include <cmath>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// At six 4-byte floats a vertex this is 1,048,560 bytes, the most whole vertices that fit in 1
// MiB.
constexpr size_t kStripVertexStep = 43690;   // vertices added per step beyond 1 MiB
constexpr size_t kStripLengthStep = 0x40000;  // lengths added per step beyond 1 MiB
constexpr DWORD kStripFaceBits = 0xFF0;
// Bounds the walk round a vertex, so that neighbour links which never lead back to the start
// cannot loop forever.
constexpr int kStripLongestWalk = 1 << 16;

CSurfaceVertex* StripCorner(const CSurfaceTriangle* t, int c) { return c == 0 ? t->p0 : c == 1 ? t->p1 : t->p2; }
// Edge e runs from corner e to corner (e + 1) % 3, and the result is the triangle on its other
// side, null at a border. The index arithmetic in the walks and in Append depends on this
// numbering.
CSurfaceTriangle* StripAcross(const CSurfaceTriangle* t, int e) { return e == 0 ? t->e01 : e == 1 ? t->e12 : t->e20; }
int StripCornerOf(const CSurfaceTriangle* t, const CSurfaceVertex* v) {
  return t->p0 == v ? 0 : t->p1 == v ? 1 : t->p2 == v ? 2 : -1;
}

// True for exactly one face. A vertex on an edge of the volume carries two bits, such as 0x10 |
// 0x40 = 0x50, and fails the test.
bool StripIsFaceCode(DWORD bits) {
  return bits == 0x10 || bits == 0x20 || bits == 0x40 || bits == 0x80 || bits == 0x100 || bits == 0x200;
}

// Returns 0 for a smooth triangle, otherwise the one face bit whose axis normal it is drawn with.
// The value becomes the triangle's group, which keeps walks from mixing faces or mixing flat with
// smooth.
DWORD StripAxisCode(const CSurfaceTriangle* t) {
  const CSurfaceVertex* p[3] = {t->p0, t->p1, t->p2};
  for (const CSurfaceVertex* v : p)
    if (!(v->flags & kStripFaceBits)) return 0;
  // The first vertex lying on a single face decides. The face normal is needed only when all three
  // lie on edges or corners of the volume.
  for (const CSurfaceVertex* v : p)
    if (StripIsFaceCode(v->flags & kStripFaceBits)) return v->flags & kStripFaceBits;
  FLOAT n[3];
  ComputeFaceNormal(n, *t);
  const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  // The largest component wins and its sign picks the side: (0.6, -0.8, 0) gives 0x40. A tie falls
  // through to 0, so the triangle is then treated as smooth.
  if (ax > ay && ax > az) return n[0] >= 0 ? 0x20 : 0x10;
  if (ay > ax && ay > az) return n[1] >= 0 ? 0x80 : 0x40;
  if (az > ax && az > ay) return n[2] >= 0 ? 0x200 : 0x100;
  return 0;
}

void StripFaceNormal(DWORD code, FLOAT n[3]) {
  n[0] = code == 0x20 ? 1.0f : code == 0x10 ? -1.0f : 0.0f;
  n[1] = code == 0x80 ? 1.0f : code == 0x40 ? -1.0f : 0.0f;
  n[2] = code == 0x200 ? 1.0f : code == 0x100 ? -1.0f : 0.0f;
}

// Triangles with all corners on the volume's faces are left out of the vertex averages, so the
// caps do not bend the normals of the surface that meets them.
bool StripHasSmoothCorner(const CSurfaceTriangle* t) {
  return !(t->p0->flags & kStripFaceBits) || !(t->p1->flags & kStripFaceBits) || !(t->p2->flags & kStripFaceBits);
}

// Replaces the vertex's normal by the mean of the face normals around it, starting from the
// triangle in link. The mean is not scaled back to unit length: (1, 0, 0) and (0, 1, 0) give (0.5,
// 0.5, 0). With no link or no smooth triangle around it, the normal stays zero.
void StripAverageNormal(CSurfaceVertex* v) {
  v->nx = v->ny = v->nz = 0;
  CSurfaceTriangle* const start = v->link;
  if (!start) return;
  float sum[3] = {0, 0, 0};
  int added = 0;
  auto add = [&](const CSurfaceTriangle* t) {
    if (!StripHasSmoothCorner(t)) return;
    FLOAT n[3];
    ComputeFaceNormal(n, *t);
    sum[0] += n[0], sum[1] += n[1], sum[2] += n[2];
    ++added;
  };
  // Round the vertex across the edge to its preceding corner; an open fan
  // is finished the other way round from the start.
  CSurfaceTriangle* t = start;
  bool closed = false;
  for (int steps = 0; t && steps < kStripLongestWalk; ++steps) {
    const int c = StripCornerOf(t, v);
    if (c < 0) break;
    add(t);
    // The edge before corner c also ends at the vertex, so crossing it stays in the fan. For c = 0
    // that is edge 2, from p2 to p0.
    t = StripAcross(t, (c + 2) % 3);
    if (t == start) {
      closed = true;
      break;
    }
  }
  // The first round stopped at a border, so the rest of the fan is reached across the edge that
  // leaves the vertex. The start triangle was already added and is not added again.
  if (!closed) {
    const int c = StripCornerOf(start, v);
    t = c < 0 ? nullptr : StripAcross(start, c);
    for (int steps = 0; t && t != start && steps < kStripLongestWalk; ++steps) {
      const int k = StripCornerOf(t, v);
      if (k < 0) break;
      add(t);
      t = StripAcross(t, k);
    }
  }
  if (added > 0) {
    v->nx = sum[0] / static_cast<float>(added);
    v->ny = sum[1] / static_cast<float>(added);
    v->nz = sum[2] / static_cast<float>(added);
  }
}

// The edge of `next` that holds the edge `e` of `t` (reversed).
int StripEdgeBack(const CSurfaceTriangle* t, int e, const CSurfaceTriangle* next) {
  // Neighbours with the same winding run along their shared edge in opposite directions, so an
  // edge a to b here is looked for as b to a in the next triangle.
  const CSurfaceVertex* a = StripCorner(t, e);
  const CSurfaceVertex* b = StripCorner(t, (e + 1) % 3);
  for (int j = 0; j < 3; ++j)
    if (StripCorner(next, j) == b && StripCorner(next, (j + 1) % 3) == a) return j;
  // If the corners do not match, the neighbour link alone identifies the edge. A result of -1 ends
  // the walk.
  for (int j = 0; j < 3; ++j)
    if (StripAcross(next, j) == t) return j;
  return -1;
}

// The walk from `start` leaving by `edge`: strips alternate rules A (leave
// by the edge below the entry edge) and B (above), fans use A. Fills the
// triangles and their entry edges; returns the count (at most `maximum`).
// `stamp` marks the triangles of this walk so that none comes twice.
int StripWalk(CSurfaceTriangle* start, int edge, bool fan, int maximum, DWORD stamp, CSurfaceTriangle** walk, int* entered) {
  // The start has no entry edge, so its slot holds -1 until Emit stores the exit edge there.
  walk[0] = start;
  entered[0] = -1;
  int n = 1;
  CSurfaceTriangle* t = start;
  int leave = edge;
  bool ruleA = true;
  while (n < maximum) {
    CSurfaceTriangle* next = StripAcross(t, leave);
    // The start is never stamped and needs its own test. The others stop the walk at a border, at
    // a triangle already written or already in this walk, and at a change of group.
    if (!next || next == start || next->pending == 0 || next->pending == stamp || next->group != start->group) break;
    const int in = StripEdgeBack(t, leave, next);
    if (in < 0) break;
    // The stamp lasts only for this walk. Triangles go back to 1 at the end, so trial walks use
    // nothing up and only Append retires a triangle.
    next->pending = stamp;
    walk[n] = next;
    entered[n] = in;
    ++n;
    t = next;
    // After entry by edge 0, rule A leaves by edge 2 and rule B by edge 1. Alternating them
    // zigzags along a strip, while rule A alone keeps turning about one corner, the hub of the
    // fan.
    leave = fan || ruleA ? (in + 2) % 3 : (in + 1) % 3;
    if (!fan) ruleA = !ruleA;
  }
  // Walked triangles stay pending.
  for (int i = 1; i < n; ++i) walk[i]->pending = 1;
  return n;
}

}  // namespace

// Takes the cross product of (p0 - p1) and (p0 - p2). For corners (0,0,0), (1,0,0) and (0,1,0) it
// gives (0,0,1), so the normal points to the side from which the corners run counter-clockwise.
void ComputeFaceNormal(FLOAT normal[3], const CSurfaceTriangle& triangle) {
  const CSurfaceVertex* a = triangle.p0;
  const CSurfaceVertex* b = triangle.p1;
  const CSurfaceVertex* c = triangle.p2;
  const float ux = a->x - b->x, uy = a->y - b->y, uz = a->z - b->z;
  const float vx = a->x - c->x, vy = a->y - c->y, vz = a->z - c->z;
  normal[0] = uy * vz - uz * vy;
  normal[1] = uz * vx - ux * vz;
  normal[2] = ux * vy - uy * vx;
  // The squares are summed in double, as those of very small or very large components could
  // underflow or overflow in float.
  const double length = std::sqrt(static_cast<double>(normal[0]) * normal[0] +
                                  static_cast<double>(normal[1]) * normal[1] +
                                  static_cast<double>(normal[2]) * normal[2]);
  // A degenerate triangle keeps its tiny or zero product unscaled, which avoids a division by
  // zero.
  if (length > 1e-20)
    for (int i = 0; i < 3; ++i) normal[i] = static_cast<FLOAT>(normal[i] / length);
}

// Append computes these numbers as 2 for a fan plus 1 for flat, and the drawing code takes parts
// below 2 as strips and 2 and 3 as fans, so the order must stay. Loose triangles have no length
// buffer, and callers must test for null.
CStripMesh::Part CStripMesh::PartAt(int part) {
  switch (part) {
    case 0: return {&m_smoothStripLengths, &m_smoothStripVertices};
    case 1: return {&m_flatStripLengths, &m_flatStripVertices};
    case 2: return {&m_smoothFanLengths, &m_smoothFanVertices};
    case 3: return {&m_flatFanLengths, &m_flatFanVertices};
    case 4: return {nullptr, &m_smoothTriangles};
    case 5: return {nullptr, &m_flatTriangles};
    default: return {nullptr, nullptr};
  }
}
// Borrows the non-const lookup but hands out a const pointer, so the table of parts exists only
// once.
const CPagedArray* CStripMesh::VerticesOf(int part) const { return const_cast<CStripMesh*>(this)->PartAt(part).vertices; }
const CPagedArray* CStripMesh::LengthsOf(int part) const { return const_cast<CStripMesh*>(this)->PartAt(part).lengths; }

void CStripMesh::ClearBuffers() {
  for (int p = 0; p < kPartCount; ++p) {
    Part part = PartAt(p);
    if (part.lengths) part.lengths->Release();
    part.vertices->Release();
  }
  m_triangleTotal = m_vertexTotal = 0;
}

void CStripMesh::Clear() {
  CExclusiveGuard hold(m_lockRef);
  ClearBuffers();
}

// Returns 1 on success and 0 on failure. A null source counts as success and leaves this mesh
// empty.
int CStripMesh::CopyFrom(const CStripMesh* other) {
  CExclusiveGuard hold(m_lockRef);
  ClearBuffers();
  if (!other || other == this) return 1;
  for (int p = 0; p < kPartCount; ++p) {
    Part mine = PartAt(p);
    const CPagedArray* lengths = other->LengthsOf(p);
    if ((lengths && !mine.lengths->CopyFrom(*lengths, sizeof(LONG))) ||
        !mine.vertices->CopyFrom(*other->VerticesOf(p), sizeof(StripVertex))) {
      // Drops the parts copied so far, so that a failure leaves an empty mesh and not half of one.
      ClearBuffers();
      return 0;
    }
  }
  m_triangleTotal = other->m_triangleTotal;
  m_vertexTotal = other->m_vertexTotal;
  return 1;
}

void CStripMesh::MoveFrom(CStripMesh* other) {
  CExclusiveGuard hold(m_lockRef);
  ClearBuffers();
  if (!other || other == this) return;
  for (int p = 0; p < kPartCount; ++p) {
    Part mine = PartAt(p), theirs = other->PartAt(p);
    if (mine.lengths) mine.lengths->MoveFrom(*theirs.lengths);
    mine.vertices->MoveFrom(*theirs.vertices);
  }
  m_triangleTotal = other->m_triangleTotal;
  m_vertexTotal = other->m_vertexTotal;
  other->m_triangleTotal = other->m_vertexTotal = 0;
}

// Counts the vertices of all six parts, loose triangles included, but not the bytes of the length
// buffers.
size_t CStripMesh::GetVertexBytes() const {
  CSharedReadGuard hold(m_lockRef);
  size_t vertices = 0;
  for (int p = 0; p < kPartCount; ++p) vertices += VerticesOf(p)->m_count;
  return vertices * sizeof(StripVertex);
}

// The order matters: walks compare groups, so every triangle needs its code first, and Append
// copies vertex normals, so these must be averaged before the first Emit. A failed Emit leaves
// what was written so far in the buffers.
HRESULT CStripMesh::BuildFromTriangles(CMeshStore* mesh) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  ClearBuffers();
  if (!mesh) return RecordError(E_INVALIDARG);
  for (CSurfaceTriangle* t = mesh->NextTriangle(nullptr); t; t = mesh->NextTriangle(t)) {
    t->group = StripAxisCode(t);
    t->pending = 1;
  }
  for (CSurfaceVertex* v = mesh->NextVertex(nullptr); v; v = mesh->NextVertex(v)) StripAverageNormal(v);
  m_triangleTotal = m_vertexTotal = 0;
  HRESULT hr;
  // Long strips come first, then fans from what they leave, and the last pass takes every
  // remaining triangle, down to single ones. Four triangles need 6 vertices as a strip against 12
  // loose, and three need 5 as a fan against 9.
  if ((hr = Emit(mesh, false, 4, kLongestPrimitive)) < 0) return hr;
  if ((hr = Emit(mesh, true, 3, kLongestPrimitive)) < 0) return hr;
  return Emit(mesh, false, 1, kLongestPrimitive);
}

HRESULT CStripMesh::Emit(CMeshStore* mesh, bool fans, int minimum, int maximum) {
  CSurfaceTriangle* walk[kLongestPrimitive];
  int entered[kLongestPrimitive];
  DWORD stamp = 2;
  for (CSurfaceTriangle* t = mesh->NextTriangle(nullptr); t; t = mesh->NextTriangle(t)) {
    if (t->pending == 0) continue;
    int bestEdge = 0, best = 0;
    for (int e = 0; e < 3; ++e) {
      // Each walk needs a fresh stamp. When the counter wraps it skips 0 and 1, which mean written
      // and waiting.
      if (++stamp < 2) stamp = 2;
      const int length = StripWalk(t, e, fans, maximum, stamp, walk, entered);
      // On equal lengths the lower edge wins. The arrays hold only the latest trial, so the best
      // walk is repeated below before it is written.
      if (length > best) best = length, bestEdge = e;
    }
    // Too short for this pass, so the triangle stays pending for a later one.
    if (best < minimum) continue;
    if (++stamp < 2) stamp = 2;
    const int n = StripWalk(t, bestEdge, fans, maximum, stamp, walk, entered);
    entered[0] = bestEdge;  // the first triangle's exit edge
    const HRESULT hr = Append(walk, entered, n, fans);
    if (hr < 0) return hr;
  }
  return S_OK;
}

// Writes n linked triangles as one primitive of n + 2 vertices, or a single one as three loose
// vertices. The whole walk shares the first triangle's group, so one test picks the part and one
// face normal serves every flat vertex.
HRESULT CStripMesh::Append(CSurfaceTriangle* const* walk, const int* enteredBy, int n, bool fan) {
  const CSurfaceTriangle* first = walk[0];
  const bool flat = first->group != 0;
  FLOAT faceNormal[3];
  StripFaceNormal(first->group, faceNormal);
  auto vertexOf = [&](const CSurfaceVertex* v) {
    return flat ? StripVertex{v->x, v->y, v->z, faceNormal[0], faceNormal[1], faceNormal[2]}
                : StripVertex{v->x, v->y, v->z, v->nx, v->ny, v->nz};
  };
  if (n == 1) {
    CPagedArray& part = flat ? m_flatTriangles : m_smoothTriangles;
    auto* out = static_cast<StripVertex*>(part.Append(3, sizeof(StripVertex), kStripVertexStep));
    if (!out) return RecordOutOfMemory();
    out[0] = vertexOf(first->p0), out[1] = vertexOf(first->p1), out[2] = vertexOf(first->p2);
    walk[0]->pending = 0;
    m_triangleTotal += 1;
    m_vertexTotal += 3;
    return S_OK;
  }
  Part part = PartAt((fan ? 2 : 0) + (flat ? 1 : 0));
  auto* length = static_cast<LONG*>(part.lengths->Append(1, sizeof(LONG), kStripLengthStep));
  if (!length) return RecordOutOfMemory();
  auto* out = static_cast<StripVertex*>(part.vertices->Append(static_cast<size_t>(n) + 2, sizeof(StripVertex), kStripVertexStep));
  if (!out) {
    // Takes back the length just added, so that lengths and vertices stay in step.
    --part.lengths->m_count;
    return RecordOutOfMemory();
  }
  *length = n + 2;
  // The first three vertices must leave the exit edge where the next triangle continues. For e = 0
  // a strip starts p2, p0, p1, ending on edge 0, and a fan starts p1, p2, p0 with p1 as hub. Both
  // are rotations of the corners and keep the winding.
  const int e = enteredBy[0];
  if (fan) {
    out[0] = vertexOf(StripCorner(first, (e + 1) % 3));
    out[1] = vertexOf(StripCorner(first, (e + 2) % 3));
    out[2] = vertexOf(StripCorner(first, e));
  } else {
    out[0] = vertexOf(StripCorner(first, (e + 2) % 3));
    out[1] = vertexOf(StripCorner(first, e));
    out[2] = vertexOf(StripCorner(first, (e + 1) % 3));
  }
  // Two corners of each further triangle are already in place through its entry edge, so only the
  // corner opposite is added. Entry by edge 1 adds corner (1 + 2) % 3 = 0.
  for (int i = 1; i < n; ++i) out[i + 2] = vertexOf(StripCorner(walk[i], (enteredBy[i] + 2) % 3));
  // Cleared only after the vertices are written, so a failed allocation leaves the triangles
  // pending.
  for (int i = 0; i < n; ++i) walk[i]->pending = 0;
  m_triangleTotal += n;
  m_vertexTotal += n + 2;
  return S_OK;
}

HRESULT CStripMesh::DrawDirect(IRenderDevice* device) {
  HRESULT hr = device->BeginScene();
  if (hr < 0) return RecordFailureOf(device, hr);
  for (int p = 0; p < 4 && hr >= 0; ++p) {
    const CPagedArray& lengths = *LengthsOf(p);
    const CPagedArray& vertices = *VerticesOf(p);
    if (lengths.m_count == 0) continue;
    // The device reads the vertices as a plain run of floats, so StripVertex must stay six packed
    // floats in the order x, y, z, nx, ny, nz.
    const auto* v = static_cast<const FLOAT*>(vertices.m_elements);
    const auto* l = static_cast<const LONG*>(lengths.m_elements);
    hr = p < 2 ? device->DrawTriangleStrips(v, static_cast<LONG>(vertices.m_count), l, static_cast<LONG>(lengths.m_count))
               : device->DrawTriangleFans(v, static_cast<LONG>(vertices.m_count), l, static_cast<LONG>(lengths.m_count));
  }
  for (int p = 4; p < 6 && hr >= 0; ++p) {
    const CPagedArray& vertices = *VerticesOf(p);
    if (vertices.m_count >= 3)
      hr = device->DrawTriangles(static_cast<const FLOAT*>(vertices.m_elements), static_cast<LONG>(vertices.m_count));
  }
  if (hr < 0) {
    // The drawing failure is recorded first, then the scene is closed all the same, so each
    // successful BeginScene gets its EndScene.
    RecordFailureOf(device, hr);
    device->EndScene();
    return GetRecordedError();
  }
  hr = device->EndScene();
  return hr < 0 ? RecordFailureOf(device, hr) : S_OK;
}

// Records the buffers as display lists of limited size and appends their ids to lists. On failure
// the ids added earlier stay there, and Upload deletes them.
HRESULT CStripMesh::Compile(IRenderDevice* device, CDynArray<ULONG>* lists, bool* tooLarge) {
  *tooLarge = false;
  auto batch = [&](auto draw) -> HRESULT {
    HRESULT hr = device->BeginDisplayList();
    if (hr < 0) return RecordFailureOf(device, hr);
    hr = draw();
    ULONG id = 0;
    // Ends the list even when drawing failed, so the device is not left recording; the useless
    // list is then deleted.
    const HRESULT end = device->EndDisplayList(&id);
    if (hr < 0) {
      RecordFailureOf(device, hr);
      if (end >= 0 && id) device->DeleteDisplayList(id);
      return GetRecordedError();
    }
    if (end < 0) return RecordFailureOf(device, end);
    if (!lists->Add(id)) {
      // An id that could not be stored would be lost, so its list is deleted here.
      device->DeleteDisplayList(id);
      return RecordOutOfMemory();
    }
    return S_OK;
  };
  for (int p = 0; p < 4; ++p) {
    const CPagedArray& lengths = *LengthsOf(p);
    const auto* v = static_cast<const StripVertex*>(VerticesOf(p)->m_elements);
    const auto* l = static_cast<const LONG*>(lengths.m_elements);
    size_t i = 0, vertex = 0;
    while (i < lengths.m_count) {
      // Whole primitives up to 65536 bytes of vertices.
      size_t j = i, count = 0;
      while (j < lengths.m_count && count + static_cast<size_t>(l[j]) <= static_cast<size_t>(kBatchVertices))
        count += static_cast<size_t>(l[j++]);
      // The next primitive alone exceeds a batch and cannot be split. This counts as success with
      // the flag set, and Upload then draws without lists.
      if (j == i) return *tooLarge = true, S_OK;
      const FLOAT* first = &v[vertex].x;
      const LONG* firstLength = l + i;
      const LONG primitives = static_cast<LONG>(j - i);
      const HRESULT hr = batch([&] {
        return p < 2 ? device->DrawTriangleStrips(first, static_cast<LONG>(count), firstLength, primitives)
                     : device->DrawTriangleFans(first, static_cast<LONG>(count), firstLength, primitives);
      });
      if (hr < 0) return hr;
      vertex += count;
      i = j;
    }
  }
  for (int p = 4; p < 6; ++p) {
    const CPagedArray& vertices = *VerticesOf(p);
    const auto* v = static_cast<const StripVertex*>(vertices.m_elements);
    // Drops vertices short of a full triangle: 8 become 6. Batches keep triangles whole only while
    // kBatchVertices is a multiple of three.
    const size_t whole = vertices.m_count / 3 * 3;
    for (size_t i = 0; i < whole; i += kBatchVertices) {
      const size_t count = whole - i < static_cast<size_t>(kBatchVertices) ? whole - i : kBatchVertices;
      const HRESULT hr = batch([&] { return device->DrawTriangles(&v[i].x, static_cast<LONG>(count)); });
      if (hr < 0) return hr;
    }
  }
  return S_OK;
}

// Draws through display lists where the device supports them and the caller passes an array for
// their ids, else directly. Lists already in the array are replayed without a look at the buffers,
// so after a change to the mesh the caller must delete them and empty the array to see it.
HRESULT CStripMesh::Upload(IRenderDevice* device, CDynArray<ULONG>* lists) {
  CSharedReadGuard hold(m_lockRef);
  if (!device) return RecordError(E_INVALIDARG);
  VARIANT_BOOL supported = VARIANT_FALSE;
  HRESULT hr = device->SupportsDisplayLists(&supported);
  if (hr < 0) return RecordFailureOf(device, hr);
  if (!supported || !lists) return DrawDirect(device);
  auto dropLists = [&] {
    for (int i = 0; i < lists->GetSize(); ++i)
      if (ULONG id = lists->GetAt(i)) device->DeleteDisplayList(id);
    lists->Free();
  };
  if (lists->GetSize() == 0) {
    bool tooLarge = false;
    hr = Compile(device, lists, &tooLarge);
    if (hr < 0 || tooLarge) {
      // Partial lists must go in both cases, or the next call would take them for the complete
      // mesh.
      dropLists();
      return hr < 0 ? hr : DrawDirect(device);
    }
  }
  if ((hr = device->BeginScene()) < 0) {
    RecordFailureOf(device, hr);
    // Dropping the lists after a failed replay makes the next call compile them afresh.
    dropLists();
    return GetRecordedError();
  }
  for (int i = 0; i < lists->GetSize() && hr >= 0; ++i)
    if (ULONG id = lists->GetAt(i)) hr = device->CallDisplayList(id);
  if (hr < 0) {
    RecordFailureOf(device, hr);
    device->EndScene();
    dropLists();
    return GetRecordedError();
  }
  hr = device->EndScene();
  if (hr < 0) {
    RecordFailureOf(device, hr);
    dropLists();
    return GetRecordedError();
  }
  return S_OK;
}

HRESULT CStripMesh::GetPartCount(LONG* count) const {
  if (!count) return RecordError(E_INVALIDARG);
  *count = kPartCount;
  return S_OK;
}

HRESULT CStripMesh::GetPartInfo(int part, LONG* primitives, LONG* vertices) const {
  CSharedReadGuard hold(m_lockRef);
  if (!vertices || part < 0 || part >= kPartCount) return RecordError(E_INVALIDARG);
  const CPagedArray* lengths = LengthsOf(part);
  // A loose part has no lengths and reports itself as one primitive, which GetPrimitiveLengths
  // matches.
  if (primitives) *primitives = lengths ? static_cast<LONG>(lengths->m_count) : 1;
  *vertices = static_cast<LONG>(VerticesOf(part)->m_count);
  return S_OK;
}

HRESULT CStripMesh::GetVertices(StripVertex* destination, int part, LONG first, LONG count) const {
  CSharedReadGuard hold(m_lockRef);
  if (!destination || first < 0 || count < 0 || part < 0 || part >= kPartCount) return RecordError(E_INVALIDARG);
  const CPagedArray* vertices = VerticesOf(part);
  // The sum is formed in size_t, so it cannot overflow LONG. A count of 0 is accepted up to the
  // end of the part.
  if (static_cast<size_t>(first) + static_cast<size_t>(count) > vertices->m_count) return RecordError(E_INVALIDARG);
  if (count) std::memcpy(destination, static_cast<const StripVertex*>(vertices->m_elements) + first,
                         sizeof(StripVertex) * static_cast<size_t>(count));
  return S_OK;
}

HRESULT CStripMesh::GetPrimitiveLengths(LONG* destination, int part, LONG first, LONG count) const {
  CSharedReadGuard hold(m_lockRef);
  if (!destination || first < 0 || count < 0 || part < 0 || part >= kPartCount) return RecordError(E_INVALIDARG);
  const CPagedArray* lengths = LengthsOf(part);
  if (!lengths) {
    // Only index 0 exists in a loose part, and its length is the part's whole vertex count.
    if (first + count > 1) return RecordError(E_INVALIDARG);
    if (count) *destination = static_cast<LONG>(VerticesOf(part)->m_count);
    return S_OK;
  }
  if (static_cast<size_t>(first) + static_cast<size_t>(count) > lengths->m_count) return RecordError(E_INVALIDARG);
  if (count) std::memcpy(destination, static_cast<const LONG*>(lengths->m_elements) + first,
                         sizeof(LONG) * static_cast<size_t>(count));
  return S_OK;
}

HRESULT CStripMesh::SetVertices(const StripVertex* source, int part, LONG first, LONG count) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  if (!source || first < 0 || count < 0 || part < 0 || part >= kPartCount) return RecordError(E_INVALIDARG);
  CPagedArray* vertices = PartAt(part).vertices;
  const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
  // Grows the part only by what is missing; a range inside it is overwritten in place.
  if (end > vertices->m_count && !vertices->Append(end - vertices->m_count, sizeof(StripVertex), kStripVertexStep))
    return RecordError(E_OUTOFMEMORY);
  if (count) std::memcpy(static_cast<StripVertex*>(vertices->m_elements) + first, source,
                         sizeof(StripVertex) * static_cast<size_t>(count));
  if (part < 4) {
    // A strip or fan has two triangles fewer than vertices. All vertices are added here and
    // SetPrimitiveLengths takes off two per primitive, so 10 vertices in 2 strips give 10 - 4 = 6.
    // The total holds only after both calls, with each range written once.
    m_triangleTotal += count;
    m_vertexTotal += count;
  } else {
    m_triangleTotal += count / 3;
    m_vertexTotal += count;
  }
  return S_OK;
}

HRESULT CStripMesh::SetPrimitiveLengths(const LONG* source, int part, LONG first, LONG count) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  if (!source || first < 0 || count < 0 || part < 0 || part >= kPartCount) return RecordError(E_INVALIDARG);
  CPagedArray* lengths = PartAt(part).lengths;
  // A loose part accepts the one length that GetPrimitiveLengths reports but stores nothing, as
  // its length follows from the vertex count.
  if (!lengths) return first + count <= 1 ? S_OK : RecordError(E_INVALIDARG);
  const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
  if (end > lengths->m_count && !lengths->Append(end - lengths->m_count, sizeof(LONG), kStripLengthStep))
    return RecordError(E_OUTOFMEMORY);
  if (count) std::memcpy(static_cast<LONG*>(lengths->m_elements) + first, source, sizeof(LONG) * static_cast<size_t>(count));
  m_triangleTotal -= 2 * count;
  return S_OK;
}
