#include "hardware/interfaces/SerialPort.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/interfaces/CanTraceSettings.h"
#include "hardware/interfaces/SerialLibrary.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

constexpr long kAnswerBit = 1L << 20;
constexpr long kFilterBit = 1L << 24;
constexpr long kPassBit = 1L << 28;
constexpr long kHexDumpMode = 0x10;
constexpr int kBufferSize = 254;
constexpr const char* kRegistryKey = "Ketra";

// One lock for every read: the library's time-out belongs to the process.
std::mutex& ReadLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

long PortBit(int port) { return port >= 1 && port <= 20 ? 1L << (port - 1) : 0; }

CRegistrySettings Machine() { return CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS); }

void DebugOutput(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

CiComport::CiComport() : CInterfacesOle("CiComport", 502, "RS232"), startTick_(GetTickCount()) {
  CanTraceSettings::Instance().SwitchLogOn();
}

CiComport::~CiComport() {
  SerialLibrary& library = SerialLibrary::Instance();
  if (library.Loaded()) library.Entry().close(port_);
  if (user_) library.Release();
  CanTraceSettings& trace = CanTraceSettings::Instance();
  const CRegistrySettings machine = Machine();
  machine.WriteLong(kRegistryKey, "CanTrace", trace.Mode());
  machine.WriteLong(kRegistryKey, "TraceFlags", trace.Flags());
  machine.WriteString(kRegistryKey, "TraceNode", trace.Node());
}

char CiComport::ParityCode(const std::string& text) {
  if (text.size() != 1) return 0;
  const char c = char(std::tolower(static_cast<unsigned char>(text[0])));
  return c == 'e' || c == 'o' || c == 'n' ? c : 0;
}

int CiComport::FlowControlCode(const std::string& text) {
  if (text == "DTRDSR") return 1;
  if (text == "RTSCTS") return 2;
  if (text == "XONXOFF") return 4;
  return 0;
}

BOOL CiComport::ReadFieldsData(const DeviceRecord& record) {
  ReadInterfaceFields(record);
  port_ = std::atoi(Address().c_str());
  std::string text;
  library_.clear();
  record.ReadText("Software File", library_);
  long number = 0;
  baudRate_ = record.ReadInt("Baud Rate", number) ? number : 0;
  parity_ = record.ReadText("Parity", text) ? ParityCode(text) : 0;
  byteSize_ = record.ReadInt("Byte Size", number) ? int(number) : 0;
  stopBits_ = record.ReadInt("Stop Bits", number) ? int(number) : 0;
  flowControl_ = record.ReadText("Flow Control", text) ? FlowControlCode(text) : 0;
  timeoutMs_ = record.ReadInt("TimeOut ms", number) && number != 0 ? number : SerialLibrary::kDefaultTimeoutMs;
  Open();
  ReadTraceSettings();
  AskToDisableTracer();
  return TRUE;
}

void CiComport::Open() {
  if (IsSimulated()) return;
  SerialLibrary& library = SerialLibrary::Instance();
  bool open = user_ || library.Acquire(library_);
  if (!open) {
    ReportErrorCode(204);
  } else {
    user_ = true;
    open = library.Entry().open(port_, baudRate_, byteSize_, parity_, stopBits_, flowControl_, 22, 44) == 0;
    if (open) SetState(201);
  }
  if (!open) {
    SetState(200);
    ReportError(StatusText());
  }
}

void CiComport::ReadTraceSettings() {
  CanTraceSettings& trace = CanTraceSettings::Instance();
  const CRegistrySettings machine = Machine();
  if (machine.EnumValues(kRegistryKey, "CanTrace"))
    trace.SetMode(machine.ReadLong(kRegistryKey, "CanTrace"));
  else
    machine.WriteLong(kRegistryKey, "CanTrace", trace.Mode());
  if (machine.EnumValues(kRegistryKey, "TraceFlags"))
    trace.SetFlags(machine.ReadLong(kRegistryKey, "TraceFlags"));
  else
    machine.WriteLong(kRegistryKey, "TraceFlags", trace.Flags());
  if (machine.EnumValues(kRegistryKey, "TraceNode"))
    trace.SetNode(machine.ReadString(kRegistryKey, "TraceNode"));
  else
    machine.WriteString(kRegistryKey, "TraceNode", trace.Node());
}

void CiComport::AskToDisableTracer() {
  CanTraceSettings& trace = CanTraceSettings::Instance();
  if (trace.Mode() == 0 && !(trace.Flags() & PortBit(port_))) return;
  char text[160];
  std::snprintf(text, sizeof text, "The CAN tracer is enabled for COM %d !\nWant You disable now (recommended)?",
                port_);
  if (MessageBoxA(nullptr, text, "Ketra", MB_YESNO | MB_SYSTEMMODAL | MB_ICONQUESTION) != IDYES) return;
  trace.SetMode(0);
  trace.ChangeFlags(0, PortBit(port_));
  const CRegistrySettings machine = Machine();
  machine.WriteLong(kRegistryKey, "CanTrace", 0);
  machine.WriteLong(kRegistryKey, "TraceFlags", trace.Flags());
}

BOOL CiComport::Init() {
  if (StateCode() != 1) return FALSE;
  PurgeReceiveQueue();
  return TRUE;
}

bool CiComport::LibraryPresent() const { return SerialLibrary::Instance().Loaded(); }

void CiComport::PauseAndFlush() {
  Sleep(200);
  SerialLibrary::Instance().Entry().flush(port_);
}

bool CiComport::Send(const std::string& text) {
  if (IsSimulated()) {
    TraceSent(text);
    return true;
  }
  if (!LibraryPresent()) return false;
  const int result = SerialLibrary::Instance().Entry().sends(port_, text.c_str());
  TraceSent(text);
  if (result == 0) return true;
  ReportError("V24 Error: " + std::to_string(result));
  PauseAndFlush();
  FreeLine();
  return false;
}

std::string CiComport::ReadAnswer(char terminator, long timeoutMs) {
  if (timeoutMs == 0) timeoutMs = timeoutMs_;
  if (IsSimulated()) {
    TraceReceived("Dummy", 0);
    return "Dummy";
  }
  if (!LibraryPresent()) return "Error";
  const SerialEntryPoints& entry = SerialLibrary::Instance().Entry();
  std::lock_guard<std::mutex> guard(ReadLock());
  const bool changed = timeoutMs != SerialLibrary::kDefaultTimeoutMs;
  if (changed) entry.settimeout(timeoutMs);
  char buffer[kBufferSize + 1] = {};
  const int read = entry.gets(port_, buffer, kBufferSize, terminator);
  const std::string line(buffer, read > 0 ? size_t(read) : 0);
  TraceReceived(line, read);
  if (read == SerialLibrary::kTimeout) {
    ReportErrorCode(206);
    PauseAndFlush();
    if (changed) entry.settimeout(SerialLibrary::kDefaultTimeoutMs);
    FreeLine();
    return "Error";
  }
  if (changed) entry.settimeout(SerialLibrary::kDefaultTimeoutMs);
  return line.empty() ? line : line.substr(0, line.size() - 1);
}

bool CiComport::SendCmd(const std::string& text) {
  const bool sent = Send(text);
  FreeLine();
  return sent;
}

bool CiComport::SendCmdWait4Answer(const std::string& text, std::string& answer) {
  if (!Send(text)) {
    FreeLine();
    return false;
  }
  MarkAnswer();
  answer = ReadAnswer('\r', 0);
  if (answer == "Error") {
    PurgeReceiveQueue();
    return false;
  }
  return true;
}

bool CiComport::SendCmdWait4AnswerCT(const std::string& text, std::string& answer, char terminator, long timeoutMs) {
  return SendCmdWait4AnswerCT(text, &answer, terminator, timeoutMs);
}

bool CiComport::SendCmdWait4AnswerCT(const std::string& text, std::string* answer, char terminator, long timeoutMs) {
  if (IsSimulated()) return true;
  if (!Send(text)) {
    FreeLine();
    if (answer) answer->clear();
    return false;
  }
  MarkAnswer();
  const std::string read = ReadAnswer(terminator, timeoutMs);
  if (read == "Error") {
    PurgeReceiveQueue();
    if (answer) *answer = read;
    return false;
  }
  if (!answer) return false;
  *answer = read;
  return true;
}

bool CiComport::SendCmdRead3Chars(const std::string& text, std::string& answer) {
  if (IsSimulated()) return true;
  bool ok = false;
  if (Send(text)) {
    MarkAnswer();
    std::string read;
    ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
      const char c = ReadChar();
      if (c == 0) {
        PurgeReceiveQueue();
        ok = false;
      } else {
        read += c;
      }
    }
    answer = read;
  }
  FreeLine();
  return ok;
}

