/*
 * Simulates the CAN bus nodes of the instrument in memory: command texts go in, and answers come
 * back as the devices would give them. Receive logs a command, finds the node by its first letter
 * and hands the rest to Execute, which tries the node's models in a fixed order and then the plain
 * registers. A refused command gets no answer; it leaves an error byte and a fault code on the
 * node, which the host fetches with "Eb" and "Fs". Reset builds the nodes from the device tables.
 * The remaining methods let a caller read or alter device state and inject faults behind the
 * host's back. One mutex guards nodes and log, so the handlers running under Receive must not call
 * methods that lock it again.
 */
#include "platform/instrument/CanGateway.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {
namespace {

constexpr int kFaultPending = 64;
// Used for commands that no handler knows and for register commands whose numbers do not parse. A
// well-formed command to a sub-address of the wrong kind gets kInvalidAddress instead.
constexpr int kUnknownCommand = 0x21;
constexpr int kInvalidAddress = 0x38;
// Content of a video switch word after Reset and after either clearing form of "CK".
constexpr long kClearedWord = 0x8888;
constexpr int kWordsPerTrack = 9;
constexpr int kTracks = 8;
constexpr int kSendFailure = 5;

// These three kinds share the "CV" register key, so one pair of commands, "CV" and "Cv", serves
// them all.
bool IsConverter(int kind) {
  return kind == int(CanDeviceKind::Dac) || kind == int(CanDeviceKind::Adc) ||
         kind == int(CanDeviceKind::SpectralRegister);
}

// "<a>[,<b>]" as decimal numbers; false for anything else.
bool ParseNumbers(const std::string& text, long& a, long* b) {
  // The whole text must be used up: with b given, "3,100" yields 3 and 100, while "3", "3," and
  // "3,100x" fail. Without b, "3" passes and "3,100" fails. On failure a and b may already have
  // been written, so callers must not use them then.
  char* end = nullptr;
  a = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  if (!b) return *end == 0;
  if (*end != ',') return false;
  const char* second = end + 1;
  *b = std::strtol(second, &end, 10);
  return end != second && *end == 0;
}

// Gives 0 to 15 for either letter case, or -1 for any other character; callers test for a negative
// result. The cast is needed because toupper is undefined for negative char values.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::toupper(static_cast<unsigned char>(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

CanGateway& CanGateway::Instance() { return *Shared(); }

std::shared_ptr<CanGateway> CanGateway::Shared() {
  // The holder is allocated once and never deleted, so the shared gateway outlives static objects
  // whose destructors may still use it at program exit.
  static std::shared_ptr<CanGateway>* gateway = new std::shared_ptr<CanGateway>(std::make_shared<CanGateway>());
  return *gateway;
}

CanGateway::CanGateway() { Reset(); }

// Drops all nodes, injected faults and log lines, then rebuilds the start state from the tables.
// Drives and stages are created anew, so pointers obtained earlier from Focus or Stage must be
// fetched again.
void CanGateway::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  nodes_.clear();
  log_.clear();
  // The nodes must exist before any other table is read: the later loops look a node up with find
  // and skip entries whose node is not in these two lists.
  for (const CanNodeEntry& entry : CanNodes()) nodes_[entry.letter].version = entry.version;
  for (const CanNodeEntry& entry : NddCanNodes()) nodes_[entry.letter].version = entry.version;
  for (const FocusDriveEntry& drive : FocusDrives()) {
    auto it = nodes_.find(drive.node);
    if (it != nodes_.end()) it->second.focus = std::make_shared<FocusDrive>();
  }
  for (const TemperatureNodeEntry& sensor : TemperatureNodes()) {
    auto it = nodes_.find(sensor.node);
    if (it != nodes_.end()) it->second.temperatures[sensor.subAddress] = sensor.raw;
  }
  for (const StageEntry& stage : Stages()) {
    auto it = nodes_.find(stage.node);
    if (it != nodes_.end()) it->second.stage = std::make_shared<StageController>();
  }
  for (const FirmwareParameterEntry& entry : FirmwareParameters()) {
    auto it = nodes_.find(entry.node);
    if (it == nodes_.end()) continue;
    Parameter& parameter = it->second.parameters[{entry.module, entry.block, entry.number}];
    // The default is kept apart from the value so that the firmware command "AX4,..." can restore
    // it later.
    parameter.value = parameter.defaultValue = entry.defaultValue;
    parameter.minimum = entry.firmwareMinimum;
    parameter.maximum = entry.firmwareMaximum;
    parameter.hex = entry.base == 16;
    parameter.doubleHex = entry.doubleHex;
    parameter.shortHex = entry.digits <= 2;
  }
  for (const LampEntry& entry : Lamps()) {
    auto it = nodes_.find(entry.node);
    if (it == nodes_.end()) continue;
    it->second.arcLamp = std::make_shared<Node::ArcLampModel>();
    it->second.arcLamp->hours = entry.hours;
  }
  for (const ShutterEntry& entry : Shutters()) {
    auto it = nodes_.find(entry.node);
    if (it == nodes_.end()) continue;
    Node::ShutterModel& shutter = it->second.shutters[entry.subAddress];
    shutter.motion = entry.motion;
    shutter.position = entry.start;
    // This flag decides which commands reach the entry: lamps answer only "Ct" and "CT", the
    // others only "Cm" and "CM".
    shutter.lamp = std::string(entry.kind) == "FL Mode";
  }
  std::vector<RevolverEntry> revolvers = Revolvers();
  revolvers.insert(revolvers.end(), ObjectiveRevolvers().begin(), ObjectiveRevolvers().end());
  for (const RevolverEntry& entry : revolvers) {
    auto it = nodes_.find(entry.node);
    if (it == nodes_.end()) continue;
    Revolver& revolver = it->second.revolvers[entry.subAddress];
    revolver.positions = entry.positions;
    // With position equal to target the revolver starts at rest.
    revolver.position = revolver.target = entry.start;
  }
  std::vector<ServoEntry> servos = Servos();
  servos.push_back(GratingServo());
  for (const ServoEntry& entry : servos) {
    auto it = nodes_.find(entry.node);
    if (it == nodes_.end()) continue;
    Servo& servo = it->second.servos[entry.subAddress];
    servo.standType = std::string(entry.type) == "ServoF";
    servo.positions = entry.maximum;
    servo.start = servo.target = entry.defaultValue;
    servo.speed = entry.speed;
  }
  // Order matters where two lists name the same node and sub-address: the later entry replaces the
  // kind, and also the start value if both use the same register key.
  std::vector<CanDeviceEntry> devices = CanDevices();
  for (const CanDeviceEntry& device : SpectralCanDevices()) devices.push_back(device);
  for (const CanDeviceEntry& device : LineChoiceCanDevices()) devices.push_back(device);
  for (const CanDeviceEntry& device : NddCanDevices()) devices.push_back(device);
  for (const CanDeviceEntry& device : devices) {
    auto it = nodes_.find(device.node);
    if (it == nodes_.end()) continue;
    Node& node = it->second;
    node.kinds[device.subAddress] = int(device.kind);
    switch (device.kind) {
      case CanDeviceKind::Dac:
      case CanDeviceKind::Adc:
      case CanDeviceKind::SpectralRegister: node.registers[{"CV", device.subAddress}] = device.start; break;
      case CanDeviceKind::Dio: node.registers[{"CB", device.subAddress}] = device.start; break;
      case CanDeviceKind::Status: node.registers[{"CZ", device.subAddress}] = device.start; break;
      case CanDeviceKind::Relay: node.registers[{"CK", device.subAddress}] = device.start; break;
      case CanDeviceKind::VideoSwitch:
        // Track and word are packed into one sub-address as track * 16 + word. Words run from 1 to
        // 9, so tracks cannot overlap: track 2, word 3 is 35.
        for (int track = 0; track < kTracks; ++track)
          for (int word = 1; word <= kWordsPerTrack; ++word) node.registers[{"CK", track * 16 + word}] = kClearedWord;
        break;
    }
  }
}

