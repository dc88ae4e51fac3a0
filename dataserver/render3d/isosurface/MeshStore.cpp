/*
 * Keeps vertex and triangle records in two growable pools and hands them out as pointers through
 * rings of slot arrays. A request reserves slots, which takes records from the free list first and
 * then from the pool's end; the caller fills some of them and commits the new cursor, and
 * advancing the ring replaces the committed entries of the next array with fresh records. Both
 * kinds share the same private routines, told apart by a flag or a record size. Growth can change
 * a pool's base address, so each allocation compares the base before and after and shifts the
 * known pointers by the difference in bytes. Pointers kept anywhere else become invalid at that
 * moment.
 */
#include "dataserver/render3d/isosurface/MeshStore.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// The steps are counted in elements, as EnsureCapacity takes them: for flags of one byte this is
// one MiB, and for DWORD indices 0x40000 elements are also one MiB.
constexpr size_t kOneMiB = 0x100000;
constexpr size_t kTriangleStep = 0x8000;  // one MiB of triangle records, as the growth rule counts them
constexpr size_t kVertexStep = 29127;
constexpr size_t kIndexStep = 0x40000;

template <class T>
bool Grow(T**& items, int& capacity, int count) {
  if (count < capacity) return true;
  const int grown = capacity == 0 ? 8 : capacity * 2;
  void* block = std::realloc(items, sizeof(T*) * static_cast<size_t>(grown));
  if (!block) return false;
  items = static_cast<T**>(block);
  capacity = grown;
  return true;
}

template <class P>
void Shift(P*& pointer, ptrdiff_t d) {
  // The distance is in bytes, hence the detour through BYTE*. Null means no reference and has to
  // stay null.
  if (pointer) pointer = reinterpret_cast<P*>(reinterpret_cast<BYTE*>(pointer) + d);
}

bool InRange(void** slot, void** skip, size_t n) { return skip && slot >= skip && slot < skip + n; }

}  // namespace

// The move counter is left alone, so it keeps counting across a Clear.
void CMeshStore::ClearPool(Pool& pool) {
  pool.records.Release();
  pool.flags.Release();
  pool.freeList.Release();
  pool.inUse = 0;
}

void CMeshStore::Clear() {
  // The rings go first: giving back their waiting records needs the pool's base and flags, which
  // ClearPool releases.
  ReleaseRing(m_triangleRing, m_triangles, sizeof(CSurfaceTriangle));
  ReleaseRing(m_vertexRing, m_vertices, sizeof(CSurfaceVertex));
  ClearPool(m_triangles);
  ClearPool(m_vertices);
  // Only the table of registrations is freed; the lists themselves belong to those who registered
  // them.
  std::free(m_lists);
  m_lists = nullptr;
  m_listCount = m_listCapacity = 0;
  std::free(m_heaps);
  m_heaps = nullptr;
  m_heapCount = m_heapCapacity = 0;
}

// With 1500 triangles in use and one slot array of 1200 entries whose cursor is at 300, 900 are
// waiting and 600 belong to the mesh.
size_t CMeshStore::GetLiveTriangleCount() const {
  size_t waiting = 0;
  for (int i = 0; i < m_triangleRing.length; ++i)
    waiting += m_triangleRing.arrays[i].m_count - m_triangleRing.arrays[i].m_cursor;
  return m_triangles.inUse - waiting;
}

size_t CMeshStore::GetCommittedBytes() const {
  size_t bytes = 0;
  for (const Pool* pool : {&m_triangles, &m_vertices})
    bytes += pool->records.GetCommittedBytes() + pool->flags.GetCommittedBytes() + pool->freeList.GetCommittedBytes();
  for (const Ring* ring : {&m_triangleRing, &m_vertexRing})
    for (int i = 0; i < ring->length; ++i) bytes += ring->arrays[i].GetCommittedBytes();
  return bytes;
}

