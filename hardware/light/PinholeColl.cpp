/*
 * Gives every pinhole operation a body that can run on an object with no pinhole behind it, such
 * as the collection's own CPinholeOle: it reports the error, then returns false, zero, null or an
 * empty string, and touches no servo.
 */
#include "hardware/light/PinholeColl.h"

namespace yrel::hardware {

// The bodies the pinhole kind supplies.
bool CPinholeColl::Busy() {
  ReportBase();
  return false;
}

bool CPinholeColl::DiameterBusy() {
  ReportBase();
  return false;
}

bool CPinholeColl::RebootDevice() {
  ReportBase();
  return false;
}

bool CPinholeColl::MoveToStoredPosition() {
  ReportBase();
  return false;
}

bool CPinholeColl::StoreCurrentPosition() {
  ReportBase();
  return false;
}

double CPinholeColl::AiryUnits(int, double) {
  ReportBase();
  return 0.0;
}

double CPinholeColl::ZResolution(int, int, double) {
  ReportBase();
  return 0.0;
}

double CPinholeColl::MinDiameter() {
  ReportBase();
  return 0.0;
}

double CPinholeColl::MaxDiameter() {
  ReportBase();
  return 0.0;
}

bool CPinholeColl::SetDiameter(double) {
  ReportBase();
  return false;
}

// The reference is left as it came in, so a caller must test the result before it uses the
// diameter.
bool CPinholeColl::GetDiameter(double&) {
  ReportBase();
  return false;
}

bool CPinholeColl::IsPinholeAdjusted(const std::string (&)[8]) {
  ReportBase();
  return false;
}

// Callers have to test for null before they use the servo, here as for a role that has none.
CServoColl* CPinholeColl::ServoOf(char) {
  ReportBase();
  return nullptr;
}

bool CPinholeColl::SetAiryUnits(int, double) {
  ReportBase();
  return false;
}

double CPinholeColl::CurrentDiameter() {
  ReportBase();
  return 0.0;
}

long CPinholeColl::ChannelNumber() {
  ReportBase();
  return 0;
}

std::string CPinholeColl::EmissionFilterName() {
  ReportBase();
  return {};
}

double CPinholeColl::FocalLengthPinhole() {
  ReportBase();
  return 0.0;
}

}  // namespace yrel::hardware