void CiComport::FreeLine() {
  if (LibraryPresent()) SerialLibrary::Instance().Entry().free(port_);
}

void CiComport::PurgeReceiveQueue() {
  if (LibraryPresent()) SerialLibrary::Instance().Entry().flush(port_);
}

char CiComport::ReadChar() {
  if (IsSimulated() || !LibraryPresent()) return 0;
  char c = 0;
  int result = 0;
  {
    std::lock_guard<std::mutex> guard(ReadLock());
    result = SerialLibrary::Instance().Entry().getc(port_, &c);
  }
  if (result == SerialLibrary::kTimeout) {
    FreeLine();
    return 0;
  }
  return c;
}

bool CiComport::WriteChar(char character) {
  if (IsSimulated()) return true;
  if (!LibraryPresent()) return false;
  if (SerialLibrary::Instance().Entry().putc(port_, character) == 0) return true;
  FreeLine();
  return false;
}

void CiComport::MarkAnswer() { CanTraceSettings::Instance().ChangeFlags(kAnswerBit, 0); }

void CiComport::ApplyNodeFilter(const std::string& letter) {
  CanTraceSettings& trace = CanTraceSettings::Instance();
  const std::string node = trace.Node();
  if (node == "All" || (!node.empty() && node == letter))
    trace.ChangeFlags(kFilterBit | kPassBit, 0);
  else
    trace.ChangeFlags(kFilterBit, kPassBit);
}

