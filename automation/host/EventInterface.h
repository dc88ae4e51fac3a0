#pragma once
// The host's side of the servers' events. CEventInterface turns one call of
// a server into a posted event record (see EventRecord.h): it allocates the
// record, copies the parameter and posts message 1025 to the application's
// main frame, which delivers it later from its message loop, never inside
// the server's call. Without the application object, or while its event
// delivery is off, the event is dropped.
//
// CoEventInterface is the event-handler object the host hands a server
// (coclass EventInterface, interface IEventInterface): each of its two
// members passes the call to the application's CEventInterface.
//
// Owner: CEventInterface is a member of the application object;
// CoEventInterface objects belong to the servers that hold them. Threads:
// servers may call from their own threads (posting only allocates and posts).
#include <atomic>

#include "automation/core/KqvInterface.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "interfaces/dataserver/IEventInterface.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CKqvVbaApp;

class CEventInterface : public CKqvInterface {
 public:
  CEventInterface();
  // The application whose main frame receives the records (null: none).
  void SetOwner(CKqvVbaApp* application) { owner_ = application; }
  CKqvVbaApp* GetOwner() const { return owner_; }

  // FALSE when the event was dropped. A record that cannot be allocated
  // raises the framework's dispatch error 61475.
  BOOL PostEvent(LONG eventNumber, const VARIANT& parameter);
  BOOL PostPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter);

  void Initialize() override;

 private:
  std::atomic<CKqvVbaApp*> owner_{nullptr};
};

class CoEventInterface : public CComObjectRootEx<CComMultiThreadModel>,
                         public CComCoClass<CoEventInterface, &CLSID_EventInterface>,
                         public IDispatchImpl<IEventInterface>,
                         public ISupportErrorInfoImpl<&IID_Kqv7VbaEventInterface>,
                         public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoEventInterface)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IEventInterface)
  COM_INTERFACE_ENTRY_IID(IID_Kqv7VbaEventInterface, IEventInterface)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  END_COM_MAP()

  // The class has no registry entries of its own.
  static HRESULT UpdateRegistry(BOOL) { return S_OK; }

  CoEventInterface();
  void Initialize() override;

  STDMETHOD(ThrowEvent)(LONG lEvent, VARIANT vParameter) override;
  STDMETHOD(ThrowObjectPropertyChanged)(LONG lEvent, BSTR strObjectName, LONG lProperty, VARIANT vParameter) override;

 private:
  CEventInterface* target_;
};
