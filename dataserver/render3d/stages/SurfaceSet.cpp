/*
 * Keeps the strip meshes of a volume and replaces, draws and queries them under one lock. A
 * replacement set is built in a local array that owns it, and the member pointer takes it over
 * once every mesh is complete, so a failure halfway frees the partial work. Each replacement also
 * clears the valid flag of the display lists, because the old lists show the old surfaces; the
 * next draw deletes and recompiles them. The extents computed from the image place the scene and
 * the frame around the meshes. Queries go through one index check and pass the request on to the
 * mesh.
 */
#include "dataserver/render3d/stages/SurfaceSet.h"

#include <memory>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/core/VolumeFrame.h"
#include "dataserver/render3d/isosurface/SurfaceDecimator.h"
#include "interfaces/render3d/SharedLock.h"
#include "interfaces/render3d/SurfaceMeshData.h"
#include "platform/base/ThreadObject.h"

namespace {

constexpr LONG kChunk = 1000;  // vertices or lengths per read from a source

// Releases an interface at scope exit.
template <class I>
struct Held {
  // One owned reference, filled through its address by QueryInterface. A Held must not be copied,
  // as each copy would release the same reference.
  I* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

}  // namespace

// No device is at hand here, so just the arrays of list ids are freed. Lists still compiled must
// have been deleted through DeleteDisplayLists before.
CSurfaceSet::~CSurfaceSet() {
  delete m_meshes;
  FreeLists();
}

void CSurfaceSet::FreeLists() {
  delete[] m_meshLists;
  m_meshLists = nullptr;
  m_meshListCount = 0;
}

// Switching off only marks the lists as stale: deleting them needs the device, so the next Draw
// does it. Switching on leaves the flag alone.
void CSurfaceSet::SetListsEnabled(int flag) {
  m_listsEnabled = flag;
  if (!flag) m_listsValid = 0;
}

int CSurfaceSet::GetListCount(int mesh) const {
  return mesh >= 0 && mesh < m_meshListCount ? m_meshLists[mesh].GetSize() : 0;
}

// Extents run from the first sample to the last, so n samples span n - 1 steps: 512 samples of
// size 0.5 give 255.5. If the image does not connect, the former extents stay.
bool CSurfaceSet::ComputeExtents(IUnknown* image) {
  CImageSource source(image);
  if (!source.Connect()) return false;
  const int nx = source.GetSamplesPerLine(), ny = source.GetLineCount(), nz = source.GetPlaneCount();
  const double sx = source.GetVoxelSizeX(false), sy = source.GetVoxelSizeY(false), sz = source.GetVoxelSizeZ(false);
  m_extents[0] = (nx - 1) * sx;
  m_extents[1] = (ny - 1) * sy;
  m_extents[2] = (nz - 1) * sz;
  // The x extent alone decides. With 512 samples of voxel size 0 it is 0, and all three axes
  // switch to sample steps, here 511 in x. An image one sample wide takes this path too, whatever
  // its voxel size.
  m_uncalibrated = m_extents[0] < 1e-20 ? 1 : 0;
  if (m_uncalibrated) {
    m_extents[0] = nx - 1;
    m_extents[1] = ny - 1;
    m_extents[2] = nz - 1;
  }
  return true;
}

// Extracts into a new array without holding the set's lock, so that readers and drawing can go on
// with the old meshes during the long part. A failure in any channel returns before the old meshes
// are touched.
HRESULT CSurfaceSet::BuildFromImage(IUnknown* image, IUnknown* progress, const CRenderPropertyData& properties) {
  int channels = 0;
  {
    CImageSource source(image);
    if (!source.Connect()) return GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_INVALIDARG);
    channels = source.GetChannelCount();
    if (channels <= 0) return GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_INVALIDARG);
  }
  std::unique_ptr<CSurfaceDecimator> decimator(CreateSurfaceDecimator());
  if (!decimator) return RecordOutOfMemory();
  std::unique_ptr<CStripMeshArray> meshes(new (std::nothrow) CStripMeshArray(channels));
  if (!meshes || meshes->GetCount() != channels) return RecordOutOfMemory();
  for (int i = 0; i < channels; ++i) {
    meshes->At(i).SetLock(m_lockRef);
    const HRESULT hr = decimator->BuildChannel(&meshes->At(i), image, progress, i, properties);
    if (hr < 0) return hr;
  }
  // From here on the members change; the exclusive hold keeps a query from reading a mesh while it
  // is deleted.
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  delete m_meshes;
  m_listsValid = 0;
  m_meshes = meshes.release();
  if (!ComputeExtents(image)) return GetRecordedError();
  return S_OK;
}

