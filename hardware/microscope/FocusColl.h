/*
 * Defines the common interface through which focus devices are moved, read, configured and driven
 * through z-sections. The inline state queries describe an idle object with no section, and the
 * other virtuals have reporting fallbacks, so a device kind overrides just what it supports.
 * Sections come as start, step and finish calls in the Zfin, Thread and Wait families, and the end
 * search runs from a start call through FindEndReady to a position call. FocusDispatch consults
 * IsSectioning before many of these calls, so an override of it decides which requests get
 * through.
 */
#pragma once
// CFocusColl: the base of the focus devices (table "Ketra Focus"). It
// declares what a focus device does; a body a device kind does not supply
// reports the base-class call and answers 0.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CFocusColl : public CKqvObject {
 public:
  // Shared by the constructor and FocusCollection::Name(), so the devices and the boot step refer
  // to the same table.
  static constexpr const char* kTable = "Ketra Focus";

  // A derived class passes its own name up to CKqvObject, but the table name is set here for it as
  // well.
  explicit CFocusColl(std::string className = "CFocusColl") : CKqvObject(std::move(className)) {
    SetTableName(kTable);
  }

  // No worker job runs; no section holds the drive.
  virtual bool IsIdle() { return true; }
  // A device that runs sections has to override this: while it answers false, the automation calls
  // bZSectStep and bZSectFinish answer no without reaching the device.
  virtual bool IsSectioning() { return false; }
  // The hardware kind (its message number); 0 for the collection.
  virtual long Kind() const { return 0; }
  virtual bool Cleanup();
  virtual bool RebootDevice();
  virtual bool ZSectStartZfin(double position, double step, double height);
  virtual bool ZSectStepZfin();
  virtual bool ZSectFinishZfin();
  virtual bool ZSectStartThread(double position, double step, double height);
  virtual bool ZSectStepThread();
  virtual bool ZSectFinishThread();
  virtual bool ZSectStartWait(double offset, double step, double height, bool firstStart);
  virtual bool ZSectStepWait();
  virtual bool ZSectFinishWait();
  virtual bool ZSectQuickStartWait(double offset, double step, double height, bool firstStart);
  // Returns a wait in milliseconds, or -1 on failure, where the other section starts return a
  // bool. It is also the only one that takes a speed.
  virtual long ZSectQuickStartFSWait(double offset, double step, double height, double speed, bool firstStart);
  // The flag picks the end to look for, and the position found comes back through the reference.
  virtual bool FindEndPos(double& position, bool lower);
  virtual bool FindLowerEndStart();
  virtual bool FindUpperEndStart();
  virtual void FindEndAbort();
  virtual bool FindEndReady();
  virtual bool FindLowerEndPos(double& position);
  virtual bool FindUpperEndPos(double& position);
  virtual bool MoveToPosition(double position, bool fire);
  virtual bool MoveToPosCorr(double position);
  virtual bool GoWithSpeed(double speed);
  virtual bool WorkPosition(bool work);
  virtual bool ZeroPosition();
  // With absolute false, the value is a distance to travel and not a target, so it must not be
  // shifted by a zero offset.
  virtual bool MoveToPosCorrThread(double value, bool absolute);
  virtual bool MoveToPositionThread(double position);
  // The second argument selects the setting: FocusDispatch uses 4 for the manual switch and 5 for
  // the limits, with 0 or 1 as the value.
  virtual bool SetFocusMode(long value, int which);
  virtual bool GetFocusMode(long& value, int which);
  virtual long GetZStepMode();
  virtual void SetZStepMode(long mode);
  virtual double GetUpperLimit();
  virtual double GetLowerLimit();
  virtual bool SetUpperLimit(double limit);
  virtual bool SetLowerLimit(double limit);
  virtual double CalcNearestSpeed(double speed);
  // FocusDispatch passes true for both showing the position and taking a new user zero.
  virtual double ReadPosition(bool fromHardware);
  virtual double ReadStep();
  virtual double GetRefractionCorr();
  virtual void SetRefractionCorr(double factor);
  virtual bool GetConnectZfinToFocus();
  virtual void SetConnectZfinToFocus(bool on);
  virtual long ReadStepPosition();
  virtual long ReadStepPositionWithoutCorr();
  virtual double ReadMinStackStep();
  virtual bool ReadParfocalActivation(bool& on);
  virtual bool WriteParfocalActivation(bool on);
  virtual bool ReadParfocalByPosition(int position, double& steps);
  virtual bool WriteParfocalByPosition(int position, double steps);
  virtual bool WriteFocusStepByPosition(int position, long value);
  virtual bool ReadFocusStepByPosition(int position, long& value);
  virtual bool ReadFocusStepRange(long& low, long& high);
  virtual bool MotorOn(bool on);
};

}  // namespace yrel::hardware
