/*
 * Turns the IPinhole calls of automation clients into calls on the bound CPinholeOle. Servo
 * properties hand a role letter to one of six private helpers, which ask ServoOf for the servo on
 * each call and keep no pointer to it. Diameter, optics and stored-position calls go to the
 * device's virtual methods instead. Nearly all of them run as a lambda passed to Do or Answer;
 * bRebootAll walks the registry itself. A missing servo shows in the value a client reads:
 * kNoServo, zero or not busy.
 */
#include "hardware/light/PinholeDispatch.h"

#include "hardware/core/ErrorReport.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/light/PinholeOle.h"
#include "hardware/light/ServoColl.h"

namespace yrel::hardware {

using O = CPinholeOle;
using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

bool Simulated(O& o) { return o.IsSimulated(); }

}  // namespace

// Reads the servo's target value, which is where it was sent and not proof that it has arrived;
// Busy tells that. A missing servo and a failed read both give kNoServo (2147483647), so a client
// must test for that number before it calculates.
HRESULT PinholeDispatch::Target(char role, LONG* value) {
  return Answer(value, [role](O& o) {
    CServoColl* s = o.ServoOf(role);
    int v = 0;
    return LONG(s && s->ReadTargetValue(v) ? v : CPinholeColl::kNoServo);
  });
}
// A role without a servo makes this a no-op, and the result of WriteValue is dropped. A client
// that needs to know whether the size was accepted uses bSetlValue.
HRESULT PinholeDispatch::Write(char role, LONG value) {
  return Do([=](O& o) {
    if (CServoColl* s = o.ServoOf(role)) s->WriteValue(int(value));
  });
}
// Without a servo the minimum is kNoServo just like the maximum, so both limits read 2147483647
// and do not form a usable range.
HRESULT PinholeDispatch::Limit(char role, bool maximum, LONG* value) {
  return Answer(value, [=](O& o) {
    CServoColl* s = o.ServoOf(role);
    return LONG(!s ? CPinholeColl::kNoServo : maximum ? s->ReadMaxValue() : s->ReadMinValue());
  });
}
// The order of the tests matters: a simulated device answers not busy without its servo being
// asked, and the null test must stand before IsBusy.
HRESULT PinholeDispatch::Busy(char role, SHORT* busy) {
  return Answer(busy, [role](O& o) {
    CServoColl* s = o.ServoOf(role);
    return YesNo(!Simulated(o) && s && s->IsBusy());
  });
}
// Zero can mean a missing servo or a true target of 0 mm; the integer property of the same axis
// tells them apart through kNoServo.
HRESULT PinholeDispatch::PositionMm(char role, DOUBLE* value) {
  return Answer(value, [role](O& o) {
    CServoColl* s = o.ServoOf(role);
    return s ? s->TargetPosition() : 0.0;
  });
}
HRESULT PinholeDispatch::WriteMm(char role, DOUBLE value) {
  return Do([=](O& o) {
    if (CServoColl* s = o.ServoOf(role)) s->WritePosition(value);
  });
}

