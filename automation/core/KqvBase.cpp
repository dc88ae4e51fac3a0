/*
 * Binds dispatch drivers to server objects and keeps the library's tally of bindings. AttachObject
 * frees a driver through DetachObject before it binds the next object, and both move the tally in
 * the library's own state, whichever module state is current. AttachItem only adds the parent test
 * in front.
 */
#include "automation/core/KqvBase.h"

#include "automation/core/KqvModuleState.h"

CKqvBase::CKqvBase() { CKqvBase::Initialize(); }

CKqvBase::~CKqvBase() {
  try {
    CKqvBase::Reset();
  } catch (...) {
  }
}

BOOL CKqvBase::ResetSelection() {
  m_bItemSelected = FALSE;
  return m_bConnected;
}

BOOL CKqvBase::AttachObject(COleDispatchDriver* driver, IDispatch* dispatch, LPCSTR name) {
  if (!driver || !dispatch) return FALSE;
  try {
    // Without this step a re-bound driver would be counted twice; with it the tally goes from 1 to
    // 0 and back to 1.
    if (driver->m_lpDispatch) DetachObject(driver, name);
    driver->AttachDispatch(dispatch, TRUE);
    ++KqvLibraryState().attachedDispatches;
    return TRUE;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return FALSE;
}

BOOL CKqvBase::AttachItem(COleDispatchDriver* driver, COleDispatchDriver* parent, IDispatch* dispatch, LPCSTR name) {
  if (!parent) return FALSE;
  return AttachObject(driver, dispatch, name);
}

void CKqvBase::DetachObject(COleDispatchDriver* driver, LPCSTR) {
  if (!driver || !driver->m_lpDispatch) return;
  try {
    driver->ReleaseDispatch();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  // Emptied even when the release raised, so a second detach returns early and does not lower the
  // tally again.
  driver->m_lpDispatch = nullptr;
  --KqvLibraryState().attachedDispatches;
}

LONG CKqvBase::GetAttachedCount() { return KqvLibraryState().attachedDispatches; }

BOOL CKqvBase::OnBinding(LPVOID, LPVOID) { return TRUE; }

BOOL CKqvBase::OnBinding(LPVOID) { return TRUE; }

void CKqvBase::Initialize() {
  m_strClassName = "CKqvBase";
  m_bConnected = FALSE;
  m_bItemSelected = FALSE;
}

void CKqvBase::Reset() {
  m_bConnected = FALSE;
  m_bItemSelected = FALSE;
}