HRESULT CMeshStore::ReservePool(Pool& pool, size_t n, size_t recordSize) {
  if (pool.records.m_count != 0) return RecordError(E_UNEXPECTED);
  // Keeps n * recordSize from overflowing, with a factor of two to spare.
  if (n > static_cast<size_t>(-1) / recordSize / 2) return RecordOutOfMemory();
  // The free list gets n bytes rounded down to whole DWORDs, room for a quarter of the records: n
  // = 1002 gives 1000 bytes, or 250 indices.
  if (!pool.records.Reserve(n * recordSize) || !pool.flags.Reserve(n) || !pool.freeList.Reserve(n / 4 * 4)) {
    const HRESULT code = GetRecordedError();
    return code < 0 ? code : RecordOutOfMemory();
  }
  return S_OK;
}

HRESULT CMeshStore::ReserveTriangles(size_t n) { return ReservePool(m_triangles, n, sizeof(CSurfaceTriangle)); }
HRESULT CMeshStore::ReserveVertices(size_t n) { return ReservePool(m_vertices, n, sizeof(CSurfaceVertex)); }

HRESULT CMeshStore::SetRing(Ring& ring, Pool& pool, int n, size_t recordSize) {
  // The old ring is released before n is checked, so a call with n = 0 returns E_INVALIDARG and
  // leaves no ring.
  ReleaseRing(ring, pool, recordSize);
  if (n <= 0) return RecordError(E_INVALIDARG);
  if (!ring.rows.Allocate(n)) return ring.rows.Allocate(0), RecordOutOfMemory();
  ring.arrays = ring.rows.GetData();
  ring.length = n;
  ring.current = 0;
  return S_OK;
}

HRESULT CMeshStore::SetTriangleRing(int n) { return SetRing(m_triangleRing, m_triangles, n, sizeof(CSurfaceTriangle)); }
HRESULT CMeshStore::SetVertexRing(int n) { return SetRing(m_vertexRing, m_vertices, n, sizeof(CSurfaceVertex)); }

// Duplicates are not detected. A list registered twice would have its pointers shifted twice by
// one move, so each list may be added only once.
HRESULT CMeshStore::AddVertexList(CRingRowArray* list) {
  if (!list) return RecordError(E_INVALIDARG);
  if (!Grow(m_lists, m_listCapacity, m_listCount)) return RecordOutOfMemory();
  m_lists[m_listCount++] = list;
  return S_OK;
}

void CMeshStore::RemoveVertexList(CRingRowArray* list) {
  for (int i = 0; i < m_listCount; ++i)
    if (m_lists[i] == list) {
      // Closes the gap so that the entries stay dense and in order; only the first match is
      // removed.
      std::memmove(m_lists + i, m_lists + i + 1, sizeof(CRingRowArray*) * static_cast<size_t>(m_listCount - i - 1));
      --m_listCount;
      return;
    }
}

HRESULT CMeshStore::AddVertexHeap(CIndexedHeap* heap) {
  if (!heap) return RecordError(E_INVALIDARG);
  if (!Grow(m_heaps, m_heapCapacity, m_heapCount)) return RecordOutOfMemory();
  m_heaps[m_heapCount++] = heap;
  return S_OK;
}

