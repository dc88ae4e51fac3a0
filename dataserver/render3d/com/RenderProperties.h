#pragma once
// CRenderProperties ("Yrel3D.RenderProperties"): the settings of one
// rendered view (a CRenderPropertyData) behind IRenderProperties, guarded by
// a CSharedLock: readers take it shared, changes exclusively.
//
// An object serves its own embedded settings and lock until Attach binds it
// to another object's (a render window's or series entry's): the interface
// then reads and changes those, under that lock. Attach(null, null) returns
// it to its own; a null data pointer with a lock detaches it, and every call
// then answers E_UNEXPECTED (get_ChannelCount: S_OK and 0).
//
// Free-threaded and aggregatable; IDispatch calls the members by DISPID. An
// attached object never frees what it points to: whoever attaches it keeps
// the data and lock alive while it is attached.
#include <atomic>

#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "interfaces/render3d/RenderProperties.h"

class CRenderProperties : public CLibraryObject<CRenderProperties>, public IRenderProperties {
 public:
  CRenderProperties() : m_pData(&m_data), m_pLock(&m_lock) {}

  BEGIN_COM_MAP(CRenderProperties)
  COM_INTERFACE_ENTRY(IRenderProperties)
  COM_INTERFACE_ENTRY2(IDispatch, IRenderProperties)
  END_COM_MAP()

  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderProperties)
  YREL_DISP_OVERRIDES(IRENDERPROPERTIES_MEMBERS)

  // Serves `data` under `lock` from now on; taken under the exclusive hold of
  // the lock in use before. Both null: the object's own again.
  void Attach(CRenderPropertyData* data, CSharedLock* lock);
  CRenderPropertyData* GetData() const { return m_pData.load(); }
  CSharedLock* GetLock() const { return m_pLock.load(); }

 private:
  class Hold;
  template <class T, class Get>
  HRESULT ReadScalar(T* out, Get get);
  template <class Put>
  HRESULT WriteScalar(Put put);
  template <class T, class Get>
  HRESULT ReadChannel(LONG channel, T* out, Get get);
  template <class Put>
  HRESULT WriteChannel(LONG channel, Put put);

  CRenderPropertyData m_data;
  CSharedLock m_lock;
  std::atomic<CRenderPropertyData*> m_pData;
  std::atomic<CSharedLock*> m_pLock;
};