// Uses up one occurrence of an injected fault and reports whether there was one. A count of 2
// strikes twice and is then erased; a negative count is never reduced, so it strikes until
// ClearFaults, Reset or a new injection. The copy to out is made before the entry can be erased.
bool CanGateway::TakeFault(Node& node, CanFault fault, Fault* out) {
  auto it = node.faults.find(fault);
  if (it == node.faults.end() || it->second.count == 0) return false;
  if (out) *out = it->second;
  if (it->second.count > 0 && --it->second.count == 0) node.faults.erase(it);
  return true;
}

// Takes one command line of the form letter, 'P', command, carriage return: "XPCV3,100\r" gives
// node 'X' the command "CV3,100". The result is 0 or kSendFailure; 0 also covers malformed text,
// an absent node and a refused command, which all look like silence to the host.
int CanGateway::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  // Logged before any check, so the log also holds malformed commands and those that fail to send.
  log_.push_back({platform::NowMs(), true, text});
  if (text.size() < 3 || text[1] != 'P' || text.back() != '\r') return 0;
  auto it = nodes_.find(text[0]);
  if (it == nodes_.end()) return 0;  // no such node on the bus: silence
  Node& node = it->second;
  // A send failure strikes before Execute, so the command has no effect on the node.
  if (TakeFault(node, CanFault::SendFailure)) return kSendFailure;
  // Here the fault's code is the number of commands to let through first. With code 2, two
  // commands pass while it falls to 0, and the third fails; after that each further command fails
  // until the count is used up.
  auto later = node.faults.find(CanFault::LaterSendFailure);
  if (later != node.faults.end() && later->second.code-- <= 0 && TakeFault(node, CanFault::LaterSendFailure))
    return kSendFailure;
  std::string answer;
  if (!Execute(text[0], node, text.substr(2, text.size() - 3), answer)) return 0;
  // Tested only once an answer exists, so commands that are silent anyway do not use the fault up.
  // The command has already taken effect: an "Fs" whose answer is lost has still cleared the
  // node's fault.
  if (TakeFault(node, CanFault::NoAnswer)) return 0;
  std::string line = answer + "\r";
  // Answers built with the usual prefix carry the node letter at index 1. It is replaced by 'A',
  // or by 'B' when the node itself is 'A'.
  if (TakeFault(node, CanFault::WrongLetter) && line.size() > 1) {
    char other = 'A';
    while (other == text[0]) ++other;
    line[1] = other;
  }
  log_.push_back({platform::NowMs(), false, line});
  answers.push_back(line);
  return 0;
}

