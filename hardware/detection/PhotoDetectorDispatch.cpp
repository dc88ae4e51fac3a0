#include "hardware/detection/PhotoDetectorDispatch.h"

#include "hardware/detection/Pmt.h"
#include "platform/com/SafeArray.h"

namespace yrel::hardware {
namespace {

void Filters(std::string (&filters)[5], BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht) {
  BSTR texts[5] = {ef, nt1, nt2, nt3, ht};
  for (int i = 0; i < 5; ++i) filters[i] = yrel::com::BstrToUtf8(texts[i]);
}

long TypeOf(CPhotoDetectorOle& o) {
  if (o.IsMonitorDiode()) return 2;
  if (o.IsTransmissionPmt()) return 3;
  if (o.IsExtPmt()) return 4;
  if (o.IsNDDPmt()) return 5;
  if (o.IsZOVPmt()) return 6;
  return 1;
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
STDMETHODIMP PhotoDetectorDispatch::pNextElectricalDevice(IDispatch** device) {
  return Answer(device, [](CPhotoDetectorOle& o) -> IDispatch* {
    bool reflected = false;
    auto* next = dynamic_cast<CPhotoDetectorOle*>(o.FindSignalElement(&reflected));
    IDispatch* dispatch = next ? next->GetDispatch() : nullptr;
    if (dispatch) dispatch->AddRef();
    return dispatch;
  });
}
STDMETHODIMP PhotoDetectorDispatch::dTransmissionFromWavelength(LONG w, double* t) {
  return Answer(t, [w](CPhotoDetectorOle& o) { return o.ChainFactor(double(w), false); });
}
STDMETHODIMP PhotoDetectorDispatch::dCalcTransmissionFromWavelength(LONG w, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3,
                                                                    BSTR ht, double* t) {
  return dCalcTransmissionFromWavelengthBrix(w, 0, 0, ef, nt1, nt2, nt3, ht, t);
}
STDMETHODIMP PhotoDetectorDispatch::dCalcTransmissionFromWavelengthBrix(LONG w, LONG low, LONG high, BSTR ef,
                                                                        BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht,
                                                                        double* t) {
  std::string filters[5];
  Filters(filters, ef, nt1, nt2, nt3, ht);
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

HRESULT PhotoDetectorDispatch::Vector(LONG minW, LONG maxW, long range, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3,
                                      BSTR ht, VARIANT* vector) {
  if (!vector) return E_POINTER;
  VariantInit(vector);
  std::string filters[5];
  Filters(filters, ef, nt1, nt2, nt3, ht);
  return Do([&](CPhotoDetectorOle& o) {
    auto* pmt = dynamic_cast<CPmt*>(&o);
    if (!pmt) {
      o.ReportBaseClassCall("CPhotoDetectorsColl", "CalcTransmissionVector");
      return;
    }
    const std::vector<double> pairs = pmt->TransmissionVector(minW, maxW, filters, range);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, ULONG(pairs.size()));
    bool filled = array != nullptr;
    for (LONG i = 0; filled && i < LONG(pairs.size()); ++i) {
      double value = pairs[size_t(i)];
      filled = SUCCEEDED(SafeArrayPutElement(array, &i, &value));
    }
    if (!filled) {
      if (array) SafeArrayDestroy(array);
      o.ReportError("Can't create SafeArray");
      return;
    }
    vector->vt = VT_ARRAY | VT_R8;
    vector->parray = array;
  });
}

STDMETHODIMP PhotoDetectorDispatch::dTranslateVolatageToGain(double v, double* g) {
  return Answer(g, [v](CPhotoDetectorOle& o) { return o.TranslateVolatageToGain(v); });
}
STDMETHODIMP PhotoDetectorDispatch::dTranslateGainToVolatage(double g, double* v) {
  return Answer(v, [g](CPhotoDetectorOle& o) { return o.TranslateGainToVolatage(g); });
}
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
