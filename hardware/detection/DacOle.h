#pragma once
// CDACOle: the DAC kind's base (DACs, ADCs, the spectral register) and,
// as an object of its own, the collection "Ketra DACs", with the automation
// face IDAC. The collection's operations are the base's: they report the
// missing override and answer 0. The devices live in the process-wide map
// DacDevices(); other detection kinds find them there by name.
//
// The automation object is made with the object and lives as long as
// clients hold it; the object detaches it when it goes, and a client
// holding it afterwards gets E_FAIL from the object's members.
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class DacDispatch;
class CCmdDAC;

class CDACOle : public CKqvObject {
 public:
  explicit CDACOle(std::string className = "CDacsColl");
  ~CDACOle() override;
  CDACOle(const CDACOle&) = delete;
  CDACOle& operator=(const CDACOle&) = delete;

  virtual double ReadVoltage();
  virtual bool WriteVoltage(double volts);
  virtual double ReadMaxVoltage();
  virtual double ReadMinVoltage();
  virtual int ReadMaxValue();
  virtual int ReadMinValue();
  virtual bool ValueOut(int value);
  virtual int ReadValue();
  virtual bool RebootDevice();
  virtual int CalcValueFromVoltage(double volts);
  virtual double CalcVoltageFromValue(int value);
  virtual bool SetTable(int table, bool activate);
  virtual bool SetTableInterpolate(int table, int percent);
  virtual CCmdDAC* CommandObject() { return nullptr; }

  // The write limits (volts) and the kind text; the collection has none.
  virtual double UpperLimit() const { return 0; }
  virtual double LowerLimit() const { return 0; }
  virtual void SetUpperLimit(double) {}
  virtual void SetLowerLimit(double) {}
  virtual std::string KindText() const { return {}; }
  virtual bool IsAdc() const { return false; }
  // Writes the stored voltage to "Available DACs"; true for exactly one record.
  virtual bool WriteCurrentVoltageToDb() { return false; }

  // The automation object (no reference added).
  IDispatch* GetDispatch() const;
  static NamedDevices<CDACOle>& Devices();

 private:
  DacDispatch* dispatch_ = nullptr;  // one reference held
};

inline NamedDevices<CDACOle>& DacDevices() { return CDACOle::Devices(); }

}  // namespace yrel::hardware
