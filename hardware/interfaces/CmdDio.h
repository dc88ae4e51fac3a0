#pragma once
// CCmdDIO: the command object of a digital port. The CAN variant writes
// "CB<sub>,<value>" and reads "Cb<sub>" (keeping the value, so single bits
// change without reading the register), the spectral unit's variant reads
// "Cv<sub>" in hex, the electronics unit's variant uses its user port
// ("REG360" out, "REG370" in) or command 26. The CAN variants talk to the
// node directly, without pacing. Nothing is sent while simulated or not
// accessible (the command answers true).
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdDIO : public CCmdObject {
 public:
  CCmdDIO(std::string className, bool simulated) : CCmdObject(std::move(className)), simulated_(simulated) {}

  void SetPort(const std::string& name, int resolution, int group) {
    name_ = name;
    resolution_ = resolution;
    group_ = group;
  }
  // Simulated: true; else whether the interface reads "connected".
  bool IsHwAccessible() override;
  virtual bool WriteValue(long value);
  virtual bool WriteBits(long value, long mask);
  virtual bool ReadValue(long& value);
  long Cached() const { return cached_; }

 protected:
  bool Skipped() const { return !accessible_ || simulated_; }
  const std::string& PortName() const { return name_; }
  int Resolution() const { return resolution_; }
  int Group() const { return group_; }
  long cached_ = 0;

 private:
  bool simulated_;
  bool accessible_ = false;
  std::string name_;
  int resolution_ = 0, group_ = 0;
};

class CCmdDIOCan : public CCmdDIO {
 public:
  explicit CCmdDIOCan(bool simulated) : CCmdDIO("CCmdDIOCan", simulated) {}
  bool WriteValue(long value) override;
  bool WriteBits(long value, long mask) override;
  bool ReadValue(long& value) override;
};

class CCmdDIOSpect : public CCmdDIO {
 public:
  explicit CCmdDIOSpect(bool simulated) : CCmdDIO("CCmdDIOSpect", simulated) {}
  bool ReadValue(long& value) override;
};

class CCmdDIODsp : public CCmdDIO {
 public:
  static constexpr int kPortCommand = 26;
  explicit CCmdDIODsp(bool simulated) : CCmdDIO("CCmdDIODsp", simulated) {}
  bool WriteValue(long value) override;
  bool WriteBits(long value, long mask) override;
  bool ReadValue(long& value) override;
};

}  // namespace yrel::hardware
