#pragma once
// CCmdHighResFoc: the command object of a high-resolution focus drive,
// owned by its drive. It holds the electronics unit's IYrelDsp once bound
// (released when it goes). The base answers with the base-class report;
// CCmdZfin200 speaks the unit's z DAC protocol.
#include "hardware/interfaces/CmdObject.h"
#include "interfaces/hardware/IYrelDsp.h"

namespace yrel::hardware {

class CCmdHighResFoc : public CCmdObject {
 public:
  explicit CCmdHighResFoc(std::string className = "CCmdHighResFoc") : CCmdObject(std::move(className)) {}
  ~CCmdHighResFoc() override;

  // The z DAC window (counts); false when the unit cannot be reached.
  virtual bool Init(long lowerDac, long upperDac);
  virtual bool MoveZfin(long position);
  virtual bool MoveZfinRel(long difference);
  virtual bool SetZoomValue(long zoom);
  // One DAC unit at the zoom (1.0 without it), as a fraction of full scale.
  virtual double GetZfinStep(bool zoom);
  virtual long GetZfinPosition();
  // Range in metres.
  virtual bool SetConfigration(double range, double acceleration, double retardation);
  virtual bool SetPiezoMode(long direction);
  virtual bool IsAccessible() const { return false; }

 protected:
  // The unit "Dsp1" of "Ketra Dsps" with a reference added, or null.
  static IYrelDsp* FindUnit();
  IYrelDsp* dsp_ = nullptr;
};

}  // namespace yrel::hardware