// Unlike BuildFromImage, this holds the lock for the whole load and drops the old meshes before
// reading the new ones. A source that fails after that point leaves the set empty.
HRESULT CSurfaceSet::LoadFromSource(IUnknown* sourceObject, IUnknown* image) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  Held<ISharedLock> access;
  if (sourceObject && sourceObject->QueryInterface(IID_ISharedLock, reinterpret_cast<void**>(&access.p)) >= 0 &&
      access.p && access.p->LockShared() < 0) {
    // A refused hold must not be given back: with the pointer cleared, Unlock below does nothing.
    access.p->Release();
    access.p = nullptr;
  }
  // Declared after access and before data, since locals are destroyed in reverse: the mesh
  // interface is released first, then the hold is given up, then the lock interface itself is
  // released.
  struct Unlock {
    Held<ISharedLock>& a;
    ~Unlock() {
      if (a.p) a.p->UnlockShared();
    }
  } unlock{access};
  Held<ISurfaceMeshData> data;
  if (!sourceObject || sourceObject->QueryInterface(IID_ISurfaceMeshData, reinterpret_cast<void**>(&data.p)) < 0 ||
      !data.p)
    return RecordError(E_INVALIDARG);
  // An image that cannot be read refuses the load before the old meshes go.
  if (!ComputeExtents(image)) return RecordError(E_INVALIDARG);
  delete m_meshes;
  m_meshes = nullptr;
  m_listsValid = 0;
  LONG objects = 0;
  HRESULT hr = data.p->GetSurfaceCount(&objects);
  if (hr < 0) return RecordFailureOf(data.p, hr);
  // A source without surfaces is a valid load and leaves an empty set.
  if (objects < 1) return S_OK;
  std::unique_ptr<CStripMeshArray> meshes(new (std::nothrow) CStripMeshArray(objects));
  if (!meshes || meshes->GetCount() != objects) return RecordOutOfMemory();
  std::unique_ptr<StripVertex[]> vertices(new (std::nothrow) StripVertex[kChunk]);
  std::unique_ptr<LONG[]> lengths(new (std::nothrow) LONG[kChunk]);
  if (!vertices || !lengths) return RecordOutOfMemory();
  for (LONG j = 0; j < objects; ++j) {
    CStripMesh& mesh = meshes->At(j);
    mesh.SetLock(m_lockRef);
    LONG parts = 0;
    if ((hr = data.p->GetArrayKindCount(j, &parts)) < 0) return RecordFailureOf(data.p, hr);
    for (LONG part = 0; part < parts; ++part) {
      LONG primitives = 0, count = 0;
      if ((hr = data.p->GetArrayInfo(j, part, &primitives, &count)) < 0) return RecordFailureOf(data.p, hr);
      for (LONG first = 0; first < count; first += kChunk) {
        // The last chunk takes what is left: 2500 vertices are read as 1000, 1000 and 500, from 0,
        // 1000 and 2000. A count of 0 skips the loop.
        const LONG chunk = count - first < kChunk ? count - first : kChunk;
        if ((hr = data.p->CopyRecords(&vertices[0].x, static_cast<LONG>(chunk * sizeof(StripVertex)), j, part, first, chunk)) < 0) return RecordFailureOf(data.p, hr);
        if ((hr = mesh.SetVertices(vertices.get(), part, first, chunk)) < 0) return hr;
      }
      for (LONG first = 0; first < primitives; first += kChunk) {
        const LONG chunk = primitives - first < kChunk ? primitives - first : kChunk;
        if ((hr = data.p->CopyValues(lengths.get(), static_cast<LONG>(chunk * sizeof(LONG)), j, part, first, chunk)) < 0) return RecordFailureOf(data.p, hr);
        if ((hr = mesh.SetPrimitiveLengths(lengths.get(), part, first, chunk)) < 0) return hr;
      }
    }
  }
  m_meshes = meshes.release();
  return S_OK;
}

