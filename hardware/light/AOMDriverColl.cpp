#include "hardware/light/AOMDriverColl.h"

namespace yrel::hardware {

bool CAOMDriverColl::Reboot() {
  ReportBaseClassCall("CAOMDriverColl", "Reboot()");
  return false;
}

int CAOMDriverColl::lReadPower() {
  ReportBaseClassCall("CAOMDriverColl", "lReadPower()");
  return 0;
}

double CAOMDriverColl::dReadFrequency() {
  ReportBaseClassCall("CAOMDriverColl", "dReadFrequency()");
  return 0.0;
}

short CAOMDriverColl::iReadPLLState() {
  ReportBaseClassCall("CAOMDriverColl", "iReadPLLState()");
  return 0;
}

double CAOMDriverColl::dReadMaxFrequency() {
  ReportBaseClassCall("CAOMDriverColl", "dReadMaxFrequency()");
  return 0.0;
}

double CAOMDriverColl::dReadMinFrequency() {
  ReportBaseClassCall("CAOMDriverColl", "dReadMinFrequency()");
  return 0.0;
}

int CAOMDriverColl::lReadMinPower() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMinPower()");
  return 0;
}

int CAOMDriverColl::lReadMaxPower() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMaxPower()");
  return 0;
}

double CAOMDriverColl::dIncFrequency(int) {
  ReportBaseClassCall("CAOMDriverColl", "dIncFrequency()");
  return 0.0;
}

int CAOMDriverColl::lIncPower(int) {
  ReportBaseClassCall("CAOMDriverColl", "lIncPower()");
  return 0;
}

double CAOMDriverColl::dWriteFrequency(double) {
  ReportBaseClassCall("CAOMDriverColl", "dWriteFrequency()");
  return 0.0;
}

int CAOMDriverColl::lWritePower(int) {
  ReportBaseClassCall("CAOMDriverColl", "lWritePower()");
  return 0;
}

short CAOMDriverColl::iWritePLLState(short) {
  ReportBaseClassCall("CAOMDriverColl", "iWritePLLState()");
  return 0;
}

bool CAOMDriverColl::bStoreAOMData(bool) {
  ReportBaseClassCall("CAOMDriverColl", "bStoreAOMData()");
  return false;
}

int CAOMDriverColl::lReadLaserWavelength() {
  ReportBaseClassCall("CAOMDriverColl", "lReadLaserWavelength()");
  return 0;
}

void CAOMDriverColl::WriteLaserWavelength(int) {
  ReportBaseClassCall("CAOMDriverColl", "WriteLaserWavelength()");
}

void CAOMDriverColl::StoreLaserWavelength() {
  ReportBaseClassCall("CAOMDriverColl", "StoreLaserWavelength()");
}

int CAOMDriverColl::lReadMinWavelength() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMinWavelength()");
  return 0;
}

int CAOMDriverColl::lReadMaxWavelength() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMaxWavelength()");
  return 0;
}

bool CAOMDriverColl::StoreFreqInDB(int, double, int, double) {
  ReportBaseClassCall("CAOMDriverColl", "StoreFreqInDB()");
  return false;
}

bool CAOMDriverColl::StorePowerInDB(int) {
  ReportBaseClassCall("CAOMDriverColl", "StorePowerInDB()");
  return false;
}

bool CAOMDriverColl::SwitchWavelength(int, double, double) {
  ReportBaseClassCall("CAOMDriverColl", "SwitchWavelength()");
  return false;
}

std::string CAOMDriverColl::GetLaserName() {
  ReportBaseClassCall("CAOMDriverColl", "GetLaserName()");
  return {};
}

int CAOMDriverColl::lReadMinWavelengthWithLaser() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMinWavelengthWithLaser()");
  return 0;
}

int CAOMDriverColl::lReadMaxWavelengthWithLaser() {
  ReportBaseClassCall("CAOMDriverColl", "lReadMaxWavelengthWithLaser()");
  return 0;
}

bool CAOMDriverColl::RestoreDB(int, double, int, double) {
  ReportBaseClassCall("CAOMDriverColl", "RestoreDB()");
  return false;
}

bool CAOMDriverColl::Synchronize() {
  ReportBaseClassCall("CAOMDriverColl", "Synchronize()");
  return false;
}

double CAOMDriverColl::CalculateFrqFromWavelength(double nanometres) {
  double w = nanometres < lowerWavelength_ ? lowerWavelength_ : nanometres;
  if (w < 1.0) w = 1.0;
  return lowerWavelength_ * maxFrequency_ / w;
}

}  // namespace yrel::hardware
