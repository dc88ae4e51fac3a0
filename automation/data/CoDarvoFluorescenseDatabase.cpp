#include "automation/data/CoDarvoFluorescenseDatabase.h"

STDMETHODIMP CoDarvoFluorescenseDatabase::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Name(BSTR value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetName(KqvText(value));
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Excitation1From(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(0); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Excitation1From(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(0, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Excitation1To(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(1); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Excitation1To(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(1, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Excitation2From(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(2); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Excitation2From(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(2, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Excitation2To(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(3); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Excitation2To(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(3, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Emission1From(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(4); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Emission1From(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(4, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Emission1To(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(5); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Emission1To(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(5, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Emission2From(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(6); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Emission2From(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(6, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::get_Emission2To(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRange(7); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::put_Emission2To(LONG value) {
  return KqvMember(IID_IDarvoFluorescenseDatabase, [&] {
    wrapper_.SetRange(7, value);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::Count(LONG* count) {
  return Value(count, [](auto& w) { return w.GetCount(); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::Select(LONG Index, VARIANT_BOOL* selected) {
  return Flag(selected, [&](auto& w) { return w.SelectByIndex(Index); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::AddNew(VARIANT_BOOL* added) {
  return Flag(added, [](auto& w) { return w.AddNew(); });
}
STDMETHODIMP CoDarvoFluorescenseDatabase::Remove(LONG Index, VARIANT_BOOL* removed) {
  return Flag(removed, [&](auto& w) { return w.Remove(Index); });
}
