#pragma once
// CCmdVideoSwitch: the command object of a video switch; the CAN variant
// writes a track's word with "CK<track><word><value>", reads it with
// "Ck<track><word>" (hexadecimal), clears a track ("CK<track>00000") or all
// ("CK800000") and latches the registers ("CKF00000", then the node's error
// check). A dummy command sends nothing and succeeds (reads answer 0).
#include <cstdint>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdVideoSwitch : public CCmdObject {
 public:
  explicit CCmdVideoSwitch(std::string className = "CCmdVideoSwitch") : CCmdObject(std::move(className)) {}
  virtual bool WritePart(int track, int word, uint16_t value);
  virtual bool ReadPart(int track, int word, uint16_t& value);
  virtual bool ClearRegister(int track);
  virtual bool ClearAllRegister();
  virtual bool UpdateAllRegister();
};

class CCmdVideoSwitchCan : public CCmdVideoSwitch {
 public:
  explicit CCmdVideoSwitchCan(bool dummy) : CCmdVideoSwitch("CCmdVideoSwitchCan") { SetDummy(dummy); }
  // The interface reads "connected" and the first word of track 0 reads back.
  bool IsHwAccessible() override;
  bool WritePart(int track, int word, uint16_t value) override;
  bool ReadPart(int track, int word, uint16_t& value) override;
  bool ClearRegister(int track) override;
  bool ClearAllRegister() override;
  bool UpdateAllRegister() override;
  bool IsDummyCommand() const override { return dummy_; }
  void SetDummy(bool dummy) { dummy_ = dummy; }

 private:
  bool Send(const char* format, int a, int b, int value);
  bool dummy_ = false;
  bool accessible_ = false;
};

}  // namespace yrel::hardware
