/*
 * Serves meshes that a test has put in `surfaces` through counting and copying calls. A reader
 * normally asks for the surfaces, then the kinds, then the array sizes, and copies ranges out with
 * CopyRecords and CopyValues. KindOf turns the two indexes into an array for the last three of
 * these calls, and Fails lets a test break one member by name. The lock part only counts holds and
 * blocks nobody.
 */
#pragma once
// An outside object with surfaces for tests of loading them: it answers
// ISurfaceMeshData (surfaces of six data kinds: kinds 0 to 3 lengths and
// vertices, kinds 4 and 5 vertices only) and, when `offersLock` is set,
// ISharedLock, whose shared holds it counts. It logs every copy (kind,
// first, count) and fails the member named in `failing` with `failure`.
// Header-only; reference counted (starts with one reference); one thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "interfaces/render3d/SharedLock.h"
#include "interfaces/render3d/SurfaceMeshData.h"
#include "platform/com/Guid.h"

namespace yrel::testing {

class FakeSurfaceSource final : public ISurfaceMeshData, public ISharedLock {
 public:
  struct Kind {
    std::vector<LONG> values;    // primitive lengths
    std::vector<FLOAT> records;  // six floats a vertex
  };
  struct Surface {
    // The array size is fixed, whatever kindCount reports.
    Kind kinds[6];
  };
  // Entries are made before any check, so refused and failing copies appear in the log too.
  struct Copy {
    std::string member;
    LONG kind, first, count;
    LONG bytes;  // the destination's size as the caller gave it
  };

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ISurfaceMeshData)
      *object = static_cast<ISurfaceMeshData*>(this);
    else if (riid == IID_ISharedLock && offersLock)
      *object = static_cast<ISharedLock*>(this);
    else
      return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  STDMETHODIMP GetSurfaceCount(LONG* count) override {
    // The forced failure comes before the argument checks, so it is returned for a null pointer as
    // well.
    if (Fails("GetSurfaceCount")) return failure;
    if (!count) return E_INVALIDARG;
    *count = static_cast<LONG>(surfaces.size());
    return S_OK;
  }
  STDMETHODIMP GetArrayKindCount(LONG surface, LONG* count) override {
    if (Fails("GetArrayKindCount")) return failure;
    if (!count || surface < 0) return E_INVALIDARG;
    *count = kindCount;
    return S_OK;
  }
  STDMETHODIMP GetArrayInfo(LONG surface, LONG kind, LONG* valueCount, LONG* recordCount) override {
    if (Fails("GetArrayInfo")) return failure;
    const Kind* k = KindOf(surface, kind);
    if (!k || !recordCount) return E_INVALIDARG;
    // The value count is optional and may be null, while the record count is required. Records are
    // vertices: 18 floats are reported as 3.
    if (valueCount) *valueCount = static_cast<LONG>(k->values.size());
    *recordCount = static_cast<LONG>(k->records.size() / 6);
    return S_OK;
  }
  STDMETHODIMP CopyRecords(FLOAT* destination, LONG bytes, LONG surface, LONG kind, LONG first, LONG count) override {
    copies.push_back(Copy{"CopyRecords", kind, first, count, bytes});
    if (Fails("CopyRecords")) return failure;
    const Kind* k = KindOf(surface, kind);
    // Two limits apply. With first 2 and count 3 the array must hold 30 floats, and the
    // destination must be at least 72 bytes, 24 for each vertex. The byte product is formed in 64
    // bits so that a large count cannot wrap.
    if (!k || !destination || first < 0 || count < 0 || static_cast<size_t>(first + count) * 6 > k->records.size() ||
        static_cast<int64_t>(count) * 24 > bytes)
      return E_INVALIDARG;
    // Vertex positions are scaled to floats: first 2 starts reading at index 12, while the
    // destination is filled from 0.
    for (LONG i = 0; i < count * 6; ++i) destination[i] = k->records[static_cast<size_t>(first) * 6 + i];
    return S_OK;
  }
  STDMETHODIMP CopyValues(LONG* destination, LONG bytes, LONG surface, LONG kind, LONG first, LONG count) override {
    copies.push_back(Copy{"CopyValues", kind, first, count, bytes});
    if (Fails("CopyValues")) return failure;
    const Kind* k = KindOf(surface, kind);
    // The same limits with one LONG of 4 bytes an entry: a count of 5 needs a destination of 20
    // bytes.
    if (!k || !destination || first < 0 || count < 0 || static_cast<size_t>(first + count) > k->values.size() ||
        static_cast<int64_t>(count) * 4 > bytes)
      return E_INVALIDARG;
    for (LONG i = 0; i < count; ++i) destination[i] = k->values[static_cast<size_t>(first) + i];
    return S_OK;
  }

  STDMETHODIMP LockShared() override {
    if (Fails("LockShared")) return failure;
    // sharedHolds is the current number and sharedTaken the running total; two locks and one
    // unlock leave 1 and 2.
    ++sharedHolds, ++sharedTaken;
    return S_OK;
  }
  // Fails under the name "LockShared", since it has no check of its own.
  STDMETHODIMP TryLockShared() override { return LockShared(); }
  STDMETHODIMP LockExclusive() override { return E_NOTIMPL; }
  STDMETHODIMP TryLockExclusive() override { return E_NOTIMPL; }
  STDMETHODIMP UnlockShared() override {
    // Refusing an unlock without a hold keeps the count from going negative.
    if (sharedHolds == 0) return E_UNEXPECTED;
    --sharedHolds;
    return S_OK;
  }
  // LockExclusive grants nothing, so there is never an exclusive hold to give back.
  STDMETHODIMP UnlockExclusive() override { return E_UNEXPECTED; }

  std::vector<Surface> surfaces;
  LONG kindCount = 6;
  bool offersLock = false;
  // Holds one name at a time, spelled exactly as in the Fails calls.
  std::string failing;
  HRESULT failure = E_FAIL;
  std::vector<Copy> copies;
  int sharedHolds = 0, sharedTaken = 0;

 private:
  // Private, so the object has to be created with new and ended through Release.
  ~FakeSurfaceSource() = default;
  bool Fails(const char* member) const { return failing == member; }
  const Kind* KindOf(LONG surface, LONG kind) const {
    // Either index out of range gives null, which the callers turn into E_INVALIDARG. The bound of
    // 6 follows the size of `kinds` and not kindCount.
    if (surface < 0 || surface >= static_cast<LONG>(surfaces.size()) || kind < 0 || kind >= 6) return nullptr;
    return &surfaces[static_cast<size_t>(surface)].kinds[kind];
  }
  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::testing
