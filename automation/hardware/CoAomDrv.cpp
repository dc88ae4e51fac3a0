/*
 * Passes wavelength, frequency and power calls to the embedded driver wrapper, reads through Value
 * and writes through Put. The setters and Store are separate calls, and a setter does not call
 * Store by itself. Store is the one member that also reaches beyond the wrapper, to the
 * application's services.
 */
#include "automation/hardware/CoAomDrv.h"

#include "automation/core/KqvServices.h"

STDMETHODIMP CoAomDrv::get_LaserWavelength(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetLaserWavelength(); });
}
// The number goes on as given, without a comparison with MinLaserWavelength and
// MaxLaserWavelength; a client that needs the range asks those two.
STDMETHODIMP CoAomDrv::put_LaserWavelength(LONG nanometres) {
  return Put([&](auto& w) { w.SetLaserWavelength(nanometres); });
}
STDMETHODIMP CoAomDrv::get_DriverFrequency(DOUBLE* frequency) {
  return Value(frequency, [](auto& w) { return w.GetDriverFrequency(); });
}
STDMETHODIMP CoAomDrv::put_DriverFrequency(DOUBLE frequency) {
  return Put([&](auto& w) { w.SetDriverFrequency(frequency); });
}
STDMETHODIMP CoAomDrv::get_DriverPower(LONG* power) { return Value(power, [](auto& w) { return w.GetDriverPower(); }); }
STDMETHODIMP CoAomDrv::put_DriverPower(LONG power) { return Put([&](auto& w) { w.SetDriverPower(power); }); }
STDMETHODIMP CoAomDrv::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoAomDrv::Exist(BSTR AomDrv, VARIANT_BOOL* exists) { return ExistOf(AomDrv, exists); }
STDMETHODIMP CoAomDrv::Select(VARIANT AomDrv, VARIANT_BOOL* selected) { return SelectOf(AomDrv, selected); }
STDMETHODIMP CoAomDrv::RebootAll(VARIANT_BOOL* done) { return RebootAllOf(done); }
STDMETHODIMP CoAomDrv::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoAomDrv::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoAomDrv::Summary(BSTR* summary) { return SummaryOf(summary); }
// The follow-up runs inside the callback, so the tracks and the laser dialog are updated before
// the wrapper's answer is passed back.
STDMETHODIMP CoAomDrv::Store(VARIANT_BOOL* stored) {
  return Flag(stored, [](auto& w) {
    const BOOL accepted = w.Store();
    if (accepted) {
      // KqvServices() may give null; the update is then skipped and the client still gets the
      // answer of the store itself.
      if (CKqvServices* services = KqvServices()) services->UpdateTracksAndLaserDialog();
    }
    return accepted;
  });
}
STDMETHODIMP CoAomDrv::MaxLaserWavelength(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetMaxLaserWavelength(); });
}
STDMETHODIMP CoAomDrv::MinLaserWavelength(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetMinLaserWavelength(); });
}
STDMETHODIMP CoAomDrv::MaxDriverFrequency(DOUBLE* frequency) {
  return Value(frequency, [](auto& w) { return w.GetMaxDriverFrequency(); });
}
STDMETHODIMP CoAomDrv::MinDriverFrequency(DOUBLE* frequency) {
  return Value(frequency, [](auto& w) { return w.GetMinDriverFrequency(); });
}
STDMETHODIMP CoAomDrv::MaxDriverPower(LONG* power) {
  return Value(power, [](auto& w) { return w.GetMaxDriverPower(); });
}
STDMETHODIMP CoAomDrv::MinDriverPower(LONG* power) {
  return Value(power, [](auto& w) { return w.GetMinDriverPower(); });
}
// The frequency is only handed back. Nothing here passes it to SetDriverFrequency, so a client
// that wants to use it writes it through put_DriverFrequency.
STDMETHODIMP CoAomDrv::CalculateFrqFromWavelength(DOUBLE Wv, DOUBLE* frequency) {
  return Value(frequency, [&](auto& w) { return w.CalculateFrqFromWavelength(Wv); });
}