// Runs one command without its address and carriage return. True means that answer is to be sent;
// false means silence, whether a setting succeeded or the command was refused. The order of the
// tests matters, since several models share command names such as "Cv" and "Ct".
bool CanGateway::Execute(char letter, Node& node, const std::string& command, std::string& answer) {
  const std::string prefix = std::string("P") + letter;
  // Records a refusal for the host to collect and returns false, so that a handler can refuse and
  // leave in one statement. A later refusal overwrites an uncollected code.
  auto fail = [&node](int code) {
    node.errorByte = kFaultPending;
    node.faultCode = code;
    return false;
  };
  Fault injected;
  if (command.empty()) return false;
  // Reading the error byte does not clear it; only "Fs" and "TD0" do. An injected ErrorByte fault
  // shows up at this poll, with its code ready for the following "Fs".
  if (command == "Eb") {
    if (TakeFault(node, CanFault::ErrorByte, &injected)) {
      node.errorByte = kFaultPending;
      node.faultCode = injected.code;
    }
    answer = prefix + std::to_string(node.errorByte);
    return true;
  }
  if (command == "Fs") {
    char code[8];
    // Two fixed zeros and two hex digits: an unknown command, code 0x21, is reported as "0021".
    std::snprintf(code, sizeof code, "00%02X", unsigned(node.faultCode) & 0xFF);
    answer = prefix + code;
    node.errorByte = 0;
    node.faultCode = 0;
    return true;
  }
  if (command == "Tv") {
    // The version text goes out without the usual prefix.
    answer = TakeFault(node, CanFault::OtherVersion, &injected) ? injected.text : node.version;
    return true;
  }
  // Only counted, for Resets to report; registers, models and a pending fault keep their state.
  if (command == "TD1,1") {
    ++node.resets;
    return false;
  }
  if (command == "TD0") {
    node.errorByte = 0;
    node.faultCode = 0;
    return false;
  }
  if (node.focus && FocusDrive::Handles(command)) {
    std::string value;
    switch (node.focus->Execute(command, value)) {
      case FocusDrive::Result::Unknown: return fail(kUnknownCommand);
      case FocusDrive::Result::Done: return false;
      case FocusDrive::Result::Answered: answer = prefix + value; return true;
    }
  }
  if (node.stage && StageController::Handles(command)) {
    std::string value;
    switch (node.stage->Execute(command, value)) {
      case StageController::Result::Unknown: return fail(kUnknownCommand);
      case StageController::Result::Done: return false;
      case StageController::Result::Answered: answer = prefix + value; return true;
    }
  }
  bool answered = false;
  // A true result means the lamp took the command, and answered then tells whether there is
  // something to send. Commands it does not take, including values out of range, go on to the
  // handlers below.
  if (node.arcLamp && ArcLampCommand(*node.arcLamp, command, answer, prefix, answered)) return answered;
  if (command == "Ax" || command.rfind("AX", 0) == 0) {
    // Three outcomes share the false result: an empty answer is a setting that worked, a non-empty
    // one marks a failure that becomes a fault.
    if (Firmware(node, command.substr(2), answer, prefix)) return true;
    if (!answer.empty()) return fail(kInvalidAddress);
    return false;
  }
  // Sensors come before the lamps of ShutterCommand, which also use "Ct". Both "Ct5" and "Ct5,0"
  // read sensor 5; a sub-address without a sensor falls through to the lamps.
  if (command.rfind("Ct", 0) == 0 && !node.temperatures.empty()) {
    long sub = 0, zero = 0;
    const std::string rest = command.substr(2);
    const bool plain = std::sscanf(rest.c_str(), "%ld", &sub) == 1 && rest == std::to_string(sub);
    const bool withZero = std::sscanf(rest.c_str(), "%ld,%ld", &sub, &zero) == 2 && zero == 0;
    auto it = node.temperatures.find(int(sub));
    if ((plain || withZero) && it != node.temperatures.end()) {
      answer = prefix + std::to_string(it->second);
      return true;
    }
  }
  if (command.rfind("Cm", 0) == 0 || command.rfind("CM", 0) == 0 || command.rfind("Ct", 0) == 0 ||
      command.rfind("CT", 0) == 0) {
    if (ShutterCommand(node, command.substr(0, 2), command.substr(2), answer, prefix)) return true;
    // The handlers put the word "fault" in answer to tell a refusal from a setting that worked, as
    // both return false. The same convention serves the revolver and servo branches below.
    if (answer == "fault") {
      answer.clear();
      return fail(kInvalidAddress);
    }
    return false;
  }
  // The digit after "Sb" selects the device group: 1 goes to the revolvers, 2 and 4 to the servos.
  if (command == "Sb1" || command.rfind("Cr", 0) == 0 || command.rfind("CR", 0) == 0) {
    if (RevolverCommand(node, command.substr(0, 2), command.substr(2), answer, prefix)) return true;
    if (answer == "fault") {
      answer.clear();
      return fail(kInvalidAddress);
    }
    return false;
  }
  if (command == "Sb2" || command == "Sb4" || command.rfind("Cs", 0) == 0 || command.rfind("CS", 0) == 0 ||
      command.rfind("Cc", 0) == 0 || command.rfind("CI", 0) == 0) {
    if (ServoCommand(node, command.substr(0, 2), command.substr(2), answer, prefix)) return true;
    if (answer == "fault") {
      answer.clear();
      return fail(kInvalidAddress);
    }
    return false;
  }
  if (command.size() < 3) return fail(kUnknownCommand);
  const std::string name = command.substr(0, 2);
  const std::string rest = command.substr(2);
  auto kindOf = [&node](long sub) {
    auto found = node.kinds.find(int(sub));
    return found == node.kinds.end() ? -1 : found->second;
  };
  long a = 0, b = 0;
  if (name == "CV" || name == "CB") {
    if (!ParseNumbers(rest, a, &b)) return fail(kUnknownCommand);
    // Sub-addresses 200 and 201 accept "CV" without having a device kind. "Cv" has no such
    // exception, so these values can be read through Register but not by the host unless a
    // converter is listed there.
    const bool table = name == "CV" && (a == 200 || a == 201);
    const int kind = kindOf(a);
    if (!table && !(name == "CV" ? IsConverter(kind) : kind == int(CanDeviceKind::Dio))) return fail(kInvalidAddress);
    node.registers[{name, int(a)}] = b;
    return false;
  }
  if (name == "Cv" || name == "Cb" || name == "Cz") {
    if (!ParseNumbers(rest, a, nullptr)) return fail(kUnknownCommand);
    const int kind = kindOf(a);
    // For "Cv" the wanted kind is simply the one found, because three kinds are allowed;
    // IsConverter makes the real check in the next condition.
    const int wanted = name == "Cb" ? int(CanDeviceKind::Dio) : name == "Cz" ? int(CanDeviceKind::Status) : kind;
    if (kind < 0 || kind != wanted || (name == "Cv" && !IsConverter(kind))) return fail(kInvalidAddress);
    const std::string key = name == "Cv" ? "CV" : name == "Cb" ? "CB" : "CZ";
    const long value = node.registers[{key, int(a)}];
    char text[24];
    // Spectral registers are set in decimal but read back in hex: after "CV3,255" the answer to
    // "Cv3" ends in "FF".
    if (kind == int(CanDeviceKind::SpectralRegister))
      std::snprintf(text, sizeof text, "%lX", value);
    else
      std::snprintf(text, sizeof text, "%ld", value);
    answer = prefix + text;
    return true;
  }
  if (name == "PC") {
    if (!ParseNumbers(rest, a, &b)) return fail(kUnknownCommand);
    // Both numbers are kept under the "PC" key, the first at sub-address 0 and the second at 1.
    node.registers[{"PC", 0}] = a;
    node.registers[{"PC", 1}] = b;
    return false;
  }
  // "CK" has two syntaxes. One relay on the node is enough to select the decimal form for the
  // whole node; otherwise the hex form of the video switch applies.
  const bool relays = std::any_of(node.kinds.begin(), node.kinds.end(),
                                  [](const auto& kind) { return kind.second == int(CanDeviceKind::Relay); });
  if ((name == "CK" || name == "Ck") && relays) {
    // Relays: "CK<sub>,<value>" sets, "Ck<sub>" reads.
    if (!ParseNumbers(rest, a, name == "CK" ? &b : nullptr)) return fail(kUnknownCommand);
    if (kindOf(a) != int(CanDeviceKind::Relay)) return fail(kInvalidAddress);
    if (name == "CK") {
      node.registers[{"CK", int(a)}] = b;
      return false;
    }
    answer = prefix + std::to_string(node.registers[{"CK", int(a)}]);
    return true;
  }
  if (name == "CK" || name == "Ck") {
    if (kindOf(0) != int(CanDeviceKind::VideoSwitch)) return fail(kInvalidAddress);
    // Setting takes a track digit, a word digit and four value digits; reading takes the first
    // two. "CK2312AB" puts 0x12AB into track 2, word 3, which is register 35.
    const size_t length = name == "CK" ? 6 : 2;
    if (rest.size() != length) return fail(kUnknownCommand);
    int digits[6] = {};
    for (size_t i = 0; i < length; ++i)
      if ((digits[i] = HexDigit(rest[i])) < 0) return fail(kUnknownCommand);
    const int track = digits[0], word = digits[1];
    if (name == "Ck") {
      if (track >= kTracks || word < 1 || word > kWordsPerTrack) return fail(kInvalidAddress);
      char text[8];
      std::snprintf(text, sizeof text, "%04lX", node.registers[{"CK", track * 16 + word}] & 0xFFFF);
      answer = prefix + text;
      return true;
    }
    const long value = digits[2] << 12 | digits[3] << 8 | digits[4] << 4 | digits[5];
    auto clear = [&node](int t) {
      for (int w = 1; w <= kWordsPerTrack; ++w) node.registers[{"CK", t * 16 + w}] = kClearedWord;
    };
    // Track F only counts a latch and track 8 clears all tracks; both ignore the word and value
    // digits, though these must still be valid hex. They must be tested before the range check,
    // which would refuse them. Word 0 clears a single track.
    if (track == 0xF) {
      ++node.latches;
    } else if (track == 8) {
      for (int t = 0; t < kTracks; ++t) clear(t);
    } else if (track >= kTracks || word > kWordsPerTrack) {
      return fail(kInvalidAddress);
    } else if (word == 0) {
      clear(track);
    } else {
      node.registers[{"CK", track * 16 + word}] = value;
    }
    return false;
  }
  return fail(kUnknownCommand);
}

