/*
 * Talks to one CAN node in short text commands over a port that other nodes share. Init finds the
 * port in the registry by name and then checks the node's firmware. Commands go out through
 * SendCmd or, when an answer is due, through Exchange; both hold one lock common to all nodes and
 * set the port's filter to this node's address first. A separate set of time marks lets callers
 * keep a minimum interval between actions.
 */
#include "hardware/interfaces/CanNode.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SerialPort.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

constexpr long kFaultPending = 64;
// Doubles as the failure value of GetFirmwareVersion, which CheckVersion compares against.
constexpr const char* kUnreadable = "Can't read version";

// Every node's traffic: a command and its answer are one exchange.
std::recursive_mutex& CanLock() {
  // Never deleted, so the lock still exists for nodes used while static objects are being
  // destroyed.
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

}  // namespace

CiCan::CiCan() : CInterfacesOle("CiCan", 501, "CAN Device") {}

BOOL CiCan::ReadFieldsData(const DeviceRecord& record) {
  ReadInterfaceFields(record);
  // The version from the record is the one CheckVersion expects of the node.
  expected_ = Version();
  return TRUE;
}

BOOL CiCan::Init() {
  // The port must already be registered under this name; the node does not create one.
  port_ = InterfaceRegistry::Instance().Find(ControlName());
  if (!port_) {
    SetState(200);
    SetLastErrorCode(eErrorCodeNoInterface);
    ReportError(ControlName() + " " + MessageText(210));
    return FALSE;
  }
  if (CheckVersion()) {
    SetState(201);
    return TRUE;
  }
  SetState(209);
  return FALSE;
}

// False only when no version can be read. A different version or a standing error is reported, but
// the node stays usable.
bool CiCan::CheckVersion() {
  if (IsSimulated()) return true;
  SendCmd("\r");
  // Reads off old errors without reporting them, in at most four rounds; an error value of 64 has
  // its details fetched by "Fs". What still stands after the version was read is reported further
  // down.
  for (int attempt = 0; attempt < 4; ++attempt) {
    SendCmdWait4Answer("Eb\r", answer_);
    const long errorByte = AnswerToLong(answer_);
    if (errorByte == 0) break;
    if (errorByte == kFaultPending) {
      std::string status;
      SendCmdWait4Answer("Fs\r", status);
    }
  }
  const std::string version = GetFirmwareVersion();
  if (version.empty() || version == kUnreadable) return false;
  if (version != expected_) {
    ReportError(MessageText(215) + version + MessageText(214) + expected_);
    SetLastErrorCode(eErrorCodeWrongVersion);
    // The version found becomes the expected one, so a later check does not report the same
    // difference again.
    expected_ = version;
    return true;
  }
  std::string errorByte;
  SendCmdWait4Answer("Eb\r", errorByte);
  const long value = AnswerToLong(errorByte);
  if (value == kFaultPending) {
    std::string status;
    SendCmdWait4Answer("Fs\r", status);
    ReportError(DecodeFaultAnswer(status));
  } else if (value != 0) {
    ReportError("Eb" + errorByte);
  }
  return true;
}

bool CiCan::Send(const std::string& text) {
  if (!port_) {
    ReportErrorCode(211);
    return false;
  }
  if (port_->Send(text)) return true;
  // The report names the command without its carriage return.
  ReportError(text.substr(0, text.find('\r')));
  return false;
}

// Failure comes back as the text "Error", not as a code, and Exchange tests for it. No lock is
// taken here; Exchange calls this with the lock already held.
std::string CiCan::ReadAnswer(char terminator, long timeoutMs) {
  CiComport::ApplyNodeFilter(Address());
  if (!port_) {
    ReportErrorCode(211);
    return "Error";
  }
  return port_->ReadAnswer(terminator, timeoutMs);
}

void CiCan::FreeLine() {
  if (port_) port_->FreeLine();
}

bool CiCan::SendCmd(const std::string& text) {
  std::lock_guard<std::recursive_mutex> guard(CanLock());
  CiComport::ApplyNodeFilter(Address());
  const bool sent = Send(Framed(text));
  FreeLine();
  return sent;
}

// Sends a command and waits for its answer under one lock, so no other node's traffic can come
// between. `dummyPasses` decides whether the answer "Dummy" counts as success.
bool CiCan::Exchange(const std::string& text, std::string& answer, long timeoutMs, bool dummyPasses) {
  std::lock_guard<std::recursive_mutex> guard(CanLock());
  CiComport::ApplyNodeFilter(Address());
  if (!Send(Framed(text))) {
    FreeLine();
    return false;
  }
  CiComport::MarkAnswer();
  answer = ReadAnswer('\r', timeoutMs);
  if (answer == "Error") return false;
  if (answer == "Dummy" && dummyPasses) return true;
  // An answer starts with 'P' and the first character of the node's address, so node "I" must
  // answer "PI...". The length is tested first because the comparison starts at position 1. A node
  // without an address accepts no answer.
  if (answer.size() < 2 || answer[0] != 'P' || answer.compare(1, 1, Address(), 0, 1) != 0 || Address().empty()) {
    answer = "Error";
    ReportErrorCode(212);
    // Waits for the rest of a stray answer and throws it away, so that it is not taken for the
    // answer to the next command. The lock is held meanwhile, so all nodes stand still for this
    // second.
    Sleep(1000);
    port_->PurgeReceiveQueue();
    return false;
  }
  return true;
}

