/*
 * Serves two integration-time options, each with a getter and a setter. The getters work without a
 * set-up, while the setters answer E_UNEXPECTED until Attach has supplied one that has a requested
 * set. A refused apply ends the setter before the registry write, so the getter goes on answering
 * the old value.
 */
#include "scan/automation/YrelRastrionOptions.h"

#include <new>

#include "scan/parameters/ScanOptions.h"
#include "scan/parameters/ScanParameterSet.h"

// The caller receives the object's first reference, or null when memory runs out.
CYrelRastrionOptions* CYrelRastrionOptions::Create(IUnknown* controller) {
  return new (std::nothrow) CYrelRastrionOptions(controller);
}

void CYrelRastrionOptions::Attach(IScanSetupOperations* setup, CRITICAL_SECTION* lock) {
  // Kept aside because lock_ changes below; leaving the new lock would release one that was never
  // entered here.
  CRITICAL_SECTION* held = lock_;
  if (held) EnterCriticalSection(held);
  setup_ = setup;
  lock_ = lock;
  if (held) LeaveCriticalSection(held);
}

HRESULT CYrelRastrionOptions::get_UseMaximumPossibleIntegrationTime(BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = CScanOptions::ReadUseMaximumPossibleIntegrationTime() ? -1 : 0;
  return S_OK;
}

HRESULT CYrelRastrionOptions::put_UseMaximumPossibleIntegrationTime(BOOL value) {
  CScanParameterSet* set = setup_ ? setup_->RequestedSet() : nullptr;
  if (!set) return E_UNEXPECTED;
  set->SetUseMaximumPossibleIntegrationTime(value ? 1 : 0);
  if (!setup_->ApplyScanParameters()) return E_FAIL;
  return CScanOptions::WriteUseMaximumPossibleIntegrationTime(value ? 1 : 0) ? S_OK : E_FAIL;
}

HRESULT CYrelRastrionOptions::get_DefaultIntegrationTimeRatio(double* value) {
  if (!value) return E_INVALIDARG;
  *value = CScanOptions::ReadDefaultIntegrationTimeRatio();
  return S_OK;
}

HRESULT CYrelRastrionOptions::put_DefaultIntegrationTimeRatio(double value) {
  CScanParameterSet* set = setup_ ? setup_->RequestedSet() : nullptr;
  if (!set) return E_UNEXPECTED;
  set->SetDefaultIntegrationTimeRatio(value);
  if (!setup_->ApplyScanParameters()) return E_FAIL;
  return CScanOptions::WriteDefaultIntegrationTimeRatio(value) ? S_OK : E_FAIL;
}
