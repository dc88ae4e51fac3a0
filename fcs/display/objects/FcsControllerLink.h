#pragma once
// What the measure parameters ask of the controller session they are linked
// to: the hardware server's FCS controller and the dialog that initialises
// stage and focus drives. The controller session implements it.
//
// Threads: the main thread (the measurement engine takes its own controller
// reference through GetController and uses it on its thread).
#include "platform/com/Dispatch.h"

class CFcsMeasureParameters;

class IFcsControllerLink {
 public:
  virtual ~IFcsControllerLink() = default;
  // The connected controller with one reference for the caller; FALSE
  // (and null) when the session is not connected.
  virtual BOOL GetController(IDispatch** controller) = 0;
  // Runs the modal stage and focus initialisation dialog for the drives
  // that are not initialised; TRUE when it ended with OK.
  virtual BOOL RunDriveInitializationDialog(BOOL stageMissing, BOOL focusMissing) = 0;
  // The session's current measure parameters when they exist (made by
  // nothing here).
  virtual CFcsMeasureParameters* GetCurrentParameters() { return nullptr; }
};
