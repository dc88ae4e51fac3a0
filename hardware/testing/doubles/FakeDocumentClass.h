#pragma once
// Makes the hardware server double creatable as "Ketra.Document": while the
// object lives, creating CLSID_KetraDocument in this process (any context)
// hands out the double's document. Counts the creations. Owned by the test,
// which keeps the double alive longer; main thread.
#include "hardware/testing/doubles/FakeHardwareServer.h"

namespace yrel::hardware::testing {

class FakeDocumentClass {
 public:
  explicit FakeDocumentClass(FakeHardwareServer& server);
  ~FakeDocumentClass();
  FakeDocumentClass(const FakeDocumentClass&) = delete;
  FakeDocumentClass& operator=(const FakeDocumentClass&) = delete;

  int Creations() const;
  // Names the class "Ketra.Document" in the registry, for the callers that
  // find it by name (CLSIDFromProgID).
  static bool RegisterProgId();

  struct Factory;

 private:
  Factory* factory_;
  DWORD cookie_ = 0;
};

}  // namespace yrel::hardware::testing
