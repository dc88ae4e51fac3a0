#pragma once
// CHardwareRef: holds the hardware server's IHardware and finds its devices
// by their configured names (or positions) in the collection of each kind.
// A lookup hands the caller a new counted reference, or an empty one when
// there is no such device (a missing device, an empty holder or a name
// shorter than two characters is never an error). A failing collection
// member or pItem raises CHardwareComError; E_NOINTERFACE of a query leaves
// the reference empty. Nothing is cached.
//
// Owner: the scan controller, for its lifetime; others keep plain pointers.
// Threads: no lock of its own; identification uses it under the
// controller's critical section, the access layer from its callers' threads.
#include "interfaces/hardware/ICamera.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IVideoSwitch.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/CComPtr.h"

class CHardwareRef {
 public:
  using Device = CComPtr<IDispatch>;

  // The control program's IKetra dispatch; 0 for an empty argument or when
  // pHardwareObjects fails (the holder stays empty), else 1.
  int Attach(IDispatch* controlProgram);
  // Holds hardware directly (tests and the engine, which already has it).
  void Set(IHardware* hardware) { hardware_ = hardware; }
  int IsBound() const { return hardware_ ? 1 : 0; }
  CComPtr<IHardware> GetHardware() const { return hardware_; }

  Device GetFilterSet(const char* name) const;
  Device GetPhotoDetector(const char* name) const;
  Device GetAmplifier(const char* name) const;
  Device GetPinhole(const char* name) const;
  Device GetIntegrator(const char* name) const;
  Device GetServo(const char* name) const;
  Device GetDac(const char* name) const;
  Device GetSwitch(const char* name) const;
  Device GetShutter(const char* name) const;
  Device GetScanner(const char* name) const;
  Device GetCollimator(const char* name) const;
  Device GetObjectiveRevolver(const char* name) const;
  Device GetFocus(const char* name) const;
  Device GetHighResFocus(const char* name) const;
  Device GetLamp(const char* name) const;
  Device GetLampByIndex(long index) const;
  Device GetLaser(long index) const;
  Device GetObjective(const char* revolverName, const char* objectiveId) const;
  Device GetLaserLines() const;
  Device GetSystemInfo() const;
  CComPtr<IYrelDsp> GetDsp(const char* name) const;
  CComPtr<IVideoSwitch> GetVideoSwitch(const char* name) const;
  CComPtr<ICamera> GetCamera(const char* name) const;

 private:
  using Getter = HRESULT (IHardware::*)(IDispatch**);
  Device Collection(Getter getter, const char* member) const;
  template <class I>
  Device ByName(Getter getter, const char* member, const char* name) const;
  template <class I>
  Device ByIndex(Getter getter, const char* member, long index) const;
  template <class Collection, class Item>
  CComPtr<Item> Dual(Getter getter, const char* name) const;

  CComPtr<IHardware> hardware_;
};