bool CiComport::Traced() const {
  const CanTraceSettings& trace = CanTraceSettings::Instance();
  return trace.Mode() != 0 || (trace.Flags() & PortBit(port_));
}

void CiComport::TraceSent(const std::string& text) {
  if (!Traced()) return;
  elapsedMs_ = long(GetTickCount() - startTick_);
  const std::string line = "Ketra - ms: " + std::to_string(elapsedMs_) + " Out: " + text + "\n";
  Trace(line, &text);
}

void CiComport::TraceReceived(const std::string& text, int readResult) {
  if (!Traced()) return;
  elapsedMs_ = long(GetTickCount() - startTick_);
  const std::string head = "Ketra - ms: " + std::to_string(elapsedMs_) + std::string(28, ' ');
  std::string line;
  if (IsSimulated())
    line = head + "In: -" + text + "-\n";
  else if (readResult == SerialLibrary::kTimeout)
    line = head + "In: -Timeout-\n";
  else
    line = head + "In: " + (text.empty() ? text : text.substr(0, text.size() - 1)) + "\n";
  Trace(line, nullptr);
}

void CiComport::Trace(const std::string& line, const std::string* dump) {
  CanTraceSettings& trace = CanTraceSettings::Instance();
  const long mode = trace.Mode();
  if (mode != 0) {
    DebugOutput(line);
    if (dump && (mode & kHexDumpMode)) {
      std::string hex;
      for (size_t i = 0; i < dump->size(); i += 12) {
        hex += std::string(12, ' ');
        for (size_t j = i; j < dump->size() && j < i + 12; ++j) {
          char byte[8];
          std::snprintf(byte, sizeof byte, " %02X", static_cast<unsigned char>((*dump)[j]));
          hex += byte;
        }
        hex += "\n";
      }
      DebugOutput(hex);
    }
  }
  const long flags = trace.Flags();
  if ((flags & PortBit(port_)) && (!(flags & kFilterBit) || (flags & kPassBit))) trace.Append(line);
  trace.ChangeFlags(0, kFilterBit | kAnswerBit);
}

}  // namespace yrel::hardware
