#pragma once
// CKetraObjectives: the wrapper of the hardware server's objective
// revolvers (the common pattern of KetraCollection.h) and of the objectives
// of the selected revolver. An objective is addressed by its position
// number on the revolver (from 1) and bound for one operation only: a third
// driver holds it for the call and lets it go at the end.
//
// Owner: the hardware-server connection or the objective revolver
// automation object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraObjectives : public CKetraCollection<IObjRev> {
 public:
  CKetraObjectives() : CKetraCollection("CKetraObjectives") {}
  ~CKetraObjectives() override { DetachObject(&objective_, "ObjectivItem"); }

  // The selected revolver; the server's answers to the moves are not reported.
  CString GetRevolverSummary() { return IfSelected(CString(), [](auto& r) { return r.strSummary(); }); }
  BOOL Reboot() { return IfSelected(BOOL(FALSE), [](auto& r) { return r.bReboot() != 0; }); }
  LONG GetPosition() { return IfSelected(LONG(0), [](auto& r) { return r.lGetPosition(); }); }
  void SetPosition(LONG position) {
    WhenSelected([&](auto& r) { r.bSetByPosition(position); });
  }
  CString GetPositionName() { return IfSelected(CString(), [](auto& r) { return r.strGetCurrentObjectiveID(); }); }
  void SetPositionName(LPCSTR name) {
    WhenSelected([&](auto& r) { r.bSetByObjectiveID(name ? name : ""); });
  }
  void SetMagnification(double magnification) {
    WhenSelected([&](auto& r) { r.bSetByMagnification(magnification); });
  }
  // The objective in the light path; 0.0 when there is none.
  double GetMagnification();
  LONG GetObjectiveCount() { return IfSelected(LONG(0), [](auto& r) { return r.lPositionCount(); }); }
  BOOL ExistObjective(LPCSTR name) {
    return IfSelected(BOOL(FALSE), [&](auto& r) { return r.bExistsObjective(name ? name : "") != 0; });
  }
  LONG GetKind() { return IfSelected(LONG(0), [](auto& r) { return r.lKind(); }); }

  // The objective at a position; neutral values (the position -1) where
  // there is none.
  CString GetObjectiveName(LONG position);
  LONG GetObjectivePosition(LONG position);
  double GetObjectiveAperture(LONG position);
  double GetObjectiveMagnification(LONG position);
  double GetObjectiveFreeWorkingDistance(LONG position);
  CString GetObjectiveSummary(LONG position);
  // Pixels per line matching the objective's resolution at the zoom and
  // wavelength (nanometres).
  LONG CalcOptimalNoOfPixels(LONG position, double zoom, double wavelength);
  // The first revolver position (from 1) whose objective reports this
  // position number; -1 when none does.
  LONG GetPositionIndex(LONG position);

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pObjectiveRevolvers(); }

 private:
  template <class T, class Read>
  T WithObjective(IDispatch* (*fetch)(CKqvProxy<IObjRev>&, LONG), LONG position, T neutral, Read&& read);
  CKqvProxy<IObjective> objective_;
};
