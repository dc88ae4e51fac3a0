#pragma once
// The class factory of one creatable class of the server. Lives as long as
// its references; LockServer keeps the library loaded.
#include "fcs/correlator/core/ComObject.h"

namespace correlix {

class ClassFactory : public ComObject<IClassFactory> {
 public:
  // A new object with one reference, made part of `outer` when that is not null
  // (then the inner IUnknown is returned).
  using Creator = IUnknown* (*)(IUnknown* outer);
  explicit ClassFactory(Creator creator) : creator_(creator) {}

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  Creator creator_;
};

}  // namespace correlix
