#pragma once
// CoCalibration: the calibration object (IKqvCalibration, coclass
// Kqv7Calibration), a new one for every call of the entry object's
// Calibration member. It works through the entry object it was made from:
// the hardware's collimators and pinholes, the current recording and its
// invisible point scans.
//
// - MoveToOptimalCollimatorPosition: the collimator goes to its optimal
//   position for the current objective at the middle of its wavelength
//   range, and every pinhole with a Z drive to the pinhole Z position given
//   for the same wavelength (millimetres, written as micrometres); FALSE
//   without objective data.
// - AdjustPinhole: from the pinhole's present X and Y, a search for the
//   highest mean signal of short point scans of the current recording with
//   only the given track acquired: steps of kStartStep drive values are
//   tried both ways on X and on Y and taken while the signal grows; the
//   step is halved when none gains, down to one value (fast: kFastStep).
//   The tracks' acquisition and the scan mode are restored afterwards; the
//   pinhole stays on the best position found.
//
// Owner: its clients' references; it holds one reference to the entry
// object. Threads: the host's main thread (it pumps messages while a
// measurement scan runs).
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IKqvCalibration.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "platform/atl/AtlBase.h"

class CoCalibration : public CComObjectRootEx<CComSingleThreadModel>,
                      public IDispatchImpl<IKqvCalibration>,
                      public CComCoClass<CoCalibration, &CLSID_Kqv7Calibration> {
 public:
  BEGIN_COM_MAP(CoCalibration)
  COM_INTERFACE_ENTRY(IKqvCalibration)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr LONG kStartStep = 64;   // pinhole position values
  static constexpr LONG kFastStep = 8;
  static constexpr LONG kScanSeconds = 30;  // the longest wait for one measurement scan

  ~CoCalibration();

  // A new object over the entry object (one reference), or null.
  static IKqvCalibration* Create(IKqv* kqv);

  YREL_DISP_OVERRIDES(IKQVCALIBRATION_MEMBERS)

 private:
  template <class I>
  bool HardwareObject(HRESULT (STDMETHODCALLTYPE IKqvHardware::*member)(IDispatch**), REFIID iid, I** out);
  // The mean of every sample of a point scan of the current recording; false when it cannot be had.
  bool MeasureSignal(double& mean);
  // The signal with the selected pinhole at (x, y); false when the move or the measurement failed.
  bool SignalAt(IKetraPinholes* pinholes, LONG x, LONG y, double& mean);

  IKqv* kqv_ = nullptr;
};
