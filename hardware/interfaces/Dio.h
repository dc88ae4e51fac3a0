#pragma once
// CDIO (kind "DIO", 525): one register of digital lines on a CAN node, the
// spectral unit ("REGSPECT") or the electronics unit. Values are clamped
// to [minimum, maximum] unless the maximum is -1, and a value equal to the
// last written one is not written again. Access ("Read Write") decides what
// may be read and written. Owns its command object. Apartment thread.
#include <memory>

#include "hardware/interfaces/CmdDio.h"
#include "hardware/interfaces/DioOle.h"

namespace yrel::hardware {

class CDIO : public CDIOOle {
 public:
  enum Access { kNone = 0, kReadable = 1, kWritable = 2, kReadWrite = 3 };

  CDIO() : CDIOOle("CDIO") {}

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  long ReadMaxValue() override { return maximum_; }
  long ReadMinValue() override { return minimum_; }
  bool WriteValue(long value) override;
  bool WriteBits(long value, long mask) override;
  bool ReadValue(long& value) override;
  long GetDioValue() override { return current_; }
  bool RebootDevice() override;
  std::string KindText() const override;
  std::string GetSummary() const { return Summary(); }
  CCmdDIO* GetCommandObject() const { return command_.get(); }

 private:
  int group_ = 0;
  long resolution_ = 0, minimum_ = 0, maximum_ = -1;
  long current_ = 0;
  int access_ = kNone;
  std::unique_ptr<CCmdDIO> command_;
  long lastWritten_ = -1;
};

}  // namespace yrel::hardware
