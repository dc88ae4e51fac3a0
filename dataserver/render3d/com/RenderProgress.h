#pragma once
// CRenderProgress: the shared record through which a render and its host
// talk (IRenderProgress): total, position (kept within 0 .. total), status
// text, five counters, the finished flag and the abort request. The render
// thread and the host call it at the same time; each member takes the
// record's lock, shared to read and exclusive to change, so a reader never
// sees a half-written value. IDispatch is an object of its own that calls
// the members by DISPID.
//
// Owner: whoever holds a reference; aggregated inside a render series, or
// alone inside the render window's forwarder. Not creatable by class id.
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "interfaces/render3d/RenderProgress.h"

class CRenderProgress : public CLibraryObject<CRenderProgress>, public IRenderProgress {
 public:
  CRenderProgress() : m_dispatch(this) {}

  BEGIN_COM_MAP(CRenderProgress)
  COM_INTERFACE_ENTRY(IRenderProgress)
  COM_INTERFACE_ENTRY_MEMBER(IID_IDispatch, m_dispatch)
  END_COM_MAP()

  YREL_DISP_OVERRIDES(IRENDERPROGRESS_MEMBERS)
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderProgress)

  CInterfaceDispatch<IRenderProgress> m_dispatch;

 private:
  template <class T>
  HRESULT Read(T* out, const T& field);
  template <class T>
  HRESULT Write(T& field, T value);
  // position within 0 .. total (below 0 and NaN: 0).
  void ClampPosition(double position);

  CSharedLock m_lock;
  CSafeString m_text;
  double m_total = 0.0;
  double m_position = 0.0;
  LONG m_counters[5] = {0, 0, 0, 0, 0};
  BOOL m_finished = FALSE;
  BOOL m_abort = FALSE;
};
