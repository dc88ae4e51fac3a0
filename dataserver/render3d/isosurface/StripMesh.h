#pragma once
// CStripMesh: the drawable form of one channel's surface: vertices with
// normals (six floats: position x, y, z, normal x, y, z) in six parts,
// 0 smooth strips, 1 flat strips, 2 smooth fans, 3 flat fans, 4 smooth
// triangles, 5 flat triangles. Strip and fan parts keep a vertex count per
// primitive. Triangles on a face of the volume box keep the face's exact
// axis normal (flat); the others get averaged vertex normals (smooth).
//
// Built from the decimator's triangle mesh with its neighbour links
// (BuildFromTriangles: long strips first, then fans, then the rest, at most
// 100 triangles a primitive), or filled part by part from an outside source
// (SetVertices, SetPrimitiveLengths). Upload draws it through a render
// device, directly or compiled into display lists of at most 65536 bytes of
// vertices each.
//
// Locking: the mesh shares its surface set's lock (SetLock; null leaves it
// unguarded): building, clearing, copying, moving and both setters hold it
// exclusively, Upload and the getters shared; its holds nest inside the
// set's on the same thread. Display lists belong to the thread whose device
// context compiled them.
#include <cstddef>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/PagedArray.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/isosurface/MeshStore.h"
#include "interfaces/render3d/RenderDevice.h"

struct StripVertex {
  FLOAT x, y, z, nx, ny, nz;
};

class CStripMesh {
 public:
  static constexpr int kPartCount = 6;
  // Vertices of one display-list batch: 65536 bytes.
  static constexpr int kBatchVertices = 65536 / static_cast<int>(sizeof(StripVertex));
  static constexpr int kLongestPrimitive = 100;

  CStripMesh() = default;
  ~CStripMesh() = default;
  CStripMesh(const CStripMesh&) = delete;
  CStripMesh& operator=(const CStripMesh&) = delete;

  void SetLock(CSharedLock* lock) { m_lockRef = lock; }
  CSharedLock* GetLock() const { return m_lockRef; }

  HRESULT BuildFromTriangles(CMeshStore* mesh);
  // Draws every part; with `lists` (may be null) an empty array is filled
  // with compiled display lists and a filled one is called.
  HRESULT Upload(IRenderDevice* device, CDynArray<ULONG>* lists);
  void Clear();
  // Copies (or takes over) the ten buffers and both totals; 1 on success,
  // 0 when memory runs out (this mesh then empty).
  int CopyFrom(const CStripMesh* other);
  void MoveFrom(CStripMesh* other);

  HRESULT GetPartCount(LONG* count) const;
  HRESULT GetPartInfo(int part, LONG* primitives, LONG* vertices) const;
  HRESULT GetVertices(StripVertex* destination, int part, LONG first, LONG count) const;
  HRESULT GetPrimitiveLengths(LONG* destination, int part, LONG first, LONG count) const;
  HRESULT SetVertices(const StripVertex* source, int part, LONG first, LONG count);
  HRESULT SetPrimitiveLengths(const LONG* source, int part, LONG first, LONG count);
  // 24 x the vertices of all six parts.
  size_t GetVertexBytes() const;
  LONG GetTriangleTotal() const { return m_triangleTotal; }
  LONG GetVertexTotal() const { return m_vertexTotal; }

 private:
  struct Part {
    CPagedArray* lengths;  // null for the triangle parts
    CPagedArray* vertices;
  };
  Part PartAt(int part);
  const CPagedArray* VerticesOf(int part) const;
  const CPagedArray* LengthsOf(int part) const;
  void ClearBuffers();
  HRESULT Emit(CMeshStore* mesh, bool fans, int minimum, int maximum);
  HRESULT Append(CSurfaceTriangle* const* walk, const int* enteredBy, int n, bool fan);
  HRESULT DrawDirect(IRenderDevice* device);
  HRESULT Compile(IRenderDevice* device, CDynArray<ULONG>* lists, bool* tooLarge);

  CPagedArray m_smoothStripLengths;
  CPagedArray m_smoothStripVertices;
  CPagedArray m_flatStripLengths;
  CPagedArray m_flatStripVertices;
  CPagedArray m_smoothFanLengths;
  CPagedArray m_smoothFanVertices;
  CPagedArray m_flatFanLengths;
  CPagedArray m_flatFanVertices;
  CPagedArray m_smoothTriangles;
  CPagedArray m_flatTriangles;
  LONG m_triangleTotal = 0;
  LONG m_vertexTotal = 0;
  CSharedLock* m_lockRef = nullptr;
};

// The unit normal of (p0 - p1) x (p0 - p2); left as computed when its length
// is not above 1e-20.
void ComputeFaceNormal(FLOAT normal[3], const CSurfaceTriangle& triangle);
