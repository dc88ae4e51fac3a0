#include "platform/instrument/PulsedLaser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Clock.h"

namespace yrel::instrument {

namespace {

std::string Number(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The value after "<name>" in "<name><value>", or null when the command is
// not that setting.
const char* Setting(const std::string& command, const char* name) {
  const std::string prefix(name);
  return command.compare(0, prefix.size(), prefix) == 0 ? command.c_str() + prefix.size() : nullptr;
}

uint64_t Now() { return yrel::platform::NowMs(); }

}  // namespace

PulsedLaser::PulsedLaser(Protocol protocol, std::string version, uint64_t warmUpMs, uint64_t tuningMs)
    : protocol_(protocol), version_(std::move(version)), warmUpMs_(warmUpMs), tuningMs_(tuningMs) {}

int PulsedLaser::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  received_.push_back(text);
  std::string command = text;
  if (command.size() >= 2 && command.compare(command.size() - 2, 2, "\r\n") == 0) command.resize(command.size() - 2);
  std::string answer = Answer(command);
  if (auto it = fixed_.find(command); it != fixed_.end()) answer = it->second;
  if (fault_ == Fault::NoAnswer) return 0;
  if (protocol_ != Protocol::MaiTai)
    answers.push_back(answer + "\r\n");
  else if (!command.empty() && command.back() == '?')
    answers.push_back(answer + "\n");
  return 0;
}

std::string PulsedLaser::Answer(const std::string& command) {
  switch (protocol_) {
    case Protocol::Vitesse: return VitesseAnswer(command);
    case Protocol::Chameleon: return ChameleonAnswer(command);
    case Protocol::MaiTai: return MaiTaiAnswer(command);
  }
  return {};
}

std::string PulsedLaser::Codes() const {
  std::string list;
  for (int code : codes_) list += (list.empty() ? "" : "&") + std::to_string(code);
  return list;
}

double PulsedLaser::PumpPower() const {
  const double seconds = double(Now() - pumpSetMs_) / 1000;
  const double step = std::min(seconds, std::abs(pumpTo_ - pumpFrom_));
  return pumpTo_ >= pumpFrom_ ? pumpFrom_ + step : pumpFrom_ - step;
}

double PulsedLaser::WarmPercent() const {
  if (!awake_) return 0;
  if (warmUpMs_ == 0) return 100;
  return std::min(100.0, double(Now() - awakeSinceMs_) * 100.0 / double(warmUpMs_));
}

bool PulsedLaser::TuningLocked() const {
  return fault_ == Fault::EndlessTuning || (tunedAtMs_ != 0 && Now() - tunedAtMs_ < tuningMs_);
}

std::string PulsedLaser::VitesseAnswer(const std::string& command) {
  if (command == "?K") return fault_ == Fault::KeyOff ? "0" : "1";
  if (command == "?SV") return fault_ == Fault::OtherVersion ? version_ + "x" : version_;
  if (command == "?STPRSTAT") return fault_ == Fault::StepperError ? "31" : "32";
  if (command == "?L") return lasing_ ? "1" : "0";
  if (command == "?MDLK") return lasing_ ? "1" : "0";
  if (command == "?UF") return Number(lasing_ ? PumpPower() * 100 : 0.0, "%.2f");
  if (command == "?BW") return lasing_ ? "12.5" : "0";
  if (command == "?VW") return std::to_string(wavelength_);
  if (command == "?P") return Number(PumpPower(), "%.3f");
  if (command == "?HH") return Number(hours_, "%.1f");
  if (command == "?F") return Codes();
  if (const char* value = Setting(command, "L=")) lasing_ = std::atoi(value) == 1;
  if (const char* value = Setting(command, "VW=")) wavelength_ = std::atoi(value);
  if (const char* value = Setting(command, "P=")) {
    pumpFrom_ = PumpPower();
    pumpTo_ = std::atof(value);
    pumpSetMs_ = Now();
  }
  return {};
}

std::string PulsedLaser::ChameleonAnswer(const std::string& command) {
  if (command == "?SV") return fault_ == Fault::OtherVersion ? version_ + "x" : version_;
  if (command == "?TMIN") return "680";
  if (command == "?TMAX") return "1080";
  if (command == "?TS") return TuningLocked() ? "1" : "0";
  if (command == "?L") return lasing_ ? "1" : "0";
  if (command == "?S") return shutter_ ? "1" : "0";
  if (command == "?MDLK") return lasing_ ? "1" : "0";
  if (command == "?K") return fault_ == Fault::KeyOff ? "0" : "1";
  if (command == "?PHLDC") return "1";
  if (command == "?UF") return lasing_ && shutter_ ? "2500.00" : "0.00";
  if (command == "?VW") return std::to_string(wavelength_);
  if (command == "?HH") return Number(hours_, "%.1f");
  if (command == "?F") return Codes();
  if (const char* value = Setting(command, "S=")) shutter_ = std::atoi(value) == 1;
  if (const char* value = Setting(command, "L=")) lasing_ = std::atoi(value) == 1;
  if (const char* value = Setting(command, "VW=")) {
    wavelength_ = std::atoi(value);
    tunedAtMs_ = Now();
  }
  return {};
}

std::string PulsedLaser::MaiTaiAnswer(const std::string& command) {
  if (command == "*IDN?") return fault_ == Fault::OtherVersion ? version_ + "x" : version_;
  if (command == "WAV:MIN?") return "690.0";
  if (command == "WAV:MAX?") return "1040.0";
  if (command == "READ:WAV?") return Number(wavelength_, "%.1f");
  if (command == "READ:PCTW?") return Number(WarmPercent(), "%.1f");
  if (command == "*STB?") return std::to_string((lasing_ ? 1 : 0) | (lasing_ && modeLocked_ ? 2 : 0));
  if (command == "READ:POW?") return Number(lasing_ && shutter_ ? 1.5 : 0.0, "%.3f");
  if (command == "READ:PLAS:POW?") return Number(pumpTo_, "%.2f");
  if (command == "PLAS:ERRC?") return std::to_string(codes_.empty() ? 0 : codes_.front());
  if (command == "ON") {
    if (!awake_) {
      awake_ = true;
      awakeSinceMs_ = Now();
    } else if (WarmPercent() >= 100) {
      lasing_ = true;
    }
  } else if (command == "OFF") {
    lasing_ = modeLocked_ = false;
  } else if (command == "CONT:MLEN 1") {
    modeLocked_ = true;
  } else if (const char* value = Setting(command, "SHUT ")) {
    shutter_ = std::atoi(value) == 1;
  } else if (const char* value = Setting(command, "WAV ")) {
    wavelength_ = std::atoi(value);
  } else if (const char* value = Setting(command, "PLAS:POW ")) {
    pumpTo_ = std::atof(value);
  }
  return {};
}

void PulsedLaser::SetFault(Fault fault) {
  std::lock_guard<std::mutex> guard(lock_);
  fault_ = fault;
}

void PulsedLaser::SetAnswer(const std::string& command, const std::string& answer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (answer.empty())
    fixed_.erase(command);
  else
    fixed_[command] = answer;
}

void PulsedLaser::SetErrorCodes(std::vector<int> codes) {
  std::lock_guard<std::mutex> guard(lock_);
  codes_ = std::move(codes);
}

void PulsedLaser::SetHours(double hours) {
  std::lock_guard<std::mutex> guard(lock_);
  hours_ = hours;
}

std::vector<std::string> PulsedLaser::TakeReceived() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> taken;
  taken.swap(received_);
  return taken;
}

bool PulsedLaser::Lasing() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lasing_;
}

bool PulsedLaser::ShutterOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return shutter_;
}

int PulsedLaser::Wavelength() const {
  std::lock_guard<std::mutex> guard(lock_);
  return wavelength_;
}

bool PulsedLaser::Tuning() const {
  std::lock_guard<std::mutex> guard(lock_);
  return TuningLocked();
}

}  // namespace yrel::instrument
