/*
 * Reads the properties of one objective at a time from the selected revolver. The getters hand
 * WithObjective a fetch function, a neutral value and a small reader; it binds the fetched object
 * to objective_, reads and unbinds again. All of them share that one driver, so a reader must not
 * start another such read.
 */
#include "automation/hardware/KetraObjectives.h"

namespace {
IDispatch* ByPosition(CKqvProxy<IObjRev>& revolver, LONG position) { return revolver.pObjectiveByPosition(position); }
// Ignores the position so that both fetchers fit the same function pointer type.
IDispatch* Current(CKqvProxy<IObjRev>& revolver, LONG) { return revolver.pCurrentObjective(); }
}  // namespace

template <class T, class Read>
T CKetraObjectives::WithObjective(IDispatch* (*fetch)(CKqvProxy<IObjRev>&, LONG), LONG position, T neutral,
                                  Read&& read) {
  if (!Selected()) return neutral;
  IDispatch* found = fetch(item_, position);
  if (!AttachItem(&objective_, &item_, found, "ObjectivItem")) {
    // After a failed attach the fetched reference is still held here, so it is released; found may
    // be null.
    if (found) found->Release();
    return neutral;
  }
  T value = neutral;
  try {
    value = read(objective_);
  } catch (...) {
    // Unbinds before rethrowing, otherwise objective_ would stay bound to this objective when the
    // next read begins.
    DetachObject(&objective_, "ObjectivItem");
    throw;
  }
  DetachObject(&objective_, "ObjectivItem");
  return value;
}

double CKetraObjectives::GetMagnification() {
  return WithObjective(Current, 0, 0.0, [](CKqvProxy<IObjective>& o) { return o.dMagnification(); });
}
CString CKetraObjectives::GetObjectiveName(LONG position) {
  return WithObjective(ByPosition, position, CString(), [](CKqvProxy<IObjective>& o) { return o.strName(); });
}
LONG CKetraObjectives::GetObjectivePosition(LONG position) {
  return WithObjective(ByPosition, position, LONG(-1), [](CKqvProxy<IObjective>& o) { return o.lPosition(); });
}
double CKetraObjectives::GetObjectiveAperture(LONG position) {
  return WithObjective(ByPosition, position, 0.0, [](CKqvProxy<IObjective>& o) { return o.dAperture(); });
}
double CKetraObjectives::GetObjectiveMagnification(LONG position) {
  return WithObjective(ByPosition, position, 0.0, [](CKqvProxy<IObjective>& o) { return o.dMagnification(); });
}
double CKetraObjectives::GetObjectiveFreeWorkingDistance(LONG position) {
  return WithObjective(ByPosition, position, 0.0,
                       [](CKqvProxy<IObjective>& o) { return o.dFreeWorkingDistance(); });
}
CString CKetraObjectives::GetObjectiveSummary(LONG position) {
  return WithObjective(ByPosition, position, CString(), [](CKqvProxy<IObjective>& o) { return o.strSummary(); });
}
LONG CKetraObjectives::CalcOptimalNoOfPixels(LONG position, double zoom, double wavelength) {
  return WithObjective(ByPosition, position, LONG(0),
                       [&](CKqvProxy<IObjective>& o) { return o.CalcOptimalNoOfPixels(zoom, wavelength); });
}

LONG CKetraObjectives::GetPositionIndex(LONG position) {
  if (!Selected()) return -1;
  const LONG count = GetObjectiveCount();
  // The result is the loop index, not the reported number: with three objectives reporting 1, 2
  // and 4, position 4 gives 3.
  for (LONG i = 1; i <= count; ++i)
    if (GetObjectivePosition(i) == position) return i;
  return -1;
}
