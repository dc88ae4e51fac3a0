/*
 * Turns a node's status byte into named signals. Init loads the definitions into three vectors
 * that share one index, then builds the command object over the CAN node found in the registry.
 * ReadSignals finds the name's index, reads the byte and applies the mask and level stored there.
 * While no command object exists, both read methods return true without touching the hardware.
 */
#include "hardware/interfaces/Status.h"

#include <cstdlib>

#include "hardware/core/ErrorReport.h"
#include "hardware/interfaces/InterfaceRegistry.h"

namespace yrel::hardware {

CStatus::~CStatus() {
  if (RegisteredForPolling()) UnregisterFromPolling();
}

BOOL CStatus::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control");
  bool manual = false;
  manual_ = record.ReadBool("Control Manual", manual) && manual;
  SetManualControl(manual_);
  std::string sub;
  SetSubAddress(record.ReadText("Control Subaddress", sub) ? std::atol(sub.c_str()) : 0);
  return TRUE;
}

long CStatus::MaskOf(const std::string& bits) {
  // Conversion stops at the first character that is neither 0 nor 1: "0000 0100" gives 4, and an
  // empty text gives 0, a mask that matches no byte.
  return std::strtol(RemoveBlanks(bits).c_str(), nullptr, 2);
}

void CStatus::DefineSignals(const std::vector<Signal>& signals) {
  // A reboot replaces the definitions of the previous start.
  masks_.clear();
  levels_.clear();
  names_.clear();
  for (const Signal& signal : signals) {
    masks_.push_back(MaskOf(signal.bits));
    names_.push_back(signal.name);
    // Just the exact text "FALSE" gives level 0; an empty field gives 1.
    levels_.push_back(signal.validity == "FALSE" ? 0 : 1);
  }
}

std::vector<CStatus::Signal> CStatus::ReadSignalDefinitions() {
  std::vector<Signal> signals;
  SetTableName("Available Status Signals");
  const long count = SelectByAvailableId(Name());
  for (long i = 0; i < count; ++i) {
    Signal signal;
    ReadStringField(signal.bits, "BitValue");
    ReadStringField(signal.name, "Characteristic");
    ReadStringField(signal.validity, "Validaty");
    signals.push_back(signal);
    if (!MoveNextRecord()) break;
  }
  CloseTable();
  SetTableName("Ketra Status");
  return signals;
}

BOOL CStatus::Init() {
  SetStatusText(MessageText(200));
  DefineSignals(ReadSignalDefinitions());
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  // Dropped before the checks, so a restart that finds no CAN node leaves no command object tied
  // to the earlier link.
  command_.reset();
  if (!link || link->Kind() != 501) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_ = std::make_unique<CCmdStatusCan>(IsSimulated());
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetQuiet(Quiet());
  if (!command_->IsHwAccessible()) {
    ReportError(StatusText());
    return FALSE;
  }
  SetState(201);
  if (manual_) RegisterForPolling();
  return TRUE;
}

bool CStatus::StatusCount(long& count) {
  count = long(masks_.size());
  return true;
}

bool CStatus::AvailableStatus(std::string& name, long index) {
  if (index < 0 || size_t(index) >= names_.size()) return false;
  name = names_[size_t(index)];
  return true;
}

bool CStatus::ReadWholeSignal(BYTE& byte) {
  if (!command_) return true;
  if (command_->ReadStatusSignals(int(SubAddressOnNode()), &byte)) return true;
  ReportError("ReadStatusSignals");
  if (command_->Accessible()) SetStatusText("Error");
  return false;
}

bool CStatus::ReadSignals(bool& state, const std::string& signal) {
  state = false;
  if (!command_) return true;
  // If a name is defined twice, the first definition wins.
  size_t i = 0;
  while (i < names_.size() && names_[i] != signal) ++i;
  if (i == names_.size()) {
    ReportError("Nb of Statussignals");
    SetStatusText("Error");
    return false;
  }
  BYTE byte = 0;
  if (!command_->ReadStatusSignals(int(SubAddressOnNode()), &byte)) {
    ReportError("ReadSignals");
    if (command_->Accessible()) SetStatusText("Error");
    return false;
  }
  // One set bit under the mask is enough. With mask 4 and byte 0x06 the bit is set, so level 1
  // gives inactive and level 0 active; with byte 0x02 it is the other way round.
  const bool set = (byte & BYTE(masks_[i] & 0xFF)) != 0;
  state = set ? !levels_[i] : levels_[i] != 0;
  return true;
}

bool CStatus::RebootDevice() {
  // Polling ends before the restart; Init registers the object again when the manual flag is set.
  if (RegisteredForPolling()) UnregisterFromPolling();
  return Reboot();
}

}  // namespace yrel::hardware
