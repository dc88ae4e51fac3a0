#pragma once
// CKetraFocus: the wrapper of the hardware server's focus drives (the
// common pattern of KetraCollection.h): position, refraction correction,
// coupling of the high-resolution z-drive, moves, zero and the library's
// manual z step size (KetraStepSize.h). Positions in micrometres.
//
// Owner: the hardware-server connection or the focus automation object, by
// value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"
#include "automation/hardware/KetraStepSize.h"

class CKetraFocus : public CKetraCollection<IFocus> {
 public:
  CKetraFocus() : CKetraCollection("CKetraFocus") { CKetraFocus::Initialize(); }

  // The common attachment, then the step size from the settings (unless the
  // hardware object is missing).
  BOOL Attach(CKqvProxy<IHardware>* hardware) override {
    if (!hardware) return FALSE;
    const BOOL attached = CKetraCollection::Attach(hardware);
    LoadStepSize();
    return attached;
  }
  void Initialize() override {
    CKetraCollection::Initialize();
    CKqvStepSize::Z().Reset();
  }

  double GetPosition() { return IfSelected(0.0, [](auto& drive) { return drive.get_dPosition(); }); }
  void SetPosition(double position) {
    WhenSelected([&](auto& drive) { drive.put_dPosition(position); });
  }
  // The library's step size while connected, else 0.0.
  double GetStepSize() const { return m_bConnected ? CKqvStepSize::Z().Get() : 0.0; }
  void SetStepSize(double size) {
    if (m_bConnected) SaveStepSize(size);
  }
  void LoadStepSize() { CKqvStepSize::Z().Load(); }
  bool SaveStepSize(double size) { return CKqvStepSize::Z().Set(size); }
  double GetRefractionCorrection() {
    return IfSelected(0.0, [](auto& drive) { return drive.get_dRefractionCorrection(); });
  }
  void SetRefractionCorrection(double factor) {
    WhenSelected([&](auto& drive) { drive.put_dRefractionCorrection(factor); });
  }
  BOOL GetConnectZfinToFocus() {
    return IfSelected(BOOL(FALSE), [](auto& drive) { return drive.get_bConnectZfinToFocus() != 0; });
  }
  void SetConnectZfinToFocus(SHORT on) {
    WhenSelected([&](auto& drive) { drive.put_bConnectZfinToFocus(on); });
  }
  // TRUE when the call was made.
  BOOL SetZero() { return Act([](auto& drive) { drive.Zero(); }); }
  BOOL MoveToWorkPosition() { return Act([](auto& drive) { drive.GoToWorkPosition(SHORT(1)); }); }
  BOOL MoveToLoadPosition() { return Act([](auto& drive) { drive.GoToWorkPosition(SHORT(0)); }); }
  // By the offset from the present position, with the drive's correction;
  // the drive's answer is not reported.
  void MoveRelative(double offset) {
    WhenSelected([&](auto& drive) { drive.MoveToPositionCorr(offset, SHORT(0)); });
  }
  // 100.0 when nothing is selected.
  double GetMinStackStep() { return IfSelected(100.0, [](auto& drive) { return drive.dMinStackStep(); }); }
  BOOL IsBusy() { return IfSelected(BOOL(FALSE), [](auto& drive) { return drive.bIsBusy() != 0; }); }
  // Motor steps; the drive's success flag is not reported.
  LONG GetStepPosition() {
    return IfSelected(LONG(0), [](auto& drive) {
      LONG steps = 0;
      drive.bGetStepPosition(&steps);
      return steps;
    });
  }

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pFocus(); }

 private:
  template <class Call>
  BOOL Act(Call&& call) {
    if (!Selected()) return FALSE;
    call(item_);
    return TRUE;
  }
};
