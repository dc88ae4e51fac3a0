#pragma once
// CInterfacesOle: an interface object with its automation face (IInterfaces).
// Every interface kind derives from it, and the interfaces collection is one
// too. The automation object is made with the interface object and lives as
// long as clients hold it; the interface object detaches it when it goes, so
// a client holding it afterwards gets E_FAIL from the object's own members
// and no object by position (the count, the names and lookups by name still
// answer for the registry).
#include "hardware/interfaces/Interfaces.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class InterfacesDispatch;

class CInterfacesOle : public CInterfaces {
 public:
  explicit CInterfacesOle(std::string className = "CInterfaces", long kind = 0, std::string kindText = {});
  ~CInterfacesOle() override;
  CInterfacesOle(const CInterfacesOle&) = delete;
  CInterfacesOle& operator=(const CInterfacesOle&) = delete;

  // The automation object (no reference added).
  IDispatch* GetDispatch() const;

 private:
  InterfacesDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