// The own meshes go first, so running out of memory leaves the set empty. With null the extents
// keep their last values.
HRESULT CSurfaceSet::Assign(const CSurfaceSet* other) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  delete m_meshes;
  m_meshes = nullptr;
  m_listsValid = 0;
  if (!other || other == this) return S_OK;
  CSharedReadGuard theirs(other->m_lockRef);
  if (other->m_meshes) {
    const int count = other->m_meshes->GetCount();
    std::unique_ptr<CStripMeshArray> meshes(new (std::nothrow) CStripMeshArray(count));
    if (!meshes || meshes->GetCount() != count) return RecordOutOfMemory();
    for (int i = 0; i < count; ++i) {
      // The copies are guarded by this set's lock, not by that of the set they come from.
      meshes->At(i).SetLock(m_lockRef);
      if (!meshes->At(i).CopyFrom(&other->m_meshes->At(i))) return RecordOutOfMemory();
    }
    m_meshes = meshes.release();
  }
  for (int k = 0; k < 3; ++k) m_extents[k] = other->m_extents[k];
  m_uncalibrated = other->m_uncalibrated;
  return S_OK;
}

HRESULT CSurfaceSet::DeleteDisplayLists(IRenderDevice* device) {
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  if (!device) return RecordError(E_INVALIDARG);
  // A thread of 0 means that no upload has been recorded. On a foreign thread nothing is deleted
  // and the ids are kept for the thread that can use them, yet the result is still S_OK.
  if (m_listThread && m_listThread != GetCurrentThreadId()) return S_OK;
  for (int i = 0; i < m_meshListCount; ++i) {
    CDynArray<ULONG>& lists = m_meshLists[i];
    for (int k = 0; k < lists.GetSize(); ++k)
      if (ULONG id = lists.GetAt(k)) {
        device->DeleteDisplayList(id);
        *lists.ElementAt(k) = 0;
      }
  }
  FreeLists();
  m_listThread = 0;
  return S_OK;
}

HRESULT CSurfaceSet::Draw(IRenderDevice* device, const CRenderPropertyData& properties) {
  // Drawing writes the lists and counters: it holds the lock exclusively
  // (the meshes' shared holds nest inside).
  CExclusiveGuard hold(m_lockRef);
  if (!hold.IsGranted()) return GetRecordedError();
  if (!device) return RecordError(E_INVALIDARG);
  // DeleteDisplayLists takes the exclusive lock again on this thread, so the lock has to allow
  // nested holds.
  if (!m_listsValid) DeleteDisplayLists(device);
  m_trianglesDrawn = m_verticesDrawn = 0;
  HRESULT hr = SetUpScene(properties, device, m_extents[0], m_extents[1], m_extents[2]);
  if (hr < 0) return hr;
  const bool decorated = properties.GetDrawFrame() || properties.GetDrawScale() || properties.GetDrawAxes();
  // Draws the chosen parts of the frame without lighting or depth test, then switches both back on
  // for the meshes. Since depth is ignored, order decides what covers what: hidden edges are drawn
  // before the meshes and end up behind them, visible edges and scales after them and on top.
  auto frame = [&](int visible, int hidden, int scales) -> HRESULT {
    HRESULT r;
    if ((r = device->EnableLighting(0)) < 0 || (r = device->EnableDepthTest(0)) < 0) return RecordFailureOf(device, r);
    if ((r = DrawVolumeFrame(device, properties, m_extents[0], m_extents[1], m_extents[2], m_uncalibrated, visible,
                             hidden, scales, 0.25f)) < 0)
      return r;
    if ((r = device->EnableLighting(1)) < 0 || (r = device->EnableDepthTest(1)) < 0) return RecordFailureOf(device, r);
    return S_OK;
  };
  if (decorated && (hr = frame(0, 1, 0)) < 0) return hr;
  if (m_meshes) {
    int inside = 0;
    if ((hr = IsVolumeInDepthRange(&inside, properties, device, m_extents[0], m_extents[1], m_extents[2])) < 0)
      return hr;
    if ((hr = device->EnableCulling(inside)) < 0) return RecordFailureOf(device, hr);
    const int count = m_meshes->GetCount();
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += m_meshes->At(i).GetVertexBytes();
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof(memory);
    m_memoryStatus(&memory);
    // Computed in double, as four times the byte count could overflow a 32-bit size_t. Meshes of
    // 100 MB need 400 MB of physical memory; below that they are sent without lists.
    const bool lists = m_listsEnabled && static_cast<double>(memory.dwTotalPhys) >= 4.0 * static_cast<double>(bytes);
    if (lists && m_meshListCount < count) {
      auto* grown = new (std::nothrow) CDynArray<ULONG>[static_cast<size_t>(count)];
      if (!grown) return RecordOutOfMemory();
      // The ids must move along, as they are the only record by which the compiled lists can be
      // deleted later.
      for (int i = 0; i < m_meshListCount; ++i) grown[i].TakeBlockFrom(m_meshLists[i]);
      delete[] m_meshLists;
      m_meshLists = grown;
      m_meshListCount = count;
    }
    for (int i = 0; i < count; ++i) {
      CStripMesh& mesh = m_meshes->At(i);
      if (properties.GetChannelEnabled(i)) {
        if ((hr = SetChannelMaterial(i, properties, device)) < 0) return hr;
        if ((hr = mesh.Upload(device, lists ? &m_meshLists[i] : nullptr)) < 0) return hr;
        // Noted after each upload and not after the loop, so that lists compiled before a later
        // channel fails already have their thread on record.
        m_listThread = GetCurrentThreadId();
        m_listsValid = 1;
      }
      m_trianglesDrawn += mesh.GetTriangleTotal();
      m_verticesDrawn += mesh.GetVertexTotal();
    }
  }
  if (decorated && (hr = frame(1, 0, 1)) < 0) return hr;
  return S_OK;
}