// For n = 5 with 2 free records and a pool of 100, the 2 are reused, records 100 to 102 are
// appended and the pool's count becomes 103. Capacity is secured before any flag, slot or count
// changes, so a failure hands out nothing. Record contents are not initialised here.
HRESULT CMeshStore::Allocate(void** slots, size_t n, bool vertices) {
  if (n == 0) return S_OK;
  Pool& pool = vertices ? m_vertices : m_triangles;
  const size_t size = vertices ? sizeof(CSurfaceVertex) : sizeof(CSurfaceTriangle);
  BYTE* const oldBase = static_cast<BYTE*>(pool.records.GetBase());
  const size_t freeCount = pool.freeList.m_count;
  const size_t recycled = n < freeCount ? n : freeCount;
  const size_t fresh = n - recycled;
  const size_t total = pool.records.m_count;
  if (fresh) {
    // Catches a sum that wraps round.
    if (total + fresh < total) return RecordOutOfMemory();
    if (!pool.flags.EnsureCapacity(total + fresh, 1, kOneMiB) ||
        !pool.records.EnsureCapacity(total + fresh, size, vertices ? kVertexStep : kTriangleStep))
      return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  }
  BYTE* const base = static_cast<BYTE*>(pool.records.GetBase());
  BYTE* const flags = static_cast<BYTE*>(pool.flags.GetBase());
  const DWORD* freeList = static_cast<const DWORD*>(pool.freeList.GetBase());
  size_t k = 0;
  for (; k < recycled; ++k) {
    // Taken from the end, so the record freed last is reused first.
    const DWORD index = freeList[freeCount - 1 - k];
    flags[index] = 1;
    slots[k] = base + static_cast<size_t>(index) * size;
  }
  pool.freeList.m_count = freeCount - recycled;
  for (size_t i = 0; i < fresh; ++i, ++k) {
    flags[total + i] = 1;
    slots[k] = base + (total + i) * size;
  }
  pool.records.m_count = total + fresh;
  pool.inUse += n;
  // A pool without a base had no pointers into it, so its first allocation is not a move. The
  // slots just filled already use the new base and are passed on to be left out of the correction.
  if (oldBase && base != oldBase) {
    ++pool.moves;
    const ptrdiff_t d = base - oldBase;
    if (vertices)
      CorrectVertexPointers(d, slots, n);
    else
      CorrectTrianglePointers(d, slots, n);
  }
  return S_OK;
}

// Visits each place where the store knows of vertex pointers: triangle corners, registered rows,
// heaps and slot arrays. A new holder of such pointers must be registered or added here. The skip
// range applies to slot arrays only, so the slots being filled must not lie in a registered row.
void CMeshStore::CorrectVertexPointers(ptrdiff_t d, void** skip, size_t n) {
  auto* triangles = static_cast<CSurfaceTriangle*>(m_triangles.records.GetBase());
  for (size_t i = 0; i < m_triangles.records.m_count; ++i) {
    Shift(triangles[i].p0, d);
    Shift(triangles[i].p1, d);
    Shift(triangles[i].p2, d);
  }
  for (int l = 0; l < m_listCount; ++l) {
    CRingRowArray* list = m_lists[l];
    for (int r = 0; r < list->GetRowCount(); ++r) {
      auto** row = static_cast<CSurfaceVertex**>(list->RowAt(r));
      for (int c = 0; c < list->GetColumnCount(); ++c) Shift(row[c], d);
    }
  }
  for (int h = 0; h < m_heapCount; ++h) m_heaps[h]->ShiftRecords(d);
  for (int a = 0; a < m_vertexRing.length; ++a) {
    CPagedArray& array = m_vertexRing.arrays[a];
    auto** entries = static_cast<CSurfaceVertex**>(array.GetBase());
    for (size_t i = 0; i < array.m_count; ++i)
      if (!InRange(reinterpret_cast<void**>(entries + i), skip, n)) Shift(entries[i], d);
  }
}

// Triangles refer to each other, so the moved pool is itself corrected, through its new base.
// There is no registration for triangle pointers held outside the store.
void CMeshStore::CorrectTrianglePointers(ptrdiff_t d, void** skip, size_t n) {
  auto* vertices = static_cast<CSurfaceVertex*>(m_vertices.records.GetBase());
  for (size_t i = 0; i < m_vertices.records.m_count; ++i) Shift(vertices[i].link, d);
  auto* triangles = static_cast<CSurfaceTriangle*>(m_triangles.records.GetBase());
  for (size_t i = 0; i < m_triangles.records.m_count; ++i) {
    Shift(triangles[i].e01, d);
    Shift(triangles[i].e12, d);
    Shift(triangles[i].e20, d);
  }
  for (int a = 0; a < m_triangleRing.length; ++a) {
    CPagedArray& array = m_triangleRing.arrays[a];
    auto** entries = static_cast<CSurfaceTriangle**>(array.GetBase());
    for (size_t i = 0; i < array.m_count; ++i)
      if (!InRange(reinterpret_cast<void**>(entries + i), skip, n)) Shift(entries[i], d);
  }
}

