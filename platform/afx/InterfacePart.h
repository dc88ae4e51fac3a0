#pragma once
// A command target's implementation of a declared dispatch or dual
// interface: the class derives from CCmdTarget and from
// AfxInterfacePart<Class, Interface>, overrides the interface's slots, and
// names the part in its interface map (and in its dispatch map when it is
// the object's IDispatch). IUnknown goes to the target's one reference count
// and interface map; names, Invoke by DISPID and the type information come
// from the interface's DISPID table.
//
// Threads: the apartment the object lives in.
#include "platform/afx/CmdTarget.h"
#include "platform/atl/IDispatchImpl.h"

template <class Outer, class Interface>
class AfxInterfacePart : public IDispatchImpl<Interface> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return Target()->ExternalQueryInterface(&riid, object); }
  STDMETHODIMP_(ULONG) AddRef() override { return Target()->ExternalAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Target()->ExternalRelease(); }

 private:
  CCmdTarget* Target() { return static_cast<CCmdTarget*>(static_cast<Outer*>(this)); }
};
