#pragma once
// CCmdRevolver: the command object of a filter wheel or revolver, owned by
// its device. The base answers with the base-class report;
// CCmdRevolverStativF speaks the stand node's protocol.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdRevolver : public CCmdObject {
 public:
  explicit CCmdRevolver(std::string className = "CCmdRevolver") : CCmdObject(std::move(className)) {}
  virtual bool ReadPositionCount(int& count);
  virtual bool ReadPosition(int& position);
  virtual bool IsBusy();
  virtual bool IsMoveBitSet(long mask);
  virtual bool SelectPosition(int position);
};

}  // namespace yrel::hardware
