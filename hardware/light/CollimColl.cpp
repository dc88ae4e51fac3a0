/*
 * Fallback answers for the collimator interface: every method reports a base-class call under a
 * fixed interface name and returns a failure value, without touching hardware or state. CCollim
 * has its own version of each, so a report from here means that the call reached an object whose
 * class lacks one. Boolean calls answer false and most numeric ones -1.
 */
#include "hardware/light/CollimColl.h"

namespace yrel::hardware {

bool CCollimColl::RebootDevice() {
  ReportBaseClassCall("CCollimColl", "_bReboot ()");
  return false;
}

// False also means "not moving", so code that waits for the end of a move goes on at once.
bool CCollimColl::Busy() {
  ReportBaseClassCall("CCollimColl", "_bIsBusy ()");
  return false;
}

bool CCollimColl::WriteValue(long) {
  ReportBaseClassCall("CCollimColl", "_GetbValue ()");
  return false;
}

// The argument is not written, here or in ReadPosition, so a caller has to check the result before
// using it.
bool CCollimColl::ReadValue(long&) {
  ReportBaseClassCall("CCollimColl", "_GetbValue ()");
  return false;
}

bool CCollimColl::ReadPosition(double&) {
  ReportBaseClassCall("CCollimColl", "_GetbPosition ()");
  return false;
}

bool CCollimColl::WritePosition(double) {
  ReportBaseClassCall("CCollimColl", "_GetbPosition ()");
  return false;
}

// The -1 differs from CCollim, which answers 0 for its limits when it has no servo.
long CCollimColl::ValueMax() {
  ReportBaseClassCall("CCollimColl", "_lValueMax ()");
  return -1;
}

long CCollimColl::ValueMin() {
  ReportBaseClassCall("CCollimColl", "_lValueMin ()");
  return -1;
}

double CCollimColl::PositionMin() {
  ReportBaseClassCall("CCollimColl", "_dPositionMin ()");
  return -1.0;
}

double CCollimColl::PositionMax() {
  ReportBaseClassCall("CCollimColl", "_dPositionMax ()");
  return -1.0;
}

long CCollimColl::DefaultValue() {
  ReportBaseClassCall("CCollimColl", "_lValueDef ()");
  return -1;
}

// With no return value, the report is the only sign that nothing was set; the same goes for
// SetValue and SetPosition.
void CCollimColl::SetDefaultValue(long) {
  ReportBaseClassCall("CCollimColl", "_lValueDef (long v)");
}

void CCollimColl::SetValue(long) {
  ReportBaseClassCall("CCollimColl", "_lValue (long v)");
}

long CCollimColl::Value() {
  ReportBaseClassCall("CCollimColl", "_lValue ()");
  return -1;
}

// Answers 0.0 and not -1.0, so the number alone cannot be told from a real position of zero.
double CCollimColl::Position() {
  ReportBaseClassCall("CCollimColl", "_dPosition ()");
  return 0.0;
}

void CCollimColl::SetPosition(double) {
  ReportBaseClassCall("CCollimColl", "_dPosition (double p)");
}

bool CCollimColl::GoToDefaultPos() {
  ReportBaseClassCall("CCollimColl", "_bGoToDefaultPos ()");
  return false;
}

long CCollimColl::PH1ZDefault() {
  ReportBaseClassCall("CCollimColl", "_lValuePH1ZDef");
  return -1;
}

std::string CCollimColl::ServoName() {
  ReportBaseClassCall("CCollimColl", "_ServoName()");
  return {};
}

bool CCollimColl::StoreValueAsDefault() {
  ReportBaseClassCall("CCollimColl", "_bStoreValueAsDefault()");
  return false;
}

double CCollimColl::MaxZPosition() {
  ReportBaseClassCall("CCollimColl", "_dMaxZPosition()");
  return -1.0;
}

double CCollimColl::MinZPosition() {
  ReportBaseClassCall("CCollimColl", "_dMinZPosition()");
  return -1.0;
}

// A caller dividing by or scaling with this has to expect -1.0; CCollim puts 160 in place of a
// missing focal length instead.
double CCollimColl::FocalLengthPinhole() {
  ReportBaseClassCall("CCollimColl", "_dfPH()");
  return -1.0;
}

double CCollimColl::FocalLengthCollimator() {
  ReportBaseClassCall("CCollimColl", "_dfColl()");
  return -1.0;
}

double CCollimColl::PH1ZPosition() {
  ReportBaseClassCall("CCollimColl", "_GetPH1ZPosition()");
  return -1.0;
}

bool CCollimColl::SetPH1ZPosition(double) {
  ReportBaseClassCall("CCollimColl", "_SetPH1ZPosition()");
  return false;
}

long CCollimColl::PH1ZValue() {
  ReportBaseClassCall("CCollimColl", "_GetPH1ZValue()");
  return -1;
}

bool CCollimColl::SetPH1ZValue(long) {
  ReportBaseClassCall("CCollimColl", "_SetPH1ZValue()");
  return false;
}

}  // namespace yrel::hardware
