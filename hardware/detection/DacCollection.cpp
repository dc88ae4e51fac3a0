#include "hardware/detection/DacCollection.h"

#include <memory>

#include "hardware/detection/Adc.h"
#include "hardware/detection/DacUnipolar.h"
#include "hardware/detection/SpectralRegister.h"

namespace yrel::hardware {

DacCollection::DacCollection() = default;

void DacCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable("Ketra DACs");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string kind;
    db.ReadText("Kind", kind);
    std::unique_ptr<CDACUnipolar> device;
    if (kind == "ADC")
      device = std::make_unique<CADC>();
    else if (kind == "unipolar")
      device = std::make_unique<CDACUnipolar>();
    else if (kind == "Spectral Register")
      device = std::make_unique<CSpectralRegister>();
    if (!device) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    device->AttachSystem(context.dummyBoot);
    device->ReadFieldsData(db);
    if (!DacDevices().Add(std::move(device))) collection_.ReportError("DAC name used twice; the second record is not created.");
  }
  db.CloseRecordset();
  const auto devices = DacDevices().All();
  for (CDACOle* device : devices) device->Init();
  for (CDACOle* device : devices) {
    if (device->Name().find("Corr") == std::string::npos) continue;
    device->SetTable(1, true);
    break;
  }
}

void DacCollection::DeleteCollection() { DacDevices().Clear(); }

CKqvObject* DacCollection::FindObjectByName(const std::string& name) { return DacDevices().Find(name); }
CKqvObject* DacCollection::FindObjectByIndex(long index) { return DacDevices().ByIndex(index); }

}  // namespace yrel::hardware