// "Ax" (rest empty) answers; the setting forms answer nothing. A failure
// leaves a non-empty answer, which the caller turns into a fault.
bool CanGateway::Firmware(Node& node, const std::string& rest, std::string& answer, const std::string& prefix) {
  // Finds the parameter chosen by earlier "AX6", "AX0" and "AX1" commands. An entry for the
  // selected module wins; otherwise one stored under module -1 serves, which makes it reachable
  // whatever module is selected.
  auto current = [&node]() -> Parameter* {
    auto it = node.parameters.find({node.module, node.block, node.number});
    if (it == node.parameters.end()) it = node.parameters.find({-1, node.block, node.number});
    return it == node.parameters.end() ? nullptr : &it->second;
  };
  auto failed = [&answer] {
    answer = "fault";
    return false;
  };
  if (rest.empty()) {
    Parameter* parameter = current();
    if (!parameter) return failed();
    char text[24];
    if (parameter->doubleHex) {
      // Such a value travels in two reads, high byte first: 0x12AB is answered as "12" and then
      // "AB". readHalf remembers which half is next.
      const long half = node.readHalf == 0 ? (parameter->value >> 8) & 0xFF : parameter->value & 0xFF;
      node.readHalf ^= 1;
      std::snprintf(text, sizeof text, "%02lX", half);
    } else if (parameter->hex && parameter->shortHex) {
      std::snprintf(text, sizeof text, "%02lX", parameter->value & 0xFF);
    } else if (parameter->hex) {
      std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(parameter->value) & 0xFFFFFFFFUL);
    } else {
      std::snprintf(text, sizeof text, "%ld", parameter->value);
    }
    answer = prefix + text;
    return true;
  }
  const size_t comma = rest.find(',');
  // A comma marks a selector or control form, "AX<which>,<value>", with blanks allowed after the
  // comma. Text without one is a new value for the selected parameter.
  if (comma != std::string::npos) {
    long which = 0, value = 0;
    std::string second = rest.substr(comma + 1);
    second.erase(0, second.find_first_not_of(' '));
    if (!ParseNumbers(rest.substr(0, comma), which, nullptr) || !ParseNumbers(second, value, nullptr)) return failed();
    switch (which) {
      case 6: node.module = int(value); break;
      case 0: node.block = value; break;
      case 1: node.number = value; break;
      case 3: ++node.confirmations; break;
      case 4: {
        Parameter* parameter = current();
        if (!parameter) return failed();
        parameter->value = parameter->defaultValue;
        break;
      }
      default: return failed();
    }
    // Selecting a block or number starts both two-part transfers afresh, so a half left over from
    // the previous parameter cannot be joined to the new one.
    if (which == 0 || which == 1) node.readHalf = node.writeHalf = 0;
    return false;
  }
  Parameter* parameter = current();
  if (!parameter) return failed();
  long value = 0;
  if (parameter->hex) {
    for (char c : rest) {
      const int digit = HexDigit(c);
      if (digit < 0) return failed();
      value = value << 4 | digit;
    }
    if (parameter->doubleHex) {
      // The first write is only held back and changes nothing in the parameter; the second
      // completes it. "AX12" followed by "AXAB" stores 0x12AB.
      if (node.writeHalf == 0) {
        node.highHalf = value;
        node.writeHalf = 1;
        return false;
      }
      value = node.highHalf << 8 | value;
      node.writeHalf = 0;
    }
  } else if (!ParseNumbers(rest, value, nullptr)) {
    return failed();
  }
  // Values out of range are not refused but moved to the nearer limit, so the host learns of it
  // only by reading back.
  parameter->value = std::min(std::max(value, parameter->minimum), parameter->maximum);
  return false;
}