void** CMeshStore::ReserveSlots(Ring& ring, size_t n, bool vertices) {
  if (ring.length == 0) return RecordError(E_UNEXPECTED), nullptr;
  CPagedArray& array = ring.arrays[ring.current];
  const size_t c = array.m_cursor, k = array.m_count;
  if (k < n + c) {
    // The extra 1000 spares most small requests an allocation. With the cursor at 980, 1000
    // entries and n = 50, 30 are lacking, 1030 are added and the array ends at 2030.
    const size_t added = n + c - k + 1000;
    if (!array.EnsureCapacity(k + added, sizeof(void*), kIndexStep)) return nullptr;
    if (Allocate(static_cast<void**>(array.GetBase()) + k, added, vertices) < 0) return nullptr;
    // Raised only after the new slots are filled, so a failed allocation leaves no entry without a
    // record behind it.
    array.m_count = k + added;
  }
  return static_cast<void**>(array.GetBase()) + c;
}

CSurfaceVertex** CMeshStore::ReserveVertexSlots(size_t n) {
  return reinterpret_cast<CSurfaceVertex**>(ReserveSlots(m_vertexRing, n, true));
}
CSurfaceTriangle** CMeshStore::ReserveTriangleSlots(size_t n) {
  return reinterpret_cast<CSurfaceTriangle**>(ReserveSlots(m_triangleRing, n, false));
}

// The end pointer must come from the latest reservation in the current array, one past the last
// slot used. It is not checked, and slots from there on remain the store's.
void CMeshStore::CommitVertexSlots(CSurfaceVertex** end) {
  if (m_vertexRing.length == 0) return;
  CPagedArray& array = m_vertexRing.arrays[m_vertexRing.current];
  array.m_cursor = static_cast<size_t>(end - static_cast<CSurfaceVertex**>(array.GetBase()));
}
void CMeshStore::CommitTriangleSlots(CSurfaceTriangle** end) {
  if (m_triangleRing.length == 0) return;
  CPagedArray& array = m_triangleRing.arrays[m_triangleRing.current];
  array.m_cursor = static_cast<size_t>(end - static_cast<CSurfaceTriangle**>(array.GetBase()));
}

void** CMeshStore::GetSlots(const Ring& ring, int offset, size_t* count) const {
  if (ring.length == 0) {
    if (count) *count = 0;
    return nullptr;
  }
  // The remainder of a negative number is negative or zero in C++: in a ring of 3 at index 0,
  // offset -1 gives -1, which is corrected to 2.
  int index = (ring.current + offset) % ring.length;
  if (index < 0) index += ring.length;
  const CPagedArray& array = ring.arrays[index];
  if (count) *count = array.m_cursor;
  return static_cast<void**>(array.GetBase());
}
CSurfaceVertex** CMeshStore::GetVertexSlots(int offset, size_t* count) {
  return reinterpret_cast<CSurfaceVertex**>(GetSlots(m_vertexRing, offset, count));
}
CSurfaceTriangle** CMeshStore::GetTriangleSlots(int offset, size_t* count) {
  return reinterpret_cast<CSurfaceTriangle**>(GetSlots(m_triangleRing, offset, count));
}

HRESULT CMeshStore::AdvanceRing(Ring& ring, bool vertices) {
  if (ring.length == 0) return RecordError(E_UNEXPECTED);
  ring.current = (ring.current + 1) % ring.length;
  CPagedArray& array = ring.arrays[ring.current];
  // Entries before the cursor were handed to the mesh, so they are overwritten with fresh records
  // and not freed; those beyond it are still waiting and are kept. A cursor at 300 of 1200 costs
  // 300 records and leaves 1200 ready. This is where the skip range matters, as the slots lie
  // within the array's count.
  const HRESULT hr = Allocate(static_cast<void**>(array.GetBase()), array.m_cursor, vertices);
  if (hr < 0) return hr;
  array.m_cursor = 0;
  return S_OK;
}
HRESULT CMeshStore::AdvanceVertexRing() { return AdvanceRing(m_vertexRing, true); }
HRESULT CMeshStore::AdvanceTriangleRing() { return AdvanceRing(m_triangleRing, false); }

