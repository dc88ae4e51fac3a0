#include "hardware/interfaces/InterfaceCollection.h"

#include <memory>

#include "hardware/core/ErrorReport.h"
#include "hardware/interfaces/CanNode.h"
#include "hardware/interfaces/DspInterface.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/LnInterface.h"
#include "hardware/interfaces/NullInterface.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/interfaces/SerialPort.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

InterfaceCollection::InterfaceCollection() : collection_(std::make_unique<CInterfacesOle>()) {}

namespace {

std::unique_ptr<CiSCSI> MakeScsiLink(CDbThreadClient& db, const std::string& name, bool dummyBoot) {
  ScsiLinkRecord record;
  record.name = name;
  std::string status;
  db.ReadText("Status", status);
  record.dummy = dummyBoot || status == "Dummy";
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
  return link;
}

}  // namespace

void InterfaceCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable("Ketra Interfaces");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    std::string name;
    db.ReadText("ID Available", name);
    std::unique_ptr<CInterfaces> object;
    switch (kind) {
      case 504: continue;  // "Do not use"
      case 501:
      case 502:
        // They read their record knowing the system: a port opens its line there.
        object = kind == 501 ? std::unique_ptr<CInterfaces>(std::make_unique<CiCan>())
                             : std::unique_ptr<CInterfaces>(std::make_unique<CiComport>());
        object->AttachSystem(context.dummyBoot);
        object->ReadFieldsData(db);
        break;
      case 503:
        object = std::make_unique<CiNull>();
        object->ReadFieldsData(db);
        break;
      case 505: object = std::make_unique<CiLN>(); break;
      case 506: object = MakeScsiLink(db, name, context.dummyBoot); break;
      case 511: object = std::make_unique<CiDsp>(); break;
      default: collection_->ReportNoHardwareType(db); continue;
    }
    object->AttachSystem(context.dummyBoot);
    // A second record of a name already taken is refused and reported.
    InterfaceRegistry::Instance().Add(std::move(object));
  }
  db.CloseRecordset();
  // The objects start once every record is read: opening a link may write
  // to the database through the same record set.
  for (const std::string& name : InterfaceRegistry::Instance().Names())
    if (CInterfaces* object = InterfaceRegistry::Instance().Find(name)) object->Init();
}

CKqvObject* InterfaceCollection::FindObjectByName(const std::string& name) {
  return name.empty() ? nullptr : InterfaceRegistry::Instance().Find(name);
}

CKqvObject* InterfaceCollection::FindObjectByIndex(long index) {
  CInterfaces* object = nullptr;
  return collection_->GetInterfaceByIndex(index, &object) ? object : nullptr;
}

long InterfaceCollection::ReadNumOfObjects() { return long(InterfaceRegistry::Instance().Count()); }

void InterfaceCollection::DeleteCollection() { InterfaceRegistry::Instance().Clear(); }

}  // namespace yrel::hardware