// Computes the position from the elapsed time instead of stepping it. From 100 to 500 at speed
// 200, it is 300 after 1000 ms and reaches the target at 2000 ms; a stuck servo stays at 300. now
// must not lie before startMs, as the subtraction is unsigned.
long CanGateway::Servo::Value(uint64_t now) const {
  const double moved = double(now - startMs) * speed / 1000.0;
  const long distance = target - start;
  // A stuck drive stops half way and never arrives.
  if (stuck) return start + (distance > 0 ? 1 : distance < 0 ? -1 : 0) * std::min(long(moved), std::labs(distance) / 2);
  if (moved >= double(std::labs(distance))) return target;
  return start + (distance > 0 ? long(moved) : -long(moved));
}

// Makes start equal to target once a move is over. The distance is then 0, so Value gives the
// target whatever the clock says, even if the servo is set stuck later.
void CanGateway::SettleServos(Node& node) {
  const uint64_t now = platform::NowMs();
  for (auto& [sub, servo] : node.servos) {
    if (servo.start != servo.target && !servo.Busy(now)) servo.start = servo.target;
  }
}

bool CanGateway::ServoCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                              const std::string& prefix) {
  const uint64_t now = platform::NowMs();
  SettleServos(node);
  auto failed = [&answer] {
    answer = "fault";
    return false;
  };
  // Builds the bit mask for one group of servos. Stand servos use bit sub - 1; the others are
  // grouped by eights, so sub-address 19 is bit 3 of group 2. Asking for changes also clears the
  // changed flag of the servos reported, while asking for busy ones clears nothing.
  auto bits = [&](bool stand, int group, bool busy) {
    long mask = 0;
    for (auto& [sub, servo] : node.servos) {
      if (servo.standType != stand) continue;
      const bool set = busy ? servo.Busy(now) : servo.changed;
      if (stand && set) mask |= 1L << (sub - 1);
      if (!stand && sub / 8 == group && set) mask |= 1L << (sub % 8);
      if (!busy && set && (stand || sub / 8 == group)) servo.changed = false;
    }
    return mask;
  };
  if (name == "Sb") {
    if (node.servos.empty()) return failed();
    answer = prefix + std::to_string(bits(true, 0, rest == "2"));
    return true;
  }
  long a = 0, b = 0;
  if (!ParseNumbers(rest, a, &b)) return failed();
  if (name == "Cc") {
    if (b != 1 && b != 2) return failed();
    answer = prefix + std::to_string(bits(false, int(a), b == 1));
    return true;
  }
  auto it = node.servos.find(int(a));
  if (it == node.servos.end()) return failed();
  Servo& servo = it->second;
  if (name == "CS") {
    if (b < 0 || b > servo.positions) return failed();
    // The present position must be taken before target and startMs change, since Value depends on
    // both. A servo redirected in mid-move thus continues from where it is.
    servo.start = servo.Value(now);
    servo.target = b;
    servo.startMs = now;
    return false;
  }
  if (name == "CI") {
    if (b == 5) ++servo.resets;
    if (b != 5 && b != 6) return failed();
    return false;
  }
  // The second number selects what is read: 0 gives a constant 1, 1 the present position and 2 the
  // highest position. Anything else becomes -1 and is refused.
  const long value = b == 0 ? 1 : b == 1 ? servo.Value(now) : b == 2 ? servo.positions : -1;
  if (value < 0) return failed();
  answer = prefix + std::to_string(value);
  return true;
}