void CMeshStore::ReleaseRing(Ring& ring, Pool& pool, size_t recordSize) {
  BYTE* const base = static_cast<BYTE*>(pool.records.GetBase());
  for (int a = 0; a < ring.length; ++a) {
    CPagedArray& array = ring.arrays[a];
    BYTE** entries = static_cast<BYTE**>(array.GetBase());
    // Starts at the cursor, because records before it belong to the mesh and must outlive the
    // ring.
    for (size_t i = array.m_cursor; i < array.m_count; ++i)
      FreeRecord(pool, static_cast<size_t>(entries[i] - base) / recordSize);
  }
  ring.rows.Allocate(0);
  ring.arrays = nullptr;
  ring.length = ring.current = 0;
}
void CMeshStore::ReleaseVertexRing() { ReleaseRing(m_vertexRing, m_vertices, sizeof(CSurfaceVertex)); }
void CMeshStore::ReleaseTriangleRing() { ReleaseRing(m_triangleRing, m_triangles, sizeof(CSurfaceTriangle)); }

void CMeshStore::FreeRecord(Pool& pool, size_t index) {
  BYTE* flags = static_cast<BYTE*>(pool.flags.GetBase());
  // A second release of the same record is ignored. Without the flag test its index would enter
  // the free list twice and two later requests would share one record.
  if (index >= pool.records.m_count || !flags[index]) return;
  flags[index] = 0;
  --pool.inUse;
  // A free list that cannot grow loses the index: the record stays free, unused.
  if (!pool.freeList.EnsureCapacity(pool.freeList.m_count + 1, sizeof(DWORD), kIndexStep)) {
    // The caller is not told of this failure, and a recorded error left behind could be taken by
    // Allocate or ReservePool for the cause of a later one.
    ClearRecordedError();
    return;
  }
  static_cast<DWORD*>(pool.freeList.GetBase())[pool.freeList.m_count++] = static_cast<DWORD>(index);
}

// Releases only the record. Triangles, rows and heaps that still point at it are not touched, and
// the next allocation may hand it out again.
void CMeshStore::FreeVertex(CSurfaceVertex* record) {
  if (record) FreeRecord(m_vertices, VertexIndex(record));
}
void CMeshStore::FreeTriangle(CSurfaceTriangle* record) {
  if (!record) return;
  const auto* base = static_cast<const CSurfaceTriangle*>(m_triangles.records.GetBase());
  FreeRecord(m_triangles, static_cast<size_t>(record - base));
}

// An index stays valid when the pool moves, unlike the pointer it was made from.
size_t CMeshStore::VertexIndex(const CSurfaceVertex* record) const {
  return static_cast<size_t>(record - static_cast<const CSurfaceVertex*>(m_vertices.records.GetBase()));
}
CSurfaceVertex* CMeshStore::VertexAt(size_t index) const {
  return static_cast<CSurfaceVertex*>(m_vertices.records.GetBase()) + index;
}

CSurfaceVertex* CMeshStore::NextVertex(CSurfaceVertex* record) const {
  auto* base = static_cast<CSurfaceVertex*>(m_vertices.records.GetBase());
  const BYTE* flags = static_cast<const BYTE*>(m_vertices.flags.GetBase());
  // Records waiting beyond a cursor are flagged in use too, so the walk returns them as well
  // unless the ring was released before. It resumes from the record's position alone, so the
  // current record may be freed during the walk.
  for (size_t i = record ? static_cast<size_t>(record - base) + 1 : 0; i < m_vertices.records.m_count; ++i)
    if (flags[i]) return base + i;
  return nullptr;
}
CSurfaceTriangle* CMeshStore::NextTriangle(CSurfaceTriangle* record) const {
  auto* base = static_cast<CSurfaceTriangle*>(m_triangles.records.GetBase());
  const BYTE* flags = static_cast<const BYTE*>(m_triangles.flags.GetBase());
  for (size_t i = record ? static_cast<size_t>(record - base) + 1 : 0; i < m_triangles.records.m_count; ++i)
    if (flags[i]) return base + i;
  return nullptr;
}
