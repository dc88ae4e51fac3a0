/*
 * Turns the yes or no of the object's CSharedLock into an HRESULT and records refusals, so that a
 * COM client can ask for the reason afterwards.
 */
#include "dataserver/render3d/com/SharedLockImpl.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

STDMETHODIMP ISharedLockImpl::LockShared() {
  // Waits for its turn; there is no refusal to pass on, so the answer is S_OK once the call
  // returns.
  m_exposedLock->LockShared();
  return S_OK;
}

STDMETHODIMP ISharedLockImpl::TryLockShared() {
  return m_exposedLock->TryLockShared() ? S_OK : RecordError(E_ACCESSDENIED);
}

STDMETHODIMP ISharedLockImpl::LockExclusive() {
  return m_exposedLock->LockExclusive() ? S_OK : E_UNEXPECTED;  // recorded by the lock
}

STDMETHODIMP ISharedLockImpl::TryLockExclusive() {
  return m_exposedLock->TryLockExclusive() ? S_OK : RecordError(E_ACCESSDENIED);
}

STDMETHODIMP ISharedLockImpl::UnlockShared() {
  return m_exposedLock->UnlockShared() ? S_OK : RecordError(E_UNEXPECTED);
}

STDMETHODIMP ISharedLockImpl::UnlockExclusive() {
  return m_exposedLock->UnlockExclusive() ? S_OK : RecordError(E_UNEXPECTED);
}
