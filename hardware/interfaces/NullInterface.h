#pragma once
// CiNull: the interface that accepts everything: sends succeed and answers
// are empty. Devices of a simulated bench are bound to it.
#include "hardware/interfaces/Interfaces.h"

namespace yrel::hardware {

class CiNull : public CInterfaces {
 public:
  CiNull() : CInterfaces("CiNull", 503) {}
  std::string ReadAnswer(char, long) override { return {}; }
  bool Send(const std::string&) override { return true; }
  bool SendCmd(const std::string&) override { return true; }
  bool SendCmdWait4Answer(const std::string&, std::string& answer) override {
    answer.clear();
    return true;
  }
  bool WriteChar(char) override { return true; }
};

}  // namespace yrel::hardware
