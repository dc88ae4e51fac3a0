#pragma once
// Where the FCS controller finds the hardware server's devices: looked up
// through the system object at every use, nothing cached. Beam-path names
// are compared without regard to case, and a name shorter than two
// characters names nothing. Without a system object every lookup gives
// none. Any thread (the collections lock themselves).
#include <functional>
#include <string>

#include "interfaces/hardware/IYrelDsp.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CHardwareSystem;
class CKqvObject;
class CStageColl;
class CFocusColl;
class CPinholeColl;
class CFiltersetsColl;
class CSwitchColl;
class CCollimColl;
class CDACOle;
class CTemperatureSensorColl;
class CObjRevColl;
class CLaserLines;
class CSystemInfo;

class CFcsDevices {
 public:
  static CHardwareSystem* System();
  static const CSystemInfo* SystemInfo();
  static CLaserLines* LaserLines();

  static CStageColl* Stage(const std::string& name);
  static CStageColl* StageByIndex(long index);
  // Object 0 of "Ketra Focus".
  static CFocusColl* Focus();
  static CPinholeColl* Pinhole(const std::string& name);
  static CFiltersetsColl* FilterSet(const std::string& name);
  static CSwitchColl* Switch(const std::string& name);
  static CCollimColl* Collimator(const std::string& name);
  static CDACOle* Dac(const std::string& name);
  static CTemperatureSensorColl* TemperatureSensor();
  static CObjRevColl* ObjectiveRevolver();
  // A device that is inaccessible or has failed.
  static bool InError(const CKqvObject* device);
  static bool Named(const std::string& name) { return name.size() >= 2; }

  // The electronics unit "Dsp1" with a reference added; a failure means
  // there is none. A test may give the controller a unit of its own.
  HRESULT Unit(IYrelDsp** unit) const;
  void SetUnitSource(std::function<HRESULT(IYrelDsp**)> source) { unitSource_ = std::move(source); }

 private:
  std::function<HRESULT(IYrelDsp**)> unitSource_;
};

}  // namespace yrel::hardware