bool CiCan::SendCmdWait4Answer(const std::string& text, std::string& answer) {
  return Exchange(text, answer, 0, true);
}

// Here "Dummy" is a failure: it does not start with 'P' and ends in the purge.
bool CiCan::SendCmdWait4AnswerTout(const std::string& text, std::string& answer, long timeoutMs) {
  return Exchange(text, answer, timeoutMs, false);
}

std::string CiCan::GetFirmwareVersion() {
  // A simulated node answers with the expected version, so no difference can arise.
  if (IsSimulated()) return expected_;
  std::string version;
  if (SendCmdWait4Answer("Tv\r", version)) return version;
  ReportErrorCode(213);
  return kUnreadable;
}

bool CiCan::Reset() {
  if (IsSimulated()) return true;
  // The second command goes out only if the first was sent; neither waits for an answer.
  return SendCmd("TD1,1\r") && SendCmd("TD0\r");
}

bool CiCan::SetNodeTimestamp(int index, long long ticks) {
  if (!ValidIndex(index)) return false;
  // A stamp of 0 means that no time is marked, and WaitNodeInterval then returns at once.
  pacing_[size_t(index)].tick = static_cast<unsigned long>(ticks);
  return true;
}

bool CiCan::GetNodeTimestamp(int index, long long& ticks) {
  if (!ValidIndex(index)) return false;
  ticks = static_cast<long long>(pacing_[size_t(index)].tick);
  return true;
}

bool CiCan::SetNodeMinInterval(int index, double ms) {
  if (!ValidIndex(index)) return false;
  // Fractions of a millisecond are cut off: 2.9 becomes 2.
  pacing_[size_t(index)].interval = static_cast<unsigned long>(ms);
  return true;
}

// Waits until the interval since the marked time has passed. With a mark at 1000, an interval of
// 250 and the clock at 1100, it sleeps 150 ms. The loop looks at the clock again in case the sleep
// ended early.
void CiCan::WaitNodeInterval(int index) {
  if (!ValidIndex(index)) return;
  Pacing& entry = pacing_[size_t(index)];
  if (entry.tick == 0) return;
  for (;;) {
    const unsigned long now = GetTickCount();
    if (now - entry.tick >= entry.interval) break;
    Sleep(DWORD(entry.interval + entry.tick - now));
  }
  // A mark serves for one wait; the next call returns at once unless a new time has been marked.
  entry.tick = 0;
}

void CiCan::MarkNodeTime(int index) {
  if (ValidIndex(index)) pacing_[size_t(index)].tick = GetTickCount();
}

// The last two characters are the error code in hex, and characters 2 and 3 the address shown.
// "PI0524" gives "HexAdr: 05 invalid servo position". The table holds for two pairs of node and
// instrument; other nodes, or missing system information, give the raw answer.
std::string CiCan::DecodeFaultAnswer(const std::string& answer) {
  const long code = answer.size() >= 2 ? std::strtol(answer.substr(answer.size() - 2).c_str(), nullptr, 16) : 0;
  const CSystemInfo* system = SystemInformation();
  const bool known = system && ((Address() == "I" && system->IsKaltor()) ||
                                (Address() == "H" && system->IsTolmarin() && !system->IsFS()));
  if (!known) return " " + answer;
  return "HexAdr: " + (answer.size() >= 4 ? answer.substr(2, 2) : std::string()) + " " + GetNodeErrorText(code);
}

std::string CiCan::GetNodeErrorText(long code) {
  static const std::map<long, const char*> texts = {
      {0x20, "failure in control flag"},
      {0x21, "unknown command"},
      {0x22, "command is incomplete"},
      {0x23, "parameter in command 'Ci' is unknown"},
      {0x24, "invalid servo position"},
      {0x25, "invalid revolver position"},
      {0x26, "servo reference not found"},
      {0x27, "revolver reference not found"},
      {0x28, "parameter in command 'CI' is unknown"},
      {0x29, "reference signal is always active"},
      {0x2A, "new search loop for reference"},
      {0x34, "receive timeout from subbus"},
      {0x37, "invalid value"},
      {0x38, "invalid address"},
      {0x39, "invalid servo position"},
      {0x3A, "invalid revolver position"},
      {0x3B, "invalid servo address"},
      {0x3C, "invalid revolver address"},
      {0x3D, "requested module not exists"},
      {0x3E, "no module"},
      {0x3F, "read timeout"},
      {0x40, "no subbus module"},
  };
  // An answer too short to hold a code arrives here as 0, which the table does not contain.
  auto it = texts.find(code);
  return it == texts.end() ? "unknown error code" : it->second;
}

}  // namespace yrel::hardware
