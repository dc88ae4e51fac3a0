/*
 * Declares the COM face of a stage: IStage's methods are overridden here, while DeviceDispatch,
 * given the interface and the object class, provides the common base. The bodies in
 * StageDispatch.cpp reach the object through that base's Answer and Do.
 */
#pragma once
// The IStage automation object of one stage or of the collection. User
// coordinates are stage coordinates plus the stage's zero offset.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IStage.h"

namespace yrel::hardware {

class CStageOle;

class StageDispatch : public DeviceDispatch<IStage, CStageOle> {
 public:
  // QueryInterface finds its interfaces in this map. ATL answers IUnknown from the first entry, so
  // a plain interface entry has to stay at the top.
  BEGIN_COM_MAP(StageDispatch)
  COM_INTERFACE_ENTRY(IStage)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_MinMarkDist)(DOUBLE* distance) override;
  // The overrides must keep IStage's exact signatures or they no longer compile. Their order here
  // is free, since the vtable order comes from IStage.
  STDMETHOD(put_MinMarkDist)(DOUBLE distance) override;
  STDMETHOD(get_lMotorSpeed)(LONG* index) override;
  STDMETHOD(put_lMotorSpeed)(LONG index) override;
  STDMETHOD(ReadPosition)(DOUBLE* x, DOUBLE* y) override;
  STDMETHOD(MoveToPosition)(DOUBLE x, DOUBLE y) override;
  STDMETHOD(Zero)() override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(ClearAllMarks)() override;
  STDMETHOD(ClearMark)(LONG index, SHORT* result) override;
  STDMETHOD(GetMark)(LONG index, DOUBLE* x, DOUBLE* y, SHORT* result) override;
  STDMETHOD(MoveToMark)(LONG index) override;
  STDMETHOD(lMarkCount)(LONG* count) override;
  STDMETHOD(lAddMark)(DOUBLE x, DOUBLE y, LONG* count) override;
  STDMETHOD(lAddMarkRelativ)(DOUBLE dx, DOUBLE dy, LONG* count) override;
  STDMETHOD(lGetIndex)(DOUBLE x, DOUBLE y, LONG* index) override;
  STDMETHOD(dGetStageSpeed)(LONG index, DOUBLE* speed) override;
  STDMETHOD(ZfinNull)() override;
  STDMETHOD(bFindLowerLimit)(LONG* x, LONG* y, SHORT* result) override;
  STDMETHOD(lAddMarkZ)(DOUBLE x, DOUBLE y, DOUBLE z, LONG* count) override;
  STDMETHOD(lAddMarkZRelativ)(DOUBLE dx, DOUBLE dy, DOUBLE dz, LONG* count) override;
  STDMETHOD(MoveToMarkZ)(LONG index) override;
  STDMETHOD(GetMarkZ)(LONG index, DOUBLE* x, DOUBLE* y, DOUBLE* z, SHORT* result) override;
  // The property takes an argument, so joystick selects the switch and on carries its state.
  STDMETHOD(get_bSwitchOnManual)(SHORT joystick, SHORT* on) override;
  STDMETHOD(put_bSwitchOnManual)(SHORT joystick, SHORT on) override;
  STDMETHOD(get_dUpperLimit)(LONG axis, DOUBLE* limit) override;
  STDMETHOD(put_dUpperLimit)(LONG axis, DOUBLE limit) override;
  STDMETHOD(get_dLowerLimit)(LONG axis, DOUBLE* limit) override;
  STDMETHOD(put_dLowerLimit)(LONG axis, DOUBLE limit) override;
  STDMETHOD(bIsHandwheel)(SHORT* handwheel) override;
};

}  // namespace yrel::hardware
