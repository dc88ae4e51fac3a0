#include "hardware/interfaces/Interfaces.h"

#include "hardware/interfaces/InterfaceRegistry.h"

namespace yrel::hardware {

void CInterfaces::ReadInterfaceFields(const DeviceRecord& record) {
  ReadCommonFields(record);
  control_ = InterfaceText();
  if (!record.ReadText("Address", address_)) address_.clear();
  if (!record.ReadText("Version", version_)) version_.clear();
}

namespace {

// A record without columns, for a kind that reads none.
class NoColumns final : public DeviceRecord {
 public:
  bool ColumnExists(const char*) const override { return false; }
  bool ReadText(const char*, std::string&) const override { return false; }
  bool ReadDouble(const char*, double&) const override { return false; }
  bool ReadInt(const char*, long&) const override { return false; }
  bool ReadBool(const char*, bool&) const override { return false; }
};

}  // namespace

BOOL CInterfaces::Reboot() {
  if (!ReadsOwnColumns()) {
    ReadFieldsData(NoColumns());
    return Init();
  }
  // A record that is not found is not read: the object keeps its identity.
  if (SelectByAvailableId(Name()) > 0)
    if (const DeviceRecord* record = CurrentRecord()) ReadFieldsData(*record);
  CloseTable();
  return Init();
}

bool CInterfaces::GetInterfaceByIndex(long index, CInterfaces** object) const {
  if (!object) return false;
  *object = InterfaceRegistry::Instance().ByIndex(index);
  return *object != nullptr;
}

std::string CInterfaces::ReadAnswer(char, long) { return {}; }
bool CInterfaces::Send(const std::string&) { return false; }
bool CInterfaces::SendCmd(const std::string&) { return false; }
bool CInterfaces::SendDspCommand(const DspBlock&) { return false; }
bool CInterfaces::SendCmdWait4AnswerTout(const std::string&, std::string&, long) { return false; }
bool CInterfaces::SendCmdWait4Answer(const std::string&, std::string&) { return false; }
bool CInterfaces::SendCmdWait4AnswerCT(const std::string&, std::string&, char, long) { return false; }
bool CInterfaces::SendCmdRead3Chars(const std::string&, std::string&) { return false; }

}  // namespace yrel::hardware
