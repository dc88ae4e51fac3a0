/*
 * Supplies the fallback behaviour behind the detector interface, plus the automation object of
 * each instance and the process-wide device list. A derived detector such as CPmt runs this
 * constructor first, so it too gets the table name and a bound automation object, which the
 * destructor drops again. A virtual call that ends here was made on the collection itself or on a
 * class without that override; it is reported under the collection's name and answered with a
 * neutral value.
 */
#include "hardware/detection/PhotoDetectorOle.h"

#include "hardware/detection/PhotoDetectorDispatch.h"

namespace yrel::hardware {
namespace {
constexpr const char* kCollection = "CPhotoDetectorsColl";
}

// The automation object is bound to this while only the base part exists; until a derived
// constructor begins, virtual calls on the object still reach the versions below.
CPhotoDetectorOle::CPhotoDetectorOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Point Detectors");
  dispatch_ = MakeBoundDispatch<PhotoDetectorDispatch>(this);
}

CPhotoDetectorOle::~CPhotoDetectorOle() { DropBoundDispatch(dispatch_); }

// Hands out the held pointer without adding a reference, so a caller that keeps it must add its
// own.
IDispatch* CPhotoDetectorOle::GetDispatch() const { return dispatch_; }

NamedDevices<CPhotoDetectorOle>& CPhotoDetectorOle::Devices() {
  // Created on first use and not deleted, so the list stays valid for code that still runs during
  // static destruction.
  static NamedDevices<CPhotoDetectorOle>* devices = new NamedDevices<CPhotoDetectorOle>();
  return *devices;
}

// The comma operator runs the report first and then yields the value on its right; the operations
// below are built the same way.
double CPhotoDetectorOle::ReadVoltage() { return ReportBaseClassCall(kCollection, "ReadVoltage"), 0.0; }
bool CPhotoDetectorOle::WriteVoltage(double) { return ReportBaseClassCall(kCollection, "WriteVoltage"), false; }
double CPhotoDetectorOle::ReadMaxVoltage() { return ReportBaseClassCall(kCollection, "ReadMaxVoltage"), 0.0; }
double CPhotoDetectorOle::ReadMinVoltage() { return ReportBaseClassCall(kCollection, "ReadMinVoltage"), 0.0; }
double CPhotoDetectorOle::ReadGain() { return ReportBaseClassCall(kCollection, "ReadGain"), 0.0; }
bool CPhotoDetectorOle::WriteGain(double) { return ReportBaseClassCall(kCollection, "WriteGain"), false; }
bool CPhotoDetectorOle::SwitchOn(bool) { return ReportBaseClassCall(kCollection, "SwitchOn"), false; }
bool CPhotoDetectorOle::IsOn() { return ReportBaseClassCall(kCollection, "IsOn"), false; }
// Not virtual, so a call through a derived detector arrives here too.
bool CPhotoDetectorOle::RebootDevice() { return ReportBaseClassCall(kCollection, "Reboot"), false; }
double CPhotoDetectorOle::ReadMinGain() { return ReportBaseClassCall(kCollection, "ReadMinGain"), 0.0; }
double CPhotoDetectorOle::ReadMaxGain() { return ReportBaseClassCall(kCollection, "ReadMaxGain"), 0.0; }
bool CPhotoDetectorOle::IsBusy() { return ReportBaseClassCall(kCollection, "IsBusy"), false; }
double CPhotoDetectorOle::UpdateGain() { return ReportBaseClassCall(kCollection, "UpdateGain"), 0.0; }
int CPhotoDetectorOle::ReadInputChannelNo() { return ReportBaseClassCall(kCollection, "ReadInputChannelNo"), 0; }
bool CPhotoDetectorOle::IsMonitorDiode() { return ReportBaseClassCall(kCollection, "IsMonitorDiode"), false; }
bool CPhotoDetectorOle::IsTransmissionPmt() { return ReportBaseClassCall(kCollection, "IsTransmissionPmt"), false; }
bool CPhotoDetectorOle::IsExtPmt() { return ReportBaseClassCall(kCollection, "IsExtPmt"), false; }
bool CPhotoDetectorOle::IsNDDPmt() { return ReportBaseClassCall(kCollection, "IsNDDPmt"), false; }
bool CPhotoDetectorOle::IsZOVPmt() { return ReportBaseClassCall(kCollection, "IsZOVPmt"), false; }
double CPhotoDetectorOle::TranslateVolatageToGain(double) {
  return ReportBaseClassCall(kCollection, "TranslateVolatageToGain"), 0.0;
}
double CPhotoDetectorOle::TranslateGainToVolatage(double) {
  return ReportBaseClassCall(kCollection, "TranslateGainToVolatage"), 0.0;
}
int CPhotoDetectorOle::_PmtOutputChannels() { return ReportBaseClassCall(kCollection, "_PmtOutputChannels"), 0; }
double CPhotoDetectorOle::_PmtSpectralBandwidth() {
  return ReportBaseClassCall(kCollection, "_PmtSpectralBandwidth"), 0.0;
}

}  // namespace yrel::hardware
