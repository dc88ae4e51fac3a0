#pragma once
// CMeshStore: the records of an isosurface mesh while it is built and
// simplified. Vertex and triangle records live in two pools in reserved
// address space, are recycled through free lists and handed out in batches
// through rings of slot arrays (one array per slice being built). A pool
// that outgrows its reservation moves as a block; the store then corrects
// every pointer into it: in the records, in the slot arrays and in the ring
// row arrays and heaps its users registered.
//
// Records in a slot array at or beyond its cursor are taken from the pool
// (flagged in use) but still belong to the store; committing the cursor
// hands them to the mesh.
//
// Owner: one surface builder, one thread. Failures are recorded for the
// calling thread and returned (E_OUTOFMEMORY, E_INVALIDARG, E_UNEXPECTED) or
// answered with null; the store stays consistent and records handed out stay
// valid.
#include <cstddef>

#include "dataserver/render3d/core/IndexedHeap.h"
#include "dataserver/render3d/core/PagedArray.h"
#include "dataserver/render3d/core/PagedArrayArray.h"
#include "dataserver/render3d/isosurface/RingRowArray.h"
#include "dataserver/render3d/isosurface/SurfaceRecords.h"
#include "platform/com/HResult.h"

class CMeshStore {
 public:
  CMeshStore() = default;
  ~CMeshStore() { Clear(); }
  CMeshStore(const CMeshStore&) = delete;
  CMeshStore& operator=(const CMeshStore&) = delete;

  // Address space for n records; E_UNEXPECTED when the pool has records.
  HRESULT ReserveTriangles(size_t n);
  HRESULT ReserveVertices(size_t n);
  // n empty slot arrays, current index 0 (the old ring released first).
  HRESULT SetTriangleRing(int n);
  HRESULT SetVertexRing(int n);
  HRESULT AddVertexList(CRingRowArray* list);
  HRESULT AddVertexHeap(CIndexedHeap* heap);
  // Forgets a registered list (its owner ends before the store does).
  void RemoveVertexList(CRingRowArray* list);
  // Frees pools, free lists, rings and registrations.
  void Clear();

  // At least n fresh records at and beyond the current array's cursor; the
  // slot at the cursor, or null on failure.
  CSurfaceVertex** ReserveVertexSlots(size_t n);
  void CommitVertexSlots(CSurfaceVertex** end);
  // The array `offset` steps from the current one (-1: the previous), its
  // cursor in *count; null when the ring is empty.
  CSurfaceVertex** GetVertexSlots(int offset, size_t* count);
  HRESULT AdvanceVertexRing();
  void ReleaseVertexRing();

  CSurfaceTriangle** ReserveTriangleSlots(size_t n);
  void CommitTriangleSlots(CSurfaceTriangle** end);
  CSurfaceTriangle** GetTriangleSlots(int offset, size_t* count);
  HRESULT AdvanceTriangleRing();
  void ReleaseTriangleRing();

  // n fresh records into out (free records first, then new ones); pointers
  // held by the store, its rings and registrations are corrected when the
  // pool moves. S_OK or the recorded E_OUTOFMEMORY.
  HRESULT AllocateVertices(CSurfaceVertex** out, size_t n) {
    return Allocate(reinterpret_cast<void**>(out), n, true);
  }
  HRESULT AllocateTriangles(CSurfaceTriangle** out, size_t n) {
    return Allocate(reinterpret_cast<void**>(out), n, false);
  }
  void FreeVertex(CSurfaceVertex* record);
  void FreeTriangle(CSurfaceTriangle* record);
  // The next record in use in pool order (the first for null); null after
  // the last.
  CSurfaceVertex* NextVertex(CSurfaceVertex* record) const;
  CSurfaceTriangle* NextTriangle(CSurfaceTriangle* record) const;
  size_t VertexIndex(const CSurfaceVertex* record) const;
  CSurfaceVertex* VertexAt(size_t index) const;

  size_t GetTriangleCount() const { return m_triangles.inUse; }
  // The triangles in use without the fresh records waiting in slot arrays
  // beyond their cursors: the triangles of the mesh.
  size_t GetLiveTriangleCount() const;
  size_t GetVertexCount() const { return m_vertices.inUse; }
  // How often each pool moved, and the bytes the store has committed.
  int GetVertexPoolMoves() const { return m_vertices.moves; }
  int GetTrianglePoolMoves() const { return m_triangles.moves; }
  size_t GetCommittedBytes() const;

 private:
  struct Pool {
    CPagedArray records;   // the records
    CPagedArray flags;     // one byte per record: 1 in use, 0 free
    CPagedArray freeList;  // DWORD indices of free records
    size_t inUse = 0;
    int moves = 0;
  };
  struct Ring {
    CPagedArrayArray rows;          // the slot arrays: record pointers, cursor = committed
    CPagedArray* arrays = nullptr;  // = rows' elements
    int length = 0;
    int current = 0;
  };

  HRESULT ReservePool(Pool& pool, size_t n, size_t recordSize);
  HRESULT SetRing(Ring& ring, Pool& pool, int n, size_t recordSize);
  void** ReserveSlots(Ring& ring, size_t n, bool vertices);
  HRESULT AdvanceRing(Ring& ring, bool vertices);
  void ReleaseRing(Ring& ring, Pool& pool, size_t recordSize);
  void** GetSlots(const Ring& ring, int offset, size_t* count) const;
  // Fills n slots with fresh records of the pool, correcting pointers when
  // the pool moved.
  HRESULT Allocate(void** slots, size_t n, bool vertices);
  void CorrectVertexPointers(ptrdiff_t d, void** skip, size_t n);
  void CorrectTrianglePointers(ptrdiff_t d, void** skip, size_t n);
  void FreeRecord(Pool& pool, size_t index);
  static void ClearPool(Pool& pool);

  Pool m_triangles;
  Pool m_vertices;
  Ring m_triangleRing;
  Ring m_vertexRing;
  CRingRowArray** m_lists = nullptr;
  int m_listCount = 0, m_listCapacity = 0;
  CIndexedHeap** m_heaps = nullptr;
  int m_heapCount = 0, m_heapCapacity = 0;
};
