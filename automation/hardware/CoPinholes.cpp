#include "automation/hardware/CoPinholes.h"

STDMETHODIMP CoPinholes::get_Diameter(DOUBLE* value) { return Value(value, [](auto& w) { return w.GetDiameter(); }); }
STDMETHODIMP CoPinholes::put_Diameter(DOUBLE value) { return Put([&](auto& w) { w.SetDiameter(value); }); }
STDMETHODIMP CoPinholes::get_Value(LONG* value) { return Value(value, [](auto& w) { return w.GetValue(); }); }
STDMETHODIMP CoPinholes::put_Value(LONG value) { return Put([&](auto& w) { w.SetValue(value); }); }
STDMETHODIMP CoPinholes::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoPinholes::Select(VARIANT pinhole, VARIANT_BOOL* selected) { return SelectOf(pinhole, selected); }
STDMETHODIMP CoPinholes::Exist(BSTR pinhole, VARIANT_BOOL* exists) { return ExistOf(pinhole, exists); }
STDMETHODIMP CoPinholes::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoPinholes::AiryUnits(DOUBLE lambda, DOUBLE dDiameter, DOUBLE* units) {
  return Value(units, [&](auto& w) { return w.GetAiryUnits(lambda, dDiameter); });
}
STDMETHODIMP CoPinholes::ZResolution(DOUBLE lambda1, DOUBLE lambda2, DOUBLE dDiameter, DOUBLE* thickness) {
  return Value(thickness, [&](auto& w) { return w.GetZResolution(lambda1, lambda2, dDiameter); });
}
STDMETHODIMP CoPinholes::MaxDiameter(DOUBLE* diameter) {
  return Value(diameter, [](auto& w) { return w.GetMaxDiameter(); });
}
STDMETHODIMP CoPinholes::MinDiameter(DOUBLE* diameter) {
  return Value(diameter, [](auto& w) { return w.GetMinDiameter(); });
}
STDMETHODIMP CoPinholes::MaxValue(LONG* value) { return Value(value, [](auto& w) { return w.GetMaxValue(); }); }
STDMETHODIMP CoPinholes::MinValue(LONG* value) { return Value(value, [](auto& w) { return w.GetMinValue(); }); }
STDMETHODIMP CoPinholes::MoveToStoredPosition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.MoveToStoredPosition(); });
}
STDMETHODIMP CoPinholes::SavePosition(VARIANT_BOOL* done) {
  return Flag(done, [](auto& w) { return w.SavePosition(); });
}
STDMETHODIMP CoPinholes::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoPinholes::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoPinholes::MinPositionX(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMinPositionX(); }); }
STDMETHODIMP CoPinholes::MaxPositionX(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMaxPositionX(); }); }
STDMETHODIMP CoPinholes::MinPositionY(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMinPositionY(); }); }
STDMETHODIMP CoPinholes::MaxPositionY(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMaxPositionY(); }); }
STDMETHODIMP CoPinholes::MinPositionZ(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMinPositionZ(); }); }
STDMETHODIMP CoPinholes::MaxPositionZ(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetMaxPositionZ(); }); }
STDMETHODIMP CoPinholes::get_PositionX(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetPositionX(); }); }
STDMETHODIMP CoPinholes::put_PositionX(DOUBLE um) { return Put([&](auto& w) { w.SetPositionX(um); }); }
STDMETHODIMP CoPinholes::get_PositionY(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetPositionY(); }); }
STDMETHODIMP CoPinholes::put_PositionY(DOUBLE um) { return Put([&](auto& w) { w.SetPositionY(um); }); }
STDMETHODIMP CoPinholes::get_PositionZ(DOUBLE* um) { return Value(um, [](auto& w) { return w.GetPositionZ(); }); }
STDMETHODIMP CoPinholes::put_PositionZ(DOUBLE um) { return Put([&](auto& w) { w.SetPositionZ(um); }); }
STDMETHODIMP CoPinholes::IsBusyDiameter(VARIANT_BOOL* busy) {
  return Flag(busy, [](auto& w) { return w.IsBusyDiameter(); });
}
STDMETHODIMP CoPinholes::IsBusyX(VARIANT_BOOL* busy) { return Flag(busy, [](auto& w) { return w.IsBusyX(); }); }
STDMETHODIMP CoPinholes::IsBusyY(VARIANT_BOOL* busy) { return Flag(busy, [](auto& w) { return w.IsBusyY(); }); }
STDMETHODIMP CoPinholes::IsBusyZ(VARIANT_BOOL* busy) { return Flag(busy, [](auto& w) { return w.IsBusyZ(); }); }
STDMETHODIMP CoPinholes::ExistsZ(VARIANT_BOOL* exists) { return Flag(exists, [](auto& w) { return w.ExistsZ(); }); }
STDMETHODIMP CoPinholes::MinValueX(LONG* value) { return Value(value, [](auto& w) { return w.GetMinValueX(); }); }
STDMETHODIMP CoPinholes::MaxValueX(LONG* value) { return Value(value, [](auto& w) { return w.GetMaxValueX(); }); }
STDMETHODIMP CoPinholes::MinValueY(LONG* value) { return Value(value, [](auto& w) { return w.GetMinValueY(); }); }
STDMETHODIMP CoPinholes::MaxValueY(LONG* value) { return Value(value, [](auto& w) { return w.GetMaxValueY(); }); }
STDMETHODIMP CoPinholes::MinValueZ(LONG* value) { return Value(value, [](auto& w) { return w.GetMinValueZ(); }); }
STDMETHODIMP CoPinholes::MaxValueZ(LONG* value) { return Value(value, [](auto& w) { return w.GetMaxValueZ(); }); }
STDMETHODIMP CoPinholes::get_ValueX(LONG* value) { return Value(value, [](auto& w) { return w.GetValueX(); }); }
STDMETHODIMP CoPinholes::put_ValueX(LONG value) { return Put([&](auto& w) { w.SetValueX(value); }); }
STDMETHODIMP CoPinholes::get_ValueY(LONG* value) { return Value(value, [](auto& w) { return w.GetValueY(); }); }
STDMETHODIMP CoPinholes::put_ValueY(LONG value) { return Put([&](auto& w) { w.SetValueY(value); }); }
STDMETHODIMP CoPinholes::get_ValueZ(LONG* value) { return Value(value, [](auto& w) { return w.GetValueZ(); }); }
STDMETHODIMP CoPinholes::put_ValueZ(LONG value) { return Put([&](auto& w) { w.SetValueZ(value); }); }
