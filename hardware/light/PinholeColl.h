#pragma once
// CPinholeColl: the pinhole kind's base (table "Ketra Pinholes"). Its
// operations report the missing override (one text for all of them) and
// answer 0; CPinhole supplies them. Servo values read from a role without a servo answer kNoServo.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CServoColl;

class CPinholeColl : public CKqvObject {
 public:
  static constexpr long kNoServo = 2147483647;
  static constexpr long kPinholeKind = 519, kKaltorPinholeKind = 549;

  explicit CPinholeColl(std::string className = "CPinholeColl") : CKqvObject(std::move(className)) {}

  virtual bool Busy();
  virtual bool DiameterBusy();
  virtual bool RebootDevice();
  virtual bool MoveToStoredPosition();
  virtual bool StoreCurrentPosition();
  virtual double AiryUnits(int nanometres, double diameter);
  virtual double ZResolution(int excitation, int emission, double diameter);
  virtual double MinDiameter();
  virtual double MaxDiameter();
  virtual bool SetDiameter(double micrometres);
  virtual bool GetDiameter(double& micrometres);
  virtual bool IsPinholeAdjusted(const std::string (&pairs)[8]);
  // The servo of a role letter: 'D' size, 'X', 'Y', 'Z' position.
  virtual CServoColl* ServoOf(char role);
  virtual bool SetAiryUnits(int nanometres, double units);
  virtual double CurrentDiameter();
  virtual long ChannelNumber();
  virtual std::string EmissionFilterName();
  virtual double FocalLengthPinhole();

 protected:
  void ReportBase() const {
    ReportError("Base class should not be called!!->CPinholeColl::Function not overloaded");
  }
};

}  // namespace yrel::hardware
