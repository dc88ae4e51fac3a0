#pragma once
// Running objects within the process: a program registers its active object
// under its CLSID, and clients find it with GetActiveObject instead of
// creating a new one. A strong registration keeps a reference until revoked;
// a weak one keeps none, so its owner must revoke it before the object goes.
// Any thread.
#include "platform/com/Unknown.h"

#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1
#define MK_S_MONIKERALREADYREGISTERED HR_(0x000401E7L)

struct IBindCtx;
typedef IBindCtx* LPBINDCTX;

struct IRunnableObject : IUnknown {
  STDMETHOD(GetRunningClass)(LPCLSID clsid) PURE;
  STDMETHOD(Run)(LPBINDCTX context) PURE;
  STDMETHOD_(BOOL, IsRunning)() PURE;
  STDMETHOD(LockRunning)(BOOL lock, BOOL lastUnlockCloses) PURE;
  STDMETHOD(SetContainedObject)(BOOL contained) PURE;

 protected:
  ~IRunnableObject() = default;
};
YREL_DECLARE_IID(IRunnableObject, 0x00000126, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// A second registration of a CLSID answers MK_S_MONIKERALREADYREGISTERED;
// the first stays the one GetActiveObject finds.
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* cookie);
HRESULT RevokeActiveObject(DWORD cookie, void* reserved);
// MK_E_UNAVAILABLE when no object of the class is registered.
HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);
// Runs an object that is runnable (IRunnableObject); others run already.
HRESULT OleRun(IUnknown* object);
