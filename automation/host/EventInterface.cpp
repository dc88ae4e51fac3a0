/*
 * Packs a server's event into a heap record and posts it, so the server does not wait for the
 * receivers. A call enters through CoEventInterface, which forwards it to the application's
 * CEventInterface; that one tests whether delivery is on, fills the record and posts it. Ownership
 * moves with the message: a successful post gives the record to the receiver, a failed one frees
 * it here.
 */
#include "automation/host/EventInterface.h"

#include <cstring>
#include <new>

#include "automation/core/KqvMember.h"
#include "automation/host/EventRecord.h"
#include "automation/host/KqvVbaApp.h"

namespace {

constexpr WORD kOutOfMemoryCode = 61475;  // 0xF023, also the description's string resource

[[noreturn]] void RaiseOutOfMemory() {
  auto* e = new COleDispatchException;
  e->m_wCode = kOutOfMemoryCode;
  e->m_scError = E_OUTOFMEMORY;
  e->m_strDescription = "Out of memory: the event is lost.";
  throw e;
}

// A record with a copy of the parameter; null when either allocation fails.
CEventRecord* NewRecord(const VARIANT& parameter) {
  auto* record = new (std::nothrow) CEventRecord;
  auto* value = new (std::nothrow) VARIANT;
  // Deleting a null pointer does nothing, so one branch covers the failure of either allocation or
  // of both.
  if (!record || !value) {
    delete record;
    delete value;
    return nullptr;
  }
  VariantInit(value);
  // A failed copy does not lose the event: it goes out with an empty parameter.
  if (FAILED(VariantCopy(value, &parameter))) VariantInit(value);
  record->parameter = value;
  return record;
}

BOOL Post(CKqvVbaApp* application, WPARAM kind, CEventRecord* record) {
  // Once posted, the record may already be freed by the receiver, so nothing here may touch it
  // again.
  if (application->PostToMainWindow(kEventRecordMessage, kind, reinterpret_cast<LPARAM>(record))) return TRUE;
  FreeEventRecord(record);
  return FALSE;
}

}  // namespace

void FreeEventRecord(CEventRecord* record) {
  if (!record) return;
  if (record->parameter) {
    // Releases the string, array or interface inside; deleting the VARIANT alone would leak it.
    VariantClear(record->parameter);
    delete record->parameter;
  }
  delete record;
}

CEventInterface::CEventInterface() { CEventInterface::Initialize(); }

void CEventInterface::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CEventInterface";
}

BOOL CEventInterface::PostEvent(LONG eventNumber, const VARIANT& parameter) {
  // Read once, since another thread may call SetOwner between the test and the use.
  CKqvVbaApp* application = owner_.load();
  if (!application || !application->IsEventDeliveryEnabled()) return FALSE;
  CEventRecord* record = NewRecord(parameter);
  if (!record) RaiseOutOfMemory();
  record->eventNumber = eventNumber;
  return Post(application, kPlainEventRecord, record);
}

BOOL CEventInterface::PostPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                        const VARIANT& parameter) {
  CKqvVbaApp* application = owner_.load();
  if (!application || !application->IsEventDeliveryEnabled()) return FALSE;
  CEventRecord* record = NewRecord(parameter);
  if (!record) RaiseOutOfMemory();
  record->eventNumber = eventNumber;
  if (objectName) {
    // With 512 or more characters strncpy writes no terminator. A name of 600 keeps indexes 0 to
    // 511, and the zero goes to 512.
    std::strncpy(record->objectName, objectName, kEventObjectNameLength);
    record->objectName[kEventObjectNameLength] = 0;
  }
  record->propertyNumber = propertyNumber;
  return Post(application, kPropertyEventRecord, record);
}

CoEventInterface::CoEventInterface() {
  CoEventInterface::Initialize();
  CKqvVbaApp* application = CKqvVbaApp::Get();
  target_ = application ? &application->GetEventInterface() : nullptr;
}

void CoEventInterface::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoEventInterface";
}

STDMETHODIMP CoEventInterface::ThrowEvent(LONG lEvent, VARIANT vParameter) {
  return KqvMember(IID_Kqv7VbaEventInterface, [&]() -> HRESULT {
    if (!target_) return E_FAIL;
    // The result is not passed on: a dropped event still returns S_OK to the server.
    target_->PostEvent(lEvent, vParameter);
    return S_OK;
  });
}

STDMETHODIMP CoEventInterface::ThrowObjectPropertyChanged(LONG lEvent, BSTR strObjectName, LONG lProperty,
                                                          VARIANT vParameter) {
  return KqvMember(IID_Kqv7VbaEventInterface, [&]() -> HRESULT {
    if (!target_) return E_FAIL;
    const CString name = KqvText(strObjectName);
    target_->PostPropertyEvent(lEvent, name, lProperty, vParameter);
    return S_OK;
  });
}
