#pragma once
// CKetraPinholes: the wrapper of the hardware server's pinholes (the common
// pattern of KetraCollection.h): diameter (calibrated and raw), X, Y and Z
// positions and limits, busy flags, the stored position, Airy units and
// section thickness of the selected pinhole. Positions here are
// micrometres, the server's millimetres x 1000; wavelengths arrive as
// doubles and reach the server as whole nanometres (truncated toward zero).
//
// Owner: the hardware-server connection or the pinholes automation object,
// by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraPinholes : public CKetraCollection<IPinhole> {
 public:
  CKetraPinholes() : CKetraCollection("CKetraPinholes") {}

  double GetDiameter() { return IfSelected(0.0, [](auto& p) { return p.get_dDiameter(); }); }
  void SetDiameter(double diameter) {
    WhenSelected([&](auto& p) { p.put_dDiameter(diameter); });
  }
  LONG GetValue() { return IfSelected(LONG(0), [](auto& p) { return p.get_lValue(); }); }
  void SetValue(LONG value) {
    WhenSelected([&](auto& p) { p.put_lValue(value); });
  }
  double GetMaxDiameter() { return IfSelected(0.0, [](auto& p) { return p.dMaxDiameter(); }); }
  double GetMinDiameter() { return IfSelected(0.0, [](auto& p) { return p.dMinDiameter(); }); }
  LONG GetMaxValue() { return IfSelected(LONG(0), [](auto& p) { return p.lMaxValue(); }); }
  LONG GetMinValue() { return IfSelected(LONG(0), [](auto& p) { return p.lMinValue(); }); }
  double GetAiryUnits(double wavelength, double diameter) {
    return IfSelected(0.0, [&](auto& p) { return p.dAiryUnits(Nanometres(wavelength), diameter); });
  }
  // Excitation and emission line.
  double GetZResolution(double excitation, double emission, double diameter) {
    return IfSelected(0.0, [&](auto& p) {
      return p.dZResolution(Nanometres(excitation), Nanometres(emission), diameter);
    });
  }
  BOOL MoveToStoredPosition() {
    return IfSelected(BOOL(FALSE), [](auto& p) { return p.bMoveToStoredPosition() != 0; });
  }
  BOOL SavePosition() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bStoreCurrentPosition() != 0; }); }

  // The axis limits in micrometres (0 for an axis the pinhole lacks).
  double GetMinPositionX() { return Limit(0); }
  double GetMaxPositionX() { return Limit(1); }
  double GetMinPositionY() { return Limit(2); }
  double GetMaxPositionY() { return Limit(3); }
  double GetMinPositionZ() { return Limit(4); }
  double GetMaxPositionZ() { return Limit(5); }
  double GetPositionX() { return IfSelected(0.0, [](auto& p) { return p.get_dXPositionmm() * 1000.0; }); }
  double GetPositionY() { return IfSelected(0.0, [](auto& p) { return p.get_dYPositionmm() * 1000.0; }); }
  double GetPositionZ() { return IfSelected(0.0, [](auto& p) { return p.get_dZPositionmm() * 1000.0; }); }
  void SetPositionX(double micrometres) {
    WhenSelected([&](auto& p) { p.put_dXPositionmm(micrometres * 0.001); });
  }
  void SetPositionY(double micrometres) {
    WhenSelected([&](auto& p) { p.put_dYPositionmm(micrometres * 0.001); });
  }
  void SetPositionZ(double micrometres) {
    WhenSelected([&](auto& p) { p.put_dZPositionmm(micrometres * 0.001); });
  }
  LONG GetValueX() { return IfSelected(LONG(0), [](auto& p) { return p.get_lXPosition(); }); }
  LONG GetValueY() { return IfSelected(LONG(0), [](auto& p) { return p.get_lYPosition(); }); }
  LONG GetValueZ() { return IfSelected(LONG(0), [](auto& p) { return p.get_lZPosition(); }); }
  void SetValueX(LONG value) {
    WhenSelected([&](auto& p) { p.put_lXPosition(value); });
  }
  void SetValueY(LONG value) {
    WhenSelected([&](auto& p) { p.put_lYPosition(value); });
  }
  void SetValueZ(LONG value) {
    WhenSelected([&](auto& p) { p.put_lZPosition(value); });
  }
  LONG GetMinValueX() { return IfSelected(LONG(0), [](auto& p) { return p.lMinXPosition(); }); }
  LONG GetMaxValueX() { return IfSelected(LONG(0), [](auto& p) { return p.lMaxXPosition(); }); }
  LONG GetMinValueY() { return IfSelected(LONG(0), [](auto& p) { return p.lMinYPosition(); }); }
  LONG GetMaxValueY() { return IfSelected(LONG(0), [](auto& p) { return p.lMaxYPosition(); }); }
  LONG GetMinValueZ() { return IfSelected(LONG(0), [](auto& p) { return p.lMinZPosition(); }); }
  LONG GetMaxValueZ() { return IfSelected(LONG(0), [](auto& p) { return p.lMaxZPosition(); }); }
  // The pinhole's general busy flag.
  BOOL IsBusyDiameter() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bIsBusy() != 0; }); }
  BOOL IsBusyX() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bIsXBusy() != 0; }); }
  BOOL IsBusyY() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bIsYBusy() != 0; }); }
  BOOL IsBusyZ() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bIsZBusy() != 0; }); }
  BOOL ExistsZ() { return IfSelected(BOOL(FALSE), [](auto& p) { return p.bExistsZ() != 0; }); }

  // A wavelength as whole nanometres, truncated toward zero; values that
  // are not numbers give 0 and values past the 32-bit range its end.
  static LONG Nanometres(double wavelength);

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pPinholes(); }

 private:
  // One of the six limits (X min, X max, Y min, Y max, Z min, Z max) x 1000.
  double Limit(int which);
};
