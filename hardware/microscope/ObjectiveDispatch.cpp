#include "hardware/microscope/ObjectiveDispatch.h"

#include "hardware/microscope/ObjectiveOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

using F = CObjectiveOle;
using yrel::com::BstrFromUtf8;

STDMETHODIMP ObjectiveDispatch::strName(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.Name()); });
}
STDMETHODIMP ObjectiveDispatch::strSummary(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.Summary()); });
}
STDMETHODIMP ObjectiveDispatch::dMagnification(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.Magnification(); });
}
STDMETHODIMP ObjectiveDispatch::dAperture(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.Aperture(); });
}
STDMETHODIMP ObjectiveDispatch::bIsActive(SHORT* v) {
  return Answer(v, [](F& f) { return YesNo(f.IsActive()); });
}
STDMETHODIMP ObjectiveDispatch::lPosition(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.Position()); });
}
STDMETHODIMP ObjectiveDispatch::dFreeWorkingDistance(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.FreeWorkingDistance(); });
}
STDMETHODIMP ObjectiveDispatch::dImmersionRefraction(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.ImmersionRefraction(); });
}
STDMETHODIMP ObjectiveDispatch::strIDPotential(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.PotentialId()); });
}
STDMETHODIMP ObjectiveDispatch::bArcToLength(DOUBLE arc, DOUBLE* microns, SHORT* result) {
  return Answer(result, [arc, microns](F& f) {
    if (!microns) return YesNo(false);
    *microns = f.ArcToLength(arc);
    return YesNo(true);
  });
}
STDMETHODIMP ObjectiveDispatch::ColorCode(LONG* colour, SHORT* result) {
  return Answer(result, [colour](F& f) {
    if (!colour) return YesNo(false);
    long value = 0;
    const bool found = f.ColourValue(value);
    *colour = LONG(value);
    return YesNo(found);
  });
}
STDMETHODIMP ObjectiveDispatch::CalcOptimalNoOfPixels(DOUBLE zoom, DOUBLE wavelengthNm, LONG* pixels) {
  return Answer(pixels, [zoom, wavelengthNm](F& f) { return LONG(f.OptimalPixels(zoom, wavelengthNm)); });
}
STDMETHODIMP ObjectiveDispatch::bGetFieldCorr(DOUBLE* value, SHORT* result) {
  return Answer(result, [value](F& f) {
    if (!value) return YesNo(false);
    return YesNo(f.GetFieldCorrection(*value));
  });
}
STDMETHODIMP ObjectiveDispatch::bSetFieldCorr(DOUBLE value, SHORT* result) {
  return Answer(result, [value](F& f) { return YesNo(f.SetFieldCorrection(value)); });
}

}  // namespace yrel::hardware
