#pragma once
// CSurfaceSet: the triangle surfaces of the surface render mode, one strip
// mesh per channel of a recording, either extracted (and thinned) from the
// recording's volume or loaded from an outside object's surfaces
// (ISurfaceMeshData), with the volume's physical extents. Draw sends every
// mesh through a render device, compiled into display lists when allowed
// and when physical memory holds at least four times the mesh data, and
// counts the triangles and vertices drawn.
//
// Owner: a render window embeds one (a render series makes its own) and
// gives it its lock right after construction (SetLock; null leaves it
// unguarded). Loading, assigning, replacing meshes and drawing (which
// writes the lists and counters) hold the lock exclusively; the queries hold
// it shared; the meshes share the
// lock, so their holds nest inside the set's. Display lists belong to the
// thread that compiled them: only it deletes them, and the owner calls
// DeleteDisplayLists there before its device goes away.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/isosurface/StripMesh.h"
#include "platform/base/SystemInfo.h"

// The meshes of a set: a fixed number of strip meshes.
class CStripMeshArray {
 public:
  explicit CStripMeshArray(int count) : m_meshes(count > 0 ? new CStripMesh[count] : nullptr), m_count(count > 0 ? count : 0) {}
  ~CStripMeshArray() { delete[] m_meshes; }
  CStripMeshArray(const CStripMeshArray&) = delete;
  CStripMeshArray& operator=(const CStripMeshArray&) = delete;
  int GetCount() const { return m_count; }
  CStripMesh& At(int index) { return m_meshes[index]; }
  const CStripMesh& At(int index) const { return m_meshes[index]; }

 private:
  CStripMesh* m_meshes;
  int m_count;
};

class CSurfaceSet {
 public:
  // GetDrawCount codes.
  static constexpr int kTrianglesDrawn = 20;
  static constexpr int kVerticesDrawn = 21;

  CSurfaceSet() = default;
  ~CSurfaceSet();
  CSurfaceSet(const CSurfaceSet&) = delete;
  CSurfaceSet& operator=(const CSurfaceSet&) = delete;

  void SetLock(CSharedLock* lock) { m_lockRef = lock; }
  void SetListsEnabled(int flag);
  // Where Draw reads the memory status that decides on display lists (the
  // system's, GlobalMemoryStatus, unless replaced; null restores it).
  using MemoryStatusReader = void (*)(LPMEMORYSTATUS);
  void SetMemoryStatusReader(MemoryStatusReader reader) { m_memoryStatus = reader ? reader : &GlobalMemoryStatus; }

  // Extracts every channel of the image at its iso threshold and thins it to
  // the settings' surface detail limit.
  HRESULT BuildFromImage(IUnknown* image, IUnknown* progress, const CRenderPropertyData& properties);
  // Loads the source's surfaces (ISurfaceMeshData, held shared through its
  // ISharedLock when it offers one) fitted to the image's geometry.
  HRESULT LoadFromSource(IUnknown* source, IUnknown* image);
  // A copy of another set's meshes (null: empty).
  HRESULT Assign(const CSurfaceSet* other);
  HRESULT Draw(IRenderDevice* device, const CRenderPropertyData& properties);
  HRESULT DeleteDisplayLists(IRenderDevice* device);
  LONG GetDrawCount(int code) const;

  HRESULT GetMeshCount(LONG* count) const;
  HRESULT GetPartCount(LONG mesh, LONG* count) const;
  HRESULT GetPartInfo(LONG mesh, LONG part, LONG* primitives, LONG* vertices) const;
  HRESULT GetVertices(StripVertex* destination, LONG mesh, LONG part, LONG first, LONG count) const;
  HRESULT GetPrimitiveLengths(LONG* destination, LONG mesh, LONG part, LONG first, LONG count) const;

  const double* GetExtents() const { return m_extents; }
  int IsUncalibrated() const { return m_uncalibrated; }
  int AreListsValid() const { return m_listsValid; }
  DWORD GetListThread() const { return m_listThread; }
  // The display lists held for each mesh.
  int GetListCount(int mesh) const;

 private:
  // The extents from the image (its sizes and voxel sizes); 0 recorded on failure.
  bool ComputeExtents(IUnknown* image);
  void FreeLists();
  // Checks a mesh index of a query; E_INVALIDARG without meshes or outside.
  HRESULT MeshAt(LONG mesh, const CStripMesh** out) const;

  CStripMeshArray* m_meshes = nullptr;
  CDynArray<ULONG>* m_meshLists = nullptr;  // per mesh, its display lists
  int m_meshListCount = 0;
  int m_listsEnabled = 0;
  int m_listsValid = 0;
  DWORD m_listThread = 0;
  double m_extents[3] = {0, 0, 0};
  int m_uncalibrated = 0;
  LONG m_trianglesDrawn = 0;
  LONG m_verticesDrawn = 0;
  CSharedLock* m_lockRef = nullptr;
  MemoryStatusReader m_memoryStatus = &GlobalMemoryStatus;
};
