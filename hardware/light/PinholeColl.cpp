#include "hardware/light/PinholeColl.h"

namespace yrel::hardware {

// "Function not overloaded": the bodies the pinhole kind supplies.
bool CPinholeColl::Busy() {
  ReportBase("Busy");
  return false;
}

bool CPinholeColl::DiameterBusy() {
  ReportBase("DiameterBusy");
  return false;
}

bool CPinholeColl::RebootDevice() {
  ReportBase("RebootDevice");
  return false;
}

bool CPinholeColl::MoveToStoredPosition() {
  ReportBase("MoveToStoredPosition");
  return false;
}

bool CPinholeColl::StoreCurrentPosition() {
  ReportBase("StoreCurrentPosition");
  return false;
}

double CPinholeColl::AiryUnits(int, double) {
  ReportBase("AiryUnits");
  return 0.0;
}

double CPinholeColl::ZResolution(int, int, double) {
  ReportBase("ZResolution");
  return 0.0;
}

double CPinholeColl::MinDiameter() {
  ReportBase("MinDiameter");
  return 0.0;
}

double CPinholeColl::MaxDiameter() {
  ReportBase("MaxDiameter");
  return 0.0;
}

bool CPinholeColl::SetDiameter(double) {
  ReportBase("SetDiameter");
  return false;
}

bool CPinholeColl::GetDiameter(double&) {
  ReportBase("GetDiameter");
  return false;
}

bool CPinholeColl::IsPinholeAdjusted(const std::string (&)[8]) {
  ReportBase("IsPinholeAdjusted");
  return false;
}

CServoColl* CPinholeColl::ServoOf(char) {
  ReportBase("ServoOf");
  return nullptr;
}

bool CPinholeColl::SetAiryUnits(int, double) {
  ReportBase("SetAiryUnits");
  return false;
}

double CPinholeColl::CurrentDiameter() {
  ReportBase("CurrentDiameter");
  return 0.0;
}

long CPinholeColl::ChannelNumber() {
  ReportBase("ChannelNumber");
  return 0;
}

std::string CPinholeColl::EmissionFilterName() {
  ReportBase("EmissionFilterName");
  return {};
}

double CPinholeColl::FocalLengthPinhole() {
  ReportBase("FocalLengthPinhole");
  return 0.0;
}

}  // namespace yrel::hardware
