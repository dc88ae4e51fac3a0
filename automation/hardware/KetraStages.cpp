/*
 * Binds the server's stage collection, chooses one stage and loads the shared XY step size, then
 * reads and moves the selected stage. The single-axis methods work through the two-axis calls,
 * which is why the setters read before they move.
 */
#include "automation/hardware/KetraStages.h"

BOOL CKetraStages::Attach(CKqvProxy<IHardware>* hardware) {
  if (!hardware) return FALSE;
  Reset();
  owner_ = hardware;
  // A hardware object not bound to the server has no stages to ask for.
  IDispatch* collection = hardware->m_lpDispatch ? Fetch(*hardware) : nullptr;
  m_bConnected = AttachItem(&collection_, hardware, collection, className_);
  if (!m_bConnected && collection) collection->Release();
  BOOL result = FALSE;
  // A stage called "Stage" wins over index 0; a bound but empty collection still counts as
  // attached, with nothing selected.
  if (m_bConnected && GetCount() > 0 && Select("Stage")) result = TRUE;
  else if (m_bConnected && GetCount() == 0) result = m_bConnected;
  else result = SelectByIndex(0);
  LoadStepSize();
  return result;
}

void CKetraStages::ReadPosition(double* x, double* y) {
  // A lone valid output is still cleared.
  if (x) *x = 0.0;
  if (y) *y = 0.0;
  if (!x || !y) return;
  WhenSelected([&](auto& stage) { stage.ReadPosition(x, y); });
}

double CKetraStages::GetPositionX() {
  double x = 0.0, y = 0.0;
  ReadPosition(&x, &y);
  return x;
}
double CKetraStages::GetPositionY() {
  double x = 0.0, y = 0.0;
  ReadPosition(&x, &y);
  return y;
}
void CKetraStages::SetPositionX(double x) {
  if (!Selected()) return;
  double oldX = 0.0, oldY = 0.0;
  item_.ReadPosition(&oldX, &oldY);
  item_.MoveToPosition(x, oldY);
}
void CKetraStages::SetPositionY(double y) {
  if (!Selected()) return;
  double oldX = 0.0, oldY = 0.0;
  item_.ReadPosition(&oldX, &oldY);
  item_.MoveToPosition(oldX, y);
}
