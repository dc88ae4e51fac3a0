#pragma once
// CKetraZfin: the wrapper of the hardware server's high-resolution z-drives
// (the common pattern of KetraCollection.h): position, step size and
// calibration with their limits (micrometres), priority position, close
// condition, levelling, the step for a zoom, the largest scan range, the
// drive type (1 galvanometer stage, 2 piezo stage, 3 piezo objective) and
// the revolver position of a piezo objective. A negative step size is
// ignored; the actions without a server result answer TRUE when the call
// was made. Other values pass unchecked.
//
// Owner: the hardware-server connection or the z-drive automation object,
// by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraZfin : public CKetraCollection<IHighResFoc> {
 public:
  CKetraZfin() : CKetraCollection("CKetraZfin") {}

  double GetPosition() { return IfSelected(0.0, [](auto& z) { return z.get_dPosition(); }); }
  void SetPosition(double position) {
    WhenSelected([&](auto& z) { z.put_dPosition(position); });
  }
  double GetStepSize() { return IfSelected(0.0, [](auto& z) { return z.get_dStep(); }); }
  // A step that is not 0.0 or more (negative, or not a number) is ignored.
  void SetStepSize(double step) {
    if (!(step >= 0.0)) return;
    WhenSelected([&](auto& z) { z.put_dStep(step); });
  }
  double GetCalibrate() { return IfSelected(0.0, [](auto& z) { return z.get_dCalibrate(); }); }
  void SetCalibrate(double value) {
    WhenSelected([&](auto& z) { z.put_dCalibrate(value); });
  }
  BOOL SetPriorityPosition(LONG position) { return Act([&](auto& z) { z.SetPriorityPosition(position); }); }
  BOOL SetCloseCondition() { return Act([](auto& z) { z.SetCloseCondition(); }); }
  BOOL Leveling() { return Act([](auto& z) { z.Leveling(); }); }
  double GetZfinStep(SHORT zoom) { return IfSelected(0.0, [&](auto& z) { return z.dZfinStep(zoom); }); }
  double GetMaxPosition() { return IfSelected(0.0, [](auto& z) { return z.dMaxPosition(); }); }
  double GetMinPosition() { return IfSelected(0.0, [](auto& z) { return z.dMinPosition(); }); }
  double GetMinCalibrate() { return IfSelected(0.0, [](auto& z) { return z.dMinCalibrate(); }); }
  double GetMaxCalibrate() { return IfSelected(0.0, [](auto& z) { return z.dMaxCalibrate(); }); }
  BOOL IsManuellCalibratable() {
    return IfSelected(BOOL(FALSE), [](auto& z) { return z.bIsManuellCalibratable() != 0; });
  }
  BOOL IsZSectEnabled() { return IfSelected(BOOL(FALSE), [](auto& z) { return z.bIsZSectEnable() != 0; }); }
  double GetMaxScanSize() { return IfSelected(0.0, [](auto& z) { return z.dMaxRange(); }); }
  LONG GetZfinType() { return IfSelected(LONG(0), [](auto& z) { return z.lZfinType(); }); }
  LONG GetObjectivePosition() { return IfSelected(LONG(0), [](auto& z) { return z.lObjectivePosition(); }); }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pHighResFoc(); }

 private:
  template <class Call>
  BOOL Act(Call&& call) {
    if (!Selected()) return FALSE;
    call(item_);
    return TRUE;
  }
};
