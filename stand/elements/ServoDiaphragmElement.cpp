/*
 * Converts between a diaphragm's own unit and the position of the servo that drives it. Initialize
 * sets the range by which GetServoValue judges arrival, so gets and puts run EnsureInitialized
 * before they reach for the servo. SetServoValue leaves its request in target_, and GetServoValue
 * answers that until the servo has arrived, then clears it. Hardware events go through the same
 * get, so a listener is told the pending target during a move.
 */
#include "stand/elements/ServoDiaphragmElement.h"

#include <cmath>

namespace stativo {
namespace {
constexpr double kTolerance = 0.05;  // of the range
}

HRESULT CServoDiaphragmElement::ReadTravel(const CDeviceDispatch& servo, double* low, double* high) const {
  HRESULT hr = servo.GetDouble("dMinPosition", low);
  if (SUCCEEDED(hr)) hr = servo.GetDouble("dMaxPosition", high);
  return hr;
}

HRESULT CServoDiaphragmElement::Initialize() {
  CDeviceDispatch servo;
  const char* found = nullptr;
  HRESULT hr = Lookup().FirstDevice(DeviceCollection::Servos, &design_.device, 1, &servo, &found);
  if (FAILED(hr)) return hr;
  // A stand without this servo is no failure: the kind says not available and the range is empty.
  if (!found) {
    kind_ = eMicroKindNotAvailable;
    minimum_ = maximum_ = 0.0;
    return S_OK;
  }
  double low = 0.0, high = 100.0;
  // In percent mode the range stays 0 to 100; gets and puts read the travel themselves when they
  // convert.
  if (!design_.percentOfTravel && FAILED(hr = ReadTravel(servo, &low, &high))) return hr;
  kind_ = eMicroKindControllable;
  minimum_ = low;
  maximum_ = high;
  return S_OK;
}

#define YREL_INFO_(name, field)                                   \
  HRESULT CServoDiaphragmElement::name(decltype(field)* out) {    \
    HRESULT hr = EnsureInitialized();                             \
    if (SUCCEEDED(hr)) *out = field;                              \
    return hr;                                                    \
  }
YREL_INFO_(GetKind, kind_)
YREL_INFO_(GetMinimum, minimum_)
YREL_INFO_(GetMaximum, maximum_)
#undef YREL_INFO_

HRESULT CServoDiaphragmElement::GetServoValue(double* value) {
  // Initialised first: the tolerance for a reached target is a share of the
  // travel, which is 0 until the travel has been read.
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  CDeviceDispatch servo;
  hr = Lookup().Device(DeviceCollection::Servos, design_.device, &servo);
  if (FAILED(hr)) return hr;
  double position = 0.0;
  hr = servo.GetDouble("dPosition", &position);
  if (FAILED(hr)) return hr;
  double measured = position;
  if (design_.percentOfTravel) {
    double low = 0.0, high = 0.0;
    hr = ReadTravel(servo, &low, &high);
    if (FAILED(hr)) return hr;
    // A servo without travel has no percent scale.
    measured = high != low ? (position - low) * 100.0 / (high - low) : 0.0;
  }
  if (target_ != -1.0) {
    bool busy = false;
    hr = servo.GetBool("bIsBusy", {}, &busy);
    if (FAILED(hr)) return hr;
    // With a range of 0 to 100 and a target of 40, an idle servo at 38 has arrived (2 < 5) and one
    // at 30 has not. A distance of exactly 5 % still answers the target.
    if (busy || !(std::fabs(measured - target_) < kTolerance * (maximum_ - minimum_))) {
      *value = target_;
      return S_OK;
    }
    target_ = -1.0;
  }
  *value = measured;
  return S_OK;
}

HRESULT CServoDiaphragmElement::SetServoValue(double value) {
  if (IsLocked(design_.setting)) return S_OK;
  HRESULT hr = EnsureInitialized();
  if (FAILED(hr)) return hr;
  CDeviceDispatch servo;
  hr = Lookup().Device(DeviceCollection::Servos, design_.device, &servo);
  if (FAILED(hr)) return hr;
  // Not limited to the range: the servo decides what it does with a
  // position beyond its travel.
  double position = value;
  if (design_.percentOfTravel) {
    double low = 0.0, high = 0.0;
    hr = ReadTravel(servo, &low, &high);
    if (FAILED(hr)) return hr;
    // On a travel of 10 to 30, 50 % becomes 20 * 50 * 0.01 + 10 = 20.
    position = (high - low) * value * 0.01 + low;
  }
  hr = servo.Put("dPosition", CComVariant(position));
  if (FAILED(hr)) return hr;
  // Kept in the element's unit, and only once the put has succeeded: a failed put leaves the
  // earlier target in force.
  target_ = value;
  return S_OK;
}

void CServoDiaphragmElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, design_.device)) return;
  double value = kNotRead;
  if (FAILED(GetServoValue(&value))) value = kNotRead;
  Raise(design_.event, CComVariant(value));
}

}  // namespace stativo
