#include "hardware/interfaces/InterfaceCollection.h"

#include <memory>

#include "hardware/core/ErrorReport.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

void InterfaceCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable("Ketra Interfaces");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    std::string name;
    db.ReadText("ID Available", name);
    if (kind == 504) continue;
    if (kind != 506) {
      if (kind == 0) ReportDeviceError(name, ": " + MessageText(207));
      continue;  // serial, CAN and null interfaces are not built here
    }
    ScsiLinkRecord record;
    record.name = name;
    std::string status;
    db.ReadText("Status", status);
    record.dummy = context.dummyBoot || status == "Dummy";
    db.ReadText("Address", record.address);
    db.ReadText("Summary", record.summary);
    long rate = 0;
    if (db.ReadInt("Baud Rate", rate)) record.maxTransferRateMBs = int(rate);
    auto link = std::make_unique<CiSCSI>(record);
    CDbThreadClient* database = &db;
    link->SetAddressWriter([database](const std::string& id, const std::string& address) {
      // The open record set is the interfaces table; the boot re-reads it
      // after the link is opened.
      VARIANT key, value;
      VariantInit(&key);
      key.vt = VT_BSTR;
      key.bstrVal = yrel::com::BstrFromUtf8(id);
      VariantInit(&value);
      value.vt = VT_BSTR;
      value.bstrVal = yrel::com::BstrFromUtf8(address);
      const bool ok = database->FindRecord("Available Interfaces", "ID Available", key) &&
                      database->SetFieldValue("Address", value);
      VariantClear(&key);
      VariantClear(&value);
      return ok;
    });
    InterfaceRegistry::Instance().Add(std::move(link));
  }
  db.CloseRecordset();
  // The links open once their records are read: opening may write to the
  // database through the same record set.
  for (const std::string& name : InterfaceRegistry::Instance().Names())
    if (CiSCSI* link = InterfaceRegistry::Instance().Find(name)) link->Init();
}

void InterfaceCollection::DeleteCollection() { InterfaceRegistry::Instance().Clear(); }

}  // namespace yrel::hardware
