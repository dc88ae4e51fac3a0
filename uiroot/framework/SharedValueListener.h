#pragma once
// CSharedValueListener: the face through which the root's shared value store
// (CCommandGroupList) reaches a command group: the events the root receives,
// the property events and the changes of the shared values. The hooks do
// nothing unless the group overrides them. Attach appends the listener to the
// store; the destructor takes it out again.
//
// Owner: the command group object it is a base of; main thread only.
#include "platform/com/Variant.h"

namespace frontis {

class CCommandGroupList;

class CSharedValueListener {
 public:
  CSharedValueListener() = default;
  CSharedValueListener(const CSharedValueListener&) = delete;
  CSharedValueListener& operator=(const CSharedValueListener&) = delete;
  virtual ~CSharedValueListener();

  // Remembers the store and joins its listeners (once; a second store replaces the first).
  HRESULT Attach(CCommandGroupList* store);
  CCommandGroupList* GetStore() const { return m_pStore; }

  virtual void OnEvent(LONG /*eventNumber*/, const VARIANT& /*value*/) {}
  virtual void OnObjectPropertyChanged(LONG /*eventNumber*/, const char* /*objectName*/, LONG /*propertyNumber*/,
                                       const VARIANT& /*value*/) {}
  // An empty value announces the index without a stored value.
  virtual void OnSharedValueChanged(LONG /*index*/, const VARIANT& /*value*/) {}

 private:
  friend class CCommandGroupList;
  CCommandGroupList* m_pStore = nullptr;
};

}  // namespace frontis
