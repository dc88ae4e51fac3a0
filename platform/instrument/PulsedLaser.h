#pragma once
// A simulated tunable pulsed laser on a serial port of its own. Every text
// ends in "\r\n".
// - Vitesse: every text is answered with one line ending in "\r\n":
//   "E=", ">=", "S=", "VLL=", "AMDLK=", "PZTM=", "STEPPER=", "HM=", "L=",
//   "LFP=", "UF=", "VW=", "P=" settings; "?K" key switch, "?SV" version,
//   "?STPRSTAT" stepper status (bit 0x20: homed), "?L" light, "?MDLK" mode
//   lock, "?UF" output (mW), "?BW" bandwidth, "?VW" wavelength, "?P" pump
//   power (W, follows its setting at 1 W per second), "?HH" hours, "?F"
//   error codes joined by "&".
// - Chameleon: the same line form: "ECHO=", "PROMPT=", "S=" shutter, "L=",
//   "VW=" (tuning for the tuning time), "REQ="; "?SV", "?TMIN", "?TMAX",
//   "?TS" tuning status, "?L", "?S", "?MDLK", "?K", "?PHLDC", "?UF", "?VW",
//   "?HH", "?F".
// - MaiTai: queries (ending in "?") answer a line ending in "\n":
//   "*IDN?", "WAV:MIN?", "WAV:MAX?", "READ:WAV?", "READ:PCTW?" (warm-up
//   percent, rising from the first "ON" over the warm-up time),
//   "*STB?" (bit 0 emission, bit 1 mode-locked), "READ:POW?" (W),
//   "READ:PLAS:POW?" (W), "PLAS:ERRC?"; commands are not answered: "ON",
//   "OFF", "SHUT 0/1", "WAV <nm>", "TIM:WATC", "CONT:MLEN 1", "MODE PPOW",
//   "PLAS:POW <W>".
// Faults on request: no answer, another version text, key switch off, a
// stepper that is not homed, tuning that never ends; and a fixed answer to
// one command. Times run on the platform clock.
//
// Owned by the test or the instrument set-up that attaches it to its port;
// all members thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class PulsedLaser : public SerialDevice {
 public:
  enum class Protocol { Vitesse, MaiTai, Chameleon };
  enum class Fault { None, NoAnswer, OtherVersion, KeyOff, StepperError, EndlessTuning };

  explicit PulsedLaser(Protocol protocol, std::string version = "1.00", uint64_t warmUpMs = 0,
                       uint64_t tuningMs = 0);

  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  void SetFault(Fault fault);
  // The command (without "\r\n") answers this text from now on; an empty
  // text: as the model does.
  void SetAnswer(const std::string& command, const std::string& answer);
  // Codes "?F" and "PLAS:ERRC?" report (the first of the list for the
  // latter).
  void SetErrorCodes(std::vector<int> codes);
  void SetHours(double hours);
  std::vector<std::string> TakeReceived();

  bool Lasing() const;
  bool ShutterOpen() const;
  int Wavelength() const;  // nanometres
  bool Tuning() const;

 private:
  std::string Answer(const std::string& command);
  std::string VitesseAnswer(const std::string& command);
  std::string ChameleonAnswer(const std::string& command);
  std::string MaiTaiAnswer(const std::string& command);
  std::string Codes() const;
  double PumpPower() const;  // watts
  double WarmPercent() const;
  bool TuningLocked() const;

  const Protocol protocol_;
  const std::string version_;
  const uint64_t warmUpMs_, tuningMs_;
  mutable std::mutex lock_;
  Fault fault_ = Fault::None;
  std::map<std::string, std::string> fixed_;
  std::vector<std::string> received_;
  std::vector<int> codes_{0};
  double hours_ = 1234.6;
  bool lasing_ = false, shutter_ = false, modeLocked_ = false, awake_ = false;
  int wavelength_ = 800;
  uint64_t tunedAtMs_ = 0, awakeSinceMs_ = 0;
  double pumpFrom_ = 0, pumpTo_ = 0;  // watts
  uint64_t pumpSetMs_ = 0;
};

}  // namespace yrel::instrument
