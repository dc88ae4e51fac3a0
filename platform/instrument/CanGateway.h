#pragma once
// The simulated CAN gateway on its serial line. It takes "<letter>P<command>\r",
// routes the command by node letter (and sub-address) to the node's device
// models and answers queries with one line "P<letter><value>\r"; commands
// that set something are not answered. A command's second letter in lower
// case makes it a query ("Eb", "Cv3"); in upper case a setting ("CV3,100").
//
// Every node answers the node commands: "\r" (nothing), "Eb" (error byte:
// 0, or 64 while a fault is pending), "Fs" (fault status "P<letter>00<code
// in hex>"; clears the fault), "Tv" (version line), "TD1,1"/"TD0" (reset).
// Device commands: "CV<sub>,<n>"/"Cv<sub>" (converters; the spectral
// register answers in hex; 200 and 201 select DigiPot tables),
// "PC<table>,<percent>", "CB<sub>,<n>"/"Cb<sub>" (digital ports),
// "Cz<sub>" (status byte), "CK<track><word><value>"/"Ck<track><word>"
// (video switch registers, hexadecimal; track 8 clears all, word 0 clears
// a track, track F latches; on a node without video switch, relays:
// "CK<sub>,<v>" and "Ck<sub>"), the firmware parameter registers ("AX6,<module>"
// selects, 255 deselects; "AX0,<block>", "AX1,<number>", "Ax" reads the
// value, decimal or as eight hexadecimal digits; "AX<value>" writes it,
// kept within the firmware's limits; double-hexadecimal parameters take and
// give a high then a low half; "AX3,3" confirms, "AX4, 4" restores the
// default). An unknown command or sub-address sets fault
// 0x21 or 0x38 and is not answered.
//
// Nodes with a focus drive hand its commands ("Z...", the parfocal and
// focus-step tables "Pf"/"PF"/"Ps"/"PS", "AX") to the drive's model.
//
// Faults on request per node. Every line, sent and answered, is logged with
// the platform clock's time. One per process; all members thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/instrument/FocusDrive.h"
#include "platform/instrument/StageController.h"
#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

enum class CanFault {
  NoAnswer,      // queries are not answered
  WrongLetter,   // answers carry another node's letter
  ErrorByte,     // the error byte reads 64, the fault status the chosen code
  SendFailure,   // the line refuses the send with error number 5
  OtherVersion,  // "Tv" answers the chosen text
  LaterSendFailure,  // as SendFailure, after the chosen code's number of sends
};

struct CanLine {
  uint64_t timeMs;
  bool fromHost;     // sent by the workstation; else the gateway's answer
  std::string text;  // with its carriage return
};

class CanGateway : public SerialDevice {
 public:
  static CanGateway& Instance();
  static std::shared_ptr<CanGateway> Shared();

  // Nodes and registers from the device table; faults and log cleared.
  void Reset();
  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  // count < 0: until cleared. code: the fault code (ErrorByte); text: the
  // version line (OtherVersion).
  void InjectFault(char node, CanFault fault, int count = -1, int code = 0x21, const std::string& text = {});
  void ClearFaults();

  std::vector<CanLine> Log() const;
  // The texts sent by the workstation, without their carriage returns.
  std::vector<std::string> SentTexts() const;
  void ClearLog();

