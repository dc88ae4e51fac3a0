#pragma once
// CiCan: one node of the CAN bus (kind "CanBusMk1", 501, "CAN Device"),
// reached through the gateway on a serial port (its "Control"). It frames
// each command with the node's letter ("<letter>P<command>"), checks that
// the answer comes from the same node ("P<letter>..."), keeps the pacing
// table of its devices (sub-addresses 0-99), checks the node's firmware
// version when it starts and turns the node's fault codes into texts.
//
// Created and deleted by the interface collection on the booting thread.
// One process-wide lock serialises the traffic of every node, so a command
// and its answer are one exchange on the shared line; pacing waits run
// outside it. The serial port is not owned.
#include <array>
#include <string>

#include "hardware/interfaces/InterfacesOle.h"

namespace yrel::hardware {

class CiCan : public CInterfacesOle {
 public:
  static constexpr int kPacingEntries = 100;

  CiCan();

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  bool Send(const std::string& text) override;
  std::string ReadAnswer(char terminator, long timeoutMs) override;
  bool SendCmd(const std::string& text) override;
  bool SendCmdWait4Answer(const std::string& text, std::string& answer) override;
  bool SendCmdWait4AnswerTout(const std::string& text, std::string& answer, long timeoutMs) override;
  void FreeLine() override;
  std::string GetFirmwareVersion() override;
  bool Reset() override;
  bool SetNodeTimestamp(int index, long long ticks) override;
  bool GetNodeTimestamp(int index, long long& ticks) override;
  bool SetNodeMinInterval(int index, double ms) override;
  void WaitNodeInterval(int index) override;
  void MarkNodeTime(int index) override;
  std::string DecodeFaultAnswer(const std::string& answer) override;
  std::string GetNodeErrorText(long code) override;

  CInterfaces* ControlPort() const { return port_; }
  // The version text the database expects (replaced by the node's own
  // when they differ).
  const std::string& ExpectedVersion() const { return expected_; }

 private:
  struct Pacing {
    unsigned long tick = 0;      // tick count of the last command
    unsigned long interval = 0;  // milliseconds
  };
  std::string Framed(const std::string& text) const { return Address() + "P" + text; }
  // One exchange under the CAN lock; `dummyPasses`: a simulated "Dummy"
  // answer needs no address check.
  bool Exchange(const std::string& text, std::string& answer, long timeoutMs, bool dummyPasses);
  bool CheckVersion();
  static bool ValidIndex(int index) { return index >= 0 && index < kPacingEntries; }

  std::array<Pacing, kPacingEntries> pacing_{};
  std::string answer_;    // the last error-byte answer of the version check
  std::string expected_;  // column "Version"
  CInterfaces* port_ = nullptr;
};

}  // namespace yrel::hardware
