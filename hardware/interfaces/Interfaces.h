#pragma once
// CInterfaces: the base of every interface object a device command travels
// through. Each kind overrides what its transport does; the defaults answer
// failure (or nothing), so a device bound to the wrong kind learns it at
// once. Indices are a device's slot in its node's pacing table (0-99).
#include <array>
#include <atomic>
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CInterfaces : public CKqvObject {
 public:
  explicit CInterfaces(std::string className = "CInterfaces", long kind = 0, std::string kindText = {})
      : CKqvObject(std::move(className)), kind_(kind), kindText_(std::move(kindText)) {
    SetTableName("Ketra Interfaces");
  }

  // The hardware type code (501 CAN gateway, 502 serial port, 503 null ...).
  long Kind() const { return kind_; }
  // The kind as the automation names it ("Null Device", "SCSI" ...).
  const std::string& KindText() const { return kindText_; }
  const std::string& ControlName() const { return control_; }
  const std::string& Address() const { return address_; }
  const std::string& Version() const { return version_; }
  // Reads the common columns, then "Control", "Address" and "Version".
  void ReadInterfaceFields(const DeviceRecord& record);
  // Reads the object's own record of "Ketra Interfaces" again (when the
  // database has it) and initialises the object again; Init's answer. A
  // kind without columns of its own goes through its read with no record.
  BOOL Reboot();

  // A command block of the electronics unit: identifier, number and seven
  // parameters.
  using DspBlock = std::array<LONG, 9>;

  // Object number `index` (0-based) of the interface registry, whichever
  // object is asked; false (and null) outside 0 to count - 1.
  virtual bool GetInterfaceByIndex(long index, CInterfaces** object) const;
  virtual std::string ReadAnswer(char terminator, long timeoutMs);
  virtual bool Send(const std::string& text);
  virtual bool SendDspCommand(const DspBlock& block);
  virtual long ReservedQuery() { return 0; }
  virtual bool SendCmd(const std::string& text);
  virtual bool SendCmdWait4AnswerTout(const std::string& text, std::string& answer, long timeoutMs);
  virtual bool SendCmdWait4Answer(const std::string& text, std::string& answer);
  virtual void FreeLine() {}
  virtual void PurgeReceiveQueue() {}
  virtual char ReadChar() { return 0; }
  virtual bool WriteChar(char) { return false; }
  virtual std::string GetFirmwareVersion() { return {}; }
  virtual bool Reset() { return false; }
  virtual bool SetNodeTimestamp(int, long long) { return false; }
  virtual bool GetNodeTimestamp(int, long long&) { return false; }
  virtual bool SetNodeMinInterval(int, double) { return false; }
  virtual void WaitNodeInterval(int) {}
  virtual void MarkNodeTime(int) {}
  virtual std::string DecodeFaultAnswer(const std::string&) { return {}; }
  virtual bool SendCmdWait4AnswerCT(const std::string& text, std::string& answer, char terminator, long timeoutMs);
  virtual std::string GetNodeErrorText(long) { return {}; }
  virtual bool SendCmdRead3Chars(const std::string& text, std::string& answer);

  // Every device command is followed by its node's error-byte query while
  // this is on; off when the server starts.
  static void EnableReadEb(bool on) { readEb_ = on; }
  static bool ReadEbEnabled() { return readEb_; }

 protected:
  void SetKind(long kind) { kind_ = kind; }
  // False for a kind that has no columns in the table to read.
  virtual bool ReadsOwnColumns() const { return true; }

 private:
  long kind_;
  std::string kindText_;
  std::string control_, address_, version_;
  static inline std::atomic<bool> readEb_{false};
};

}  // namespace yrel::hardware