// Returns whether the command belongs to the lamp; answered is true only for the three reads. The
// value accepts 0 to 255 and the level 1 or 2, and settings outside these ranges are left to the
// caller's other handlers.
bool CanGateway::ArcLampCommand(Node::ArcLampModel& lamp, const std::string& command, std::string& answer,
                                const std::string& prefix, bool& answered) {
  answered = true;
  if (command == "Cv1") return answer = prefix + std::to_string(lamp.value), true;
  if (command == "Ct20") return answer = prefix + std::to_string(lamp.level), true;
  if (command == "Ch20") return answer = prefix + std::to_string(lamp.hours), true;
  answered = false;
  long value = 0;
  if (command.rfind("CV1,", 0) == 0 && ParseNumbers(command.substr(4), value, nullptr) && value >= 0 && value <= 255)
    return lamp.value = value, true;
  if (command.rfind("CT20,", 0) == 0 && ParseNumbers(command.substr(5), value, nullptr) && (value == 1 || value == 2))
    return lamp.level = value, true;
  return false;
}

bool CanGateway::RevolverCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                                 const std::string& prefix) {
  constexpr uint64_t kTurnMs = 200;
  const uint64_t now = platform::NowMs();
  auto failed = [&answer] {
    answer = "fault";
    return false;
  };
  if (name == "Sb") {
    long bits = 0;
    for (auto& [sub, revolver] : node.revolvers)
      if (revolver.Turning(now)) bits |= 1L << (sub - 1);
    answer = prefix + std::to_string(bits);
    return true;
  }
  long a = 0, b = 0;
  if (!ParseNumbers(rest, a, &b)) return failed();
  auto it = node.revolvers.find(int(a));
  if (it == node.revolvers.end()) return failed();
  Revolver& revolver = it->second;
  if (name == "CR") {
    // Positions count from 1, which leaves 0 free to mean "still turning" in the reads.
    if (b < 1 || b > revolver.positions) return failed();
    revolver.target = b;
    revolver.arriveMs = now + kTurnMs;
    return false;
  }
  // No timer ends a turn; the position catches up with the target at the next read after arrival.
  if (!revolver.Turning(now)) revolver.position = revolver.target;
  long value = -1;
  if (b == 0) value = 1;
  if (b == 1) value = revolver.Turning(now) ? 0 : revolver.position;
  if (b == 2 || b == 3) value = revolver.positions;
  if (value < 0) return failed();
  answer = prefix + std::to_string(value);
  return true;
}

