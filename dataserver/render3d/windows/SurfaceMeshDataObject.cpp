/*
 * Lends out the surfaces of a bound surface set as raw copies. A client asks for the surface
 * count, then the kinds and sizes of a surface, and then copies ranges of vertices or primitive
 * lengths into its own buffers. Each of these calls fetches the owner's lock, holds it shared
 * until it returns, and only then reads the set pointer. A small mutex guards the two bound
 * pointers themselves, so Bind may run while other threads are calling.
 */
#include "dataserver/render3d/windows/SurfaceMeshDataObject.h"

#include <cstdint>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// Valid kinds are 0 to 5.
constexpr LONG kKindCount = 6;
// One vertex record, the room of six 4-byte FLOATs.
constexpr int64_t kRecordBytes = 24;
constexpr int64_t kValueBytes = 4;

// A range of `count` elements from `first` inside `size`, in 64 bits.
bool InRange(LONG first, LONG count, LONG size) {
  // The sum is widened because first 2147483647 with count 1 would overflow a LONG. With size 15,
  // first 10 and count 5 pass (15 <= 15), and count 6 fails.
  return first >= 0 && count >= 0 && static_cast<int64_t>(first) + count <= size;
}

// `count` elements of `bytes` each fit a buffer of `destinationBytes`.
bool Fits(LONG count, int64_t bytes, LONG destinationBytes) {
  // The int64_t factor makes the product 64 bits wide: 100 records of 24 bytes need 2400, so a
  // buffer of 2399 is refused.
  return destinationBytes >= 0 && count * bytes <= destinationBytes;
}

}  // namespace

void CSurfaceMeshDataObject::Bind(CSurfaceSet* surfaces, CSharedLock* ownerLock) {
  std::lock_guard<std::mutex> hold(m_bind);
  m_surfaces = surfaces;
  m_ownerLock = ownerLock;
}

STDMETHODIMP CSurfaceMeshDataObject::GetTypeInfoCount(UINT* count) {
  if (!count) return RecordError(E_INVALIDARG);
  *count = 1;
  return S_OK;
}

STDMETHODIMP CSurfaceMeshDataObject::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) {
  // The out pointer is nulled, so a caller that ignores the failure does not use a stale one.
  if (typeInfo) *typeInfo = nullptr;
  return TYPE_E_LIBNOTREGISTERED;
}

// Called after the owner's lock is held. A pointer read before that could belong to a set that was
// replaced during the wait for the lock.
CSurfaceSet* CSurfaceMeshDataObject::Surfaces() {
  std::lock_guard<std::mutex> hold(m_bind);
  if (!m_surfaces) RecordError(E_FAIL);
  return m_surfaces;
}

HRESULT CSurfaceMeshDataObject::CheckSurface(CSurfaceSet* surfaces, LONG surface, LONG kind) {
  LONG count = 0;
  if (HRESULT hr = surfaces->GetMeshCount(&count); FAILED(hr)) return hr;
  // With three surfaces the valid indices are 0 to 2; an empty set refuses each index.
  if (surface < 0 || surface >= count || kind < 0 || kind >= kKindCount) return RecordError(E_INVALIDARG);
  return S_OK;
}

// Each operation holds the owner's lock shared for its whole run; without a
// bound set it fails with E_FAIL before any argument is looked at.
#define YREL_MESH_HOLD()                                      \
  CSharedLock* ownerLock = nullptr;                           \
  {                                                           \
    std::lock_guard<std::mutex> bound(m_bind);                \
    ownerLock = m_ownerLock;                                  \
  }                                                           \
  CSharedReadGuard ownerHold(ownerLock);                      \
  CSurfaceSet* surfaces = Surfaces();                         \
  if (!surfaces) return E_FAIL

STDMETHODIMP CSurfaceMeshDataObject::GetSurfaceCount(LONG* count) {
  // The guard is declared in the method's own scope, so the hold lasts until the return. The mutex
  // is released before the wait for the owner's lock, so an owner that calls Bind with its lock
  // held cannot deadlock with a reader.
  YREL_MESH_HOLD();
  if (!count) return RecordError(E_INVALIDARG);
  return surfaces->GetMeshCount(count);
}

STDMETHODIMP CSurfaceMeshDataObject::GetArrayKindCount(LONG surface, LONG* count) {
  YREL_MESH_HOLD();
  if (!count || surface < 0) return RecordError(E_INVALIDARG);
  LONG meshes = 0;
  if (HRESULT hr = surfaces->GetMeshCount(&meshes); FAILED(hr)) return hr;
  // An empty set answers 0 kinds with success for any non-negative index; this must come before
  // the range check, which would refuse it.
  if (meshes == 0) return *count = 0, S_OK;
  if (surface >= meshes) return RecordError(E_INVALIDARG);
  return surfaces->GetPartCount(surface, count);
}

STDMETHODIMP CSurfaceMeshDataObject::GetArrayInfo(LONG surface, LONG kind, LONG* valueCount, LONG* recordCount) {
  YREL_MESH_HOLD();
  if (!recordCount) return RecordError(E_INVALIDARG);
  if (HRESULT hr = CheckSurface(surfaces, surface, kind); FAILED(hr)) return hr;
  return surfaces->GetPartInfo(surface, kind, valueCount, recordCount);
}

STDMETHODIMP CSurfaceMeshDataObject::CopyRecords(FLOAT* destination, LONG destinationBytes, LONG surface, LONG kind,
                                                 LONG first, LONG count) {
  YREL_MESH_HOLD();
  if (!destination) return RecordError(E_INVALIDARG);
  if (HRESULT hr = CheckSurface(surfaces, surface, kind); FAILED(hr)) return hr;
  LONG values = 0, records = 0;
  if (HRESULT hr = surfaces->GetPartInfo(surface, kind, &values, &records); FAILED(hr)) return hr;
  // The range is measured against the record count here, not the value count. Ten records need a
  // destinationBytes of at least 240.
  if (!InRange(first, count, records) || !Fits(count, kRecordBytes, destinationBytes))
    return RecordError(E_INVALIDARG);
  return surfaces->GetVertices(reinterpret_cast<StripVertex*>(destination), surface, kind, first, count);
}

STDMETHODIMP CSurfaceMeshDataObject::CopyValues(LONG* destination, LONG destinationBytes, LONG surface, LONG kind,
                                                LONG first, LONG count) {
  YREL_MESH_HOLD();
  if (!destination) return RecordError(E_INVALIDARG);
  if (HRESULT hr = CheckSurface(surfaces, surface, kind); FAILED(hr)) return hr;
  LONG values = 0, records = 0;
  if (HRESULT hr = surfaces->GetPartInfo(surface, kind, &values, &records); FAILED(hr)) return hr;
  // Primitive lengths are 4 bytes each and are measured against the value count; a count of 0 is
  // valid up to the very end of the range.
  if (!InRange(first, count, values) || !Fits(count, kValueBytes, destinationBytes))
    return RecordError(E_INVALIDARG);
  return surfaces->GetPrimitiveLengths(destination, surface, kind, first, count);
}
