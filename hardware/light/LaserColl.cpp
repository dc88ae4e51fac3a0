/*
 * Supplies the fallback behaviour of a laser and holds three values shared by the whole process.
 * An operation that ends up here reports its name through ReportBaseClassCall and then answers a
 * fixed value, so the caller still gets a defined result. The shared values are function-local
 * statics behind accessors that return references, so reading and writing go through the same
 * call.
 */
#include "hardware/light/LaserColl.h"

namespace yrel::hardware {

namespace {
constexpr const char* kClass = "CLaserColl";
}  // namespace

// Runs for the base part of a derived laser too, so a flag or count set earlier is back at its
// default once another laser is constructed. Values that must last have to be set after the last
// construction.
CLaserColl::CLaserColl(std::string className) : CKqvObject(std::move(className)) {
  SetTableName("Ketra Lasers");
  AllLasersOnOnExit() = false;
  AllLasersOffOnExit() = true;
  LasersOnCount() = 0;
}

// Hands out the static itself, so assigning to the call changes the value for the whole process.
// It starts with the value that the constructor sets.
bool& CLaserColl::AllLasersOffOnExit() {
  static bool value = true;
  return value;
}

bool& CLaserColl::AllLasersOnOnExit() {
  static bool value = false;
  return value;
}

long& CLaserColl::LasersOnCount() {
  static long count = 0;
  return count;
}

// The comma operator runs the report first and then yields the value on its right, which becomes
// the answer. The methods below follow the same pattern.
bool CLaserColl::ControlShutDown() { return ReportBaseClassCall(kClass, "ControlShutDown"), false; }
bool CLaserColl::IsInFireEvent() { return ReportBaseClassCall(kClass, "IsInFireEvent"), false; }
int CLaserColl::State() { return ReportBaseClassCall(kClass, "State"), 0; }
// The output argument stays as the caller passed it, here and in the other methods that have one,
// so a caller must initialise it or heed the false.
bool CLaserColl::ReadState(int&, bool) { return ReportBaseClassCall(kClass, "ReadState"), false; }
int CLaserColl::SelectMode(int) { return ReportBaseClassCall(kClass, "SelectMode"), 0; }
bool CLaserColl::ReadPowerPerc(int&) { return ReportBaseClassCall(kClass, "ReadPowerPerc"), false; }
bool CLaserColl::SetPowerPerc(int) { return ReportBaseClassCall(kClass, "SetPowerPerc"), false; }
long CLaserColl::SetDacLaser(long) { return ReportBaseClassCall(kClass, "SetDacLaser"), 0; }
// Answers 65535, not the 0 that the setter above gives.
long CLaserColl::GetDacLaser() { return ReportBaseClassCall(kClass, "GetDacLaser"), 0xFFFF; }
bool CLaserColl::LaserPowerOff() { return ReportBaseClassCall(kClass, "LaserPowerOff"), false; }
bool CLaserColl::LaserMustCooling() { return ReportBaseClassCall(kClass, "LaserMustCooling"), false; }
bool CLaserColl::ReadTubeCurrent(double&) { return ReportBaseClassCall(kClass, "ReadTubeCurrent"), false; }
bool CLaserColl::KillTimer(int) { return ReportBaseClassCall(kClass, "KillTimer"), false; }
void CLaserColl::StoreWavelengthToDatabase(bool) { ReportBaseClassCall(kClass, "StoreWavelengthToDatabase"); }
// The reported text has a leading underscore that the method name lacks, as have several below;
// search for both forms when tracing a message.
bool CLaserColl::ReadBandWidth(double&) { return ReportBaseClassCall(kClass, "_ReadBandWidth"), false; }
bool CLaserColl::ChangeWavelength(int) { return ReportBaseClassCall(kClass, "ChangeWavelength"), false; }
bool CLaserColl::ReadWavelength(int&) { return ReportBaseClassCall(kClass, "ReadWavelength"), false; }
int CLaserColl::lReadMinWavelength() { return ReportBaseClassCall(kClass, "lReadMinWavelength"), 0; }
int CLaserColl::lReadMaxWavelength() { return ReportBaseClassCall(kClass, "lReadMaxWavelength"), 0; }
int CLaserColl::lLineCount() { return ReportBaseClassCall(kClass, "_lLineCount"), 0; }
int CLaserColl::lWavelength(int) { return ReportBaseClassCall(kClass, "_lWavelength"), 0; }
double CLaserColl::dPowermW() { return ReportBaseClassCall(kClass, "_dPowermW"), 0.0; }
double CLaserColl::dMinPowermW() { return ReportBaseClassCall(kClass, "_dMinPowermW"), 0.0; }
double CLaserColl::dMaxPowermW() { return ReportBaseClassCall(kClass, "_dMaxPowermW"), 0.0; }
int CLaserColl::lPowerMinPerc() { return ReportBaseClassCall(kClass, "_lPowerMinPerc"), 0; }
bool CLaserColl::ReadTotalPowermWatt(double&) { return ReportBaseClassCall(kClass, "_ReadTotalPowermWatt"), false; }
bool CLaserColl::SetTotalPowermWatt(double) { return ReportBaseClassCall(kClass, "_SetTotalPowermWatt"), false; }
double CLaserColl::dPumpPowermW() { return ReportBaseClassCall(kClass, "_dPumpPowermW"), 0.0; }
double CLaserColl::dMinPumpPowermWatt() { return ReportBaseClassCall(kClass, "_dMinPumpPowermWatt"), 0.0; }
double CLaserColl::dMaxPumpPowermWatt() { return ReportBaseClassCall(kClass, "_dMaxPumpPowermWatt"), 0.0; }
bool CLaserColl::ReadPumpPowermWatt(double&) { return ReportBaseClassCall(kClass, "_ReadPumpPowermWatt"), false; }
bool CLaserColl::SetPumpPowermWatt(double) { return ReportBaseClassCall(kClass, "_SetPumpPowermWatt"), false; }
void CLaserColl::AddMinute() { ReportBaseClassCall(kClass, "AddMinute"); }
double CLaserColl::ReadHours() { return ReportBaseClassCall(kClass, "ReadHours"), 0.0; }
short CLaserColl::GetLaserPossibilities() { return ReportBaseClassCall(kClass, "GetLaserPossibilities"), 0; }
bool CLaserColl::Recovery() { return ReportBaseClassCall(kClass, "Recovery"), false; }
// -1 is also the starting value of ignition_ in CLaser, so it stays distinct from a state of 0.
short CLaserColl::IsIgnitionState() { return ReportBaseClassCall(kClass, "IsIgnitionState"), -1; }
// Reported as bReboot, not under the method's own name.
bool CLaserColl::RebootDevice() { return ReportBaseClassCall(kClass, "bReboot"), false; }

}  // namespace yrel::hardware
