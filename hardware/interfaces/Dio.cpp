#include "hardware/interfaces/Dio.h"

#include <algorithm>
#include <cstdlib>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SubAddressText.h"
#include "interfaces/hardware/StatusCodes.h"

namespace yrel::hardware {

BOOL CDIO::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  std::string text;
  group_ = record.ReadText("Control Groupaddress", text) ? int(std::strtol(text.c_str(), nullptr, 16)) : 0;
  SetSubAddress(record.ReadText("Control Subaddress", text) ? ParseSubAddressText(text) : 0);
  auto integer = [&record](const char* column, long fallback) {
    long value = 0;
    return record.ReadInt(column, value) ? value : fallback;
  };
  resolution_ = integer("Resolution", 0);
  minimum_ = integer("Minimum", 0);
  maximum_ = integer("Maximum", -1);
  current_ = integer("Output", 0);
  const std::string access = record.ReadText("Read Write", text) ? text : std::string();
  access_ = access == "R" ? kReadable : access == "W" ? kWritable : access == "RW" ? kReadWrite : kNone;
  return TRUE;
}

std::string CDIO::KindText() const {
  switch (access_) {
    case kReadable: return "readable";
    case kWritable: return "writable";
    case kReadWrite: return "ReadWrite";
    default: return "unknown";
  }
}

BOOL CDIO::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  command_.reset();
  const bool simulated = IsSimulated();
  if (link->Kind() == 501 && Name() == "REGSPECT")
    command_ = std::make_unique<CCmdDIOSpect>(simulated);
  else if (link->Kind() == 501)
    command_ = std::make_unique<CCmdDIOCan>(simulated);
  else if (link->Kind() == 509)
    command_ = std::make_unique<CCmdDIODsp>(simulated);
  if (!command_) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_->SetPort(Name(), int(resolution_), group_);
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetQuiet(Quiet());
  const bool accessible = command_->IsHwAccessible();
  if (accessible)
    SetState(201);
  else
    ReportErrorCode(227);
  WriteValue(current_);
  return accessible;
}

bool CDIO::WriteValue(long value) {
  if (!(access_ & kWritable)) return false;
  if (maximum_ != -1) value = std::min(std::max(value, minimum_), maximum_);
  bool ok = true;
  if (value != lastWritten_) {
    ok = command_ && command_->WriteValue(value);
    lastWritten_ = value;
  }
  current_ = value;
  return ok;
}

bool CDIO::WriteBits(long value, long mask) {
  if (!command_ || !(access_ & kWritable)) return false;
  const bool ok = command_->WriteBits(value, mask);
  const long bits = mask & 0xFFFF;
  current_ = ((current_ & ~bits) | (value & bits)) & 0xFFFF;
  return ok;
}

bool CDIO::ReadValue(long& value) {
  value = current_;
  if (!(access_ & kReadable)) return true;
  if (!command_) return false;
  long read = 0;
  if (!command_->ReadValue(read)) return false;
  current_ = value = read;
  return true;
}

bool CDIO::RebootDevice() {
  command_.reset();
  return Reboot();
}

}  // namespace yrel::hardware