STDMETHODIMP PinholeDispatch::get_lValue(LONG* value) { return Target('D', value); }
STDMETHODIMP PinholeDispatch::put_lValue(LONG value) { return Write('D', value); }
// The local value counts only when GetDiameter succeeds. On failure the client reads 0, even if
// the call had already written something to it.
STDMETHODIMP PinholeDispatch::get_dDiameter(DOUBLE* value) {
  return Answer(value, [](O& o) {
    double d = 0;
    return o.GetDiameter(d) ? d : 0.0;
  });
}
STDMETHODIMP PinholeDispatch::put_dDiameter(DOUBLE value) {
  return Do([value](O& o) { o.SetDiameter(value); });
}
STDMETHODIMP PinholeDispatch::get_lXPosition(LONG* value) { return Target('X', value); }
STDMETHODIMP PinholeDispatch::put_lXPosition(LONG value) { return Write('X', value); }
STDMETHODIMP PinholeDispatch::get_lYPosition(LONG* value) { return Target('Y', value); }
STDMETHODIMP PinholeDispatch::put_lYPosition(LONG value) { return Write('Y', value); }
STDMETHODIMP PinholeDispatch::get_lZPosition(LONG* value) { return Target('Z', value); }
STDMETHODIMP PinholeDispatch::put_lZPosition(LONG value) { return Write('Z', value); }
// Acts on every registered pinhole, whichever object the client called. It does not go through
// Answer, so it checks the pointer itself. A result of 1 says that Init was called on each
// pinhole, not that each Init succeeded.
STDMETHODIMP PinholeDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  for (O* pinhole : O::Devices().All()) pinhole->Init();
  *result = 1;
  return S_OK;
}
STDMETHODIMP PinholeDispatch::strName(BSTR* name) {
  return Answer(name, [](O& o) { return BstrFromUtf8(o.ShownName()); });
}
STDMETHODIMP PinholeDispatch::lMaxValue(LONG* value) { return Limit('D', true, value); }
STDMETHODIMP PinholeDispatch::lMinValue(LONG* value) { return Limit('D', false, value); }
STDMETHODIMP PinholeDispatch::dMaxDiameter(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MaxDiameter(); });
}
STDMETHODIMP PinholeDispatch::dMinDiameter(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MinDiameter(); });
}
STDMETHODIMP PinholeDispatch::lMaxXPosition(LONG* value) { return Limit('X', true, value); }
STDMETHODIMP PinholeDispatch::lMinXPosition(LONG* value) { return Limit('X', false, value); }
STDMETHODIMP PinholeDispatch::lMaxYPosition(LONG* value) { return Limit('Y', true, value); }
STDMETHODIMP PinholeDispatch::lMinYPosition(LONG* value) { return Limit('Y', false, value); }
STDMETHODIMP PinholeDispatch::lMaxZPosition(LONG* value) { return Limit('Z', true, value); }
STDMETHODIMP PinholeDispatch::lMinZPosition(LONG* value) { return Limit('Z', false, value); }
STDMETHODIMP PinholeDispatch::bMoveToStoredPosition(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.MoveToStoredPosition()); });
}
STDMETHODIMP PinholeDispatch::bStoreCurrentPosition(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.StoreCurrentPosition()); });
}
// The array keeps the argument order, so pairs[0] is r1, pairs[1] is f1 and pairs[7] is f4. Its
// length must stay 8, because IsPinholeAdjusted takes a reference to an array of exactly that
// size.
STDMETHODIMP PinholeDispatch::bIsPinholeAdjusted(BSTR r1, BSTR f1, BSTR r2, BSTR f2, BSTR r3, BSTR f3, BSTR r4,
                                                 BSTR f4, SHORT* adjusted) {
  const std::string pairs[8] = {BstrToUtf8(r1), BstrToUtf8(f1), BstrToUtf8(r2), BstrToUtf8(f2),
                                BstrToUtf8(r3), BstrToUtf8(f3), BstrToUtf8(r4), BstrToUtf8(f4)};
  // The array is captured by reference, so the lambda must not outlive this call.
  return Answer(adjusted, [&pairs](O& o) { return YesNo(o.IsPinholeAdjusted(pairs)); });
}
// Asks the device as a whole, while the four role calls further down each ask a single servo.
STDMETHODIMP PinholeDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.Busy()); });
}
STDMETHODIMP PinholeDispatch::dAiryUnits(LONG nm, DOUBLE diameter, DOUBLE* units) {
  return Answer(units, [=](O& o) { return o.AiryUnits(int(nm), diameter); });
}
STDMETHODIMP PinholeDispatch::dZResolution(LONG excitation, LONG emission, DOUBLE diameter, DOUBLE* micrometres) {
  return Answer(micrometres, [=](O& o) { return o.ZResolution(int(excitation), int(emission), diameter); });
}
STDMETHODIMP PinholeDispatch::lGetPinholeType(LONG* type) {
  return Answer(type, [](O& o) { return LONG(o.HardwareKind()); });
}
// The kind number is also the number of its message text, so a new kind needs a text under the
// same number.
STDMETHODIMP PinholeDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return BstrFromUtf8(MessageText(int(o.HardwareKind()))); });
}
// A Kaltor system answers no even when a Z servo is present. Missing system information counts as
// not Kaltor, which leaves the servo to decide. The other Z calls do not make this test and depend
// on ServoOf alone.
STDMETHODIMP PinholeDispatch::bExistsZ(SHORT* exists) {
  return Answer(exists, [](O& o) {
    const CSystemInfo* info = CKqvObject::SystemInformation();
    return YesNo(!(info && info->IsKaltor()) && o.ServoOf('Z') != nullptr);
  });
}
// A client may pass null for limits it does not want, since each pointer is tested before it is
// written.
STDMETHODIMP PinholeDispatch::GetPositionLimitsmm(DOUBLE* xMin, DOUBLE* xMax, DOUBLE* yMin, DOUBLE* yMax,
                                                  DOUBLE* zMin, DOUBLE* zMax) {
  return Do([=](O& o) {
    // Rows follow the order of the roles array and columns are minimum, then maximum; a change to
    // one table must be made in the other.
    DOUBLE* limits[3][2] = {{xMin, xMax}, {yMin, yMax}, {zMin, zMax}};
    const char roles[3] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
      // Zeroing comes before the servo lookup, so a missing servo leaves defined values: without a
      // Z servo, zMin and zMax both return 0.
      for (DOUBLE* p : limits[i])
        if (p) *p = 0.0;
      CServoColl* s = o.ServoOf(roles[i]);
      if (!s) continue;
      if (limits[i][0]) *limits[i][0] = s->ReadMinPosition();
      if (limits[i][1]) *limits[i][1] = s->ReadMaxPosition();
    }
  });
}
// A missing servo gives a step of 0, so a client that divides by the step must test it first. Null
// outputs are skipped.
STDMETHODIMP PinholeDispatch::GetPositionStepmm(DOUBLE* x, DOUBLE* y, DOUBLE* z) {
  return Do([=](O& o) {
    DOUBLE* steps[3] = {x, y, z};
    const char roles[3] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
      if (!steps[i]) continue;
      CServoColl* s = o.ServoOf(roles[i]);
      *steps[i] = s ? s->ReadMotorIncrement() : 0.0;
    }
  });
}
STDMETHODIMP PinholeDispatch::get_dXPositionmm(DOUBLE* value) { return PositionMm('X', value); }
STDMETHODIMP PinholeDispatch::put_dXPositionmm(DOUBLE value) { return WriteMm('X', value); }
STDMETHODIMP PinholeDispatch::get_dYPositionmm(DOUBLE* value) { return PositionMm('Y', value); }
STDMETHODIMP PinholeDispatch::put_dYPositionmm(DOUBLE value) { return WriteMm('Y', value); }
STDMETHODIMP PinholeDispatch::get_dZPositionmm(DOUBLE* value) { return PositionMm('Z', value); }
STDMETHODIMP PinholeDispatch::put_dZPositionmm(DOUBLE value) { return WriteMm('Z', value); }
// This and the three axis calls look at one servo each, so the aperture can be reported ready
// while an axis is still moving.
STDMETHODIMP PinholeDispatch::bIsDiameterBusy(SHORT* busy) { return Busy('D', busy); }
STDMETHODIMP PinholeDispatch::bIsXBusy(SHORT* busy) { return Busy('X', busy); }
STDMETHODIMP PinholeDispatch::bIsYBusy(SHORT* busy) { return Busy('Y', busy); }
STDMETHODIMP PinholeDispatch::bIsZBusy(SHORT* busy) { return Busy('Z', busy); }
STDMETHODIMP PinholeDispatch::bSetAiryUnits(LONG nm, DOUBLE units, SHORT* result) {
  return Answer(result, [=](O& o) { return YesNo(o.SetAiryUnits(int(nm), units)); });
}
// Does the same write as put_lValue but reports the outcome: 0 when there is no size servo or when
// it refuses the value.
STDMETHODIMP PinholeDispatch::bSetlValue(LONG value, SHORT* result) {
  return Answer(result, [value](O& o) {
    CServoColl* s = o.ServoOf('D');
    return YesNo(s && s->WriteValue(int(value)));
  });
}

}  // namespace yrel::hardware
