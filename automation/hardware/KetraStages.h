#pragma once
// CKetraStages: the wrapper of the hardware server's XY stages (the common
// pattern of KetraCollection.h, class name "CKetraStage"): positions, zero,
// motor speed, joystick mode, the server's position marks and the library's
// manual XY step size (KetraStepSize.h). Attaching prefers the stage named
// "Stage". Positions in micrometres, relative to the stage's zero.
//
// Owner: the hardware-server connection or the stages automation object, by
// value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"
#include "automation/hardware/KetraStepSize.h"

class CKetraStages : public CKetraCollection<IStage> {
 public:
  CKetraStages() : CKetraCollection("CKetraStage") { CKetraStages::Initialize(); }

  // The collection, then the stage called "Stage" or else the first one;
  // the step size from the settings in every case but a missing hardware
  // object.
  BOOL Attach(CKqvProxy<IHardware>* hardware) override;
  void Initialize() override {
    CKetraCollection::Initialize();
    CKqvStepSize::XY().Reset();
  }

  // Both set to 0.0 first.
  void ReadPosition(double* x, double* y);
  void MoveToPosition(double x, double y) {
    WhenSelected([&](auto& stage) { stage.MoveToPosition(x, y); });
  }
  double GetPositionX();
  double GetPositionY();
  // One move to the new coordinate and the other one as it is now.
  void SetPositionX(double x);
  void SetPositionY(double y);
  BOOL SetZero() { return Act([](auto& stage) { stage.Zero(); }); }
  double GetStepSize() const { return m_bConnected ? CKqvStepSize::XY().Get() : 0.0; }
  void SetStepSize(double size) {
    if (m_bConnected) SaveStepSize(size);
  }
  void LoadStepSize() { CKqvStepSize::XY().Load(); }
  bool SaveStepSize(double size) { return CKqvStepSize::XY().Set(size); }
  SHORT GetSwitchManual(SHORT joystick) {
    return IfSelected(SHORT(0), [&](auto& stage) { return stage.get_bSwitchOnManual(joystick); });
  }
  void SetSwitchManual(SHORT joystick, SHORT on) {
    WhenSelected([&](auto& stage) { stage.put_bSwitchOnManual(joystick, on); });
  }
  double GetMinMarkDistance() { return IfSelected(0.0, [](auto& stage) { return stage.get_MinMarkDist(); }); }
  void SetMinMarkDistance(double distance) {
    WhenSelected([&](auto& stage) { stage.put_MinMarkDist(distance); });
  }
  LONG GetMotorSpeed() { return IfSelected(LONG(0), [](auto& stage) { return stage.get_lMotorSpeed(); }); }
  void SetMotorSpeed(LONG speed) {
    WhenSelected([&](auto& stage) { stage.put_lMotorSpeed(speed); });
  }

  // The marks, kept by the server for all its clients.
  LONG GetMarkCount() { return IfSelected(LONG(0), [](auto& stage) { return stage.lMarkCount(); }); }
  SHORT MarkClear(LONG index) { return IfSelected(SHORT(0), [&](auto& stage) { return stage.ClearMark(index); }); }
  void MarkClearAll() {
    WhenSelected([](auto& stage) { stage.ClearAllMarks(); });
  }
  LONG MarkGet(LONG index, double* x, double* y) {
    return IfSelected(LONG(0), [&](auto& stage) { return LONG(stage.GetMark(index, x, y)); });
  }
  SHORT MarkGetZ(LONG index, double* x, double* y, double* z) {
    return IfSelected(SHORT(0), [&](auto& stage) { return stage.GetMarkZ(index, x, y, z); });
  }
  void MarkMoveTo(LONG index) {
    WhenSelected([&](auto& stage) { stage.MoveToMark(index); });
  }
  void MarkMoveToZ(LONG index) {
    WhenSelected([&](auto& stage) { stage.MoveToMarkZ(index); });
  }
  LONG MarkAdd(double x, double y) { return IfSelected(LONG(0), [&](auto& stage) { return stage.lAddMark(x, y); }); }
  LONG MarkAddZ(double x, double y, double z) {
    return IfSelected(LONG(0), [&](auto& stage) { return stage.lAddMarkZ(x, y, z); });
  }
  LONG MarkAddRelative(double x, double y) {
    return IfSelected(LONG(0), [&](auto& stage) { return stage.lAddMarkRelativ(x, y); });
  }
  LONG MarkGetIndex(double x, double y) {
    return IfSelected(LONG(0), [&](auto& stage) { return stage.lGetIndex(x, y); });
  }
  BOOL ZfinNull() { return Act([](auto& stage) { stage.ZfinNull(); }); }
  BOOL IsBusy() { return IfSelected(BOOL(FALSE), [](auto& stage) { return stage.bIsBusy() != 0; }); }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pStage(); }

 private:
  template <class Call>
  BOOL Act(Call&& call) {
    if (!Selected()) return FALSE;
    call(item_);
    return TRUE;
  }
};
