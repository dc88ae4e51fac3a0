/*
 * Declares the COM face of a laser: ILaser sets the signatures, the DeviceDispatch base ties the
 * object to its CLaserOle, and the methods forward to that laser. The class adds no data members,
 * so what it answers comes from the laser or from process-wide values.
 */
#pragma once
// The ILaser automation object of one laser or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/ILaser.h"

namespace yrel::hardware {

// A forward declaration is enough for the template argument here; the source file includes the
// full class before it calls into it.
class CLaserOle;

class LaserDispatch : public DeviceDispatch<ILaser, CLaserOle> {
 public:
  // QueryInterface answers from this map, so an interface that is added to the bases must be
  // entered here too before clients can obtain it.
  BEGIN_COM_MAP(LaserDispatch)
  COM_INTERFACE_ENTRY(ILaser)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_bAllLaserOffOnExit)(SHORT* value) override;
  // The override keyword turns a signature that drifts from ILaser into a compile error. The order
  // of the declarations here is free, because ILaser fixes the vtable order.
  STDMETHOD(put_bAllLaserOffOnExit)(SHORT value) override;
  STDMETHOD(get_lState)(LONG* state) override;
  STDMETHOD(put_lState)(LONG state) override;
  STDMETHOD(get_dTotalPowerPerc)(DOUBLE* percent) override;
  STDMETHOD(put_dTotalPowerPerc)(DOUBLE percent) override;
  STDMETHOD(get_bPowerOn)(SHORT* on) override;
  STDMETHOD(put_bPowerOn)(SHORT on) override;
  STDMETHOD(get_bLaserOn)(SHORT* on) override;
  STDMETHOD(put_bLaserOn)(SHORT on) override;
  STDMETHOD(get_bStandby)(SHORT* standby) override;
  STDMETHOD(put_bStandby)(SHORT standby) override;
  // A returned BSTR belongs to the caller, who frees it with SysFreeString.
  STDMETHOD(strWavelength)(LONG index, BSTR* text) override;
  STDMETHOD(lLineCount)(LONG* count) override;
  STDMETHOD(lWavelength)(LONG index, LONG* nanometres) override;
  STDMETHOD(lLaserType)(LONG* kind) override;
  STDMETHOD(bIsPowerChangeable)(SHORT* changeable) override;
  STDMETHOD(dTubeCurrent)(DOUBLE* amperes) override;
  STDMETHOD(dMinPowerPerc)(DOUBLE* percent) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(dMaximumPower)(DOUBLE* milliwatts) override;
  STDMETHOD(IsWavelengthChangeable)(SHORT* changeable) override;
  // Forwards to dMinPowerPerc, so the two names cannot drift apart.
  STDMETHOD(dMinPowerPercent)(DOUBLE* percent) override;
  STDMETHOD(dMinPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(get_dTotalPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(put_dTotalPowermWatt)(DOUBLE milliwatts) override;
  STDMETHOD(get_dPumpPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(put_dPumpPowermWatt)(DOUBLE milliwatts) override;
  STDMETHOD(dBandWidth)(DOUBLE* bandwidth) override;
  STDMETHOD(dMinPumpPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(dMaxPumpPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(dActualPumpPowermWatt)(DOUBLE* milliwatts) override;
  STDMETHOD(get_lWavelengthV)(LONG* nanometres) override;
  STDMETHOD(put_lWavelengthV)(LONG nanometres) override;
  // A driver handed out carries a reference that the caller must release; the pointer is null if
  // no driver names this laser.
  STDMETHOD(GetAOMDriver)(IDispatch** driver) override;
  STDMETHOD(strLaserHours)(BSTR* hours) override;
  STDMETHOD(lGetLaserPossibilities)(LONG* bits) override;
  STDMETHOD(strShutterName)(BSTR* name) override;
  STDMETHOD(strCollimatorName)(BSTR* name) override;
  STDMETHOD(strAOMName)(BSTR* name) override;
  STDMETHOD(get_bAllLaserOnOnExit)(SHORT* value) override;
  STDMETHOD(put_bAllLaserOnOnExit)(SHORT value) override;
  STDMETHOD(get_bUpdate)(SHORT* value) override;
  STDMETHOD(put_bUpdate)(SHORT value) override;
  STDMETHOD(bRecovery)(SHORT* result) override;
  STDMETHOD(bIsIgnitionState)(SHORT* state) override;
};

}  // namespace yrel::hardware