bool CanGateway::ShutterCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                                const std::string& prefix) {
  auto failed = [&answer] {
    answer = "fault";
    return false;
  };
  long a = 0, b = 0;
  const bool setting = name == "CM" || name == "CT";
  const bool lamp = name == "Ct" || name == "CT";
  if (!ParseNumbers(rest, a, setting || name == "Cm" ? &b : nullptr)) return failed();
  auto it = node.shutters.find(int(a));
  // A lamp addressed as a shutter, or the reverse, is refused as if the sub-address did not exist.
  if (it == node.shutters.end() || it->second.lamp != lamp) return failed();
  Node::ShutterModel& shutter = it->second;
  if (name == "CM") {
    shutter.position = b;
    return false;
  }
  if (name == "CT") {
    // Lamps store their state in the position field: 0 becomes position 2 and any other number
    // position 1. The "Ct" read reverses this, giving 0 for position 2 and otherwise 1.
    shutter.position = b == 0 ? 2 : 1;
    return false;
  }
  long value = -1;
  if (name == "Ct") value = shutter.position == 2 ? 0 : 1;
  if (name == "Cm" && b == 0) value = shutter.motion;
  if (name == "Cm" && b == 1) value = shutter.position;
  if (value < 0) return failed();
  answer = prefix + std::to_string(value);
  return true;
}

long CanGateway::ShutterPosition(char node, int subAddress) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return 0;
  auto shutter = it->second.shutters.find(subAddress);
  return shutter == it->second.shutters.end() ? 0 : shutter->second.position;
}

void CanGateway::MoveShutterByHand(char node, int subAddress, long position) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto shutter = it->second.shutters.find(subAddress);
  if (shutter != it->second.shutters.end()) shutter->second.position = position;
}

long CanGateway::RevolverPosition(char node, int subAddress) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return 0;
  auto revolver = it->second.revolvers.find(subAddress);
  if (revolver == it->second.revolvers.end()) return 0;
  // The target is used because position is brought up to date only when the host sends a read. As
  // in the host's own reads, 0 means turning; here it also stands for an unknown node or revolver.
  return revolver->second.Turning(platform::NowMs()) ? 0 : revolver->second.target;
}

void CanGateway::TurnRevolverByHand(char node, int subAddress, long position) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto revolver = it->second.revolvers.find(subAddress);
  if (revolver == it->second.revolvers.end()) return;
  revolver->second.position = revolver->second.target = position;
  // Clears the arrival time left by an earlier "CR" command, as a move by hand has no turning
  // time.
  revolver->second.arriveMs = 0;
}

void CanGateway::SetRevolverStuck(char node, int subAddress, bool stuck) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto revolver = it->second.revolvers.find(subAddress);
  if (revolver != it->second.revolvers.end()) revolver->second.stuck = stuck;
}

void CanGateway::SetRevolverPositions(char node, int subAddress, long positions) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto revolver = it->second.revolvers.find(subAddress);
  if (revolver != it->second.revolvers.end()) revolver->second.positions = positions;
}

long CanGateway::ServoValue(char node, int subAddress) const {
  long value = 0;
  // A missing servo and one at position 0 both give 0; ServoPosition tells them apart and writes
  // its output only when it returns true.
  return ServoPosition(node, subAddress, &value) ? value : 0;
}

bool CanGateway::ServoPosition(char node, int subAddress, long* value) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return false;
  auto servo = it->second.servos.find(subAddress);
  if (servo == it->second.servos.end()) return false;
  *value = servo->second.Value(platform::NowMs());
  return true;
}

