#pragma once
// CSurfaceMeshDataObject: the render window's inner object that lends its
// clients the surfaces its hardware display extracted for render mode 7
// (ISurfaceMeshData): the surface count and, per surface, six data kinds
// whose values (primitive lengths) and records (24-byte vertices) are
// copied out in ranges. Every call takes a shared hold of the owner's lock,
// so the owner cannot replace the frame under a copy; without a bound
// surface set it fails with E_FAIL. Surface indices are checked against
// the count, ranges against the kind's sizes and the caller's buffer in 64
// bits before anything is copied (E_INVALIDARG).
//
// Owner: aggregated by the render window, which binds it to the surface
// set of each new frame's hardware display (null: unbound). Any thread.
#include <mutex>

#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "interfaces/render3d/SurfaceMeshData.h"

class CSurfaceMeshDataObject : public CLibraryObject<CSurfaceMeshDataObject>, public ISurfaceMeshData {
 public:
  CSurfaceMeshDataObject() = default;

  BEGIN_COM_MAP(CSurfaceMeshDataObject)
  COM_INTERFACE_ENTRY(ISurfaceMeshData)
  END_COM_MAP()

  // The surface set to lend and the owner's lock (either may be null).
  void Bind(CSurfaceSet* surfaces, CSharedLock* ownerLock);

  // One type information, as every dual interface of the library; it lives
  // in the library's type library, which is not registered, so the other
  // three answer TYPE_E_LIBNOTREGISTERED (the copies take raw buffers and
  // are called in slot order only).
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** typeInfo) override;
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return TYPE_E_LIBNOTREGISTERED; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return TYPE_E_LIBNOTREGISTERED;
  }
  STDMETHOD(GetSurfaceCount)(LONG* count) override;
  STDMETHOD(GetArrayKindCount)(LONG surface, LONG* count) override;
  STDMETHOD(GetArrayInfo)(LONG surface, LONG kind, LONG* valueCount, LONG* recordCount) override;
  STDMETHOD(CopyRecords)(FLOAT* destination, LONG destinationBytes, LONG surface, LONG kind, LONG first,
                         LONG count) override;
  STDMETHOD(CopyValues)(LONG* destination, LONG destinationBytes, LONG surface, LONG kind, LONG first,
                        LONG count) override;

 private:
  // The bound set under the owner's shared hold; null (E_FAIL recorded) when unbound.
  CSurfaceSet* Surfaces();
  // E_INVALIDARG (recorded) unless the surface exists and the kind is 0..5.
  HRESULT CheckSurface(CSurfaceSet* surfaces, LONG surface, LONG kind);

  std::mutex m_bind;
  CSurfaceSet* m_surfaces = nullptr;
  CSharedLock* m_ownerLock = nullptr;
};
