/*
 * Carries automation calls over to the catalogue's C++ objects and converts strings, flags and
 * numbers on the way. Property calls run as a lambda on the CPotentialObjOle this object is bound
 * to, through Answer for reads and Do for writes. The lookups and the add and delete calls use
 * static functions instead, so they work on the shared map whichever object receives them.
 */
#include "hardware/microscope/PotentialObjDispatch.h"

#include "hardware/microscope/PotentialObjOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// No match is not an error: the caller gets S_OK with a null pointer and has to test it.
HRESULT Hand(CPotentialObjOle* entry, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = entry ? entry->GetDispatch() : nullptr;
  // A COM out pointer carries its own reference, which the caller releases; the entry keeps the
  // one it holds.
  if (*out) (*out)->AddRef();
  return S_OK;
}

}  // namespace

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

STDMETHODIMP PotentialObjDispatch::get_dMagnification(double* value) {
  return Answer(value, [](CPotentialObjOle& o) { return o.ReadMagnification(); });
}
STDMETHODIMP PotentialObjDispatch::put_dMagnification(double value) {
  // The lambda drops the bool of the write, here and in the other put methods, so a client learns
  // whether the value was taken by reading the property back.
  return Do([value](CPotentialObjOle& o) { o.WriteMagnification(value); });
}
STDMETHODIMP PotentialObjDispatch::get_dAperture(double* value) {
  return Answer(value, [](CPotentialObjOle& o) { return o.ReadAperture(); });
}
STDMETHODIMP PotentialObjDispatch::put_dAperture(double value) {
  return Do([value](CPotentialObjOle& o) { o.WriteAperture(value); });
}
STDMETHODIMP PotentialObjDispatch::get_dImmersionRefraction(double* value) {
  return Answer(value, [](CPotentialObjOle& o) { return o.ReadImmersionRefraction(); });
}
STDMETHODIMP PotentialObjDispatch::put_dImmersionRefraction(double value) {
  return Do([value](CPotentialObjOle& o) { o.WriteImmersionRefraction(value); });
}
STDMETHODIMP PotentialObjDispatch::get_dMaximumFreeWorkingDistance(double* value) {
  return Answer(value, [](CPotentialObjOle& o) { return o.ReadMaximumFreeWorkingDistance(); });
}
STDMETHODIMP PotentialObjDispatch::put_dMaximumFreeWorkingDistance(double value) {
  return Do([value](CPotentialObjOle& o) { o.WriteMaximumFreeWorkingDistance(value); });
}
STDMETHODIMP PotentialObjDispatch::get_lUVFitness(LONG* value) {
  return Answer(value, [](CPotentialObjOle& o) { return LONG(o.ReadUVFitness()); });
}
STDMETHODIMP PotentialObjDispatch::put_lUVFitness(LONG value) {
  return Do([value](CPotentialObjOle& o) { o.WriteUVFitness(value); });
}
STDMETHODIMP PotentialObjDispatch::get_lScanFitness(LONG* value) {
  return Answer(value, [](CPotentialObjOle& o) { return LONG(o.ReadScanFitness()); });
}
STDMETHODIMP PotentialObjDispatch::put_lScanFitness(LONG value) {
  return Do([value](CPotentialObjOle& o) { o.WriteScanFitness(value); });
}
STDMETHODIMP PotentialObjDispatch::get_bCustomerAdded(SHORT* value) {
  return Answer(value, [](CPotentialObjOle& o) { return YesNo(o.ReadCustomerAdded()); });
}
STDMETHODIMP PotentialObjDispatch::put_bCustomerAdded(SHORT value) {
  // Any nonzero value counts as true, so 1 and VARIANT_TRUE (-1) both set the flag.
  return Do([value](CPotentialObjOle& o) { o.WriteCustomerAdded(value != 0); });
}
STDMETHODIMP PotentialObjDispatch::get_strProducer(BSTR* value) {
  // By the COM rule for out parameters the caller frees the returned string.
  return Answer(value, [](CPotentialObjOle& o) { return BstrFromUtf8(o.ReadProducer()); });
}
STDMETHODIMP PotentialObjDispatch::put_strProducer(BSTR value) {
  const std::string text = BstrToUtf8(value);
  return Do([&text](CPotentialObjOle& o) { o.WriteProducer(text); });
}
STDMETHODIMP PotentialObjDispatch::get_strSummary(BSTR* value) {
  // Summary() reads the identity directly and so avoids the base-class report that ReadSummary
  // gives on the catalogue object.
  return Answer(value, [](CPotentialObjOle& o) { return BstrFromUtf8(o.Summary()); });
}
STDMETHODIMP PotentialObjDispatch::put_strSummary(BSTR value) {
  const std::string text = BstrToUtf8(value);
  return Do([&text](CPotentialObjOle& o) { o.WriteSummary(text); });
}
STDMETHODIMP PotentialObjDispatch::pObjectiveByID(BSTR summary, IDispatch** entry) {
  return Hand(CPotentialObjOle::FindBySummary(BstrToUtf8(summary)), entry);
}
STDMETHODIMP PotentialObjDispatch::pObjectiveByPotentialID(BSTR id, IDispatch** entry) {
  return Hand(CPotentialObjOle::Devices().Find(BstrToUtf8(id)), entry);
}
STDMETHODIMP PotentialObjDispatch::bAddObjective(BSTR id, SHORT* result) {
  // Refusal shows in the result and not in the HRESULT, which is S_OK for a taken number too.
  if (!result) return E_POINTER;
  *result = YesNo(CPotentialObjColl::AddObjective(BstrToUtf8(id)));
  return S_OK;
}
STDMETHODIMP PotentialObjDispatch::bDeleteObjective(BSTR id, SHORT* result) {
  if (!result) return E_POINTER;
  *result = YesNo(CPotentialObjColl::DeleteObjective(BstrToUtf8(id)));
  return S_OK;
}

}  // namespace yrel::hardware