  // A device register: command letters in upper case ("CV", "CB", "CZ",
  // "CK", "PC") and the sub-address (video switches: track * 16 + word).
  long Register(char node, const std::string& command, int subAddress) const;
  void SetRegister(char node, const std::string& command, int subAddress, long value);
  int Resets(char node) const;
  // The focus drive behind a node, or null.
  FocusDrive* Focus(char node);
  // Where the focus drive behind a node stands now (steps); false without one.
  bool FocusPosition(char node, long* steps) const;
  // The stage controller behind a node, or null.
  StageController* Stage(char node);
  // Where the stage behind a node stands now (steps); false without one.
  bool StagePosition(char node, long* x, long* y) const;
  // A temperature sensor's raw value (0-255).
  void SetTemperatureRaw(char node, int subAddress, long raw);
  // A firmware parameter's value (0 for none) and the confirmations seen.
  long FirmwareValue(char node, int module, long block, long number) const;
  void SetFirmwareValue(char node, int module, long block, long number, long value);
  int FirmwareConfirmations(char node) const;
  // Servos: the value reached now, a hand move (sets the changed bit), a
  // drive that never stops, another number of positions; resets seen.
  long ServoValue(char node, int subAddress) const;
  // The value a servo behind a node has reached now; false without one.
  bool ServoPosition(char node, int subAddress, long* value) const;
  void MoveServoByHand(char node, int subAddress, long value);
  void SetServoStuck(char node, int subAddress, bool stuck);
  void SetServoPositions(char node, int subAddress, long positions);
  int ServoResets(char node, int subAddress) const;
  // Filter wheels: the position now (0 while turning), a turn by hand, a
  // wheel that never stops, another position count.
  long RevolverPosition(char node, int subAddress) const;
  void TurnRevolverByHand(char node, int subAddress, long position);
  void SetRevolverStuck(char node, int subAddress, bool stuck);
  void SetRevolverPositions(char node, int subAddress, long positions);
  // Shutters: the hardware position (lamp shutters: 1 open, 2 closed) and
  // a move by hand.
  long ShutterPosition(char node, int subAddress) const;
  void MoveShutterByHand(char node, int subAddress, long position);
  int Latches(char node) const;

  CanGateway();
  CanGateway(const CanGateway&) = delete;
  CanGateway& operator=(const CanGateway&) = delete;

 private:
  struct Fault {
    int count = 0;
    int code = 0;
    std::string text;
  };
  struct Parameter {
    long value = 0, defaultValue = 0, minimum = 0, maximum = 0;
    bool hex = false, doubleHex = false, shortHex = false;  // shortHex: two digits answered
  };
  struct Revolver {
    long positions = 0, position = 1, target = 1;
    uint64_t arriveMs = 0;
    bool stuck = false;
    bool Turning(uint64_t now) const { return stuck || now < arriveMs; }
  };
  using ParameterKey = std::tuple<int, long, long>;  // module, block, number
  struct Servo {
    bool standType = false;  // busy and changed through Sb2/Sb4
    long positions = 0, start = 0, target = 0;
    uint64_t startMs = 0;
    double speed = 1;  // values per second
    bool stuck = false, changed = false;
    int resets = 0;
    long Value(uint64_t now) const;
    bool Busy(uint64_t now) const { return Value(now) != target; }
  };
  struct Node {
    std::string version;
    int errorByte = 0, faultCode = 0, resets = 0, latches = 0;
    std::map<std::pair<std::string, int>, long> registers;
    std::map<int, int> kinds;  // sub-address -> device kind
    std::map<CanFault, Fault> faults;
    std::shared_ptr<FocusDrive> focus;
    std::shared_ptr<StageController> stage;
    std::map<int, long> temperatures;  // sub-address -> raw value
    std::map<ParameterKey, Parameter> parameters;
    int module = 255;
    long block = 0, number = 0;
    int readHalf = 0, writeHalf = 0;  // double-hexadecimal halves: 0 high, 1 low
    long highHalf = 0;
    int confirmations = 0;
    std::map<int, Servo> servos;
    std::map<int, Revolver> revolvers;
    struct ShutterModel {
      long motion = 2, position = 1;
      bool lamp = false;
    };
    std::map<int, ShutterModel> shutters;
    struct ArcLampModel {
      long value = 0, level = 1, hours = 0;
    };
    std::shared_ptr<ArcLampModel> arcLamp;
  };
  // An arc lamp supply's commands; false when the command is not one of them.
  static bool ArcLampCommand(Node::ArcLampModel& lamp, const std::string& command, std::string& answer,
                             const std::string& prefix, bool& answered);
  bool ShutterCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                      const std::string& prefix);
  bool RevolverCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                       const std::string& prefix);
  bool ServoCommand(Node& node, const std::string& name, const std::string& rest, std::string& answer,
                    const std::string& prefix);
  // A servo that came to rest starts its next move from its target.
  void SettleServos(Node& node);
  bool Firmware(Node& node, const std::string& rest, std::string& answer, const std::string& prefix);
  // The answer to one command, or none; sets the node's fault.
  bool Execute(char letter, Node& node, const std::string& command, std::string& answer);
  bool TakeFault(Node& node, CanFault fault, Fault* out = nullptr);

  mutable std::mutex lock_;
  std::map<char, Node> nodes_;
  std::vector<CanLine> log_;
};

}  // namespace yrel::instrument
