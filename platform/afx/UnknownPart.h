#pragma once
// A command target's implementation of a plain COM interface (one that is not
// a dispatch interface) as a member object: the member derives from
// AfxNestedInterface<Interface>, overrides the interface's own slots and is
// named in the target's interface map with INTERFACE_MEMBER. IUnknown goes to
// the target's one reference count and interface map, so the interface's
// slots do not become members of the target itself.
#include "platform/afx/CmdTarget.h"

template <class Interface>
class AfxNestedInterface : public Interface {
 public:
  explicit AfxNestedInterface(CCmdTarget* outer) : m_pOuter(outer) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return m_pOuter->ExternalQueryInterface(&riid, object); }
  STDMETHODIMP_(ULONG) AddRef() override { return m_pOuter->ExternalAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_pOuter->ExternalRelease(); }

 protected:
  CCmdTarget* m_pOuter;
};

// The member `member` of theClass answers iid.
#define INTERFACE_MEMBER(theClass, iid, member) \
  {&(iid), [](CCmdTarget* t) -> IUnknown* { return &static_cast<theClass*>(t)->member; }},
