/*
 * Turns automation calls into calls on the bound focus object: Answer carries a value back through
 * the out pointer, and Do runs a command that has no result. The work itself is done by the
 * virtual methods of CHighResFocColl and its drives, so the same code serves a drive and the
 * collection object. bRebootAll is the exception, since it walks the process-wide Devices() map
 * instead of using the bound object. A z section runs in the order start, step, finish, and the
 * calls for it check IsZSectActive first.
 */
#include "hardware/microscope/HighResFocDispatch.h"

#include "hardware/microscope/HighResFocOle.h"

namespace yrel::hardware {
namespace {
using O = CHighResFocOle;
}

STDMETHODIMP HighResFocDispatch::get_dCalibrate(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.GetCalibrate(); });
}
STDMETHODIMP HighResFocDispatch::put_dCalibrate(DOUBLE value) {
  // The lambda drops the bool, so a refused value does not show in the HRESULT; the other commands
  // sent through Do behave alike. Piezo drives accept a calibration and do nothing with it.
  return Do([value](O& o) { o.SetCalibrateFromStage(value); });
}
STDMETHODIMP HighResFocDispatch::get_dStep(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.GetStep(); });
}
STDMETHODIMP HighResFocDispatch::put_dStep(DOUBLE value) {
  return Do([value](O& o) { o.SetStep(value); });
}
STDMETHODIMP HighResFocDispatch::get_dPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.ReadPosition(); });
}
STDMETHODIMP HighResFocDispatch::put_dPosition(DOUBLE value) {
  return Do([value](O& o) { o.MoveToPosition(value); });
}
STDMETHODIMP HighResFocDispatch::bRebootAll(SHORT* result) {
  // This method does not go through Answer, so it checks the out pointer itself.
  if (!result) return E_POINTER;
  bool all = true;
  // RebootDevice stands left of the && so that one failure does not keep later drives from being
  // rebooted. With results true, false, true all three are called and the answer is no; with no
  // drives it is yes.
  for (O* drive : O::Devices().All()) all = drive->RebootDevice() && all;
  *result = YesNo(all);
  return S_OK;
}
STDMETHODIMP HighResFocDispatch::SetPriorityPosition(LONG index) {
  return Do([index](O& o) { o.PriorityPosition(index); });
}
STDMETHODIMP HighResFocDispatch::dZfinStep(SHORT zoom, DOUBLE* step) {
  // Any nonzero SHORT counts as true, so both 1 and VARIANT_TRUE (-1) ask for the zoom step.
  return Answer(step, [zoom](O& o) { return o.ReadStep(zoom != 0); });
}
STDMETHODIMP HighResFocDispatch::dMaxPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MaxPosition(); });
}
STDMETHODIMP HighResFocDispatch::dMinPosition(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MinPosition(); });
}
// Comes from the upper border of GetZfinBorders, not from the drive's MaxCalibrate. The bool is
// ignored, so 0 is answered when the borders are not filled in.
STDMETHODIMP HighResFocDispatch::dMaxCalibrate(DOUBLE* value) {
  return Answer(value, [](O& o) {
    double low = 0, high = 0;
    o.GetZfinBorders(low, high);
    return high;
  });
}
STDMETHODIMP HighResFocDispatch::dMinCalibrate(DOUBLE* value) {
  return Answer(value, [](O& o) {
    double low = 0, high = 0;
    o.GetZfinBorders(low, high);
    return low;
  });
}
STDMETHODIMP HighResFocDispatch::bIsManuellCalibratable(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.IsManuellCalibratable()); });
}
STDMETHODIMP HighResFocDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP HighResFocDispatch::bZSectStart(DOUBLE position, DOUBLE step, DOUBLE height, SHORT* result) {
  // A running section is never restarted: while one is active the drive is not called and the
  // answer is no.
  return Answer(result, [=](O& o) { return YesNo(!o.IsZSectActive() && o.ZSectStart(position, step, height)); });
}
STDMETHODIMP HighResFocDispatch::bZSectStep(SHORT* result) {
  // Without an active section the drive is not called, so a step before the start simply answers
  // no.
  return Answer(result, [](O& o) { return YesNo(o.IsZSectActive() && o.ZSectStep()); });
}
STDMETHODIMP HighResFocDispatch::bZSectFinish(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.IsZSectActive() && o.ZSectFinish()); });
}
STDMETHODIMP HighResFocDispatch::bIsZSectEnable(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.IsZSectEnabled()); });
}
STDMETHODIMP HighResFocDispatch::Leveling() {
  return Do([](O& o) { o.RealizeFocusZfinLeveling(); });
}
STDMETHODIMP HighResFocDispatch::dMaxRange(DOUBLE* value) {
  return Answer(value, [](O& o) { return o.MaxRange(); });
}
STDMETHODIMP HighResFocDispatch::bCalcStepsizeForSectioning(DOUBLE step, LONG planes, LONG* dacStep, LONG* zoom,
                                                            SHORT* result) {
  return Answer(result, [=](O& o) {
    long dac = 0, z = 0;
    const bool ok = o.CalcStepsizeForSectioning(step, planes, dac, z);
    // Both outputs are optional and are written even when the calculation fails, so a client has
    // to look at the result before using them.
    if (dacStep) *dacStep = LONG(dac);
    if (zoom) *zoom = LONG(z);
    return YesNo(ok);
  });
}
STDMETHODIMP HighResFocDispatch::bSetZoom(LONG zoom, SHORT* result) {
  return Answer(result, [zoom](O& o) { return YesNo(o.SetZoomValue(zoom)); });
}
STDMETHODIMP HighResFocDispatch::lZfinType(LONG* type) {
  return Answer(type, [](O& o) {
    const std::string kind = o.KindText();
    // The match is exact: "Piezo Stage" gives 2, while any other text, including the empty text of
    // the base class, gives 0.
    return LONG(kind == "ZFIN" ? 1 : kind == "Piezo Stage" ? 2 : kind == "Piezo Objective" ? 3 : 0);
  });
}
STDMETHODIMP HighResFocDispatch::strKind(BSTR* kind) {
  // By the COM rule for returned strings the client owns the BSTR and frees it.
  return Answer(kind, [](O& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP HighResFocDispatch::lObjectivePosition(LONG* position) {
  return Answer(position, [](O& o) { return LONG(o.ReadObjectivePosition()); });
}

}  // namespace yrel::hardware
