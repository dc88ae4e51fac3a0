#pragma once
// CKqvVbaDocPeer: the dual site of one macro project document (coclass
// Kqv7VbaDoc, IVobrinDoc): the document as its engine project sees it, with
// the header's fields, and the connection point of DVobrinDocEvents through
// which the document fires its project events to the macros of its module.
// The engine asks it to show the project (its view's frame to the top) and
// to save it (the editor's save: the document's Save, then event 1006).
// Once the document has gone every member answers E_UNEXPECTED.
//
// Owner: its references (the document keeps one and disconnects before it
// lets go). Threads: the host's main thread.
#include "interfaces/automation/IVobrinDoc.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcDual.h"

class CKqvVbaDoc;

class CKqvVbaDocPeer final : public CApcDualSite<CKqvVbaDoc, IVobrinDoc>,
                             public IConnectionPointContainer,
                             public IApcProjectHost,
                             public IProvideClassInfo2Impl<&CLSID_Kqv7VbaDoc, DVobrinDocEvents, IVobrinDoc> {
 public:
  explicit CKqvVbaDocPeer(CKqvVbaDoc* document);

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return CApcDualSite::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return CApcDualSite::Release(); }
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;
  STDMETHOD(ShowProject)() override;
  STDMETHOD(SaveProject)() override;

  YREL_DISP_OVERRIDES(IVOBRINDOC_MEMBERS)

  // A project event to the connected macros: DISPID and arguments in call order.
  HRESULT Fire(DISPID event, const VARIANT* args = nullptr, UINT count = 0) const;

 private:
  ~CKqvVbaDocPeer() override = default;
  static IConnectionPointContainer* Container(void* self);
  HRESULT AppDual(IVobrinApp** value);
  yrel::com::ConnectionPoint point_;
};
