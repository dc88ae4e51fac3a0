#pragma once
// CStatus (kind "Status", "KQV Status Signal"): the status byte of a CAN
// node's sub-address, read by named signals. Each signal of "Available
// Status Signals" has a mask ("BitValue", binary) and a level
// ("Validaty"): active = (byte AND mask) ? NOT level : level, on the low 8
// bits. The definitions are read afresh at every Init. Apartment thread;
// queries go through the node's CAN lock.
#include <memory>
#include <vector>

#include "hardware/interfaces/CmdStatus.h"
#include "hardware/interfaces/StatusOle.h"

namespace yrel::hardware {

class CStatus : public CStatusOle {
 public:
  CStatus() : CStatusOle("CStatus") {}
  ~CStatus() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool StatusCount(long& count) override;
  bool AvailableStatus(std::string& name, long index) override;
  bool ReadSignals(bool& state, const std::string& signal) override;
  bool ReadWholeSignal(BYTE& byte) override;
  bool RebootDevice() override;

  // Replaces the signals by those given (the database's definitions).
  struct Signal {
    std::string bits, name, validity;
  };
  void DefineSignals(const std::vector<Signal>& signals);
  CCmdStatusCan* CommandObject() const { return command_.get(); }
  static long MaskOf(const std::string& bits);

 private:
  std::vector<Signal> ReadSignalDefinitions();

  std::unique_ptr<CCmdStatusCan> command_;
  std::vector<long> masks_;
  std::vector<BYTE> levels_;
  std::vector<std::string> names_;
  bool manual_ = false;
};

}  // namespace yrel::hardware
