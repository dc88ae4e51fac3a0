#include "hardware/detection/AmplifierOle.h"

#include "hardware/detection/AmplifierDispatch.h"

namespace yrel::hardware {
namespace {
constexpr const char* kCollection = "CAmplifierColl";
}

CAmplifierOle::CAmplifierOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Amplifier");
  dispatch_ = MakeBoundDispatch<AmplifierDispatch>(this);
}

CAmplifierOle::~CAmplifierOle() { DropBoundDispatch(dispatch_); }

IDispatch* CAmplifierOle::GetDispatch() const { return dispatch_; }

NamedDevices<CAmplifierOle>& CAmplifierOle::Devices() {
  static NamedDevices<CAmplifierOle>* devices = new NamedDevices<CAmplifierOle>();
  return *devices;
}

bool CAmplifierOle::WriteGain(int, double, double) { return ReportBaseClassCall(kCollection, "WriteGain"), false; }
bool CAmplifierOle::WriteGain(int, double) { return ReportBaseClassCall(kCollection, "WriteGain"), false; }
bool CAmplifierOle::WriteOffset(int, double, double) { return ReportBaseClassCall(kCollection, "WriteOffset"), false; }
bool CAmplifierOle::WriteGainCorrection(double) { return ReportBaseClassCall(kCollection, "WriteGainCorrection"), false; }
bool CAmplifierOle::WriteOffsetCorrection(double) {
  return ReportBaseClassCall(kCollection, "WriteOffsetCorrection"), false;
}
double CAmplifierOle::ReadGain() { return ReportBaseClassCall(kCollection, "ReadGain"), 0.0; }
double CAmplifierOle::ReadOffset() { return ReportBaseClassCall(kCollection, "ReadOffset"), 0.0; }
int CAmplifierOle::ReadChannelNo() { return ReportBaseClassCall(kCollection, "ReadChannelNo"), 0; }
bool CAmplifierOle::RebootDevice() { return ReportBaseClassCall(kCollection, "Reboot"), false; }
double CAmplifierOle::ReadMinGain() { return ReportBaseClassCall(kCollection, "ReadMinGain"), 0.0; }
double CAmplifierOle::ReadMaxGain() { return ReportBaseClassCall(kCollection, "ReadMaxGain"), 0.0; }
double CAmplifierOle::ReadMinOffset() { return ReportBaseClassCall(kCollection, "ReadMinOffset"), 0.0; }
double CAmplifierOle::ReadMaxOffset() { return ReportBaseClassCall(kCollection, "ReadMaxOffset"), 0.0; }
double CAmplifierOle::ReadGainCorrection() { return ReportBaseClassCall(kCollection, "ReadGainCorrection"), 0.0; }
double CAmplifierOle::ReadOffsetCorrection() { return ReportBaseClassCall(kCollection, "ReadOffsetCorrection"), 0.0; }
double CAmplifierOle::UpdateGain() { return ReportBaseClassCall(kCollection, "UpdateGain"), 0.0; }
double CAmplifierOle::UpdateOffset() { return ReportBaseClassCall(kCollection, "UpdateOffset"), 0.0; }
bool CAmplifierOle::WriteGainCorrectionT(int, double) {
  return ReportBaseClassCall(kCollection, "WriteGainCorrectionT"), false;
}
bool CAmplifierOle::WriteOffsetCorrectionT(int, double) {
  return ReportBaseClassCall(kCollection, "WriteOffsetCorrectionT"), false;
}
double CAmplifierOle::ReadGainCorrectionT(int) { return ReportBaseClassCall(kCollection, "ReadGainCorrectionT"), 0.0; }
double CAmplifierOle::ReadOffsetCorrectionT(int) {
  return ReportBaseClassCall(kCollection, "ReadOffsetCorrectionT"), 0.0;
}
bool CAmplifierOle::WriteCurrentValuesToAllTracks() {
  return ReportBaseClassCall(kCollection, "WriteCurrentValuesToAllTracks"), false;
}

}  // namespace yrel::hardware
