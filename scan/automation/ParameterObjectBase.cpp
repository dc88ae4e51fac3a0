/*
 * Attaches the object to a set-up, runs apply operations up to the first failure, and turns one
 * part of the parameter set into a BSTR that the caller must free.
 */
#include "scan/automation/ParameterObjectBase.h"

#include "platform/com/Bstr.h"
#include "scan/parameters/ScanParameterSet.h"

void CParameterObjectBase::Attach(IScanSetupOperations* setup, CScanParameterSet* set, LONG readOnly,
                                  CRITICAL_SECTION* lock) {
  CRITICAL_SECTION* held = lock_;
  // The first call finds no lock and holds nothing. Later calls leave the lock they entered,
  // because CHold keeps its own copy.
  CHold hold(held);
  setup_ = setup;
  set_ = set;
  readOnly_ = readOnly;
  lock_ = lock;
}

HRESULT CParameterObjectBase::Apply(std::initializer_list<ApplyOperation> applies) {
  for (ApplyOperation apply : applies)
    if (!(setup_->*apply)()) return E_FAIL;
  return S_OK;
}

HRESULT CParameterObjectBase::DumpText(BSTR* text, DumpPart part) const {
  CHold hold(lock_);
  if (!text) return E_INVALIDARG;
  *text = nullptr;
  if (!IsAttached()) return E_OUTOFMEMORY;
  const CScanHardwareModel* model = setup_->HardwareModel();
  if (!model) return E_UNEXPECTED;
  CSafeString written;
  if (!part(*set_, model, written)) return E_OUTOFMEMORY;
  *text = yrel::com::BstrFromUtf8(static_cast<const char*>(written));
  return *text ? S_OK : E_OUTOFMEMORY;
}
