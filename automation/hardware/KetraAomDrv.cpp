#include "automation/hardware/KetraAomDrv.h"

BOOL CKetraAomDrv::SelectByLaserName(CKetraLasers& lasers, LPCSTR laser) {
  if (!ResetSelection()) return FALSE;
  if (GetCount() < 1) return FALSE;
  if (!lasers.Exist(laser) || !lasers.Select(laser)) return FALSE;
  return SelectItem(lasers.ItemDriver().GetAOMDriver());
}
