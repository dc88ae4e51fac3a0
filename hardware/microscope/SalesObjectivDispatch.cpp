/*
 * Answers automation reads of one favourite objective from the members of its CSalesObjectivOle,
 * and passes on the request to mount it at a revolver position.
 */
#include "hardware/microscope/SalesObjectivDispatch.h"

#include "hardware/microscope/SalesObjectivOle.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

using F = CSalesObjectivOle;
using yrel::com::BstrFromUtf8;

// Gives the same text as strSummary, since the constructor sets the summary as the name too.
STDMETHODIMP SalesObjectivDispatch::strName(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.Name()); });
}
STDMETHODIMP SalesObjectivDispatch::strSummary(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.Summary()); });
}
STDMETHODIMP SalesObjectivDispatch::strIDPotential(BSTR* v) {
  return Answer(v, [](F& f) { return BstrFromUtf8(f.PotentialId()); });
}
STDMETHODIMP SalesObjectivDispatch::dMagnification(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.Magnification(); });
}
STDMETHODIMP SalesObjectivDispatch::dAperture(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.Aperture(); });
}
// The steps handed out are the value of the Focus Speed column.
STDMETHODIMP SalesObjectivDispatch::lFocusSteps(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.FocusSpeed()); });
}
// False covers both a missing position record and a failed field write.
STDMETHODIMP SalesObjectivDispatch::bSetOnPosition(LONG position, SHORT* result) {
  return Answer(result, [position](F& f) { return YesNo(f.SetOnPosition(position)); });
}

}  // namespace yrel::hardware
