#include "hardware/interfaces/DioOle.h"

#include "hardware/interfaces/DioDispatch.h"

namespace yrel::hardware {
namespace {
constexpr const char* kCollection = "CDIOsColl";
}

CDIOOle::CDIOOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra DIOs");
  dispatch_ = MakeBoundDispatch<DioDispatch>(this);
}

CDIOOle::~CDIOOle() { DropBoundDispatch(dispatch_); }

IDispatch* CDIOOle::GetDispatch() const { return dispatch_; }

NamedDevices<CDIOOle>& CDIOOle::Devices() {
  static NamedDevices<CDIOOle>* devices = new NamedDevices<CDIOOle>();
  return *devices;
}

long CDIOOle::ReadMaxValue() { return ReportBaseClassCall(kCollection, "ReadMaxValue"), 0; }
long CDIOOle::ReadMinValue() { return ReportBaseClassCall(kCollection, "ReadMinValue"), 0; }
bool CDIOOle::WriteValue(long) { return ReportBaseClassCall(kCollection, "WriteValue"), false; }
bool CDIOOle::WriteBits(long, long) { return ReportBaseClassCall(kCollection, "WriteBits"), false; }
bool CDIOOle::ReadValue(long&) { return ReportBaseClassCall(kCollection, "ReadValue"), false; }
long CDIOOle::GetDioValue() { return ReportBaseClassCall(kCollection, "GetDioValue"), 0; }
bool CDIOOle::RebootDevice() { return ReportBaseClassCall(kCollection, "Reboot"), false; }

}  // namespace yrel::hardware
