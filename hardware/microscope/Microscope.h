#pragma once
// CMicroscope: the stand object. It switches the beam path between laser
// scanning (KQV), fluorescence correlation (FCS), visual (VIS) and camera
// (TV) observation: the tube slider moves (or the user is asked to move
// it), then the reflector turret, filter wheels, shutters and tube lens are
// set for the state, and the observation settings are remembered so that a
// return to VIS or TV restores them. The stand devices are looked up once
// when it is made; a missing one is skipped everywhere.
//
// Made once by the boot after the collections it uses, and owned by its
// boot step; called from automation on the main thread. Set-ups block the
// caller while the devices move; the wait on the tube lens is bounded.
#include <string>

#include "hardware/core/KqvObject.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class CFiltersetsColl;
class CShutterColl;
class CSwitchColl;
class MicroscopeDispatch;

class CMicroscope : public CKqvObject {
 public:
  enum State : long { kNone = 0, kKQV = 1, kFCS = 2, kVIS = 3, kTV = 4 };
  static constexpr unsigned kTubeLensWaitMs = 10000;

  CMicroscope();
  ~CMicroscope() override;
  CMicroscope(const CMicroscope&) = delete;
  CMicroscope& operator=(const CMicroscope&) = delete;

  IDispatch* GetDispatch() const;

  std::string StandName() const;
  long GetState() const;
  void SaveMicroscopeState();
  // Changes the state; answers the state before the change.
  long SwitchState(long state, bool switchLampOff);
  std::string StandKind() const;
  std::string Status() const;
  bool IsBusy() override;
  long SetupMode() const { return mode_; }

 private:
  bool FirstTime() const { return mode_ != kKQV && mode_ != kFCS; }
  bool Coded() const;
  void Ask(const std::string& text) const;
  void SetupKqv(bool switchLampOff);
  void SwitchLampOff();
  void SetupFcs(bool switchLampOff);
  void SetupObservation(bool tv);
  void RememberTubeLens();
  void SelectLensKqv();
  void RestoreReflectedShutter();
  void RestoreFilterWheels();
  void RestoreReflector();
  void ParkNdd();
  void SetTubeLensForObservation();
  // The name of the filter at a logical position of a filter set, or "".
  static std::string FilterName(CFiltersetsColl* set, int position);

  CShutterColl* transmissionMirror_ = nullptr;
  CShutterColl* reflectedShutter_ = nullptr;
  CShutterColl* tubeSlider_ = nullptr;
  CShutterColl* visSlider_ = nullptr;
  CShutterColl* sidePortSlider_ = nullptr;
  CFiltersetsColl* ndd_ = nullptr;
  CFiltersetsColl* reflector_ = nullptr;
  CFiltersetsColl* wheels_[4] = {};  // FW2, FW3, FW4, FWVirtual
  CFiltersetsColl* tubeLens_ = nullptr;
  CSwitchColl* fcsMirror_ = nullptr;

  long nddPosition_ = -1;
  long observationReflector_ = -1;
  long kqvReflector_ = -1;
  long wheelPositions_[4] = {-1, -1, -1, -1};
  long tubeLensPosition_ = -1;
  short shutterPosition_ = 0;  // 0 = none
  long mode_ = kNone;
  MicroscopeDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
