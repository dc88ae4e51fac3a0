#include "hardware/detection/ScannerOle.h"

#include "hardware/detection/ScannerDispatch.h"

namespace yrel::hardware {
namespace {
constexpr const char* kCollection = "CScannerColl";
}

CScannerOle::CScannerOle(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Scanners");
  dispatch_ = MakeBoundDispatch<ScannerDispatch>(this);
}

CScannerOle::~CScannerOle() { DropBoundDispatch(dispatch_); }

IDispatch* CScannerOle::GetDispatch() const { return dispatch_; }

NamedDevices<CScannerOle>& CScannerOle::Devices() {
  static NamedDevices<CScannerOle>* devices = new NamedDevices<CScannerOle>();
  return *devices;
}

bool CScannerOle::ArcToVoltage(double, double*) { return ReportBaseClassCall(kCollection, "ArcToVoltage"), false; }
double CScannerOle::ReadMaxAngle() { return ReportBaseClassCall(kCollection, "ReadMaxAngle"), 0.0; }
double CScannerOle::ReadUsableAngle() { return ReportBaseClassCall(kCollection, "ReadUsableAngle"), 0.0; }
double CScannerOle::GetScannerFrequencyFromSpeed(int) {
  return ReportBaseClassCall(kCollection, "GetScannerFrequencyFromSpeed"), 0.0;
}
int CScannerOle::GetSpeedFromFrequency(double) { return ReportBaseClassCall(kCollection, "GetSpeedFromFrequency"), 0; }
int CScannerOle::GetSpecialCalibrationFreqIndexMax() {
  return ReportBaseClassCall(kCollection, "GetSpecialCalibrationFreqIndexMax"), 0;
}
int CScannerOle::GetSpecialCalibrationCoeffCount(int) {
  return ReportBaseClassCall(kCollection, "GetSpecialCalibrationCoeffCount"), 0;
}
bool CScannerOle::GetSpecialCalibrationCoeff(int, int*, int*, std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "GetSpecialCalibrationCoeff"), false;
}
bool CScannerOle::SetSpecialCalibrationCoeff(int, int, const std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "SetSpecialCalibrationCoeff"), false;
}
bool CScannerOle::SetSpecialCalibrationCoeff2DSP(int, int, const std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "SetSpecialCalibrationCoeff2DSP"), false;
}
bool CScannerOle::GetCalibrationTable(std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "GetCalibrationTable"), false;
}
double CScannerOle::dGetMaxZoom(double) { return ReportBaseClassCall(kCollection, "dGetMaxZoom"), 0.0; }
double CScannerOle::dGetMaxFrequency(double) { return ReportBaseClassCall(kCollection, "dGetMaxFrequency"), 0.0; }
int CScannerOle::lGetMaxSpeed() { return ReportBaseClassCall(kCollection, "lGetMaxSpeed"), 0; }
void CScannerOle::ReadCalibrationParameters(double* (&)[8]) {
  ReportBaseClassCall(kCollection, "ReadCalibrationParameters");
}
bool CScannerOle::GetOptCalibrationTable(std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "GetOptCalibrationTable"), false;
}
bool CScannerOle::WriteCalibrationTableToFile(const std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "WriteCalibrationTableToFile"), false;
}
bool CScannerOle::WriteOptCalibrationTableToFile(const std::vector<Coefficient>&) {
  return ReportBaseClassCall(kCollection, "WriteOptCalibrationTableToFile"), false;
}

}  // namespace yrel::hardware
