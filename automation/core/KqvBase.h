#pragma once
// CKqvBase: the base of every wrapper of a server object (hardware and data
// wrappers, the two server connections, options, tools, information,
// constants, calibration). It keeps the wrapper's connected and
// item-selected states and its class name, and binds the dispatch drivers
// that derived wrappers own to server objects. Every forwarding operation of
// a wrapper tests the connected flag first and answers its neutral value
// (0, 0.0, FALSE, an empty string, a null dispatch) without it.
//
// Owner: whoever holds the wrapper (by value, mostly). Threads: the host's
// main thread. A driver holds one reference and releases it when it is
// detached, re-bound or destroyed.
#include "platform/afx/Object.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/String.h"

class CKqvBase : public CObject {
 public:
  CKqvBase();
  ~CKqvBase() override;
  CKqvBase(const CKqvBase&) = delete;
  CKqvBase& operator=(const CKqvBase&) = delete;

  // Clears the item-selected flag; TRUE when the connected flag is set.
  virtual BOOL ResetSelection();
  // Binds driver to dispatch, taking over the caller's reference (a driver
  // that holds an object lets it go first). FALSE for a null driver or
  // dispatch (the driver stays as it was) and when the binding raises.
  // name labels the binding (the server object's name).
  virtual BOOL AttachObject(COleDispatchDriver* driver, IDispatch* dispatch, LPCSTR name);
  // As AttachObject below a parent: FALSE without touching the driver when
  // the parent driver is null.
  virtual BOOL AttachItem(COleDispatchDriver* driver, COleDispatchDriver* parent, IDispatch* dispatch, LPCSTR name);
  // Releases what the driver holds; any failure is swallowed (the driver
  // ends empty). Nothing for an empty driver.
  virtual void DetachObject(COleDispatchDriver* driver, LPCSTR name);
  // Hooks of the slot table no wrapper overrides: both answer TRUE.
  virtual BOOL OnBinding(LPVOID, LPVOID);
  virtual BOOL OnBinding(LPVOID);
  // Writes the class name and clears both flags.
  virtual void Initialize();
  // Clears both flags.
  virtual void Reset();

  // How many server objects the library's wrappers hold: raised by every
  // binding, lowered by every release.
  static LONG GetAttachedCount();

  BOOL IsConnected() const { return m_bConnected; }
  BOOL IsItemSelected() const { return m_bItemSelected; }
  const CString& GetClassName() const { return m_strClassName; }

 protected:
  BOOL m_bConnected = FALSE;
  BOOL m_bItemSelected = FALSE;
  CString m_strClassName;
};
