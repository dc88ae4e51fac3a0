/*
 * Forwards IPhotoDetector calls to the bound CPhotoDetectorOle through Do and Answer, converting
 * between COM types and the device's own types on the way. Three jobs are done here rather than in
 * the device: choosing the type code, finding the automation object of the next element on the
 * signal path, and preparing the transmission calculations. For the last, the five filter names
 * become UTF-8 strings and the low and high limits one packed range. The plain variants share
 * their code with the Brix ones and pass zeros for the limits.
 */
#include "hardware/detection/PhotoDetectorDispatch.h"

#include "hardware/core/HardwareSystem.h"
#include "hardware/detection/AmplifierOle.h"
#include "hardware/detection/IntegratorOle.h"
#include "hardware/detection/Pmt.h"
#include "platform/com/SafeArray.h"

namespace yrel::hardware {
namespace {

// Fixes the filter order for the transmission calculations: ef is at index 0, nt1 to nt3 at 1 to
// 3, and ht at 4. The device gets the array in this order, so a swap here would put a name in the
// wrong position. The BSTRs stay the caller's; the strings are converted copies.
void Filters(std::string (&filters)[5], BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht) {
  BSTR texts[5] = {ef, nt1, nt2, nt3, ht};
  for (int i = 0; i < 5; ++i) filters[i] = yrel::com::BstrToUtf8(texts[i]);
}

// The first test that holds decides, so the order matters: a detector that passed both
// IsTransmissionPmt and IsExtPmt would answer 3, not 4. The answer is 1 when none of the five
// tests holds.
long TypeOf(CPhotoDetectorOle& o) {
  if (o.IsMonitorDiode()) return 2;
  if (o.IsTransmissionPmt()) return 3;
  if (o.IsExtPmt()) return 4;
  if (o.IsNDDPmt()) return 5;
  if (o.IsZOVPmt()) return 6;
  return 1;
}

// The automation object (a reference added) of the element the detector's
// signal goes to: a video switch is reached through its COM collection, an
// integrator, amplifier or detector through its device object; null when the
// link names none.
IDispatch* NextElectricalDevice(CPhotoDetectorOle& o) {
  const CKqvObject::PathLink link = CKqvObject::ParseSignalPathLink(o.SignalPathLink());
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || link.name.empty()) return nullptr;
  IDispatch* dispatch = nullptr;
  // A pointer obtained here already carries the caller's reference, so it is returned without
  // AddRef. A failed lookup is not an error, it just leads to the search by device object below.
  if (SUCCEEDED(system->GetObjectInterface(link.table, link.name, IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return dispatch;
  bool reflected = false;
  CKqvObject* next = o.FindSignalElement(&reflected);
  // The element comes back as the common base class, so the casts find out which class's
  // GetDispatch to call. A null element fails all three casts, and like an element of another
  // class it leaves dispatch null.
  if (auto* integrator = dynamic_cast<CIntegratorOle*>(next))
    dispatch = integrator->GetDispatch();
  else if (auto* amplifier = dynamic_cast<CAmplifierOle*>(next))
    dispatch = amplifier->GetDispatch();
  else if (auto* detector = dynamic_cast<CPhotoDetectorOle*>(next))
    dispatch = detector->GetDispatch();
  // GetDispatch only lends its pointer. Without this AddRef the caller's Release would use up the
  // reference that the device itself holds.
  if (dispatch) dispatch->AddRef();
  return dispatch;
}

}  // namespace

STDMETHODIMP PhotoDetectorDispatch::get_dVoltage(double* v) {
  return Answer(v, [](CPhotoDetectorOle& o) { return o.ReadVoltage(); });
}
STDMETHODIMP PhotoDetectorDispatch::put_dVoltage(double v) {
  return Do([v](CPhotoDetectorOle& o) { o.WriteVoltage(v); });
}
STDMETHODIMP PhotoDetectorDispatch::get_dGain(double* g) {
  return Answer(g, [](CPhotoDetectorOle& o) { return o.ReadGain(); });
}
STDMETHODIMP PhotoDetectorDispatch::put_dGain(double g) {
  return Do([g](CPhotoDetectorOle& o) { o.WriteGain(g); });
}
STDMETHODIMP PhotoDetectorDispatch::get_bOn(SHORT* on) {
  return Answer(on, [](CPhotoDetectorOle& o) { return YesNo(o.IsOn()); });
}
// Any nonzero value switches on, so both VARIANT_TRUE (-1) and a plain 1 work.
STDMETHODIMP PhotoDetectorDispatch::put_bOn(SHORT on) {
  return Do([on](CPhotoDetectorOle& o) { o.SwitchOn(on != 0); });
}
STDMETHODIMP PhotoDetectorDispatch::dMinVoltage(double* v) {
  return Answer(v, [](CPhotoDetectorOle& o) { return o.ReadMinVoltage(); });
}
STDMETHODIMP PhotoDetectorDispatch::dMaxVoltage(double* v) {
  return Answer(v, [](CPhotoDetectorOle& o) { return o.ReadMaxVoltage(); });
}
STDMETHODIMP PhotoDetectorDispatch::dMinGain(double* g) {
  return Answer(g, [](CPhotoDetectorOle& o) { return o.ReadMinGain(); });
}
STDMETHODIMP PhotoDetectorDispatch::dMaxGain(double* g) {
  return Answer(g, [](CPhotoDetectorOle& o) { return o.ReadMaxGain(); });
}
STDMETHODIMP PhotoDetectorDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](CPhotoDetectorOle& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP PhotoDetectorDispatch::dUpdateGain(double* g) {
  return Answer(g, [](CPhotoDetectorOle& o) { return o.UpdateGain(); });
}
STDMETHODIMP PhotoDetectorDispatch::lInputChannelNo(LONG* c) {
  return Answer(c, [](CPhotoDetectorOle& o) { return LONG(o.ReadInputChannelNo()); });
}
STDMETHODIMP PhotoDetectorDispatch::lDetectorType(LONG* t) {
  return Answer(t, [](CPhotoDetectorOle& o) { return LONG(TypeOf(o)); });
}
// Null is an ordinary answer: there is no current system, the link name is empty, or no element
// with an automation object was found. Otherwise the caller must release the pointer.
STDMETHODIMP PhotoDetectorDispatch::pNextElectricalDevice(IDispatch** device) {
  return Answer(device, [](CPhotoDetectorOle& o) { return NextElectricalDevice(o); });
}
STDMETHODIMP PhotoDetectorDispatch::dTransmissionFromWavelength(LONG w, double* t) {
  return Answer(t, [w](CPhotoDetectorOle& o) { return o.ChainFactor(double(w), false); });
}
// Zero limits make this the same calculation as the Brix variant called with low and high of 0.
STDMETHODIMP PhotoDetectorDispatch::dCalcTransmissionFromWavelength(LONG w, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3,
                                                                    BSTR ht, double* t) {
  return dCalcTransmissionFromWavelengthBrix(w, 0, 0, ef, nt1, nt2, nt3, ht, t);
}
STDMETHODIMP PhotoDetectorDispatch::dCalcTransmissionFromWavelengthBrix(LONG w, LONG low, LONG high, BSTR ef,
                                                                        BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht,
                                                                        double* t) {
  std::string filters[5];
  Filters(filters, ef, nt1, nt2, nt3, ht);
  // The lambda refers to the local filters array, so it has to run before this method returns.
  return Answer(t, [&](CPhotoDetectorOle& o) {
    return o.ChainFactorForFilter(double(w), false, filters, CPmt::PackRange(low, high));
  });
}
STDMETHODIMP PhotoDetectorDispatch::CalcTransmissionVector(LONG minW, LONG maxW, BSTR ef, BSTR nt1, BSTR nt2,
                                                           BSTR nt3, BSTR ht, VARIANT* vector) {
  return Vector(minW, maxW, 0, ef, nt1, nt2, nt3, ht, vector);
}
STDMETHODIMP PhotoDetectorDispatch::CalcTransmissionVectorBrix(LONG minW, LONG maxW, LONG low, LONG high, BSTR ef,
                                                               BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht,
                                                               VARIANT* vector) {
  return Vector(minW, maxW, CPmt::PackRange(low, high), ef, nt1, nt2, nt3, ht, vector);
}

// Common body of the two vector calls; range is already packed. The variant is made empty before
// any work and gets the array only when every element is stored, so after a failure the caller
// finds VT_EMPTY and never a half-filled array.
HRESULT PhotoDetectorDispatch::Vector(LONG minW, LONG maxW, long range, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3,
                                      BSTR ht, VARIANT* vector) {
  // Do is not given the out pointer, so the null test is made here, before VariantInit writes
  // through it.
  if (!vector) return E_POINTER;
  VariantInit(vector);
  std::string filters[5];
  Filters(filters, ef, nt1, nt2, nt3, ht);
  return Do([&](CPhotoDetectorOle& o) {
    // TransmissionVector is called on CPmt, not on the base class. For a target of another class,
    // such as the collection object, the call is reported and the variant stays empty.
    auto* pmt = dynamic_cast<CPmt*>(&o);
    if (!pmt) {
      o.ReportBaseClassCall("CPhotoDetectorsColl", "CalcTransmissionVector");
      return;
    }
    const std::vector<double> pairs = pmt->TransmissionVector(minW, maxW, filters, range);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, ULONG(pairs.size()));
    // Starts false when the array could not be created, which skips the loop, and turns false at
    // the first failed store, which ends it. One flag thus covers both failures.
    bool filled = array != nullptr;
    for (LONG i = 0; filled && i < LONG(pairs.size()); ++i) {
      double value = pairs[size_t(i)];
      filled = SUCCEEDED(SafeArrayPutElement(array, &i, &value));
    }
    if (!filled) {
      // The variant doesn't hold the array yet, so it must be freed here or it would leak.
      if (array) SafeArrayDestroy(array);
      o.ReportError("Can't create SafeArray");
      return;
    }
    // From here the array belongs to the caller, who frees it with VariantClear.
    vector->vt = VT_ARRAY | VT_R8;
    vector->parray = array;
  });
}

// Converts the given voltage without setting it: neither this method nor its inverse below calls
// WriteVoltage or WriteGain.
STDMETHODIMP PhotoDetectorDispatch::dTranslateVolatageToGain(double v, double* g) {
  return Answer(g, [v](CPhotoDetectorOle& o) { return o.TranslateVolatageToGain(v); });
}
STDMETHODIMP PhotoDetectorDispatch::dTranslateGainToVolatage(double g, double* v) {
  return Answer(v, [g](CPhotoDetectorOle& o) { return o.TranslateGainToVolatage(g); });
}
// By COM rules the caller frees the returned string with SysFreeString.
STDMETHODIMP PhotoDetectorDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](CPhotoDetectorOle& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP PhotoDetectorDispatch::lOutputChannels(LONG* c) {
  return Answer(c, [](CPhotoDetectorOle& o) { return LONG(o._PmtOutputChannels()); });
}
STDMETHODIMP PhotoDetectorDispatch::dSpectralBandwidth(double* b) {
  return Answer(b, [](CPhotoDetectorOle& o) { return o._PmtSpectralBandwidth(); });
}

}  // namespace yrel::hardware
