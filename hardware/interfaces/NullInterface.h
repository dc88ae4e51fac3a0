#pragma once
// CiNull: the interface that accepts everything: sends succeed and answers
// are empty. Devices wired to nothing are bound to it.
#include "hardware/interfaces/InterfacesOle.h"

namespace yrel::hardware {

class CiNull : public CInterfacesOle {
 public:
  CiNull() : CInterfacesOle("CiNull", 503, "Null Device") {}
  BOOL ReadFieldsData(const DeviceRecord& record) override {
    ReadCommonFields(record);
    return TRUE;
  }
  BOOL Init() override {
    SetState(201);
    return TRUE;
  }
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
