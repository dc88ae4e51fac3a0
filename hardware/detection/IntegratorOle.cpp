/*
 * Supplies the base behaviour that the integrator collection object shows and that CIntegrator
 * overrides. Construction binds an automation object to the device and destruction drops it, for
 * the collection and for real integrators alike. The hardware operations defined here report the
 * call under the collection's name and return a neutral value. The real integrators are kept in
 * the one list that Devices() hands out.
 */
#include "hardware/detection/IntegratorOle.h"

#include "hardware/detection/IntegratorDispatch.h"

namespace yrel::hardware {
namespace {
// Same text as the constructor's default className; it names the class in the reports below.
constexpr const char* kCollection = "CIntegratorsColl";
}

// A derived class passes its own class name, but the table name is the same for the collection and
// its integrators.
CIntegratorOle::CIntegratorOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Integrators");
  dispatch_ = MakeBoundDispatch<IntegratorDispatch>(this);
}

CIntegratorOle::~CIntegratorOle() { DropBoundDispatch(dispatch_); }

// Lends the pointer without adding a reference. Code that hands it to a COM client must call
// AddRef first, as NextElectricalDevice does.
IDispatch* CIntegratorOle::GetDispatch() const { return dispatch_; }

// The list is made on first use and the list object itself is never deleted, so it is still there
// while other static objects are destroyed at exit. IntegratorCollection empties it with Clear().
NamedDevices<CIntegratorOle>& CIntegratorOle::Devices() {
  static NamedDevices<CIntegratorOle>* devices = new NamedDevices<CIntegratorOle>();
  return *devices;
}

// The comma operator runs the report first and then yields false. The Read variants leave their
// reference argument as the caller set it.
bool CIntegratorOle::WriteIntegrationTime(double) {
  return ReportBaseClassCall(kCollection, "WriteIntegrationTime"), false;
}
bool CIntegratorOle::ReadIntegrationTime(double&) {
  return ReportBaseClassCall(kCollection, "ReadIntegrationTime"), false;
}
bool CIntegratorOle::WriteCountingTrigger(double) {
  return ReportBaseClassCall(kCollection, "WriteCountingTrigger"), false;
}
bool CIntegratorOle::ReadCountingTrigger(double&) {
  return ReportBaseClassCall(kCollection, "ReadCountingTrigger"), false;
}
bool CIntegratorOle::ReadGainCorrection(double&) { return ReportBaseClassCall(kCollection, "ReadGainCorrection"), false; }
bool CIntegratorOle::ReadMode(long&) { return ReportBaseClassCall(kCollection, "ReadMode"), false; }
bool CIntegratorOle::WriteMode(long) { return ReportBaseClassCall(kCollection, "WriteMode"), false; }
void CIntegratorOle::WriteCalibrationData(const double (&)[9]) {
  ReportBaseClassCall(kCollection, "WriteCalibrationData");
}
bool CIntegratorOle::RebootDevice() { return ReportBaseClassCall(kCollection, "Reboot"), false; }
int CIntegratorOle::ReadInputChannelNo() { return ReportBaseClassCall(kCollection, "ReadInputChannelNo"), 0; }
// The two calculations answer -1, which sets them apart from the 0 of the other numeric
// operations.
double CIntegratorOle::_CalcOptimalPixelObservationPerc(double) {
  return ReportBaseClassCall(kCollection, "_CalcOptimalPixelObservationPerc"), -1.0;
}
double CIntegratorOle::_CalcGainCorrection(double, double) {
  return ReportBaseClassCall(kCollection, "_CalcGainCorrection"), -1.0;
}
void CIntegratorOle::_ReadCalibrationData(double* (&)[9]) {
  ReportBaseClassCall(kCollection, "_ReadCalibrationData");
}
double CIntegratorOle::_dMaxPixelTime() { return ReportBaseClassCall(kCollection, "_dMaxPixelTime"), 0.0; }
double CIntegratorOle::_dMinPixelTime() { return ReportBaseClassCall(kCollection, "_dMinPixelTime"), 0.0; }
int CIntegratorOle::_lTimeSwitchLevels() { return ReportBaseClassCall(kCollection, "_lTimeSwitchLevels"), 0; }
double CIntegratorOle::_dTimeSwitchLevel(int) { return ReportBaseClassCall(kCollection, "_dTimeSwitchLevel"), 0.0; }

}  // namespace yrel::hardware
