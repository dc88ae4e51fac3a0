#pragma once
// CRenderProgressForwarder: the progress record of a render window, as its
// aggregated inner object: each IRenderProgress member makes sure the
// forwarder holds a stand-alone CRenderProgress (made by the constructor,
// made again on the next call when that failed) and calls the same member of
// it. The render window hands that record to its frame (GetProgress), which
// takes its own reference while it renders with it.
//
// Owner: the render window (outer object); any thread. The forwarder's lock
// guards only its pointer; the forwarded call runs under the record's lock.
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "interfaces/render3d/RenderProgress.h"

class CRenderProgressForwarder : public CLibraryObject<CRenderProgressForwarder>, public IRenderProgress {
 public:
  CRenderProgressForwarder();
  ~CRenderProgressForwarder();

  BEGIN_COM_MAP(CRenderProgressForwarder)
  COM_INTERFACE_ENTRY(IRenderProgress)
  COM_INTERFACE_ENTRY_MEMBER(IID_IDispatch, m_dispatch)
  END_COM_MAP()

  YREL_DISP_OVERRIDES(IRENDERPROGRESS_MEMBERS)
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderProgress)

  // Holds a progress record, making one when there is none; the recorded
  // error when it cannot be made.
  HRESULT EnsureProgress();
  // The record (no reference added), or null.
  IRenderProgress* GetProgress();

  CInterfaceDispatch<IRenderProgress> m_dispatch;

 private:
  template <class Call>
  HRESULT Forward(Call call);

  CSharedLock m_lock;
  IRenderProgress* m_progress = nullptr;
};