LONG CSurfaceSet::GetDrawCount(int code) const {
  return code == kTrianglesDrawn ? m_trianglesDrawn : code == kVerticesDrawn ? m_verticesDrawn : 0;
}

// Call with the lock held and use the mesh only while that hold lasts, because a load or
// assignment deletes the whole array.
HRESULT CSurfaceSet::MeshAt(LONG mesh, const CStripMesh** out) const {
  if (!m_meshes || mesh < 0 || mesh >= m_meshes->GetCount()) return RecordError(E_INVALIDARG);
  *out = &m_meshes->At(mesh);
  return S_OK;
}

HRESULT CSurfaceSet::GetMeshCount(LONG* count) const {
  CSharedReadGuard hold(m_lockRef);
  if (!count) return RecordError(E_INVALIDARG);
  *count = m_meshes ? m_meshes->GetCount() : 0;
  return S_OK;
}

HRESULT CSurfaceSet::GetPartCount(LONG mesh, LONG* count) const {
  CSharedReadGuard hold(m_lockRef);
  if (!count || mesh < 0) return RecordError(E_INVALIDARG);
  // An empty set answers 0 parts for any index from 0 up, whereas the queries below refuse it with
  // E_INVALIDARG through MeshAt.
  if (!m_meshes) return *count = 0, S_OK;
  const CStripMesh* m = nullptr;
  const HRESULT hr = MeshAt(mesh, &m);
  return hr < 0 ? hr : m->GetPartCount(count);
}

HRESULT CSurfaceSet::GetPartInfo(LONG mesh, LONG part, LONG* primitives, LONG* vertices) const {
  CSharedReadGuard hold(m_lockRef);
  const CStripMesh* m = nullptr;
  const HRESULT hr = MeshAt(mesh, &m);
  return hr < 0 ? hr : m->GetPartInfo(part, primitives, vertices);
}

HRESULT CSurfaceSet::GetVertices(StripVertex* destination, LONG mesh, LONG part, LONG first, LONG count) const {
  CSharedReadGuard hold(m_lockRef);
  const CStripMesh* m = nullptr;
  const HRESULT hr = MeshAt(mesh, &m);
  return hr < 0 ? hr : m->GetVertices(destination, part, first, count);
}

HRESULT CSurfaceSet::GetPrimitiveLengths(LONG* destination, LONG mesh, LONG part, LONG first, LONG count) const {
  CSharedReadGuard hold(m_lockRef);
  const CStripMesh* m = nullptr;
  const HRESULT hr = MeshAt(mesh, &m);
  return hr < 0 ? hr : m->GetPrimitiveLengths(destination, part, first, count);
}