void CanGateway::MoveServoByHand(char node, int subAddress, long value) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto servo = it->second.servos.find(subAddress);
  if (servo == it->second.servos.end()) return;
  // Setting both ends leaves no distance to travel, so the move is immediate. The changed flag
  // then reports it to the host at the next "Sb4" or "Cc<group>,2".
  servo->second.start = servo->second.target = value;
  servo->second.changed = true;
}

void CanGateway::SetServoStuck(char node, int subAddress, bool stuck) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto servo = it->second.servos.find(subAddress);
  if (servo == it->second.servos.end()) return;
  // On release the move resumes from the half-way point with a new start time. Without this the
  // time spent stuck would count as travel and the servo would jump ahead. The position must be
  // read while the stuck flag is still set.
  if (!stuck) {
    servo->second.start = servo->second.Value(platform::NowMs());
    servo->second.startMs = platform::NowMs();
  }
  servo->second.stuck = stuck;
}

void CanGateway::SetServoPositions(char node, int subAddress, long positions) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto servo = it->second.servos.find(subAddress);
  if (servo != it->second.servos.end()) servo->second.positions = positions;
}

int CanGateway::ServoResets(char node, int subAddress) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return 0;
  auto servo = it->second.servos.find(subAddress);
  return servo == it->second.servos.end() ? 0 : servo->second.resets;
}

// Needs the exact module of the table entry, -1 included; the fallback that the host's commands
// enjoy does not apply here.
long CanGateway::FirmwareValue(char node, int module, long block, long number) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return 0;
  auto parameter = it->second.parameters.find({module, block, number});
  return parameter == it->second.parameters.end() ? 0 : parameter->second.value;
}

// Writes past the limits that host commands are held to, and only to a parameter that already
// exists.
void CanGateway::SetFirmwareValue(char node, int module, long block, long number, long value) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  auto parameter = it->second.parameters.find({module, block, number});
  if (parameter != it->second.parameters.end()) parameter->second.value = value;
}

int CanGateway::FirmwareConfirmations(char node) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  return it == nodes_.end() ? 0 : it->second.confirmations;
}

void CanGateway::InjectFault(char node, CanFault fault, int count, int code, const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end() || count == 0) return;
  // Replaces a pending fault of the same kind together with its remaining count; faults of
  // different kinds can wait side by side.
  it->second.faults[fault] = Fault{count, code, text};
}

// Removes only injected faults. An error byte or fault code already set on a node stays until the
// host clears it.
void CanGateway::ClearFaults() {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto& [letter, node] : nodes_) node.faults.clear();
}

std::vector<CanLine> CanGateway::Log() const {
  std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

std::vector<std::string> CanGateway::SentTexts() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> texts;
  // Keeps the host's lines only and cuts each at its carriage return; a line without one is kept
  // whole.
  for (const CanLine& line : log_)
    if (line.fromHost) texts.push_back(line.text.substr(0, line.text.find('\r')));
  return texts;
}

void CanGateway::ClearLog() {
  std::lock_guard<std::mutex> guard(lock_);
  log_.clear();
}

long CanGateway::Register(char node, const std::string& command, int subAddress) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return 0;
  auto value = it->second.registers.find({command, subAddress});
  return value == it->second.registers.end() ? 0 : value->second;
}

// Creates the register if needed but gives the sub-address no device kind, so the host's reads of
// it are still checked against the device tables.
void CanGateway::SetRegister(char node, const std::string& command, int subAddress, long value) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it != nodes_.end()) it->second.registers[{command, subAddress}] = value;
}

int CanGateway::Resets(char node) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  return it == nodes_.end() ? 0 : it->second.resets;
}

// The node keeps ownership of the drive, and the lock is released on return, so calls made through
// the pointer are not covered by it. Null means an unknown node or one without a focus drive.
FocusDrive* CanGateway::Focus(char node) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  return it == nodes_.end() ? nullptr : it->second.focus.get();
}

bool CanGateway::FocusPosition(char node, long* steps) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end() || !it->second.focus) return false;
  *steps = it->second.focus->Position();
  return true;
}

void CanGateway::SetTemperatureRaw(char node, int subAddress, long raw) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  // A sub-address not yet listed is added, after which the node answers "Ct" for it as a sensor.
  if (it != nodes_.end()) it->second.temperatures[subAddress] = raw;
}

StageController* CanGateway::Stage(char node) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  return it == nodes_.end() ? nullptr : it->second.stage.get();
}

// Writes x from axis 0 and y from axis 1, and leaves both untouched when it returns false.
bool CanGateway::StagePosition(char node, long* x, long* y) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  if (it == nodes_.end() || !it->second.stage) return false;
  *x = it->second.stage->Position(0);
  *y = it->second.stage->Position(1);
  return true;
}

int CanGateway::Latches(char node) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = nodes_.find(node);
  return it == nodes_.end() ? 0 : it->second.latches;
}

}  // namespace yrel::instrument
