#pragma once
// CYrelScanParameters: the scan-region members of the requested parameter
// set that the data server sets before every scan start: the region count,
// the region masks and the two region switches of the frame. Each put stores
// into the set and applies its group (the regions, or the frame's scan
// parameters); E_FAIL when that apply fails.
//
// Owner: the scan controller (made by Create, reference counted), which
// hands it out for IYrelScanParameters. Threads: see CParameterObjectBase.
#include <atomic>

#include "interfaces/scan/YrelRastrion.h"
#include "scan/automation/ParameterObjectBase.h"

class CYrelScanParameters final : public IYrelScanParameters, public CParameterObjectBase {
 public:
  // A new unattached object with one reference; controller (not counted)
  // answers the interfaces this object does not have.
  static CYrelScanParameters* Create(IUnknown* controller);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(put_ScanRoiArraySize)(LONG count) override;
  STDMETHOD(put_ScanUseScanRois)(BOOL use) override;
  STDMETHOD(put_ScanFitFramesizeToRoi)(BOOL fit) override;
  STDMETHOD(SetScanRoiMask)(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height,
                            LONG startZ, LONG endZ) override;

  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }

 private:
  explicit CYrelScanParameters(IUnknown* controller) : controller_(controller) {}
  ~CYrelScanParameters() = default;

  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
};
